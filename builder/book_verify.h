#pragma once

#include <functional>
#include <vector>

#include "book/book.h"
#include "builder/proof_tree.h"

// Whether the book keeps the promise that Black wins: walking every line of
// the book below one of White's first answers, with Black playing the
// book's choice, each legal White reply must be answered by the book again
// or be one after which the move policy itself finds Black's win.
namespace zellmar {

struct VerifyCounts {
    bool firstAnswered = false; // the book answers H8 and this first answer
    long long whiteTurns = 0;   // positions, White to move, walked
    long long byBook = 0;       // White replies the book answers
    long long byPolicy = 0;     // replies after which the policy wins
    long long uncovered = 0;    // the rest: Black has no sure answer there
};

// Walks `book` below H8 and `answer` (a point of the book's eighth).
// Uncovered positions go to `uncovered` when it is given; `progress` is
// called with the counts so far after each of the policy's win checks.
VerifyCounts verifyFirstAnswer(const Book& book, Point answer, std::vector<Line>* uncovered,
                               const std::function<void(const VerifyCounts&)>& progress = {});

// White's first answers the book's eighth holds, in board order.
std::vector<Point> octantAnswers();

} // namespace zellmar
