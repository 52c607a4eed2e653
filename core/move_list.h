#pragma once

#include <string>
#include <vector>

#include "core/position.h"

// Move lists as the command line, the book and game records write them.
namespace zellmar {

// Parses a move list: tokens separated by blanks or commas, each a column
// letter a..o (any case) and a row, decimal 1..15 or the single row
// character 1..9, a..f. Row r is y = 15 - r. On failure gives false and
// says what and where in `error`.
bool parseMoveList(const std::string& text, std::vector<Point>& moves, std::string& error);

} // namespace zellmar
