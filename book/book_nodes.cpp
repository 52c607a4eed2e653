#include "book/book_nodes.h"

#include <algorithm>
#include <cstdlib>

namespace zellmar {

namespace {

constexpr size_t kBlockNodes = 4096;

struct Block {
    Block* next;
    BookNode nodes[kBlockNodes];
};

Block* blocks = nullptr;      // newest first
BookNode* blockEnd = nullptr; // end of the newest block's nodes
size_t nodesLeft = kNoNodeLimit;

} // namespace

namespace book_nodes {

BookNode* next = nullptr;
BookNode* end = nullptr;

// The next run is the rest of the newest block, or a new block, cut short
// to the nodes a test still allows.
BookNode* takeFromNewRun() {
    if (nodesLeft == 0) return nullptr;
    if (next == blockEnd) {
        auto* block = static_cast<Block*>(std::malloc(sizeof(Block)));
        if (!block) return nullptr;
        block->next = blocks;
        blocks = block;
        next = block->nodes;
        blockEnd = block->nodes + kBlockNodes;
    }
    const size_t run = std::min(static_cast<size_t>(blockEnd - next), nodesLeft);
    if (nodesLeft != kNoNodeLimit) nodesLeft -= run;
    end = next + run;
    return newBookNode();
}

} // namespace book_nodes

void releaseBookNodes() {
    while (blocks) {
        Block* older = blocks->next;
        std::free(blocks);
        blocks = older;
    }
    book_nodes::next = book_nodes::end = blockEnd = nullptr;
}

void limitBookNodes(size_t count) {
    // Nodes of the current run not yet handed out count against the limit.
    book_nodes::end = book_nodes::next;
    nodesLeft = count;
}

} // namespace zellmar
