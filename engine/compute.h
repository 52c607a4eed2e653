#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// Compute jobs: one new thread per job, run one at a time under the job mutex.
namespace zellmar {

constexpr size_t kJobStackBytes = 1024 * 1024;

// Starts a thread running ComputeProc(code); nothing waits for it. A failed
// start simply means that no job runs.
void StartCompute(int32_t code);

// One job: blank log line, the job mutex, the running flag, idle priority,
// the work for the code, and everything reset again.
int ComputeProc(int32_t code);

// The player's stone at the empty point (x, y), then the computer's answer.
void PlayerMove(int x, int y);

// Runs fn on a new thread with a job's 1 MiB stack (normal priority) and
// waits for it: for front ends that run one computation at a time themselves.
void runOnJobStack(const std::function<void()>& fn);

// Blocks until no job thread is left, running or waiting (for front ends and tests).
void waitForJobs();
// Job threads started and not yet finished.
int jobsInFlight();

} // namespace zellmar
