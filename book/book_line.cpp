/*
 * BookLineCheck keeps a board, the moves laid and whether each made five, so lay can refuse a move
 * and lift can undo the last one. bookLineProblem runs a whole line through one check and returns
 * its first refusal.
 */
#include "book/book_line.h"

#include "book/orientation.h"
#include "core/colour.h"
#include "core/point_text.h"
#include "core/report.h"
#include "core/winning_line.h"

namespace zellmar {

namespace {

constexpr Point kCentre{7, 7};

} // namespace

std::string BookLineCheck::lay(Point p) {
    // Messages number moves from 1.
    const size_t n = line_.size(); // p is move n + 1
    // Tested before anything else: once the previous move made five, no point at all may follow.
    if (n > 0 && fives_.back())
        return format("move %zu (%s) makes five; the line cannot go on", n,
                      pointText(line_.back().x, line_.back().y).c_str());
    if (!onBoard(p.x, p.y)) return format("move %zu is off the board", n + 1);
    if (n == 0 && (p.x != kCentre.x || p.y != kCentre.y))
        return "a book line starts with H8, not " + pointText(p.x, p.y);
    if (n == 1 && !inBookOctant(p))
        return "White's first answer " + pointText(p.x, p.y) +
               " lies outside the book's eighth of the board (column H or right, row 9 or "
               "higher, not right of the diagonal from H8 to Of); the orientations of the "
               "book supply the other seven";
    if (board_[cellIndex(p.x, p.y)])
        return format("move %zu (%s) repeats a point", n + 1, pointText(p.x, p.y).c_str());
    // Moves alternate colours: moves 1, 3, ... (even n) are Black's, the others White's.
    board_[cellIndex(p.x, p.y)] = static_cast<uint8_t>(n % 2 == 0 ? blackchess : whitechess);
    line_.push_back(p);
    // Recorded after laying, so the next lay sees whether this move ended the line.
    fives_.push_back(makesFive(board_, p));
    return {};
}

void BookLineCheck::lift() {
    // With nothing laid, lift does nothing.
    if (line_.empty()) return;
    board_[cellIndex(line_.back().x, line_.back().y)] = 0;
    line_.pop_back();
    fives_.pop_back();
}

std::string bookLineProblem(const std::vector<Point>& moves) {
    if (moves.empty()) return "no moves";
    BookLineCheck check;
    for (const Point& p : moves)
        if (std::string why = check.lay(p); !why.empty()) return why;
    return {};
}

} // namespace zellmar
