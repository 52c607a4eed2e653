#pragma once

#include <atomic>
#include <cstdint>

#include "core/line_analysis.h"

// Does a four or a live three win by force? The defender answers only on the
// cells of the threat's own template; the attacker continues only on the four
// lines through the first attack point.
namespace zellmar {

// Threats the attacker may still use: 3 threes and fours (VCT), 4 fours only
// (VCF), 5 nothing but an immediate five.
extern int8_t judge;
// defense calls at this depth or deeper give up (10 or 14, set by the callers).
extern int32_t depthLimit;
// Set by front ends that must answer by a deadline (the engine protocol):
// every threat then counts as held at once, so a running search ends quickly.
// The window and the command line never set it.
extern std::atomic<bool> abortThreatSearch;
// While set, a `stop` request also cuts the running threat search short. The
// proof-number search sets it around the win checks whose answer only says
// "no win" once stopped, so that STOP and the time-out act within moments
// instead of after a long threat search; the move policy's own rungs keep it off.
extern bool threatSearchYieldsToStop;

class YieldToStop {
  public:
    YieldToStop() : saved_(threatSearchYieldsToStop) { threatSearchYieldsToStop = true; }
    ~YieldToStop() { threatSearchYieldsToStop = saved_; }
    YieldToStop(const YieldToStop&) = delete;
    YieldToStop& operator=(const YieldToStop&) = delete;

  private:
    bool saved_;
};

// Answer offsets per template index (offset + 1 in 4-bit fields, lowest first).
constexpr uint32_t kDefencePoints[11] = {0x651, 0x621, 0x631, 0x641, 0, 0x1, 0x2, 0x3, 0x4, 0x5, 0};

constexpr uint8_t kThreatWins = 255;
constexpr uint8_t kThreatHeld = 1;

// The attacker's stone stands at (x, y) of the position; rec is the line
// record of its analysis and kind is 4 (answer the fours) or 3 (answer the
// live threes). 255 when every answer fails, 1 when one holds or the depth
// limit is reached. Trial stones are lifted again.
uint8_t defense(Position& pos, int x, int y, int kind, int defender, int attacker, int depth,
                const LineRecord& rec);

// With the defender's answer on the board: 1 when the attacker has a winning
// continuation on the lines through (x, y), 255 when none was found.
uint8_t continueAttack(Position& pos, int x, int y, int attacker, int defender, int depth);

} // namespace zellmar
