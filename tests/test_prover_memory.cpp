#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "engine/prover_memory.h"

namespace zellmar {
namespace {

constexpr uint64_t kMb = uint64_t{1} << 20;

// The threads' own tables and the shared one together stay within the
// bound; threads stay within the cores; one thread and 1 MB are the least.
TEST(ProverMemory, ThreadsAndTableShareTheBound) {
    const uint64_t perThread = proverMemory(uint64_t{1} << 40, 1, 1).threadBytes;
    const int cap = proverThreadCap();
    const struct {
        uint64_t bound;
        size_t table;
        int threads;
        int expectedThreads;
        size_t expectedTable;
    } cases[] = {
        {uint64_t{1} << 40, 256, 1, 1, 256},
        {uint64_t{1} << 40, 256, 1000, cap, 256},
        {100 * kMb, size_t{1} << 20, 1, 1, (100 * kMb - perThread) / kMb},
        {2 * perThread + 10 * kMb, 1024, 2, cap >= 2 ? 2 : 1,
         cap >= 2 ? 10 : (perThread + 10 * kMb) / kMb},
        {1 * kMb, 1024, 64, 1, 1},
    };
    for (const auto& c : cases) {
        const ProverMemory m = proverMemory(c.bound, c.table, c.threads);
        EXPECT_EQ(m.threads, c.expectedThreads) << c.bound;
        EXPECT_EQ(m.tableMegabytes, c.expectedTable) << c.bound;
        EXPECT_EQ(m.fewerForCores, c.threads > cap) << c.bound;
        EXPECT_EQ(m.fewerForMemory, m.threads < std::min(c.threads, cap)) << c.bound;
        if (c.bound >= perThread + kMb) {
            EXPECT_LE(m.threads * perThread + m.tableMegabytes * kMb, c.bound) << c.bound;
        }
    }
}

} // namespace
} // namespace zellmar
