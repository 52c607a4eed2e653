#pragma once

#include <initializer_list>

#include "core/game_record.h"
#include "core/setup.h"

namespace zellmar::testing {

// Puts stones of one colour straight onto the Board (no move list).
inline void put(int colour, std::initializer_list<Point> points) {
    for (const Point& p : points) cell(p.x, p.y) = static_cast<uint8_t>(colour);
}

} // namespace zellmar::testing
