#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/position.h"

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

// Where buildBook takes the book bytes from: the book embedded in the program (the
// default), bytes in memory, or a book file in the byte format.
void useEmbeddedBook();
void useBookBytes(std::vector<uint8_t> bytes);
void useBookFile(std::string path);

// Builds the book from the chosen bytes (once, at start-up). A second call
// releases the trees of the first.
void buildBook();

// Releases all eight trees; every lookup finds nothing afterwards.
void releaseBook();

// The book's answer list for the position, or null.
BookNode* bookAnswers(const Position& pos);

// The move the policy plays from an answer list: the first for Black; for
// White the answer with the most book moves below it, the earlier on ties.
// Answers on occupied points are passed over; null when none is left.
const BookNode* bookChoice(const Position& pos, const BookNode* answers, int colour);

int bookTreeSize(const BookNode* node);

} // namespace zellmar
