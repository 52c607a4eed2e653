#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "book/book_nodes.h"
#include "core/position.h"
#include "core/report.h"

// The opening book: a tree of moves from Black's H8, kept in eight
// orientations so that lookups never transform anything.
namespace zellmar {

// Where a book's bytes come from: the book embedded in the program (the
// default), bytes in memory, or a book file in the byte format.
// The embedded book, and bytes given so, are expanded into the fixed text
// buffer of kBookTextBytes; a book file, and bytes given sized, into a
// buffer sized to them (up to kBookFileTextBytes).
struct BookInput {
    enum class From { Embedded, Bytes, File };
    From from = From::Embedded;
    std::vector<uint8_t> bytes;
    std::string path;
    bool sized = false; // the text buffer sized to the book

    static BookInput embedded() { return {}; }
    static BookInput ofBytes(std::vector<uint8_t> bytes) {
        return {From::Bytes, std::move(bytes), {}, false};
    }
    static BookInput ofBytesSized(std::vector<uint8_t> bytes) {
        return {From::Bytes, std::move(bytes), {}, true};
    }
    static BookInput ofFile(std::string path) { return {From::File, {}, std::move(path), true}; }
};

// One opening book: its tree as read, in eight orientations, and the nodes
// they live in. Built once, read-only afterwards, so that any number of
// searches may look it up at once.
class Book {
  public:
    Book() = default;
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;

    // Builds the trees from the input's bytes; a second build releases the
    // trees of the first. A fault shows an error box and leaves the trees as
    // far as they were built. Faults are reported to `report`.
    void build(const BookInput& input, Reporter& report);
    // The embedded book.
    void build(Reporter& report);
    // Releases all eight trees; every lookup finds nothing afterwards.
    void release();

    // The tree as read; the same as orientation 1.
    const BookNode* root() const { return trees_[1]; }
    // Orientation 1..8: identity, then the seven other orientations.
    const BookNode* tree(int orientation) const { return trees_[orientation]; }
    // The answer list for the position, or null.
    const BookNode* answers(const Position& pos) const;

    // For tests of the out-of-memory paths: after `count` more nodes the
    // build runs out of memory; kNoNodeLimit lifts the limit.
    void limitNodes(size_t count) { nodes_.limit(count); }

  private:
    BookNodes nodes_;
    BookNode* trees_[9] = {};
};

// The move the policy plays from an answer list: the first for Black; for
// White the answer with the most book moves below it, the earlier on ties.
// Answers on occupied points are passed over; null when none is left.
const BookNode* bookChoice(const Position& pos, const BookNode* answers, int colour);

int bookTreeSize(const BookNode* node);

} // namespace zellmar
