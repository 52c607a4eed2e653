#include "core/job_control.h"

namespace zellmar {

// Every job-control field starts idle: no job, no command, no time, no abort.
std::atomic<int32_t> computing{0};
std::atomic<int32_t> computeCommand{0};
std::atomic<int32_t> busySeconds{0};
std::atomic<int32_t> secondTick{0};
std::atomic<bool> abortThreatSearch{false};

} // namespace zellmar
