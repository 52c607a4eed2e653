/*
 * Runs the proof-number loop on a tree whose nodes each carry a move (x, y, colour) and proof and
 * disproof numbers. Between steps the board holds only the real position. SelectMostProving lays
 * the stones of its path on the way down, DevelopNode expands and evaluates the chosen leaf, and
 * UpdateAncestors lifts the stones again while recomputing numbers and subtree counts up to the
 * root. ReportRootChildren ranks the root's children into the _5.best fields, shows hints in play,
 * and sets stop once the time budget is used up.
 */
#include "search/pn_search.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/colour.h"
#include "core/game_record.h"
#include "core/job_control.h"
#include "core/point_text.h"
#include "core/report.h"
#include "search/dump.h"

namespace zellmar {

namespace {

// The side to move at the root is the other colour than the root's stone.
bool turnMatchesRoot(const PNNode* root) {
    const int c = root->data[2];
    return (c == blackchess || c == whitechess) && _5.position.turn == OPPOSE(c);
}

// Nodes whose point is off the board leave the board untouched.
void setStone(const PNNode* node, uint8_t content) {
    if (onBoard(node->data[0], node->data[1]))
        _5.position.cell(node->data[0], node->data[1]) = content;
}

// Takes the stones of the path from node up to the root off the board.
void clearPath(const PNNode* node) {
    for (; node; node = node->parent) setStone(node, 0);
}

struct RankingEntry {
    int32_t key;
    int32_t proof;
    int32_t disproof;
    int8_t x;
    int8_t y;
};

// A settled child shows its outcome, worded by the root's type. Otherwise the key is written into
// the caller's buffer, which must outlive the returned pointer.
const char* verdict(const RankingEntry& e, bool orRoot, char (&number)[16]) {
    if (e.proof == 0) return orRoot ? "黑胜" : "白败";
    if (e.disproof == 0) return orRoot ? "黑败" : "白胜";
    std::snprintf(number, sizeof number, "%d", e.key);
    return number;
}

} // namespace

namespace {
// A limit of 0 means the node count never ends the search.
uint32_t searchNodeLimit = 0;
} // namespace

void setSearchNodeLimit(uint32_t nodes) {
    searchNodeLimit = nodes;
}

void ProofNumberSearch(PNNode* root) {
    // The node count starts from the root's subtree, so a reused tree counts toward the limit.
    _5.pnnode = root->nodenumofsubtree;
    AppendLog("NP..\r\n");
    if (!turnMatchesRoot(root)) errorBox(" inter pn _5.turn!=root->data[2]", 4);
    // A reused root has already been evaluated and keeps its numbers.
    if (!root->evaluated) {
        EvaluateNode(root);
        SetProofAndDisproofNumbers(root);
    }
    ReportRootChildren(root, 1);
    _5.rootProof = root->proof;
    _5.rootDisproof = root->disproof;
    // failures counts consecutive steps that added no child. The loop gives up once that count
    // exceeds the node count at the start of the step.
    uint32_t failures = 0;
    while (root->proof != 0 && root->disproof != 0 && _5.memoryOk == 1) {
        const uint32_t startCount = _5.pnnode;
        ReportRootChildren(root, 1);
        if (!turnMatchesRoot(root)) errorBox(" inter pn _5.turn!=root->data[2]", 3);
        if (_5.stop != 0) break;
        if (searchNodeLimit != 0 && _5.pnnode >= searchNodeLimit) break;
        PNNode* mostProvingNode = SelectMostProving(root);
        if (!mostProvingNode) {
            errorBox(" ProofNumberSearch mostProvingNode==NULL  ", 1);
            break;
        }
        const int added = DevelopNode(mostProvingNode);
        UpdateAncestors(mostProvingNode, added);
        if (added > 0) {
            failures = 0;
        } else if (++failures > startCount) {
            AppendLog("ProofNumberSearch:DevelopNode failed all,so break out\r\n");
            break;
        }
        _5.rootProof = root->proof;
        _5.rootDisproof = root->disproof;
        // After each step the global node count must equal the root's subtree count, and a
        // mismatch is reported with both values.
        if (_5.pnnode != root->nodenumofsubtree) {
            errorBox(" ProofNumberSearch _5.pnnode ", static_cast<long>(_5.pnnode));
            errorBox(" ProofNumberSearch  root->nodenumofsubtree",
                     static_cast<long>(root->nodenumofsubtree));
        }
    }
    ReportRootChildren(root, 2);
    busySeconds = 0;
    if (root->proof == 0)
        root->value = _v_true;
    else if (root->disproof == 0)
        root->value = _v_false;
    else
        root->value = _v_unknown;
}

PNNode* SelectMostProving(PNNode* root) {
    PNNode* node = root;
    for (;;) {
        // Every node on the path, the root's last move and the returned leaf included, gets its
        // stone. UpdateAncestors later lifts those stones again.
        setStone(node, static_cast<uint8_t>(node->data[2]));
        if (node->expanded != _bool_true) return node;
        if (node->proof == 0) errorBox(" SelectMostProving node->proof==0  ", 1);
        PNNode* choice = nullptr;
        for (PNNode* p = node->child; p; p = p->right) {
            bool qualifies = false;
            // At an OR node, the next node is a child whose proof number equals the node's and
            // that is not disproved. At an AND node it is a child whose disproof number equals the
            // node's and that is not proved. Among qualifying children, the smallest subtree wins,
            // and the earlier child wins a tie.
            if (node->type == kOrNode) {
                if (p->proof < node->proof)
                    errorBox(" SelectMostProving node->proof>p->proof  ", 1);
                qualifies = p->proof == node->proof && p->disproof != 0;
            } else if (node->type == kAndNode) {
                qualifies = p->disproof == node->disproof && p->proof != 0;
            }
            if (qualifies && (!choice || p->nodenumofsubtree < choice->nodenumofsubtree))
                choice = p;
        }
        if (!choice) {
            errorBox(" SelectMostProving tempp==NULL  ", 1);
            // The caller gets no node to expand, so nothing would lift the
            // stones of this descent again.
            clearPath(node);
            print_layer_up(node->child);
            errorBox(" SelectMostProving node==NULL  ", 1);
            return nullptr;
        }
        if (node->type == kOrNode && choice->proof != node->proof)
            errorBox(" SelectMostProving node->type==or&&tempp->proof!=node->proof", 1);
        if (node->type == kAndNode && choice->disproof != node->disproof)
            errorBox(" SelectMostProving node->type==and&&tempp->disproof!=node->disproof", 1);
        if (choice->parent != node) errorBox(" SelectMostProving tempp->parent!=node", 1);
        if (choice->proof == 0 || choice->disproof == 0)
            errorBox(" SelectMostProving tempp->proof==0||tempp->disproof==0", 1);
        node = choice;
    }
}

// Returns the number of children evaluated, or 0 when generation left the node unexpanded.
int DevelopNode(PNNode* node) {
    GenerateAllChildren(node);
    if (node->expanded == _bool_true) {
        int children = 0;
        for (PNNode* p = node->child; p; p = p->right) {
            EvaluateNode(p);
            SetProofAndDisproofNumbers(p);
            ++children;
        }
        return children;
    }
    errorBox(" DevelopNode   !(node->expanded==_bool_true)", 4);
    AppendLog("DevelopNode:expanded failure \r\n");
    return 0;
}

// The walk starts at the expanded leaf itself, so its numbers come from its new children. Example:
// a leaf at depth 3 that gained 12 children adds 12 to its own subtree count and to each of its 3
// ancestors.
void UpdateAncestors(PNNode* node, int added) {
    for (; node; node = node->parent) {
        setStone(node, 0);
        SetProofAndDisproofNumbers(node);
        node->nodenumofsubtree += static_cast<uint32_t>(added);
    }
}

void ReportRootChildren(PNNode* root, int mode) {
    // The ranking is built only for the play command and only when the root has children.
    if (computeCommand != WM_USER_PLAY || !root->child) return;
    checkNote(1, root);

    // Every child stands on its own empty point, so there are at most 225.
    RankingEntry entries[kBoardSize * kBoardSize];
    int count = 0;
    const bool blackToMove = _5.position.turn == blackchess;
    for (PNNode* p = root->child; p && count < kBoardSize * kBoardSize; p = p->right) {
        checkNote(2, p);
        // The key is the disproof number when Black moves and the proof number otherwise. The sort
        // puts the largest key first.
        entries[count++] = {blackToMove ? p->disproof : p->proof, p->proof, p->disproof, p->data[0],
                            p->data[1]};
    }
    // Equal keys keep the children's order, which is the candidates' order
    // of value, so the better-valued point wins a tie. An insertion sort is
    // stable without the buffer std::stable_sort would allocate on every step.
    for (int i = 1; i < count; ++i) {
        const RankingEntry e = entries[i];
        int j = i;
        for (; j > 0 && entries[j - 1].key < e.key; --j) entries[j] = entries[j - 1];
        entries[j] = e;
    }
    const RankingEntry& best = entries[0];
    _5.bestKey = best.key;
    _5.bestProof = best.proof;
    _5.bestDisproof = best.disproof;
    _5.bestX = best.x;
    _5.bestY = best.y;

    const bool tick = secondTick == 1;
    std::string list;
    // The text list is built only on a timer tick or at the final report (mode 2).
    if (tick || mode == 2) {
        const bool orRoot = root->type == kOrNode;
        for (int i = 0; i < count; ++i) {
            char number[16];
            list += format("%c%c[%s] ", columnLetter(entries[i].x), rowChar(entries[i].y),
                           verdict(entries[i], orRoot, number));
        }
    }
    if (!turnMatchesRoot(root)) errorBox(" inter pn _5.turn!=root->data[2]", 2);
    if (tick) {
        // Cleared before the hint goes out, so that a tick arriving while it
        // is shown asks for the next line.
        secondTick = 0;
        setHint(
            format("[提示]:计算机在思考中，，P %d D %d，用时%d/%d秒，产生节点数%d，\r\n当前%s棋的"
                   "最佳下子列表:%s  ",
                   _5.rootProof, _5.rootDisproof, busySeconds.load(), _5.killTime.load(),
                   static_cast<int>(_5.pnnode), colourName(_5.position.turn), list.c_str()));
    }
    if (mode == 2) {
        setHint("");
        AppendLog(format("BEST POINTS(%s):%s,the best is %c%c\r\n", colourName(_5.position.turn),
                         list.c_str(), columnLetter(static_cast<int8_t>(_5.bestX)),
                         rowChar(static_cast<int8_t>(_5.bestY))));
    }
    // Going over the time budget sets stop, which the search loop reads at the start of its next
    // step.
    if (busySeconds > _5.killTime) _5.stop = 1;
}

} // namespace zellmar
