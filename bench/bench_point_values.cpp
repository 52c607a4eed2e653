/*
 * Times candidate selection for the side to move on the shared middle game at the default width,
 * reporting how many candidates the last call chose.
 */
#include <benchmark/benchmark.h>

#include "bench/bench_positions.h"
#include "search/point_values.h"

namespace zellmar {
namespace {

void BM_CandidateSelection(benchmark::State& state) {
    const Position pos = bench::middleGame();
    Candidates c;
    for (auto _ : state) {
        selectCandidates(pos, pos.turn, kDefaultWidth, c);
        benchmark::DoNotOptimize(c.count);
    }
    state.counters["candidates"] = c.count;
}
BENCHMARK(BM_CandidateSelection)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zellmar
