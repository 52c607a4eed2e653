#pragma once

#include <cstdint>
#include <vector>

#include "core/colour.h"

// A position of a game: the stones on the board, the moves that put them
// there, the moves ahead that forward replays, the side to move and the rule.
// It is a plain value: the searches take it by reference and put their trial
// stones on it, always lifting them again.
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

struct Point {
    int x;
    int y;
};

struct MoveRecord {
    uint8_t x;
    uint8_t y;
    int32_t color;
};

inline bool operator==(const MoveRecord& a, const MoveRecord& b) {
    return a.x == b.x && a.y == b.y && a.color == b.color;
}

struct Position {
    uint8_t board[kBoardBytes] = {}; // cell (x, y) at x * 16 + y: 0 empty, else its colour
    int32_t moveCount = 0;
    MoveRecord moves[kMoveListSize] = {}; // entries 1..moveCount, in the order played
    int32_t replayCount = 0;
    MoveRecord replay[kMoveListSize] = {}; // entries 1..replayCount; forward replays them
    int32_t turn = blackchess;
    bool forbiddenMoves = false; // Black's overline, double four and double three lose

    uint8_t& cell(int x, int y) { return board[cellIndex(x, y)]; }
    uint8_t cell(int x, int y) const { return board[cellIndex(x, y)]; }
    // The last move; entry 0 before the first.
    const MoveRecord& lastMove() const { return moves[moveCount]; }
    // The points of moves 1..moveCount.
    std::vector<Point> playedPoints() const;
};

// The position after the moves, alternating Black and White from Black, with
// the same moves ready for replay and the side to move after the last stone.
// The points must be distinct and on the board; moves beyond the move list
// are left out.
Position positionAfter(const std::vector<Point>& moves, bool forbiddenMoves = false);

} // namespace zellmar
