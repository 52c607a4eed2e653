/*
 * Runs the proof-number search for Black on the shared board pos_ and keeps the tree between
 * calls. solve checks that the direct win search finds nothing, then either reuses the kept
 * subtree when the game followed it or builds a one-node root from the last move. Each step
 * descends to the most-proving leaf, putting every node's stone on pos_, and develops it with
 * candidate points and a win check per child. It then climbs back, lifting those stones and
 * recomputing numbers and subtree sizes. reportProgress ranks the root's children, reports them
 * and raises the stop flag once time runs out.
 */
#include "search/proof_number_search.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/colour.h"
#include "core/line_analysis.h"
#include "core/point_text.h"
#include "core/report.h"
#include "search/dump.h"
#include "search/move_policy.h"
#include "search/point_values.h"

namespace zellmar {

namespace {

bool sameMove(const PNNode* node, const MoveRecord& m) {
    return static_cast<uint8_t>(node->x) == m.x && static_cast<uint8_t>(node->y) == m.y &&
           node->colour == m.color;
}

} // namespace

bool ProofNumberSearch::stopRequested() const {
    // A null stop pointer leaves only the other limits to end a run.
    return run_.stop && run_.stop->load(std::memory_order_relaxed) != 0;
}

// The side to move at the root is the other colour than the root's stone.
bool ProofNumberSearch::turnMatchesRoot(const PNNode* root) const {
    const int c = root->colour;
    return (c == blackchess || c == whitechess) && pos_.turn == OPPOSE(c);
}

void ProofNumberSearch::setStone(const PNNode* node, uint8_t content) {
    if (onBoard(node->x, node->y)) pos_.cell(node->x, node->y) = content;
}

// Takes the stones of the path from node up to the root off the board.
void ProofNumberSearch::clearPath(const PNNode* node) {
    for (; node; node = node->parent) setStone(node, 0);
}

// Takes node out of its parent's child list; the rest of the tree no longer
// reaches it.
void ProofNumberSearch::cutFromParent(PNNode* node) {
    PNNode* parent = node->parent;
    // node is unlinked from the front or the middle of the brother list; if it is not found, that
    // is reported and node is detached anyway.
    if (parent && parent->child == node) {
        parent->child = node->next;
    } else {
        PNNode* brother = parent ? parent->child : nullptr;
        while (brother && brother->next != node) brother = brother->next;
        if (brother)
            brother->next = node->next;
        else
            report_.errorBox(" PNSolveInc:l_brother->right==subtree failed", 1);
    }
    node->parent = nullptr;
    node->next = nullptr;
}

// The kept tree's node of the last move, cut loose from the rest of the old
// tree (which is released), or null when the game left the tree.
PNNode* ProofNumberSearch::reuseKeptTree() {
    // Reuse needs a kept tree, a game no shorter than when it was kept, and the first keptStep_
    // moves unchanged.
    if (keptStep_ <= 0 || pos_.moveCount < keptStep_ || !keptMovesMatch()) return nullptr;
    // Example: kept at step 10 and now at move 12, moves 10, 11 and 12 are matched on three levels
    // from keptRoot_; at move 10 itself, keptRoot_ is returned.
    PNNode* node = findRoot(keptRoot_, nullptr, keptStep_);
    if (!node) return nullptr;
    report_.note("PNSolveInc: findroot   subtree        ");
    // A deeper match is cut out first, so that releasing the old root does not free it.
    if (node != keptRoot_) {
        cutFromParent(node);
        pool_.releaseTree(keptRoot_);
    }
    // Its subtree, sizes and evaluations stay; search takes treeNodes_ from its subtreeSize.
    keptRoot_ = node;
    keptStep_ = pos_.moveCount;
    keepMoves();
    return node;
}

PNNode* ProofNumberSearch::freshRoot(int colour) {
    releaseTree();
    treeNodes_ = 0;
    // The root carries the opponent's stone, so colour is the side to move at it; an invalid
    // colour is reported and used as it is.
    int rootColour = colour;
    if (colour == blackchess) {
        rootColour = whitechess;
    } else if (colour == whitechess) {
        rootColour = blackchess;
    } else {
        report_.errorBox(" PNSolveInc:color1 error", 1);
    }
    PNNode* root = pool_.allocate();
    if (!root) {
        report_.errorBox(" PN_for_black_solution    内存开辟失败。。  ", 1);
        return nullptr;
    }
    keptStep_ = pos_.moveCount;
    keepMoves();
    const MoveRecord& last = pos_.lastMove();
    root->x = static_cast<int8_t>(last.x);
    root->y = static_cast<int8_t>(last.y);
    root->colour = static_cast<int8_t>(rootColour);
    // A White stone means Black to move, which makes the root an OR node.
    root->type = rootColour == whitechess ? kOrNode : kAndNode;
    root->subtreeSize = 1;
    keptRoot_ = root;
    report_.note(format("PNSolveInc: ROOT[(%c,%c)-%s]  ", columnLetter(root->x, &report_),
                        rowChar(root->y, &report_), typeName(root->type)),
                 LineEnd::Lf);
    return root;
}

int ProofNumberSearch::solve(int colour, const ProofSearchRun& run) {
    run_ = run;
    // Without a last move there is no root to search from.
    const int last = pos_.moveCount;
    // The last move sits at index moveCount, so there must be at least one.
    if (last < 1 || last >= kMoveListSize || !onBoard(pos_.moves[last].x, pos_.moves[last].y))
        return kUnsettled;
    {
        MovePolicy check(pos_, report_, {run_.stop, run_.abortThreats});
        check.threats().yieldToStop(true);
        int32_t x = -1, y = -1;
        // A win found here is only reported in an error box; the proof-number search still runs.
        if (check.winSearch(colour, OPPOSE(colour), kWinCheck, x, y))
            report_.errorBox(" bug PNSolve    leafSolve有结果，为什么还要pn??", 1);
    }

    PNNode* root = reuseKeptTree();
    if (!root) root = freshRoot(colour);
    if (!root) return kUnsettled;

    // The search lifts the stone of the last move; it goes back as it was,
    // whatever colour the root was given.
    const int rx = root->x, ry = root->y;
    // The descent puts the root's stone down and the climb sets its cell to 0, so the cell is
    // saved and restored around the search.
    const uint8_t lastStone = pos_.cell(rx, ry);
    search(root);
    pos_.cell(rx, ry) = lastStone;
    report_.repaintBoard();

    const int result = root->value;
    if (result == kBlackWins)
        report_.note("PNSolveInc:result is true,黑棋胜利!白棋失败!");
    else if (result == kBlackLoses)
        report_.note("PNSolveInc:result is false,黑棋失败!白棋胜利!");
    else
        report_.note("PNSolveInc:result is unknown,未见分晓!");
    report_.repaintBoard();
    if (!memoryOk_) report_.errorBox(" PN_for_black_solution    内存资源用完", 1);
    return result;
}

PNNode* ProofNumberSearch::findRoot(PNNode* node, PNNode* found, int step) {
    // Past the last move, the walk ends with the deepest node matched.
    if (step == pos_.moveCount + 1) return found;
    while (node) {
        const MoveRecord& m = pos_.moves[step];
        // A match goes one level down for the next move and a miss goes to the next brother; a
        // level without the move yields null.
        if (sameMove(node, m)) {
            report_.note(format("findroot:%d [%c%c-%s] ", step, columnLetter(node->x, &report_),
                                rowChar(node->y, &report_), colourName(m.color)));
            found = node;
            if (++step == pos_.moveCount + 1) return found;
            node = node->child;
        } else {
            node = node->next;
        }
    }
    return nullptr;
}

bool ProofNumberSearch::keptMovesMatch() const {
    for (int i = 1; i <= keptStep_ && i < kMoveListSize; ++i)
        if (!(pos_.moves[i] == keptMoves_[i])) return false;
    return true;
}

void ProofNumberSearch::keepMoves() {
    for (int i = 1; i <= pos_.moveCount && i < kMoveListSize; ++i) keptMoves_[i] = pos_.moves[i];
}

void ProofNumberSearch::releaseTree() {
    pool_.releaseTree(keptRoot_);
    keptRoot_ = nullptr;
    keptStep_ = 0;
}

void ProofNumberSearch::reset() {
    releaseTree();
    run_ = ProofSearchRun{};
    treeNodes_ = 0;
    memoryOk_ = true;
    rootProof_ = rootDisproof_ = 0;
    best_ = BestChild{};
}

void ProofNumberSearch::adoptTree(PNNode* root, int step) {
    // The tree becomes the kept one for step, with the current moves recorded, so a later solve
    // can follow the game from it.
    keptRoot_ = root;
    keptStep_ = step;
    keepMoves();
}

void ProofNumberSearch::search(PNNode* root) {
    // A reused root brings its size; the two counts must stay equal, which the loop checks.
    treeNodes_ = root->subtreeSize;
    report_.note("NP..");
    if (!turnMatchesRoot(root)) report_.errorBox(" inter pn _5.turn!=root->data[2]", 4);
    // A reused root is already evaluated and keeps its numbers.
    if (!root->evaluated) {
        evaluate(root);
        setProofNumbers(root, report_);
    }
    reportProgress(root, false);
    rootProof_ = root->proof;
    rootDisproof_ = root->disproof;
    uint32_t failures = 0;
    while (root->proof != 0 && root->disproof != 0 && memoryOk_) {
        const uint32_t startCount = treeNodes_;
        reportProgress(root, false);
        if (!turnMatchesRoot(root)) report_.errorBox(" inter pn _5.turn!=root->data[2]", 3);
        if (stopRequested()) break;
        // 0 means no node limit.
        if (run_.nodeLimit != 0 && treeNodes_ >= run_.nodeLimit) break;
        PNNode* mostProvingNode = selectMostProving(root);
        if (!mostProvingNode) {
            report_.errorBox(" ProofNumberSearch mostProvingNode==NULL  ", 1);
            break;
        }
        const int added = develop(mostProvingNode);
        // Runs even when nothing was added, since it also lifts the stones the descent put down;
        // kNoMoveLeft is passed as 0 so no size shrinks.
        updateAncestors(mostProvingNode, std::max(added, 0));
        // A node whose mover has no move stays the most-proving one with the
        // same numbers: every further step would fail on it the same way.
        if (added > 0) {
            failures = 0;
        } else if (added == kNoMoveLeft || ++failures > startCount) {
            report_.note("ProofNumberSearch:DevelopNode failed all,so break out");
            break;
        }
        rootProof_ = root->proof;
        rootDisproof_ = root->disproof;
        if (treeNodes_ != root->subtreeSize) {
            report_.errorBox(" ProofNumberSearch _5.pnnode ", static_cast<long>(treeNodes_));
            report_.errorBox(" ProofNumberSearch  root->nodenumofsubtree",
                             static_cast<long>(root->subtreeSize));
        }
    }
    reportProgress(root, true);
    // The next search of the same job has its own time.
    if (run_.clock.seconds) *run_.clock.seconds = 0;
    // proof 0 means Black wins from the root and disproof 0 that he loses, whichever side moves
    // there.
    if (root->proof == 0)
        root->value = kBlackWins;
    else if (root->disproof == 0)
        root->value = kBlackLoses;
    else
        root->value = kUnsettled;
}

PNNode* ProofNumberSearch::selectMostProving(PNNode* root) {
    PNNode* node = root;
    for (;;) {
        // Every node on the way, root and leaf included, puts its stone on pos_, so the leaf is
        // expanded on the board its path leads to.
        setStone(node, static_cast<uint8_t>(node->colour));
        if (!node->expanded) return node;
        if (node->proof == 0) report_.errorBox(" SelectMostProving node->proof==0  ", 1);
        PNNode* choice = nullptr;
        for (PNNode* p = node->child; p; p = p->next) {
            bool qualifies = false;
            if (node->type == kOrNode) {
                if (p->proof < node->proof)
                    report_.errorBox(" SelectMostProving node->proof>p->proof  ", 1);
                // At an OR node, the wanted child carries the node's proof number and is not
                // disproved; an AND node looks at disproof numbers the same way.
                qualifies = p->proof == node->proof && p->disproof != 0;
            } else if (node->type == kAndNode) {
                qualifies = p->disproof == node->disproof && p->proof != 0;
            }
            // Ties go to the smallest subtree, then to list order: sizes 7, 3, 3 pick the second
            // child.
            if (qualifies && (!choice || p->subtreeSize < choice->subtreeSize)) choice = p;
        }
        if (!choice) {
            report_.errorBox(" SelectMostProving tempp==NULL  ", 1);
            // The caller gets no node to expand, so nothing would lift the
            // stones of this descent again.
            clearPath(node);
            dumpLayersAbove(node->child);
            report_.errorBox(" SelectMostProving node==NULL  ", 1);
            return nullptr;
        }
        if (node->type == kOrNode && choice->proof != node->proof)
            report_.errorBox(" SelectMostProving node->type==or&&tempp->proof!=node->proof", 1);
        if (node->type == kAndNode && choice->disproof != node->disproof)
            report_.errorBox(" SelectMostProving node->type==and&&tempp->disproof!=node->disproof",
                             1);
        if (choice->parent != node) report_.errorBox(" SelectMostProving tempp->parent!=node", 1);
        if (choice->proof == 0 || choice->disproof == 0)
            report_.errorBox(" SelectMostProving tempp->proof==0||tempp->disproof==0", 1);
        node = choice;
    }
}

int ProofNumberSearch::develop(PNNode* node) {
    // No candidate point at all means the mover has no move there.
    if (!generateChildren(node)) return kNoMoveLeft;
    // A withdrawn expansion, one whose candidates all failed, or a node with a settled value
    // leaves expanded false, and 0 comes back.
    if (node->expanded) {
        int children = 0;
        for (PNNode* p = node->child; p; p = p->next) {
            // Children are evaluated before any of their stones is on the board; evaluate puts
            // each stone down and lifts it itself when it runs the win check.
            evaluate(p);
            setProofNumbers(p, report_);
            ++children;
        }
        return children;
    }
    report_.errorBox(" DevelopNode   !(node->expanded==_bool_true)", 4);
    report_.note("DevelopNode:expanded failure ");
    return 0;
}

void ProofNumberSearch::updateAncestors(PNNode* node, int added) {
    // Bottom-up, so each node is recomputed from children that are already current; each ancestor
    // also gains the new children in its size.
    for (; node; node = node->parent) {
        setStone(node, 0);
        setProofNumbers(node, report_);
        node->subtreeSize += static_cast<uint32_t>(added);
    }
}

PNNode* ProofNumberSearch::addChild(int x, int y, PNNode* previous, PNNode* parent) {
    // An off-board point leaves memoryOk_ alone, so generateChildren moves on to the next
    // candidate.
    if (!onBoard(x, y)) {
        report_.note(format("AddChildNode: x y  %d  %d  ", x, y), LineEnd::Lf);
        report_.errorBox(" AddChildNode  i<0||j<0||i>14||j>14", 1);
        return nullptr;
    }
    PNNode* node = pool_.allocate();
    if (!node) {
        report_.errorBox(" AddChildNode malloc rightT is NULL ,内存用完", 1);
        // This withdraws the expansion in generateChildren and ends the search loop.
        memoryOk_ = false;
        return nullptr;
    }
    ++treeNodes_;
    node->x = static_cast<int8_t>(x);
    node->y = static_cast<int8_t>(y);
    // The child's stone is the other colour than its parent's.
    if (parent->colour == blackchess || parent->colour == whitechess)
        node->colour = static_cast<int8_t>(OPPOSE(parent->colour));
    else
        report_.errorBox("  AddChildNode error,oouo,棋子颜色错误  ", 1);
    node->parent = parent;
    if (parent->type == kOrNode) {
        node->type = kAndNode;
    } else if (parent->type == kAndNode) {
        node->type = kOrNode;
    } else {
        report_.errorBox("  AddChildNode error,oouo,棋子类型错误  ", 1);
    }
    // The parent counts as expanded from its first child on; evaluate later sets the child's value
    // and size.
    parent->expanded = true;
    if (previous)
        previous->next = node;
    else
        parent->child = node;
    return node;
}

bool ProofNumberSearch::generateChildren(PNNode* node) {
    if (node->value != kUnsettled) {
        dumpLayersAbove(node);
        report_.errorBox(" GenerateAllChildren   (node->value!=_v_unknown)", 4);
        return true;
    }
    Candidates candidates;
    // The candidates are for the side that replies to the node's stone.
    selectCandidates(pos_, OPPOSE(node->colour), run_.width, candidates);
    if (candidates.count == 0) return false;
    PNNode* previous = nullptr;
    uint32_t added = 0;
    for (int i = 0; i < candidates.count; ++i) {
        PNNode* child = addChild(candidates.x[i], candidates.y[i], previous, node);
        if (child) {
            previous = child;
            ++added;
        } else if (!memoryOk_) {
            // A node with only some of its children would be judged on too few
            // moves (an and-node proved by the replies it happens to have), so
            // the expansion is withdrawn as a whole.
            pool_.releaseTree(node->child);
            node->child = nullptr;
            node->expanded = false;
            // addChild counted each added node, so the same number comes off here.
            treeNodes_ -= added;
            break;
        }
    }
    // Also reached after a withdrawal; true is still returned and develop then reports 0.
    if (!node->expanded) report_.errorBox(" GenerateAllChildren  node->expanded!=_bool_true", 1);
    return true;
}

void ProofNumberSearch::evaluate(PNNode* node) {
    ++evaluations_;
    node->evaluated = true;
    // Each evaluation starts unsettled with a subtree of one; an off-board node keeps that.
    node->value = kUnsettled;
    node->subtreeSize = 1;
    if (!onBoard(node->x, node->y)) return;
    const int x = node->x, y = node->y, colour = node->colour;
    const int other = OPPOSE(colour);
    // A five by the node's stone settles the node for that stone's colour.
    if (analysePoint(pos_, x, y, colour, other, &report_).code == kMakesFive) {
        if (colour == blackchess)
            node->value = kBlackWins;
        else if (colour == whitechess)
            node->value = kBlackLoses;
        else
            report_.errorBox(" EvaluateNode  cnode->data[2] our range", 1);
        return;
    }
    const uint8_t before = pos_.cell(x, y);
    // The stone stays down only for the reply side's single win search; the cell's earlier content
    // goes back after it.
    pos_.cell(x, y) = static_cast<uint8_t>(colour);
    int32_t wx = 0, wy = 0;
    MovePolicy check(pos_, report_, {run_.stop, run_.abortThreats});
    check.threats().yieldToStop(true);
    const int wins = check.winSearchOnce(other, colour, kWinCheck, wx, wy);
    pos_.cell(x, y) = before;
    // A win for the reply side means the node's stone loses: a Black stone gives kBlackLoses.
    if (!wins) return;
    if (colour == blackchess)
        node->value = kBlackLoses;
    else if (colour == whitechess)
        node->value = kBlackWins;
    else
        report_.errorBox(" EvaluateNode  cnode->data[2] our range", 1);
}

void ProofNumberSearch::rankRoot(const PNNode* root) {
    rankedCount_ = 0;
    const bool blackToMove = pos_.turn == blackchess;
    for (const PNNode* p = root->child; p && rankedCount_ < kBoardSize * kBoardSize; p = p->next)
        ranking_[rankedCount_++] = {blackToMove ? p->disproof : p->proof, p->proof, p->disproof,
                                    p->x, p->y};
    // Equal keys keep the children's order, which is the candidates' order
    // of value, so the better-valued point wins a tie. An insertion sort is
    // stable without the buffer std::stable_sort would allocate on every step.
    for (int i = 1; i < rankedCount_; ++i) {
        const RankedChild e = ranking_[i];
        int j = i;
        // Shifting while the earlier key is smaller sorts in descending order: keys 3, 7, 7 become
        // 7, 7, 3, with the 7s in child order.
        for (; j > 0 && ranking_[j - 1].key < e.key; --j) ranking_[j] = ranking_[j - 1];
        ranking_[j] = e;
    }
    // Without children, best_ keeps its earlier value.
    if (rankedCount_ == 0) return;
    const RankedChild& top = ranking_[0];
    best_ = {top.key, top.proof, top.disproof, top.x, top.y};
}

void ProofNumberSearch::reportProgress(PNNode* root, bool final) {
    // Without children nothing is reported, and the time check below is skipped too.
    if (!root->child) return;
    if (run_.forMove) {
        checkNode(1, root, report_);
        for (const PNNode* p = root->child; p; p = p->next) checkNode(2, p, report_);
        rankRoot(root);
        const bool tick = run_.clock.tick && *run_.clock.tick == 1;
        Ranking ranking;
        // The ranking is built only when it goes out: on a tick or at the end.
        if (tick || final) {
            ranking.colour = pos_.turn;
            ranking.blackToMove = root->type == kOrNode;
            ranking.moves.reserve(static_cast<size_t>(rankedCount_));
            for (int i = 0; i < rankedCount_; ++i) {
                const RankedChild& e = ranking_[i];
                ranking.moves.push_back({e.x, e.y, e.proof, e.disproof, e.key});
            }
        }
        if (!turnMatchesRoot(root)) report_.errorBox(" inter pn _5.turn!=root->data[2]", 2);
        if (tick) {
            // Cleared before the hint goes out, so that a tick arriving while it
            // is shown asks for the next line.
            *run_.clock.tick = 0;
            const int seconds = run_.clock.seconds ? run_.clock.seconds->load() : 0;
            report_.report(SearchProgress{rootProof_, rootDisproof_, seconds, run_.timeLimit,
                                          static_cast<int>(treeNodes_), ranking});
        }
        if (final) report_.report(SearchResult{std::move(ranking), best_.x, best_.y});
    } else if (final) {
        rankRoot(root);
    }
    // A negative timeLimit means no limit. Since reportProgress runs just before the loop's
    // stopRequested test, raising stop here ends the search in the same step.
    if (run_.timeLimit >= 0 && run_.clock.seconds && *run_.clock.seconds > run_.timeLimit &&
        run_.stop)
        *run_.stop = 1;
}

} // namespace zellmar
