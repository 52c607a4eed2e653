/*
 * Times the win check of the side to move on each middle game of the bench set. Move lists are
 * parsed once, before timing. Each pass rebuilds every position outside the timed span. The
 * MovePolicy is built inside the span, so its setup counts in each time. Each position's slot in
 * ms is overwritten on every pass, so the reported median comes from the last pass only.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/colour.h"
#include "core/move_list.h"
#include "engine/bench_positions.h"
#include "search/move_policy.h"

namespace zellmar {
namespace {

// The win check (threat depth 10, then 14) of the side to move on each
// middle game of the bench set; median_ms is the median over the positions.
void BM_WincheckMiddleGames(benchmark::State& state) {
    std::vector<std::vector<Point>> positions;
    for (const BenchPosition& p : benchPositions()) {
        if (!p.middleGame) continue;
        std::vector<Point> moves;
        std::string error;
        parseMoveList(p.moves, moves, error);
        positions.push_back(moves);
    }
    std::vector<double> ms(positions.size());
    SilentReporter quiet;
    for (auto _ : state) {
        for (size_t i = 0; i < positions.size(); ++i) {
            Position pos = positionAfter(positions[i]);
            const int turn = pos.turn;
            int32_t x, y;
            const auto t0 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(
                MovePolicy(pos, quiet).winSearch(turn, OPPOSE(turn), kWinCheck, x, y));
            ms[i] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count();
        }
    }
    // nth_element puts the middle value at index size/2 (with seven positions, the fourth smallest
    // time). With an even count it is the upper of the two middle values.
    std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["positions"] = static_cast<double>(ms.size());
}
BENCHMARK(BM_WincheckMiddleGames)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zellmar
