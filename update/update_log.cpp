#include "update/update_log.h"

#include <atomic>

namespace zellmar {

namespace {

SilentReporter nobody;
// The update thread outlives any one window; it reads the reporter anew for
// each report.
std::atomic<Reporter*> current{&nobody};

} // namespace

void setUpdateLog(Reporter* report) {
    current = report ? report : &nobody;
}

Reporter& updateLog() {
    return *current.load();
}

} // namespace zellmar
