#pragma once

#include "book/book.h"

// Lookup of the current game (move list and Board of `_5`) in one tree.
namespace zellmar {

// follow_moves, and when that finds nothing, find_position, from move 1.
BookNode* lookup_tree(BookNode* tree);

// Follows the moves d..stepCount of the game in their order through the list
// and its answer lists; the answers after the last one, or null.
BookNode* follow_moves(BookNode* list, int d);

// Looks for a book line whose moves d..stepCount all stand on the Board in
// their colours, in any order of play; the answers after the first such line
// that has some, or null.
BookNode* find_position(BookNode* list, int d);

} // namespace zellmar
