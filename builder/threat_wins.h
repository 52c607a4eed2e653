#pragma once

#include <cstdint>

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

} // namespace zellmar
