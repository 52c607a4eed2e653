#pragma once

#include <cstdint>

// The AND/OR tree of the proof-number search. Every proof is a proof for
// Black: proof 0 means Black wins from the node, disproof 0 that he cannot.
namespace zellmar {

constexpr int32_t _v_false = 0;
constexpr int32_t _v_true = 1;
constexpr int32_t _v_unknown = 2;
constexpr int32_t _bool_true = 1;
constexpr int32_t kOrNode = 1;  // Black to move: the node's stone is White's
constexpr int32_t kAndNode = 2; // White to move: the node's stone is Black's
constexpr int32_t kInfinity = 10000;

struct PNNode {
    PNNode* parent;
    PNNode* right;  // next brother
    PNNode* child;  // first child
    int8_t data[3]; // x, y, colour of the node's stone
    int32_t proof;
    int32_t disproof;
    int32_t value;
    int32_t expanded;
    int32_t evaluated;
    int32_t type;
    uint32_t nodenumofsubtree;
};

// Allocates a zero-filled node as counted by the node budget; null when the
// budget or memory is exhausted. Release with freeNode.
PNNode* allocNode();
void freeNode(PNNode* node);
// At most this many nodes may be alive at once, as if memory held no more;
// 0 means no limit but memory. Released nodes make room again. Until set,
// the budget is what the default tree memory holds.
void setNodeBudget(uint64_t nodes);

// Memory one node takes, the allocator's share included.
constexpr uint64_t kBytesPerNode = sizeof(PNNode) + 16;
// The memory the tree may take unless told otherwise: a quarter of the
// machine's physical memory, and at most half of the address space the
// process may use.
uint64_t defaultTreeMemory();
// Bounds the tree by memory: as many nodes as `bytes` hold (at least one).
void setTreeMemory(uint64_t bytes);
// Nodes allocated and not yet released.
uint64_t liveNodes();

// EvaluateNode calls since start-up, for measuring the search's speed.
extern uint64_t evaluateNodeCalls;

PNNode* AddChildNode(int x, int y, PNNode* previous, PNNode* parent);
void GenerateAllChildren(PNNode* node);
void EvaluateNode(PNNode* node);
void SetProofAndDisproofNumbers(PNNode* node);
int SumChildrenProof(PNNode* node);
int SumChildrenDisproof(PNNode* node);
int MinChildrenProof(PNNode* node);
int MinChildrenDisproof(PNNode* node);
int checkNote(int code, PNNode* node);
// Releases the node, its subtree and every brother after it.
void FreeTree(PNNode* node);
const char* TypeName(int type);

} // namespace zellmar
