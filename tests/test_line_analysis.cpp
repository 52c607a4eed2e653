/*
 * Checks analysePoint and matchTemplate. analysePoint tries one colour's stone on a single point
 * and reports a shape code, six shape counters and a per-direction LineRecord. matchTemplate looks
 * a pattern up in a TemplateGroup. A table of cases builds each position with put, sets
 * forbiddenMoves and compares the code and counters, while later tests read the LineRecord fields
 * for a few shapes. Every analysis must leave the board bytes as they were and, on good input,
 * raise no error box. Bad coordinates or colours must raise exactly one box and leave every result
 * empty.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/colour.h"
#include "core/line_analysis.h"
#include "core/position.h"
#include "tests/positions.h"
#include "tests/recording_reporter.h"

namespace zellmar {
namespace {

using testing::put;
using testing::ReporterScope;

// Holds the six PointAnalysis counts in the order counters() copies them, so a table row can list
// every expected count in one brace list and each is compared with its own field.
struct Counters {
    int K6, KL4, K4, K3, KS3, K2;
};

Counters counters(const PointAnalysis& a) {
    return {a.overlines, a.liveFours, a.fours, a.threes, a.sleepingThrees, a.liveTwos};
}

// One row of kCases: own stones go in with colour, other stones with the opponent that OPPOSE
// gives, and forbid is copied into Position::forbiddenMoves before the point at is tried.
struct AnalysisCase {
    const char* name;
    std::initializer_list<Point> own;
    std::initializer_list<Point> other;
    Point at;
    int colour;
    int forbid;
    // In the table, 255 comes with the occupied point and with the colour 1 overline, double four,
    // double three and four-with-two-threes rows under forbid 1, while the same shapes for colour
    // 2, and colour 1's live four with one live three, keep their code; the counters are still
    // filled in the 255 rows.
    int code;
    Counters expected;
};

// Stones of the tried colour ("own") and of its opponent, the point tried,
// the expected code and counters.
const AnalysisCase kCases[] = {
    {"occupied point", {{7, 7}}, {}, {7, 7}, 1, 0, 255, {0, 0, 0, 0, 0, 0}},
    {"black overline allowed",
     {{2, 7}, {3, 7}, {4, 7}, {6, 7}, {7, 7}},
     {},
     {5, 7},
     1,
     0,
     1,
     {1, 0, 0, 0, 0, 0}},
    {"black overline forbidden",
     {{2, 7}, {3, 7}, {4, 7}, {6, 7}, {7, 7}},
     {},
     {5, 7},
     1,
     1,
     255,
     {1, 0, 0, 0, 0, 0}},
    {"white overline never forbidden",
     {{2, 7}, {3, 7}, {4, 7}, {6, 7}, {7, 7}},
     {},
     {5, 7},
     2,
     1,
     1,
     {1, 0, 0, 0, 0, 0}},
    {"black double four",
     {{3, 7}, {4, 7}, {5, 7}, {7, 3}, {7, 4}, {7, 5}},
     {},
     {7, 7},
     1,
     0,
     6,
     {0, 0, 2, 0, 0, 0}},
    {"black double four forbidden",
     {{3, 7}, {4, 7}, {5, 7}, {7, 3}, {7, 4}, {7, 5}},
     {},
     {7, 7},
     1,
     1,
     255,
     {0, 0, 2, 0, 0, 0}},
    {"white double four",
     {{3, 7}, {4, 7}, {5, 7}, {7, 3}, {7, 4}, {7, 5}},
     {},
     {7, 7},
     2,
     1,
     6,
     {0, 0, 2, 0, 0, 0}},
    {"black double three",
     {{5, 7}, {6, 7}, {7, 5}, {7, 6}},
     {},
     {7, 7},
     1,
     0,
     3,
     {0, 0, 0, 2, 0, 0}},
    {"black double three forbidden",
     {{5, 7}, {6, 7}, {7, 5}, {7, 6}},
     {},
     {7, 7},
     1,
     1,
     255,
     {0, 0, 0, 2, 0, 0}},
    {"white double three",
     {{5, 7}, {6, 7}, {7, 5}, {7, 6}},
     {},
     {7, 7},
     2,
     1,
     3,
     {0, 0, 0, 2, 0, 0}},
    {"live four with live three",
     {{4, 7}, {5, 7}, {6, 7}, {7, 5}, {7, 6}},
     {},
     {7, 7},
     1,
     1,
     5,
     {0, 1, 1, 1, 0, 0}},
    {"four with two live threes, free",
     {{4, 7}, {5, 7}, {6, 7}, {7, 5}, {7, 6}, {5, 5}, {6, 6}},
     {},
     {7, 7},
     1,
     0,
     5,
     {0, 1, 1, 2, 0, 0}},
    {"four with two live threes, forbidden",
     {{4, 7}, {5, 7}, {6, 7}, {7, 5}, {7, 6}, {5, 5}, {6, 6}},
     {},
     {7, 7},
     1,
     1,
     255,
     {0, 1, 1, 2, 0, 0}},
    {"white four with two live threes",
     {{4, 7}, {5, 7}, {6, 7}, {7, 5}, {7, 6}, {5, 5}, {6, 6}},
     {},
     {7, 7},
     2,
     1,
     5,
     {0, 1, 1, 2, 0, 0}},
    {"live four", {{4, 7}, {5, 7}, {6, 7}}, {}, {7, 7}, 1, 0, 4, {0, 1, 1, 0, 0, 0}},
    {"four blocked at one end",
     {{4, 7}, {5, 7}, {6, 7}},
     {{3, 7}},
     {7, 7},
     1,
     0,
     4,
     {0, 0, 1, 0, 0, 0}},
    {"sleeping three only", {{5, 7}, {6, 7}}, {{4, 7}}, {7, 7}, 1, 0, 0, {0, 0, 0, 0, 1, 0}},
    {"live two", {{6, 7}}, {}, {7, 7}, 1, 0, 0, {0, 0, 0, 0, 0, 1}},
    {"corner four along the edge",
     {{1, 0}, {2, 0}, {3, 0}},
     {},
     {0, 0},
     1,
     0,
     4,
     {0, 0, 1, 0, 0, 0}},
    // Five on line 1 returns early: fours and threes count only line 0, twos all lines.
    {"early return on a five",
     {{3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 5}, {7, 6}, {4, 7}, {5, 7}, {6, 7}, {8, 6}},
     {},
     {7, 7},
     1,
     0,
     1,
     {0, 0, 0, 1, 0, 1}},
};

TEST(PointAnalysis, ClassifiesShapesAndCounts) {
    for (const AnalysisCase& c : kCases) {
        // A fresh scope for each case, so the empty-box check at the end sees only this case's
        // analysis.
        ReporterScope scope;
        Position pos;
        put(pos, c.colour, c.own);
        put(pos, OPPOSE(c.colour), c.other);
        pos.forbiddenMoves = c.forbid;
        // Snapshot of the raw board bytes, so the check below can show that trying the stone
        // leaves nothing behind.
        uint8_t before[kBoardBytes];
        std::memcpy(before, pos.board, sizeof before);

        // Colour 2 rows analyse White with Black as its opponent, on the same stone layout with
        // the colours swapped.
        const PointAnalysis a = analysePoint(pos, c.at.x, c.at.y, c.colour, OPPOSE(c.colour));
        EXPECT_EQ(a.code, c.code) << c.name;
        const Counters k = counters(a);
        EXPECT_EQ(k.K6, c.expected.K6) << c.name;
        EXPECT_EQ(k.KL4, c.expected.KL4) << c.name;
        EXPECT_EQ(k.K4, c.expected.K4) << c.name;
        EXPECT_EQ(k.K3, c.expected.K3) << c.name;
        EXPECT_EQ(k.KS3, c.expected.KS3) << c.name;
        EXPECT_EQ(k.K2, c.expected.K2) << c.name;
        EXPECT_EQ(std::memcmp(before, pos.board, sizeof before), 0) << c.name << ": board changed";
        EXPECT_TRUE(scope.reporter.boxes().empty()) << c.name;
    }
}

// Two black stones at x = 5 and 6 on row 7, plus the tried point at x = 7, make one live three;
// only direction index 2 runs along that row, so it alone gets a record and the other three keep
// code -1.
TEST(PointAnalysis, WorkedExampleLiveThreeRecord) {
    ReporterScope scope;
    Position pos;
    put(pos, 1, {{5, 7}, {6, 7}});
    const PointAnalysis a = analysePoint(pos, 7, 7, 1, 2);
    EXPECT_EQ(a.code, 2);
    EXPECT_EQ(a.threes, 1);
    EXPECT_EQ(a.lines.code[2], 1);
    EXPECT_EQ(a.lines.kind[2], 3);
    EXPECT_EQ(a.lines.start[2], 4);
    for (int d : {0, 1, 3}) EXPECT_EQ(a.lines.code[d], -1) << d;
}

// Same row as the live three above, one stone longer; a pattern in the Four group also gives 9
// from matchTemplate below, the code this record carries.
TEST(PointAnalysis, LiveFourRecordsTemplateNineAndTwoOpenWindows) {
    ReporterScope scope;
    Position pos;
    put(pos, 1, {{4, 7}, {5, 7}, {6, 7}});
    const LineRecord rec = analysePoint(pos, 7, 7, 1, 2).lines;
    EXPECT_EQ(rec.code[2], 9);
    EXPECT_EQ(rec.kind[2], 4);
    EXPECT_EQ(rec.open[2], 2);
    EXPECT_EQ(rec.start[2], 3); // window x = 4..8 ends on the forward completion point
}

TEST(PointAnalysis, ShortLinesRecordNothing) {
    ReporterScope scope;
    Position pos;
    // From the corner the diagonal segment ends behind two empty cells after
    // four cells: too short for any window, so the two is not seen.
    put(pos, 1, {{1, 1}});
    const PointAnalysis corner = analysePoint(pos, 0, 0, 1, 2);
    EXPECT_EQ(corner.lines.two[1], 0);
    EXPECT_EQ(corner.liveTwos, 0);
    // The same two one step in from the corner has room for a window.
    Position inner;
    put(inner, 1, {{2, 2}});
    const LineRecord inside = analysePoint(inner, 1, 1, 1, 2).lines;
    EXPECT_EQ(inside.two[1], 1);
    // The stone lies on the diagonal counted in direction index 1, so the two shows there while
    // index 3 stays without a record.
    EXPECT_EQ(inside.code[3], -1);
}

// Colour errors put up only a box, while coordinate errors also write the coordinates to the log;
// each error is reported by exactly one box captioned 1.
TEST(PointAnalysis, BadCallsRaiseErrorBoxesAndFindNothing) {
    const struct {
        int x, y, c1, c2;
        const char* box;
        const char* log;
    } cases[] = {
        {7, 7, 0, 2, " gook  color1!=blackchess&&color1!=whitechess", ""},
        {7, 7, 1, 3, " gook  color2!=blackchess&&color2!=whitechess", ""},
        {15, 3, 1, 2, " gook  x<0||y<0||x>14||y>14 ", "gook: x y  15  3 ]  \n"},
        {0, -1, 2, 1, " gook  x<0||y<0||x>14||y>14 ", "gook: x y  0  -1 ]  \n"},
    };
    for (const auto& c : cases) {
        ReporterScope scope;
        Position pos;
        // These stones give a live three at (7,7) in the worked example above, so an empty result
        // for the (7,7) calls comes from the argument checks and not from a board with nothing to
        // find.
        put(pos, 1, {{5, 7}, {6, 7}});
        const PointAnalysis a = analysePoint(pos, c.x, c.y, c.c1, c.c2, &scope.reporter);
        EXPECT_EQ(a.code, 0);
        EXPECT_EQ(a.threes + a.fours + a.liveFours + a.overlines + a.sleepingThrees + a.liveTwos,
                  0);
        for (int d = 0; d < 4; ++d) EXPECT_EQ(a.lines.code[d], -1);
        const auto boxes = scope.reporter.boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.box);
        EXPECT_EQ(boxes[0].caption, "1");
        EXPECT_EQ(scope.reporter.log(), c.log);
    }
}

// A pattern can belong to one group and not to another, and a LiveTwo match for colour 1 can fail
// for colour 2; group members give 0 or more, outsiders give -1.
TEST(MatchTemplate, FindsGroupMembersOnly) {
    EXPECT_EQ(matchTemplate(84, TemplateGroup::LiveThree, 1), 0);
    EXPECT_EQ(matchTemplate(84, TemplateGroup::SleepingThree, 1), 12);
    EXPECT_EQ(matchTemplate(168, TemplateGroup::LiveThree, 2), 0);
    EXPECT_EQ(matchTemplate(85, TemplateGroup::Four, 1), 9);
    EXPECT_EQ(matchTemplate(341, TemplateGroup::Four, 1), -1);
    EXPECT_EQ(matchTemplate(20, TemplateGroup::LiveTwo, 1), 21);
    EXPECT_EQ(matchTemplate(20, TemplateGroup::LiveTwo, 2), -1);
}

} // namespace
} // namespace zellmar
