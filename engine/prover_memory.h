#pragma once

#include <cstddef>
#include <cstdint>

// How the prover's threads and table share a memory bound: each thread's
// own tables (prover::Prover::threadBytes) come first, the shared table
// gets the rest.
namespace zellmar {

// The most threads a prover runs: one a core, at most 64.
int proverThreadCap();

struct ProverMemory {
    int threads = 1;
    size_t tableMegabytes = 1;
    bool fewerForCores = false;  // threads cut to proverThreadCap()
    bool fewerForMemory = false; // threads cut to what the bound holds
    uint64_t threadBytes = 0;    // what each thread takes of the bound
};

// At most `threads` threads and a table of `tableMegabytes`, within the
// thread cap and within `bound` bytes; one thread and a table of 1 MB at
// least, whatever the bound.
ProverMemory proverMemory(uint64_t bound, size_t tableMegabytes, int threads);

} // namespace zellmar
