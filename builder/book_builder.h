#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "builder/solve_result.h"
#include "builder/book_verify.h"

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
// covers it, or the book no longer goes there. An open result below a proof
// stays when it is on a White reply inside the proof that the proof's lines
// leave without Black's answer (to the threat search): it is the build's
// work on a gap the stricter check found. A proof below a proof joins its
// lines to it and ends the open work at and below its position.
// A result with White to move is about another move for Black in the open
// position before it: a proof becomes the proof of that position through
// the move (its lines play it); anything else joins the move to the open
// result's tried moves when both had the same budget.
void mergeResult(BookFile& file, SolveResult result);

// The position keys of proved results and of every position inside their
// proofs.
std::set<std::string> provedPositions(const BookFile& file);

// How many of Black's other moves a build tries in a position that stayed
// open with the build's budget: the prover's first choices after its best.
constexpr int kAlternativeMoves = 3;

struct FrontierWalk {
    ThreatWinCache* cache = nullptr; // the threat search's answers, kept between rounds
    int jobs = 1;                    // first answers (or one's White turns) walked at a time
    // Hears the first answer whose walk has ended, with the walk's counts.
    std::function<void(Point, const VerifyCounts&)> walked;
};

// The positions that a build solves next, in the order it solves them
// (fewer stones first, then the first answers in build order, then by the
// points of the moves):
// - every position that `book verify` calls uncovered below the first
//   answers of the book's eighth: each legal White reply that the book
//   does not answer (in any orientation or order of moves) and after which
//   the threat search finds no win for Black, book lines that end with
//   White's move among them, and first answers the book does not answer;
// - open results whose budget was smaller than `budget` (of the same kind);
// - for an open result of `budget`, Black's other moves there (the
//   prover's first kAlternativeMoves choices after its best that were not
//   tried yet), each as the position after it, White to move: a proof of
//   one proves the position.
// Open results below which the book's lines leave nothing uncovered need
// neither. Finished games, positions of more than `maxStones` stones,
// positions that hold a result of the budget or a settled one, and those
// that do not begin with the moves `from` are left out; of several
// positions that are one in some orientation, only the first is given.
std::vector<Line> bookFrontier(const BookFile& file, const Budget& budget, int maxStones,
                               const Line& from = {}, const FrontierWalk& walk = {});

} // namespace zellmar
