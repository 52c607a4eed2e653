/*
 * Runs compute jobs on detached threads with a 1 MiB stack. StartCompute counts each thread in
 * inFlight before creating it, jobThread runs ComputeProc and then lowers the count, and
 * waitForJobs and jobsInFlight read the count under flightMutex. ComputeProc serialises jobs on
 * MutexToolThreadPN, so jobs started together queue instead of running at once. PlayerMove places
 * the human stone on the caller's thread and then starts the computer's reply as a job.
 */
#include "engine/compute.h"

#include <pthread.h>
#include <sched.h>

#include <condition_variable>
#include <mutex>

#include "core/colour.h"
#include "core/game_record.h"
#include "core/job_control.h"
#include "core/line_analysis.h"
#include "core/moves.h"
#include "core/report.h"
#include "engine/job_frame.h"
#include "engine/jobs.h"

namespace zellmar {

namespace {

std::mutex MutexToolThreadPN; // one job at a time

std::mutex flightMutex;
std::condition_variable flightDone;
// The count rises before pthread_create and falls when the thread ends or fails to start. A thread
// still waiting for the job mutex therefore already counts.
int inFlight = 0;

void* jobThread(void* arg) {
    // The job code travels inside the pointer argument, widened through intptr_t, so nothing has
    // to be allocated or freed.
    ComputeProc(static_cast<int32_t>(reinterpret_cast<intptr_t>(arg)));
    std::lock_guard<std::mutex> lock(flightMutex);
    // Notifying under the lock pairs with the predicate wait in waitForJobs, so a waiter cannot
    // miss the last decrement.
    if (--inFlight == 0) flightDone.notify_all();
    return nullptr;
}

// Lowers the calling thread to the idle policy; false when the read-back differs.
bool lowerToIdlePriority() {
    sched_param param{};
    // The result of the set call is ignored. Success is judged only by reading the policy back.
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &param);
    int policy = -1;
    return pthread_getschedparam(pthread_self(), &policy, &param) == 0 && policy == SCHED_IDLE;
}

} // namespace

void StartCompute(int32_t code) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return;
    pthread_attr_setstacksize(&attr, kJobStackBytes);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    {
        std::lock_guard<std::mutex> lock(flightMutex);
        // The count rises before the thread exists, so a job that finishes at once cannot take the
        // count below zero.
        ++inFlight;
    }
    pthread_t thread;
    if (pthread_create(&thread, &attr, jobThread, reinterpret_cast<void*>(intptr_t{code})) != 0) {
        std::lock_guard<std::mutex> lock(flightMutex);
        if (--inFlight == 0) flightDone.notify_all();
    }
    pthread_attr_destroy(&attr);
}

int ComputeProc(int32_t code) {
    AppendLog("\r\n");
    std::lock_guard<std::mutex> job(MutexToolThreadPN);
    const JobFrame frame(code); // ends before the mutex is released
    if (!lowerToIdlePriority()) errorBox("Thread_test   priority!=THREAD_PRIORITY_IDLE  ", 4);

    switch (code) {
    case WM_USER_PLAY: jobComputerMove(); break;
    case WM_USER_NEW: jobNewGame(); break;
    case WM_USER_VCFVCT_SOLVE: jobVcfVctSolve(); break;
    case WM_USER_PROVE: jobProve(); break;
    default: AppendLog("命令无法识别或者被禁用\r\n"); break;
    }
    return 1;
}

void PlayerMove(int x, int y) {
    if (GameOverCheck() != 0) {
        messageBox("游戏已经结束!!", "GAME OVER", false);
        return;
    }
    AppendLog("\r\n");
    const int turn = _5.position.turn;
    _5.begun = 1;
    _5.playerColor = turn;
    _5.computerColor = OPPOSE(turn);
    // PlayMove's result is read as a signed byte. -1 means the player lost by a forbidden move and
    // 1 means the player won; any other value lets the computer answer.
    const int r = static_cast<int8_t>(PlayMove(turn, x, y, "OnLButtonDown"));
    if (r == -1 || r == 1) {
        const std::string text =
            format(r == -1 ? "%s棋输(禁手)" : "%s棋赢", colourName(_5.playerColor));
        AppendLog(text);
        messageBox(text, "GAME OVER!", true);
        return;
    }
    StartCompute(WM_USER_PLAY);
}

void runOnJobStack(const std::function<void()>& fn) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, kJobStackBytes);
    pthread_t thread;
    auto body = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    // The thread receives the address of fn. That address stays valid because the caller blocks in
    // pthread_join until fn returns.
    if (pthread_create(&thread, &attr, body, const_cast<std::function<void()>*>(&fn)) == 0)
        pthread_join(thread, nullptr);
    else
        fn(); // no thread to be had: run on the caller's own stack
    pthread_attr_destroy(&attr);
}

void waitForJobs() {
    std::unique_lock<std::mutex> lock(flightMutex);
    flightDone.wait(lock, [] { return inFlight == 0; });
}

int jobsInFlight() {
    std::lock_guard<std::mutex> lock(flightMutex);
    return inFlight;
}

} // namespace zellmar
