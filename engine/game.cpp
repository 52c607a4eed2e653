/*
 * Keeps the game's position and the colour roles, and makes every change to them. play() checks
 * one stone, reports what it made and publishes the position to the board view; playerMove,
 * freePlace and computerMove all place their stones through it. over() scans the board for a five
 * or the move limit. back and forward step moveCount against the replay list, which keeps the line
 * forward() can replay until a different move cuts it. setUp and reset replace the position as a
 * whole.
 */
#include "engine/game.h"

#include <optional>

#include "core/colour.h"
#include "core/line_analysis.h"
#include "core/point_text.h"
#include "core/report.h"
#include "search/move_policy.h"
#include "search/point_values.h"

namespace zellmar {

Game::Game(BoardView& view, Reporter& report) : view_(view), report_(report) {
    // Moves are recorded from index 1, so slot 0 holds a sentinel with both coordinates 0xFF and
    // colour 0.
    position.moves[0] = {0xFF, 0xFF, 0};
}

PlacedStone Game::play(int colour, int x, int y, const char* label) {
    Position& pos = position;
    if (!onBoard(x, y)) {
        report_.errorBox(format("PlayMove: x y  %d  %d 不在棋盘上", x, y), 1);
        return {};
    }
    if (pos.cell(x, y) != 0) {
        report_.errorBox(format("PlayMove: %s 已有棋子", pointText(x, y, &report_).c_str()), 1);
        return {};
    }
    // The new move goes to index moveCount + 1 of both moves and replay, so that index must stay
    // below kMoveListSize.
    if (pos.moveCount + 1 >= kMoveListSize) {
        report_.errorBox("PlayMove: 棋步记录已满", pos.moveCount);
        return {};
    }
    // The value is the side to move's, which is the mover in every game.
    const PointValuation valued = valuePoint(pos, x, y, pos.turn);
    // When the mover is the side to move, the analysis from the valuation is reused; otherwise the
    // point is analysed afresh for `colour` against its opponent.
    const PointAnalysis made =
        colour == pos.turn ? valued.own : analysePoint(pos, x, y, colour, OPPOSE(colour), &report_);
    const int n = ++pos.moveCount;
    report_.report(MovePlayed{colour, n, x, y, label, made.code, made.overlines, made.liveFours,
                              made.fours, made.threes, made.sleepingThrees, made.liveTwos,
                              valued.value});
    pos.moves[n] = {static_cast<uint8_t>(x), static_cast<uint8_t>(y), colour};
    // Playing the recorded move keeps the line ahead replayable; any other cuts it here.
    if (!(pos.replay[n] == pos.moves[n])) {
        pos.replay[n] = pos.moves[n];
        pos.replayCount = n;
    }
    pos.cell(x, y) = static_cast<uint8_t>(colour);
    pos.turn = OPPOSE(colour);
    publish();
    return {true, made.code};
}

int Game::over() {
    Position& pos = position;
    // With 100 or more moves recorded, this returns kMoveLimit before any scan of the board.
    if (pos.moveCount > kMoveLimit - 1) return kMoveLimit;
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            uint8_t& c = pos.cell(x, y);
            const int s = c;
            if (s == 0) continue;
            // Each stone is lifted for a moment so analysePoint can judge putting it back at its
            // point; kMakesFive then means it stands in a five. The cell is restored before the
            // early return, and stones of neither role's colour are skipped.
            c = 0;
            int r = 0;
            if (s == computerColor)
                r = analysePoint(pos, x, y, computerColor, playerColor, &report_).code;
            else if (s == playerColor)
                r = analysePoint(pos, x, y, playerColor, computerColor, &report_).code;
            c = static_cast<uint8_t>(s);
            if (r == kMakesFive) return 1;
        }
    }
    return 0;
}

void Game::back() {
    Position& pos = position;
    if (pos.moveCount < 2) return;
    report_.note("WM_USER_PRE:后退");
    const MoveRecord e = pos.moves[pos.moveCount];
    // The turn goes back to the colour of the stone taken back. moves[moveCount] is left as it
    // was, and replay still holds it for forward().
    pos.turn = e.color;
    pos.cell(e.x, e.y) = 0;
    --pos.moveCount;
    publish();
}

void Game::forward() {
    Position& pos = position;
    // Moves lie ahead only while replayCount exceeds moveCount; for example, after two back()
    // steps from 12, moveCount is 10 and replayCount is 12.
    if (pos.replayCount <= pos.moveCount) {
        report_.note("WM_USER_FORW:前面无子了");
        return;
    }
    report_.note("WM_USER_FORW:前进");
    const int n = ++pos.moveCount;
    const MoveRecord e = pos.replay[n];
    pos.turn = OPPOSE(e.color);
    pos.cell(e.x, e.y) = static_cast<uint8_t>(e.color);
    pos.moves[n] = e;
    publish();
}

ComputerMoveResult Game::computerMove(const SearchSetUp& search) {
    Position& pos = position;
    // The roles follow the side to move, so the computer always plays whichever colour is to move
    // now.
    computerColor = pos.turn;
    playerColor = OPPOSE(pos.turn);
    int r;
    int colour;
    const char* label;
    int32_t x = 0, y = 0;
    // The opening stone goes on the empty board only: in a game whose first
    // stones the player laid (player first, free placement) H8 may be taken
    // and Black may not be the side to move, so the move policy answers.
    if (begun == 0 && pos.moveCount == 0) {
        begun = 1;
        // With r at 0, none of the end-of-game reports below is made for the opening stone.
        x = y = 7;
        r = 0;
        colour = pos.turn; // Black on the empty board
        label = "cgo,first stone";
    } else {
        begun = 1;
        const int turn = pos.turn;
        colour = turn;
        // The strong engine knows free style only.
        std::optional<StrongChoice> strong;
        if (search.strong && !pos.forbiddenMoves)
            strong = search.strong->choose(pos, report_, search.stops, search.book, search.clock);
        // When the strong engine is absent or gives no choice, the move policy answers: first with
        // 10, then with 14 when that result is below 1.
        if (strong) {
            r = strong->result;
            x = strong->point.x;
            y = strong->point.y;
            label = "strongSolve";
        } else {
            MovePolicy policy(pos, report_, search.stops, search.proofSearch, search.run,
                              search.book);
            r = policy.choose(turn, OPPOSE(turn), kComputerMove, 10, x, y);
            if (r < 1) r = policy.choose(turn, OPPOSE(turn), kComputerMove, 14, x, y);
            label = "leafSolve";
        }
    }
    // A refused point leaves the position unchanged; placed then reads false, yet the beep and the
    // result's report still follow.
    const bool placed = play(colour, x, y, label).placed;
    report_.beep();
    if (r == kResultForbiddenBlock)
        report_.report(GameOver{GameOver::End::ForbiddenBlock, computerColor, true});
    else if (r == kResultSureWin)
        report_.report(SureWin{computerColor});
    else if (r == kResultFive)
        report_.report(GameOver{GameOver::End::Five, computerColor, true});
    return {r, placed, {x, y}};
}

void Game::freePlace(int x, int y) {
    // Any nonzero result of over(), a five or the move limit, refuses the stone.
    if (over() != 0) {
        report_.report(Notice{"游戏已经结束!", "GAME OVER", false});
        return;
    }
    report_.note("");
    play(position.turn, x, y, "OnRButtonDown");
    report_.beep();
}

bool Game::playerMove(int x, int y) {
    if (over() != 0) {
        report_.report(Notice{"游戏已经结束!!", "GAME OVER", false});
        return false;
    }
    report_.note("");
    const int turn = position.turn;
    begun = 1;
    playerColor = turn;
    computerColor = OPPOSE(turn);
    // The made code is read as a signed byte: -1 is reported as a forbidden move and 1 as a five,
    // and both end the game before the computer answers.
    const int r = static_cast<int8_t>(play(turn, x, y, "OnLButtonDown").made);
    if (r == -1 || r == 1) {
        report_.report(
            GameOver{r == -1 ? GameOver::End::ForbiddenMove : GameOver::End::Five, playerColor});
        return false;
    }
    return true;
}

void Game::setUp(const std::vector<Point>& moves) {
    // The rule in force is carried over from the current position. begun is 1 as soon as any stone
    // is set up.
    position = positionAfter(moves, position.forbiddenMoves);
    begun = position.moveCount > 0 ? 1 : 0;
    computerColor = position.turn;
    playerColor = OPPOSE(position.turn);
    publish();
}

void Game::reset(int32_t firstMover, bool forbiddenMoves) {
    position = Position{};
    position.forbiddenMoves = forbiddenMoves;
    first = firstMover;
    begun = 0;
    // Any first mover other than 'P' or 'C' only raises a notice and leaves the previous roles in
    // place.
    if (first == 'P') {
        playerColor = blackchess;
        computerColor = whitechess;
    } else if (first == 'C') {
        playerColor = whitechess;
        computerColor = blackchess;
    } else {
        report_.report(Notice{" _5.first!='C'|'P' ", "X", false});
    }
}

void Game::publish() {
    view_.publish(position);
}

} // namespace zellmar
