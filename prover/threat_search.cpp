#include "prover/threat_search.h"

namespace zellmar::prover {

namespace {

// Keys of the three kinds of results, apart by attacker.
constexpr uint64_t kSalt[3][2] = {
    {0x243F6A8885A308D3ull, 0x13198A2E03707344ull}, // VCF
    {0xA4093822299F31D0ull, 0x082EFA98EC4E6C89ull}, // VCT
    {0x452821E638D01377ull, 0xBE5466CF34E90C6Cull}, // threat space
};
enum { kVcf, kVct, kSpace };

constexpr int kMaxReplies = kCells;

} // namespace

ThreatSearch::ThreatSearch(int tableBits, ThreatLimits limits)
    : table_(size_t(1) << tableBits), mask_((uint64_t(1) << tableBits) - 1), limits_(limits) {}

bool ThreatSearch::stopped() {
    if (!halted_ && nodes_ >= budgetEnd_) halted_ = true;
    if (!halted_ && stop_ && (nodes_ & 1023) == 0 && stop_->load(std::memory_order_relaxed))
        halted_ = true;
    return halted_;
}

void ThreatSearch::begin(Colour attacker, uint64_t budget) {
    att_ = attacker;
    def_ = opponent(attacker);
    halted_ = false;
    budgetEnd_ = budget ? nodes_ + budget : ~uint64_t(0);
}

int ThreatSearch::defences(const Board& b, Colour attacker, int* out) {
    int n = 0;
    const BitBoard& fives = b.fives(attacker);
    if (fives.any()) {
        fives.forEach([&](int p) { out[n++] = p; });
        return n;
    }
    if (!b.openFours(attacker).any()) return -1;
    // A stone off every line through an open-four point leaves it one.
    const Geometry& g = geometry();
    BitBoard stop = g.points;
    b.openFours(attacker).forEach([&](int p) { stop &= g.lineReach[p]; });
    stop &= ~b.occupied();
    stop |= b.fours(opponent(attacker));
    stop.forEach([&](int p) { out[n++] = p; });
    return n;
}

BitBoard ThreatSearch::threatLines(const Board& b, int g) const {
    const Geometry& geo = geometry();
    BitBoard reach;
    reach.set(g);
    for (int d = 0; d < kDirections; ++d) {
        if (b.kind(att_, g, d) < kFlexThree) continue;
        for (int k = 0; k < 9; ++k)
            if (geo.along[d][g][k] >= 0) reach.set(geo.along[d][g][k]);
    }
    return reach;
}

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
    if (theirs >= 2 || depth == 0 || stopped()) return false;
    if (!theirs && b.openFours(att_).any()) {
        *move = b.openFours(att_).first();
        if (zone) *zone |= threatLines(b, *move);
        return true;
    }
    const uint64_t key = b.hash() ^ kSalt[kVcf][colourIndex(att_)];
    Entry* e = probe(key);
    if (e->key == key && (zone ? !e->win && e->depth >= depth : e->win || e->depth >= depth)) {
        if (e->win) *move = e->move;
        return e->win;
    }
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
        bool won = ours.count() >= 2;
        BitBoard below;
        if (won) {
            below = ours;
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
    if (!halted_) *e = Entry{key, static_cast<int8_t>(depth), 0, 0, {}};
    return false;
}

bool ThreatSearch::vct(Board& b, Colour attacker, int* move, BitBoard* zone) {
    begin(attacker, limits_.vctNodes);
    int m = -1;
    if (zone) *zone = BitBoard{};
    const bool win = vctAttack(b, limits_.vctDepth, &m, zone);
    if (move) *move = win ? m : -1;
    return win;
}

bool ThreatSearch::vctAttack(Board& b, int depth, int* move, BitBoard* zone) {
    ++nodes_;
    if (b.fives(att_).any()) {
        *move = b.fives(att_).first();
        if (zone) zone->set(*move);
        return true;
    }
    const BitBoard& theirFives = b.fives(def_);
    const int theirs = theirFives.count();
    if (theirs >= 2 || stopped()) return false;
    if (theirs) {
        // The block comes first; it wins only if a threat still stands after it.
        const int block = theirFives.first();
        if (depth == 0) return false;
        b.place(block, att_);
        const bool won = vctDefend(b, depth - 1, nullptr, 0, 0, zone);
        b.lift(block);
        if (won) {
            *move = block;
            if (zone) zone->set(block);
        }
        return won;
    }
    if (b.openFours(att_).any()) {
        *move = b.openFours(att_).first();
        if (zone) *zone |= threatLines(b, *move);
        return true;
    }
    const uint64_t key = b.hash() ^ kSalt[kVct][colourIndex(att_)];
    Entry* e = probe(key);
    if (e->key == key && (zone ? !e->win && e->depth >= depth : e->win || e->depth >= depth)) {
        if (e->win) *move = e->move;
        return e->win;
    }
    int m;
    if (vcfAttack(b, limits_.vcfDepth, &m, zone)) {
        e = probe(key);
        *e = Entry{key, static_cast<int8_t>(depth), 1, static_cast<uint8_t>(m), {}};
        *move = m;
        return true;
    }
    if (depth == 0) return false;

    int winning = -1;
    BitBoard proof;
    auto tryThreat = [&](int g) {
        if (winning >= 0 || halted_) return;
        pathLength_ = 0;
        if (!spaceStep(b, g, limits_.spaceDepth, limits_.spaceThrees, limits_.spaceIndependent,
                       BitBoard{}))
            return;
        int plan[kMaxPlan];
        const int planned = foundLength_;
        for (int i = 0; i < planned; ++i) plan[i] = found_[i];
        BitBoard below;
        const BitBoard lines = zone ? threatLines(b, g) : BitBoard{};
        b.place(g, att_);
        const bool won = vctDefend(b, depth - 1, plan, planned, 1, zone ? &below : nullptr);
        b.lift(g);
        if (won) {
            winning = g;
            proof = below | lines;
        }
    };
    const BitBoard fours = b.fours(att_), threes = b.threes(att_);
    fours.forEach(tryThreat);
    threes.forEach(tryThreat);
    e = probe(key);
    if (winning >= 0) {
        *e = Entry{key, static_cast<int8_t>(depth), 1, static_cast<uint8_t>(winning), {}};
        *move = winning;
        if (zone) *zone |= proof;
        return true;
    }
    if (!halted_) *e = Entry{key, static_cast<int8_t>(depth), 0, 0, {}};
    return false;
}

// The attacker follows the line that won in threat space. There the
// defender held every point that stops each threat, so any one of them
// leaves the next threat standing; only a counter-four can break the line,
// and past that only continuous fours are searched for.
bool ThreatSearch::followPlan(Board& b, int depth, const int* plan, int planned, int next,
                              BitBoard* zone) {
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
        if (depth == 0) return false;
        b.place(block, att_);
        const bool won = vctDefend(b, depth - 1, plan, planned, next, zone);
        b.lift(block);
        if (won && zone) zone->set(block);
        return won;
    }
    if (b.openFours(att_).any()) {
        if (zone) *zone |= threatLines(b, b.openFours(att_).first());
        return true;
    }
    if (next < planned && depth > 0) {
        const int g = plan[next];
        if (b.empty(g) && (b.fours(att_).test(g) || b.threes(att_).test(g))) {
            BitBoard below;
            const BitBoard lines = zone ? threatLines(b, g) : BitBoard{};
            b.place(g, att_);
            const bool won = vctDefend(b, depth - 1, plan, planned, next + 1, zone ? &below : nullptr);
            b.lift(g);
            if (won) {
                if (zone) *zone |= below | lines;
                return true;
            }
        }
    }
    int m;
    return vcfAttack(b, limits_.vcfDepth, &m, zone);
}

bool ThreatSearch::vctDefend(Board& b, int depth, const int* plan, int planned, int next,
                             BitBoard* zone) {
    ++nodes_;
    if (b.fives(def_).any()) return false;
    if (b.fives(att_).count() >= 2) {
        if (zone) *zone |= b.fives(att_);
        return true;
    }
    int replies[kMaxReplies];
    const int n = defences(b, att_, replies);
    if (n < 0) return false;
    BitBoard all;
    for (int i = 0; i < n; ++i) {
        BitBoard below;
        b.place(replies[i], def_);
        const bool won = plan ? followPlan(b, depth, plan, planned, next, zone ? &below : nullptr)
                              : [&] {
                                    int m;
                                    return vctAttack(b, depth, &m, zone ? &below : nullptr);
                                }();
        b.lift(replies[i]);
        if (!won) return false;
        all |= below;
        all.set(replies[i]);
    }
    if (zone) *zone |= all;
    return true;
}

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
    bool won = t == kMakesFive || t == kOpenFour;
    const bool four = t >= kFour;
    if (won) {
        keepPath();
    } else if (four || threes > 0) {
        const Geometry& geo = geometry();
        int costs[9 * kDirections];
        int n = 0;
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
        if (four) {
            const BitBoard& ours = b.fives(att_);
            won = ours.count() >= 2;
            if (won) keepPath();
            if (!won && ours.any()) costs[n++] = ours.first();
        }
        if (!won) {
            int placed = 0;
            for (int i = 0; i < n; ++i)
                if (b.empty(costs[i])) b.place(costs[i], def_), costs[placed++] = costs[i];
            gains.set(g);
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
        if (!b.fours(att_).test(block) && !b.threes(att_).test(block)) return false;
        return spaceStep(b, block, depth, threes, independent, gains);
    }
    const uint64_t key = b.hash() ^ kSalt[kSpace][colourIndex(att_)];
    Entry* e = probe(key);
    if (e->key == key && !e->win && e->depth >= depth) return false;
    bool won = false;
    auto tryThreat = [&](int g) {
        if (won || halted_) return;
        const bool builds = buildsOn(b, g, gains);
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

std::vector<int> ThreatSearch::principalLine(Board& b, Colour attacker) {
    std::vector<int> line;
    int lifted[kCells];
    int placed = 0;
    const Colour defender = opponent(attacker);
    for (;;) {
        int g;
        if (!vct(b, attacker, &g)) break;
        line.push_back(g);
        if (b.fives(attacker).test(g)) break;
        b.place(g, attacker);
        lifted[placed++] = g;
        int replies[kMaxReplies];
        if (b.fives(attacker).count() >= 2 || defences(b, attacker, replies) <= 0) break;
        line.push_back(replies[0]);
        b.place(replies[0], defender);
        lifted[placed++] = replies[0];
    }
    while (placed) b.lift(lifted[--placed]);
    return line;
}

} // namespace zellmar::prover
