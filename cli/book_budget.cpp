/*
 * Turns the --nodes or --time option into a Budget, requiring exactly one of the two.
 */
#include "cli/book_budget.h"

namespace zellmar {

bool budgetOption(const Options& o, Budget& budget) {
    // has() returns the same for both only when both options or neither were given.
    if (o.has("--nodes") == o.has("--time")) {
        fail("give the search's budget: either --nodes N or --time S");
        return false;
    }
    int amount = 0;
    if (o.has("--nodes")) {
        // Node budgets stop 1000 below kSolveNodeCap, and times are capped at 7 * 86400 seconds,
        // which is one week.
        if (!intOption(o, "--nodes", 2, static_cast<int>(kSolveNodeCap) - 1000, amount))
            return false;
        budget = {Budget::Nodes, static_cast<uint32_t>(amount)};
    } else {
        if (!intOption(o, "--time", 1, 7 * 86400, amount)) return false;
        budget = {Budget::Seconds, static_cast<uint32_t>(amount)};
    }
    return true;
}

} // namespace zellmar
