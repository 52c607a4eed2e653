/*
 * Converts board coordinates to the two-character point text used in the log and messages.
 */
#include "core/point_text.h"

#include "core/report.h"

namespace zellmar {

static constexpr const char* kOutOfRange = "di_cover_1:ERROR,OUT OF RANGE";

char columnLetter(int8_t x, Reporter* report) {
    if (x < 0 || x > 14) {
        if (report) report->errorBox(kOutOfRange, x);
        return 0;
    }
    return static_cast<char>('A' + x);
}

char rowChar(int8_t y, Reporter* report) {
    if (y < 0 || y > 14) {
        if (report) report->errorBox(kOutOfRange, y);
        return 0;
    }
    // Index 15 - y maps y = 0 to 'f' and y = 14 to '1'; e.g. y = 7 gives '8', so (7, 7) reads
    // "H8".
    return "0123456789abcdef"[15 - y];
}

std::string pointText(int x, int y, Reporter* report) {
    return {columnLetter(static_cast<int8_t>(x), report), rowChar(static_cast<int8_t>(y), report)};
}

} // namespace zellmar
