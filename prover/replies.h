#pragma once

#include <cstdint>

#include "prover/bitboard.h"
#include "prover/board.h"
#include "prover/threat_search.h"

// The moves of the side to move that can keep the other side, the attacker,
// from winning: the defender's replies a proof must answer one by one. Any
// move left out loses by force, so a win proved against every reply given
// here is a win against every legal move.
namespace zellmar::prover {

enum class ReplyKind {
    AttackerWon,   // two fives stand against the defender: nothing stops them
    DefenderWins,  // the defender makes five, an open four in time, or wins by fours
    Forced,        // the attacker threatens a five or an open four: the moves that stop it
    Threatened,    // the attacker wins by threats if the defender passes: the points of that win
    Quiet,         // no threat: every empty point
};

struct Replies {
    ReplyKind kind = ReplyKind::Quiet;
    BitBoard moves;   // the replies (Forced, Threatened, Quiet)
    int winning = -1; // DefenderWins: the move that starts his win
};

// The replies of the side to move against `attacker`. `threatBudget` bounds
// the attacker's threat search after a pass (nodes; 0 for the search's own
// limit); when it runs out the position counts as quiet, which only widens
// the set. `defenderFours` also looks for a win of the defender by fours.
Replies defenderReplies(Board& b, ThreatSearch& tss, Colour attacker, uint64_t threatBudget,
                        bool defenderFours = true);

} // namespace zellmar::prover
