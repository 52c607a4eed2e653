#pragma once

#include <cstdint>

#include "core/report.h"

// The AND/OR tree of the proof-number search. Every proof is a proof for
// Black: proof 0 means Black wins from the node, disproof 0 that he cannot.
namespace zellmar {

// What the evaluation of a node settled.
constexpr int32_t kBlackLoses = 0;
constexpr int32_t kBlackWins = 1;
constexpr int32_t kUnsettled = 2;

constexpr int32_t kOrNode = 1;  // Black to move: the node's stone is White's
constexpr int32_t kAndNode = 2; // White to move: the node's stone is Black's
constexpr int32_t kInfinity = 10000;

struct PNNode {
    PNNode* parent;
    PNNode* next;  // next brother
    PNNode* child; // first child
    int8_t x;      // the node's stone
    int8_t y;
    int8_t colour;
    bool expanded;  // its children were generated
    bool evaluated; // its own value is known
    int32_t proof;
    int32_t disproof;
    int32_t value; // kBlackWins, kBlackLoses or kUnsettled
    int32_t type;  // kOrNode or kAndNode
    uint32_t subtreeSize;
};

// Memory one node takes, the allocator's share included.
constexpr uint64_t kBytesPerNode = sizeof(PNNode) + 16;
// The memory the tree may take unless told otherwise: a quarter of the
// machine's physical memory, and at most half of the address space the
// process may use.
uint64_t defaultTreeMemory();

// The nodes of one search's tree. At most `budget` nodes may be alive at
// once, as if memory held no more; 0 means no limit but memory. Released
// nodes make room again. Until set, the budget is what the default tree
// memory holds.
class NodePool {
  public:
    NodePool();
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    // A zero-filled node; null when the budget or memory is exhausted.
    PNNode* allocate();
    void release(PNNode* node);
    // Releases the node, its subtree and every brother after it.
    void releaseTree(PNNode* node);

    void setBudget(uint64_t nodes) { budget_ = nodes; }
    // Bounds the tree by memory: as many nodes as `bytes` hold (at least one).
    void setMemory(uint64_t bytes);
    uint64_t live() const { return live_; }

  private:
    uint64_t budget_;
    uint64_t live_ = 0;
};

// The proof and disproof numbers of a node from its children, or from its
// own value when it has none.
void setProofNumbers(PNNode* node, Reporter& report);
int sumChildrenProof(PNNode* node, Reporter& report);
int sumChildrenDisproof(PNNode* node, Reporter& report);
int minChildrenProof(PNNode* node, Reporter& report);
int minChildrenDisproof(PNNode* node, Reporter& report);
// Consistency check of a node: an error box with `code` as caption when its
// numbers contradict each other or its point is off the board; 1 then.
int checkNode(int code, const PNNode* node, Reporter& report);
const char* typeName(int type);

} // namespace zellmar
