#include "prover/replies.h"

namespace zellmar::prover {

// Why nothing outside the sets below can save the defender (free style,
// where a stone never hurts its own side):
// - Forced, a five point: any other move leaves the five, and the defender
//   has no five of his own to make first (that is DefenderWins).
// - Forced, open-four points: a move that leaves one of them and makes no
//   four lets the attacker make an open four; the defender then needs a
//   five at once and has none, since his move made no four. So the moves
//   that stop every open four and the defender's own fours are all.
// - Threatened: the attacker's threat search, with the defender passing,
//   wins by a tree whose zone holds every point where one defender stone
//   could change it: the attacker's moves, every point that stops one of
//   his threats and the cells along their lines, and at every turn of the
//   defender the points where a stone of his would make a three or more
//   (so a four of his could interrupt the attack). A defender stone outside
//   the zone leaves every position of that tree as it was for the attack,
//   so the same tree still wins. The defender's threes and fours at the
//   root are added on top (a stone there threatens at once).
Replies defenderReplies(Board& b, ThreatSearch& tss, Colour attacker, uint64_t threatBudget,
                        bool defenderFours) {
    const Colour defender = opponent(attacker);
    const BitBoard empty = geometry().points & ~b.occupied();
    Replies r;
    if (b.fives(defender).any()) {
        r.kind = ReplyKind::DefenderWins;
        r.winning = b.fives(defender).first();
        return r;
    }
    if (b.fives(attacker).count() >= 2) {
        r.kind = ReplyKind::AttackerWon;
        return r;
    }
    if (!b.fives(attacker).any() && b.openFours(defender).any()) {
        r.kind = ReplyKind::DefenderWins;
        r.winning = b.openFours(defender).first();
        return r;
    }
    int moves[kCells];
    const int n = ThreatSearch::defences(b, attacker, moves);
    if (n == 0) {
        // Open fours on lines no one stone stops, and no four to answer with.
        r.kind = ReplyKind::AttackerWon;
        return r;
    }
    if (n > 0) {
        r.kind = ReplyKind::Forced;
        for (int i = 0; i < n; ++i) r.moves.set(moves[i]);
        return r;
    }
    int win;
    if (defenderFours && tss.vcf(b, defender, &win)) {
        r.kind = ReplyKind::DefenderWins;
        r.winning = win;
        return r;
    }
    BitBoard zone;
    if (tss.vct(b, attacker, nullptr, &zone, threatBudget)) {
        r.kind = ReplyKind::Threatened;
        r.moves = (zone | b.growing(defender)) & empty;
        return r;
    }
    r.kind = ReplyKind::Quiet;
    r.moves = empty;
    return r;
}

} // namespace zellmar::prover
