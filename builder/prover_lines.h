#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "builder/proof_tree.h"
#include "builder/solve_result.h"
#include "prover/prover.h"

// Book lines from the prover's proofs. A line ends where the move policy
// itself finds Black's win in play (its VCF/VCT rungs) or at a five; at each
// of White's turns every legal reply is either followed or one after which
// the policy wins. So the policy, unchanged, plays every line out.
namespace zellmar {

// Whether the move policy finds a forced win for the side to move, as it
// would in play.
bool policyWins(const Line& moves);

struct ProverLines {
    std::vector<Line> lines; // each from H8
    int open = 0;            // positions, Black to move, left without a proved move
    int policyWins = 0;      // White replies after which the policy wins
    int positions = 0;       // Black-to-move positions answered
    int policyChecks = 0;    // positions the policy's win check looked at
    int threatAnswers = 0;   // answers found by the threat search alone
    int proofs = 0;          // positions proved anew
};

// What writing the lines out may spend: a time, and work counted as prover
// nodes, in which a policy check or a threat search of an answer counts as
// kCheckWork nodes (about as long as the prover takes for as many), so that
// a bound of work gives the same lines on every run.
struct WriteOutLimit {
    static constexpr uint64_t kCheckWork = 1000;
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    uint64_t work = UINT64_MAX;
};

// The lines below `moves`, whose win for Black `prover` has proved (a
// position whose proof the table no longer holds is proved again within
// `reproveNodes`). Once `limit` is spent, every position not looked at yet
// is left open: its line ends with White's move. `progress`, if given,
// hears the figures so far after every position looked at.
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
