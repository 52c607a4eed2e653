#include "core/point_text.h"

#include "core/report.h"

namespace zellmar {

static constexpr const char* kOutOfRange = "di_cover_1:ERROR,OUT OF RANGE";

char columnLetter(int8_t x) {
    if (x < 0 || x > 14) {
        errorBox(kOutOfRange, x);
        return 0;
    }
    return static_cast<char>('A' + x);
}

char rowChar(int8_t y) {
    if (y < 0 || y > 14) {
        errorBox(kOutOfRange, y);
        return 0;
    }
    return "0123456789abcdef"[15 - y];
}

std::string pointText(int x, int y) {
    return {columnLetter(static_cast<int8_t>(x)), rowChar(static_cast<int8_t>(y))};
}

} // namespace zellmar
