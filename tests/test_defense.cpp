/*
 * Exercises the threat-refutation search `defense` on small hand-built positions. Each test lays
 * stones with put. The attack helper then places the attacker's stone, asks whether the other side
 * can answer the threat, and removes the stone again. It also checks that the board and the global
 * judge level come back unchanged. The search reads several globals (judge, depthLimit, the
 * markSwitch and stop fields of _5, threatSearchYieldsToStop and abortThreatSearch), so each test
 * that changes one sets it back before ending.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/colour.h"
#include "core/game_record.h"
#include "core/line_analysis.h"
#include "search/defense.h"
#include "tests/positions.h"
#include "tests/recording_reporter.h"

namespace zellmar {
namespace {

using testing::put;
using testing::ReporterScope;

constexpr int B = blackchess, W = whitechess;

// Plays the attacker's stone at (x, y) and asks whether its threat of the
// given kind wins; the board must be unchanged afterwards.
uint8_t attack(int x, int y, int kind, int attacker, int judgeValue = 4, int limit = 10) {
    // judge decides which threats count in the search. In ThreesAsVct the double three wins with 3
    // and is held with 5.
    judge = static_cast<int8_t>(judgeValue);
    depthLimit = limit;
    uint8_t before[kBoardBytes];
    // The snapshot is taken before the attacking stone goes down, so the comparison below fails if
    // defense leaves any of its trial stones on the board.
    std::memcpy(before, _5.position.board, sizeof before);
    // The lines are analysed while (x, y) is still empty, then handed to defense as the record of
    // the attacking stone.
    const LineRecord rec = analysePoint(_5.position, x, y, attacker, OPPOSE(attacker)).lines;
    _5.position.cell(x, y) = static_cast<uint8_t>(attacker);
    // The defender comes before the attacker in the call, and 0 is the starting depth that defense
    // measures against depthLimit.
    const uint8_t r = defense(_5.position, x, y, kind, OPPOSE(attacker), attacker, 0, rec);
    // Lifting the stone again is what lets the snapshot comparison expect an identical board.
    _5.position.cell(x, y) = 0;
    EXPECT_EQ(std::memcmp(before, _5.position.board, sizeof before), 0) << "board changed";
    EXPECT_EQ(judge, judgeValue) << "judge not restored";
    return r;
}

TEST(Defense, LiveFourIsNeverRefuted) {
    ReporterScope scope;
    put(W, {{4, 7}, {5, 7}, {6, 7}});
    // Three White stones plus H8 make a four open at both ends, so no single block answers it.
    EXPECT_EQ(attack(7, 7, 4, W), kThreatWins);
}

TEST(Defense, BlockedFourIsAnswered) {
    ReporterScope scope;
    put(W, {{4, 7}, {5, 7}, {6, 7}});
    // Black at (3,7) closes one end, so the block at (8,7) answers the four.
    put(B, {{3, 7}});
    EXPECT_EQ(attack(7, 7, 4, W), kThreatHeld);
}

TEST(Defense, FourWhoseOnlyBlockIsForbiddenWins) {
    ReporterScope scope;
    put(W, {{4, 7}, {5, 7}, {6, 7}});
    put(B, {{3, 7}, {8, 5}, {8, 6}, {6, 5}, {7, 6}}); // Black at I8 would make a double three
    // With forbiddenMoves on, Black's only block at (8,7) is itself forbidden, so the four wins.
    // With the rule off the same block holds.
    _5.position.forbiddenMoves = true;
    EXPECT_EQ(attack(7, 7, 4, W), kThreatWins);
    _5.position.forbiddenMoves = false;
    EXPECT_EQ(attack(7, 7, 4, W), kThreatHeld);
}

TEST(Defense, AnswerMakingFiveRefutesAtOnce) {
    ReporterScope scope;
    put(W, {{4, 7}, {5, 7}, {6, 7}});
    // Black's forced block at (8,7) completes Black's own column (8,3)-(8,7), so the threat is
    // held at once.
    put(B, {{3, 7}, {8, 3}, {8, 4}, {8, 5}, {8, 6}});
    EXPECT_EQ(attack(7, 7, 4, W), kThreatHeld);
}

// White's four at H8 forces I8; then H11 is a double four. When Black's
// forced block itself makes a four, White may only answer with a five.
TEST(Defense, AnswerMakingFourLeavesOnlyAFive) {
    ReporterScope scope;
    put(W, {{4, 7}, {5, 7}, {6, 7}, {7, 5}, {7, 6}, {4, 4}, {5, 4}, {6, 4}});
    put(B, {{3, 7}, {7, 8}, {3, 4}});
    EXPECT_EQ(attack(7, 7, 4, W), kThreatWins);
    // These stones turn Black's forced block at (8,7) into a four on column 8. White can then only
    // answer with a five, and it has none, so the line no longer wins.
    put(B, {{8, 8}, {8, 9}, {8, 10}});
    EXPECT_EQ(attack(7, 7, 4, W), kThreatHeld);
}

TEST(Defense, ThreesAsVct) {
    ReporterScope scope;
    put(B, {{5, 7}, {6, 7}});
    EXPECT_EQ(attack(7, 7, 3, B, 3), kThreatHeld) << "a lone live three is answered";
    put(B, {{7, 5}, {7, 6}});
    EXPECT_EQ(attack(7, 7, 3, B, 3), kThreatWins) << "a double three wins";
    EXPECT_EQ(attack(7, 7, 3, B, 5), kThreatHeld) << "with fives only nothing wins";
}

TEST(Defense, DepthLimitGivesUpButStillMarks) {
    ReporterScope scope;
    put(W, {{4, 7}, {5, 7}, {6, 7}});
    depthLimit = 10;
    judge = 4;
    // markSwitch 1 makes defense record the attacked point in attackMarks.
    _5.markSwitch = 1;
    const LineRecord rec = analysePoint(_5.position, 7, 7, W, B).lines;
    _5.position.cell(7, 7) = W;
    // A starting depth equal to depthLimit makes defense give up with kThreatHeld, yet it still
    // sets the mark for (7,7). One level less lets the live four be found.
    EXPECT_EQ(defense(_5.position, 7, 7, 4, B, W, 10, rec), kThreatHeld);
    EXPECT_EQ(_5.attackMarks[cellIndex(7, 7)], 1);
    EXPECT_EQ(defense(_5.position, 7, 7, 4, B, W, 9, rec), kThreatWins);
    _5.markSwitch = 0;
}

TEST(Defense, VcfNeedsEnoughDepth) {
    ReporterScope scope;
    // Two fours in a row: the four at H8, then the double four at H11.
    put(W, {{4, 7}, {5, 7}, {6, 7}, {7, 5}, {7, 6}, {4, 4}, {5, 4}, {6, 4}});
    put(B, {{3, 7}, {7, 8}, {3, 4}});
    EXPECT_EQ(attack(7, 7, 4, W, 4, 1), kThreatHeld) << "the second four lies beyond depth 1";
    EXPECT_EQ(attack(7, 7, 4, W, 4, 2), kThreatWins);
}

TEST(Defense, BadJudgeIsReportedAndTheSearchGoesOn) {
    ReporterScope scope;
    put(W, {{4, 7}, {5, 7}, {6, 7}});
    // A judge of 7 lies outside 3 to 5. defense reports it in a box but still finds the live four,
    // and attack checks that judge is left at 7.
    EXPECT_EQ(attack(7, 7, 4, W, 7), kThreatWins);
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
    put(W, {{4, 7}, {5, 7}, {6, 7}});
    // stop alone does not cut the search: defense yields to it only inside a YieldToStop scope,
    // whose end clears threatSearchYieldsToStop. abortThreatSearch cuts the search with or without
    // that scope.
    _5.stop = 1;
    EXPECT_EQ(attack(7, 7, 4, W), kThreatWins) << "the move policy's own rungs run to their end";
    {
        YieldToStop yield;
        EXPECT_EQ(attack(7, 7, 4, W), kThreatHeld) << "a win check of the search gives up";
    }
    EXPECT_FALSE(threatSearchYieldsToStop);
    _5.stop = 0;
    abortThreatSearch = true;
    EXPECT_EQ(attack(7, 7, 4, W), kThreatHeld) << "the protocol's deadline cuts every search";
    abortThreatSearch = false;
}

} // namespace
} // namespace zellmar
