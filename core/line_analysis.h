#pragma once

#include <cstdint>

#include "core/position.h"
#include "core/report.h"
#include "core/templates.h"

// What a stone of a colour would make at an empty point, read from the four
// lines through it: fives, overlines, fours, live fours, live and sleeping
// threes, live twos, and the forbidden-move rule for Black.
namespace zellmar {

// Per-direction findings. Directions: 0 vertical, 1 diagonal (+1,+1),
// 2 horizontal, 3 anti-diagonal (+1,-1).
struct LineRecord {
    int8_t code[4] = {-1, -1, -1, -1}; // template index found on the line (0..20), -1 if none
    int8_t kind[4] = {};               // 3 live three, 4 four, 5 five, 6 overline, 0 otherwise
    int8_t start[4] = {}; // kinds 3..6: cells backward from the point to the window's first cell
    int8_t two[4] = {};   // 1 when the line holds a live two
    int8_t twos = 0;      // two[0] + two[1] + two[2] + two[3]
    int8_t open[4] = {};  // lines that ran the four test: windows matching template 5 or 9
};

// What the stone makes, as the log shows it ("RE"). A point that is taken,
// or forbidden to Black, is blocked.
constexpr uint8_t kMakesNothing = 0; // also the result of a bad call
constexpr uint8_t kMakesFive = 1;    // five, or an allowed overline
constexpr uint8_t kMakesThree = 2;
constexpr uint8_t kMakesDoubleThree = 3;
constexpr uint8_t kMakesFour = 4;
constexpr uint8_t kMakesFourThree = 5;
constexpr uint8_t kMakesDoubleFour = 6;
constexpr uint8_t kBlocked = 255;

// The counters are those the log names K6, KL4, K4, K3, KS3 and K2.
struct PointAnalysis {
    uint8_t code = kMakesNothing;
    int overlines = 0;      // K6
    int liveFours = 0;      // KL4
    int fours = 0;          // K4
    int threes = 0;         // K3, live threes
    int sleepingThrees = 0; // KS3
    int liveTwos = 0;       // K2
    LineRecord lines;
};

// What a stone of `colour` (against `other`) at (x, y) of the position would
// make, under its rule. A bad colour or a point off the board gives nothing,
// with an error box to `report` when one is given.
PointAnalysis analysePoint(const Position& pos, int x, int y, int colour, int other,
                           Reporter* report = nullptr);

// First template of the group equal to the packed window, or -1.
int matchTemplate(uint32_t window, TemplateGroup group, int c);

// Backward and forward reach of direction d from (x, y), at most 4 cells.
int reachBackward(int d, int x, int y);
int reachForward(int d, int x, int y);

constexpr int kDirDx[4] = {0, 1, 1, 1};
constexpr int kDirDy[4] = {1, 1, 0, -1};
// The same steps as distances between board indexes (cell (x, y) is x * 16 + y).
constexpr int kDirStep[4] = {1, kColumnBytes + 1, kColumnBytes, kColumnBytes - 1};

} // namespace zellmar
