/*
 * Tests pn().solve, the driver that runs proof-number search from the position's last move. It
 * keeps the tree's root between calls and reports through the reporter's log lines, boxes and
 * repaints. The tests share singletons (game(), engine(), pn()), which ReporterScope and
 * SearchScope wrap for each test, and a StepLimiter can be diverted in to bound how many steps a
 * job makes. The driver must find a kept root again by walking new moves down the tree ("findroot"
 * lines), free the rest, or start a fresh root when the moves leave it. It must also stop on
 * exhausted memory and always put the last move's stone back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/colour.h"
#include "core/move_list.h"
#include "core/point_text.h"
#include "engine/engine.h"
#include "search/pn_tree.h"
#include "tests/pn_helpers.h"
#include "tests/recording_reporter.h"

namespace zellmar {
namespace {

using testing::engine;
using testing::game;

using testing::pn;
using testing::runForMove;

using testing::children;
using testing::expectSoundTree;
using testing::ReporterScope;
using testing::SearchScope;
using testing::StepLimiter;

// White's I9 is the last move, so the root is I9 as an or-node, as the "ROOT[(I,9)-or]" line
// shows.
const std::vector<Point> kOpening = {{7, 7}, {8, 6}}; // H8, I9: Black to move

// Builds the log line the driver writes when its walk from the kept root reaches `node` at move
// number `step`.
std::string findrootLine(int step, const PNNode* node) {
    return "findroot:" + std::to_string(step) + " [" + pointText(node->x, node->y) + "-" +
           colourName(node->colour) + "] \r\n";
}

bool logHas(const std::vector<std::string>& lines, const std::string& line) {
    for (const auto& l : lines)
        if (l == line) return true;
    return false;
}

// rfind with position 0 matches only at the start, so this is a starts-with test.
bool logHasPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const auto& l : lines)
        if (l.rfind(prefix, 0) == 0) return true;
    return false;
}

// The record at index moveCount is the last move. The search lifts that stone while it runs, and
// the driver must put it back on every exit path checked here.
void expectLastStoneRestored() {
    const MoveRecord& m = game().position.moves[game().position.moveCount];
    EXPECT_EQ(game().position.cell(m.x, m.y), m.color)
        << "the last move's stone is back on the board";
}

// Cases 1 and 2 give Black four stones on row 3 (x 3–6) with White's stones scattered. Case 2
// stops before White's seventh move is answered, so White is to move. Case 3 swaps the colours, so
// White holds the four.
TEST(PNDriver, ProvedAndDisprovedRoots) {
    const struct {
        const char* what;
        std::vector<Point> moves;
        int result;
        const char* line;
    } cases[] = {
        {"Black to move with an open four",
         {{3, 3}, {7, 7}, {4, 3}, {9, 11}, {5, 3}, {12, 1}, {6, 3}, {1, 12}},
         kBlackWins,
         "PNSolveInc:result is true,黑棋胜利!白棋失败!\r\n"},
        {"White to move against Black's open four",
         {{3, 3}, {7, 7}, {4, 3}, {9, 11}, {5, 3}, {12, 1}, {6, 3}},
         kBlackWins,
         "PNSolveInc:result is true,黑棋胜利!白棋失败!\r\n"},
        {"Black to move against White's open four",
         {{7, 7}, {3, 3}, {9, 11}, {4, 3}, {12, 1}, {5, 3}, {1, 12}, {6, 3}},
         kBlackLoses,
         "PNSolveInc:result is false,黑棋失败!白棋胜利!\r\n"},
    };
    for (const auto& c : cases) {
        ReporterScope scope;
        SearchScope search;
        game().setUp(c.moves);
        scope.reporter.clear();
        EXPECT_EQ(pn().solve(game().position.turn, engine().searchRun(true)), c.result) << c.what;
        const auto lines = scope.reporter.logLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.line) << c.what;
        // Each solve repaints twice, including the quick wins.
        EXPECT_EQ(scope.reporter.repaints(), 2) << c.what;
        expectLastStoneRestored();
        ASSERT_NE(pn().keptRoot(), nullptr);
        EXPECT_EQ(pn().keptRoot()->value, c.result);
        expectSoundTree(pn().keptRoot());
        if (pn().keptRoot()->child) {
            // Black to move reads bestDisproof, White bestProof: a proved
            // root offers a winning child, a disproved one none.
            const int usable =
                game().position.turn == blackchess ? pn().best().disproof : pn().best().proof;
            // The usable number is nonzero exactly when the side to move wins. For case 2, White
            // is to move and Black wins, so best().proof must be 0.
            EXPECT_EQ(usable != 0, (c.result == kBlackWins) == (game().position.turn == blackchess))
                << c.what;
        }
    }
}

// Limiting the first job to a few steps leaves the root unsettled. A second solve on the same
// position must then grow that same root, not rebuild it.
TEST(PNDriver, SecondCallOnTheSamePositionContinuesTheTree) {
    ReporterScope scope;
    SearchScope search;
    StepLimiter limiter(0);
    scope.divert(limiter);
    // Only the difference from `before` is compared, so nodes alive before the test do not count.
    const uint64_t before = pn().nodes().live();
    game().setUp(kOpening);
    limiter.startJob(3);
    EXPECT_EQ(pn().solve(game().position.turn, engine().searchRun(true)), kUnsettled);
    // A ROOT line is written only when the driver makes a new root.
    EXPECT_TRUE(logHas(limiter.logLines(), "PNSolveInc: ROOT[(I,9)-or]  \n"));
    const PNNode* root = pn().keptRoot();
    ASSERT_NE(root, nullptr);
    const uint32_t grown = root->subtreeSize;
    EXPECT_GT(grown, 1u);
    expectLastStoneRestored();

    limiter.clear();
    limiter.startJob(5);
    pn().solve(game().position.turn, engine().searchRun(true));
    const auto lines = limiter.logLines();
    ASSERT_GE(lines.size(), 3u);
    // findroot:2 means the kept root was found at move 2, I9, with no further moves to walk.
    EXPECT_EQ(lines[0], "findroot:2 [I9-白] \r\n");
    EXPECT_EQ(lines[1], "PNSolveInc: findroot   subtree        \r\n");
    EXPECT_EQ(lines[2], "NP..\r\n");
    EXPECT_FALSE(logHasPrefix(lines, "PNSolveInc: ROOT"));
    EXPECT_EQ(pn().keptRoot(), root);
    EXPECT_GT(root->subtreeSize, grown) << "the search went on";
    // Every node allocated since `before` lies in the kept subtree, so the second run leaked
    // nothing.
    EXPECT_EQ(pn().nodes().live() - before, root->subtreeSize);
    expectLastStoneRestored();
    expectSoundTree(root);
    scope.restore();
}

// Grows a tree on the opening and gives a child of the root that has children.
PNNode* grownChild(StepLimiter& limiter) {
    // Four steps are enough for some child to be expanded. The loop returns the first child with
    // children, or null if there is none.
    game().setUp(kOpening);
    limiter.startJob(4);
    pn().solve(game().position.turn, engine().searchRun(true));
    for (PNNode* c : children(pn().keptRoot()))
        if (c->child) return c;
    return nullptr;
}

TEST(PNDriver, TwoMovesAlongTheTreeKeepTheGrandchildsSubtree) {
    ReporterScope scope;
    SearchScope search;
    StepLimiter limiter(0);
    scope.divert(limiter);
    const uint64_t before = pn().nodes().live();
    PNNode* reply = grownChild(limiter);
    ASSERT_NE(reply, nullptr);
    // The last of the reply's children, so that it is cut out behind a brother.
    PNNode* answer = children(reply).back();
    const uint32_t kept = answer->subtreeSize;
    // The lines are built now because the solve frees `reply` with the rest of the old tree.
    const std::string replyLine = findrootLine(3, reply), answerLine = findrootLine(4, answer);

    game().setUp({kOpening[0], kOpening[1], {reply->x, reply->y}, {answer->x, answer->y}});
    limiter.clear();
    limiter.startJob(3);
    pn().solve(game().position.turn, engine().searchRun(true));
    const auto lines = limiter.logLines();
    ASSERT_GE(lines.size(), 5u);
    // The walk logs moves 2, 3 and 4: I9, then the reply, then the answer, where it stops.
    EXPECT_EQ(lines[0], "findroot:2 [I9-白] \r\n");
    EXPECT_EQ(lines[1], replyLine);
    EXPECT_EQ(lines[2], answerLine);
    EXPECT_EQ(lines[3], "PNSolveInc: findroot   subtree        \r\n");
    EXPECT_EQ(lines[4], "NP..\r\n");
    // Cutting the answer out of its sibling list must raise no consistency report.
    EXPECT_TRUE(limiter.boxes().empty());
    EXPECT_EQ(pn().keptRoot(), answer);
    EXPECT_EQ(pn().keptStep(), 4);
    // A null parent and next show the answer is fully detached from the freed tree.
    EXPECT_EQ(answer->parent, nullptr);
    EXPECT_EQ(answer->next, nullptr);
    // The answer's subtree can only have grown in the new job, never shrunk.
    EXPECT_GE(answer->subtreeSize, kept);
    EXPECT_EQ(pn().nodes().live() - before, answer->subtreeSize)
        << "the rest of the old tree is freed";
    expectLastStoneRestored();
    expectSoundTree(answer);
    scope.restore();
}

TEST(PNDriver, LeavingTheTreeStartsAFreshOne) {
    ReporterScope scope;
    SearchScope search;
    StepLimiter limiter(0);
    scope.divert(limiter);
    const uint64_t before = pn().nodes().live();
    PNNode* reply = grownChild(limiter);
    ASSERT_NE(reply, nullptr);
    const Point replyPoint{reply->x, reply->y};
    const std::string replyLine = findrootLine(3, reply);
    // An empty point that is not among the reply's children.
    Point deviation{-1, -1};
    // The scan goes column by column, and both loops stop at the first empty point that is neither
    // the reply nor one of its children.
    for (int x = 0; x < 15 && deviation.x < 0; ++x)
        for (int y = 0; y < 15 && deviation.x < 0; ++y) {
            bool inTree =
                game().position.cell(x, y) != 0 || (x == replyPoint.x && y == replyPoint.y);
            for (PNNode* c : children(reply)) inTree |= c->x == x && c->y == y;
            if (!inTree) deviation = {x, y};
        }
    ASSERT_GE(deviation.x, 0);

    // The moves are Black H8, White I9, Black reply, then White's deviation, which leaves the tree
    // below the reply.
    game().setUp({kOpening[0], kOpening[1], replyPoint, deviation});
    limiter.clear();
    limiter.startJob(2);
    pn().solve(game().position.turn, engine().searchRun(true));
    auto lines = limiter.logLines();
    ASSERT_GE(lines.size(), 3u);
    // The walk matches moves 2 and 3 but finds no child for move 4. A new or-node root is made at
    // the deviation, since White moved last.
    EXPECT_EQ(lines[0], "findroot:2 [I9-白] \r\n");
    EXPECT_EQ(lines[1], replyLine);
    EXPECT_EQ(lines[2], "PNSolveInc: ROOT[(" + std::string(1, columnLetter(deviation.x)) + "," +
                            rowChar(deviation.y) + ")-or]  \n");
    EXPECT_FALSE(logHas(lines, "PNSolveInc: findroot   subtree        \r\n"));
    // Only the new root's subtree is alive, so the old tree was freed in full.
    EXPECT_EQ(pn().nodes().live() - before, pn().keptRoot()->subtreeSize);
    EXPECT_EQ(pn().keptStep(), 4);
    expectLastStoneRestored();

    // Taking moves back below the root's move: the reuse test fails at once.
    game().setUp({kOpening[0]});
    limiter.clear();
    limiter.startJob(2);
    pn().solve(game().position.turn, engine().searchRun(true));
    lines = limiter.logLines();
    ASSERT_FALSE(lines.empty());
    // With Black's H8 the last move, the new root is an and-node, the counterpart of the or-node
    // roots made after White's moves.
    EXPECT_EQ(lines[0], "PNSolveInc: ROOT[(H,8)-and]  \n");
    EXPECT_EQ(pn().nodes().live() - before, pn().keptRoot()->subtreeSize);
    expectLastStoneRestored();
    scope.restore();
}

// Keeps the boxes' texts in their order, so one vector comparison checks both content and
// sequence.
std::vector<std::string> boxTexts(const testing::RecordingReporter& r) {
    std::vector<std::string> texts;
    for (const auto& b : r.boxes()) texts.push_back(b.text);
    return texts;
}

TEST(PNDriver, ExhaustedMemoryStopsThisAndEveryLaterSearch) {
    ReporterScope scope;
    SearchScope search;
    game().setUp(kOpening);
    scope.reporter.clear();
    pn().nodes().setBudget(pn().nodes().live() + 5); // the root and too few children
    EXPECT_EQ(pn().solve(game().position.turn, engine().searchRun(false)), kUnsettled);
    // The allocation failure is reported first, then by each caller on the way up: child
    // generation, node development, then the solver.
    EXPECT_EQ(boxTexts(scope.reporter),
              (std::vector<std::string>{" AddChildNode malloc rightT is NULL ,内存用完",
                                        " GenerateAllChildren  node->expanded!=_bool_true",
                                        " DevelopNode   !(node->expanded==_bool_true)",
                                        " PN_for_black_solution    内存资源用完"}));
    EXPECT_EQ(scope.reporter.logLines(),
              (std::vector<std::string>{"PNSolveInc: ROOT[(I,9)-or]  \n", "NP..\r\n",
                                        "DevelopNode:expanded failure \r\n",
                                        "PNSolveInc:result is unknown,未见分晓!\r\n"}));
    // memoryOk stays false after the solve returns, and the next test shows it blocks later
    // searches.
    EXPECT_FALSE(pn().memoryOk());
    const PNNode* root = pn().keptRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->child, nullptr);
    expectLastStoneRestored();

    // Even after the budget changes, the kept root is found but memoryOk is still false. So only
    // the solver's memory box is raised and no step is taken.
    pn().nodes().setBudget(0);
    scope.reporter.clear();
    EXPECT_EQ(pn().solve(game().position.turn, engine().searchRun(false)), kUnsettled);
    EXPECT_EQ(boxTexts(scope.reporter),
              (std::vector<std::string>{" PN_for_black_solution    内存资源用完"}));
    EXPECT_EQ(scope.reporter.logLines(),
              (std::vector<std::string>{"findroot:2 [I9-白] \r\n",
                                        "PNSolveInc: findroot   subtree        \r\n", "NP..\r\n",
                                        "PNSolveInc:result is unknown,未见分晓!\r\n"}));
    EXPECT_EQ(root->child, nullptr) << "no step once memory ran out";
    EXPECT_FALSE(pn().memoryOk());
    expectLastStoneRestored();
}

TEST(PNDriver, RootThatCannotBeAllocated) {
    ReporterScope scope;
    SearchScope search;
    game().setUp(kOpening);
    // Holding one node and setting the budget to the live count makes the very next allocation,
    // the root's, fail.
    PNNode* hold = pn().nodes().allocate();
    pn().nodes().setBudget(pn().nodes().live());
    // Clearing best first makes the x == -1 check show that no ranking ran.
    pn().clearBest();
    scope.reporter.clear();
    EXPECT_EQ(pn().solve(game().position.turn, engine().searchRun(false)), kUnsettled);
    EXPECT_EQ(boxTexts(scope.reporter),
              (std::vector<std::string>{" PN_for_black_solution    内存开辟失败。。  "}));
    // Failing before any search leaves no log line and no repaint.
    EXPECT_EQ(scope.reporter.log(), "");
    EXPECT_EQ(scope.reporter.repaints(), 0);
    EXPECT_EQ(pn().keptRoot(), nullptr);
    EXPECT_EQ(pn().best().x, -1) << "no ranking without a root";
    // Unlike the failure inside a search, a failed root allocation leaves memoryOk true.
    EXPECT_TRUE(pn().memoryOk());
    expectLastStoneRestored();
    pn().nodes().release(hold);
}

TEST(PNDriver, NoMoveOnTheBoardNoSearch) {
    ReporterScope scope;
    SearchScope search;
    // With no move played there is no last move to root a tree at, so nothing is made or reported.
    EXPECT_EQ(pn().solve(blackchess, engine().searchRun(false)), kUnsettled);
    EXPECT_EQ(pn().keptRoot(), nullptr);
    EXPECT_EQ(scope.reporter.log(), "");
    EXPECT_TRUE(scope.reporter.boxes().empty());
}

TEST(PNDriver, ColourNotFittingTheLastMoveLeavesItsStone) {
    // Each colour passed to solve differs from position.turn, which is Black after kOpening. A box
    // is still reported, and White's I9 stone must be on the board afterwards.
    const int colours[] = {whitechess, 7};
    for (int colour : colours) {
        ReporterScope scope;
        SearchScope search;
        game().setUp(kOpening);
        engine().stopRequest() = 1; // only the root is made and judged
        pn().solve(colour, engine().searchRun(false));
        EXPECT_FALSE(scope.reporter.boxes().empty()) << colour;
        EXPECT_EQ(game().position.cell(8, 6), whitechess) << colour;
    }
}

} // namespace
} // namespace zellmar
