/*
 * Runs the built-in bench positions through one of three searches and prints one line per
 * position, then a totals line with a signature. --prover runs the prover alone; --engine strong
 * runs the strong engine's full computer move; otherwise the classic win check runs, followed by
 * the proof-number search. Each search is bounded by nodes. Times are printed beside each line but
 * kept out of the signature, so the signature repeats from run to run.
 */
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
    // Off-board coordinates, such as an unset best move, print as "none".
    return onBoard(x, y) ? pointText(x, y) : "none";
}

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

std::vector<Point> pointsOf(const BenchPosition& position) {
    std::vector<Point> points;
    std::string error;
    // The parse error is discarded; the positions come from the program's own bench tables.
    parseMoveList(position.moves, points, error);
    return points;
}

// FNV-1a over the text of every result line: the same binary gives the same
// signature on every run, and a change of search behaviour changes it. Each
// line is printed with its figures that vary (the times), which it leaves out.
struct Signature {
    // This is the FNV-1a 32-bit offset basis; add XORs in each byte and then multiplies by the FNV
    // prime.
    uint32_t value = 2166136261u;

    void add(const std::string& line, const std::string& varying) {
        // unsigned char keeps bytes above 127 from sign-extending into the XOR.
        for (unsigned char c : line) value = (value ^ c) * 16777619u;
        std::printf("%s %s\n", line.c_str(), varying.c_str());
        // Flushing after each line shows progress while long runs continue.
        std::fflush(stdout);
    }
};

// The prover on its own positions (openings whose wins need quiet moves),
// the side to move attacking, one thread, bounded by nodes: its own
// signature over outcomes, moves and counts.
int proverBench(int nodes) {
    Signature signature;
    uint64_t totalNodes = 0;
    double totalMs = 0;
    int index = 0;
    for (const BenchPosition& position : proverBenchPositions()) {
        prover::Board board;
        for (const Point p : pointsOf(position)) board.play(prover::cellOf(p.x, p.y));
        // A fresh prover is built for each position with a fixed 64 MB table, so no table entries
        // carry over into the next position.
        prover::ProverOptions options;
        options.nodes = static_cast<uint64_t>(nodes);
        options.hashMegabytes = 64;
        prover::Prover solver(options);
        const auto t0 = Clock::now();
        // Proving for board.toMove() makes the side to move the attacker.
        const prover::ProofResult r = solver.prove(board, board.toMove());
        const double ms = msSince(t0);
        const char* outcome = r.outcome == prover::Outcome::Proved      ? "proved"
                              : r.outcome == prover::Outcome::Disproved ? "disproved"
                                                                        : "open";
        // The line holds only moves, outcomes and node counts; the time goes in the varying part.
        const std::string line =
            format("%2d %-12s %-9s move=%-4s nodes=%llu search=%llu", ++index, position.name.c_str(), outcome,
                   r.move >= 0 ? pointText(prover::xOf(r.move), prover::yOf(r.move)).c_str() : "none",
                   static_cast<unsigned long long>(r.stats.nodes),
                   static_cast<unsigned long long>(r.stats.searchNodes));
        signature.add(line, format("ms=%.0f", ms));
        totalNodes += r.stats.nodes;
        totalMs += ms;
    }
    // nps is nodes * 1000 / milliseconds; for example, 2,000,000 nodes in 500 ms give 4,000,000.
    std::printf("prover bench: %08x nodes %llu time %.0f ms nps %.0f\n", signature.value,
                static_cast<unsigned long long>(totalNodes), totalMs,
                totalNodes * 1000.0 / totalMs);
    return 0;
}

// The strong engine's move on the same positions, its threat searches
// bounded by their node budgets and its classic ladder by `nodes` tree
// nodes: a signature over the moves, the steps that chose them and the counts.
int strongBench(int nodes, Reporter& report) {
    Signature signature;
    uint64_t totalThreat = 0, totalTree = 0;
    double totalMs = 0;
    int index = 0;
    for (const BenchPosition& position : benchPositions()) {
        // A new engine is built for each position, so none of its state carries into the next
        // position.
        Engine engine(report);
        engine.setEngineKind(EngineKind::Strong);
        engine.game().setUp(pointsOf(position));
        SearchSetUp setUp = engine.searchSetUp(true);
        // Only the tree-node limit comes from the command line, and the set-up's clock is replaced
        // by a default MoveClock.
        setUp.run.nodeLimit = static_cast<uint32_t>(nodes);
        setUp.clock = MoveClock{};
        ComputerMoveResult move;
        const auto t0 = Clock::now();
        engine.run(kJobComputerMove, {}, [&] { move = engine.game().computerMove(setUp); });
        const double ms = msSince(t0);
        // The rung and threat-node count are read after the move, from the strong engine's last
        // search.
        const StrongMove& strong = engine.strongMove();
        const uint32_t tree = engine.proofSearch().treeNodes();
        const std::string line = format(
            "%2d %-16s move=%-4s result=%-2d rung=%-11s threat=%llu tree=%u", ++index,
            position.name.c_str(), move.placed ? point(move.point.x, move.point.y).c_str() : "none",
            move.result, strongRungName(strong.lastRung()),
            static_cast<unsigned long long>(strong.lastNodes()), tree);
        signature.add(line, format("ms=%.0f", ms));
        totalThreat += strong.lastNodes();
        totalTree += tree;
        totalMs += ms;
    }
    std::printf("strong bench: %08x nodes %llu tree %llu time %.0f ms\n", signature.value,
                static_cast<unsigned long long>(totalThreat),
                static_cast<unsigned long long>(totalTree), totalMs);
    return 0;
}

} // namespace

int cmdBench(const Options& o, Reporter& report) {
    if (o.flags.count("--prover")) {
        // --prover is checked first; its node default is 1,000,000, against 1,000 for the engine
        // benches.
        if (o.values.count("--engine")) return fail("--prover runs no engine: leave out --engine");
        int nodes = 1000000;
        if (!intOption(o, "--nodes", 1, 2000000000, nodes)) return kExitBadInput;
        return proverBench(nodes);
    }
    EngineKind kind = EngineKind::Classic;
    if (!engineOption(o, "--engine", kind)) return kExitBadInput;
    int nodes = 1000;
    if (!intOption(o, "--nodes", 1, 10000000, nodes)) return kExitBadInput;
    if (kind == EngineKind::Strong) return strongBench(nodes, report);
    Signature signature;
    uint64_t totalNodes = 0, totalEvals = 0;
    double totalMs = 0;
    int index = 0;
    for (const BenchPosition& position : benchPositions()) {
        Engine engine(report);
        engine.game().setUp(pointsOf(position));
        Position& pos = engine.game().position;
        const int turn = pos.turn;

        int32_t wx = -1, wy = -1;
        int win = 0;
        const auto t0 = Clock::now();
        // The win check runs on the job stack, with `turn` attacking and OPPOSE(turn) defending.
        runOnJobStack([&] {
            win = MovePolicy(pos, report).winSearch(turn, OPPOSE(turn), kWinCheck, wx, wy);
        });
        const double winMs = msSince(t0);

        // The proof-number search as for a computer move, bounded by nodes, not time.
        ProofNumberSearch& search = engine.proofSearch();
        ProofSearchRun run = engine.searchRun(true);
        // Only nodeLimit changes in the set-up that searchRun(true) returns.
        run.nodeLimit = static_cast<uint32_t>(nodes);
        int result = kUnsettled;
        const auto t1 = Clock::now();
        engine.run(kJobComputerMove, {}, [&] { result = search.solve(turn, run); });
        const double pnMs = msSince(t1);
        const uint32_t treeNodes = search.treeNodes();
        const uint64_t evals = search.evaluations();

        // kBlackWins prints as black and kBlackLoses as white; anything else, including
        // kUnsettled, prints as open.
        const char* verdict = result == kBlackWins    ? "black"
                              : result == kBlackLoses ? "white"
                                                      : "open";
        const std::string line =
            format("%2d %-16s win=%-4s pn=%-5s best=%-4s nodes=%u evals=%llu", ++index,
                   position.name.c_str(), win ? point(wx, wy).c_str() : "none", verdict,
                   point(search.best().x, search.best().y).c_str(), treeNodes,
                   static_cast<unsigned long long>(evals));
        // Both timings go in the varying part; the win point, verdict, best move and counts enter
        // the signature.
        signature.add(line, format("wincheck_ms=%.2f pn_ms=%.0f", winMs, pnMs));
        totalNodes += treeNodes;
        totalEvals += evals;
        totalMs += winMs + pnMs;
    }
    // totalMs sums the win-check and proof-search times, so nps and evals/s cover both.
    std::printf("bench: %08x nodes %llu time %.0f ms nps %.0f evals/s %.0f\n", signature.value,
                static_cast<unsigned long long>(totalNodes), totalMs, totalNodes * 1000.0 / totalMs,
                totalEvals * 1000.0 / totalMs);
    return 0;
}

} // namespace zellmar
