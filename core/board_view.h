#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "core/position.h"
#include "core/report.h"

// What the window shows of the game, copied from the position at each change
// so that the window thread never reads the position a job is changing.
namespace zellmar {

struct ViewSnapshot {
    uint8_t board[kBoardBytes];
    int32_t stepCount;
    MoveRecord steps[kMoveListSize];
    int32_t turn;
    bool forbiddenMoves;

    // The points of moves 1..stepCount.
    std::vector<Point> moves() const;
};

class BoardView {
  public:
    // Repaints are asked of `report`.
    explicit BoardView(Reporter& report) : report_(report) { clear(); }
    // Copies the position and asks the front end to repaint the board.
    void publish(const Position& pos);
    ViewSnapshot snapshot() const;
    // An empty board, Black to move; nothing is repainted.
    void clear();

  private:
    Reporter& report_;
    mutable std::mutex mutex_;
    ViewSnapshot view_;
};

} // namespace zellmar
