#pragma once

#include "core/report.h"

// Where the update subsystem's log lines and boxes go: the reporter of the
// window it serves, handed over at start-up before the update thread exists.
// Until then, and after it is withdrawn, they are dropped.
namespace zellmar {

void setUpdateLog(Reporter* report);
Reporter& updateLog();

} // namespace zellmar
