#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "builder/proof_tree.h"
#include "builder/solve_result.h"
#include "prover/prover.h"

// Book lines from the prover's proofs. A line ends at a five or where the
// strong engine's threat-space search finds Black's win (blackWinsByThreats);
// at each of White's turns every legal reply is either followed or one after
// which that search finds the win. So the engine plays every line out.
namespace zellmar {

struct ProverLines {
    std::vector<Line> lines; // each from H8
    int open = 0;            // positions, Black to move, left without a proved move
    int threatWins = 0;      // White replies after which the threat search wins
    int positions = 0;       // Black-to-move positions answered
    int threatChecks = 0;    // positions the threat search looked at
    int proofs = 0;          // positions proved anew
};

// What writing the lines out may spend: a time, and work counted as prover
// nodes, in which a threat check counts the nodes it visits (at least one),
// so that a bound of work gives the same lines on every run.
struct WriteOutLimit {
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    uint64_t work = UINT64_MAX;
};

// The lines below `moves`, whose win for Black `prover` has proved (a
// position whose proof the table no longer holds is proved again within
// `reproveNodes`); the position itself is not checked for a threat win.
// Once `limit` is spent, every position not looked at yet is left open: its
// line ends with White's move. `progress`, if given, hears the figures so
// far after every position looked at.
ProverLines proverLines(prover::Prover& prover, const Line& moves, uint64_t reproveNodes,
                        const WriteOutLimit& limit,
                        const std::function<void(const ProverLines&)>& progress = {});

// What a search of the prover from r.moves established short of a proof
// (or when the walk of its proof left positions open, r.lines holding the
// walk's lines): a disproof when no move was left out; else unproved, with
// the best move found, its numbers and, when r.lines is empty, the line
// that plays it. After H8 alone the move is turned into the book's eighth.
void unprovedResult(const prover::ProofResult& result, SolveResult& r);

} // namespace zellmar
