/*
 * Checks and writes the book's byte format. expandedLength counts the text the loader would make
 * from the bytes. bookProblem walks the bytes with a stack of open lists, following the moves of
 * the current line both in a bitset and through BookLineCheck, and returns the first fault with
 * its 1-based byte number. encodeBook turns a node tree back into bytes.
 */
#include "book/book_format.h"

#include <bitset>

#include "book/book_line.h"
#include "core/point_text.h"
#include "core/report.h"

namespace zellmar {

namespace {

// One bit per byte value, so any byte can index the bitsets.
constexpr int kMoveBytes = 256;

// Inverse of moveByte: the high nibble is the column plus one, the low nibble 15 minus the row.
// For 0x88: x = 8 - 1 = 7, y = 15 - 8 = 7.
Point moveAt(uint8_t b) {
    return {(b >> 4) - 1, 15 - (b & 0x0F)};
}

std::string moveText(uint8_t b) {
    return pointText(moveAt(b).x, moveAt(b).y);
}

// One open list during the check: its moves so far and its current move.
struct CheckedList {
    std::bitset<kMoveBytes> moves;
    int current = -1;      // the list's latest move, still on the line
    bool answered = false; // the latest move has had its answer list
};

} // namespace

// Each bracket counts one character and each move three. For 0E 88 0F: 1 + 3 + 1 = 5.
size_t expandedLength(std::span<const uint8_t> bytes) {
    size_t length = 0;
    for (uint8_t b : bytes) {
        if (b == 0) break;
        length += (b == kListOpen || b == kListClose) ? 1 : 3;
    }
    return length;
}

bool fitsEmbeddedBuffer(std::span<const uint8_t> bytes) {
    // The +1 is the text's terminating zero.
    return expandedLength(bytes) + 1 <= kBookTextBytes;
}

std::string bookProblem(std::span<const uint8_t> bytes, size_t textBytes) {
    const size_t length = expandedLength(bytes);
    // The size is checked before anything else, so a book that is too large reports that even when
    // it has other faults.
    if (length + 1 > textBytes)
        return format("the book expands to %zu characters; the loader takes at most %zu", length,
                      textBytes - 1);
    if (bytes.empty()) return "the file is empty";
    if (bytes[0] != kListOpen) return format("byte 1 is 0x%02X, not 0x0E", bytes[0]);

    // Starts with the top list open, because byte 0 was its opening; the walk begins at index 1.
    std::vector<CheckedList> open(1);
    std::bitset<kMoveBytes> onLine; // the moves of the line being read
    BookLineCheck line;             // the same line, as the source compiler checks it
    bool expectMove = true;         // a list has just opened
    size_t i = 1;
    // Stops at the end, at a zero byte, or once the top list closes. Bytes after that close are
    // not examined.
    for (; i < bytes.size() && bytes[i] != 0 && !open.empty(); ++i) {
        const uint8_t b = bytes[i];
        const size_t at = i + 1;
        CheckedList& list = open.back();
        if (b == kListOpen || b == kListClose) {
            // A bracket right after an opening means an empty list, or a list that begins with a
            // list.
            if (expectMove) return format("byte %zu: a list must begin with a move", at);
            if (b == kListClose) {
                // list.current is set here, since expectMove is false only after a move in this
                // list. Closing the list takes that move off the line, and marks the parent move
                // as answered so a second list for it is refused.
                onLine.reset(static_cast<size_t>(list.current));
                line.lift();
                open.pop_back();
                if (!open.empty()) open.back().answered = true;
                continue;
            }
            if (list.answered)
                return format("byte %zu: a second list of answers to %s", at,
                              moveText(static_cast<uint8_t>(list.current)).c_str());
            open.emplace_back();
            expectMove = true;
            continue;
        }
        if (!isMoveByte(b)) return format("byte %zu is 0x%02X, which is no move", at, b);
        // A later alternative replaces the earlier one on the line, so the earlier one is lifted
        // before the new move is laid. The top list holds one move only.
        if (list.current >= 0) {
            if (open.size() == 1) return format("byte %zu: a second move in the top list", at);
            onLine.reset(static_cast<size_t>(list.current));
            line.lift();
        }
        if (list.moves.test(b))
            return format("byte %zu: %s twice in one list", at, moveText(b).c_str());
        if (onLine.test(b))
            return format("byte %zu: %s is already on the board in this line", at,
                          moveText(b).c_str());
        // lay applies the line rules (H8 first, White's first answer in the octant, nothing after
        // a five) and lays the move when it passes.
        if (const std::string why = line.lay(moveAt(b)); !why.empty())
            return format("byte %zu: %s", at, why.c_str());
        list.moves.set(b);
        list.current = b;
        list.answered = false;
        onLine.set(b);
        expectMove = false;
    }
    // Lists are still open when the bytes ran out or hit a zero; i is then the number of bytes
    // examined.
    if (!open.empty())
        return format("the book ends after byte %zu with %zu lists still open", i, open.size());
    return {};
}

// For each open list, the stack holds its next node; null means the list is done, and the list is
// closed. A move with answers opens their list at once, so its answers directly follow it. For a
// null top, the output is 0E 0F.
std::vector<uint8_t> encodeBook(const BookNode* top) {
    std::vector<uint8_t> out{kListOpen};
    // For each open list, the next of its moves to write.
    std::vector<const BookNode*> open{top};
    while (!open.empty()) {
        const BookNode* node = open.back();
        if (!node) {
            open.pop_back();
            out.push_back(kListClose);
            continue;
        }
        open.back() = node->right;
        out.push_back(moveByte(node->x, node->y));
        if (node->child) {
            out.push_back(kListOpen);
            open.push_back(node->child);
        }
    }
    return out;
}

} // namespace zellmar
