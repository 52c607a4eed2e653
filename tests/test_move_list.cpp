/*
 * Checks parseMoveList, which turns text into a list of Points or fails with an error naming the
 * move, its text and its column. Checks the shared game's setUp, which places such a list in
 * alternating colours starting with Black. setUp must fill the move and replay lists and the
 * engine's view of the board alike.
 */
#include <gtest/gtest.h>

#include "core/colour.h"
#include "core/move_list.h"
#include "engine/engine.h"
#include "tests/recording_reporter.h"

namespace zellmar {
namespace {

using testing::engine;
using testing::game;

using testing::ReporterScope;

// The letter gives x from a = 0, the number n gives y = 15 - n, and letters a to f in the row
// place stand for 10 to 15: h8 is (7,7), ia is (8,5) and AF is (0,0). Spaces, commas, tabs and
// newlines all separate moves, empty entries between commas are skipped, and case does not matter.
TEST(MoveList, AcceptedForms) {
    const struct {
        const char* text;
        std::vector<Point> moves;
    } cases[] = {
        {"", {}},
        {"h8", {{7, 7}}},
        {"H8 i9 j10", {{7, 7}, {8, 6}, {9, 5}}},
        {"h8,ia,J7", {{7, 7}, {8, 5}, {9, 8}}},
        {"  a1 , , o15\n\tAF ", {{0, 14}, {14, 0}, {0, 0}}},
        {"h8 i9 j10 k11 l12 g7", {{7, 7}, {8, 6}, {9, 5}, {10, 4}, {11, 3}, {6, 8}}},
    };
    for (const auto& c : cases) {
        std::vector<Point> moves;
        std::string error;
        ASSERT_TRUE(parseMoveList(c.text, moves, error)) << c.text << ": " << error;
        ASSERT_EQ(moves.size(), c.moves.size()) << c.text;
        for (size_t i = 0; i < moves.size(); ++i) {
            EXPECT_EQ(moves[i].x, c.moves[i].x) << c.text << " #" << i;
            EXPECT_EQ(moves[i].y, c.moves[i].y) << c.text << " #" << i;
        }
    }
}

// Errors begin with the 1-based move number, the move text and the 1-based column where it starts:
// in "h8 x" the x sits at offset 3, so column 4. A repeated point also names the earlier move that
// played it.
TEST(MoveList, RefusedFormsSayWhatAndWhere) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"h8 x", "move 2 \"x\" (column 4): not a point"},
        {"h8 p5", "move 2 \"p5\" (column 4): point off the board"},
        {"h0", "move 1 \"h0\" (column 1): point off the board"},
        {"h16", "move 1 \"h16\" (column 1): point off the board"},
        {"h8 8h", "move 2 \"8h\" (column 4): not a point"},
        {"h8 hg", "move 2 \"hg\" (column 4): not a point"},
        {"h8 i9 H8", "move 3 \"H8\" (column 7): H8 already played as move 1"},
        {"h8 h123", "move 2 \"h123\" (column 4): not a point"},
    };
    // Only the start of the message is compared, so any text after it is free.
    for (const auto& c : cases) {
        std::vector<Point> moves;
        std::string error;
        EXPECT_FALSE(parseMoveList(c.text, moves, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
    }
}

// Three moves alternate Black, White, Black. moves[2] holding White's stone shows the move list
// counts from 1, and the turn passes to White after the third stone.
TEST(GameSetUp, AlternatesColoursAndFillsBothLists) {
    ReporterScope scope;
    game().setUp({{7, 7}, {8, 6}, {9, 5}});
    EXPECT_EQ(game().position.moveCount, 3);
    EXPECT_EQ(game().position.replayCount, 3);
    EXPECT_EQ(game().position.cell(7, 7), blackchess);
    EXPECT_EQ(game().position.cell(8, 6), whitechess);
    EXPECT_EQ(game().position.cell(9, 5), blackchess);
    EXPECT_EQ(game().position.moves[2].color, whitechess);
    EXPECT_TRUE(game().position.replay[3] == game().position.moves[3]);
    EXPECT_EQ(game().position.turn, whitechess);
    EXPECT_EQ(game().begun, 1);
    EXPECT_EQ(engine().view().board[cellIndex(8, 6)], whitechess);
    EXPECT_TRUE(scope.reporter.log().empty());
}

} // namespace
} // namespace zellmar
