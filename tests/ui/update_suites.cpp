/*
 * Lists the two update suites as name and runner pairs, handed out by suites() as a view of a
 * static table.
 */
#include "tests/ui/ui_suites.h"

namespace zellmar::ui::testing {

std::span<const Suite> suites() {
    static constexpr Suite kSuites[] = {
        {"UpdateBridge", runUpdateBridgeTests},
        {"UpdateWithoutBuffer", runUpdateWithoutBufferTests},
    };
    return kSuites;
}

} // namespace zellmar::ui::testing
