#pragma once

#include <cstdint>

#include "core/game_record.h"
#include "core/templates.h"

// What a stone of a colour would make at a point, read from the four lines
// through it: fives, overlines, fours, live fours, live and sleeping threes,
// live twos, and the forbidden-move rule for Black.
namespace zellmar {

// Per-direction findings of the last analysis. Directions: 0 vertical,
// 1 diagonal (+1,+1), 2 horizontal, 3 anti-diagonal (+1,-1).
struct LineRecord {
    int8_t code[4];  // template index found on the line (0..20), -1 if none
    int8_t kind[4];  // 3 live three, 4 four, 5 five, 6 overline, 0 otherwise
    int8_t start[4]; // kinds 3..6: cells backward from the point to the window's first cell (not
                     // reset)
    int8_t two[4];   // 1 when the line holds a live two
    int8_t twos;     // two[0] + two[1] + two[2] + two[3]
    int8_t open[4];  // lines that ran the four test: windows matching template 5 or 9 (not reset)
};

extern LineRecord lineRecord;

// gook classification codes.
constexpr uint8_t kGookNothing = 0; // also the result of a bad call
constexpr uint8_t kGookFive = 1;    // five, or an allowed overline
constexpr uint8_t kGookThree = 2;
constexpr uint8_t kGookDoubleThree = 3;
constexpr uint8_t kGookFour = 4;
constexpr uint8_t kGookFourThree = 5;
constexpr uint8_t kGookDoubleFour = 6;
constexpr uint8_t kGookBlocked = 255; // occupied, or forbidden to Black

// What a stone of color1 (against color2) at (x, y) would make. Leaves the
// counters K6, KL4, K4, K3, KS3, K2 of `_5` and `lineRecord` behind; the
// Board is unchanged on return.
uint8_t gook(int x, int y, int color1, int color2);

// Fills `rec` for a stone of colour own already standing at (x, y).
void analyseLines(int x, int y, LineRecord& rec, int own, int other);

// First template of the group equal to the packed window, or -1.
int matchTemplate(uint32_t window, TemplateGroup group, int c);

// Backward and forward reach of direction d from (x, y), at most 4 cells.
int reachBackward(int d, int x, int y);
int reachForward(int d, int x, int y);

constexpr int kDirDx[4] = {0, 1, 1, 1};
constexpr int kDirDy[4] = {1, 1, 0, -1};
// The same steps as distances between Board indexes (cell (x, y) is x * 16 + y).
constexpr int kDirStep[4] = {1, kColumnBytes + 1, kColumnBytes, kColumnBytes - 1};

} // namespace zellmar
