#include <cstdio>

#include "cli/commands.h"
#include "cli/diagram.h"

namespace zellmar {

int cmdBoard(const Options& o) {
    if (!loadPosition(o)) return kExitBadInput;
    std::fputs(boardDiagram().c_str(), stdout);
    return 0;
}

} // namespace zellmar
