#pragma once

#include <atomic>
#include <cstdint>

// Control fields shared by the window thread, the compute jobs and the search.
namespace zellmar {

constexpr int32_t WM_USER = 1024;
constexpr int32_t WM_USER_PLAY = WM_USER + 2; // job code of the computer's move (C_GO)

extern std::atomic<int32_t> computing;      // 1 while a job holds the job mutex
extern std::atomic<int32_t> computeCommand; // code of the running job, 0 when none
extern std::atomic<int32_t> busySeconds;    // whole seconds the running job has taken
extern std::atomic<int32_t> secondTick;     // 1 after a timer tick during a job
// Set by front ends that must answer by a deadline (the engine protocol):
// every threat search then gives up at once. The window and the command line
// never set it.
extern std::atomic<bool> abortThreatSearch;

} // namespace zellmar
