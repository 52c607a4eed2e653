#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/bench_positions.h"
#include "core/line_analysis.h"

namespace zellmar {
namespace {

struct Probe {
    int x, y, colour;
};

std::vector<Probe> emptyPointsBothColours(const Position& pos) {
    std::vector<Probe> probes;
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y)
            if (pos.cell(x, y) == 0) probes.push_back({x, y, 1}), probes.push_back({x, y, 2});
    return probes;
}

// Every empty point of a middle game, both colours; time per call is the mean.
void BM_LineAnalysisMiddleGame(benchmark::State& state) {
    const Position pos = bench::middleGame();
    const auto probes = emptyPointsBothColours(pos);
    for (auto _ : state)
        for (const Probe& p : probes)
            benchmark::DoNotOptimize(analysePoint(pos, p.x, p.y, p.colour, 3 - p.colour));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(probes.size()));
}
BENCHMARK(BM_LineAnalysisMiddleGame);

// The median over the same points of the per-call time (each point timed over
// a batch of calls), reported as the counter median_ns.
void BM_LineAnalysisMedianPerPoint(benchmark::State& state) {
    const Position pos = bench::middleGame();
    const auto probes = emptyPointsBothColours(pos);
    constexpr int kBatch = 2000;
    std::vector<double> perCall(probes.size());
    for (auto _ : state) {
        for (size_t i = 0; i < probes.size(); ++i) {
            const Probe& p = probes[i];
            const auto t0 = std::chrono::steady_clock::now();
            for (int k = 0; k < kBatch; ++k)
                benchmark::DoNotOptimize(analysePoint(pos, p.x, p.y, p.colour, 3 - p.colour));
            const auto t1 = std::chrono::steady_clock::now();
            perCall[i] = std::chrono::duration<double, std::nano>(t1 - t0).count() / kBatch;
        }
    }
    std::nth_element(perCall.begin(), perCall.begin() + perCall.size() / 2, perCall.end());
    state.counters["median_ns"] = perCall[perCall.size() / 2];
}
BENCHMARK(BM_LineAnalysisMedianPerPoint)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zellmar
