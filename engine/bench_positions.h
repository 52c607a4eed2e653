#pragma once

#include <string>
#include <vector>

// The fixed positions of the search benchmark: openings, middle games, wins
// by threats and defences. Changing them changes the bench signature.
namespace zellmar {

struct BenchPosition {
    std::string name;
    std::string moves; // a move list from Black's first stone
    bool middleGame;
};

std::vector<BenchPosition> benchPositions();

// The prover's benchmark: openings of four to ten stones, Black to move,
// whose wins take a proof of many quiet moves and not just threats.
// Changing them changes the prover bench signature.
std::vector<BenchPosition> proverBenchPositions();

} // namespace zellmar
