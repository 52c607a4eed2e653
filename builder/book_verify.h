#pragma once

#include <functional>
#include <vector>

#include "book/book.h"
#include "builder/proof_tree.h"
#include "builder/solve_result.h"

// Whether the book keeps the promise that Black wins: walking every line of
// the book below one of White's first answers, with Black playing the
// book's choice, each legal White reply must be answered by the book again
// or be one after which the strong engine's threat-space search finds
// Black's win (blackWinsByThreats), which the engine then plays out.
namespace zellmar {

struct VerifyCounts {
    bool firstAnswered = false; // the book answers H8 and this first answer
    long long whiteTurns = 0;   // positions, White to move, walked
    long long byBook = 0;       // White replies the book answers
    long long byThreats = 0;    // replies after which the threat search wins
    long long uncovered = 0;    // the rest: Black has no sure answer there
};

// Hears each uncovered position as the walk finds it; false stops the walk.
using UncoveredSink = std::function<bool(const Line&)>;

// Walks `book` below the moves (Black to move) from the book's answer
// there; `firstAnswered` says whether it has one (when not, the position
// itself goes to `uncovered`). Uncovered positions go to `uncovered` when it
// is given; `progress` is called with the counts so far after each threat
// check.
VerifyCounts verifyBelow(const Book& book, const Line& moves, const UncoveredSink& uncovered = {},
                         const std::function<void(const VerifyCounts&)>& progress = {});

// The same below H8 and `answer` (a point of the book's eighth).
VerifyCounts verifyFirstAnswer(const Book& book, Point answer, const UncoveredSink& uncovered = {},
                               const std::function<void(const VerifyCounts&)>& progress = {});

// Why a result cannot join a book source, or empty when it can. It must be
// about a position with Black to move; a disproof holds no lines; a proof's
// lines must keep the book's promise as `book verify` walks them: one Black
// answer on, and at every White turn each legal reply followed by a line or
// won by the threat check (a proof without lines: the check wins at
// once).
std::string resultProblem(const SolveResult& result);

// White's first answers the book's eighth holds, in board order.
std::vector<Point> octantAnswers();

} // namespace zellmar
