#pragma once

#include <cstddef>
#include <cstdint>

// The opening book: a first-child / next-brother tree of moves from Black's
// H8, kept in eight orientations so that lookups never transform anything.
namespace zellmar {

struct BookNode {
    BookNode* back;  // in a copy: the node this one is reached from
    BookNode* right; // next alternative of the same list
    BookNode* child; // first answer to this move
    int8_t x;
    int8_t y;
    int8_t color;
};

extern BookNode* bookRoot;
extern BookNode* bookTrees[9]; // 1..8: identity, then the seven other orientations

// Builds the book from the embedded book data (once, at start-up).
void iniqp();

// The book's answer list for the current game, or null.
BookNode* book_lookup();

// The move the policy plays from an answer list: the first for Black; for
// White the answer with the most book moves below it, the earlier on ties.
const BookNode* bookChoice(const BookNode* answers, int colour);

int tree_size(const BookNode* node);

} // namespace zellmar
