#pragma once

#include "book/book.h"
#include "core/setup.h"

// The eight symmetries of the board under which the book is kept.
namespace zellmar {

constexpr int kOrientations = 8;

// The board point that book point p becomes in orientation `type`:
// 1 identity, 2 quarter turn clockwise, 3 half turn, 4 quarter turn
// anticlockwise, 5 mirror in the diagonal from top-left to bottom-right,
// 6 mirror left-right, 7 mirror in the other diagonal, 8 mirror top-bottom.
// Any other type leaves the point as it is.
Point orient(Point p, int type);

// Turns every node of the list and of all answer lists below it, in place.
void spin_tree(BookNode* list, int type);

} // namespace zellmar
