#pragma once

#include "book/book.h"
#include "builder/book_builder.h"

namespace zellmar {

// Whether the book source proves Black's win from the position (Black to
// move): a search proved it or it lies inside a proof; or the move `book`
// plays there makes five, or leaves White only replies (the search's
// candidates and the book's own White moves) from each of which the book
// proves the win again. `book` is the one compiled from `file`.
bool bookProves(const Book& book, const BookFile& file, const Line& position);

// What the searches recorded in a book source established about a White
// answer to H8: the position after it proved for Black by one search, proved
// by the book's lines below it together, open, disproved, or never searched
// (a Black answer written by hand).
enum class AnswerProof { Proved, ProvedByLines, Unproved, Disproved, NoSearch };

struct AnswerStatus {
    Point answer;
    AnswerProof proof;
    int provedBelow; // proved results further down the answer's lines
    int openBelow;   // open or disproved results there
    int64_t cpuTenths = 0; // processor time of the answer's results, in tenths of a second
    bool cpuKnown = false; // some result records it
};

// What `book verify` found below a first answer: nothing uncovered (the
// proof is complete), uncovered replies left, or no book answer at all.
enum class VerifyStatus { Proved, Open, NotAnswered };

// "proved", "open", "not answered".
const char* verifyStatusName(VerifyStatus status);

// The disproved results of the source, in its order.
std::vector<Line> disprovedPositions(const BookFile& file);

// The status of each answer, in the order given. Needs the book compiled
// from `file` loaded; uses the game record.
std::vector<AnswerStatus> answerStatuses(const Book& book, const BookFile& file,
                                         const std::vector<Point>& answers);

// "proved", "proved by its lines", "unproved", "disproved", "no search".
const char* answerProofName(AnswerProof proof);

} // namespace zellmar
