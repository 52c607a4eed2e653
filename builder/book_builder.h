#pragma once

#include <set>
#include <string>
#include <vector>

#include "builder/solve_result.h"

// The book source that `book build` grows: free lines the user wrote (the
// preamble, kept as written), then the results of searches, one block each,
// ordered by position so that the text depends on what was established and
// not on the order in which it arrived.
namespace zellmar {

struct BookFile {
    std::vector<std::string> preamble;
    std::vector<SolveResult> results;
};

// The same key for positions that are one under a turn or mirror of the
// board, whatever the order in which their stones were played.
std::string positionKey(const Line& line);

// White's replies that a build looks at after the line (Black's move last):
// the engine's candidate points for White, the points the proof-number
// search tries there (at the default search width). After H8 alone, every
// point of the book's eighth.
std::vector<Point> nearReplies(const Line& line);

bool parseBookFile(const std::string& text, BookFile& file, BookSourceError& error);
std::string bookFileText(const BookFile& file);

// Adds a result. A result for a position already present replaces it when it
// says more: a proof or disproof over an open result, an open result of an
// equal or larger budget over a smaller one (of the same kind); a settled
// result is never replaced. Then every result below a settled position, or
// below an open position but off its best move, is dropped: the proof
// covers it, or the book no longer goes there.
void mergeResult(BookFile& file, SolveResult result);

// The position keys of proved results and of every position inside their
// proofs.
std::set<std::string> provedPositions(const BookFile& file);

// The positions, Black to move, that a build solves next, in the order it
// solves them (fewer stones first, then by the points of the moves):
// - open results whose budget was smaller than `budget` (of the same kind);
// - book lines that end with White's move and have no answer;
// - White's replies near each of Black's book moves that no proof covers,
//   when the book does not hold that position (in any orientation or order
//   of moves). "Near" are the points the proof-number search itself tries
//   for White there (the engine's candidate selection); for White's first
//   answer every point of the book's eighth, since the book answers each.
// Finished games, positions of more than `maxStones` stones, and those that
// do not begin with the moves `from`, are left out; of several positions
// that are one in some orientation, only the first is given.
std::vector<Line> bookFrontier(const BookFile& file, const Budget& budget, int maxStones,
                               const Line& from = {});

} // namespace zellmar
