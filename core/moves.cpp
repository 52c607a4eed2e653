/*
 * Changes the game held in the global record `_5`. PlayMove checks, values, logs and places a
 * stone, then hands the move to the other side, and the other functions build on it. ComputerMove
 * picks its point with the solver, and FreePlace plays for the side to move. StepBack and
 * StepForward walk the move list against the replay list, and GameOverCheck tests for a five or
 * the move limit.
 */
#include "core/moves.h"

#include "core/colour.h"
#include "core/game_record.h"
#include "core/line_analysis.h"
#include "core/point_text.h"
#include "core/report.h"
#include "search/defense.h"
#include "search/point_values.h"
#include "search/solver.h"

namespace zellmar {

uint8_t PlayMove(int colour, int x, int y, const char* label) {
    if (!onBoard(x, y)) {
        errorBox(format("PlayMove: x y  %d  %d 不在棋盘上", x, y), 1);
        return kMakesNothing;
    }
    if (cell(x, y) != 0) {
        errorBox(format("PlayMove: %s 已有棋子", pointText(x, y).c_str()), 1);
        return kMakesNothing;
    }
    // n = stepCount + 1 must stay below kMoveListSize, so at most 249 moves are recorded.
    if (_5.stepCount + 1 >= kMoveListSize) {
        errorBox("PlayMove: 棋步记录已满", _5.stepCount);
        return kMakesNothing;
    }
    // The value is the side to move's, which is the mover in every game.
    const PointValuation valued = valuePoint(x, y, _5.turn);
    // Both analyses run before the stone is placed, because an occupied point would come back as
    // blocked.
    const PointAnalysis made =
        colour == _5.turn ? valued.own : analysePoint(x, y, colour, OPPOSE(colour));
    const int n = ++_5.stepCount;
    AppendLog(format("【%s%d-%c%c】:%s\r\n", colourName(colour), n,
                     columnLetter(static_cast<int8_t>(x)), rowChar(static_cast<int8_t>(y)), label));
    AppendLog(format("RE:%d,K6:%d,KL4:%d,K4:%d,K3:%d,KS3:%d,K2:%d Value %d\r\n",
                     static_cast<int8_t>(made.code), made.overlines, made.liveFours, made.fours,
                     made.threes, made.sleepingThrees, made.liveTwos, valued.value));
    _5.steps[n] = {static_cast<uint8_t>(x), static_cast<uint8_t>(y), colour};
    // Playing the recorded move keeps the line ahead replayable; any other cuts it here.
    if (!(_5.replay[n] == _5.steps[n])) {
        _5.replay[n] = _5.steps[n];
        _5.replaySize = n;
    }
    cell(x, y) = static_cast<uint8_t>(colour);
    _5.lastX = x;
    _5.lastY = y;
    RefreshBoardView();
    _5.turn = OPPOSE(colour);
    return made.code;
}

int GameOverCheck() {
    if (_5.stepCount > kMoveLimit - 1) return kMoveLimit;
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            uint8_t& c = cell(x, y);
            const int s = c;
            if (s == 0) continue;
            // Each stone is lifted so its point reads as empty, analysed as its owner's move, and
            // put back before any return; a stone of neither role's colour gives 0.
            c = 0;
            int r = 0;
            if (s == _5.computerColor)
                r = analysePoint(x, y, _5.computerColor, _5.playerColor).code;
            else if (s == _5.playerColor)
                r = analysePoint(x, y, _5.playerColor, _5.computerColor).code;
            c = static_cast<uint8_t>(s);
            if (r == kMakesFive) return 1;
        }
    }
    return 0;
}

void StepBack() {
    if (_5.stepCount < 2) return;
    AppendLog("WM_USER_PRE:后退\r\n");
    const MoveRecord e = _5.steps[_5.stepCount];
    // The colour of the move taken back is to move again; steps and replay keep their entries, so
    // StepForward can play the move again.
    _5.turn = e.color;
    cell(e.x, e.y) = 0;
    --_5.stepCount;
    RefreshBoardView();
}

void StepForward() {
    // Nothing lies ahead when the replay list is no longer than the moves played.
    if (_5.replaySize <= _5.stepCount) {
        AppendLog("WM_USER_FORW:前面无子了\r\n");
        return;
    }
    AppendLog("WM_USER_FORW:前进\r\n");
    const int n = ++_5.stepCount;
    const MoveRecord e = _5.replay[n];
    _5.turn = OPPOSE(e.color);
    // Unlike PlayMove, this makes no analysis, no point check and no RE line.
    cell(e.x, e.y) = static_cast<uint8_t>(e.color);
    _5.steps[n] = e;
    RefreshBoardView();
}

int ComputerMove() {
    // Roles follow the side to move, so the computer can take either colour.
    _5.computerColor = _5.turn;
    _5.playerColor = OPPOSE(_5.turn);
    int r;
    int colour;
    const char* label;
    // The opening stone goes on the empty board only: in a game whose first
    // stones the player laid (player first, free placement) H8 may be taken
    // and Black may not be the side to move, so the move policy answers.
    if (_5.begun == 0 && _5.stepCount == 0) {
        _5.begun = 1;
        _5.computedX = _5.computedY = 7;
        r = 0;
        colour = _5.turn; // Black on the empty board
        label = "cgo,first stone";
    } else {
        _5.begun = 1;
        const int turn = _5.turn;
        // A depth-10 search runs first; a result below 1, a plain move or a forbidden block,
        // reruns it at depth 14.
        depthLimit = 10;
        r = Solver(turn, OPPOSE(turn), GENERAL_COMPUTER_DO, _5.computedX, _5.computedY);
        if (r < 1) {
            depthLimit = 14;
            r = Solver(turn, OPPOSE(turn), GENERAL_COMPUTER_DO, _5.computedX, _5.computedY);
        }
        colour = turn;
        label = "leafSolve";
    }
    PlayMove(colour, _5.computedX, _5.computedY, label);
    beep();
    // The stone is played before the result is reported, so the deciding move already shows on the
    // board.
    if (r == kSolverForbiddenBlock) {
        messageBox("计算机输(禁手)!", "GAME OVER", false);
    } else if (r == kSolverWin) {
        AppendLog(format("%s棋必胜\r\n", colourName(_5.computerColor)));
    } else if (r == kSolverFive) {
        const std::string text = format("%s棋赢\r\n", colourName(_5.computerColor));
        AppendLog(text);
        messageBox(text, "GAME OVER!", true);
    }
    return r;
}

void FreePlace(int x, int y) {
    // After a five or at the move limit, no stone is placed.
    if (GameOverCheck() != 0) {
        messageBox("游戏已经结束!", "GAME OVER", false);
        return;
    }
    AppendLog("\r\n");
    PlayMove(_5.turn, x, y, "OnRButtonDown");
    beep();
}

} // namespace zellmar
