#include "prover/prover.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace zellmar::prover {

namespace {

constexpr int kMaxChildren = kSize * kSize + 1;
constexpr uint64_t kAttackerSalt[2] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full};
// Line kinds weighed for move order: none, closed and open two, closed and
// open three, four, open four, five.
constexpr int kWeight[8] = {0, 2, 6, 8, 30, 40, 200, 1000};
constexpr int kBusyPenalty = 4;

uint32_t add(uint32_t a, uint32_t b) {
    if (a == kInfinity || b == kInfinity) return kInfinity;
    const uint64_t s = uint64_t(a) + b;
    return s >= kInfinity ? kInfinity - 1 : uint32_t(s);
}

// The threshold just above the second best child: 1 + 1/4 of it.
uint32_t beyond(uint32_t second, uint32_t limit) {
    if (second >= kInfinity - 1) return limit;
    const uint64_t t = uint64_t(second) + second / 4 + 1;
    return t < limit ? uint32_t(t) : limit;
}

int moveScore(const Board& b, int p, Colour mover) {
    const Colour other = opponent(mover);
    int s = 0;
    for (int d = 0; d < kDirections; ++d) s += 4 * kWeight[b.kind(mover, p, d)] + 3 * kWeight[b.kind(other, p, d)];
    return s;
}

BitBoard nearStones(const Board& b) {
    const Geometry& g = geometry();
    BitBoard near;
    b.occupied().forEach([&](int p) { near |= g.square2[p]; });
    return near;
}

// The points of a set, best for the mover first (equal scores in cell
// order); at most `width` of them when width > 0. Gives how many there were.
int ordered(const Board& b, const BitBoard& set, Colour mover, int width, int* out, int& n) {
    int scores[kMaxChildren];
    int total = 0;
    set.forEach([&](int p) {
        const int s = moveScore(b, p, mover);
        int i = total++;
        while (i > 0 && scores[i - 1] < s) {
            scores[i] = scores[i - 1];
            out[i] = out[i - 1];
            --i;
        }
        scores[i] = s;
        out[i] = p;
    });
    n = width > 0 && total > width ? width : total;
    return total;
}

enum Expansion { kOpen, kWon, kLost };

// What the search does at a position: settle it, or weigh these moves.
// `flags` carries what an earlier visit learnt and gets what this one adds.
Expansion expand(Board& b, ThreatSearch& tss, Colour att, int width, uint8_t& flags, int* moves,
                 int& n, int& move) {
    const Colour def = opponent(att);
    const bool attackerToMove = b.toMove() == att;
    const Colour mover = b.toMove(), waiting = opponent(mover);
    n = 0;
    move = -1;
    if (b.fives(mover).any()) {
        move = b.fives(mover).first();
        return attackerToMove ? kWon : kLost;
    }
    const int threats = b.fives(waiting).count();
    if (threats >= 2) return attackerToMove ? kLost : kWon;
    if (threats == 1) {
        moves[n++] = b.fives(waiting).first();
        flags |= kComplete;
        return kOpen;
    }
    if (b.openFours(mover).any()) {
        move = b.openFours(mover).first();
        return attackerToMove ? kWon : kLost;
    }
    const Geometry& g = geometry();
    const BitBoard empty = g.points & ~b.occupied();
    if (attackerToMove) {
        if (!(flags & kSearched)) {
            if (tss.vct(b, att, &move)) {
                flags |= kThreatWin;
                return kWon;
            }
            flags |= kSearched;
        }
        BitBoard set;
        if (tss.vcf(b, def, nullptr, &set)) {
            set |= b.fours(att) | b.threes(att);
        } else if (b.stones()) {
            set = nearStones(b) | b.fours(att) | b.threes(att);
        } else {
            set.set(cellOf(7, 7));
        }
        set &= empty;
        const int total = ordered(b, set, att, width, moves, n);
        if (total == n && set == empty) flags |= kComplete;
        return kOpen;
    }
    if (b.openFours(att).any()) {
        n = ThreatSearch::defences(b, att, moves);
        flags |= kComplete;
        return kOpen;
    }
    if (tss.vcf(b, def, &move)) return kLost;
    BitBoard set = empty, zone;
    if (tss.vct(b, att, nullptr, &zone)) set = (zone & empty) | b.fours(def) | b.threes(def);
    ordered(b, set, def, 0, moves, n);
    return kOpen;
}

} // namespace

struct RunState {
    std::chrono::steady_clock::time_point start;
    std::atomic<bool> abort{false};
    std::atomic<uint64_t> nodes{0};
    std::atomic<uint64_t> searchNodes{0};
};

class Prover::Searcher {
    struct Child {
        uint64_t key;
        int move;
    };

public:
    Searcher(Prover& owner, int index)
        : owner_(owner), index_(index),
          tss_(18, owner.options_.threats), pool_(size_t(kMaxChildren) * kMaxChildren) {
        tss_.setStop(&stopThreats_);
    }

    ThreatSearch& threats() { return tss_; }

    void run(const Board& root, Colour att, RunState& state,
             const std::function<void(const ProofResult&)>* progress) {
        b_ = root;
        att_ = att;
        salt_ = kAttackerSalt[colourIndex(att)];
        state_ = &state;
        progress_ = progress;
        counted_ = tss_.nodes();
        searchCounted_ = 0;
        searchNodes_ = 0;
        stopThreats_ = false;
        lastReport_ = std::chrono::steady_clock::now();
        while (!state.abort.load(std::memory_order_relaxed)) {
            mid(kInfinity, kInfinity, 0);
            ProofEntry e;
            int sym;
            if (owner_.table_.lookup(b_.canonicalHash(sym) ^ salt_, e) && (e.pn == 0 || e.dn == 0)) break;
        }
        account(true);
        state.abort = true;
    }

    ProofResult rootResult(const Board& root, Colour att) const {
        ProofResult r;
        int sym;
        ProofEntry e;
        const uint64_t key = root.canonicalHash(sym) ^ kAttackerSalt[colourIndex(att)];
        if (owner_.table_.lookup(key, e)) {
            r.pn = e.pn;
            r.dn = e.dn;
            r.outcome = e.pn == 0 ? Outcome::Proved : e.dn == 0 ? Outcome::Disproved : Outcome::Open;
            r.exact = e.dn == 0 && (e.flags & kExactDisproof);
            if (e.move != 0xFF) r.move = geometry().symmetric[geometry().inverse[sym]][e.move];
        }
        return r;
    }

private:
    uint64_t totalLocal() const { return searchNodes_ + tss_.nodes() - counted_; }

    // Adds this thread's count to the shared one and tells whether to stop.
    void account(bool final) {
        const uint64_t local = totalLocal();
        state_->nodes.fetch_add(local - lastAccounted_, std::memory_order_relaxed);
        state_->searchNodes.fetch_add(searchNodes_ - searchCounted_, std::memory_order_relaxed);
        lastAccounted_ = local;
        searchCounted_ = searchNodes_;
        if (final) {
            lastAccounted_ = 0;
            return;
        }
        const ProverOptions& o = owner_.options_;
        const auto now = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double>(now - state_->start).count();
        if ((o.seconds > 0 && elapsed >= o.seconds) || (o.stop && o.stop->load(std::memory_order_relaxed)))
            state_->abort = true;
        if (progress_ && *progress_ && index_ == 0 && now - lastReport_ >= std::chrono::seconds(1)) {
            lastReport_ = now;
            ProofResult r = rootResult(rootBoard(), att_);
            r.stats.nodes = state_->nodes.load();
            r.stats.searchNodes = state_->searchNodes.load();
            r.stats.seconds = elapsed;
            r.stats.tableUsed = owner_.table_.used();
            r.stats.tableCapacity = owner_.table_.capacity();
            r.stats.tableBytes = owner_.table_.bytes();
            (*progress_)(r);
        }
    }

    Board rootBoard() const {
        Board root = b_;
        while (root.stones() > rootStones_) root.undo();
        return root;
    }

    bool outOfBudget() {
        const ProverOptions& o = owner_.options_;
        if (o.threads == 1 && o.nodes && totalLocal() >= o.nodes) state_->abort = true;
        if ((searchNodes_ & 255) == 0) {
            account(false);
            if (o.nodes && state_->nodes.load(std::memory_order_relaxed) >= o.nodes) state_->abort = true;
        }
        if (state_->abort.load(std::memory_order_relaxed)) stopThreats_ = true;
        return state_->abort.load(std::memory_order_relaxed);
    }

    void mid(uint32_t thpn, uint32_t thdn, int ply) {
        if (ply == 0) rootStones_ = b_.stones();
        ++searchNodes_;
        if (outOfBudget()) return;
        ProofTable& table = owner_.table_;
        const Geometry& geo = geometry();
        int sym;
        const uint64_t key = b_.canonicalHash(sym) ^ salt_;
        ProofEntry entry;
        const bool found = table.lookup(key, entry);
        if (found && (entry.pn == 0 || entry.dn == 0)) return;
        uint8_t flags = found ? entry.flags : 0;
        const uint32_t work = found ? entry.work : 0;

        int moves[kMaxChildren];
        int n = 0, move = -1;
        const uint64_t before = searchNodes_ + tss_.nodes();
        const Expansion x = expand(b_, tss_, att_, owner_.options_.width, flags, moves, n, move);
        if (state_->abort.load(std::memory_order_relaxed)) return; // a halted threat search proves nothing
        const bool orNode = b_.toMove() == att_;
        if (x != kOpen || n == 0) {
            ProofEntry e;
            e.key = key;
            const bool won = x == kWon;
            e.pn = won ? 0 : kInfinity;
            e.dn = won ? kInfinity : 0;
            e.work = work + uint32_t(searchNodes_ + tss_.nodes() - before);
            e.move = move >= 0 ? geo.symmetric[sym][move] : 0xFF;
            e.flags = uint8_t(flags | (won ? 0 : kExactDisproof));
            table.store(e);
            return;
        }
        Child* children = &pool_[size_t(ply) * kMaxChildren];
        for (int i = 0; i < n; ++i) {
            int s;
            children[i] = Child{b_.canonicalHashAfter(moves[i], s) ^ salt_, moves[i]};
        }
        const bool shared = owner_.options_.threads > 1;
        if (shared) table.enter(key);

        uint32_t pn = 1, dn = 1;
        int best = 0;
        bool exact = false;
        for (;;) {
            uint32_t bestValue = kInfinity + 1u, second = kInfinity, sum = 0;
            uint32_t bestPn = 1, bestDn = 1;
            uint32_t minValue = kInfinity;
            bool allExact = true;
            int refuter = -1;
            best = -1;
            for (int i = 0; i < n; ++i) {
                ProofEntry c;
                uint32_t cpn = 1, cdn = 1, busy = 0;
                bool cexact = false;
                if (table.lookup(children[i].key, c)) {
                    cpn = c.pn, cdn = c.dn, busy = c.busy;
                    cexact = c.flags & kExactDisproof;
                }
                // Or-node: the attacker picks the child nearest a proof; and-node:
                // the defender the one nearest a disproof.
                const uint32_t value = orNode ? cpn : cdn;
                const uint32_t other = orNode ? cdn : cpn;
                if (value < minValue) minValue = value;
                sum = add(sum, other);
                if (orNode ? cpn == kInfinity && !cexact : false) allExact = false;
                if (!orNode && cdn == 0 && refuter < 0) refuter = i, exact = cexact;
                const uint32_t chosen = value == 0 || !shared ? value : add(value, busy * kBusyPenalty);
                if (chosen < bestValue) {
                    second = bestValue > kInfinity ? second : bestValue;
                    bestValue = chosen;
                    best = i;
                    bestPn = cpn;
                    bestDn = cdn;
                } else if (chosen < second) {
                    second = chosen;
                }
            }
            if (orNode) {
                pn = minValue;
                dn = sum;
                exact = allExact && (flags & kComplete);
            } else {
                pn = sum;
                dn = minValue;
                if (refuter >= 0) best = refuter;
            }
            if (pn >= thpn || dn >= thdn || state_->abort.load(std::memory_order_relaxed)) break;
            uint32_t cth, cother;
            if (orNode) {
                cth = beyond(second, thpn);
                cother = thdn == kInfinity ? kInfinity : thdn - dn + bestDn;
                b_.play(children[best].move);
                mid(cth, cother, ply + 1);
            } else {
                cth = beyond(second, thdn);
                cother = thpn == kInfinity ? kInfinity : thpn - pn + bestPn;
                b_.play(children[best].move);
                mid(cother, cth, ply + 1);
            }
            b_.undo();
        }
        if (shared) table.leave(key);
        ProofEntry e;
        e.key = key;
        e.pn = pn;
        e.dn = dn;
        e.work = work + uint32_t(std::min<uint64_t>(searchNodes_ + tss_.nodes() - before, kInfinity));
        e.move = best >= 0 ? geo.symmetric[sym][children[best].move] : 0xFF;
        e.flags = uint8_t(flags | (dn == 0 && exact ? kExactDisproof : 0));
        table.store(e);
    }

    Prover& owner_;
    int index_;
    Board b_;
    ThreatSearch tss_;
    std::vector<Child> pool_; // the children of each ply
    Colour att_ = kBlack;
    uint64_t salt_ = 0;
    RunState* state_ = nullptr;
    const std::function<void(const ProofResult&)>* progress_ = nullptr;
    std::atomic<bool> stopThreats_{false};
    uint64_t searchNodes_ = 0, searchCounted_ = 0, counted_ = 0, lastAccounted_ = 0;
    int rootStones_ = 0;
    std::chrono::steady_clock::time_point lastReport_;
};

Prover::Prover(ProverOptions options) : options_(options), table_(options.hashMegabytes) {
    if (options_.threads < 1) options_.threads = 1;
    for (int i = 0; i < options_.threads; ++i) searchers_.push_back(new Searcher(*this, i));
}

Prover::~Prover() {
    for (Searcher* s : searchers_) delete s;
}

ThreatSearch& Prover::threats() {
    return searchers_[0]->threats();
}

ProofResult Prover::prove(const Board& position, Colour attacker,
                          const std::function<void(const ProofResult&)>& progress) {
    RunState state;
    state.start = std::chrono::steady_clock::now();
    if (options_.threads == 1) {
        searchers_[0]->run(position, attacker, state, &progress);
    } else {
        std::vector<std::thread> pool;
        for (size_t i = 1; i < searchers_.size(); ++i)
            pool.emplace_back([&, i] { searchers_[i]->run(position, attacker, state, nullptr); });
        searchers_[0]->run(position, attacker, state, &progress);
        for (std::thread& t : pool) t.join();
    }
    ProofResult r = searchers_[0]->rootResult(position, attacker);
    r.stats.nodes = state.nodes.load();
    r.stats.searchNodes = state.searchNodes.load();
    r.stats.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - state.start).count();
    r.stats.tableUsed = table_.used();
    r.stats.tableCapacity = table_.capacity();
    r.stats.tableBytes = table_.bytes();
    return r;
}

ProofResult Prover::proveWithin(const Board& position, Colour attacker, uint64_t nodes) {
    const ProverOptions saved = options_;
    options_.nodes = nodes;
    options_.seconds = 0;
    options_.threads = 1;
    ProofResult r = prove(position, attacker);
    options_ = saved;
    return r;
}

NodeView Prover::examine(Board& b, Colour attacker) {
    NodeView v;
    int moves[kMaxChildren];
    int n = 0, move = -1;
    uint8_t flags = 0;
    const Expansion x = expand(b, threats(), attacker, options_.width, flags, moves, n, move);
    v.move = move;
    if (x == kWon) {
        v.kind = NodeView::Won;
        v.byThreats = flags & kThreatWin;
    } else if (x == kLost) {
        v.kind = NodeView::Lost;
    } else {
        v.children.assign(moves, moves + n);
    }
    return v;
}

uint32_t Prover::work(const Board& b, Colour attacker) const {
    int sym;
    ProofEntry e;
    return table_.lookup(b.canonicalHash(sym) ^ kAttackerSalt[colourIndex(attacker)], e) ? e.work : 0;
}

Outcome Prover::known(const Board& b, Colour attacker, int* move) const {
    int sym;
    ProofEntry e;
    if (move) *move = -1;
    if (!table_.lookup(b.canonicalHash(sym) ^ kAttackerSalt[colourIndex(attacker)], e)) return Outcome::Open;
    if (move && e.move != 0xFF) *move = geometry().symmetric[geometry().inverse[sym]][e.move];
    return e.pn == 0 ? Outcome::Proved : e.dn == 0 ? Outcome::Disproved : Outcome::Open;
}

} // namespace zellmar::prover
