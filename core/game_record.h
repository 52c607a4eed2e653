#pragma once

#include <atomic>
#include <cstdint>

// The one game of the program: position, turn, roles, settings, move lists
// and the work areas of the search, all in the global record `_5`.
namespace zellmar {

constexpr int kBoardSize = 15;
constexpr int kColumnBytes = 16; // the sixteenth byte of a column is never written
constexpr int kBoardBytes = kBoardSize * kColumnBytes;
constexpr int kMoveListSize = 250;

constexpr int cellIndex(int x, int y) {
    return x * kColumnBytes + y;
}
constexpr bool onBoard(int x, int y) {
    return x >= 0 && x < kBoardSize && y >= 0 && y < kBoardSize;
}

struct MoveRecord {
    uint8_t x;
    uint8_t y;
    int32_t color;
};

inline bool operator==(const MoveRecord& a, const MoveRecord& b) {
    return a.x == b.x && a.y == b.y && a.color == b.color;
}

struct RankEntry {
    int32_t value;
    uint8_t x;
    uint8_t y;
};

struct PNNode;

struct GameRecord {
    int32_t begun;
    int32_t computedX, computedY;
    int32_t first; // 'C' computer moves first, 'P' player
    std::atomic<int32_t> forbid;
    int32_t firstNext;
    int32_t forbidNext;
    int32_t lastX, lastY;
    int32_t playerColor;
    int32_t computerColor;
    std::atomic<int32_t> turn;
    uint8_t viewBoard[kBoardBytes];
    uint8_t board[kBoardBytes];
    RankEntry ranking[kBoardSize * kBoardSize];
    uint8_t attackMarks[kBoardBytes];
    int32_t markSwitch;
    std::atomic<int32_t> stepCount;
    MoveRecord steps[kMoveListSize];
    int32_t replaySize;
    MoveRecord replay[kMoveListSize];
    // proof-number search
    uint32_t pnnode;
    PNNode* npRootCorrent;
    int32_t npRootStep;
    MoveRecord npSteps[kMoveListSize];
    int32_t memoryOk;
    int32_t rootProof, rootDisproof;
    std::atomic<int32_t> stop;
    int32_t bestKey, bestProof, bestDisproof, bestX, bestY;
    std::atomic<int32_t> width; // read by a running job, written by the new-game dialog
    std::atomic<int32_t> killTime;
};

extern GameRecord _5;

inline uint8_t& cell(int x, int y) {
    return _5.board[cellIndex(x, y)];
}

// Start-up values of every field (the proof-number tree pointer is only
// forgotten, not released).
void initGameRecord();

// New game, everything but the computer's first move: settings from the
// next-game fields, counters, move lists, board, attack marks, turn, roles.
void resetForNewGame();

} // namespace zellmar
