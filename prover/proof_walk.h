#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "prover/prover.h"

// Reading a finished proof back out of the prover: the principal line and
// the whole proof tree as lines of moves.
namespace zellmar::prover {

// The attacker's moves and, at each defender turn, the reply that cost the
// search the most work: the hardest defence. Stops where the proof is not
// in the table any more.
std::vector<int> principalLine(Prover& prover, Board b, Colour attacker);

struct ProofTree {
    std::vector<std::vector<int>> lines; // each from the position's first stone
    bool complete = true;                // false: some part could not be proved again
    uint64_t positions = 0;              // positions walked
};

struct WalkOptions {
    // Called at each attacker turn: true when the line may end here (a
    // position the player's own engine wins from). Null: never.
    std::function<bool(const Board&)> enough;
    // Budget for proving again a position whose proof the table lost.
    uint64_t reproveNodes = 200000;
};

// Every line of the proof of `position`: at the attacker's turns the
// proving move, at the defender's every reply the search weighs, down to
// fives, open fours and positions where `enough` holds.
ProofTree proofTree(Prover& prover, const Board& position, Colour attacker,
                    const WalkOptions& options = {});

} // namespace zellmar::prover
