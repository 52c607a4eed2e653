#pragma once

#include <initializer_list>

#include "core/position.h"
#include "tests/recording_reporter.h"

namespace zellmar::testing {

// Puts stones of one colour straight onto the board (no move list).
inline void put(Position& pos, int colour, std::initializer_list<Point> points) {
    for (const Point& p : points) pos.cell(p.x, p.y) = static_cast<uint8_t>(colour);
}
// The same on the position of the test's game.
inline void put(int colour, std::initializer_list<Point> points) {
    put(game().position, colour, points);
}

} // namespace zellmar::testing
