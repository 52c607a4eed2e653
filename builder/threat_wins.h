#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "builder/proof_tree.h"
#include "prover/board.h"
#include "prover/threat_win.h"

// Where a book line may end: a position, Black to move, in which the strong
// engine's threat-space search, with the budget it has in play, finds
// Black's win. The engine finds the same win there and plays it out.
namespace zellmar {

// Whether that search finds Black's win on `board`. False when White is to
// move or the game is over. `search` is kept from call to call (it starts
// each one afresh); `nodes`, if given, gets the nodes this call visited.
bool blackWinsByThreats(prover::ThreatWinSearch& search, const prover::Board& board,
                        uint64_t* nodes = nullptr);

// The solvers' board after the moves.
prover::Board boardAfter(const Line& moves);

// The threat search's answers by position, so that a position reached again
// (in another order of moves, or from another line) is searched once.
// Any number of threads may share one.
class ThreatWinCache {
  public:
    // blackWinsByThreats on the board after `moves`, searched once per position.
    bool blackWins(prover::ThreatWinSearch& search, const prover::Board& board, const Line& moves);
    size_t size() const;

  private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, bool> wins_;
};

} // namespace zellmar
