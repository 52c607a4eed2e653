#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "prover/bitboard.h"

// The proof-number search's transposition table: what is known of each
// position (proof and disproof numbers, the work spent on it, its best
// move), keyed by the position in its canonical orientation so that turned
// and mirrored positions share one entry. Bounded in memory; a full bucket
// gives up the entry that cost the least work, settled results last. Any
// number of threads share it; each bucket has its own lock.
namespace zellmar::prover {

constexpr uint32_t kInfinity = 0x7FFFFFFF;

enum EntryFlags : uint8_t {
    kExactDisproof = 1, // no move was left out on the way to the disproof
    kThreatWin = 2,     // proved by the threat search at this position
    kSearched = 4,      // the threat search found no win here
    kComplete = 8,      // every legal move is among the children
    kDeeper = 16,       // two bits: how often the threat search ran again,
                        // with more nodes, as the work below grew
    kRepliesKnown = 64, // a defender's position: its replies are in the zone
    kQuietReplies = 128, // ... and they are every empty point: no threat stands
};

struct ProofEntry {
    uint64_t key = 0;
    uint32_t pn = 1, dn = 1;
    uint32_t work = 0;
    uint8_t move = 0xFF; // best or proving move, in the canonical orientation
    uint8_t flags = 0;
    uint16_t busy = 0; // threads inside this position now
    // In the canonical orientation: at an attacker's position won by the
    // threat search, that win's zone (a defender stone anywhere outside it
    // leaves the win standing); at a defender's position, his replies.
    BitBoard zone;
};

class ProofTable {
public:
    explicit ProofTable(size_t megabytes);

    bool lookup(uint64_t key, ProofEntry& out) const;
    // Keeps what a search learnt; the busy count stays as it is.
    void store(const ProofEntry& e);
    // A thread enters or leaves a position (the entry is made if need be),
    // so that others can prefer other branches.
    void enter(uint64_t key);
    void leave(uint64_t key);
    void clear();

    size_t capacity() const { return buckets_ * kWays; }
    size_t used() const { return used_.load(std::memory_order_relaxed); }
    size_t bytes() const { return buckets_ * sizeof(Bucket); }

private:
    static constexpr int kWays = 4;
    // Zeroed memory is an empty table (key 0 marks a free slot), so the
    // pages are only touched as the search reaches them.
    struct Bucket {
        uint32_t lock;
        ProofEntry e[kWays];
    };
    struct Release {
        void operator()(Bucket* b) const { std::free(b); }
    };
    Bucket& bucketOf(uint64_t key) const { return table_.get()[key & (buckets_ - 1)]; }
    ProofEntry* slotFor(Bucket& b, uint64_t key);

    size_t buckets_;
    std::unique_ptr<Bucket, Release> table_;
    std::atomic<size_t> used_{0};
};

} // namespace zellmar::prover
