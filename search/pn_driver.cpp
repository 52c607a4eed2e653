/*
 * Runs an incremental proof-number search for the position after the last move. A kept tree lives
 * in _5.npRootCorrent, together with the move count it was rooted at (npRootStep) and a copy of
 * the move list (npSteps). When the game has continued along that list, findroot walks the kept
 * tree down the new moves, the matching node becomes the root, and the rest of the old tree is
 * freed. Otherwise a fresh root is built for the last move. The root's value after the search is
 * the result.
 */
#include "search/pn_driver.h"

#include "core/colour.h"
#include "core/game_record.h"
#include "core/point_text.h"
#include "core/report.h"
#include "search/move_policy.h"
#include "search/pn_search.h"

namespace zellmar {

namespace {

bool sameMove(const PNNode* node, const MoveRecord& m) {
    // data[0], data[1] and data[2] hold the node's x, y and colour. The bytes are compared as
    // unsigned values against the move record.
    return static_cast<uint8_t>(node->data[0]) == m.x &&
           static_cast<uint8_t>(node->data[1]) == m.y && node->data[2] == m.color;
}

// Takes node out of its parent's child list; the rest of the tree no longer
// reaches it.
void cutFromParent(PNNode* node) {
    PNNode* parent = node->parent;
    // A first child is unlinked by pointing the parent at its right sibling. Any other node is
    // unlinked by scanning the siblings for the one whose right pointer is this node.
    if (parent && parent->child == node) {
        parent->child = node->right;
    } else {
        PNNode* brother = parent ? parent->child : nullptr;
        while (brother && brother->right != node) brother = brother->right;
        if (brother)
            brother->right = node->right;
        else
            errorBox(" PNSolveInc:l_brother->right==subtree failed", 1);
    }
    // Both links are cleared so the node refers to nothing of the tree about to be freed.
    node->parent = nullptr;
    node->right = nullptr;
}

// The kept tree's node of the last move, cut loose from the rest of the old
// tree (which is released), or null when the game left the tree.
PNNode* reuseKeptTree() {
    // The tree is reused only when one exists, the game has not gone back before the tree's root
    // step, and the moves up to that step are unchanged.
    if (_5.npRootStep <= 0 || _5.position.moveCount < _5.npRootStep || !SameMoveList())
        return nullptr;
    // The search starts at the kept root with step npRootStep. Example: a root at move 20 with the
    // game now at move 22 matches move 20 at the root, then moves 21 and 22 among its descendants.
    PNNode* node = findroot(_5.npRootCorrent, nullptr, _5.npRootStep);
    if (!node) return nullptr;
    AppendLog("PNSolveInc: findroot   subtree        \r\n");
    if (node != _5.npRootCorrent) {
        cutFromParent(node);
        FreeTree(_5.npRootCorrent);
    }
    _5.npRootCorrent = node;
    _5.npRootStep = _5.position.moveCount;
    SaveMoveList();
    return node;
}

PNNode* freshRoot(int colour) {
    releaseSearchTree();
    _5.pnnode = 0;
    int rootColour = colour;
    // The root stands for the last move, so its stone is the colour opposite to the one to move. A
    // white stone makes an OR node.
    if (colour == blackchess) {
        rootColour = whitechess;
    } else if (colour == whitechess) {
        rootColour = blackchess;
    } else {
        errorBox(" PNSolveInc:color1 error", 1);
    }
    PNNode* root = allocNode();
    if (!root) {
        errorBox(" PN_for_black_solution    内存开辟失败。。  ", 1);
        return nullptr;
    }
    _5.npRootStep = _5.position.moveCount;
    SaveMoveList();
    // Moves are numbered from 1, so moves[moveCount] is the last move played.
    const MoveRecord& last = _5.position.moves[_5.position.moveCount];
    root->data[0] = static_cast<int8_t>(last.x);
    root->data[1] = static_cast<int8_t>(last.y);
    root->data[2] = static_cast<int8_t>(rootColour);
    root->type = rootColour == whitechess ? kOrNode : kAndNode;
    root->nodenumofsubtree = 1;
    _5.npRootCorrent = root;
    AppendLog(format("PNSolveInc: ROOT[(%c,%c)-%s]  \n", columnLetter(root->data[0]),
                     rowChar(root->data[1]), TypeName(root->type)));
    return root;
}

} // namespace

int PNSolveInc(int colour) {
    // Without a last move there is no root to search from.
    const int last = _5.position.moveCount;
    // Without this check, a last move outside the list or off the board would index past the
    // arrays below.
    if (last < 1 || last >= kMoveListSize ||
        !onBoard(_5.position.moves[last].x, _5.position.moves[last].y))
        return _v_unknown;
    {
        // The quiet check lives in its own scope, so its policy is gone before the tree search
        // starts. yieldToStop lets a stop request cut its threat search short.
        MovePolicy check(_5.position, gameStopSignals());
        check.threats().yieldToStop(true);
        int32_t x = -1, y = -1;
        if (check.winSearch(colour, OPPOSE(colour), kWinCheck, x, y))
            errorBox(" bug PNSolve    leafSolve有结果，为什么还要pn??", 1);
    }

    PNNode* root = reuseKeptTree();
    if (!root) root = freshRoot(colour);
    if (!root) return _v_unknown;

    // The search lifts the stone of the last move; it goes back as it was,
    // whatever colour the root was given.
    const int rx = root->data[0], ry = root->data[1];
    const uint8_t lastStone = _5.position.cell(rx, ry);
    ProofNumberSearch(root);
    _5.position.cell(rx, ry) = lastStone;
    reporter().repaintBoard();

    const int result = root->value;
    if (result == _v_true)
        AppendLog("PNSolveInc:result is true,黑棋胜利!白棋失败!\r\n");
    else if (result == _v_false)
        AppendLog("PNSolveInc:result is false,黑棋失败!白棋胜利!\r\n");
    else
        AppendLog("PNSolveInc:result is unknown,未见分晓!\r\n");
    reporter().repaintBoard();
    if (_5.memoryOk == 0) errorBox(" PN_for_black_solution    内存资源用完", 1);
    return result;
}

// At each level, findroot scans the sibling list for the move of the current step. A match
// descends to that node's children and moves on to the next step. It returns the deepest match
// once the step passes moveCount, and null when a sibling list runs out first.
PNNode* findroot(PNNode* node, PNNode* found, int step) {
    if (step == _5.position.moveCount + 1) return found;
    while (node) {
        const MoveRecord& m = _5.position.moves[step];
        if (sameMove(node, m)) {
            AppendLog(format("findroot:%d [%c%c-%s] \r\n", step, columnLetter(node->data[0]),
                             rowChar(node->data[1]), colourName(m.color)));
            found = node;
            if (++step == _5.position.moveCount + 1) return found;
            node = node->child;
        } else {
            node = node->right;
        }
    }
    return nullptr;
}

int SameMoveList() {
    // Only the moves up to npRootStep are compared, and the index is also bounded by the list
    // size.
    for (int i = 1; i <= _5.npRootStep && i < kMoveListSize; ++i)
        if (!(_5.position.moves[i] == _5.npSteps[i])) return 0;
    return 1;
}

void SaveMoveList() {
    for (int i = 1; i <= _5.position.moveCount && i < kMoveListSize; ++i)
        _5.npSteps[i] = _5.position.moves[i];
}

void releaseSearchTree() {
    FreeTree(_5.npRootCorrent);
    // An npRootStep of 0 makes reuseKeptTree refuse the tree, so the next search builds a fresh
    // root.
    _5.npRootCorrent = nullptr;
    _5.npRootStep = 0;
}

} // namespace zellmar
