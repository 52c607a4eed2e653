/*
 * Checks how empty points are valued and chosen as moves. windowScore counts five-cell windows
 * through a point, and patternScore scores the line shapes a stone there would make. valuePoint
 * and pointValue mix both for each side, and shapeScore sums a neighbour table. selectCandidates
 * picks, orders and filters the empty points the search will try. Each position is a fresh
 * Position filled with put, where colour 1 is Black and 2 is White.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "core/colour.h"
#include "core/line_analysis.h"
#include "engine/engine.h"
#include "search/point_values.h"
#include "tests/positions.h"
#include "tests/recording_reporter.h"

namespace zellmar {
namespace {

using testing::put;
using testing::ReporterScope;

TEST(WindowScore, CountsOnlyWindowsOnTheBoard) {
    ReporterScope scope;
    Position pos;
    // At the corner only the row, the column and the diagonal going into the board hold a whole
    // window, one each. At (7,7) each of the four lines holds five, twenty in all, each empty
    // window scoring 1.
    EXPECT_EQ(windowScore(pos, 1, 0, 0), 3);  // row, column, diagonal: one empty window each
    EXPECT_EQ(windowScore(pos, 1, 7, 7), 20); // twenty empty windows
    put(pos, 1, {{3, 7}, {4, 7}, {5, 7}, {6, 7}});
    // x = 3..7 holds four own stones (100); x = 4..8 three (13), 5..9 two (14),
    // 6..10 one (12), 7..11 none (1); 15 empty windows on the other lines.
    EXPECT_EQ(windowScore(pos, 1, 7, 7), 100 + 13 + 14 + 12 + 1 + 15);
    // The point's own stone counts too: five (35), four (100), ... and one
    // stone in each of the 15 windows of the other lines (12).
    put(pos, 1, {{7, 7}});
    EXPECT_EQ(windowScore(pos, 1, 7, 7), 35 + 100 + 13 + 14 + 12 + 15 * 12);
    // The Black stone now at (7,7) lies in every window through it, so White scores 0 in each.
    EXPECT_EQ(windowScore(pos, 2, 7, 7), 0); // every window holds a Black stone
}

TEST(PatternScore, FiveForbiddenAndCounts) {
    ReporterScope scope;
    Position pos;
    put(pos, 1, {{3, 7}, {4, 7}, {5, 7}, {6, 7}});
    // (7,7) completes the four on (3..6,7) to five.
    EXPECT_EQ(patternScore(pos, 1, 7, 7), 100);
    Position forbidden;
    // Row (5,7),(6,7) and column (7,5),(7,6) both meet at (7,7). Under the forbidden-move rule the
    // point scores 0 for Black; without it the score is 10.
    put(forbidden, 1, {{5, 7}, {6, 7}, {7, 5}, {7, 6}});
    forbidden.forbiddenMoves = true;
    EXPECT_EQ(patternScore(forbidden, 1, 7, 7), 0);
    forbidden.forbiddenMoves = false;
    EXPECT_EQ(patternScore(forbidden, 1, 7, 7), 5 * 2);
}

TEST(PointValue, MixesAttackAndDefenceAndIsZeroWhenOccupied) {
    ReporterScope scope;
    Position pos;
    put(pos, 1, {{6, 7}});
    put(pos, 2, {{8, 8}});
    const int a1 = patternScore(pos, 1, 7, 7), a2 = patternScore(pos, 2, 7, 7);
    const int w1 = windowScore(pos, 1, 7, 7), w2 = windowScore(pos, 2, 7, 7);
    const PointValuation v = valuePoint(pos, 7, 7, 1);
    // The mix weights each side's pattern score by its own window score, integer-divided by 10.
    // own is analysed for 1 against 2, and other for 2 against 1.
    EXPECT_EQ(v.value, (a1 * w1 + a2 * w2) / 10);
    EXPECT_EQ(pointValue(pos, 7, 7, 1), v.value);
    EXPECT_EQ(v.own.code, analysePoint(pos, 7, 7, 1, 2).code);
    EXPECT_EQ(v.other.code, analysePoint(pos, 7, 7, 2, 1).code);
    // An occupied point is worth 0 to either colour.
    EXPECT_EQ(pointValue(pos, 6, 7, 1), 0);
    EXPECT_EQ(pointValue(pos, 6, 7, 2), 0);
}

// Each of the eight directions adds a table value for the neighbour and the cell beyond it, as the
// comments below give. Directions that leave the board add nothing.
TEST(ShapeScore, NeighbourTable) {
    ReporterScope scope;
    Position pos;
    EXPECT_EQ(shapeScore(pos, 7, 7, 1), 8); // eight empty neighbours with empty cells beyond
    EXPECT_EQ(shapeScore(pos, 0, 0, 1), 3); // three directions on the board
    put(pos, 1, {{8, 7}, {9, 7}});          // own, own: 4
    put(pos, 1, {{6, 7}});                  // own, empty: 3
    put(pos, 1, {{7, 8}});
    put(pos, 2, {{7, 9}}); // own, other: 1
    put(pos, 1, {{7, 5}}); // empty, own: 2
    put(pos, 2, {{5, 5}}); // empty, other: 0
    put(pos, 2, {{8, 6}}); // other: 0
    // remaining directions (7,6)->(7,5) empty,empty: 1; (8,8)->(9,9): 1
    EXPECT_EQ(shapeScore(pos, 7, 7, 1), 4 + 3 + 1 + 2 + 0 + 0 + 1 + 1);
}

// A set of points lets candidates be compared without regard to their order.
std::set<std::pair<int, int>> asSet(const Candidates& c) {
    std::set<std::pair<int, int>> s;
    for (int i = 0; i < c.count; ++i) s.insert({c.x[i], c.y[i]});
    return s;
}

// Even at width 15 at least five candidates come back. They are in non-increasing pointValue order
// and all empty.
TEST(Candidates, NarrowWidthStillTakesFiveBest) {
    ReporterScope scope;
    Position pos;
    put(pos, 1, {{7, 7}});
    put(pos, 2, {{8, 6}});
    Candidates c;
    selectCandidates(pos, 1, 15, c);
    ASSERT_GE(c.count, 5);
    for (int i = 1; i < c.count; ++i)
        EXPECT_GE(pointValue(pos, c.x[i - 1], c.y[i - 1], 1), pointValue(pos, c.x[i], c.y[i], 1));
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(pos.cell(c.x[i], c.y[i]), 0);
}

TEST(Candidates, EveryFourPointOfEitherSideIsACandidate) {
    ReporterScope scope;
    Position pos;
    // A White three far from the action: its four points have low values.
    put(pos, 2, {{0, 12}, {0, 13}, {0, 14}});
    put(pos, 1, {{7, 7}, {8, 8}, {6, 8}, {8, 6}});
    put(pos, 2, {{9, 9}, {5, 9}});
    Candidates c;
    selectCandidates(pos, 1, 30, c);
    const auto s = asSet(c);
    EXPECT_TRUE(s.count({0, 11})) << "White's four point";
    EXPECT_TRUE(s.count({0, 10}));
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(pos.cell(c.x[i], c.y[i]), 0);
}

TEST(Candidates, NearlyFullBoardNeverDeliversAnOccupiedPoint) {
    ReporterScope scope;
    Position pos;
    for (int x = 0; x < 15; ++x)
        for (int y = 0; y < 15; ++y) pos.cell(x, y) = static_cast<uint8_t>(((x / 2 + y) % 2) + 1);
    pos.cell(3, 3) = 0;
    pos.cell(10, 12) = 0;
    Candidates c;
    selectCandidates(pos, 1, 30, c);
    EXPECT_EQ(asSet(c), (std::set<std::pair<int, int>>{{3, 3}, {10, 12}}));
}

// Points of equal value keep ascending board order x*15+y, so ties do not depend on the sort.
TEST(Candidates, EqualValuesKeepBoardOrder) {
    ReporterScope scope;
    Position pos;
    put(pos, 1, {{7, 7}});
    Candidates c;
    selectCandidates(pos, 2, 30, c);
    ASSERT_GE(c.count, 5);
    for (int i = 1; i < c.count; ++i) {
        const int before = pointValue(pos, c.x[i - 1], c.y[i - 1], 2);
        const int v = pointValue(pos, c.x[i], c.y[i], 2);
        if (before == v) {
            EXPECT_LT(c.x[i - 1] * 15 + c.y[i - 1], c.x[i] * 15 + c.y[i]) << i;
        }
    }
}

} // namespace
} // namespace zellmar

namespace zellmar {
namespace {

TEST(Candidates, PointsForbiddenToTheSideToMoveAreLeftOut) {
    ReporterScope scope;
    Position pos;
    // Row (3..5,7) and column (7,3..5) each become four with a stone at (7,7).
    put(pos, 1, {{3, 7}, {4, 7}, {5, 7}, {7, 3}, {7, 4}, {7, 5}}); // H8: Black's double four
    put(pos, 2, {{2, 7}, {7, 2}, {9, 9}, {4, 4}, {10, 10}, {11, 4}});
    Candidates c;
    selectCandidates(pos, 1, 30, c);
    EXPECT_EQ(asSet(c).count({7, 7}), 1u) << "a double four is a key point";
    // The double four is forbidden to Black only when forbiddenMoves is set, and never to White.
    EXPECT_FALSE(forbiddenFor(pos, 7, 7, 1));
    pos.forbiddenMoves = true;
    EXPECT_TRUE(forbiddenFor(pos, 7, 7, 1));
    EXPECT_FALSE(forbiddenFor(pos, 7, 7, 2));
    selectCandidates(pos, 1, 30, c);
    EXPECT_EQ(asSet(c).count({7, 7}), 0u) << "Black may not play it under the rule";
}

} // namespace
} // namespace zellmar
