#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "bench/game_positions.h"
#include "core/move_list.h"
#include "engine/bench_positions.h"
#include "prover/board.h"
#include "prover/prover.h"
#include "prover/threat_search.h"
#include "prover/threat_win.h"

namespace zellmar {
namespace {

std::vector<prover::Board> benchBoards(bool middleGamesOnly) {
    std::vector<prover::Board> boards;
    for (const BenchPosition& p : benchPositions()) {
        if (middleGamesOnly && !p.middleGame) continue;
        std::vector<Point> moves;
        std::string error;
        parseMoveList(p.moves, moves, error);
        prover::Board board;
        for (const Point m : moves) board.play(prover::cellOf(m.x, m.y));
        boards.push_back(board);
    }
    return boards;
}

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// One stone placed and lifted again on every empty point of a middle game:
// the cost of keeping the line patterns and threat sets up to date.
void BM_ProverBoardPlayUndo(benchmark::State& state) {
    prover::Board board = benchBoards(true).front();
    std::vector<int> empties;
    for (int x = 0; x < 15; ++x)
        for (int y = 0; y < 15; ++y)
            if (board.empty(prover::cellOf(x, y))) empties.push_back(prover::cellOf(x, y));
    for (auto _ : state) {
        for (const int p : empties) {
            board.play(p);
            board.undo();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(empties.size()));
}
BENCHMARK(BM_ProverBoardPlayUndo);

// The threat-space search of the side to move on every bench position, a
// fresh table each time; median_ms over the positions.
template <bool ThreesToo>
void BM_ProverThreatSearch(benchmark::State& state) {
    std::vector<prover::Board> boards = benchBoards(false);
    std::vector<double> ms(boards.size());
    uint64_t nodes = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < boards.size(); ++i) {
            prover::ThreatSearch search(16);
            const auto t0 = std::chrono::steady_clock::now();
            const bool win = ThreesToo ? search.vct(boards[i], boards[i].toMove())
                                       : search.vcf(boards[i], boards[i].toMove());
            benchmark::DoNotOptimize(win);
            ms[i] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            nodes += search.nodes();
        }
    }
    state.counters["median_ms"] = median(ms);
    state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK_TEMPLATE(BM_ProverThreatSearch, false)->Name("BM_ProverVcf")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ProverThreatSearch, true)->Name("BM_ProverVct")->Unit(benchmark::kMillisecond);

// The proof-number search, one thread, 100,000 nodes on each middle game.
void BM_ProverDfpn(benchmark::State& state) {
    std::vector<prover::Board> boards = benchBoards(true);
    uint64_t nodes = 0, searchNodes = 0;
    for (auto _ : state) {
        for (prover::Board& board : boards) {
            prover::ProverOptions options;
            options.nodes = 100000;
            options.hashMegabytes = 16;
            prover::Prover solver(options);
            const prover::ProofResult r = solver.prove(board, board.toMove());
            nodes += r.stats.nodes;
            searchNodes += r.stats.searchNodes;
        }
    }
    state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
    state.counters["search_nodes/s"] =
        benchmark::Counter(static_cast<double>(searchNodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProverDfpn)->Unit(benchmark::kMillisecond)->Iterations(1);

// The threat searches on every position of the recorded games
// (bench/games.txt), for the side to move, each from a cleared table: the
// bounded search the engine plays by, and the prover's own with its default
// limits. Without a budget a few positions take seconds where most take
// microseconds, so the tail is what is reported, in processor time, which
// other work on the machine leaves alone.
enum class ThreatTail { Play, Prover };

double percentile(std::vector<double> v, double fraction) {
    std::sort(v.begin(), v.end());
    const size_t rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(v.size())));
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

template <ThreatTail Kind> void BM_ProverThreatTail(benchmark::State& state) {
    std::vector<GamePosition> positions;
    std::string error;
    if (!readGamePositions(ZELLMAR_BENCH_GAMES, positions, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    prover::ThreatWinSearch play;
    prover::ThreatSearch search(18, prover::ProverOptions{}.threats);
    // find() clears its own table.
    prover::ThreatSearch& counted = Kind == ThreatTail::Play ? play.search() : search;
    std::vector<double> ms(positions.size()), nodes(positions.size());
    int wins = 0, halted = 0;
    for (auto _ : state) {
        wins = halted = 0;
        for (size_t i = 0; i < positions.size(); ++i) {
            prover::Board board;
            for (const int m : positions[i].moves) board.play(m);
            if (Kind != ThreatTail::Play) search.clear();
            const uint64_t before = counted.nodes();
            const std::clock_t t0 = std::clock();
            bool win = false;
            if (Kind == ThreatTail::Play) {
                const prover::ThreatWin w = play.find(board, board.toMove());
                win = w.win;
                halted += w.halted;
            } else {
                win = search.vct(board, board.toMove());
                halted += search.halted();
            }
            ms[i] = 1000.0 * static_cast<double>(std::clock() - t0) / CLOCKS_PER_SEC;
            wins += win;
            nodes[i] = static_cast<double>(counted.nodes() - before);
        }
    }
    state.counters["positions"] = static_cast<double>(positions.size());
    state.counters["wins"] = wins;
    state.counters["halted"] = halted;
    state.counters["median_ms"] = percentile(ms, 0.5);
    state.counters["p99_ms"] = percentile(ms, 0.99);
    state.counters["max_ms"] = percentile(ms, 1);
    state.counters["median_nodes"] = percentile(nodes, 0.5);
    state.counters["p99_nodes"] = percentile(nodes, 0.99);
    state.counters["max_nodes"] = percentile(nodes, 1);
}
BENCHMARK_TEMPLATE(BM_ProverThreatTail, ThreatTail::Play)
    ->Name("BM_ProverThreatWinTail")
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_TEMPLATE(BM_ProverThreatTail, ThreatTail::Prover)
    ->Name("BM_ProverVctTail")
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

} // namespace
} // namespace zellmar
