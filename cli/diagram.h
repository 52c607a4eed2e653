#pragma once

#include <string>

#include "core/position.h"

namespace zellmar {

// Text diagram of the position with the board's own labels (columns A..O,
// rows f..1), X for Black, O for White, the last move in brackets.
std::string boardDiagram(const Position& pos);

} // namespace zellmar
