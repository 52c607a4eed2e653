#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/move_list.h"
#include "engine/engine.h"
#include "search/proof_number_search.h"

namespace zellmar {
namespace {

// Positions of the computer playing itself, neither side winning by threats
// at once, so the search has to grow a tree: 28 stones, Black to move, and
// an early game of 5 stones, White to move, where the threat searches of the
// evaluations have the most room.
constexpr const char* kPositions[] = {
    "h8 i9 g7 g9 ha h9 f9 f8 ga j9 k9 ia hb ic d7 e8 ib jb kc f7 g8 g6 h5 ka l9 i8 h7 i6",
    "g9 h8 f9 ea fa",
};

// A fresh root for the last move, kept by the search so that it releases it.
PNNode* rootOf(Engine& engine, const char* position) {
    ProofNumberSearch& search = engine.proofSearch();
    search.releaseTree();
    std::vector<Point> moves;
    std::string error;
    parseMoveList(position, moves, error);
    engine.game().setUp(moves);
    const MoveRecord& last = engine.game().position.lastMove();
    PNNode* root = search.nodes().allocate();
    root->x = static_cast<int8_t>(last.x);
    root->y = static_cast<int8_t>(last.y);
    root->colour = static_cast<int8_t>(last.color);
    root->type = last.color == 2 ? kOrNode : kAndNode;
    root->subtreeSize = 1;
    search.adoptTree(root, engine.game().position.moveCount);
    return root;
}

// The search loop as the VCF/VCT solve runs it (no time-out), bounded by the
// node budget; every evaluation includes its win search.
void BM_ProofNumberSearchEvaluations(benchmark::State& state) {
    uint64_t evaluations = 0;
    uint64_t nodes = 0;
    SilentReporter quiet;
    Engine engine(quiet);
    ProofNumberSearch& search = engine.proofSearch();
    search.setRun(ProofSearchRun{});
    for (auto _ : state) {
        state.PauseTiming();
        PNNode* root = rootOf(engine, kPositions[state.range(0)]);
        search.nodes().setBudget(static_cast<uint64_t>(state.range(1)));
        const uint64_t before = search.evaluations();
        state.ResumeTiming();
        search.search(root);
        evaluations += search.evaluations() - before;
        nodes += root->subtreeSize;
    }
    search.releaseTree();
    state.counters["evaluations/s"] =
        benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kIsRate);
    state.counters["nodes"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ProofNumberSearchEvaluations)
    ->ArgNames({"position", "budget"})
    ->Args({0, 2000})
    ->Args({1, 100})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zellmar
