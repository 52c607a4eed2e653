/*
 * Runs the prover as an Engine job on the position shown, for the side to move. It refuses a
 * finished game or the forbidden-move rule, copies the played stones into a prover board, and
 * sizes threads and table to the tree memory bound. It reports progress and a ProveVerdict through
 * the engine's reporter and never changes the game.
 */
#include <algorithm>
#include <string>

#include "core/report.h"
#include "core/winning_line.h"
#include "engine/engine.h"
#include "engine/prover_memory.h"
#include "prover/proof_walk.h"
#include "prover/prover.h"
#include "search/pn_tree.h"

namespace zellmar {

namespace {

Point pointOf(int cell) {
    return {prover::xOf(cell), prover::yOf(cell)};
}

} // namespace

void Engine::proveJob() {
    report_.note("ComputeProc:WM_USER_PROVE");
    if (game_.over() != 0) {
        report_.report(GameIsOver{GameIsOver::Job::Prove, fiveHolder(game_.position)});
        return;
    }
    const Position& pos = game_.position;
    if (pos.forbiddenMoves) {
        report_.note("WM_USER_PROVE:证明只用于无禁手规则");
        return;
    }
    const int turn = pos.turn;
    prover::Board board;
    for (const Point p : pos.playedPoints()) board.play(prover::cellOf(p.x, p.y));
    const int seconds = timeOut_;
    prover::ProverOptions options;
    options.seconds = seconds;
    // Up to four threads, all within the memory bound of the window's searches.
    const ProverMemory memory = proverMemory(defaultTreeMemory(), options.hashMegabytes, 4);
    options.threads = memory.threads;
    options.hashMegabytes = memory.tableMegabytes;
    // The prover polls the engine's stop request, so the user's stop ends the proof early.
    options.stopRequested = [this] { return stop_ != 0; };
    prover::Prover solver(options);
    const prover::Colour attacker = turn == blackchess ? prover::kBlack : prover::kWhite;
    const prover::ProofResult r =
        solver.prove(board, attacker, [&](const prover::ProofResult& now) {
            // Nodes per second divides by at least 1e-3 seconds, so the first report cannot divide
            // by zero.
            report_.report(ProveProgress{
                turn, now.stats.nodes,
                static_cast<uint64_t>(now.stats.nodes / std::max(now.stats.seconds, 1e-3)),
                static_cast<int>(now.stats.seconds), seconds});
        });
    // The outcome is set only for a proof or an exact disproof; an open or inexact result keeps
    // the verdict's default outcome, with the best move when one exists.
    ProveVerdict verdict;
    verdict.colour = turn;
    verdict.hasMove = r.move >= 0;
    if (verdict.hasMove) verdict.move = pointOf(r.move);
    verdict.nodes = r.stats.nodes;
    verdict.seconds = r.stats.seconds;
    if (r.outcome == prover::Outcome::Proved) {
        verdict.outcome = ProveVerdict::Outcome::Proved;
        for (const int cell : prover::principalLine(solver, board, attacker))
            verdict.line.push_back(pointOf(cell));
    } else if (r.outcome == prover::Outcome::Disproved && r.exact) {
        verdict.outcome = ProveVerdict::Outcome::Disproved;
    }
    report_.report(verdict);
}

} // namespace zellmar
