#pragma once

#include <cstddef>

#include "book/book.h"

// Book nodes are handed out from large blocks rather than allocated one by
// one: a big book in eight orientations is close to a million nodes, built at
// every start, and the trees are released all together or not at all.
namespace zellmar {

namespace book_nodes {
// The nodes of the newest block that may be handed out without more ado.
extern BookNode* next;
extern BookNode* end;
// Hands out a node once the nodes above are used up.
BookNode* takeFromNewRun();
} // namespace book_nodes

// A node with every field cleared, or null when memory is exhausted.
inline BookNode* newBookNode() {
    if (book_nodes::next == book_nodes::end) return book_nodes::takeFromNewRun();
    BookNode* node = book_nodes::next++;
    *node = BookNode{};
    return node;
}

// Releases every node handed out so far, i.e. all book trees at once.
void releaseBookNodes();

constexpr size_t kNoNodeLimit = static_cast<size_t>(-1);

// For tests of the out-of-memory paths: after `count` more nodes newBookNode
// fails as if memory had run out; kNoNodeLimit lifts the limit.
void limitBookNodes(size_t count);

} // namespace zellmar
