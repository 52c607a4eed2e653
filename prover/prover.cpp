#include "prover/prover.h"

#include "prover/replies.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace zellmar::prover {

namespace {

constexpr int kMaxChildren = kSize * kSize + 1;
constexpr uint64_t kAttackerSalt[2] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full};
// Line kinds weighed for move order: none, closed and open two, closed and
// open three, four, open four, five.
constexpr int kWeight[8] = {0, 2, 6, 8, 30, 40, 200, 1000};
constexpr int kBusyPenalty = 4;
// A quiet attacker move's first proof number: the defender's replies to it
// are many, so a threat is tried before it.
constexpr uint32_t kQuietEstimate = 8;
// Plies below the root that add one to a new position's proof number.
constexpr int kPliesPerProofStep = 4;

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
    for (int d = 0; d < kDirections; ++d)
        s += 4 * kWeight[b.kind(mover, p, d)] + 3 * kWeight[b.kind(other, p, d)];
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
// `flags` carries what an earlier visit learnt and gets what this one
// adds; at a defender turn `known` holds the replies an earlier visit found
// (kRepliesKnown), so that their threat searches run once. `zone` gets the
// zone of a threat win at an attacker turn, the replies at a defender turn.
Expansion expand(Board& b, ThreatSearch& tss, Colour att, int width, uint32_t work, uint8_t& flags,
                 const BitBoard& known, int* moves, int& n, int& move, BitBoard& zone) {
    const Colour def = opponent(att);
    n = 0;
    move = -1;
    zone = BitBoard{};
    const Geometry& g = geometry();
    const BitBoard empty = g.points & ~b.occupied();
    // A position that keeps the search busy gets a longer threat search:
    // eight times the nodes each time its work passes sixteen times the last
    // budget. At a defender turn it looks again for the attacker's win after
    // a pass, which narrows the replies from every point to that win's zone.
    const uint64_t base = tss.limits().vctNodes;
    const int deeper = (flags / kDeeper) & 3;
    const uint64_t next = base << (3 * (deeper + 1));
    const bool deepen = deeper < 3 && base && work > 2 * next;
    if (b.toMove() != att) {
        if ((flags & kRepliesKnown) && !((flags & kQuietReplies) && deepen)) {
            zone = known & empty;
        } else {
            uint64_t budget = base;
            if (flags & kRepliesKnown) budget = next, flags = uint8_t(flags + kDeeper);
            const Replies r = defenderReplies(b, tss, att, budget);
            if (r.kind == ReplyKind::AttackerWon) return kWon;
            if (r.kind == ReplyKind::DefenderWins) {
                move = r.winning;
                return kLost;
            }
            flags = uint8_t((flags & ~kQuietReplies) | kRepliesKnown |
                            (r.kind == ReplyKind::Quiet ? kQuietReplies : 0));
            zone = r.moves;
        }
        flags |= kComplete;
        ordered(b, zone, def, 0, moves, n);
        return kOpen;
    }
    if (b.fives(att).any()) {
        move = b.fives(att).first();
        zone.set(move);
        return kWon;
    }
    if (b.fives(def).count() >= 2) return kLost;
    if (b.fives(def).any()) {
        moves[n++] = b.fives(def).first();
        flags |= kComplete;
        return kOpen;
    }
    // Every threat win, with its zone.
    uint64_t budget = 0;
    if (!(flags & kSearched))
        budget = base;
    else if (deepen)
        budget = next, flags = uint8_t(flags + kDeeper);
    if (budget) {
        if (tss.vct(b, att, &move, &zone, budget)) {
            flags |= kThreatWin;
            return kWon;
        }
        flags |= kSearched;
    }
    // Where the defender wins by fours if the attacker passes, only moves
    // inside that win's zone can stop it; elsewhere the best points.
    BitBoard set;
    bool complete = true;
    if (tss.vcf(b, def, nullptr, &set)) {
        set |= b.fours(att) | b.threes(att);
    } else if (b.stones()) {
        set = nearStones(b) | b.fours(att) | b.threes(att);
        complete = false;
    } else {
        set.set(cellOf(7, 7));
        complete = false;
    }
    set &= empty;
    const int total = ordered(b, set, att, width, moves, n);
    if (total == n && (complete || set == empty)) flags |= kComplete;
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
        uint32_t pn, dn;
        uint16_t busy;
        bool exact;
        uint8_t sym; // the orientation of its key
    };

public:
    Searcher(Prover& owner, int index)
        : owner_(owner), index_(index), tss_(18, owner.options_.threats),
          pool_(size_t(kMaxChildren) * kMaxChildren) {}

    ThreatSearch& threats() { return tss_; }

    void run(const Board& root, Colour att, RunState& state,
             const std::function<void(const ProofResult&)>* progress) {
        b_ = root;
        att_ = att;
        salt_ = kAttackerSalt[colourIndex(att)];
        state_ = &state;
        progress_ = progress;
        tss_.setStop(&state.abort);
        counted_ = tss_.nodes();
        searchNodes_ = searchCounted_ = lastAccounted_ = 0;
        rootPn_ = rootDn_ = 1;
        rootBest_ = -1;
        lastReport_ = std::chrono::steady_clock::now();
        if (index_ == 0) rootThreats();
        while (!state.abort.load(std::memory_order_relaxed)) {
            mid(kInfinity, kInfinity, 0);
            ProofEntry e;
            int sym;
            if (owner_.table_.lookup(b_.canonicalHash(sym) ^ salt_, e) && (e.pn == 0 || e.dn == 0))
                break;
        }
        account();
        state.abort = true;
        tss_.setStop(nullptr);
    }

    // A win by threats at the root, looked for first with a budget far
    // beyond that of a node: a position won by a long sequence of threats
    // is settled without growing a tree over it.
    void rootThreats() {
        if (b_.toMove() != att_ || b_.fives(opponent(att_)).any()) return;
        int sym;
        const uint64_t key = b_.canonicalHash(sym) ^ salt_;
        ProofEntry e;
        if (owner_.table_.lookup(key, e) && (e.pn == 0 || e.dn == 0)) return;
        const uint64_t nodes = owner_.options_.nodes;
        const uint64_t budget =
            nodes ? std::clamp<uint64_t>(nodes / 8, tss_.limits().vctNodes, kRootThreatNodes) : kRootThreatNodes;
        int move = -1;
        BitBoard zone;
        const uint64_t before = tss_.nodes();
        if (!tss_.vct(b_, att_, &move, &zone, budget) || state_->abort.load(std::memory_order_relaxed)) return;
        store(key, sym, 0, kInfinity, uint32_t(std::min<uint64_t>(tss_.nodes() - before, kInfinity)), move,
              uint8_t(kThreatWin | kSearched), zone);
        rootPn_ = 0, rootDn_ = kInfinity, rootBest_ = move;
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

    // Adds this thread's count to the shared one; the first thread reports.
    void account() {
        const uint64_t local = totalLocal();
        state_->nodes.fetch_add(local - lastAccounted_, std::memory_order_relaxed);
        state_->searchNodes.fetch_add(searchNodes_ - searchCounted_, std::memory_order_relaxed);
        lastAccounted_ = local;
        searchCounted_ = searchNodes_;
        const auto now = std::chrono::steady_clock::now();
        if (progress_ && *progress_ && index_ == 0 && now - lastReport_ >= std::chrono::seconds(1)) {
            lastReport_ = now;
            ProofResult r;
            r.pn = rootPn_;
            r.dn = rootDn_;
            r.move = rootBest_;
            r.outcome = rootPn_ == 0 ? Outcome::Proved : rootDn_ == 0 ? Outcome::Disproved : Outcome::Open;
            r.stats.nodes = state_->nodes.load();
            r.stats.searchNodes = state_->searchNodes.load();
            r.stats.seconds = std::chrono::duration<double>(now - state_->start).count();
            r.stats.tableUsed = owner_.table_.used();
            r.stats.tableCapacity = owner_.table_.capacity();
            r.stats.tableBytes = owner_.table_.bytes();
            (*progress_)(r);
        }
    }

    bool outOfBudget() {
        const uint64_t budget = owner_.options_.nodes;
        if (budget && owner_.options_.threads == 1 && totalLocal() >= budget) state_->abort = true;
        if ((searchNodes_ & 63) == 0) {
            account();
            if (budget && state_->nodes.load(std::memory_order_relaxed) >= budget) state_->abort = true;
        }
        return state_->abort.load(std::memory_order_relaxed);
    }

    void store(uint64_t key, int sym, uint32_t pn, uint32_t dn, uint32_t work, int move,
               uint8_t flags, const BitBoard& zone) {
        ProofEntry e;
        e.key = key;
        e.pn = pn;
        e.dn = dn;
        e.work = work;
        e.move = move >= 0 ? geometry().symmetric[sym][move] : 0xFF;
        e.flags = flags;
        e.zone = transformed(zone, sym);
        owner_.table_.store(e);
    }

    // What a new child is expected to cost before the search has seen it:
    // after a four the defender has one reply, after a three a few, after a
    // quiet move many.
    // Deeper positions count for more: without it a long line of forcing
    // moves, each leaving the defender a reply or two, keeps a proof number
    // of two or three however far it goes and draws the search down it.
    void estimate(Child& c, bool orNode, int ply) const {
        c.pn = 1 + uint32_t(ply) / kPliesPerProofStep;
        c.dn = 1;
        if (!orNode) return;
        const Threat t = b_.threat(att_, c.move);
        c.pn += t >= kFour ? 0 : t >= kOpenThree ? 1 : kQuietEstimate - 1;
    }

    // A reply whose position the threat search won with a zone covers every
    // sibling outside that zone: a defender stone there leaves the same win
    // standing, and in free style a defender stone fewer (the reply itself)
    // never helps the defender. So those siblings need no proof of their own.
    static void covered(const Child& c, const ProofEntry& e, BitBoard& need) {
        if (e.pn != 0 || !(e.flags & kThreatWin) || !need.test(c.move)) return;
        BitBoard covers = transformed(e.zone, geometry().inverse[c.sym]);
        covers.set(c.move);
        need &= covers;
    }

    // The attacker's threat search at a position of his that the search has
    // not seen, as its first visit would run it: a win settles it, else it
    // is marked searched.
    void judgeByThreats(uint64_t key) {
        ++searchNodes_;
        int sym;
        b_.canonicalHash(sym);
        int move = -1;
        BitBoard zone;
        Expansion x = kOpen;
        if (b_.fives(att_).any()) {
            x = kWon;
            move = b_.fives(att_).first();
            zone.set(move);
        } else if (b_.fives(opponent(att_)).count() >= 2) {
            x = kLost;
        } else if (!b_.fives(opponent(att_)).any()) {
            const uint64_t before = tss_.nodes();
            const bool won = tss_.vct(b_, att_, &move, &zone, tss_.limits().vctNodes);
            if (state_->abort.load(std::memory_order_relaxed)) return;
            const uint32_t work = uint32_t(std::min<uint64_t>(tss_.nodes() - before + 1, kInfinity));
            if (won)
                store(key, sym, 0, kInfinity, work, move, kThreatWin, zone);
            else
                store(key, sym, 1, 1, work, -1, kSearched, BitBoard{});
            return;
        }
        if (x == kWon) store(key, sym, 0, kInfinity, 1, move, 0, zone);
        if (x == kLost) store(key, sym, kInfinity, 0, 1, -1, kExactDisproof, BitBoard{});
        if (x == kOpen) store(key, sym, 1, 1, 1, -1, 0, BitBoard{}); // the attacker must block first
    }

    // `quietParent`: the defender's move that led here answered no threat,
    // since the attacker had no threat win after a pass; he has none now
    // either, so the first threat search waits until the work here grows.
    void mid(uint32_t thpn, uint32_t thdn, int ply, bool quietParent = false) {
        ++searchNodes_;
        if (outOfBudget()) return;
        ProofTable& table = owner_.table_;
        uint64_t keys[kSymmetries];
        b_.symmetricHashes(keys);
        int sym = 0;
        for (int s = 1; s < kSymmetries; ++s)
            if (keys[s] < keys[sym]) sym = s;
        const uint64_t key = keys[sym] ^ salt_;
        ProofEntry entry;
        const bool found = table.lookup(key, entry);
        if (found && (entry.pn == 0 || entry.dn == 0)) return;
        uint8_t flags = found ? entry.flags : quietParent ? uint8_t(kSearched) : 0;
        const uint64_t before = searchNodes_ + tss_.nodes();
        auto spent = [&] {
            const uint64_t w = (found ? entry.work : 0) + (searchNodes_ + tss_.nodes() - before);
            return uint32_t(std::min<uint64_t>(w, kInfinity));
        };

        int moves[kMaxChildren];
        int n = 0, move = -1;
        BitBoard zone;
        const BitBoard known = found && (flags & kRepliesKnown) ? transformed(entry.zone, geometry().inverse[sym])
                                                                 : BitBoard{};
        const Expansion x = expand(b_, tss_, att_, owner_.options_.width, found ? entry.work : 0, flags,
                                   known, moves, n, move, zone);
        if (state_->abort.load(std::memory_order_relaxed)) return; // a halted threat search proves nothing
        const bool orNode = b_.toMove() == att_;
        const int deeper = (flags / kDeeper) & 3;
        // (an attacker who must block a four runs no threat search here)
        const bool mayDeepen = deeper < 3 && (orNode ? (flags & kSearched) && !b_.fives(opponent(att_)).any()
                                                     : (flags & kQuietReplies));
        const uint64_t deepenAt = mayDeepen ? 2 * (tss_.limits().vctNodes << (3 * (deeper + 1))) : ~uint64_t(0);
        if (x != kOpen || n == 0) {
            // No move at all is a full board: no win.
            const bool won = x == kWon;
            store(key, sym, won ? 0 : kInfinity, won ? kInfinity : 0, spent(), move,
                  uint8_t(flags | (won ? 0 : kExactDisproof)), zone);
            if (ply == 0) rootPn_ = won ? 0 : kInfinity, rootDn_ = won ? kInfinity : 0, rootBest_ = move;
            return;
        }
        Child* children = &pool_[size_t(ply) * kMaxChildren];
        for (int i = 0; i < n; ++i) {
            int s;
            children[i] = Child{b_.canonicalHashAfter(keys, moves[i], s) ^ salt_, moves[i], 1, 1, 0, false, uint8_t(s)};
        }
        const bool shared = owner_.options_.threads > 1;
        if (shared) table.enter(key);
        // A defender's replies are judged at once by the attacker's threat
        // search, as each would be on its first visit: the replies that lose
        // to a threat win count for nothing, so the node's proof number is
        // the number of real defences, not of replies.
        // At a defender's turn, `need` holds the replies no threat win of a
        // sibling covers (see covered()).
        BitBoard need = geometry().points;
        if (!orNode && !(flags & kQuietReplies))
            for (int i = 0; i < n; ++i) {
                ProofEntry e;
                if (!need.test(children[i].move)) continue;
                if (!table.lookup(children[i].key, e)) {
                    if (outOfBudget()) break;
                    b_.play(children[i].move);
                    judgeByThreats(children[i].key);
                    b_.undo();
                    if (!table.lookup(children[i].key, e)) continue;
                }
                covered(children[i], e, need);
            }
        uint32_t pn = 1, dn = 1;
        int best = 0;
        bool exact = false;
        for (;;) {
            for (int i = 0; i < n; ++i) {
                Child& c = children[i];
                ProofEntry e;
                if (!orNode && !need.test(c.move)) {
                    c.pn = 0, c.dn = kInfinity, c.busy = 0, c.exact = false;
                } else if (table.lookup(c.key, e)) {
                    c.pn = e.pn, c.dn = e.dn, c.busy = e.busy;
                    c.exact = e.flags & kExactDisproof;
                    if (!orNode) covered(c, e, need);
                } else {
                    estimate(c, orNode, ply);
                    c.busy = 0, c.exact = false;
                }
            }
            uint32_t bestValue = kInfinity + 1u, second = kInfinity, sum = 0, minValue = kInfinity;
            uint32_t bestPn = 1, bestDn = 1;
            bool allExact = true;
            int refuter = -1;
            best = -1;
            for (int i = 0; i < n; ++i) {
                const Child& c = children[i];
                const uint32_t value = orNode ? c.pn : c.dn;
                const uint32_t other = orNode ? c.dn : c.pn;
                if (value < minValue) minValue = value;
                sum = add(sum, other);
                if (orNode && !(c.pn == kInfinity && c.exact)) allExact = false;
                if (!orNode && c.dn == 0 && refuter < 0) refuter = i, exact = c.exact;
                const uint32_t chosen = value == 0 || !shared ? value : add(value, c.busy * kBusyPenalty);
                if (chosen < bestValue) {
                    if (bestValue <= kInfinity) second = bestValue;
                    bestValue = chosen;
                    best = i;
                    bestPn = c.pn;
                    bestDn = c.dn;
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
            if (ply == 0) rootPn_ = pn, rootDn_ = dn, rootBest_ = children[best].move;
            if (pn >= thpn || dn >= thdn || state_->abort.load(std::memory_order_relaxed)) break;
            // Leave when the work here calls for a longer threat search: the
            // next visit runs it.
            if (spent() > deepenAt) break;
            b_.play(children[best].move);
            if (orNode)
                mid(beyond(second, thpn), thdn == kInfinity ? kInfinity : thdn - dn + bestDn, ply + 1);
            else
                mid(thpn == kInfinity ? kInfinity : thpn - pn + bestPn, beyond(second, thdn), ply + 1,
                    flags & kQuietReplies);
            b_.undo();
        }
        if (shared) table.leave(key);
        // An attacker node keeps no zone once its children decide it; a
        // defender node keeps its replies.
        if (orNode) zone = BitBoard{};
        store(key, sym, pn, dn, spent(), best >= 0 ? children[best].move : -1,
              uint8_t(flags | (dn == 0 && exact ? kExactDisproof : 0)), zone);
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
    uint64_t searchNodes_ = 0, searchCounted_ = 0, counted_ = 0, lastAccounted_ = 0;
    // The root's numbers and best move as the search last saw them, for the
    // progress report: the root's entry is only written when it is left.
    uint32_t rootPn_ = 1, rootDn_ = 1;
    int rootBest_ = -1;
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
    // A finished game is settled as it stands: no search, no move.
    if (position.hasFive(attacker) || position.hasFive(opponent(attacker))) {
        ProofResult r;
        r.outcome = position.hasFive(attacker) ? Outcome::Proved : Outcome::Disproved;
        r.exact = r.outcome == Outcome::Disproved;
        r.pn = r.outcome == Outcome::Proved ? 0 : kInfinity;
        r.dn = r.outcome == Outcome::Proved ? kInfinity : 0;
        return r;
    }
    RunState state;
    state.start = std::chrono::steady_clock::now();
    // The clock and the caller's stop reach every search, threat searches
    // included, through the one abort flag.
    std::mutex m;
    std::condition_variable done;
    bool finished = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(m);
        while (!finished) {
            const double elapsed =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - state.start).count();
            if ((options_.seconds > 0 && elapsed >= options_.seconds) ||
                (options_.stopRequested && options_.stopRequested()))
                state.abort = true;
            done.wait_for(lock, std::chrono::milliseconds(10));
        }
    });
    if (options_.threads == 1) {
        searchers_[0]->run(position, attacker, state, &progress);
    } else {
        std::vector<std::thread> pool;
        for (size_t i = 1; i < searchers_.size(); ++i)
            pool.emplace_back([&, i] { searchers_[i]->run(position, attacker, state, nullptr); });
        searchers_[0]->run(position, attacker, state, &progress);
        for (std::thread& t : pool) t.join();
    }
    {
        std::lock_guard<std::mutex> lock(m);
        finished = true;
    }
    done.notify_all();
    watchdog.join();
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
    BitBoard zone;
    const Expansion x = expand(b, threats(), attacker, options_.width, 0, flags, BitBoard{}, moves, n, move, zone);
    v.move = move;
    if (x == kWon) {
        v.kind = NodeView::Won;
        v.byThreats = b.toMove() == attacker && !b.fives(attacker).test(move);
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

// Its threat search's table (2^18 entries of 16 bytes) and the children of
// every ply (24 bytes each), as the searcher makes them.
size_t Prover::threadBytes() {
    return sizeof(Searcher) + (size_t(1) << 18) * 16 + size_t(kMaxChildren) * kMaxChildren * 24;
}

} // namespace zellmar::prover
