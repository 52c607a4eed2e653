#pragma once

#include <cstdint>

#include "builder/solve_result.h"
#include "cli/options.h"

namespace zellmar {

// Search trees of `book solve` stop growing at this many nodes (about 1.5 GB),
// whatever the clock allows, so that a few units side by side fit in memory.
constexpr uint32_t kSolveNodeCap = 20'000'000;

// Reads exactly one of --nodes N and --time S; false after the error.
bool budgetOption(const Options& o, Budget& budget);

} // namespace zellmar
