#pragma once

#include <cstddef>
#include <cstdint>

// The nodes of a book's trees.
namespace zellmar {

// A move of the book in a first-child / next-brother tree of moves from
// Black's H8.
struct BookNode {
    BookNode* back;  // in a copy: the node this one is reached from
    BookNode* right; // next alternative of the same list
    BookNode* child; // first answer to this move
    int8_t x;
    int8_t y;
    int8_t color;
};

constexpr size_t kNoNodeLimit = static_cast<size_t>(-1);

// Book nodes are handed out from large blocks rather than allocated one by
// one: a big book in eight orientations is close to a million nodes, built at
// every start, and the trees are released all together or not at all.
class BookNodes {
  public:
    BookNodes() = default;
    ~BookNodes() { releaseAll(); }
    BookNodes(const BookNodes&) = delete;
    BookNodes& operator=(const BookNodes&) = delete;

    // A node with every field cleared, or null when memory is exhausted.
    BookNode* allocate() {
        if (next_ == end_) return takeFromNewRun();
        BookNode* node = next_++;
        *node = BookNode{};
        return node;
    }
    // Releases every node handed out so far, i.e. all trees at once.
    void releaseAll();
    // For tests of the out-of-memory paths: after `count` more nodes
    // allocate fails as if memory had run out; kNoNodeLimit lifts the limit.
    void limit(size_t count);

  private:
    struct Block;
    // Hands out a node once the current run is used up.
    BookNode* takeFromNewRun();

    Block* blocks_ = nullptr;      // newest first
    BookNode* next_ = nullptr;     // the nodes of the current run that may be
    BookNode* end_ = nullptr;      // handed out without more ado
    BookNode* blockEnd_ = nullptr; // end of the newest block's nodes
    size_t left_ = kNoNodeLimit;
};

} // namespace zellmar
