#pragma once

#include <cstdint>
#include <string>

// Point texts: column letter A..O for x = 0..14, row character the lower-case
// hexadecimal digit of 15 - y (top row "f", bottom row "1"). H8 is (7, 7).
namespace zellmar {

// Both take a signed byte; out of 0..14 raises the error box and gives 0.
char columnLetter(int8_t x);
char rowChar(int8_t y);

// Two-character text of a point, e.g. "H8".
std::string pointText(int x, int y);

} // namespace zellmar
