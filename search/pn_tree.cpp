/*
 * Provides the AND/OR tree's memory and numbers: a node budget derived from the machine's memory,
 * a pool that hands out zero-filled nodes under that budget and frees whole subtrees without
 * recursion, and the rules that give a node its proof and disproof numbers. An expanded node takes
 * its numbers from its children through the min and sum helpers, which check the children as they
 * go; any other node takes them from its evaluated value, or 1 and 1. Contradictions go to the
 * Reporter's error box, and the computation carries on.
 */
#include "search/pn_tree.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "core/position.h"
#include "core/report.h"

namespace zellmar {

// Example: 16 GiB of physical memory gives 4 GiB, and an address-space limit of 2 GiB lowers that
// to 1 GiB; 1 GiB is assumed when sysconf cannot tell.
uint64_t defaultTreeMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    uint64_t bytes = pages > 0 && pageSize > 0
                         ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) / 4
                         : uint64_t{1} << 30;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        bytes = std::min<uint64_t>(bytes, limit.rlim_cur / 2);
    return bytes;
}

// If the default memory is less than one node, the division gives 0, which allocate reads as no
// limit.
NodePool::NodePool() : budget_(defaultTreeMemory() / kBytesPerNode) {}

void NodePool::setMemory(uint64_t bytes) {
    // At least one, since 0 would lift the limit.
    budget_ = std::max<uint64_t>(1, bytes / kBytesPerNode);
}

PNNode* NodePool::allocate() {
    if (budget_ != 0 && live_ >= budget_) return nullptr;
    // Links start null, flags false and numbers 0; only successful allocations count as live.
    auto* node = static_cast<PNNode*>(std::calloc(1, sizeof(PNNode)));
    if (node) ++live_;
    return node;
}

void NodePool::release(PNNode* node) {
    if (!node) return;
    std::free(node);
    --live_;
}

void NodePool::releaseTree(PNNode* node) {
    // Read as a binary tree (child to the left, brother to the right): a node
    // with a child is rotated so that its child takes its place, and a node
    // without one is released. No stack, however deep or wide the tree.
    while (node) {
        // Example: A has child B, whose brother is C. A's child becomes C and B points at A; B has
        // no child and is released, then A is rotated with C, C is released, then A, then A's own
        // brother.
        if (PNNode* child = node->child) {
            node->child = child->next;
            child->next = node;
            node = child;
        } else {
            PNNode* next = node->next;
            release(node);
            node = next;
        }
    }
}

void setProofNumbers(PNNode* node, Reporter& report) {
    if (node->expanded && (node->type == kOrNode || node->type == kAndNode)) {
        if (node->type == kOrNode) {
            // An OR node is proved by one proved child and disproved only when every child is; an
            // AND node is the mirror.
            node->proof = minChildrenProof(node, report);
            node->disproof = sumChildrenDisproof(node, report);
        } else {
            node->proof = sumChildrenProof(node, report);
            node->disproof = minChildrenDisproof(node, report);
        }
        if (node->proof == 0 && node->disproof == 0)
            report.errorBox(" SetProofAndDisproofNumbers  node->proof==0&&node->disproof==0 ",
                            node->type);
    } else if (node->evaluated) {
        switch (node->value) {
        case kBlackLoses:
            node->proof = kInfinity;
            node->disproof = 0;
            break;
        case kBlackWins:
            node->proof = 0;
            node->disproof = kInfinity;
            break;
        case kUnsettled:
            node->proof = 1;
            node->disproof = 1;
            break;
        default: report.errorBox(" SetProofAndDisproofNumbers  node->value our of range ", 1);
        }
    } else {
        node->proof = 1;
        node->disproof = 1;
    }
}

namespace {

// Sum of one number of the children, infinite as soon as a child settles the
// node the other way; saturates at infinity.
int sumChildren(PNNode* node, int32_t PNNode::*number, int32_t PNNode::*other,
                const char* emptyText, Reporter& report) {
    PNNode* p = node->child;
    if (!p) {
        report.errorBox(emptyText, 1);
        return 0;
    }
    int sum = 0;
    for (; p; p = p->next) {
        // A child settled the other way settles this node: for an AND node, a disproved child
        // makes the proof infinite.
        if (p->*other == 0) return kInfinity;
        sum += p->*number;
        // Children with 6000 and 6000 give 10000, not 12000.
        if (sum > kInfinity) sum = kInfinity;
    }
    return sum;
}

int minChildren(PNNode* node, int32_t PNNode::*number, int checkCode, const char* emptyText,
                Reporter& report) {
    PNNode* p = node->child;
    if (!p) {
        report.errorBox(emptyText, 1);
        return 0;
    }
    int least = INT_MAX;
    for (; p; p = p->next) {
        // The minimum is taken even over children that fail the check.
        checkNode(checkCode, p, report);
        if (p->*number < least) least = p->*number;
    }
    return least;
}

} // namespace

int sumChildrenProof(PNNode* node, Reporter& report) {
    return sumChildren(node, &PNNode::proof, &PNNode::disproof, "  SumChildrenProof p==NULL",
                       report);
}

int sumChildrenDisproof(PNNode* node, Reporter& report) {
    return sumChildren(node, &PNNode::disproof, &PNNode::proof, "  SumChildrenDisproof p==NULL",
                       report);
}

int minChildrenProof(PNNode* node, Reporter& report) {
    return minChildren(node, &PNNode::proof, 4, "  MinChildrenProof p==NULL", report);
}

int minChildrenDisproof(PNNode* node, Reporter& report) {
    return minChildren(node, &PNNode::disproof, 6, "  MinChildrenDisproof p==NULL", report);
}

int checkNode(int code, const PNNode* node, Reporter& report) {
    const char* fault = nullptr;
    if (!node)
        fault = " checkNote note  note==NULL ";
    else if (node->proof == 0 && node->disproof != kInfinity)
        fault = " checkNote note  proof==0 disproof!=10000  ";
    else if (node->disproof == 0 && node->proof != kInfinity)
        fault = " checkNote note  disproof==0 proof!=10000  ";
    else if (!onBoard(node->x, node->y))
        fault = " checkNoteError  x<0||y<0||x>14||y>14 ";
    if (!fault) return 0;
    report.errorBox(fault, code);
    return 1;
}

const char* typeName(int type) {
    if (type == kOrNode) return "or";
    if (type == kAndNode) return "and";
    return "type unknown";
}

} // namespace zellmar
