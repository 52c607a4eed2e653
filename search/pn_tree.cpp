#include "search/pn_tree.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "core/colour.h"
#include "core/game_record.h"
#include "core/line_analysis.h"
#include "core/report.h"
#include "search/defense.h"
#include "search/dump.h"
#include "search/point_values.h"
#include "search/solver.h"

namespace zellmar {

uint64_t evaluateNodeCalls = 0;

namespace {

uint64_t budget = defaultTreeMemory() / kBytesPerNode; // 0: no limit
uint64_t live = 0;

bool nodeOnBoard(const PNNode* node) {
    return onBoard(node->data[0], node->data[1]);
}

// The colour a child of `parent` plays: the other role colour.
int childColour(const PNNode* parent) {
    const int c = parent->data[2];
    if (c == _5.computerColor) return _5.playerColor;
    if (c == _5.playerColor) return _5.computerColor;
    errorBox("  AddChildNode error,oouo,棋子颜色错误  ", 1);
    return 0;
}

} // namespace

PNNode* allocNode() {
    if (budget != 0 && live >= budget) return nullptr;
    auto* node = static_cast<PNNode*>(std::calloc(1, sizeof(PNNode)));
    if (node) ++live;
    return node;
}

void freeNode(PNNode* node) {
    if (!node) return;
    std::free(node);
    --live;
}

void setNodeBudget(uint64_t nodes) {
    budget = nodes;
}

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

void setTreeMemory(uint64_t bytes) {
    budget = std::max<uint64_t>(1, bytes / kBytesPerNode);
}

uint64_t liveNodes() {
    return live;
}

PNNode* AddChildNode(int x, int y, PNNode* previous, PNNode* parent) {
    if (!onBoard(x, y)) {
        AppendLog(format("AddChildNode: x y  %d  %d  \n", x, y));
        errorBox(" AddChildNode  i<0||j<0||i>14||j>14", 1);
        return nullptr;
    }
    PNNode* node = allocNode();
    if (!node) {
        errorBox(" AddChildNode malloc rightT is NULL ,内存用完", 1);
        _5.memoryOk = 0;
        return nullptr;
    }
    ++_5.pnnode;
    node->data[0] = static_cast<int8_t>(x);
    node->data[1] = static_cast<int8_t>(y);
    node->data[2] = static_cast<int8_t>(childColour(parent));
    node->parent = parent;
    if (parent->type == kOrNode) {
        node->type = kAndNode;
    } else if (parent->type == kAndNode) {
        node->type = kOrNode;
    } else {
        errorBox("  AddChildNode error,oouo,棋子类型错误  ", 1);
    }
    parent->expanded = _bool_true;
    if (previous)
        previous->right = node;
    else
        parent->child = node;
    return node;
}

void GenerateAllChildren(PNNode* node) {
    if (node->value != _v_unknown) {
        print_layer_up(node);
        errorBox(" GenerateAllChildren   (node->value!=_v_unknown)", 4);
        return;
    }
    Candidates candidates;
    selectCandidates(OPPOSE(node->data[2]), candidates);
    PNNode* previous = nullptr;
    uint32_t added = 0;
    for (int i = 0; i < candidates.count; ++i) {
        PNNode* child = AddChildNode(candidates.x[i], candidates.y[i], previous, node);
        if (child) {
            previous = child;
            ++added;
        } else if (_5.memoryOk == 0) {
            // A node with only some of its children would be judged on too few
            // moves (an and-node proved by the replies it happens to have), so
            // the expansion is withdrawn as a whole.
            FreeTree(node->child);
            node->child = nullptr;
            node->expanded = 0;
            _5.pnnode -= added;
            break;
        }
    }
    if (node->expanded != _bool_true)
        errorBox(" GenerateAllChildren  node->expanded!=_bool_true", 1);
}

void EvaluateNode(PNNode* node) {
    ++evaluateNodeCalls;
    node->evaluated = 1;
    node->value = _v_unknown;
    node->nodenumofsubtree = 1;
    if (!nodeOnBoard(node)) return;
    const int x = node->data[0], y = node->data[1], colour = node->data[2];
    const int other = OPPOSE(colour);
    if (gook(x, y, colour, other) == kGookFive) {
        if (colour == blackchess)
            node->value = _v_true;
        else if (colour == whitechess)
            node->value = _v_false;
        else
            errorBox(" EvaluateNode  cnode->data[2] our range", 1);
        return;
    }
    const uint8_t before = cell(x, y);
    cell(x, y) = static_cast<uint8_t>(colour);
    int32_t wx = 0, wy = 0;
    int wins;
    {
        YieldToStop yield;
        wins = winSearchOnce(other, colour, WIN_CHECK, wx, wy);
    }
    cell(x, y) = before;
    if (!wins) return;
    if (colour == blackchess)
        node->value = _v_false;
    else if (colour == whitechess)
        node->value = _v_true;
    else
        errorBox(" EvaluateNode  cnode->data[2] our range", 1);
}

void SetProofAndDisproofNumbers(PNNode* node) {
    if (node->expanded == _bool_true && (node->type == kOrNode || node->type == kAndNode)) {
        if (node->type == kOrNode) {
            node->proof = MinChildrenProof(node);
            node->disproof = SumChildrenDisproof(node);
        } else {
            node->proof = SumChildrenProof(node);
            node->disproof = MinChildrenDisproof(node);
        }
        if (node->proof == 0 && node->disproof == 0)
            errorBox(" SetProofAndDisproofNumbers  node->proof==0&&node->disproof==0 ", node->type);
    } else if (node->evaluated) {
        switch (node->value) {
        case _v_false:
            node->proof = kInfinity;
            node->disproof = 0;
            break;
        case _v_true:
            node->proof = 0;
            node->disproof = kInfinity;
            break;
        case _v_unknown:
            node->proof = 1;
            node->disproof = 1;
            break;
        default: errorBox(" SetProofAndDisproofNumbers  node->value our of range ", 1);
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
                const char* emptyText) {
    PNNode* p = node->child;
    if (!p) {
        errorBox(emptyText, 1);
        return 0;
    }
    int sum = 0;
    for (; p; p = p->right) {
        if (p->*other == 0) return kInfinity;
        sum += p->*number;
        if (sum > kInfinity) sum = kInfinity;
    }
    return sum;
}

int minChildren(PNNode* node, int32_t PNNode::*number, int checkCode, const char* emptyText) {
    PNNode* p = node->child;
    if (!p) {
        errorBox(emptyText, 1);
        return 0;
    }
    int least = INT_MAX;
    for (; p; p = p->right) {
        checkNote(checkCode, p);
        if (p->*number < least) least = p->*number;
    }
    return least;
}

} // namespace

int SumChildrenProof(PNNode* node) {
    return sumChildren(node, &PNNode::proof, &PNNode::disproof, "  SumChildrenProof p==NULL");
}

int SumChildrenDisproof(PNNode* node) {
    return sumChildren(node, &PNNode::disproof, &PNNode::proof, "  SumChildrenDisproof p==NULL");
}

int MinChildrenProof(PNNode* node) {
    return minChildren(node, &PNNode::proof, 4, "  MinChildrenProof p==NULL");
}

int MinChildrenDisproof(PNNode* node) {
    return minChildren(node, &PNNode::disproof, 6, "  MinChildrenDisproof p==NULL");
}

int checkNote(int code, PNNode* node) {
    const char* fault = nullptr;
    if (!node)
        fault = " checkNote note  note==NULL ";
    else if (node->proof == 0 && node->disproof != kInfinity)
        fault = " checkNote note  proof==0 disproof!=10000  ";
    else if (node->disproof == 0 && node->proof != kInfinity)
        fault = " checkNote note  disproof==0 proof!=10000  ";
    else if (!nodeOnBoard(node))
        fault = " checkNoteError  x<0||y<0||x>14||y>14 ";
    if (!fault) return 0;
    errorBox(fault, code);
    return 1;
}

void FreeTree(PNNode* node) {
    // Read as a binary tree (child to the left, brother to the right): a node
    // with a child is rotated so that its child takes its place, and a node
    // without one is released. No stack, however deep or wide the tree.
    while (node) {
        if (PNNode* child = node->child) {
            node->child = child->right;
            child->right = node;
            node = child;
        } else {
            PNNode* next = node->right;
            freeNode(node);
            node = next;
        }
    }
}

const char* TypeName(int type) {
    if (type == kOrNode) return "or";
    if (type == kAndNode) return "and";
    return "type unknown";
}

} // namespace zellmar
