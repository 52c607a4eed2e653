#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "core/colour.h"
#include "core/move_list.h"
#include "core/point_text.h"
#include "core/report.h"
#include "engine/bench_positions.h"
#include "engine/engine.h"
#include "prover/prover.h"
#include "search/move_policy.h"
#include "search/proof_number_search.h"

namespace zellmar {

namespace {

std::string point(int x, int y) {
    return onBoard(x, y) ? pointText(x, y) : "none";
}

// FNV-1a over the text of every result line: the same binary gives the same
// signature on every run, and a change of search behaviour changes it.
uint32_t fnv1a(uint32_t h, const std::string& s) {
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// The prover on its own positions (openings whose wins need quiet moves),
// the side to move attacking, one thread, bounded by nodes: its own
// signature over outcomes, moves and counts.
int proverBench(int nodes) {
    using Clock = std::chrono::steady_clock;
    uint32_t signature = 2166136261u;
    uint64_t totalNodes = 0;
    double totalMs = 0;
    int index = 0;
    for (const BenchPosition& position : proverBenchPositions()) {
        std::vector<Point> points;
        std::string error;
        parseMoveList(position.moves, points, error);
        prover::Board board;
        for (const Point p : points) board.play(prover::cellOf(p.x, p.y));
        prover::ProverOptions options;
        options.nodes = static_cast<uint64_t>(nodes);
        options.hashMegabytes = 64;
        prover::Prover solver(options);
        const auto t0 = Clock::now();
        const prover::ProofResult r = solver.prove(board, board.toMove());
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        const char* outcome = r.outcome == prover::Outcome::Proved      ? "proved"
                              : r.outcome == prover::Outcome::Disproved ? "disproved"
                                                                        : "open";
        const std::string line =
            format("%2d %-12s %-9s move=%-4s nodes=%llu search=%llu", ++index, position.name.c_str(), outcome,
                   r.move >= 0 ? pointText(prover::xOf(r.move), prover::yOf(r.move)).c_str() : "none",
                   static_cast<unsigned long long>(r.stats.nodes),
                   static_cast<unsigned long long>(r.stats.searchNodes));
        signature = fnv1a(signature, line);
        std::printf("%s ms=%.0f\n", line.c_str(), ms);
        std::fflush(stdout);
        totalNodes += r.stats.nodes;
        totalMs += ms;
    }
    std::printf("prover bench: %08x nodes %llu time %.0f ms nps %.0f\n", signature,
                static_cast<unsigned long long>(totalNodes), totalMs, totalNodes * 1000.0 / totalMs);
    return 0;
}

} // namespace

int cmdBench(const Options& o, Reporter& report) {
    if (o.flags.count("--prover")) {
        int nodes = 1000000;
        if (!intOption(o, "--nodes", 1, 2000000000, nodes)) return kExitBadInput;
        return proverBench(nodes);
    }
    int nodes = 1000;
    if (!intOption(o, "--nodes", 1, 10000000, nodes)) return kExitBadInput;
    using Clock = std::chrono::steady_clock;
    uint32_t signature = 2166136261u;
    uint64_t totalNodes = 0, totalEvals = 0;
    double totalMs = 0;
    int index = 0;
    for (const BenchPosition& position : benchPositions()) {
        std::vector<Point> points;
        std::string error;
        parseMoveList(position.moves, points, error);
        Engine engine(report);
        engine.game().setUp(points);
        Position& pos = engine.game().position;
        const int turn = pos.turn;

        int32_t wx = -1, wy = -1;
        int win = 0;
        const auto t0 = Clock::now();
        runOnJobStack([&] {
            win = MovePolicy(pos, report).winSearch(turn, OPPOSE(turn), kWinCheck, wx, wy);
        });
        const double winMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();

        // The proof-number search as for a computer move, bounded by nodes, not time.
        ProofNumberSearch& search = engine.proofSearch();
        ProofSearchRun run = engine.searchRun(true);
        run.nodeLimit = static_cast<uint32_t>(nodes);
        int result = kUnsettled;
        const auto t1 = Clock::now();
        engine.run(kJobComputerMove, {}, [&] { result = search.solve(turn, run); });
        const double pnMs = std::chrono::duration<double, std::milli>(Clock::now() - t1).count();
        const uint32_t treeNodes = search.treeNodes();
        const uint64_t evals = search.evaluations();

        const char* verdict = result == kBlackWins    ? "black"
                              : result == kBlackLoses ? "white"
                                                      : "open";
        const std::string line =
            format("%2d %-16s win=%-4s pn=%-5s best=%-4s nodes=%u evals=%llu", ++index,
                   position.name.c_str(), win ? point(wx, wy).c_str() : "none", verdict,
                   point(search.best().x, search.best().y).c_str(), treeNodes,
                   static_cast<unsigned long long>(evals));
        signature = fnv1a(signature, line);
        std::printf("%s wincheck_ms=%.2f pn_ms=%.0f\n", line.c_str(), winMs, pnMs);
        std::fflush(stdout);
        totalNodes += treeNodes;
        totalEvals += evals;
        totalMs += winMs + pnMs;
    }
    std::printf("bench: %08x nodes %llu time %.0f ms nps %.0f evals/s %.0f\n", signature,
                static_cast<unsigned long long>(totalNodes), totalMs, totalNodes * 1000.0 / totalMs,
                totalEvals * 1000.0 / totalMs);
    return 0;
}

} // namespace zellmar
