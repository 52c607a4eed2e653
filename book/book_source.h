#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/book_line.h"
#include "core/move_list.h"

// The book's source text: one book line per text line, the moves from
// Black's H8 on, e.g. "h8 i9 j10" (points as in move lists: column letter
// a-o, row 1-15 or its row character; blanks or commas between them).
// Lines that share their first moves share those nodes of the tree; a list
// holds its moves in the order they first appear, and Black plays the first
// of its list. "#" starts a comment that runs to the end of the line.
namespace zellmar {

// The most a book source or a results file may hold: far beyond any book
// the loader takes, yet a bound for a file named by mistake.
constexpr size_t kBookSourceLimit = 256 * 1024 * 1024;

struct BookSourceError {
    int line = 0; // 1-based; 0 when the fault is the text as a whole
    std::string what;
};

// Compiles the source into the byte format. Every line must start with H8,
// put no two stones on one point, stop at a five, and White's first answer
// must lie in the book's eighth of the board (x >= 7, y <= 6, x + y <= 14);
// the other seven eighths come from the book's orientations. On failure
// gives false and the faulty line with what is wrong in `error`.
bool compileBookSource(const std::string& text, std::vector<uint8_t>& bytes,
                       BookSourceError& error);

// The same, the book's lines cut at the most moves whose book fits the
// embedded book's text buffer: the fallback embedded beside a book that
// ships as a file. `cut` gets that number of moves, 0 when nothing was cut.
bool compileBookSourceToFit(const std::string& text, std::vector<uint8_t>& bytes,
                            BookSourceError& error, size_t& cut);

// The text's lines without their line ends; a last line without one counts.
std::vector<std::string> textLines(const std::string& text);

// Moves as the source writes them: "h8 i9 j10".
std::string sourceMoves(const std::vector<Point>& moves);

// The book as source text: one line for each move without answers, in the
// order of the book, so that compiling the text gives the same tree.
std::string bookSourceText(const BookNode* top);

} // namespace zellmar
