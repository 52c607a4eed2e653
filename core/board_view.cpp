/*
 * Keeps a mutex-guarded copy of the board cells, the move list, the side to move and the
 * forbidden-move flag. publish fills it from a position and then asks for a repaint, snapshot
 * hands out a whole copy, and clear empties it.
 */
#include "core/board_view.h"

#include <cstring>

namespace zellmar {

std::vector<Point> ViewSnapshot::moves() const {
    std::vector<Point> points;
    // Move 0 is skipped, and the second bound keeps a stepCount larger than the list inside steps.
    for (int n = 1; n <= stepCount && n < kMoveListSize; ++n)
        points.push_back({steps[n].x, steps[n].y});
    return points;
}

void BoardView::publish(const Position& pos) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (int x = 0; x < kBoardSize; ++x)
            std::memcpy(&view_.board[cellIndex(x, 0)], &pos.board[cellIndex(x, 0)], kBoardSize);
        view_.stepCount = pos.moveCount;
        std::memcpy(view_.steps, pos.moves, sizeof view_.steps);
        view_.turn = pos.turn;
        view_.forbiddenMoves = pos.forbiddenMoves;
    }
    // The repaint is asked for after the lock is released, so a repaint that takes a snapshot at
    // once does not wait on this mutex.
    report_.repaintBoard();
}

ViewSnapshot BoardView::snapshot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return view_;
}

void BoardView::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::memset(&view_, 0, sizeof view_);
    view_.turn = blackchess;
}

} // namespace zellmar
