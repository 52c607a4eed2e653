#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "book/book.h"

// The byte format of the book: 0x0E opens the list of answers to the move
// before it, 0x0F closes it, and any other byte is a move, its point text read
// as a hexadecimal number (H8 is 0x88). The whole book is one list in brackets.
namespace zellmar {

constexpr uint8_t kListOpen = 0x0E;
constexpr uint8_t kListClose = 0x0F;

// The loader expands the bytes into a text of this size, terminating zero
// included: one character per bracket, three per move.
constexpr size_t kBookTextBytes = 1'000'000;
// A book file (or a compiled source) may expand to this much text, its
// buffer sized to it.
constexpr size_t kBookFileTextBytes = 200'000'000;

constexpr uint8_t moveByte(int x, int y) {
    return static_cast<uint8_t>((x + 1) << 4 | (15 - y));
}
constexpr bool isMoveByte(uint8_t b) {
    return (b >> 4) != 0 && (b & 0x0F) != 0;
}

// Length of the expanded text (without its zero) of the bytes up to the end
// or the first zero byte.
size_t expandedLength(std::span<const uint8_t> bytes);

// What keeps the bytes from being a sound book, with the byte number where
// it shows; empty for a book that loads without an error box (as a book
// file, or within `textBytes` of text) and whose every line the source
// compiler would take (see book_line.h).
std::string bookProblem(std::span<const uint8_t> bytes, size_t textBytes = kBookFileTextBytes);

// Whether the bytes' expanded text fits the embedded book's buffer.
bool fitsEmbeddedBuffer(std::span<const uint8_t> bytes);

// The bytes of a tree, given its top list.
std::vector<uint8_t> encodeBook(const BookNode* top);

} // namespace zellmar
