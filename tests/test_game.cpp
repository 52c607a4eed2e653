/*
 * Checks the game operations of the shared test engine: playing a stone with its log lines,
 * refusing occupied or off-board points, and opening a new game. It also covers taking back and
 * replaying moves, detecting the end of the game, the computer's move, and the solve and prove
 * jobs. Each test opens a ReporterScope that captures the log lines, boxes, beeps and events these
 * operations report. Several tests clear it after setting up, so only the step under test is
 * counted. Some tests set moveCount by hand after put, because the move number appears in the
 * logged text and in the end-of-game checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "core/colour.h"
#include "core/report.h"
#include "engine/engine.h"
#include "search/move_policy.h"
#include "tests/positions.h"
#include "tests/recording_reporter.h"

namespace zellmar {
namespace {

using testing::engine;
using testing::game;

using testing::put;
using testing::ReporterScope;

constexpr int B = blackchess, W = whitechess;

// Plays a list of points by free placement, alternating from the side to move.
void place(const std::vector<Point>& points) {
    // freePlace plays the side to move, so on an empty board the points go Black, White, Black and
    // so on, as the History tests rely on.
    for (const Point& p : points) game().freePlace(p.x, p.y);
}

TEST(PlayMove, LogsTheMoveAndItsAnalysis) {
    ReporterScope scope;
    put(B, {{5, 7}, {6, 7}});
    // With moveCount at 2, the stone at H8 is logged as Black's move 3 and the view's stepCount
    // becomes 3.
    game().position.moveCount = 2;
    game().play(B, 7, 7, "OnLButtonDown");
    const auto lines = scope.reporter.logLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "【黑3-H8】:OnLButtonDown\r\n");
    // The analysis counts one three (K3:1) from F8 G8 H8. The value at the end is not fixed, so
    // only the prefix is compared, through rfind at position 0.
    EXPECT_EQ(lines[1].rfind("RE:2,K6:0,KL4:0,K4:0,K3:1,KS3:0,K2:0 Value ", 0), 0u) << lines[1];
    EXPECT_EQ(game().position.cell(7, 7), B);
    EXPECT_EQ(game().position.turn, W);
    // The engine's view mirrors the game's board and move count after the move.
    EXPECT_EQ(engine().view().board[cellIndex(7, 7)], B);
    EXPECT_EQ(engine().view().stepCount, 3);
}

TEST(PlayMove, RefusesAnOccupiedPointAndChangesNothing) {
    ReporterScope scope;
    game().play(B, 7, 7, "x");
    // Clearing after the first stone leaves only the two refusals to be counted.
    scope.reporter.clear();
    game().play(W, 7, 7, "x");
    // x = 15 is off the 15x15 board. Like the occupied point, it gets a box and no log line.
    game().play(W, 15, 2, "x");
    EXPECT_EQ(game().position.moveCount, 1);
    EXPECT_EQ(game().position.cell(7, 7), B);
    EXPECT_EQ(game().position.turn, W);
    EXPECT_TRUE(scope.reporter.log().empty());
    EXPECT_EQ(scope.reporter.boxes().size(), 2u);
}

TEST(NewGame, ComputerOpensOnH8) {
    ReporterScope scope;
    engine().newGameJob();
    const auto lines = scope.reporter.logLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "ComputeProc:WM_USER_NEW\r\n");
    EXPECT_EQ(lines[1], "ComputeProc:C_GO\r\n");
    // The opening stone is logged as Black's move 1 at H8 with its own label, after the two job
    // lines.
    EXPECT_EQ(lines[2], "【黑1-H8】:cgo,first stone\r\n");
    EXPECT_EQ(game().position.moveCount, 1);
    EXPECT_EQ(game().position.turn, W);
    EXPECT_EQ(game().computerColor, B);
    EXPECT_EQ(game().playerColor, W);
    EXPECT_EQ(scope.reporter.beeps(), 1);
}

TEST(History, FirstStoneCannotBeTakenBack) {
    ReporterScope scope;
    engine().newGameJob();
    scope.reporter.clear();
    // With only the opening stone on the board, back is silent: no move is removed and nothing is
    // logged.
    game().back();
    EXPECT_EQ(game().position.moveCount, 1);
    EXPECT_TRUE(scope.reporter.log().empty());
}

TEST(History, TakeBackGivesTheMoveToTheSameSide) {
    ReporterScope scope;
    place({{7, 7}, {8, 8}, {9, 9}});
    // Back removes the last stone (9,9), which was Black's, so Black is to move again.
    game().back();
    EXPECT_EQ(game().position.turn, B);
    EXPECT_EQ(game().position.cell(9, 9), 0);
    EXPECT_EQ(game().position.moveCount, 2);
    EXPECT_TRUE(scope.reporter.logLines().back() == "WM_USER_PRE:后退\r\n");
}

TEST(History, ReplayingTheRecordedMoveKeepsTheLineAhead) {
    ReporterScope scope;
    place({{7, 7}, {8, 8}, {9, 9}, {10, 10}, {11, 11}});
    game().back();
    game().back();
    game().back();
    // Replaying the stone recorded as move 3 keeps moves 4 and 5, so two forward steps bring back
    // all five.
    place({{9, 9}}); // the same stone again
    game().forward();
    game().forward();
    EXPECT_EQ(game().position.moveCount, 5);
    EXPECT_EQ(game().position.cell(11, 11), B);
    EXPECT_EQ(game().position.turn, W);
    EXPECT_EQ(scope.reporter.logLines().back(), "WM_USER_FORW:前进\r\n");
    EXPECT_EQ(engine().view().stepCount, 5);
}

TEST(History, ADifferentMoveCutsTheLineAhead) {
    ReporterScope scope;
    place({{7, 7}, {8, 8}, {9, 9}, {10, 10}, {11, 11}});
    game().back();
    game().back();
    game().back();
    // A different stone replaces move 3 and drops the recorded line, so forward finds nothing and
    // logs that.
    place({{3, 3}});
    game().forward();
    EXPECT_EQ(game().position.moveCount, 3);
    EXPECT_EQ(scope.reporter.logLines().back(), "WM_USER_FORW:前面无子了\r\n");
}

TEST(GameOver, FiveOverlineAndMoveLimit) {
    ReporterScope scope;
    // over returns 0 while play goes on, 1 once the six Black stones from (2,7) to (7,7) stand,
    // and 100 when moveCount reaches the limit of 100.
    EXPECT_EQ(game().over(), 0);
    put(B, {{2, 7}, {3, 7}, {4, 7}, {6, 7}, {7, 7}, {5, 7}});
    EXPECT_EQ(game().over(), 1) << "an overline ends the game while the rule is off";
    // Boxes are read from this inner scope, which then holds only the refusal of the stone played
    // after the limit.
    ReporterScope limit;
    game().position.moveCount = 100;
    EXPECT_EQ(game().over(), 100);
    // freePlace refuses once the game is over: a single box is shown and (0,0) stays empty.
    game().freePlace(0, 0);
    const auto boxes = limit.reporter.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "游戏已经结束!");
    EXPECT_EQ(boxes[0].caption, "GAME OVER");
    EXPECT_EQ(game().position.cell(0, 0), 0);
}

TEST(ComputerMove, ReportsAFive) {
    ReporterScope scope;
    // Black holds (7,7)-(10,7) and White's stones sit at the edge. The computer, Black to move,
    // completes the five, and computerMove returns 5.
    place({{7, 7}, {0, 0}, {8, 7}, {0, 1}, {9, 7}, {0, 2}, {10, 7}, {14, 14}});
    game().begun = 1;
    scope.reporter.clear();
    EXPECT_EQ(game().computerMove(engine().searchSetUp(true)).result, 5);
    EXPECT_EQ(game().over(), 1);
    const auto boxes = scope.reporter.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "黑棋赢\r\n");
    EXPECT_EQ(boxes[0].caption, "GAME OVER!");
    EXPECT_TRUE(boxes[0].infoIcon);
}

TEST(ComputerMove, ReportsASureWin) {
    ReporterScope scope;
    // Black has the open three (7,7)-(9,7) and is to move. computerMove returns 1 for it and logs
    // Black's sure win.
    place({{7, 7}, {0, 0}, {8, 7}, {0, 2}, {9, 7}, {14, 14}});
    game().begun = 1;
    EXPECT_EQ(game().computerMove(engine().searchSetUp(true)).result, 1);
    EXPECT_EQ(scope.reporter.logLines().back(), "黑棋必胜\r\n");
}

// A finished game gives each searching job one report that names the
// five's colour, and no verdict or stone.
TEST(Jobs, SearchingJobsRefuseAFinishedGame) {
    using Job = GameIsOver::Job;
    const struct {
        Job job;
        void (*run)();
    } jobs[] = {
        {Job::ComputerMove, [] { engine().computerMoveJob(); }},
        {Job::Solve, [] { engine().solveJob(); }},
        {Job::Prove, [] { engine().proveJob(); }},
    };
    // Each colour is tried with each job. That colour's five stands on row 7, four spaced opposing
    // stones are added, nine moves are counted in all, and the other side is to move.
    for (const int colour : {B, W}) {
        for (const auto& j : jobs) {
            ReporterScope scope;
            put(colour, {{3, 7}, {4, 7}, {5, 7}, {6, 7}, {7, 7}});
            put(OPPOSE(colour), {{0, 0}, {0, 2}, {0, 4}, {0, 6}});
            game().position.moveCount = 9;
            game().position.turn = OPPOSE(colour);
            scope.reporter.clear();
            j.run();
            std::vector<GameIsOver> refusals;
            // Apart from the single GameIsOver, only Note events are allowed, so a verdict or a
            // played stone fails the check.
            for (const Event& e : scope.reporter.events()) {
                if (const auto* over = std::get_if<GameIsOver>(&e))
                    refusals.push_back(*over);
                else
                    EXPECT_TRUE(std::holds_alternative<Note>(e)) << "event " << e.index();
            }
            ASSERT_EQ(refusals.size(), 1u);
            EXPECT_EQ(refusals[0].job, j.job);
            EXPECT_EQ(refusals[0].colour, colour);
            // No stone was added: moveCount stays at the 9 set above.
            EXPECT_EQ(game().position.moveCount, 9);
        }
    }
}

TEST(Jobs, VcfVctSolvePlaysTheWinningStone) {
    ReporterScope scope;
    // Black's open three on row 7 with Black to move: the solve plays Black's seventh stone and
    // logs it.
    place({{7, 7}, {0, 0}, {8, 7}, {0, 2}, {9, 7}, {14, 14}});
    scope.reporter.clear();
    engine().solveJob();
    EXPECT_EQ(game().position.moveCount, 7);
    const auto boxes = scope.reporter.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    const MoveRecord m = game().position.moves[7];
    // The column is read back from the played stone as 'A' + x, because either end of the three
    // may be chosen. Row 8 is y = 7.
    const std::string expected = std::string(" WM_USER_VCFVCT_SOLVE:\n求到黑棋的VCF、VCT解:黑7[") +
                                 static_cast<char>('A' + m.x) + "8]子!";
    EXPECT_EQ(boxes[0].text, expected);
    EXPECT_EQ(boxes[0].caption, "GAME OVER");
    EXPECT_EQ(scope.reporter.logLines()[2], std::string("【黑7-") + static_cast<char>('A' + m.x) +
                                                "8】:WM_USER_VCFVCT_SOLVE命令\r\n");
}

// The user's STOP as soon as the proof-number search begins: without a win
// the solve would search on until memory runs out.
class StopAtProofNumberSearch : public testing::RecordingReporter {
  public:
    // "NP..\r\n" is logged when the proof-number search begins. Requesting stop there ends the
    // solve without a win.
    void appendLog(std::string_view text) override {
        RecordingReporter::appendLog(text);
        if (text == "NP..\r\n") engine().stopRequest() = 1;
    }
};

TEST(Jobs, VcfVctSolveWithoutAWinPlaysNothing) {
    ReporterScope scope;
    place({{7, 7}, {8, 8}});
    StopAtProofNumberSearch user;
    // divert sends reports to user during the solve, and restore puts the scope's own reporter
    // back.
    scope.divert(user);
    engine().solveJob();
    scope.restore();
    // The stop flag is cleared by hand, because the engine is shared with later tests.
    engine().stopRequest() = 0;
    EXPECT_EQ(game().position.moveCount, 2);
    const auto boxes = user.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, " WM_USER_VCF_VCT_SOLVE:\n没有找到当前棋局黑棋的VCF/VCT解!\r\n");
    EXPECT_EQ(boxes[0].caption, "提示:");
}

TEST(Jobs, VcfVctSolveRefusedAfterTheMoveLimit) {
    ReporterScope scope;
    // At the move limit of 100 the solve is refused with a single box.
    game().position.moveCount = 100;
    engine().solveJob();
    const auto boxes = scope.reporter.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "WM_USER_VCFVCT_SOLVE:\n游戏已经结束!此棋局不能求解!");
}

} // namespace
} // namespace zellmar

namespace zellmar {
namespace {

TEST(NewGame, AnotherRuleDropsTheKeptSearchTree) {
    ReporterScope scope;
    place({{7, 7}, {8, 6}, {6, 8}});
    engine().stopRequest() = 1; // a search that ends at once still keeps its root
    // The root kept by this stopped solve is what the two new games below either keep or drop.
    engine().proofSearch().solve(game().position.turn, engine().searchRun(true));
    engine().stopRequest() = 0;
    ASSERT_NE(engine().proofSearch().keptRoot(), nullptr);
    engine().newGameJob();
    EXPECT_NE(engine().proofSearch().keptRoot(), nullptr)
        << "the same rule keeps the tree for a repeated line";
    // setForbidNext changes the rule for the next game, and a new game under another rule drops
    // the kept tree.
    engine().setForbidNext(1);
    engine().newGameJob();
    EXPECT_EQ(engine().proofSearch().keptRoot(), nullptr);
}

} // namespace
} // namespace zellmar
