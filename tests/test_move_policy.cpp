/*
 * Checks MovePolicy, which picks a move for one colour against the other, and its win searches.
 * solve sets the turn on the shared game position and runs choose with a mode after the test has
 * placed stones with put. Each test then compares the result kind, the point and the lines written
 * to the reporter log. kComputerMove must make fives, block fives and double fours and otherwise
 * fall back to a valued point, while kWinCheck writes nothing to the log. The WinSearch tests
 * build their own Position and check the stop flag and the depth limit each search leaves behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "core/colour.h"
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

struct Outcome {
    int result;
    int x, y;
};

// x and y start at 99, off the board, so a test can tell whether choose wrote them; limit defaults
// to 10.
Outcome solve(int c1, int mode, int limit = 10) {
    game().position.turn = c1;
    int32_t x = 99, y = 99;
    const int r =
        MovePolicy(game().position, engine().reporter()).choose(c1, OPPOSE(c1), mode, limit, x, y);
    return {r, x, y};
}

// Matches whole log lines, each with its trailing CR LF, not substrings.
bool logHas(const testing::RecordingReporter& r, const std::string& line) {
    const auto lines = r.logLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// White's open four on row 7 spans x = 4 to 7, so both x = 3 and x = 8 complete five; Black must
// answer at x = 3.
TEST(Solver, BlocksTheFirstFivePointOfAnOpenFour) {
    ReporterScope scope;
    put(W, {{4, 7}, {5, 7}, {6, 7}, {7, 7}});
    put(B, {{7, 8}, {8, 8}, {9, 9}});
    const Outcome o = solve(B, kComputerMove);
    EXPECT_EQ(o.result, kResultMove);
    EXPECT_EQ(o.x, 3);
    EXPECT_EQ(o.y, 7);
    EXPECT_EQ(scope.reporter.log(), "Solver:computer defense 5\r\n");
}

// Black already holds x = 3, leaving x = 8 as White's only five point. With forbidden moves on,
// choose reports that point with kResultForbiddenBlock instead of a plain move.
TEST(Solver, ForbiddenOnlyBlockLosesForBlack) {
    ReporterScope scope;
    put(W, {{4, 7}, {5, 7}, {6, 7}, {7, 7}});
    put(B, {{3, 7}, {8, 5}, {8, 6}, {6, 5}, {7, 6}});
    game().position.forbiddenMoves = true;
    const Outcome o = solve(B, kComputerMove);
    EXPECT_EQ(o.result, kResultForbiddenBlock);
    EXPECT_EQ(o.x, 8);
    EXPECT_EQ(o.y, 7);
}

// Both sides hold four in a row; Black completes its own five at (3,9) instead of blocking White.
TEST(Solver, MakesItsOwnFiveFirst) {
    ReporterScope scope;
    put(W, {{4, 7}, {5, 7}, {6, 7}, {7, 7}});
    put(B, {{4, 9}, {5, 9}, {6, 9}, {7, 9}});
    const Outcome o = solve(B, kComputerMove);
    EXPECT_EQ(o.result, kResultFive);
    EXPECT_EQ(o.x, 3);
    EXPECT_EQ(o.y, 9);
    EXPECT_EQ(scope.reporter.log(), "Solver:computer make five\r\n");
}

// Two routes win: a four from the open three in column 1 and the double four at (10,7). choose
// must take the double four, logging its line and never the single-four one.
TEST(Solver, DoubleFourBeatsAnEarlierWinningFour) {
    ReporterScope scope;
    put(B, {{1, 2}, {1, 3}, {1, 4}});                               // open three: x = 1 fours win
    put(B, {{10, 4}, {10, 5}, {10, 6}, {11, 7}, {12, 7}, {13, 7}}); // K8 is a double four
    put(W, {{10, 3}, {14, 7}, {6, 6}});
    const Outcome o = solve(B, kComputerMove);
    EXPECT_EQ(o.result, kResultSureWin);
    EXPECT_EQ(o.x, 10);
    EXPECT_EQ(o.y, 7);
    EXPECT_TRUE(logHas(scope.reporter, "Solver:computer make d 4\r\n"));
    EXPECT_FALSE(logHas(scope.reporter, "Solver:computer make 4\r\n"));
}

// Either end of the three makes the winning four, so both points are accepted.
TEST(Solver, WinningFourTakesTheBestShape) {
    ReporterScope scope;
    put(B, {{5, 7}, {6, 7}, {7, 7}});
    put(W, {{5, 8}, {6, 8}});
    const Outcome o = solve(B, kComputerMove);
    EXPECT_EQ(o.result, kResultSureWin);
    EXPECT_TRUE((o.x == 4 || o.x == 8) && o.y == 7) << o.x << "," << o.y;
    EXPECT_EQ(scope.reporter.log(), "Solver:computer make 4\r\n");
}

// The stones form the double-three shape from the line analysis cases; only the result and the log
// line are checked, not the point.
TEST(Solver, DoubleThreeWinsByThrees) {
    ReporterScope scope;
    put(B, {{5, 7}, {6, 7}, {7, 5}, {7, 6}});
    put(W, {{9, 9}, {10, 10}});
    const Outcome o = solve(B, kComputerMove);
    EXPECT_EQ(o.result, kResultSureWin);
    EXPECT_EQ(scope.reporter.log(), "Solver:computer make 3\r\n");
}

TEST(Solver, QuietWinCheckSaysNothing) {
    ReporterScope scope;
    put(B, {{7, 7}});
    put(W, {{8, 8}});
    const Outcome o = solve(B, kWinCheck);
    EXPECT_EQ(o.result, kResultMove);
    EXPECT_EQ(o.x, -1);
    EXPECT_EQ(o.y, -1);
    EXPECT_TRUE(scope.reporter.log().empty());
    EXPECT_TRUE(scope.reporter.boxes().empty());
}

// White's stones are written straight into cells here. Black's (10,3) and (14,7) close one end of
// each four in the double-four case, as White's did in the test above, and kWinCheck must still
// give the block point without logging.
TEST(Solver, QuietWinCheckStillBlocksFivesAndDoubleFours) {
    const struct {
        const char* name;
        std::vector<Point> white;
        int x, y;
    } cases[] = {
        {"five to block", {{4, 7}, {5, 7}, {6, 7}, {7, 7}}, 3, 7},
        {"double four to block", {{10, 4}, {10, 5}, {10, 6}, {11, 7}, {12, 7}, {13, 7}}, 10, 7},
    };
    for (const auto& c : cases) {
        ReporterScope scope;
        for (const Point& p : c.white) game().position.cell(p.x, p.y) = W;
        put(B, {{10, 3}, {14, 7}, {0, 0}});
        const Outcome o = solve(B, kWinCheck);
        EXPECT_EQ(o.result, kResultMove) << c.name;
        EXPECT_EQ(o.x, c.x) << c.name;
        EXPECT_EQ(o.y, c.y) << c.name;
        EXPECT_TRUE(scope.reporter.log().empty()) << c.name;
    }
}

// White's three can become a winning four. std::search needs the four lines to appear side by side
// and in this order, from the computed defence through the search fallback.
TEST(Solver, OpponentsWinningFourGoesToTheSearchWithAFallback) {
    ReporterScope scope;
    put(W, {{5, 7}, {6, 7}, {7, 7}});
    put(B, {{6, 6}, {0, 14}});
    const Outcome o = solve(B, kComputerMove);
    EXPECT_EQ(o.result, kResultMove);
    EXPECT_TRUE((o.x == 4 || o.x == 8) && o.y == 7) << o.x << "," << o.y;
    const auto lines = scope.reporter.logLines();
    const std::vector<std::string> expected = {
        "Solver:computer computed defense 4\r\n",
        "Solver:computer skip defense 4,go to pn\r\n",
        "Solver:all point is losed,黑子覆没\r\n",
        "Solver:computer defense 4 or 3\r\n",
    };
    auto at = std::search(lines.begin(), lines.end(), expected.begin(), expected.end());
    EXPECT_NE(at, lines.end()) << scope.reporter.log();
}

TEST(Solver, NothingToDoPlaysTheBestValuedPoint) {
    ReporterScope scope;
    put(B, {{7, 7}});
    put(W, {{8, 8}});
    const Outcome o = solve(B, kComputerMove);
    EXPECT_EQ(o.result, kResultMove);
    EXPECT_EQ(scope.reporter.log(),
              "Solver:all point is losed,黑子覆没\r\nSolver:computer faint,\r\n");
    // The chosen point is still empty afterwards, so choose leaves placing the stone to its
    // caller.
    EXPECT_EQ(game().position.cell(o.x, o.y), 0);
}

TEST(Solver, BadColoursAreReported) {
    ReporterScope scope;
    int32_t x, y;
    // Colours 3 and 3 fail all three checks, and each raises its own box in this order.
    MovePolicy(game().position, engine().reporter()).choose(3, 3, kWinCheck, 10, x, y);
    std::vector<std::string> texts;
    for (const auto& b : scope.reporter.boxes()) texts.push_back(b.text);
    EXPECT_EQ(texts[0], "Solver:color1!=blackchess&&color1!=whitechess");
    EXPECT_EQ(texts[1], "Solver:color2!=blackchess&&color2!=whitechess");
    EXPECT_EQ(texts[2], "Solver:color1==color2");
}

// The stop flag is shared by address. While it is 0, Black's three counts as a win and both
// searches give 1; once it is 1, both give 0.
TEST(WinSearch, StopAnswersNoWinAtOnce) {
    ReporterScope scope;
    std::atomic<int32_t> stop{0};
    Position pos;
    MovePolicy policy(pos, scope.reporter, {&stop, nullptr});
    put(pos, B, {{5, 7}, {6, 7}, {7, 7}});
    int32_t x = -1, y = -1;
    EXPECT_EQ(policy.winSearch(B, W, kWinCheck, x, y), 1);
    EXPECT_EQ(policy.winSearchOnce(B, W, kWinCheck, x, y), 1);
    stop = 1;
    EXPECT_EQ(policy.winSearch(B, W, kWinCheck, x, y), 0);
    EXPECT_EQ(policy.winSearchOnce(B, W, kWinCheck, x, y), 0);
}

// A lone stone has no win, so winSearch ends with the limit at 14 after its deeper attempt, while
// winSearchOnce leaves it at 10.
TEST(WinSearch, RetriesDeeperWhenTheFirstAttemptFindsNothing) {
    ReporterScope scope;
    int32_t x = -1, y = -1;
    Position pos;
    MovePolicy policy(pos, scope.reporter);
    put(pos, B, {{7, 7}});
    EXPECT_EQ(policy.winSearch(B, W, kWinCheck, x, y), 0);
    EXPECT_EQ(policy.threats().depthLimit(), 14);
    EXPECT_EQ(policy.winSearchOnce(B, W, kWinCheck, x, y), 0);
    EXPECT_EQ(policy.threats().depthLimit(), 10);
}

} // namespace
} // namespace zellmar
