#include "search/pn_driver.h"

// Stand-in until the proof-number search lands: it never finds a move.
namespace zellmar {

int PNSolveInc(int) {
    return _v_unknown;
}

} // namespace zellmar

namespace zellmar {

void setNodeBudget(uint64_t) {}

} // namespace zellmar
