#include <benchmark/benchmark.h>

#include "bench/bench_positions.h"
#include "core/game_record.h"
#include "search/point_values.h"

namespace zellmar {
namespace {

void BM_CandidateSelection(benchmark::State& state) {
    bench::setUpMiddleGame();
    Candidates c;
    for (auto _ : state) {
        selectCandidates(_5.position, _5.position.turn, _5.width, c);
        benchmark::DoNotOptimize(c.count);
    }
    state.counters["candidates"] = c.count;
}
BENCHMARK(BM_CandidateSelection)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zellmar
