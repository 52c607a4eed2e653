#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

#include "book/orientation.h"
#include "builder/proof_tree.h"
#include "builder/solve_result.h"
#include "cli/book_budget.h"
#include "cli/commands.h"
#include "core/colour.h"
#include "core/line_analysis.h"
#include "engine/engine.h"
#include "search/move_policy.h"
#include "search/proof_number_search.h"

namespace zellmar {

namespace {

// The point of the book's eighth that p is turned or mirrored into: after H8
// alone all eight orientations are the same position.
Point intoOctant(Point p) {
    for (int t = 1; t <= kOrientations; ++t)
        if (inBookOctant(orient(p, t))) return orient(p, t);
    return p;
}

// Whether the last stone made five: the game is over there.
bool endsWithFive(Position pos) {
    const MoveRecord& last = pos.lastMove();
    pos.cell(last.x, last.y) = 0;
    return analysePoint(pos, last.x, last.y, last.color, OPPOSE(last.color)).code == kMakesFive;
}

// The search as for a computer move, so that the root's children are
// ranked, bounded by tree nodes or by the clock.
void search(Engine& engine, const Budget& budget, uint64_t memory) {
    ProofNumberSearch& search = engine.proofSearch();
    const int turn = engine.game().position.turn;
    search.nodes().setBudget(
        std::min<uint64_t>(kSolveNodeCap, std::max<uint64_t>(1, memory / kBytesPerNode)));
    ProofSearchRun run = engine.searchRun(true);
    run.nodeLimit = budget.kind == Budget::Nodes ? budget.amount : 0;
    JobLimits limits;
    if (budget.kind == Budget::Seconds) limits.stopAfterMs = budget.amount * 1000LL;
    engine.run(kJobComputerMove, limits, [&] { search.solve(turn, run); });
}

// A game over, or a threat win of the side to move, settles the position
// without a search: the engine finds that win again in play.
bool settledAtOnce(Position& pos, SolveResult& r) {
    const int turn = pos.turn;
    bool blackWins = false;
    if (endsWithFive(pos)) {
        blackWins = turn == whitechess;
    } else {
        int32_t x = -1, y = -1;
        int wins = 0;
        runOnJobStack(
            [&] { wins = MovePolicy(pos).winSearch(turn, OPPOSE(turn), kWinCheck, x, y); });
        if (!wins) return false;
        blackWins = turn == blackchess;
    }
    r.verdict = blackWins ? Verdict::Proved : Verdict::Disproved;
    if (blackWins) r.lines.push_back(r.moves);
    return true;
}

} // namespace

int cmdBookSolve(const Options& o) {
    Budget budget;
    uint64_t memory = 0;
    SolveResult r;
    if (!budgetOption(o, budget) || !memoryOption(o, memory) || !loadMoves(o, r.moves))
        return kExitBadInput;
    r.budget = budget;
    const std::string problem = bookLineProblem(r.moves);
    if (!problem.empty()) return fail("not a book line: " + problem);

    Engine engine;
    engine.game().setUp(r.moves);
    if (!settledAtOnce(engine.game().position, r)) {
        search(engine, budget, memory);
        const PNNode* root = engine.proofSearch().keptRoot();
        const BestChild& best = engine.proofSearch().best();
        r.tree = engine.proofSearch().treeNodes();
        if (root && root->proof == 0) {
            r.verdict = Verdict::Proved;
            r.lines = proofLines(root, r.moves);
        } else if (root && root->disproof == 0) {
            r.verdict = Verdict::Disproved;
        } else if (root && root->child && onBoard(best.x, best.y)) {
            r.hasBest = true;
            r.best = {best.x, best.y};
            if (r.moves.size() == 1) r.best = intoOctant(r.best);
            r.proof = best.proof;
            r.disproof = best.disproof;
            Line line = r.moves;
            line.push_back(r.best);
            r.lines.push_back(line);
        }
    }
    const std::string text = solveResultText(r);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : fail("cannot write the result");
}

} // namespace zellmar
