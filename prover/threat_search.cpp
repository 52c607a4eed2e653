/*
 * Searches for a win by threats for one colour on a Board the caller owns, placing stones and
 * lifting them again before each function returns. vcf and vct set the attacker and budget through
 * begin, then recurse: the attack functions try the attacker's fours and open threes, and
 * vctDefend plays every reply that defences lists and needs a win after each one. Results go into
 * one shared table keyed by the board hash mixed with a salt for each kind of search and attacker.
 * A stored win holds at any depth, and a loss is stored only when the search was not halted. When
 * a zone is asked for, each win also gathers the points where one more defender stone could
 * matter. The threat-space pass (spaceStep and spaceAttack) leaves its winning line in found_,
 * which combinedAttack copies and then follows through followPlan.
 */
#include "prover/threat_search.h"

#include <algorithm>

namespace zellmar::prover {

namespace {

// Keys of the three kinds of results, apart by attacker.
constexpr uint64_t kSalt[3][2] = {
    {0x243F6A8885A308D3ull, 0x13198A2E03707344ull}, // VCF
    {0xA4093822299F31D0ull, 0x082EFA98EC4E6C89ull}, // VCT
    {0x452821E638D01377ull, 0xBE5466CF34E90C6Cull}, // threat space
};
enum { kVcf, kVct, kSpace };

// defences writes each point at most once, so one slot per cell of the board is enough for any
// reply list.
constexpr int kMaxReplies = kCells;

} // namespace

// The table has 2^tableBits slots, and mask_ keeps the low bits of a key as its index. With 18
// bits that is 262144 slots and a mask of 0x3FFFF, so a newer entry simply overwrites whatever
// shared its slot.
ThreatSearch::ThreatSearch(int tableBits, ThreatLimits limits)
    : table_(size_t(1) << tableBits), mask_((uint64_t(1) << tableBits) - 1), limits_(limits) {}

// The node budget is checked on every call. The stop flag and the clock are read only when nodes_
// is a multiple of 1024, so at 2048 the clock is read and at 2049 it is not. Once set, halted_
// stays set until begin clears it.
bool ThreatSearch::stopped() {
    if (!halted_ && nodes_ >= budgetEnd_) halted_ = true;
    if (!halted_ && (nodes_ & 1023) == 0 &&
        ((stop_ && stop_->load(std::memory_order_relaxed)) ||
         (deadline_ != std::chrono::steady_clock::time_point::max() &&
          std::chrono::steady_clock::now() >= deadline_)))
        halted_ = true;
    return halted_;
}

void ThreatSearch::clear() {
    std::fill(table_.begin(), table_.end(), Entry{});
}

// nodes_ keeps growing across searches, so the budget counts from its current value. With nodes_
// at 1000 and a budget of 500, the search halts at 1500. A budget of 0 puts the end at the largest
// value, which means no limit. Clearing halted_ here makes halted() report only the latest search.
void ThreatSearch::begin(Colour attacker, uint64_t budget) {
    att_ = attacker;
    def_ = opponent(attacker);
    halted_ = false;
    budgetEnd_ = budget ? nodes_ + budget : ~uint64_t(0);
}

// When the attacker has fives, every five point is listed and the defender must take one. With
// neither fives nor open fours the result is -1: there is no threat to answer.
int ThreatSearch::defences(Board& b, Colour attacker, int* out) {
    int n = 0;
    const BitBoard& fives = b.fives(attacker);
    if (fives.any()) {
        fives.forEach([&](int p) { out[n++] = p; });
        return n;
    }
    if (!b.openFours(attacker).any()) return -1;
    // Only a stone on some line through every open-four point can stop them
    // all; each such point is tried. The defender's fours come on top.
    const Colour defender = opponent(attacker);
    const Geometry& g = geometry();
    BitBoard tried = g.points;
    // Each open-four point narrows the candidates to the cells whose lines reach it. With two
    // open-four points on different lines, only the cells lying on lines through both of them
    // remain.
    b.openFours(attacker).forEach([&](int p) { tried &= g.lineReach[p]; });
    tried &= ~b.occupied();
    // The defender's own fours are replies whatever happens, since each forces the attacker to
    // block. The test below adds each stopping point only once.
    BitBoard stop = b.fours(defender);
    tried.forEach([&](int p) {
        if (!stop.test(p) && b.stopsOpenFours(p, defender)) stop.set(p);
    });
    stop.forEach([&](int p) { out[n++] = p; });
    return n;
}

// The empty cells of the lines through p, in each direction where a stone
// of the attacker at p makes at least `least`, where a defender stone would
// change what that stone makes (and, with `defence`, how it is stopped).
BitBoard ThreatSearch::changingCells(const Board& b, int p, LineKind least, bool defence) const {
    // The line key packs two bits for each of the eight other cells of the window. Slots 0 to 3
    // map to along indices 0 to 3 and slots 4 to 7 map to 5 to 8, so index 4 is skipped.
    const Geometry& geo = geometry();
    const int ai = colourIndex(att_);
    const unsigned defenderCode = def_;
    BitBoard cells;
    for (int d = 0; d < kDirections; ++d) {
        if (b.kind(att_, p, d) < least) continue;
        const uint16_t key = b.lineKey(p, d);
        const LinePattern& now = b.patternOf(key);
        for (int slot = 0; slot < 8; ++slot) {
            // Only empty slots are tried; a slot that already holds a stone has nonzero bits.
            if ((key >> (2 * slot)) & 3) continue;
            // ORing the defender's code into the slot looks up the pattern as if a defender stone
            // stood there. Any difference in the kind, the five point or, when asked, the defence
            // marks that cell as one that matters.
            const LinePattern& blocked = b.patternOf(uint16_t(key | defenderCode << (2 * slot)));
            if (blocked.kind[ai] != now.kind[ai] || blocked.fivePoint[ai] != now.fivePoint[ai] ||
                (defence && blocked.defence[ai] != now.defence[ai]))
                cells.set(geo.along[d][p][slot < 4 ? slot : slot + 1]);
        }
    }
    return cells;
}

// The cells a threat at g stands on: g, and in each line where it threatens
// the empty cells where a defender stone would change what it threatens or
// how it is stopped.
BitBoard ThreatSearch::threatLines(const Board& b, int g) const {
    BitBoard cells = changingCells(b, g, kFlexThree, true);
    cells.set(g);
    return cells;
}

// The cells where a defender stone would change what the attacker's
// open-four points make: the points themselves, and along each line where
// a stone there makes a four, the cells that change that four. Where one of
// them changes, the points that stop the attack may change too.
BitBoard ThreatSearch::openFourLines(const Board& b) const {
    BitBoard cells;
    b.openFours(att_).forEach([&](int p) {
        cells |= changingCells(b, p, kBlockFour, false);
        cells.set(p);
    });
    return cells;
}

// The zone is reset so that it holds only this proof, and the move is -1 when there is no win.
bool ThreatSearch::vcf(Board& b, Colour attacker, int* move, BitBoard* zone) {
    begin(attacker, limits_.vcfNodes);
    int m = -1;
    if (zone) *zone = BitBoard{};
    const bool win = vcfAttack(b, limits_.vcfDepth, &m, zone);
    if (move) *move = win ? m : -1;
    return win;
}

bool ThreatSearch::vcfAttack(Board& b, int depth, int* move, BitBoard* zone) {
    ++nodes_;
    if (b.fives(att_).any()) {
        *move = b.fives(att_).first();
        if (zone) zone->set(*move);
        return true;
    }
    const BitBoard& theirFives = b.fives(def_);
    const int theirs = theirFives.count();
    // The attacker cannot block two defender fives, and a depth of 0 means the fours allowed are
    // used up.
    if (theirs >= 2 || depth == 0 || stopped()) return false;
    // An open four with no defender five to block wins. Its zone takes the lines of that four and
    // the defender's growing points, since a four of his could intervene.
    if (!theirs && b.openFours(att_).any()) {
        *move = b.openFours(att_).first();
        if (zone) *zone |= threatLines(b, *move) | b.growing(def_);
        return true;
    }
    const uint64_t key = b.hash() ^ kSalt[kVcf][colourIndex(att_)];
    Entry* e = probe(key);
    // With a zone asked for, only a stored loss searched at least this deep is reused, because a
    // stored win carries no zone. Without a zone, any stored win is reused, and so is a deep
    // enough loss. For example, a loss stored at depth 10 is searched again at depth 12.
    if (e->key == key && (zone ? !e->win && e->depth >= depth : e->win || e->depth >= depth)) {
        if (e->win) *move = e->move;
        return e->win;
    }
    // If the defender has a five, the attacker must block it. In a VCF that counts only if the
    // block is itself one of his fours.
    BitBoard candidates = b.fours(att_);
    if (theirs) {
        const int block = theirFives.first();
        if (!candidates.test(block)) return false;
        candidates = BitBoard{};
        candidates.set(block);
    }
    int winning = -1;
    candidates.forEach([&](int g) {
        if (winning >= 0 || halted_) return;
        const BitBoard lines = zone ? threatLines(b, g) : BitBoard{};
        b.place(g, att_);
        const BitBoard& ours = b.fives(att_);
        // After g, two attacker fives cannot both be blocked. With one five, the defender's only
        // reply is to take it, and the search goes one four deeper.
        bool won = ours.count() >= 2;
        BitBoard below;
        // A defender stone that would give him a four here could break the win.
        if (zone) below = b.growing(def_);
        if (won) {
            below |= ours;
        } else if (ours.any()) {
            const int f = ours.first();
            b.place(f, def_);
            int next;
            won = vcfAttack(b, depth - 1, &next, zone ? &below : nullptr);
            b.lift(f);
            below.set(f);
        }
        b.lift(g);
        if (won) {
            winning = g;
            if (zone) *zone |= below | lines;
        }
    });
    e = probe(key);
    if (winning >= 0) {
        *e = Entry{key, static_cast<int8_t>(depth), 1, static_cast<uint8_t>(winning), {}};
        *move = winning;
        return true;
    }
    // A halted search proves nothing, so its loss is not stored.
    if (!halted_) *e = Entry{key, static_cast<int8_t>(depth), 0, 0, {}};
    return false;
}

// Passes are made with 1 up to vctThrees open threes, and the zone is reset before each pass so it
// keeps only the proof of the pass that won. The threat-space pass runs only if none of them won.
// A budget of 0 takes limits_.vctNodes.
bool ThreatSearch::vct(Board& b, Colour attacker, int* move, BitBoard* zone, uint64_t budget) {
    begin(attacker, budget ? budget : limits_.vctNodes);
    int m = -1;
    bool win = false;
    // Fewest threes first: the shortest wins have the smallest proofs and
    // touch the fewest points.
    for (int threes = 1; threes <= limits_.vctThrees && !win && !halted_; ++threes) {
        if (zone) *zone = BitBoard{};
        win = vctAttack(b, threes, -1, &m, zone);
    }
    if (!win && limits_.spaceThrees > 0 && !halted_) {
        if (zone) *zone = BitBoard{};
        win = combinedAttack(b, limits_.vctThrees, &m, zone);
    }
    if (move) *move = win ? m : -1;
    return win;
}

bool ThreatSearch::vctAttack(Board& b, int threes, int last, int* move, BitBoard* zone) {
    ++nodes_;
    if (b.fives(att_).any()) {
        *move = b.fives(att_).first();
        if (zone) zone->set(*move);
        return true;
    }
    const BitBoard& theirFives = b.fives(def_);
    const int theirs = theirFives.count();
    if (theirs >= 2 || stopped()) return false;
    // The block is the attacker's move and costs no three. It is then the defender's turn again,
    // with the same number of threes left.
    if (theirs) {
        // The block comes first; it wins only if a threat still stands after it.
        const int block = theirFives.first();
        b.place(block, att_);
        const bool won = vctDefend(b, threes, last, nullptr, 0, 0, zone);
        b.lift(block);
        if (won) {
            *move = block;
            if (zone) zone->set(block);
        }
        return won;
    }
    if (b.openFours(att_).any()) {
        *move = b.openFours(att_).first();
        if (zone) *zone |= threatLines(b, *move) | b.growing(def_);
        return true;
    }
    const uint64_t key = b.hash() ^ kSalt[kVct][colourIndex(att_)];
    Entry* e = probe(key);
    if (e->key == key && (zone ? !e->win && e->depth >= threes : e->win || e->depth >= threes)) {
        if (e->win) *move = e->move;
        return e->win;
    }
    int m;
    // A VCF is tried first at every node and is stored as a win under the current count of threes.
    if (vcfAttack(b, limits_.vcfDepth, &m, zone)) {
        e = probe(key);
        *e = Entry{key, static_cast<int8_t>(threes), 1, static_cast<uint8_t>(m), {}};
        *move = m;
        return true;
    }
    // With no threes left and no VCF, no open three may be tried.
    if (threes == 0) return false;

    // Each threat after the first builds on the one before: it lies on a
    // line through the last attacking stone, within four of it.
    const BitBoard reach = last >= 0 ? geometry().lineReach[last] : geometry().points;
    int winning = -1;
    BitBoard proof;
    auto tryThreat = [&](int g) {
        if (winning >= 0 || halted_ || !reach.test(g)) return;
        // A four costs no three and an open three costs one. With 2 left, a four passes 2 to the
        // defender's turn and a three passes 1.
        const bool four = b.fours(att_).test(g);
        BitBoard below;
        const BitBoard lines = zone ? threatLines(b, g) : BitBoard{};
        b.place(g, att_);
        const bool won =
            vctDefend(b, four ? threes : threes - 1, g, nullptr, 0, 0, zone ? &below : nullptr);
        b.lift(g);
        if (won) {
            winning = g;
            proof = below | lines;
        }
    };
    // Copies are taken because stones are placed and lifted while these sets are walked. Fours are
    // tried before threes.
    const BitBoard fours = b.fours(att_), open = b.threes(att_);
    fours.forEach(tryThreat);
    open.forEach(tryThreat);
    e = probe(key);
    if (winning >= 0) {
        *e = Entry{key, static_cast<int8_t>(threes), 1, static_cast<uint8_t>(winning), {}};
        *move = winning;
        if (zone) *zone |= proof;
        return true;
    }
    if (!halted_) *e = Entry{key, static_cast<int8_t>(threes), 0, 0, {}};
    return false;
}

// Threats that combine: a first threat whose line wins in threat space,
// where each later threat may also build on an independent one, played out
// against every defence along that line.
bool ThreatSearch::combinedAttack(Board& b, int threes, int* move, BitBoard* zone) {
    int winning = -1;
    BitBoard proof;
    auto tryThreat = [&](int g) {
        if (winning >= 0 || halted_) return;
        const bool four = b.fours(att_).test(g);
        // A threat-space line is searched from g. If it wins, its moves are copied into a local
        // plan, so the line being followed stays fixed. The plan starts with g, so following it
        // begins at index 1.
        pathLength_ = 0;
        if (!spaceStep(b, g, limits_.spaceDepth, std::min(limits_.spaceThrees, threes),
                       limits_.spaceIndependent, BitBoard{}))
            return;
        int plan[kMaxPlan];
        const int planned = foundLength_;
        for (int i = 0; i < planned; ++i) plan[i] = found_[i];
        BitBoard below;
        const BitBoard lines = zone ? threatLines(b, g) : BitBoard{};
        b.place(g, att_);
        const bool won =
            vctDefend(b, four ? threes : threes - 1, g, plan, planned, 1, zone ? &below : nullptr);
        b.lift(g);
        if (won) {
            winning = g;
            proof = below | lines;
        }
    };
    const BitBoard fours = b.fours(att_), open = b.threes(att_);
    fours.forEach(tryThreat);
    open.forEach(tryThreat);
    if (winning < 0) return false;
    *move = winning;
    if (zone) *zone |= proof;
    return true;
}

// The attacker follows the line that won in threat space. There the
// defender held every point that stops each threat, so any one of them
// leaves the next threat standing; where a counter-four broke the line, the
// attacker searches anew.
bool ThreatSearch::followPlan(Board& b, int threes, int last, const int* plan, int planned,
                              int next, BitBoard* zone) {
    ++nodes_;
    if (b.fives(att_).any()) {
        if (zone) *zone |= b.fives(att_);
        return true;
    }
    const BitBoard& theirFives = b.fives(def_);
    const int theirs = theirFives.count();
    if (theirs >= 2 || stopped()) return false;
    if (theirs) {
        const int block = theirFives.first();
        b.place(block, att_);
        const bool won = vctDefend(b, threes, last, plan, planned, next, zone);
        b.lift(block);
        if (won && zone) zone->set(block);
        return won;
    }
    if (b.openFours(att_).any()) {
        if (zone) *zone |= threatLines(b, b.openFours(att_).first()) | b.growing(def_);
        return true;
    }
    // The next planned threat is played only if its point is still empty and it is still a four,
    // or an open three with threes left. Otherwise, and whenever the plan fails, the attacker
    // searches anew.
    if (next < planned) {
        const int g = plan[next];
        const bool four = b.fours(att_).test(g);
        if (b.empty(g) && (four || (threes > 0 && b.threes(att_).test(g)))) {
            BitBoard below;
            const BitBoard lines = zone ? threatLines(b, g) : BitBoard{};
            b.place(g, att_);
            const bool won = vctDefend(b, four ? threes : threes - 1, g, plan, planned, next + 1,
                                       zone ? &below : nullptr);
            b.lift(g);
            if (won) {
                if (zone) *zone |= below | lines;
                return true;
            }
        }
    }
    int m;
    return vctAttack(b, threes, last, &m, zone);
}

bool ThreatSearch::vctDefend(Board& b, int threes, int last, const int* plan, int planned, int next,
                             BitBoard* zone) {
    ++nodes_;
    // A defender five on his own turn wins for him, and two attacker fives cannot both be stopped.
    if (b.fives(def_).any()) return false;
    if (b.fives(att_).count() >= 2) {
        if (zone) *zone |= b.fives(att_) | b.growing(def_);
        return true;
    }
    int replies[kMaxReplies];
    const int n = defences(b, att_, replies);
    // If the attacker threatens nothing after his move, the threat did not force anything and
    // fails.
    if (n < 0) return false;
    BitBoard all = b.growing(def_);
    if (zone) all |= openFourLines(b);
    for (int i = 0; i < n; ++i) {
        BitBoard below;
        b.place(replies[i], def_);
        int m;
        const bool won =
            plan ? followPlan(b, threes, last, plan, planned, next, zone ? &below : nullptr)
                 : vctAttack(b, threes, last, &m, zone ? &below : nullptr);
        b.lift(replies[i]);
        // A single reply that holds refutes the threat. Only when all of them lose is the zone
        // given every reply, its subtree and the lines around the open fours.
        if (!won) return false;
        all |= below;
        all.set(replies[i]);
    }
    if (zone) *zone |= all;
    return true;
}

// g builds on the gains if, in some direction where it makes at least a flex three, one of the
// nine cells along that line is a gain point. Negative indices are cells off the board.
bool ThreatSearch::buildsOn(const Board& b, int g, const BitBoard& gains) const {
    const Geometry& geo = geometry();
    for (int d = 0; d < kDirections; ++d) {
        if (b.kind(att_, g, d) < kFlexThree) continue;
        for (int k = 0; k < 9; ++k) {
            const int q = geo.along[d][g][k];
            if (q >= 0 && gains.test(q)) return true;
        }
    }
    return false;
}

void ThreatSearch::keepPath() {
    // A line longer than kMaxPlan is kept only up to its first kMaxPlan moves, and the same cap
    // applies to the writes into path_.
    foundLength_ = pathLength_ < kMaxPlan ? pathLength_ : kMaxPlan;
    for (int i = 0; i < foundLength_; ++i) found_[i] = path_[i];
}

// Plays threat g in threat space: the defender takes every point that
// stops it, all at once.
bool ThreatSearch::spaceStep(Board& b, int g, int depth, int threes, int independent,
                             BitBoard gains) {
    const Threat t = b.threat(att_, g);
    if (pathLength_ < kMaxPlan) path_[pathLength_] = g;
    ++pathLength_;
    // A five or an open four wins at once. Otherwise only a four, or a three while threes are
    // left, goes further.
    bool won = t == kMakesFive || t == kOpenFour;
    const bool four = t >= kFour;
    if (won) {
        keepPath();
    } else if (four || threes > 0) {
        const Geometry& geo = geometry();
        int costs[9 * kDirections];
        int n = 0;
        // For an open three, the costs are the empty cells marked in the defence mask of each
        // direction where g makes a flex three.
        if (!four) {
            const int ai = colourIndex(att_);
            for (int d = 0; d < kDirections; ++d) {
                if (b.kind(att_, g, d) != kFlexThree) continue;
                const uint16_t mask = b.pattern(g, d).defence[ai];
                for (int k = 0; k < 9; ++k) {
                    const int q = geo.along[d][g][k];
                    if ((mask >> k) & 1 && q >= 0 && q != g && b.empty(q)) costs[n++] = q;
                }
            }
        }
        b.place(g, att_);
        // For a four, two fives win outright. A single five point becomes the one cost.
        if (four) {
            const BitBoard& ours = b.fives(att_);
            won = ours.count() >= 2;
            if (won) keepPath();
            if (!won && ours.any()) costs[n++] = ours.first();
        }
        if (!won) {
            // Costs found in two directions are placed only once. The list is compacted to the
            // stones actually placed, so the lift below undoes exactly those.
            int placed = 0;
            for (int i = 0; i < n; ++i)
                if (b.empty(costs[i])) b.place(costs[i], def_), costs[placed++] = costs[i];
            gains.set(g);
            // A four spends no three and an open three spends one.
            won = spaceAttack(b, depth - 1, threes - (four ? 0 : 1), independent, gains);
            for (int i = placed - 1; i >= 0; --i) b.lift(costs[i]);
        }
        b.lift(g);
    }
    --pathLength_;
    return won;
}

bool ThreatSearch::spaceAttack(Board& b, int depth, int threes, int independent,
                               const BitBoard& gains) {
    ++nodes_;
    if (b.fives(att_).any() || (!b.fives(def_).any() && b.openFours(att_).any())) {
        keepPath();
        return true;
    }
    const BitBoard& theirFives = b.fives(def_);
    const int theirs = theirFives.count();
    if (theirs >= 2 || depth <= 0 || stopped()) return false;
    if (theirs) {
        const int block = theirFives.first();
        // A defender five must be blocked by a move that is itself a threat; otherwise the line
        // fails.
        if (!b.fours(att_).test(block) && !b.threes(att_).test(block)) return false;
        return spaceStep(b, block, depth, threes, independent, gains);
    }
    // What fails with fewer threes left may win with more.
    const uint64_t key =
        b.hash() ^ kSalt[kSpace][colourIndex(att_)] ^ (uint64_t(threes) * 0x9E3779B97F4A7C15ull);
    Entry* e = probe(key);
    if (e->key == key && !e->win && e->depth >= depth) return false;
    bool won = false;
    auto tryThreat = [&](int g) {
        if (won || halted_) return;
        const bool builds = buildsOn(b, g, gains);
        // A threat that builds on no gain uses up one of the allowed independent threats, and none
        // is tried once they run out.
        if (!builds && independent == 0) return;
        won = spaceStep(b, g, depth, threes, independent - (builds ? 0 : 1), gains);
    };
    const BitBoard fours = b.fours(att_);
    fours.forEach(tryThreat);
    if (threes > 0) {
        const BitBoard open = b.threes(att_);
        open.forEach(tryThreat);
    }
    if (!won && !halted_) {
        e = probe(key);
        *e = Entry{key, static_cast<int8_t>(depth), 0, 0, {}};
    }
    return won;
}

std::vector<int> ThreatSearch::principalLine(Board& b, Colour attacker, uint64_t budget) {
    std::vector<int> line;
    int lifted[kCells];
    int placed = 0;
    const Colour defender = opponent(attacker);
    // Each step makes a fresh vct search for the attacker's next move and then plays the
    // defender's first listed reply. The line ends at a five, at a double five, or when no win or
    // no reply is found. Every stone placed is lifted again in reverse order before the line is
    // returned.
    for (;;) {
        int g;
        if (!vct(b, attacker, &g, nullptr, budget)) break;
        line.push_back(g);
        if (b.fives(attacker).test(g)) break;
        b.place(g, attacker);
        lifted[placed++] = g;
        int replies[kMaxReplies];
        const int n = b.fives(attacker).count() >= 2 ? 0 : defences(b, attacker, replies);
        if (n <= 0) break;
        line.push_back(replies[0]);
        b.place(replies[0], defender);
        lifted[placed++] = replies[0];
    }
    while (placed) b.lift(lifted[--placed]);
    return line;
}

} // namespace zellmar::prover
