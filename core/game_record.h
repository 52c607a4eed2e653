#pragma once

#include <atomic>
#include <cstdint>

#include "core/position.h"

// The one game of the program: its position, roles and settings, and the
// work areas of the search, all in the global record `_5`.
namespace zellmar {

struct GameRecord {
    Position position;
    int32_t begun;
    int32_t first; // 'C' computer moves first, 'P' player
    int32_t firstNext;
    int32_t forbidNext;
    int32_t playerColor;
    int32_t computerColor;
    std::atomic<int32_t> stop;
    std::atomic<int32_t> width; // read by a running job, written by the new-game dialog
    std::atomic<int32_t> killTime;
};

extern GameRecord _5;

// Start-up values of every field.
void initGameRecord();

// New game, everything but the computer's first move: settings from the
// next-game fields, counters, a cleared position, attack marks, roles.
void resetForNewGame();

} // namespace zellmar
