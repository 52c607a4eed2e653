#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

#include "book/orientation.h"
#include "builder/proof_tree.h"
#include "builder/prover_lines.h"
#include "builder/solve_result.h"
#include "builder/threat_wins.h"
#include "cli/book_budget.h"
#include "cli/commands.h"
#include "cli/progress_line.h"
#include "core/report.h"
#include "engine/engine.h"
#include "prover/prover.h"
#include "search/pn_tree.h"
#include "search/proof_number_search.h"

namespace zellmar {

namespace {

constexpr size_t kProverTableMegabytes = 1024;
constexpr uint64_t kReproveNodes = 2000000;

using Clock = std::chrono::steady_clock;

// The search as for a computer move, so that the root's children are
// ranked, bounded by tree nodes or by the clock (until `deadline`).
void search(Engine& engine, const Budget& budget, uint64_t memory, Clock::time_point deadline) {
    ProofNumberSearch& search = engine.proofSearch();
    const int turn = engine.game().position.turn;
    search.nodes().setBudget(
        std::min<uint64_t>(kSolveNodeCap, std::max<uint64_t>(1, memory / kBytesPerNode)));
    ProofSearchRun run = engine.searchRun(true);
    run.nodeLimit = budget.kind == Budget::Nodes ? budget.amount : 0;
    JobLimits limits;
    if (budget.kind == Budget::Seconds)
        limits.stopAfterMs = std::max<long long>(
            1,
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    engine.run(kJobComputerMove, limits, [&] { search.solve(turn, run); });
}

// A threat win of the side to move settles the position without a search:
// Black's is where a book line ends (the strong engine finds it again in
// play), White's leaves Black no win.
bool settledAtOnce(SolveResult& r) {
    const prover::Board board = boardAfter(r.moves);
    prover::ThreatWinSearch threats;
    if (board.toMove() == prover::kBlack) {
        if (!blackWinsByThreats(threats, board)) return false;
        r.verdict = Verdict::Proved;
        r.lines.push_back(r.moves);
        return true;
    }
    if (!threats.find(board, prover::kWhite).win) return false;
    r.verdict = Verdict::Disproved;
    return true;
}

// The prover's search from the position, Black attacking; a proof becomes
// book lines down to where the strong engine's threat search wins in play.
// The budget holds for both: under a clock the lines get what time is left
// at `deadline`, and at least the budget again, so that a proof found late is
// not lost for want of time to write it; with nodes, what the search left of
// them (a threat check counting the nodes it visits), so the same lines come
// on every run.
void proverSearch(const Budget& budget, const ProverMemory& memory, Clock::time_point deadline,
                  SolveResult& r) {
    prover::ProverOptions options;
    options.threads = memory.threads;
    options.hashMegabytes = memory.tableMegabytes;
    if (budget.kind == Budget::Nodes) {
        options.nodes = budget.amount;
    } else {
        options.seconds =
            std::max(0.001, std::chrono::duration<double>(deadline - Clock::now()).count());
        options.stopRequested = [deadline] { return Clock::now() >= deadline; };
    }
    prover::Prover solver(options);
    prover::Board board;
    for (const Point p : r.moves) board.play(prover::cellOf(p.x, p.y));
    const prover::ProofResult result = solver.prove(board, prover::kBlack);
    r.tree = static_cast<uint32_t>(std::min<uint64_t>(result.stats.searchNodes, UINT32_MAX));
    if (result.outcome == prover::Outcome::Proved) {
        // Positions whose proof the table gave up are proved again with a
        // tenth of the budget.
        const uint64_t reprove = budget.kind == Budget::Nodes ? std::max<uint64_t>(budget.amount / 10, 1000)
                                                              : kReproveNodes;
        WriteOutLimit limit;
        if (budget.kind == Budget::Nodes)
            limit.work = budget.amount - std::min<uint64_t>(budget.amount, result.stats.nodes);
        else
            limit.deadline = std::max(deadline, Clock::now() + std::chrono::seconds(budget.amount));
        const Clock::time_point start = Clock::now();
        ProgressLine progress;
        Clock::time_point shown = start;
        ProverLines lines =
            proverLines(solver, r.moves, reprove, limit, [&](const ProverLines& so) {
                const Clock::time_point now = Clock::now();
                if (now - shown < std::chrono::seconds(2)) return;
                shown = now;
                progress.show(format("book lines: %zu lines, %d answers, %d open, %d threat checks "
                                     "(%d wins), %.0f s",
                                     so.lines.size(), so.positions, so.open, so.threatChecks,
                                     so.threatWins,
                                     std::chrono::duration<double>(now - start).count()));
            });
        progress.finish();
        std::fprintf(stderr,
                     "book lines: %zu lines, %d answers (%d proved again), %d open, "
                     "%d threat checks (%d wins), %.1f s\n",
                     lines.lines.size(), lines.positions, lines.proofs, lines.open,
                     lines.threatChecks, lines.threatWins,
                     std::chrono::duration<double>(Clock::now() - start).count());
        r.lines = std::move(lines.lines);
        if (lines.open == 0) {
            r.verdict = Verdict::Proved;
            return;
        }
    }
    unprovedResult(result, r);
}

} // namespace

int cmdBookSolve(const Options& o, Reporter& report) {
    const Clock::time_point start = Clock::now();
    Budget budget;
    int threads = 1;
    uint64_t memory = 0;
    SolveResult r;
    if (!budgetOption(o, budget) || !intOption(o, "--threads", 1, 64, threads) ||
        !memoryOption(o, memory))
        return kExitBadInput;
    if (int status; !loadPositionMoves(o, r.moves, status)) return status;
    r.budget = budget;
    const Clock::time_point deadline = budget.kind == Budget::Seconds
                                           ? start + std::chrono::seconds(budget.amount)
                                           : Clock::time_point::max();
    const std::string problem = bookLineProblem(r.moves);
    if (!problem.empty()) return fail("not a book line: " + problem);

    Engine engine(report);
    engine.game().setUp(r.moves);
    if (settledAtOnce(r)) {
        // a threat win of the side to move: nothing to search
    } else if (!o.flags.count("--classic")) {
        // The threads' own tables and the shared one, within --memory and
        // what the machine allows.
        const uint64_t bound = std::min(memory, defaultTreeMemory());
        const ProverMemory share = proverMemory(bound, kProverTableMegabytes, threads);
        noteProverThreads(share, threads, bound, o.has("--memory") && bound == memory);
        proverSearch(budget, share, deadline, r);
    } else {
        search(engine, budget, memory, deadline);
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
            if (r.moves.size() == 1) r.best = intoBookOctant(r.best);
            r.proof = best.proof;
            r.disproof = best.disproof;
            Line line = r.moves;
            line.push_back(r.best);
            r.lines.push_back(line);
        }
    }
    // The whole command's processor time, every thread's, write-out included.
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0) {
        const auto tenths = [](const timeval& t) { return t.tv_sec * 10LL + t.tv_usec / 100000; };
        r.cpuTenths = tenths(usage.ru_utime) + tenths(usage.ru_stime);
    }
    const std::string text = solveResultText(r);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : kExitOutputFailed; // main says why
}

} // namespace zellmar
