#pragma once

#include <cstdint>
#include <string>

// Point texts: column letter A..O for x = 0..14, row character the lower-case
// hexadecimal digit of 15 - y (top row "f", bottom row "1"). H8 is (7, 7).
namespace zellmar {

class Reporter;

// Both take a signed byte; out of 0..14 gives 0, with an error box to
// `report` when one is given.
char columnLetter(int8_t x, Reporter* report = nullptr);
char rowChar(int8_t y, Reporter* report = nullptr);

// Two-character text of a point, e.g. "H8".
std::string pointText(int x, int y, Reporter* report = nullptr);

} // namespace zellmar
