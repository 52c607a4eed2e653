#pragma once

#include <string>
#include <vector>

#include "core/game_record.h"

// Laying out a position without playing it: used by the command-line front
// end, the engine protocol and game records.
namespace zellmar {

// Replaces the game by the position after the given moves (positionAfter,
// under the rule in force); the computer takes the side to move. Nothing is
// logged. The points must be distinct and on the board.
void setUpPosition(const std::vector<Point>& moves);

// Parses a move list: tokens separated by blanks or commas, each a column
// letter a..o (any case) and a row, decimal 1..15 or the single row
// character 1..9, a..f. Row r is y = 15 - r. On failure gives false and
// says what and where in `error`.
bool parseMoveList(const std::string& text, std::vector<Point>& moves, std::string& error);

} // namespace zellmar
