/*
 * Splits a memory bound between the prover's threads and its shared table. Threads are cut first
 * to the core cap, then to what the bound holds at each thread's cost, and the table gets what
 * remains in whole megabytes.
 */
#include "engine/prover_memory.h"

#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <thread>

#include "prover/prover.h"

namespace zellmar {

namespace {

constexpr int kMostThreads = 64;
constexpr uint64_t kMegabyte = uint64_t{1} << 20;

// What a thread takes beyond the searcher's tables: where the address
// space is limited, its stack counts against it.
uint64_t stackBytes() {
    rlimit limit{};
    // A failed query or no address-space limit means stacks cost nothing against the bound.
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
    pthread_attr_t attributes;
    size_t size = 0;
    if (pthread_attr_init(&attributes) != 0) return 0;
    pthread_attr_getstacksize(&attributes, &size);
    pthread_attr_destroy(&attributes);
    return size;
}

} // namespace

int proverThreadCap() {
    return static_cast<int>(
        std::clamp(std::thread::hardware_concurrency(), 1u, static_cast<unsigned>(kMostThreads)));
}

ProverMemory proverMemory(uint64_t bound, size_t tableMegabytes, int threads) {
    ProverMemory m;
    m.threads = std::max(threads, 1);
    if (m.threads > proverThreadCap()) {
        m.threads = proverThreadCap();
        m.fewerForCores = true;
    }
    const uint64_t perThread = prover::Prover::threadBytes() + stackBytes();
    m.threadBytes = perThread;
    // One megabyte is kept back before threads are counted. Example: a bound of 65 MB with 16 MB
    // per thread holds 4 threads, and the table gets 65 - 64 = 1 MB, clamped to between 1 and
    // tableMegabytes.
    const uint64_t forThreads = bound > kMegabyte ? bound - kMegabyte : 0;
    // At least one thread is kept even when the bound cannot hold one.
    const int held = static_cast<int>(
        std::max<uint64_t>(1, std::min<uint64_t>(forThreads / perThread, kMostThreads)));
    if (m.threads > held) {
        m.threads = held;
        m.fewerForMemory = true;
    }
    const uint64_t rest = bound > m.threads * perThread ? bound - m.threads * perThread : 0;
    m.tableMegabytes = static_cast<size_t>(
        std::clamp<uint64_t>(rest / kMegabyte, 1, std::max<size_t>(tableMegabytes, 1)));
    return m;
}

} // namespace zellmar
