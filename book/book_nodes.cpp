#include "book/book_nodes.h"

#include <cstdlib>

namespace zellmar {

namespace {

constexpr size_t kBlockNodes = 4096;

struct Block {
    Block* next;
    BookNode nodes[kBlockNodes];
};

Block* blocks = nullptr; // newest first
size_t usedInNewest = kBlockNodes;
size_t nodesLeft = kNoNodeLimit;

} // namespace

BookNode* newBookNode() {
    if (nodesLeft == 0) return nullptr;
    if (usedInNewest == kBlockNodes) {
        auto* block = static_cast<Block*>(std::malloc(sizeof(Block)));
        if (!block) return nullptr;
        block->next = blocks;
        blocks = block;
        usedInNewest = 0;
    }
    if (nodesLeft != kNoNodeLimit) --nodesLeft;
    BookNode* node = &blocks->nodes[usedInNewest++];
    *node = BookNode{};
    return node;
}

void releaseBookNodes() {
    while (blocks) {
        Block* next = blocks->next;
        std::free(blocks);
        blocks = next;
    }
    usedInNewest = kBlockNodes;
}

void limitBookNodes(size_t count) {
    nodesLeft = count;
}

} // namespace zellmar
