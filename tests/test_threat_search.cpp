/*
 * Tests whether a stone's threat wins under the threat search's defense. Each test places stones
 * with put, then plays the attacker's stone through testedAttack, which calls defense and expects
 * kThreatWins or kThreatHeld. testedAttack also checks that the board and the allowed threat kinds
 * are the same afterwards. Fixture pairs a fresh position with a search that reports to the shared
 * engine's reporter. The last test builds its own search with stop and abort flags to show which
 * of them cut a search short.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "core/colour.h"
#include "core/line_analysis.h"
#include "engine/engine.h"
#include "search/threat_search.h"
#include "tests/positions.h"
#include "tests/recording_reporter.h"

namespace zellmar {
namespace {

using testing::put;
using testing::ReporterScope;

// Short names for the two stone colours, used in the put calls and as attacker or defender.
constexpr int B = blackchess, W = whitechess;

// Plays the attacker's stone at (x, y) and asks whether its threat of the
// given kind wins; the board must be unchanged afterwards.
uint8_t testedAttack(ThreatSearch& search, Position& pos, int x, int y, int kind, int attacker,
                     int allowed = kFoursOnly, int limit = 10) {
    // Both settings are set on every call, so one call's allowed threats or depth limit never
    // carries over to the next attack in the same test.
    search.allowThreats(static_cast<int8_t>(allowed));
    search.setDepthLimit(limit);
    // A copy of the board, taken before the stone is played, so that any change left behind by
    // defense can be found afterwards.
    uint8_t before[kBoardBytes];
    std::memcpy(before, pos.board, sizeof before);
    // The lines through (x, y) are analysed while the cell is still empty, and only then is the
    // attacker's stone placed.
    const LineRecord rec = analysePoint(pos, x, y, attacker, OPPOSE(attacker)).lines;
    pos.cell(x, y) = static_cast<uint8_t>(attacker);
    const uint8_t r = search.defense(x, y, kind, OPPOSE(attacker), attacker, 0, rec);
    // Clearing the stone lets a test call attack again on the same position, as several tests do
    // after adding stones.
    pos.cell(x, y) = 0;
    EXPECT_EQ(std::memcmp(before, pos.board, sizeof before), 0) << "board changed";
    EXPECT_EQ(search.allowedThreats(), allowed) << "allowed threats not restored";
    return r;
}

// A position and a threat search on it, without stop stops.
struct Fixture {
    Position pos;
    ThreatSearch search{pos, testing::engine().reporter()};
    uint8_t attack(int x, int y, int kind, int attacker, int allowed = kFoursOnly, int limit = 10) {
        return testedAttack(search, pos, x, y, kind, attacker, allowed, limit);
    }
};

TEST(Defense, LiveFourIsNeverRefuted) {
    ReporterScope scope;
    Fixture f;
    put(f.pos, W, {{4, 7}, {5, 7}, {6, 7}});
    EXPECT_EQ(f.attack(7, 7, 4, W), kThreatWins);
}

TEST(Defense, BlockedFourIsAnswered) {
    ReporterScope scope;
    Fixture f;
    put(f.pos, W, {{4, 7}, {5, 7}, {6, 7}});
    put(f.pos, B, {{3, 7}});
    EXPECT_EQ(f.attack(7, 7, 4, W), kThreatHeld);
}

TEST(Defense, FourWhoseOnlyBlockIsForbiddenWins) {
    ReporterScope scope;
    Fixture f;
    put(f.pos, W, {{4, 7}, {5, 7}, {6, 7}});
    put(f.pos, B,
        {{3, 7}, {8, 5}, {8, 6}, {6, 5}, {7, 6}}); // Black at I8 would make a double three
    // The same stones give opposite results: the forbidden-move rule takes away Black's only
    // block, so the four wins; without the rule it is held.
    f.pos.forbiddenMoves = true;
    EXPECT_EQ(f.attack(7, 7, 4, W), kThreatWins);
    f.pos.forbiddenMoves = false;
    EXPECT_EQ(f.attack(7, 7, 4, W), kThreatHeld);
}

TEST(Defense, AnswerMakingFiveRefutesAtOnce) {
    ReporterScope scope;
    Fixture f;
    put(f.pos, W, {{4, 7}, {5, 7}, {6, 7}});
    put(f.pos, B, {{3, 7}, {8, 3}, {8, 4}, {8, 5}, {8, 6}});
    EXPECT_EQ(f.attack(7, 7, 4, W), kThreatHeld);
}

// White's four at H8 forces I8; then H11 is a double four. When Black's
// forced block itself makes a four, White may only answer with a five.
TEST(Defense, AnswerMakingFourLeavesOnlyAFive) {
    ReporterScope scope;
    Fixture f;
    put(f.pos, W, {{4, 7}, {5, 7}, {6, 7}, {7, 5}, {7, 6}, {4, 4}, {5, 4}, {6, 4}});
    put(f.pos, B, {{3, 7}, {7, 8}, {3, 4}});
    EXPECT_EQ(f.attack(7, 7, 4, W), kThreatWins);
    // With these stones Black's block makes a four, and White's double four no longer wins.
    put(f.pos, B, {{8, 8}, {8, 9}, {8, 10}});
    EXPECT_EQ(f.attack(7, 7, 4, W), kThreatHeld);
}

TEST(Defense, ThreesAsVct) {
    ReporterScope scope;
    Fixture f;
    put(f.pos, B, {{5, 7}, {6, 7}});
    EXPECT_EQ(f.attack(7, 7, 3, B, 3), kThreatHeld) << "a lone live three is answered";
    put(f.pos, B, {{7, 5}, {7, 6}});
    EXPECT_EQ(f.attack(7, 7, 3, B, 3), kThreatWins) << "a double three wins";
    EXPECT_EQ(f.attack(7, 7, 3, B, 5), kThreatHeld) << "with fives only nothing wins";
}

TEST(Defense, DepthLimitGivesUpButStillMarks) {
    ReporterScope scope;
    Fixture f;
    put(f.pos, W, {{4, 7}, {5, 7}, {6, 7}});
    f.search.setDepthLimit(10);
    f.search.allowThreats(kFoursOnly);
    f.search.markAttacks(true);
    const LineRecord rec = analysePoint(f.pos, 7, 7, W, B).lines;
    f.pos.cell(7, 7) = W;
    // With a limit of 10, depth 10 has reached the limit, so the search gives up with kThreatHeld
    // and still marks the point; depth 9 is below the limit and finds the win.
    EXPECT_EQ(f.search.defense(7, 7, 4, B, W, 10, rec), kThreatHeld);
    EXPECT_TRUE(f.search.marked(7, 7));
    EXPECT_EQ(f.search.defense(7, 7, 4, B, W, 9, rec), kThreatWins);
    f.search.clearMarks();
    EXPECT_FALSE(f.search.marked(7, 7));
}

TEST(Defense, VcfNeedsEnoughDepth) {
    ReporterScope scope;
    Fixture f;
    // Two fours in a row: the four at H8, then the double four at H11.
    put(f.pos, W, {{4, 7}, {5, 7}, {6, 7}, {7, 5}, {7, 6}, {4, 4}, {5, 4}, {6, 4}});
    put(f.pos, B, {{3, 7}, {7, 8}, {3, 4}});
    // Depth limit 1 allows only the first four; limit 2 reaches the double four.
    EXPECT_EQ(f.attack(7, 7, 4, W, 4, 1), kThreatHeld) << "the second four lies beyond depth 1";
    EXPECT_EQ(f.attack(7, 7, 4, W, 4, 2), kThreatWins);
}

TEST(Defense, BadJudgeIsReportedAndTheSearchGoesOn) {
    ReporterScope scope;
    Fixture f;
    put(f.pos, W, {{4, 7}, {5, 7}, {6, 7}});
    // Seven is not a threat kind of 3, 4 or 5, so a box is reported with the kind 4 as its
    // caption, yet the live four still wins.
    EXPECT_EQ(f.attack(7, 7, 4, W, 7), kThreatWins);
    const auto boxes = scope.reporter.boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].text, "defense:(judge!=3/4/5)");
    EXPECT_EQ(boxes[0].caption, "4");
}

} // namespace
} // namespace zellmar

namespace zellmar {
namespace {

TEST(Defense, StopCutsTheSearchShortOnlyWhereItMayYield) {
    ReporterScope scope;
    // The stop flag is raised from the start; only the search's own settings decide whether it
    // counts.
    std::atomic<int32_t> stop{1};
    std::atomic<bool> abort{false};
    Position pos;
    ThreatSearch search(pos, scope.reporter, {&stop, &abort});
    put(pos, W, {{4, 7}, {5, 7}, {6, 7}});
    EXPECT_EQ(testedAttack(search, pos, 7, 7, 4, W), kThreatWins)
        << "the move policy's own rungs run to their end";
    search.yieldToStop(true);
    EXPECT_EQ(testedAttack(search, pos, 7, 7, 4, W), kThreatHeld)
        << "a win check of the search gives up";
    search.yieldToStop(false);
    // Abort alone, with stop cleared and yielding off, still ends the search.
    stop = 0;
    abort = true;
    EXPECT_EQ(testedAttack(search, pos, 7, 7, 4, W), kThreatHeld)
        << "the protocol's deadline cuts every search";
}

} // namespace
} // namespace zellmar
