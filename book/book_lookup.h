#pragma once

#include "book/book.h"

// Lookup of a position (its move list and board) in one tree.
namespace zellmar {

// answersAlongMoves, and when that finds nothing, answersInAnyOrder, from move 1.
const BookNode* answersInTree(const Position& pos, const BookNode* tree);

// Follows the moves d..moveCount of the position in their order through the
// list and its answer lists; the answers after the last one, or null.
const BookNode* answersAlongMoves(const Position& pos, const BookNode* list, int d);

// Looks for a book line whose moves d..moveCount all stand on the board in
// their colours, in any order of play; the answers after the first such line
// that has some, or null.
const BookNode* answersInAnyOrder(const Position& pos, const BookNode* list, int d);

} // namespace zellmar
