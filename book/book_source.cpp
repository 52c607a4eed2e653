/*
 * Turns book source text into the byte format, and a tree back into text. compileBookSource splits
 * the text into lines, drops comments, then parses and checks each line. It merges each line into
 * a tree whose nodes live in a deque, then encodes the tree and checks its expanded size.
 * compileBookSourceToFit recompiles with every line cut to a move count found by halving.
 * bookSourceText writes one line per leaf.
 */
#include "book/book_source.h"

#include <algorithm>
#include <deque>

#include "book/book_format.h"
#include "book/book_walk.h"
#include "book/orientation.h"
#include "core/colour.h"
#include "core/move_list.h"
#include "core/point_text.h"
#include "core/report.h"
#include "core/winning_line.h"

namespace zellmar {

namespace {

std::string sourcePoint(int x, int y) {
    // Column from x as a letter, row counted from the bottom: x 7, y 7 gives "h8", and y 0 gives
    // row 15.
    return format("%c%d", 'a' + x, 15 - y);
}

// Merges a line into the tree: moves already in a list are shared, new ones
// go to the end of their list.
void addLine(std::deque<BookNode>& nodes, BookNode*& top, const std::vector<Point>& moves) {
    // Points at the link holding the current list's head, so a new move is linked where the search
    // stops: as head of an empty list, or after its last move.
    BookNode** list = &top;
    int colour = blackchess;
    for (const Point& p : moves) {
        BookNode** slot = list;
        while (*slot && ((*slot)->x != p.x || (*slot)->y != p.y)) slot = &(*slot)->right;
        if (!*slot) {
            // A deque's push_back keeps the addresses of earlier nodes valid, so the links already
            // stored in them stay good.
            nodes.push_back({nullptr, nullptr, nullptr, static_cast<int8_t>(p.x),
                             static_cast<int8_t>(p.y), static_cast<int8_t>(colour)});
            *slot = &nodes.back();
        }
        list = &(*slot)->child;
        colour = OPPOSE(colour);
    }
}

} // namespace

std::string sourceMoves(const std::vector<Point>& moves) {
    std::string out;
    for (const Point& p : moves) {
        if (!out.empty()) out += ' ';
        out += sourcePoint(p.x, p.y);
    }
    return out;
}

std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> out;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        // A text ending in a line end gives no empty last line: "a\nb\n" gives "a" and "b".
        start = end + 1;
    }
    return out;
}

bool compileBookSource(const std::string& text, std::vector<uint8_t>& bytes,
                       BookSourceError& error) {
    std::deque<BookNode> nodes;
    BookNode* top = nullptr;
    int number = 0;
    for (const std::string& raw : textLines(text)) {
        // Counts every text line, blank or comment-only too, so the error names the line as the
        // text numbers it.
        ++number;
        const std::string line = raw.substr(0, raw.find('#'));
        std::vector<Point> moves;
        std::string why;
        if (!parseMoveList(line, moves, why)) {
            error = {number, why};
            return false;
        }
        if (moves.empty()) continue;
        why = bookLineProblem(moves);
        if (!why.empty()) {
            error = {number, why};
            return false;
        }
        addLine(nodes, top, moves);
    }
    if (!top) {
        error = {0, "no book lines"};
        return false;
    }
    bytes = encodeBook(top);
    const size_t length = expandedLength(bytes);
    // The expanded text plus one byte must fit, so the longest allowed is kBookFileTextBytes - 1,
    // as the message says.
    if (length + 1 > kBookFileTextBytes) {
        error = {0, format("the book expands to %zu characters; the loader takes at most %zu",
                           length, kBookFileTextBytes - 1)};
        return false;
    }
    return true;
}

bool compileBookSourceToFit(const std::string& text, std::vector<uint8_t>& bytes,
                            BookSourceError& error, size_t& cut) {
    cut = 0;
    if (!compileBookSource(text, bytes, error)) return false;
    if (fitsEmbeddedBuffer(bytes)) return true;
    std::vector<std::vector<Point>> lines;
    size_t longest = 0;
    for (const std::string& raw : textLines(text)) {
        std::vector<Point> moves;
        std::string why;
        // The full text compiled above, so every line parses here and the result needs no check.
        parseMoveList(raw.substr(0, raw.find('#')), moves, why);
        longest = std::max(longest, moves.size());
        if (!moves.empty()) lines.push_back(std::move(moves));
    }
    auto cutAt = [&](size_t moves, std::vector<uint8_t>& out) {
        std::string shorter;
        for (const auto& l : lines)
            shorter += sourceMoves({l.begin(), l.begin() + std::min(moves, l.size())}) + '\n';
        BookSourceError ignored;
        return compileBookSource(shorter, out, ignored) && fitsEmbeddedBuffer(out);
    };
    // The book grows with the moves kept: the most that fit, by halving.
    size_t low = 0, high = longest;
    // A cut at `high` never fits, since it starts at the longest line and so keeps the whole book,
    // which did not fit; `low` is 0 or fits. With longest 10: 5 fits, 7 fails, 6 fits, and the
    // search ends at 6.
    while (low + 1 < high) {
        const size_t mid = (low + high) / 2;
        std::vector<uint8_t> trial;
        (cutAt(mid, trial) ? low : high) = mid;
    }
    // The trials went into scratch bytes, so the chosen cut is compiled again into `bytes`.
    if (low == 0 || !cutAt(low, bytes)) {
        error = {0, "not even the book's first moves fit the embedded buffer"};
        return false;
    }
    cut = low;
    return true;
}

std::string bookSourceText(const BookNode* top) {
    std::string out;
    forEachLine(top, [&out](const std::vector<const BookNode*>& line) {
        // Only nodes without answers end a line; each such path names all its ancestors.
        if (line.back()->child) return;
        std::vector<Point> moves;
        for (const BookNode* n : line) moves.push_back({n->x, n->y});
        out += sourceMoves(moves) + '\n';
    });
    return out;
}

} // namespace zellmar
