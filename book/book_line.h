#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/move_list.h"
#include "core/position.h"

// What a line of the book may hold, for the source compiler and the check of
// book files alike: it starts with Black's H8, White's first answer lies in
// the book's eighth of the board (the orientations supply the other seven),
// no point is taken twice and the line stops at a five.
namespace zellmar {

// Checks a line move by move, as a walk over the book's tree lays its moves
// and lifts them again.
class BookLineCheck {
  public:
    // Why p cannot follow the moves laid so far; empty when it can, and then
    // p is laid.
    std::string lay(Point p);
    // Takes back the last move laid.
    void lift();

  private:
    uint8_t board_[kBoardBytes] = {};
    std::vector<Point> line_;
    std::vector<bool> fives_; // whether each move of the line made five
};

// Why a line of moves cannot go into the book, or empty when it can.
std::string bookLineProblem(const std::vector<Point>& moves);

} // namespace zellmar
