#pragma once

#include <atomic>
#include <cstdint>

#include "core/line_analysis.h"
#include "core/position.h"

// Does a four or a live three win by force? The defender answers only on the
// cells of the threat's own template; the attacker continues only on the four
// lines through the first attack point.
namespace zellmar {

// How a running search learns that it must end early.
struct StopSignals {
    // The user's stop, or the time-out: the proof-number search ends, and so
    // do the threat searches that yield to it.
    const std::atomic<int32_t>* stop = nullptr;
    // Set by front ends that must answer by a deadline (the engine protocol):
    // every threat then counts as held at once, so a running search ends quickly.
    const std::atomic<bool>* abortThreats = nullptr;

    bool stopRequested() const { return stop && stop->load(std::memory_order_relaxed) != 0; }
    bool threatsAborted() const {
        return abortThreats && abortThreats->load(std::memory_order_relaxed);
    }
};

// Threats the attacker may still use.
constexpr int8_t kThreesAndFours = 3; // VCT
constexpr int8_t kFoursOnly = 4;      // VCF
constexpr int8_t kFiveOnly = 5;

// Answer offsets per template index (offset + 1 in 4-bit fields, lowest first).
constexpr uint32_t kDefencePoints[11] = {0x651, 0x621, 0x631, 0x641, 0, 0x1, 0x2, 0x3, 0x4, 0x5, 0};

constexpr uint8_t kThreatWins = 255;
constexpr uint8_t kThreatHeld = 1;

// The search works on the position it is given, putting trial stones on it
// and lifting them again.
class ThreatSearch {
  public:
    // Consistency faults are reported to `report`.
    ThreatSearch(Position& pos, Reporter& report, StopSignals stops = {})
        : pos_(pos), report_(report), stops_(stops) {}

    int8_t allowedThreats() const { return allowed_; }
    void allowThreats(int8_t allowed) { allowed_ = allowed; }
    // Searches at this depth or deeper give up (10 or 14).
    int depthLimit() const { return depthLimit_; }
    void setDepthLimit(int limit) { depthLimit_ = limit; }
    // While on, every point where a defended attack stood is marked.
    void markAttacks(bool on) { marking_ = on; }
    bool marked(int x, int y) const { return marks_[cellIndex(x, y)] != 0; }
    void clearMarks();
    // While on, a stop request also cuts the search short. The proof-number
    // search turns it on for the win checks whose answer only says "no win"
    // once stopped, so that STOP and the time-out act within moments instead
    // of after a long threat search; the move policy's own rungs keep it off.
    void yieldToStop(bool on) { yieldsToStop_ = on; }
    bool yieldsToStop() const { return yieldsToStop_; }

    // The attacker's stone stands at (x, y); rec is the line record of its
    // analysis and kind is 4 (answer the fours) or 3 (answer the live
    // threes). 255 when every answer fails, 1 when one holds or the depth
    // limit is reached.
    uint8_t defense(int x, int y, int kind, int defender, int attacker, int depth,
                    const LineRecord& rec);

    // With the defender's answer on the board: 1 when the attacker has a
    // winning continuation on the lines through (x, y), 255 when none was found.
    uint8_t continueAttack(int x, int y, int attacker, int defender, int depth);

  private:
    bool giveUp() const;
    bool mayThreaten(int x, int y, int attacker) const;

    Position& pos_;
    Reporter& report_;
    StopSignals stops_;
    int8_t allowed_ = kFoursOnly;
    int depthLimit_ = 10;
    bool marking_ = false;
    bool yieldsToStop_ = false;
    uint8_t marks_[kBoardBytes] = {};
};

} // namespace zellmar
