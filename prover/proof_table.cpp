/*
 * Each key maps by its low bits to one bucket of four entries, and a spin lock guards the bucket
 * for the length of one lookup, store, enter or leave. slotFor picks the entry a key will use: its
 * own, a free one, or the non-busy one worth least. It then resets that entry for the new key.
 * store and enter share slotFor, while lookup and leave only search the bucket.
 */
#include "prover/proof_table.h"

#include <cstring>
#include <new>

namespace zellmar::prover {

namespace {

struct Guard {
    std::atomic_ref<uint32_t> lock;
    explicit Guard(uint32_t& l) : lock(l) {
        // Between tries the loop waits on plain loads, so the lock word is not written while
        // another thread holds it; the destructor releases the lock.
        while (lock.exchange(1, std::memory_order_acquire))
            while (lock.load(std::memory_order_relaxed)) {
            }
    }
    ~Guard() { lock.store(0, std::memory_order_release); }
};

bool settled(const ProofEntry& e) {
    return e.pn == 0 || e.dn == 0;
}

// How much an entry is worth keeping: settled results count as much more work.
uint64_t worth(const ProofEntry& e) {
    // For example, an open entry with work 10 is worth 10, while a settled one with the same work
    // is worth 11 << 8 = 2816.
    return settled(e) ? (uint64_t(e.work) + 1) << 8 : e.work;
}

} // namespace

ProofTable::ProofTable(size_t megabytes) {
    // A megabytes value of 0 is treated as 1. The bucket count is rounded down to a power of two,
    // and to at least one, so that bucketOf can mask the key.
    const size_t want = (megabytes ? megabytes : 1) * 1024 * 1024 / sizeof(Bucket);
    buckets_ = 1;
    while (buckets_ * 2 <= want) buckets_ *= 2;
    // calloc returns zeroed memory, so every key starts at 0 and every slot is free.
    table_.reset(static_cast<Bucket*>(std::calloc(buckets_, sizeof(Bucket))));
    if (!table_) throw std::bad_alloc();
}

void ProofTable::clear() {
    std::memset(static_cast<void*>(table_.get()), 0, buckets_ * sizeof(Bucket));
    used_ = 0;
}

bool ProofTable::lookup(uint64_t key, ProofEntry& out) const {
    Bucket& b = bucketOf(key);
    Guard g(b.lock);
    for (const ProofEntry& e : b.e)
        if (e.key == key) {
            out = e;
            return true;
        }
    return false;
}

ProofEntry* ProofTable::slotFor(Bucket& b, uint64_t key) {
    ProofEntry* victim = nullptr;
    for (ProofEntry& e : b.e) {
        if (e.key == key) return &e;
        // Busy entries are never chosen, and once a free slot is the victim, no later entry
        // replaces it.
        if (e.busy || (victim && victim->key == 0)) continue;
        if (!victim || e.key == 0 || worth(e) < worth(*victim)) victim = &e;
    }
    if (!victim) victim = &b.e[0];
    // used_ counts the slots that go from free to taken, and clear() sets it back to zero.
    if (victim->key == 0) used_.fetch_add(1, std::memory_order_relaxed);
    *victim = ProofEntry{};
    victim->key = key;
    return victim;
}

void ProofTable::store(const ProofEntry& e) {
    Bucket& b = bucketOf(e.key);
    Guard g(b.lock);
    ProofEntry* slot = slotFor(b, e.key);
    // The incoming entry's busy field is discarded, so counts kept by enter and leave survive a
    // store.
    const uint16_t busy = slot->busy;
    *slot = e;
    slot->busy = busy;
}

void ProofTable::enter(uint64_t key) {
    Bucket& b = bucketOf(key);
    Guard g(b.lock);
    ++slotFor(b, key)->busy;
}

void ProofTable::leave(uint64_t key) {
    Bucket& b = bucketOf(key);
    Guard g(b.lock);
    for (ProofEntry& e : b.e)
        if (e.key == key && e.busy) {
            --e.busy;
            return;
        }
}

} // namespace zellmar::prover
