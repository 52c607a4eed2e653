#pragma once

#include <vector>

#include "book/book.h"
#include "core/move_list.h"

// Figures of a book tree, for the command-line tools.
namespace zellmar {

struct BookStats {
    int moves = 0;                  // book nodes
    int lists = 0;                  // the top list and every answer list
    std::vector<Point> top;         // the moves of the top list
    std::vector<Point> answers;     // White's answers to the first top move
    std::vector<Point> longestLine; // the first of the longest lines
    int longestList = 0;            // moves of the longest list
};

BookStats bookStats(const BookNode* top);

} // namespace zellmar
