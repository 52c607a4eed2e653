/*
 * Tests winningLine, fiveHolder and makesFive against boards built by hand. Each table case sets
 * the forbidden-move rule, writes stones straight into the live position's cells, and calls
 * publish() so the engine's view holds them. winningLine reads that view, and its answer must
 * agree with game().over() and with fiveHolder on the live position. A separate test shows that
 * stones reach the view only through publish(). makesFive is checked on a plain byte board indexed
 * through cellIndex.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/colour.h"
#include "core/move_list.h"
#include "core/report.h"
#include "core/winning_line.h"
#include "engine/engine.h"
#include "tests/recording_reporter.h"

namespace zellmar {
namespace {

using testing::engine;
using testing::game;

// Short names for the colour values that the tests write into cells.
constexpr int B = blackchess, W = whitechess;

struct Stones {
    int colour;
    std::vector<Point> points;
};

struct Case {
    const char* name;
    std::vector<Stones> stones;
    int forbid;
    std::optional<WinningLine> line;
};

// Gives n points from (x, y), each one step of (dx, dy) beyond the last; for example run(2, 12, 1,
// -1, 5) gives (2,12), (3,11) up to (6,8).
std::vector<Point> run(int x, int y, int dx, int dy, int n) {
    std::vector<Point> out;
    for (int i = 0; i < n; ++i) out.push_back({x + i * dx, y + i * dy});
    return out;
}

// The marked line must be the one the end-of-game check ends the game on:
// the check answers 1 exactly when there is a line, under either rule.
TEST(WinningLine, FindsTheFiveThatEndsTheGame) {
    // An expected line starts at the first stone that run() gave. In the last case, Black's row at
    // x = 2..6 is expected over White's column at x = 9. In the broken case, Black has 3..6 and 8
    // on row 7, with White on 7, so there is no five.
    const std::vector<Case> cases = {
        {"empty board", {}, 0, std::nullopt},
        {"four only", {{B, run(3, 7, 1, 0, 4)}}, 0, std::nullopt},
        {"row", {{B, run(3, 7, 1, 0, 5)}}, 0, WinningLine{3, 7, 1, 0, 5}},
        {"column at the edge", {{W, run(14, 10, 0, 1, 5)}}, 0, WinningLine{14, 10, 0, 1, 5}},
        {"diagonal from the corner", {{B, run(0, 0, 1, 1, 5)}}, 0, WinningLine{0, 0, 1, 1, 5}},
        {"anti-diagonal", {{W, run(2, 12, 1, -1, 5)}}, 0, WinningLine{2, 12, 1, -1, 5}},
        {"broken by the other colour",
         {{B, run(3, 7, 1, 0, 4)}, {W, {{7, 7}}}, {B, {{8, 7}}}},
         0,
         std::nullopt},
        {"Black's overline, rule off", {{B, run(1, 4, 1, 0, 6)}}, 0, WinningLine{1, 4, 1, 0, 6}},
        {"Black's overline, rule on", {{B, run(1, 4, 1, 0, 6)}}, 1, WinningLine{1, 4, 1, 0, 6}},
        {"White's overline, rule on", {{W, run(1, 4, 0, 1, 7)}}, 1, WinningLine{1, 4, 0, 1, 7}},
        {"Black's five, rule on", {{B, run(1, 4, 1, 1, 5)}}, 1, WinningLine{1, 4, 1, 1, 5}},
        {"the first in the scan of columns",
         {{W, run(9, 0, 0, 1, 5)}, {B, run(2, 14, 1, 0, 5)}},
         0,
         WinningLine{2, 14, 1, 0, 5}},
    };
    for (const Case& c : cases) {
        // Puts the case name on any failure inside this iteration.
        SCOPED_TRACE(c.name);
        testing::ReporterScope scope;
        // The rule is set before publish(), so the view and over() see the same setting.
        game().position.forbiddenMoves = c.forbid;
        for (const Stones& s : c.stones)
            for (const Point& p : s.points)
                game().position.cell(p.x, p.y) = static_cast<uint8_t>(s.colour);
        // Without this, the view would not hold the stones just written; the second test depends
        // on that.
        game().publish();

        const std::optional<WinningLine> found = winningLine(engine().view());
        // A fatal mismatch ends the whole test, because the checks below dereference c.line.
        ASSERT_EQ(found.has_value(), c.line.has_value());
        EXPECT_EQ(game().over(), found ? 1 : 0);
        // fiveHolder must give the colour of the line's first cell, or 0 when there is no line.
        EXPECT_EQ(fiveHolder(game().position),
                  found ? game().position.cell(found->x, found->y) : 0);
        if (!found) continue;
        EXPECT_EQ(found->x, c.line->x);
        EXPECT_EQ(found->y, c.line->y);
        EXPECT_EQ(found->dx, c.line->dx);
        EXPECT_EQ(found->dy, c.line->dy);
        EXPECT_EQ(found->length, c.line->length);
    }
}

// The painting reads the view only: a five on the live board that no refresh
// has shown yet is not marked.
TEST(WinningLine, ReadsTheViewNotTheLiveBoard) {
    testing::ReporterScope scope;
    game().publish();
    // These stones reach only the live board, after the view was published empty.
    for (const Point& p : run(3, 7, 1, 0, 5)) game().position.cell(p.x, p.y) = B;
    EXPECT_FALSE(winningLine(engine().view()));
    game().publish();
    EXPECT_TRUE(winningLine(engine().view()));
}

} // namespace
} // namespace zellmar

namespace zellmar {
namespace {

// Values 1 and 2 are the two colours here. Each check looks at runs through the given stone only.
TEST(MakesFive, FiveOrMoreInARowOfTheStonesColour) {
    uint8_t board[kBoardBytes] = {};
    for (int x = 3; x <= 7; ++x) board[cellIndex(x, 7)] = 1;
    EXPECT_TRUE(makesFive(board, {7, 7}));
    EXPECT_TRUE(makesFive(board, {3, 7}));
    board[cellIndex(2, 7)] = 1; // six
    EXPECT_TRUE(makesFive(board, {2, 7}));
    // After this, (2,7) stands alone in the row, and (4,7) to (7,7) make just four.
    board[cellIndex(3, 7)] = 2;
    EXPECT_FALSE(makesFive(board, {2, 7}));
    EXPECT_FALSE(makesFive(board, {4, 7})) << "four are left";
    // These four stones run from (10,14) to (13,11).
    for (int k = 0; k < 4; ++k) board[cellIndex(10 + k, 14 - k)] = 2;
    EXPECT_FALSE(makesFive(board, {10, 14})) << "four on the anti-diagonal from the corner";
}

} // namespace
} // namespace zellmar
