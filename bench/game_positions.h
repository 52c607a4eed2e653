#pragma once

#include <string>
#include <vector>

// The positions of recorded games, for the benchmarks and the consistency
// sweep: a file of move lists, one game a line (# starts a comment).
namespace zellmar {

struct GamePosition {
    std::vector<int> moves; // prover cells, from Black's first stone
    int next = -1;          // the move the game went on with
    int game = 0;           // the line's game, counted from 1
};

// Every position of the games from the first stone to the one before the
// last move, each once (turned and mirrored
// copies of a position count as one). False, with `error` saying where,
// when the file cannot be read or a line is no move list.
bool readGamePositions(const std::string& path, std::vector<GamePosition>& positions,
                       std::string& error);

// A move list as the command line takes it, e.g. "h8 k14 g7".
std::string movesText(const std::vector<int>& moves);

} // namespace zellmar
