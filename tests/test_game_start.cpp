/*
 * Checks the pieces a game rests on: point naming, the colour helpers, the values the shared game
 * starts with, and how game().reset applies the settings queued for the next game. Each test opens
 * a ReporterScope so that the boxes these calls raise are captured and counted.
 */
#include <gtest/gtest.h>

#include "core/colour.h"
#include "core/point_text.h"
#include "engine/engine.h"
#include "tests/recording_reporter.h"

namespace zellmar {
namespace {

using testing::engine;
using testing::game;

using testing::ReporterScope;

// The column is a letter from A; the row counts down from 15 at y 0 to 1 at y 14 and is written as
// one hex digit, so y 6 is row 9 and y 5 is row 10, "a".
TEST(PointText, WritesColumnLetterAndHexRow) {
    ReporterScope scope;
    const struct {
        int x, y;
        const char* text;
    } cases[] = {{0, 0, "Af"}, {14, 14, "O1"}, {7, 7, "H8"}, {0, 6, "A9"}, {0, 5, "Aa"}};
    for (const auto& c : cases) EXPECT_EQ(pointText(c.x, c.y), c.text) << c.x << "," << c.y;
    EXPECT_TRUE(scope.reporter.boxes().empty());
}

// An out-of-range column or row returns 0 and raises one box each, captioned with the value that
// was refused.
TEST(PointText, OutOfRangeRaisesErrorBoxAndGivesZero) {
    ReporterScope scope;
    EXPECT_EQ(columnLetter(15, &scope.reporter), 0);
    EXPECT_EQ(rowChar(-1, &scope.reporter), 0);
    const auto boxes = scope.reporter.boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "di_cover_1:ERROR,OUT OF RANGE");
    EXPECT_EQ(boxes[0].caption, "15");
    EXPECT_EQ(boxes[1].caption, "-1");
}

// Values other than 1 and 2 get a blank name, and OPPOSE(0) gives 1.
TEST(Colour, NamesAndOpposite) {
    EXPECT_STREQ(colourName(1), "黑");
    EXPECT_STREQ(colourName(2), "白");
    EXPECT_STREQ(colourName(0), " ");
    EXPECT_STREQ(colourName(3), " ");
    EXPECT_EQ(OPPOSE(1), 2);
    EXPECT_EQ(OPPOSE(2), 1);
    EXPECT_EQ(OPPOSE(0), 1);
}

// Before any new game, moves[0] holds 0xFF in both coordinates, the computer plays black with
// first 'C', and the width and time-out have their start-up values.
TEST(GameStart, StartUpValues) {
    ReporterScope scope;
    EXPECT_EQ(game().position.moves[0].x, 0xFF);
    EXPECT_EQ(game().position.moves[0].y, 0xFF);
    EXPECT_EQ(game().first, 'C');
    EXPECT_EQ(game().position.turn, blackchess);
    EXPECT_EQ(game().playerColor, whitechess);
    EXPECT_EQ(game().computerColor, blackchess);
    EXPECT_EQ(engine().width(), 30);
    EXPECT_EQ(engine().timeOut(), 60);
}

// The game is dirtied first so the clearing shows; 'P' gives the player black, 'C' gives the
// computer black, and reset zeroes the board, both counts and moves[0] while engine settings such
// as width are kept.
TEST(GameStart, NewGameTakesNextSettingsAndClearsTheGame) {
    ReporterScope scope;
    game().position.cell(3, 4) = 1;
    game().position.moveCount = 5;
    game().position.replayCount = 7;
    game().position.moves[0] = {0xFF, 0xFF, 0};
    game().position.turn = whitechess;
    engine().setWidth(40);
    engine().setForbidNext(1);

    engine().setFirstNext('P');
    game().reset(engine().firstNext(), engine().forbidNext() != 0);
    EXPECT_EQ(game().position.forbiddenMoves, 1);
    EXPECT_EQ(game().first, 'P');
    EXPECT_EQ(game().position.moveCount, 0);
    EXPECT_EQ(game().position.replayCount, 0);
    EXPECT_EQ(game().position.moves[0].x, 0);
    EXPECT_EQ(game().position.cell(3, 4), 0);
    EXPECT_EQ(game().position.turn, blackchess);
    EXPECT_EQ(game().playerColor, blackchess);
    EXPECT_EQ(game().computerColor, whitechess);
    EXPECT_EQ(engine().width(), 40) << "settings survive a new game";

    engine().setFirstNext('C');
    game().reset(engine().firstNext(), engine().forbidNext() != 0);
    EXPECT_EQ(game().playerColor, whitechess);
    EXPECT_EQ(game().computerColor, blackchess);
    EXPECT_TRUE(scope.reporter.boxes().empty());
}

// A first value other than 'C' or 'P' raises one box and leaves both roles as they were.
TEST(GameStart, NewGameWithUnknownFirstKeepsRoles) {
    ReporterScope scope;
    game().playerColor = blackchess;
    game().computerColor = whitechess;
    engine().setFirstNext('Q');
    game().reset(engine().firstNext(), engine().forbidNext() != 0);
    const auto boxes = scope.reporter.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, " _5.first!='C'|'P' ");
    EXPECT_EQ(boxes[0].caption, "X");
    EXPECT_EQ(game().playerColor, blackchess);
    EXPECT_EQ(game().computerColor, whitechess);
}

// Each x owns 16 board bytes of which cell uses 15, so filling all 15 by 15 cells must leave byte
// x * 16 + 15 zero.
TEST(GameStart, CellWritesNeverTouchTheSixteenthByte) {
    ReporterScope scope;
    for (int x = 0; x < 15; ++x)
        for (int y = 0; y < 15; ++y) game().position.cell(x, y) = 2;
    for (int x = 0; x < 15; ++x) EXPECT_EQ(game().position.board[x * 16 + 15], 0) << x;
}

} // namespace
} // namespace zellmar
