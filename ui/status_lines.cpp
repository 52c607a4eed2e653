/*
 * Builds the turn and info status lines from the side to move, the stone count, the game clock and
 * the rule flag.
 */
#include "ui/status_lines.h"

#include <ctime>

#include "core/colour.h"
#include "core/report.h"

namespace zellmar::ui {

std::string clockText(int32_t gameSeconds) {
    const std::time_t t = gameSeconds;
    std::tm tm{};
    // A time that gmtime_r cannot convert gives an empty clock text.
    if (!gmtime_r(&t, &tm)) return {};
    char text[16];
    const size_t n = std::strftime(text, sizeof text, "%H:%M:%S", &tm);
    return std::string(text, n);
}

std::string turnStatusText(int turn, int stepCount, int32_t gameSeconds) {
    // stepCount counts the stones already placed, so 4 stones give the number 5.
    return format("TURN%s%d,%s", colourName(turn), stepCount + 1, clockText(gameSeconds).c_str());
}

std::string infoStatusText(int forbid) {
    return std::string("INFO:") + (forbid == 1 ? "禁" : "free") + ",,,,";
}

} // namespace zellmar::ui
