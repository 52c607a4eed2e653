#pragma once

#include <cstdint>
#include <string>

// The two status lines the one-second timer writes.
namespace zellmar::ui {

// The game clock as a time of day in UTC, "%H:%M:%S": 3725 gives 01:02:05,
// and after 24 hours the hours start again at 00.
std::string clockText(int32_t gameSeconds);

// "TURN" + colour name of the side to move + the number the next stone will
// bear + "," + the game clock.
std::string turnStatusText(int turn, int stepCount, int32_t gameSeconds);

// "INFO:" + the rule in force ("禁" with the forbidden moves, "free" without)
// and four commas.
std::string infoStatusText(int forbid);

} // namespace zellmar::ui
