#include "book/book_nodes.h"

#include <algorithm>
#include <cstdlib>

namespace zellmar {

namespace {
constexpr size_t kBlockNodes = 4096;
}

struct BookNodes::Block {
    Block* next;
    BookNode nodes[kBlockNodes];
};

// The next run is the rest of the newest block, or a new block, cut short
// to the nodes a test still allows.
BookNode* BookNodes::takeFromNewRun() {
    if (left_ == 0) return nullptr;
    if (next_ == blockEnd_) {
        auto* block = static_cast<Block*>(std::malloc(sizeof(Block)));
        if (!block) return nullptr;
        block->next = blocks_;
        blocks_ = block;
        next_ = block->nodes;
        blockEnd_ = block->nodes + kBlockNodes;
    }
    const size_t run = std::min(static_cast<size_t>(blockEnd_ - next_), left_);
    if (left_ != kNoNodeLimit) left_ -= run;
    end_ = next_ + run;
    return allocate();
}

void BookNodes::releaseAll() {
    while (blocks_) {
        Block* older = blocks_->next;
        std::free(blocks_);
        blocks_ = older;
    }
    next_ = end_ = blockEnd_ = nullptr;
}

void BookNodes::limit(size_t count) {
    // Nodes of the current run not yet handed out count against the limit.
    end_ = next_;
    left_ = count;
}

} // namespace zellmar
