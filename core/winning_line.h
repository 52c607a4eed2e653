#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/board_view.h"
#include "core/move_list.h"

// The five that ends a game: its stones, found on the board view so that the
// window can mark them without touching the live board, and who has it.
namespace zellmar {

struct WinningLine {
    int x, y;   // the first stone, in the order of the board scan
    int dx, dy; // the step from one stone of the line to the next
    int length; // 5, or more for an overline
};

// The first run of five or more stones of one colour, scanning columns and
// rows within a column in the board's usual order. These are exactly the
// runs the end-of-game check ends the game on, under either rule: the line
// analysis sees four cells to each side, so the end stone of an overline
// reads as a five even where overlines are forbidden.
std::optional<WinningLine> winningLine(const ViewSnapshot& view);

// Who has five or more in a row in the position, found as winningLine finds
// it: blackchess or whitechess, or 0 while the game goes on. A position
// where one has is finished, and nothing in it is left to analyse or search.
int fiveHolder(const Position& pos);

// "game over: Black has five" (or White): what the command line and the
// engine protocol answer when asked about such a position.
std::string gameOverLine(int holder);

// Whether the stone at p of a board laid out like the Board (cell (x, y) at
// x * 16 + y) stands in a run of five or more of its colour.
bool makesFive(const uint8_t* board, Point p);

// The 0-based number of the first of the moves (distinct points on the
// board, alternating from Black) that makes five, or -1 when none does.
int firstFive(const std::vector<Point>& moves);

} // namespace zellmar
