#pragma once

#include <chrono>
#include <cstdint>

#include "prover/board.h"
#include "prover/threat_search.h"

// The threat-space search the strong engine plays by, and the one the book
// relies on: where the book leaves a line to it, the engine finds the same
// win in play, since the answer depends only on the position and the budget.
namespace zellmar::prover {

// Nodes of one search in play and in the book's check.
constexpr uint64_t kThreatWinNodes = 200000;

struct ThreatWin {
    bool win = false;
    bool foursOnly = false; // won by continuous fours
    int move = -1;          // the first move of the win
    bool halted = false;    // no win found before the budget or the deadline ran out
};

class ThreatWinSearch {
public:
    ThreatWinSearch();

    // Whether `attacker` wins by fours, else by fours and threes, from the
    // position (a defender to move is taken as having passed). The same
    // position and budget give the same answer, whatever was searched before
    // and however the board is turned or mirrored.
    ThreatWin find(const Board& b, Colour attacker, uint64_t nodes = kThreatWinNodes,
                   std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max());

    // Whether `attacker` wins on `now`, a position that the win found on
    // `root` (with rootNodes) led to: searched after root's search and in its
    // orientation, so that the positions of that win, kept in the search's
    // table, are found again. No win when root's is not found.
    ThreatWin findAfter(const Board& root, const Board& now, Colour attacker, uint64_t rootNodes,
                        uint64_t nodes = kThreatWinNodes,
                        std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max());

    ThreatSearch& search() { return tss_; }

private:
    void setUp(const Board& b, int symmetry);
    ThreatWin searchSetUp(Colour attacker, uint64_t nodes, int symmetry);

    ThreatSearch tss_;
    Board board_;
};

} // namespace zellmar::prover
