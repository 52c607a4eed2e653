#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/move_list.h"
#include "prover/board.h"

namespace zellmar::prover::testing {

// The prover's board after a move list.
inline Board played(const std::string& moves) {
    std::vector<Point> points;
    std::string error;
    EXPECT_TRUE(parseMoveList(moves, points, error)) << error;
    Board b;
    for (const Point& p : points) b.play(cellOf(p.x, p.y));
    return b;
}

// The cell of one point's text, e.g. "h8".
inline int at(const std::string& point) {
    std::vector<Point> points;
    std::string error;
    EXPECT_TRUE(parseMoveList(point, points, error)) << error;
    return cellOf(points[0].x, points[0].y);
}

} // namespace zellmar::prover::testing
