/*
 * Checks the proof-number search tree one step at a time. The steps covered are the reducers that
 * combine children's proof and disproof numbers, setProofNumbers, checkNode's soundness rules,
 * building the tree with addChild and generateChildren, evaluate judging a node after its stone,
 * and the node pool's bound and releaseTree. Each test builds nodes with makeNode or the pool and
 * drives the shared pn() search. It then checks the resulting numbers and links, and the message
 * boxes and log lines the recording reporter collected. The tests release the trees they make, so
 * the pool's live-node count returns to where it started.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <pthread.h>

#include <string>
#include <vector>

#include "core/colour.h"
#include "core/move_list.h"
#include "engine/engine.h"
#include "search/pn_tree.h"
#include "search/point_values.h"
#include "tests/pn_helpers.h"
#include "tests/positions.h"
#include "tests/recording_reporter.h"

namespace zellmar {
namespace {

using testing::engine;
using testing::game;

using testing::pn;
using testing::runForMove;

using testing::children;
using testing::makeNode;
using testing::put;
using testing::ReporterScope;
using testing::SearchScope;
using testing::TempCurrentDirectory;

// A child's proof and disproof numbers as passed to makeNode.
struct Numbers {
    int proof;
    int disproof;
};

// A White root with Black children carrying the given numbers.
PNNode* rootWithChildren(const std::vector<Numbers>& kids) {
    // The root is White, which makes it an OR node (a White node dumps as "or"). Its Black
    // children go at (0,0), (1,0), ... so each has its own in-range point.
    PNNode* root = makeNode(nullptr, 7, 7, whitechess);
    int x = 0;
    for (const Numbers& n : kids) makeNode(root, x++, 0, blackchess, n.proof, n.disproof);
    return root;
}

TEST(PNReducers, SumsSaturateAndSettledChildrenDecide) {
    // Worked cases: "sums saturate" gives 5000+4000 = 9000, then +3000 = 12000, capped at 10000.
    // In "a disproved child after a saturated sum" the proof sum is already 10000 before the 10000
    // child, and the disproof sum is 2+2+0 = 4.
    const struct {
        const char* what;
        std::vector<Numbers> kids;
        int sumProof, sumDisproof, minProof, minDisproof;
    } cases[] = {
        {"plain", {{3, 4}, {2, 7}}, 5, 11, 2, 4},
        {"sums saturate", {{5000, 1}, {4000, 1}, {3000, 1}}, 10000, 3, 3000, 1},
        {"exactly infinity", {{9999, 1}, {1, 1}}, 10000, 2, 1, 1},
        {"a proved child", {{2, 3}, {0, 10000}, {5, 1}}, 7, 10000, 0, 1},
        {"a disproved child", {{1, 1}, {10000, 0}, {1, 1}}, 10000, 2, 1, 0},
        {"a disproved child after a saturated sum",
         {{9000, 2}, {9000, 2}, {10000, 0}},
         10000,
         4,
         9000,
         0},
    };
    for (const auto& c : cases) {
        ReporterScope scope;
        PNNode* root = rootWithChildren(c.kids);
        EXPECT_EQ(sumChildrenProof(root, scope.reporter), c.sumProof) << c.what;
        EXPECT_EQ(sumChildrenDisproof(root, scope.reporter), c.sumDisproof) << c.what;
        EXPECT_EQ(minChildrenProof(root, scope.reporter), c.minProof) << c.what;
        EXPECT_EQ(minChildrenDisproof(root, scope.reporter), c.minDisproof) << c.what;
        // Every child here is sound for checkNode: a zero proof comes with disproof 10000 and a
        // zero disproof with proof 10000. So no reducer may report anything.
        EXPECT_TRUE(scope.reporter.boxes().empty()) << c.what;
        // Releasing the tree keeps the pool's live count from growing across cases.
        pn().nodes().releaseTree(root);
    }
}

// A node without children gives 0 from every reducer. Each call raises exactly one box, naming the
// reducer, with caption "1".
TEST(PNReducers, ChildlessNodeAndUnsoundChildren) {
    ReporterScope scope;
    PNNode* leaf = makeNode(nullptr, 7, 7, whitechess);
    const struct {
        int (*reducer)(PNNode*, Reporter&);
        const char* text;
    } reducers[] = {
        {sumChildrenProof, "  SumChildrenProof p==NULL"},
        {sumChildrenDisproof, "  SumChildrenDisproof p==NULL"},
        {minChildrenProof, "  MinChildrenProof p==NULL"},
        {minChildrenDisproof, "  MinChildrenDisproof p==NULL"},
    };
    for (const auto& r : reducers) {
        // Clearing the reporter makes each reducer's box the only one checked.
        scope.reporter.clear();
        EXPECT_EQ(r.reducer(leaf, scope.reporter), 0) << r.text;
        ASSERT_EQ(scope.reporter.boxes().size(), 1u) << r.text;
        EXPECT_EQ(scope.reporter.boxes()[0].text, r.text);
        EXPECT_EQ(scope.reporter.boxes()[0].caption, "1");
    }
    pn().nodes().releaseTree(leaf);

    // The minimum reducers pass each child through checkNote (code 4 and 6)
    // and still count it.
    PNNode* root = rootWithChildren({{0, 5}, {3, 3}});
    scope.reporter.clear();
    // Child {0,5} has proof 0 without disproof 10000, so checkNote reports it, yet the minimums
    // still use it: min proof 0 and min disproof min(5,3) = 3.
    EXPECT_EQ(minChildrenProof(root, scope.reporter), 0);
    EXPECT_EQ(minChildrenDisproof(root, scope.reporter), 3);
    const auto boxes = scope.reporter.boxes();
    // One box per reducer, both raised by the first child; the sound {3,3} child adds none.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, " checkNote note  proof==0 disproof!=10000  ");
    EXPECT_EQ(boxes[0].caption, "4");
    EXPECT_EQ(boxes[1].caption, "6");
    pn().nodes().releaseTree(root);
}

// The White OR node takes min proof 2 and summed disproof 4+7 = 11. The Black AND node built next
// takes summed proof 3+2 = 5 and min disproof 4.
TEST(PNNumbers, FromChildrenOrFromTheNodesOwnValue) {
    ReporterScope scope;
    PNNode* orNode = rootWithChildren({{3, 4}, {2, 7}});
    setProofNumbers(orNode, scope.reporter);
    EXPECT_EQ(orNode->proof, 2);
    EXPECT_EQ(orNode->disproof, 11);
    PNNode* andNode = makeNode(nullptr, 7, 7, blackchess);
    makeNode(andNode, 1, 1, whitechess, 3, 4);
    makeNode(andNode, 2, 2, whitechess, 2, 7);
    setProofNumbers(andNode, scope.reporter);
    EXPECT_EQ(andNode->proof, 5);
    EXPECT_EQ(andNode->disproof, 4);
    pn().nodes().releaseTree(orNode);
    pn().nodes().releaseTree(andNode);

    // A childless node gets its numbers from its own value, overwriting the 55/66 it starts with.
    // kBlackLoses gives (10000,0), kBlackWins gives (0,10000) and kUnsettled gives (1,1). An
    // unevaluated node gets (1,1) whatever its value.
    const struct {
        int evaluated, value;
        Numbers expected;
    } leaves[] = {
        {1, kBlackLoses, {10000, 0}},
        {1, kBlackWins, {0, 10000}},
        {1, kUnsettled, {1, 1}},
        {0, kBlackWins, {1, 1}}, // not evaluated: the value is not read
    };
    for (const auto& c : leaves) {
        PNNode* n = makeNode(nullptr, 7, 7, whitechess, 55, 66);
        n->evaluated = c.evaluated;
        n->value = c.value;
        setProofNumbers(n, scope.reporter);
        EXPECT_EQ(n->proof, c.expected.proof) << c.evaluated << " " << c.value;
        EXPECT_EQ(n->disproof, c.expected.disproof) << c.evaluated << " " << c.value;
        pn().nodes().releaseTree(n);
    }
    EXPECT_TRUE(scope.reporter.boxes().empty());

    // A value outside the known ones leaves proof and disproof untouched and raises one box.
    PNNode* odd = makeNode(nullptr, 7, 7, whitechess, 55, 66);
    odd->value = 7;
    setProofNumbers(odd, scope.reporter);
    EXPECT_EQ(odd->proof, 55) << "an unknown value leaves the numbers";
    EXPECT_EQ(odd->disproof, 66);
    ASSERT_EQ(scope.reporter.boxes().size(), 1u);
    EXPECT_EQ(scope.reporter.boxes()[0].text,
              " SetProofAndDisproofNumbers  node->value our of range ");
    pn().nodes().releaseTree(odd);
}

// checkNode returns 1 and raises one box, captioned with the code it was given, for the first rule
// that fails, or returns 0 silently. The order shows in the cases: (7,7,0,0) fails the proof rule
// before the disproof rule, and (15,7,5,0) fails the disproof rule before the coordinate check.
TEST(PNCheckNote, FirstFailingRuleIsReportedWithTheCode) {
    const struct {
        bool null;
        int x, y, proof, disproof;
        const char* text; // null: sound
    } cases[] = {
        {true, 0, 0, 0, 0, " checkNote note  note==NULL "},
        {false, 7, 7, 0, 5, " checkNote note  proof==0 disproof!=10000  "},
        {false, 7, 7, 0, 0, " checkNote note  proof==0 disproof!=10000  "},
        {false, 7, 7, 5, 0, " checkNote note  disproof==0 proof!=10000  "},
        {false, 15, 7, 1, 1, " checkNoteError  x<0||y<0||x>14||y>14 "},
        {false, 7, -1, 1, 1, " checkNoteError  x<0||y<0||x>14||y>14 "},
        {false, 15, 7, 5, 0, " checkNote note  disproof==0 proof!=10000  "},
        {false, 7, 7, 0, 10000, nullptr},
        {false, 7, 7, 10000, 0, nullptr},
        {false, 14, 0, 1, 1, nullptr},
    };
    for (const auto& c : cases) {
        ReporterScope scope;
        // The null case passes no node at all, and the releaseTree call below then does nothing.
        PNNode* n = c.null ? nullptr : makeNode(nullptr, c.x, c.y, whitechess, c.proof, c.disproof);
        EXPECT_EQ(checkNode(17, n, scope.reporter), c.text ? 1 : 0) << (c.text ? c.text : "sound");
        const auto boxes = scope.reporter.boxes();
        if (c.text) {
            ASSERT_EQ(boxes.size(), 1u) << c.text;
            EXPECT_EQ(boxes[0].text, c.text);
            EXPECT_EQ(boxes[0].caption, "17");
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        pn().nodes().releaseTree(n);
    }
}

// addChild links a new node under a parent and sets its colour and type from the parent's. It also
// marks the parent expanded and counts the node in treeNodes.
TEST(PNAddChild, ColourTypeAndLinks) {
    ReporterScope scope;
    SearchScope search;
    // Roles as in a game the computer plays White.
    game().computerColor = whitechess;
    game().playerColor = blackchess;
    PNNode* root = makeNode(nullptr, 7, 7, whitechess);
    root->expanded = 0;
    // The count starts at 1 for the root, so two added children bring it to 3.
    pn().setTreeNodes(1);
    PNNode* a = pn().addChild(3, 4, nullptr, root);
    // Passing a as the previous brother appends b after it: root->child stays a, and a->next
    // becomes b.
    PNNode* b = pn().addChild(5, 6, a, root);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(root->child, a);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->next, nullptr);
    EXPECT_EQ(root->expanded, true);
    EXPECT_EQ(pn().treeNodes(), 3u);
    for (PNNode* c : {a, b}) {
        EXPECT_EQ(c->parent, root);
        // Each child takes the colour opposite its parent's. Under a White OR root that is Black
        // and kAndNode, and a child of those is White and kOrNode again.
        EXPECT_EQ(c->colour, blackchess);
        EXPECT_EQ(c->type, kAndNode);
        EXPECT_EQ(c->child, nullptr);
        EXPECT_EQ(c->expanded, 0);
        EXPECT_EQ(c->evaluated, 0);
        EXPECT_EQ(c->value, 0);
        EXPECT_EQ(c->proof, 0);
        EXPECT_EQ(c->subtreeSize, 0u);
    }
    EXPECT_EQ(a->x, 3);
    EXPECT_EQ(a->y, 4);
    // (0,14) is a corner, so it passes the range check of 0..14 on each coordinate.
    PNNode* grandchild = pn().addChild(0, 14, nullptr, a);
    ASSERT_NE(grandchild, nullptr);
    EXPECT_EQ(grandchild->colour, whitechess);
    EXPECT_EQ(grandchild->type, kOrNode);
    EXPECT_TRUE(scope.reporter.boxes().empty());
    pn().nodes().releaseTree(root);
}

// Out-of-range points give nullptr, a log line each and a box each. Nothing is linked, the count
// stays 1, and memoryOk stays set.
TEST(PNAddChild, BadPointColourOrTypeIsReported) {
    ReporterScope scope;
    PNNode* root = makeNode(nullptr, 7, 7, whitechess);
    pn().setTreeNodes(1);
    EXPECT_EQ(pn().addChild(15, 3, nullptr, root), nullptr);
    EXPECT_EQ(pn().addChild(2, -1, nullptr, root), nullptr);
    EXPECT_EQ(scope.reporter.log(), "AddChildNode: x y  15  3  \nAddChildNode: x y  2  -1  \n");
    ASSERT_EQ(scope.reporter.boxes().size(), 2u);
    EXPECT_EQ(scope.reporter.boxes()[0].text, " AddChildNode  i<0||j<0||i>14||j>14");
    EXPECT_EQ(scope.reporter.boxes()[0].caption, "1");
    EXPECT_EQ(root->child, nullptr);
    EXPECT_EQ(pn().treeNodes(), 1u);
    EXPECT_EQ(pn().memoryOk(), 1);

    scope.reporter.clear();
    // A parent with colour 0 still gets a child, but one with colour 0 and a box. A parent with
    // type 0 likewise gives a child with type 0.
    root->colour = 0;
    PNNode* noColour = pn().addChild(1, 1, nullptr, root);
    ASSERT_NE(noColour, nullptr);
    EXPECT_EQ(noColour->colour, 0);
    root->colour = whitechess;
    root->type = 0;
    PNNode* noType = pn().addChild(2, 2, noColour, root);
    ASSERT_NE(noType, nullptr);
    EXPECT_EQ(noType->type, 0);
    const auto boxes = scope.reporter.boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "  AddChildNode error,oouo,棋子颜色错误  ");
    EXPECT_EQ(boxes[1].text, "  AddChildNode error,oouo,棋子类型错误  ");
    EXPECT_EQ(boxes[1].caption, "1");
    pn().nodes().releaseTree(root);
}

// A budget of live()+1 leaves room for one node only. The second addChild fails the way a failed
// allocation does.
TEST(PNAddChild, ExhaustedBudgetIsAFailedAllocation) {
    ReporterScope scope;
    SearchScope search;
    PNNode* root = makeNode(nullptr, 7, 7, whitechess);
    pn().setTreeNodes(1);
    pn().nodes().setBudget(pn().nodes().live() + 1);
    PNNode* first = pn().addChild(1, 1, nullptr, root);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(scope.reporter.boxes().empty());
    EXPECT_EQ(pn().addChild(2, 2, first, root), nullptr);
    const auto boxes = scope.reporter.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, " AddChildNode malloc rightT is NULL ,内存用完");
    EXPECT_EQ(boxes[0].caption, "1");
    // The failure clears memoryOk. treeNodes is 2, the root and first, and first is left without a
    // brother.
    EXPECT_EQ(pn().memoryOk(), 0);
    EXPECT_EQ(pn().treeNodes(), 2u);
    EXPECT_EQ(first->next, nullptr);

    // Released nodes make room again, but memoryOk stays cleared.
    pn().nodes().releaseTree(first);
    // The child pointer would still point at the released node, so it is cleared before adding
    // again.
    root->child = nullptr;
    EXPECT_NE(pn().addChild(3, 3, nullptr, root), nullptr);
    // memoryOk is not set again by a later successful allocation.
    EXPECT_EQ(pn().memoryOk(), 0);
    pn().nodes().releaseTree(root);
}

TEST(PNEvaluate, FiveIsJudgedWithoutWinSearch) {
    // In each case the opponent holds a four of his own: a win search after
    // the stone would find his five and judge the node the wrong way.
    const struct {
        const char* what;
        int colour;
        int value;
    } cases[] = {
        {"Black's five", blackchess, kBlackWins},
        {"White's five", whitechess, kBlackLoses},
    };
    for (const auto& c : cases) {
        ReporterScope scope;
        const int other = OPPOSE(c.colour);
        // Stones on (3..6,3) mean the node's stone at (7,3) completes five. The opponent's four on
        // row 10 is the trap the comment above describes.
        put(c.colour, {{3, 3}, {4, 3}, {5, 3}, {6, 3}});
        put(other, {{3, 10}, {4, 10}, {5, 10}, {6, 10}});
        game().position.turn = c.colour;
        PNNode* node = makeNode(nullptr, 7, 3, c.colour, 0, 0);
        node->evaluated = 0;
        node->value = 0;
        node->subtreeSize = 0;
        // evaluate places the stone, judges it, and takes it off again. It marks the node
        // evaluated and sets its subtree size to 1.
        pn().evaluate(node);
        EXPECT_EQ(node->value, c.value) << c.what;
        EXPECT_EQ(node->evaluated, 1);
        EXPECT_EQ(node->subtreeSize, 1u);
        EXPECT_EQ(game().position.cell(7, 3), 0) << "the stone is not left on the board";
        setProofNumbers(node, scope.reporter);
        // A Black win proves the node (proof 0), and a Black loss gives proof kInfinity.
        EXPECT_EQ(node->proof, c.value == kBlackWins ? 0 : kInfinity) << c.what;
        pn().nodes().releaseTree(node);
    }
}

TEST(PNEvaluate, WinOfTheSideToMoveAfterTheStone) {
    const struct {
        const char* what;
        int colour;        // the node's stone, at (7, 7)
        bool opponentFour; // the side to move after it holds an open four
        int value;
    } cases[] = {
        {"quiet", blackchess, false, kUnsettled},
        {"White then wins", blackchess, true, kBlackLoses},
        {"Black then wins", whitechess, true, kBlackWins},
    };
    for (const auto& c : cases) {
        ReporterScope scope;
        // The opponent's stones on (3..6,12) with both ends empty form the open four. Without them
        // the stone at (7,7) settles nothing.
        if (c.opponentFour) put(OPPOSE(c.colour), {{3, 12}, {4, 12}, {5, 12}, {6, 12}});
        PNNode* node = makeNode(nullptr, 7, 7, c.colour);
        node->evaluated = 0;
        pn().evaluate(node);
        EXPECT_EQ(node->value, c.value) << c.what;
        EXPECT_EQ(game().position.cell(7, 7), 0) << c.what;
        pn().nodes().releaseTree(node);
    }
}

TEST(PNGenerate, ChildrenAreTheCandidatesInOrder) {
    ReporterScope scope;
    SearchScope search;
    // White's node sits at (2,2), the last move set up, so its children are Black's replies.
    game().setUp({{7, 7}, {8, 6}, {6, 8}, {9, 9}, {8, 8}, {2, 2}});
    // White's three far away: its four points are candidates by shape only.
    put(whitechess, {{0, 10}, {0, 11}, {0, 12}});
    PNNode* node = makeNode(nullptr, 2, 2, whitechess);
    node->expanded = 0;
    pn().setTreeNodes(1);
    pn().generateChildren(node);
    Candidates expected;
    // The expected children are Black's candidates for the same position and the engine's width,
    // in the same order.
    selectCandidates(game().position, blackchess, engine().width(), expected);
    const auto kids = children(node);
    ASSERT_EQ(static_cast<int>(kids.size()), expected.count);
    for (int i = 0; i < expected.count; ++i) {
        EXPECT_EQ(kids[i]->x, expected.x[i]) << "child " << i;
        EXPECT_EQ(kids[i]->y, expected.y[i]) << "child " << i;
        EXPECT_EQ(kids[i]->colour, blackchess);
    }
    bool sawFourPoint = false;
    // (0,9) extends White's three on (0,10..12) to four.
    for (PNNode* k : kids) sawFourPoint |= k->x == 0 && k->y == 9;
    EXPECT_TRUE(sawFourPoint) << "White's four point is a child";
    // treeNodes grows by one per child on top of the node counted by setTreeNodes(1).
    EXPECT_EQ(pn().treeNodes(), 1u + kids.size());
    EXPECT_EQ(node->expanded, true);
    EXPECT_TRUE(scope.reporter.boxes().empty());
    pn().nodes().releaseTree(node);
}

// A node whose value is already settled is not expanded. It raises a box with caption 4 and writes
// a dump of its line into the temporary current directory.
TEST(PNGenerate, SettledNodeIsDumpedAndNotExpanded) {
    ReporterScope scope;
    TempCurrentDirectory dir;
    PNNode* node = makeNode(nullptr, 9, 9, whitechess, 0, 10000);
    node->expanded = 0;
    node->value = kBlackWins;
    pn().generateChildren(node);
    EXPECT_EQ(node->child, nullptr);
    const auto boxes = scope.reporter.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, " GenerateAllChildren   (node->value!=_v_unknown)");
    EXPECT_EQ(boxes[0].caption, "4");
    EXPECT_EQ(dir.dumpFile(), "\n [=============== print_layer_up ================================"
                              "\n(9,9),or,0,10000-1 \n==]");
    pn().nodes().releaseTree(node);
}

TEST(PNGenerate, ExhaustedMemoryLeavesTheNodeUnexpanded) {
    ReporterScope scope;
    SearchScope search;
    game().setUp({{7, 7}, {8, 6}});
    PNNode* node = makeNode(nullptr, 8, 6, whitechess);
    node->expanded = 0;
    pn().setTreeNodes(1);
    const uint64_t before = pn().nodes().live();
    // live()+3 leaves room for fewer nodes than the candidates need, so some addChild call fails
    // partway.
    pn().nodes().setBudget(before + 3); // fewer than the candidates
    pn().generateChildren(node);
    // The children made before the failure are released again: live() returns to before, treeNodes
    // to 1, and expanded stays 0.
    EXPECT_EQ(node->child, nullptr) << "no partial expansion";
    EXPECT_EQ(node->expanded, 0);
    EXPECT_EQ(pn().nodes().live(), before);
    EXPECT_EQ(pn().treeNodes(), 1u);
    EXPECT_EQ(pn().memoryOk(), 0);
    const auto boxes = scope.reporter.boxes();
    // Only one allocation box appears, followed by generateChildren's own box with caption 1.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, " AddChildNode malloc rightT is NULL ,内存用完");
    EXPECT_EQ(boxes[1].text, " GenerateAllChildren  node->expanded!=_bool_true");
    EXPECT_EQ(boxes[1].caption, "1");
    pn().nodes().releaseTree(node);
}

// The tree is bounded by memory unless told otherwise: by a quarter of the
// machine's memory, which a bound in bytes replaces node for node.
TEST(PNTreeMemory, ABoundInBytesIsABoundInNodes) {
    // Physical memory is the page count times the page size. The default bound must be positive
    // and at most a quarter of it.
    const uint64_t physical = static_cast<uint64_t>(sysconf(_SC_PHYS_PAGES)) *
                              static_cast<uint64_t>(sysconf(_SC_PAGE_SIZE));
    EXPECT_GT(defaultTreeMemory(), 0u);
    EXPECT_LE(defaultTreeMemory(), physical / 4);
    ReporterScope scope;
    SearchScope search;
    const uint64_t before = pn().nodes().live();
    // The byte bound is one byte short of room for before+4 nodes. It rounds down to before+3
    // nodes, leaving exactly 3 more allocations.
    pn().nodes().setMemory((before + 3) * kBytesPerNode + kBytesPerNode - 1);
    std::vector<PNNode*> nodes;
    // The loop stops at the first nullptr, or once ten nodes are kept, so an unbounded pool cannot
    // run it forever.
    for (PNNode* n; (n = pn().nodes().allocate()) != nullptr && nodes.size() < 10;)
        nodes.push_back(n);
    EXPECT_EQ(nodes.size(), 3u);
    for (PNNode* n : nodes) pn().nodes().release(n);
}

TEST(PNFreeTree, ReleasesTheNodeItsSubtreeAndLaterBrothers) {
    ReporterScope scope;
    const uint64_t before = pn().nodes().live();
    PNNode* root = makeNode(nullptr, 7, 7, whitechess);
    PNNode* kids[4];
    for (int i = 0; i < 4; ++i) {
        kids[i] = makeNode(root, i, 0, blackchess);
        makeNode(kids[i], i, 1, whitechess);
        makeNode(kids[i], i, 2, whitechess);
    }
    // 1 root + 4 children + 8 grandchildren = 13 nodes.
    ASSERT_EQ(pn().nodes().live(), before + 13);
    // kids[2] goes with its two children, and so do its later brother kids[3] and that brother's
    // two: 6 nodes, leaving 7.
    pn().nodes().releaseTree(kids[2]); // with kids[3]
    EXPECT_EQ(pn().nodes().live(), before + 7);
    // kids[1] still points at the released kids[2]; cutting it keeps the final release from
    // touching freed nodes.
    kids[1]->next = nullptr;
    pn().nodes().releaseTree(nullptr);
    EXPECT_EQ(pn().nodes().live(), before + 7);
    pn().nodes().releaseTree(root);
    EXPECT_EQ(pn().nodes().live(), before);
}

// The thread entry lets releaseTree run on a stack whose size the test sets.
void* freeTreeThread(void* tree) {
    pn().nodes().releaseTree(static_cast<PNNode*>(tree));
    return nullptr;
}

// 1 root + 450000 levels of 2 nodes + 100000 brothers = 1000001 nodes. A 1 MiB stack over 450000
// levels leaves about two bytes a level, so releaseTree passes only if its stack use does not grow
// with the tree's depth.
TEST(PNFreeTree, MillionNodesOnAOneMegabyteStack) {
    ReporterScope scope;
    const uint64_t before = pn().nodes().live();
    // 450000 levels, each with a brother, and a last level of a hundred
    // thousand brothers: deep and wide.
    PNNode* root = pn().nodes().allocate();
    PNNode* node = root;
    for (int i = 0; i < 450000; ++i) {
        PNNode* c = pn().nodes().allocate();
        PNNode* brother = pn().nodes().allocate();
        // The descent continues through c, so every level's brother is a childless leaf.
        c->parent = brother->parent = node;
        c->next = brother;
        node->child = c;
        node = c;
    }
    PNNode* previous = nullptr;
    for (int i = 0; i < 100000; ++i) {
        PNNode* c = pn().nodes().allocate();
        c->parent = node;
        (previous ? previous->next : node->child) = c;
        previous = c;
    }
    ASSERT_EQ(pn().nodes().live(), before + 1000001);

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // 1 << 20 is 1048576 bytes.
    pthread_attr_setstacksize(&attr, 1 << 20);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, freeTreeThread, root), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(pn().nodes().live(), before);
}

} // namespace
} // namespace zellmar
