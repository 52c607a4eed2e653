#pragma once

#include <string>

namespace zellmar {

// Text diagram of the live Board with the board's own labels (columns A..O,
// rows f..1), X for Black, O for White, the last move in brackets.
std::string boardDiagram();

} // namespace zellmar
