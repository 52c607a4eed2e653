/*
 * Runs the proof-number prover, or only its threat search, on a position given by --moves or
 * --psq, and prints the result. The prove command checks its options and the --tree file before
 * searching, since a search can take hours. It sizes the hash table to fit the machine and lets
 * SIGINT or SIGTERM stop the search through an atomic flag. It shows live progress while working.
 * A proved result can be written to --tree as a proof tree. Otherwise, what was found is written
 * in the same marked format used by book solve. The vct command runs the threat search alone, with
 * an optional deadline.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "builder/prover_lines.h"
#include "builder/solve_result.h"
#include "cli/output_file.h"
#include "cli/commands.h"
#include "cli/progress_line.h"
#include "core/move_list.h"
#include "core/point_text.h"
#include "core/report.h"
#include "prover/proof_walk.h"
#include "prover/prover.h"
#include "search/pn_tree.h"

namespace zellmar {

namespace {

using prover::Board;
using prover::Colour;

// The position of --moves or --psq on the prover's board. False after
// printing the error or the game-over line, with the exit status to end with.
bool readBoard(const Options& o, Board& board, int& status) {
    // Moves are played in the order given. A point that repeats an earlier one is reported with
    // its name and refused.
    std::vector<Point> moves;
    if (!loadPositionMoves(o, moves, status)) return false;
    for (const Point& p : moves) {
        const int cell = prover::cellOf(p.x, p.y);
        if (!board.empty(cell)) {
            status = fail(pointText(p.x, p.y) + " is played twice");
            return false;
        }
        board.play(cell);
    }
    return true;
}

std::string cellText(int cell) {
    return pointText(prover::xOf(cell), prover::yOf(cell));
}

std::string lineText(const std::vector<int>& cells) {
    std::string s;
    for (const int c : cells) {
        if (!s.empty()) s += ' ';
        s += cellText(c);
    }
    return s;
}

// The proof's main line. With the defender to move it starts with his
// hardest reply; where the proof weighed none, the attacker having two
// points of five, with the block of one of them.
std::vector<int> mainLine(prover::Prover& solver, Board board, Colour attacker) {
    // If the prover has a line, or the attacker is to move, or the attacker has no point that
    // makes five, the prover's line is returned unchanged.
    std::vector<int> line = prover::principalLine(solver, board, attacker);
    if (!line.empty() || board.toMove() == attacker || !board.fives(attacker).any()) return line;
    // The attacker has at least one point of five, so the defender must block. The first such
    // point is played and the line goes on from there, with the block put at its front.
    const int block = board.fives(attacker).first();
    board.play(block);
    line = prover::principalLine(solver, board, attacker);
    line.insert(line.begin(), block);
    return line;
}

// Shortens a rate for display: 2500000 becomes "2.50M", 1500 becomes "1.5k", and 999 stays "999".
std::string rate(double perSecond) {
    if (perSecond >= 1e6) return format("%.2fM", perSecond / 1e6);
    if (perSecond >= 1e3) return format("%.1fk", perSecond / 1e3);
    return format("%.0f", perSecond);
}

std::string figures(const prover::ProofResult& r) {
    const prover::ProverStats& s = r.stats;
    // A time of zero is replaced by 1e-9 s so the nodes-per-second rate never divides by zero.
    const double seconds = s.seconds > 0 ? s.seconds : 1e-9;
    return format("nodes %llu (%s/s; proof-number search %llu), table %.1f%% of %zu entries "
                  "(%zu MB), time %.2f s",
                  (unsigned long long)s.nodes, rate(s.nodes / seconds).c_str(),
                  (unsigned long long)s.searchNodes,
                  s.tableCapacity ? 100.0 * s.tableUsed / s.tableCapacity : 0.0, s.tableCapacity,
                  s.tableBytes >> 20, s.seconds);
}

// Set by the signal handler and read by the prover's stopRequested callback. The prover then stops
// early and reports what it has.
std::atomic<bool> interrupted{false};

void onInterrupt(int) {
    interrupted = true;
}

} // namespace

int cmdProve(const Options& o, Reporter&) {
    // The defaults are: no time limit, one thread and a 256 MB hash. A value of 0 for seconds or
    // nodes means that limit is not set.
    int seconds = 0, threads = 1, hash = 256;
    long long nodes = 0;
    if (!intOption(o, "--time", 1, 86400, seconds) || !intOption(o, "--threads", 1, 256, threads) ||
        !intOption(o, "--hash", 1, 1 << 20, hash) ||
        !numberOption(o, "--nodes", 1, LLONG_MAX, nodes))
        return kExitBadInput;
    // Time and node limits cannot be combined.
    if (o.has("--time") && o.has("--nodes")) return fail("give --time or --nodes, not both");
    Board board;
    const std::string who = o.has("--attacker") ? o.value("--attacker") : "";
    if (o.has("--attacker") && who != "black" && who != "white")
        return fail("--attacker takes black or white, not \"" + who.substr(0, 40) + "\"");
    // Refused now, not after a search that may take hours.
    if (o.has("--tree"))
        if (const int status = checkOutputFile(o.value("--tree"))) return status;
    if (int status; !readBoard(o, board, status)) return status;
    // With no --attacker, the attacker is the side to move.
    const Colour attacker = who.empty() ? board.toMove() : who == "black" ? prover::kBlack : prover::kWhite;

    const uint64_t bound = defaultTreeMemory();
    // The requested hash and thread count are fitted into the memory bound. The table may come out
    // smaller than --hash asked for, and the note below reports that.
    const ProverMemory memory = proverMemory(bound, static_cast<size_t>(hash), threads);
    noteProverThreads(memory, threads, bound, false);
    if (memory.tableMegabytes < static_cast<size_t>(hash))
        std::fprintf(stderr, "note: --hash %d MB is more than this machine allows; using %zu MB\n",
                     hash, memory.tableMegabytes);
    prover::ProverOptions options;
    options.nodes = static_cast<uint64_t>(nodes);
    options.seconds = seconds;
    options.threads = memory.threads;
    options.hashMegabytes = memory.tableMegabytes;
    // The signal handlers are installed just before the solver is built, so Ctrl-C or SIGTERM ends
    // the search instead of killing the process.
    options.stopRequested = [] { return interrupted.load(); };
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    prover::Prover solver(options);
    ProgressLine progress;
    // The callback refreshes one progress line with the proof and disproof numbers, the best move
    // found so far (or "-") and the running figures.
    const prover::ProofResult r = solver.prove(board, attacker, [&](const prover::ProofResult& now) {
        progress.show(format("proof %u disproof %u best %s, ", now.pn, now.dn,
                             now.move >= 0 ? cellText(now.move).c_str() : "-") +
                      figures(now));
    });
    // The progress line is closed before the result lines are printed.
    progress.finish();

    switch (r.outcome) {
    case prover::Outcome::Proved:
        // With the attacker not to move he has no winning move to name.
        if (board.toMove() == attacker)
            std::printf("proved: %s\n", cellText(r.move).c_str());
        else
            std::printf("proved\n");
        std::printf("line: %s\n", lineText(mainLine(solver, board, attacker)).c_str());
        break;
    case prover::Outcome::Disproved:
        // Only an exact disproof counts. A disproof that is not exact covered only the moves
        // searched, so it is reported as open.
        if (r.exact) {
            std::printf("disproved\n");
            break;
        }
        std::printf("open: no win among the moves searched\n");
        break;
    case prover::Outcome::Open:
        std::printf("open%s%s\n", r.move >= 0 ? ": best " : "",
                    r.move >= 0 ? cellText(r.move).c_str() : "");
        break;
    }
    std::printf("%s\n", figures(r).c_str());
    if (!o.has("--tree")) return 0;

    std::vector<int> played;
    // The stones already on the board, in the order they were played, head both kinds of tree
    // file.
    for (int i = 0; i < board.stones(); ++i) played.push_back(board.move(i));
    std::string text;
    size_t treeLines = 0;
    if (r.outcome == prover::Outcome::Proved) {
        const prover::ProofTree tree = prover::proofTree(solver, board, attacker);
        // The header marks the tree "(incomplete)" when the walk could not finish it, and each
        // following line is one line of the proof.
        text = "# proof of " + lineText(played) + (tree.complete ? "" : " (incomplete)") + "\n";
        for (const auto& line : tree.lines) text += lineText(line) + "\n";
        treeLines = tree.lines.size();
    } else {
        // What was established instead, marked as book solve marks it.
        SolveResult unproved;
        for (const int cell : played)
            unproved.moves.push_back({prover::xOf(cell), prover::yOf(cell)});
        // The node budget written is --nodes if it was given, otherwise the number of nodes
        // actually searched.
        const uint64_t budget = nodes > 0 ? static_cast<uint64_t>(nodes) : r.stats.nodes;
        // A time limit is recorded as seconds, otherwise as nodes. Both counts are capped at
        // UINT32_MAX to fit the 32-bit fields.
        unproved.budget =
            seconds > 0 ? Budget{Budget::Seconds, static_cast<uint32_t>(seconds)}
                        : Budget{Budget::Nodes,
                                 static_cast<uint32_t>(std::min<uint64_t>(budget, UINT32_MAX))};
        unproved.tree = static_cast<uint32_t>(std::min<uint64_t>(r.stats.searchNodes, UINT32_MAX));
        unprovedResult(r, unproved);
        text = solveResultText(unproved);
    }
    if (const int status = writeOutputFile(o.value("--tree"), text)) return status;
    // The line count is printed only for a proof tree, not for the unproved record.
    if (r.outcome == prover::Outcome::Proved) std::printf("tree: %zu lines\n", treeLines);
    return 0;
}

int cmdVct(const Options& o, Reporter&) {
    int seconds = 0;
    if (!intOption(o, "--time", 1, 86400, seconds)) return kExitBadInput;
    Board board;
    if (int status; !readBoard(o, board, status)) return status;
    prover::ThreatLimits limits;
    limits.vctNodes = 0; // alone it may take as long as it needs
    prover::ThreatSearch search(20, limits);
    if (seconds > 0)
        search.setDeadline(std::chrono::steady_clock::now() + std::chrono::seconds(seconds));
    const Colour attacker = board.toMove();
    const bool foursOnly = o.flags.count("--vcf");
    int move = -1;
    // --vcf limits the search to winning through fours alone; otherwise threes are allowed too.
    const bool win = foursOnly ? search.vcf(board, attacker, &move) : search.vct(board, attacker, &move);
    if (!win) {
        // Past the deadline the search claims no win, and says so.
        std::printf(search.halted() ? "open\n" : "none\n");
    } else {
        std::printf("win: %s\n", cellText(move).c_str());
        std::printf("line: %s\n", lineText(search.principalLine(board, attacker)).c_str());
    }
    std::printf("nodes %llu\n", (unsigned long long)search.nodes());
    return 0;
}

} // namespace zellmar
