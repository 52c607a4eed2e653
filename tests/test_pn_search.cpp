/*
 * Tests the parts of the proof-number search on hand-made trees. selectMostProving descends to the
 * node to expand and places the stones of its path. reportProgress ranks the root's children into
 * best(), writes the hint or BEST POINTS line and raises the stop request on time-out. search runs
 * the step loop from a root. treeOf and makeNode set proof, disproof and subtree sizes directly,
 * so each case fixes which child the rules must choose. The board is read afterwards to see which
 * stones each call leaves or lifts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/colour.h"
#include "core/move_list.h"
#include "engine/engine.h"
#include "search/pn_tree.h"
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
using testing::expectSoundTree;
using testing::makeNode;
using testing::put;
using testing::ReporterScope;
using testing::SearchScope;
using testing::StepLimiter;
using testing::TempCurrentDirectory;

// A fresh root for the last move, as the driver makes it.
PNNode* rootOfLastMove() {
    // evaluated and value are cleared so the search judges the root itself. The tree-node count is
    // reset so pn().treeNodes() counts only this root's tree.
    const MoveRecord& m = game().position.moves[game().position.moveCount];
    PNNode* root = makeNode(nullptr, m.x, m.y, m.color, 0, 0);
    root->evaluated = 0;
    root->value = 0;
    pn().setTreeNodes(0);
    return root;
}

// Counts nodes marked expanded in the whole subtree, showing how many development steps the search
// made.
int expandedNodes(const PNNode* node) {
    int n = node->expanded == true ? 1 : 0;
    for (const PNNode* c : children(node)) n += expandedNodes(c);
    return n;
}

// The proof, disproof and subtree size given to one hand-made child.
struct Kid {
    int proof, disproof;
    uint32_t size;
};

// The root sits at (7,7) and the children at (0,0), (1,0) and so on in the opposite colour, so a
// child's index is its x. A White root is an or-node.
PNNode* treeOf(int rootColour, int proof, int disproof, const std::vector<Kid>& kids) {
    PNNode* root = makeNode(nullptr, 7, 7, rootColour, proof, disproof);
    int x = 0;
    for (const Kid& k : kids) {
        PNNode* c = makeNode(root, x++, 0, OPPOSE(rootColour), k.proof, k.disproof);
        c->subtreeSize = k.size;
    }
    return root;
}

// Or-node: among children whose proof equals the node's, the smallest subtree wins. Case 1 has
// proof 2 and sizes 5, 3, 3, so index 2 is chosen, the first of the size-3 tie. And-node: the same
// rule with disproof. Case 5 still chooses index 1, but child 0's proof of 1 below the node's 2
// raises a box first.
TEST(PNSelect, MostProvingChildRules) {
    const struct {
        const char* what;
        int rootColour, proof, disproof;
        std::vector<Kid> kids;
        int chosen;
        const char* box; // consistency report expected on the way, or null
    } cases[] = {
        {"or: equal proof, smallest subtree",
         whitechess,
         2,
         12,
         {{3, 1, 1}, {2, 4, 5}, {2, 4, 3}, {2, 4, 3}},
         2,
         nullptr},
        {"or: a disproved child is passed over",
         whitechess,
         10000,
         2,
         {{10000, 0, 1}, {10000, 2, 9}},
         1,
         nullptr},
        {"and: equal disproof, earlier on equal size",
         blackchess,
         12,
         2,
         {{4, 3, 2}, {1, 2, 7}, {9, 2, 7}},
         1,
         nullptr},
        {"and: a proved child is passed over",
         blackchess,
         5,
         10000,
         {{0, 10000, 1}, {5, 10000, 4}},
         1,
         nullptr},
        {"or: a child below the node's proof is reported",
         whitechess,
         2,
         2,
         {{1, 1, 1}, {2, 1, 1}},
         1,
         " SelectMostProving node->proof>p->proof  "},
    };
    for (const auto& c : cases) {
        ReporterScope scope;
        PNNode* root = treeOf(c.rootColour, c.proof, c.disproof, c.kids);
        PNNode* chosen = pn().selectMostProving(root);
        ASSERT_NE(chosen, nullptr) << c.what;
        EXPECT_EQ(chosen, children(root)[c.chosen]) << c.what;
        // After the descent, the root's stone and only the chosen child's stone are on the board.
        EXPECT_EQ(game().position.cell(7, 7), c.rootColour) << c.what;
        for (int x = 0; x < static_cast<int>(c.kids.size()); ++x)
            EXPECT_EQ(game().position.cell(x, 0), x == c.chosen ? OPPOSE(c.rootColour) : 0)
                << c.what;
        const auto boxes = scope.reporter.boxes();
        if (c.box) {
            ASSERT_FALSE(boxes.empty()) << c.what;
            EXPECT_EQ(boxes[0].text, c.box);
        } else {
            EXPECT_TRUE(boxes.empty()) << c.what;
        }
        pn().nodes().releaseTree(root);
    }
}

// The middle child is chosen by proof 2. Its children a and b both match its disproof of 2, but
// a's subtree was made larger, so the descent ends at b.
TEST(PNSelect, DescendsToAnUnexpandedNodeWithThePathOnTheBoard) {
    ReporterScope scope;
    PNNode* root = treeOf(whitechess, 2, 3, {{5, 1, 1}, {2, 2, 3}});
    PNNode* mid = children(root)[1];
    PNNode* a = makeNode(mid, 3, 3, whitechess, 1, 2);
    PNNode* b = makeNode(mid, 4, 4, whitechess, 1, 2);
    a->subtreeSize = 2;
    EXPECT_EQ(pn().selectMostProving(root), b);
    EXPECT_EQ(game().position.cell(7, 7), whitechess);
    // The whole path (root, middle child, b) is left on the board, and a and the unchosen child 0
    // are not.
    EXPECT_EQ(game().position.cell(1, 0), blackchess);
    EXPECT_EQ(game().position.cell(4, 4), whitechess);
    EXPECT_EQ(game().position.cell(3, 3), 0);
    EXPECT_EQ(game().position.cell(0, 0), 0);
    pn().nodes().releaseTree(root);
}

TEST(PNSelect, NoQualifyingChildIsDumpedAndLeavesTheBoardClean) {
    ReporterScope scope;
    TempCurrentDirectory dir;
    PNNode* root = treeOf(whitechess, 2, 3, {{2, 3, 1}});
    PNNode* mid = root->child;
    // Under and-node mid, no child has disproof 3, so the selection fails partway down.
    makeNode(mid, 3, 3, whitechess, 4, 1); // and-node mid has disproof 3: no child matches
    makeNode(mid, 4, 4, whitechess, 4, 1);
    EXPECT_EQ(pn().selectMostProving(root), nullptr);
    const auto boxes = scope.reporter.boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, " SelectMostProving tempp==NULL  ");
    EXPECT_EQ(boxes[1].text, " SelectMostProving node==NULL  ");
    // The dump goes from the failing layer up to the root. Each line shows a node, then its
    // children after "||".
    EXPECT_EQ(dir.dumpFile(), "\n [=============== print_layer_up ================================"
                              "\n(3,3),or,4,1-2 "
                              "\n(0,0),and,2,3-2 ||(3,3),or,4,1-2-> (4,4),or,4,1-2-> "
                              "\n(7,7),or,2,3-2 ||(0,0),and,2,3-2-> "
                              "\n==]");
    EXPECT_EQ(game().position.cell(7, 7), 0) << "the stones of the descent are lifted again";
    EXPECT_EQ(game().position.cell(0, 0), 0);
    pn().nodes().releaseTree(root);
}

// Black to move: a White root with Black children A..D at (0..3, 0).
PNNode* rankingTree(int rootColour) {
    // The children are A (5,3), B (0 proof, proved), C (0 disproof, disproved) and D (2,3).
    return treeOf(rootColour, 2, 7, {{5, 3, 1}, {0, 10000, 1}, {10000, 0, 1}, {2, 3, 1}});
}

TEST(PNReport, RankingBestChildAndProgressLine) {
    const struct {
        int turn;
        const char* list;
        int bestKey, bestProof, bestDisproof, bestX;
    } cases[] = {
        // Keys are the disproof numbers; A and D tie and keep their order.
        {blackchess, "Bf[黑胜] Af[3] Df[3] Cf[黑败] ", 10000, 0, 10000, 1},
        // Keys are the proof numbers.
        {whitechess, "Cf[白胜] Af[5] Df[2] Bf[白败] ", 10000, 10000, 0, 2},
    };
    for (const auto& c : cases) {
        ReporterScope scope;
        SearchScope search;
        game().position.turn = c.turn;
        PNNode* root = rankingTree(OPPOSE(c.turn));
        // These settings give the hint line its numbers: P 2 D 7 from the root numbers, 5/60 from
        // job seconds and time-out, and 5 from the tree nodes.
        engine().setTimeOut(60);
        runForMove(true);
        pn().setRootNumbers(2, 7);
        pn().setTreeNodes(5);
        engine().jobSeconds() = 5;
        engine().progressRequest() = 1;
        pn().reportProgress(root, false);
        EXPECT_EQ(pn().best().key, c.bestKey);
        EXPECT_EQ(pn().best().proof, c.bestProof);
        EXPECT_EQ(pn().best().disproof, c.bestDisproof);
        EXPECT_EQ(pn().best().x, c.bestX);
        EXPECT_EQ(pn().best().y, 0);
        EXPECT_EQ(
            scope.reporter.hint(),
            std::string("[提示]:计算机在思考中，，P 2 D 7，用时5/60秒，产生节点数5，\r\n当前") +
                colourName(c.turn) + "棋的最佳下子列表:" + c.list + "  ");
        // The progress request is consumed by the report.
        EXPECT_EQ(engine().progressRequest(), 0);
        EXPECT_EQ(scope.reporter.log(), "") << "no BEST POINTS line during the search";

        // The final report clears the hint and writes the ranking once as a BEST POINTS line.
        pn().reportProgress(root, true);
        EXPECT_EQ(scope.reporter.hint(), "");
        EXPECT_EQ(scope.reporter.log(), std::string("BEST POINTS(") + colourName(c.turn) +
                                            "):" + c.list + ",the best is " +
                                            (c.bestX == 1 ? "Bf" : "Cf") + "\r\n");
        EXPECT_TRUE(scope.reporter.boxes().empty());
        // 5 of 60 seconds used, so no time-out is raised.
        EXPECT_EQ(engine().stopRequest(), 0);
        pn().nodes().releaseTree(root);
    }
}

TEST(PNReport, OutsideTheComputersMoveOnlyTheFinalRankingAndNothingWithoutChildren) {
    ReporterScope scope;
    SearchScope search;
    game().position.turn = blackchess;
    engine().progressRequest() = 1;
    engine().jobSeconds() = 100;
    pn().clearBest();
    PNNode* root = rankingTree(whitechess);
    // Outside the computer's move, no ranking is made during the search, only the final one.
    runForMove(false); // the VCF/VCT solve
    pn().reportProgress(root, false);
    EXPECT_EQ(pn().best().x, -1) << "no ranking during the search";
    pn().reportProgress(root, true);
    EXPECT_EQ(pn().best().key, 10000) << "the root is ranked at the end";
    EXPECT_EQ(pn().best().x, 1);
    pn().clearBest();
    PNNode* leaf = makeNode(nullptr, 7, 7, whitechess);
    runForMove(true);
    // A root without children yields no ranking and leaves the progress request set.
    pn().reportProgress(leaf, true);
    EXPECT_EQ(pn().best().x, -1);
    EXPECT_EQ(scope.reporter.log(), "");
    EXPECT_EQ(scope.reporter.hint(), "");
    EXPECT_EQ(engine().progressRequest(), 1);
    EXPECT_EQ(engine().stopRequest(), 0) << "no time-out without a time limit or without children";
    pn().nodes().releaseTree(root);
    pn().nodes().releaseTree(leaf);
}

TEST(PNReport, TimeOutOnlyAfterKillTimeIsPassed) {
    const struct {
        int busy;
        int stop;
    } cases[] = {{59, 0}, {60, 0}, {61, 1}};
    for (const auto& c : cases) {
        ReporterScope scope;
        SearchScope search;
        game().position.turn = blackchess;
        engine().setTimeOut(60);
        engine().jobSeconds() = c.busy;
        runForMove(true);
        PNNode* root = rankingTree(whitechess);
        pn().reportProgress(root, false);
        EXPECT_EQ(engine().stopRequest(), c.stop) << c.busy;
        pn().nodes().releaseTree(root);
    }
}

TEST(PNSearch, SettledRootMakesNoStepButIsRanked) {
    ReporterScope scope;
    SearchScope search;
    game().position.turn = blackchess;
    runForMove(true);
    engine().jobSeconds() = 7;
    // The root's proof is already 0, so search makes no node. It still sets the value, resets
    // jobSeconds to 0, logs NP.. and ranks B (proved) before A (disproof 1).
    PNNode* root = treeOf(whitechess, 0, 10000, {{3, 1, 1}, {0, 10000, 1}});
    root->subtreeSize = 3;
    const uint64_t before = pn().nodes().live();
    pn().search(root);
    EXPECT_EQ(pn().nodes().live(), before);
    EXPECT_EQ(root->value, kBlackWins);
    EXPECT_EQ(engine().jobSeconds(), 0);
    EXPECT_EQ(scope.reporter.log(), "NP..\r\nBEST POINTS(黑):Bf[黑胜] Af[1] ,the best is Bf\r\n");
    pn().nodes().releaseTree(root);
}

TEST(PNSearch, TimeOutEndsTheSearchBeforeTheNextDescent) {
    const struct {
        int busy;
        bool oneStep;
    } cases[] = {{2, true}, {1, false}}; // killTime 1
    for (const auto& c : cases) {
        ReporterScope scope;
        SearchScope search;
        StepLimiter limiter(4); // bounds the run that does not time out
        scope.divert(limiter);
        game().setUp({{7, 7}, {8, 6}});
        engine().setTimeOut(1);
        runForMove(true);
        limiter.startJob(4);
        engine().jobSeconds() = c.busy;
        PNNode* root = rootOfLastMove();
        pn().search(root);
        ASSERT_NE(root->child, nullptr);
        if (c.oneStep) {
            EXPECT_EQ(expandedNodes(root), 1);
            EXPECT_EQ(engine().stopRequest(), 1);
        } else {
            EXPECT_EQ(expandedNodes(root), 4);
        }
        EXPECT_EQ(engine().jobSeconds(), 0);
        // The running node count matches the root's subtree size.
        EXPECT_EQ(pn().treeNodes(), root->subtreeSize);
        EXPECT_EQ(game().position.cell(8, 6), 0) << "the root's stone is left to the driver";
        // Putting the stone back restores kOpening before the tree check and the next case.
        game().position.cell(8, 6) = whitechess;
        expectSoundTree(root);
        EXPECT_EQ(root->value, kUnsettled);
        EXPECT_TRUE(limiter.boxes().empty());
        pn().nodes().releaseTree(root);
        scope.restore();
    }
}

// A stop requested beforehand lets the search only evaluate the root, giving proof 1 and a single
// node, with no child.
TEST(PNSearch, StopBeforeTheFirstStep) {
    ReporterScope scope;
    SearchScope search;
    game().setUp({{7, 7}, {8, 6}});
    engine().stopRequest() = 1;
    PNNode* root = rootOfLastMove();
    pn().search(root);
    EXPECT_EQ(root->child, nullptr);
    EXPECT_EQ(root->evaluated, 1);
    EXPECT_EQ(root->proof, 1);
    EXPECT_EQ(root->value, kUnsettled);
    EXPECT_EQ(pn().treeNodes(), 1u);
    EXPECT_EQ(scope.reporter.log(), "NP..\r\n");
    pn().nodes().releaseTree(root);
}

TEST(PNSearch, SolveJobIsQuietAndRanksTheRootAtItsEnd) {
    ReporterScope scope;
    SearchScope search;
    // White's open four, Black to move: every Black move loses.
    game().setUp({{7, 7}, {3, 3}, {9, 11}, {4, 3}, {12, 1}, {5, 3}, {1, 12}, {6, 3}});
    // A solve job, not the computer's move: no hint, no BEST POINTS line, but best() is still set
    // from the root at the end.
    runForMove(false);
    engine().progressRequest() = 1;
    pn().clearBest();
    uint8_t board[kBoardBytes];
    std::memcpy(board, game().position.board, sizeof board);
    PNNode* root = rootOfLastMove();
    pn().search(root);
    EXPECT_EQ(root->value, kBlackLoses);
    EXPECT_EQ(root->disproof, 0);
    EXPECT_EQ(pn().best().disproof, 0) << "every child wins for White";
    EXPECT_TRUE(onBoard(pn().best().x, pn().best().y));
    EXPECT_EQ(scope.reporter.hint(), "");
    EXPECT_EQ(scope.reporter.log().find("BEST POINTS"), std::string::npos);
    // The copy is taken with the root's stone (6,3) on the board and cleared here, so equality
    // shows that only that stone was lifted.
    board[cellIndex(6, 3)] = 0;
    EXPECT_EQ(std::memcmp(board, game().position.board, sizeof board), 0)
        << "only the root's stone is lifted";
    game().position.cell(6, 3) = whitechess;
    expectSoundTree(root);
    pn().nodes().releaseTree(root);
}

// A game that fills the board without a five: Black's and White's stones
// alternate in pairs along each column, shifted by one from column to column.
std::vector<Point> drawnGame() {
    // Black gets 113 points and White 112, so interleaving them gives 225 alternating moves that
    // start and end with Black.
    std::vector<Point> black, white, moves;
    for (int x = 0; x < 15; ++x)
        for (int y = 0; y < 15; ++y) ((x / 2 + y) % 2 ? white : black).push_back({x, y});
    for (size_t i = 0; i < black.size(); ++i) {
        moves.push_back(black[i]);
        if (i < white.size()) moves.push_back(white[i]);
    }
    return moves;
}

// A node whose mover has no move (the board is full) is an end of the game,
// not a fault: the search ends there at once, without a consistency report,
// however deep in the tree it meets one.
TEST(PNSearch, NodeWithoutMovesEndsTheSearchWithoutAReport) {
    const std::vector<Point> drawn = drawnGame();
    // At 225 the board is already full. With 224, 222 or 220 played, the search must first fill
    // the remaining empty points, reaching a moveless node deeper in the tree.
    for (const size_t played : {225u, 224u, 222u, 220u}) {
        SCOPED_TRACE(played);
        ReporterScope scope;
        SearchScope search;
        game().setUp(std::vector<Point>(drawn.begin(), drawn.begin() + static_cast<long>(played)));
        uint8_t board[kBoardBytes];
        std::memcpy(board, game().position.board, sizeof board);
        PNNode* root = rootOfLastMove();
        pn().search(root);
        EXPECT_TRUE(scope.reporter.boxes().empty());
        const std::vector<std::string> log = scope.reporter.logLines();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), "ProofNumberSearch:DevelopNode failed all,so break out\r\n");
        // No expansion-failure line appears, so a full board is not handled like a failed
        // allocation.
        EXPECT_EQ(std::count(log.begin(), log.end(), "DevelopNode:expanded failure \r\n"), 0);
        EXPECT_EQ(root->value, kUnsettled);
        const Point last = drawn[played - 1];
        // The search lifts the last move's stone, so it is restored from the saved copy before the
        // boards are compared.
        game().position.cell(last.x, last.y) = board[cellIndex(last.x, last.y)];
        EXPECT_EQ(std::memcmp(board, game().position.board, sizeof board), 0)
            << "the search leaves no stone";
        expectSoundTree(root);
        pn().nodes().releaseTree(root);
    }
}

} // namespace
} // namespace zellmar
