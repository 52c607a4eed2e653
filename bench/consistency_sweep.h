#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bench/game_positions.h"

// The prover checked against itself on the positions of real games: each
// position is proved for both colours, and every claimed win is followed by
// its winning move and the defender's replies, where no proof for the other
// side, and no exact disproof for the winner, may turn up. Two claims that
// cannot both hold are a contradiction, whichever of them is wrong.
namespace zellmar {

struct SweepOptions {
    uint64_t nodes = 20000;     // each game position, for each colour
    uint64_t replyNodes = 2000; // each position after a claimed win and a reply
    int sampled = 4;            // replies outside the sound reply set, per claim
    size_t hashMegabytes = 16;  // each proof's table
};

struct SweepFigures {
    size_t positions = 0;
    size_t searches = 0; // proofs run
    uint64_t nodes = 0;  // their nodes, threat searches included
    size_t proved = 0;   // game positions proved for a colour
    size_t exactDisproofs = 0;
    size_t claims = 0;  // won positions with the loser to move, followed reply by reply
    size_t replies = 0; // positions after such a claim and a reply, searched for both colours
    size_t sampledReplies = 0; // of them, after a reply outside the sound set
    std::vector<std::string> contradictions;
    double seconds = 0, cpuSeconds = 0;
};

// `log` gets each contradiction as it is found, and a line after each game.
SweepFigures runConsistencySweep(const std::vector<GamePosition>& positions,
                                 const SweepOptions& options,
                                 const std::function<void(const std::string&)>& log);

} // namespace zellmar
