#pragma once

#include "book/book.h"
#include "core/move_list.h"

// The eight symmetries of the board under which the book is kept.
namespace zellmar {

constexpr int kOrientations = 8;

// The board point that book point p becomes in orientation `type`:
// 1 identity, 2 quarter turn clockwise, 3 half turn, 4 quarter turn
// anticlockwise, 5 mirror in the diagonal from top-left to bottom-right,
// 6 mirror left-right, 7 mirror in the other diagonal, 8 mirror top-bottom.
// Any other type leaves the point as it is.
Point orient(Point p, int type);

// The eighth of the board that holds White's first answers to H8 (column H
// or right of it, row 9 or higher, not right of the diagonal H8-O15): every
// point of the board is the image of one of them in some orientation.
constexpr bool inBookOctant(Point p) {
    return p.x >= 7 && p.y <= 6 && p.x + p.y <= 14;
}

// The point of the book's eighth that p is turned or mirrored into (p
// itself when none is): after H8 alone all eight orientations are the same
// position.
Point intoBookOctant(Point p);

// Turns every node of the list and of all answer lists below it, in place.
void turnBookTree(BookNode* list, int type, Reporter& report);

} // namespace zellmar
