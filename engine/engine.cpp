/*
 * Engine bundles the game, search state and reporting. startJob launches one detached thread per
 * job that runs runJob under jobMutex_, so jobs run one at a time, and JobFrame holds computing_,
 * stop_ and jobCode_ for a job's lifetime. tick, called once a second, advances seconds_ and
 * progressDue_, which searchRun passes to the search. run gives front ends a synchronous job on
 * the job stack, with an optional own clock, a stop deadline and a threat cut-off. The destructor
 * waits for every started job thread.
 */
#include "engine/engine.h"

#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <optional>
#include <string>

#include "core/colour.h"
#include "core/point_text.h"
#include "core/report.h"
#include "core/winning_line.h"
#include "engine/deadline.h"
#include "engine/second_ticker.h"
#include "search/move_policy.h"

namespace zellmar {

namespace {

// Lowers the calling thread to the idle policy; false when the read-back differs.
bool lowerToIdlePriority() {
    sched_param param{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &param);
    int policy = -1;
    return pthread_getschedparam(pthread_self(), &policy, &param) == 0 && policy == SCHED_IDLE;
}

// The engine and the code go to the detached thread through one heap pointer, which the thread
// copies and then deletes.
struct JobStart {
    Engine* engine;
    int32_t code;
};

} // namespace

// stop_ is cleared on entry so a STOP left from an earlier job does not end this one at once. The
// destructor clears it again along with the running flag and code.
Engine::JobFrame::JobFrame(Engine& engine, int32_t code) : engine_(engine) {
    engine_.computing_ = 1;
    engine_.stop_ = 0;
    engine_.jobCode_ = code;
}

Engine::JobFrame::~JobFrame() {
    engine_.computing_ = 0;
    engine_.jobCode_ = 0;
    engine_.stop_ = 0;
}

Engine::~Engine() {
    // Job threads hold a pointer to this engine, so destruction waits until each of them has
    // finished.
    waitForJobs();
}

void Engine::tick() {
    if (computing_) {
        ++seconds_;
        progressDue_ = 1;
    } else {
        seconds_ = 0;
        report_.report(Idle{});
    }
}

int Engine::jobsInFlight() const {
    std::lock_guard<std::mutex> lock(flightMutex_);
    return inFlight_;
}

void Engine::waitForJobs() {
    std::unique_lock<std::mutex> lock(flightMutex_);
    flightDone_.wait(lock, [this] { return inFlight_ == 0; });
}

void Engine::jobThreadEnds() {
    std::lock_guard<std::mutex> lock(flightMutex_);
    if (--inFlight_ == 0) flightDone_.notify_all();
}

void Engine::startJob(int32_t code) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return;
    pthread_attr_setstacksize(&attr, kJobStackBytes);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    {
        std::lock_guard<std::mutex> lock(flightMutex_);
        ++inFlight_;
    }
    auto* start = new JobStart{this, code};
    auto body = [](void* arg) -> void* {
        const JobStart job = *static_cast<JobStart*>(arg);
        // The struct is copied before the delete, so job stays usable after the allocation is
        // freed.
        delete static_cast<JobStart*>(arg);
        job.engine->runJob(job.code);
        job.engine->jobThreadEnds();
        return nullptr;
    };
    pthread_t thread;
    if (pthread_create(&thread, &attr, body, start) != 0) {
        // The thread never ran, so this side frees start and undoes the count that the thread
        // would have undone.
        delete start;
        jobThreadEnds();
    }
    pthread_attr_destroy(&attr);
}

void Engine::runJob(int32_t code) {
    // The blank note is written before waiting on jobMutex_, so it appears even while another job
    // holds the mutex.
    report_.note("");
    std::lock_guard<std::mutex> job(jobMutex_);
    const JobFrame frame(*this, code); // ends before the mutex is released
    if (!lowerToIdlePriority())
        report_.errorBox("Thread_test   priority!=THREAD_PRIORITY_IDLE  ", 4);

    switch (code) {
    case kJobComputerMove: computerMoveJob(); break;
    case kJobNewGame: newGameJob(); break;
    case kJobSolve: solveJob(); break;
    case kJobProve: proveJob(); break;
    default: report_.note("命令无法识别或者被禁用"); break;
    }
}

void Engine::playerMove(int x, int y) {
    // The game decides whether the computer should answer; only a true result starts the reply
    // job.
    if (game_.playerMove(x, y)) startJob(kJobComputerMove);
}

ComputerMoveResult Engine::computerMoveJob() {
    report_.note("ComputeProc:C_GO");
    if (game_.over() == 1) {
        report_.report(GameIsOver{GameIsOver::Job::ComputerMove, fiveHolder(game_.position)});
        return {};
    }
    return game_.computerMove(searchSetUp(true));
}

void Engine::newGameJob() {
    report_.note("ComputeProc:WM_USER_NEW");
    // The rule is read before reset, so the check below can see whether the new game changed it.
    const bool previousRule = game_.position.forbiddenMoves;
    game_.reset(firstNext_, forbidNext_ != 0);
    strong_.forget();
    // A kept search tree may serve the new game when it repeats the moves,
    // but not under another rule: its proofs would be the old rule's.
    if (game_.position.forbiddenMoves != previousRule) search_.releaseTree();
    // With 'C' the computer opens the new game on this same job thread, still holding the job
    // mutex.
    if (game_.first == 'C') {
        computerMoveJob();
    } else {
        game_.publish(); // otherwise the old game's stones stay painted
    }
}

std::optional<Point> Engine::solveJob() {
    report_.note("ComputeProc:WM_USER_VCFVCT_SOLVE");
    if (game_.over() != 0) {
        report_.report(GameIsOver{GameIsOver::Job::Solve, fiveHolder(game_.position)});
        return std::nullopt;
    }
    Position& pos = game_.position;
    const int turn = pos.turn;
    int32_t x = 0, y = 0;
    const SearchSetUp search = searchSetUp(false);
    MovePolicy policy(pos, report_, search.stops, search.proofSearch, search.run, search.book);
    // x and y are read as the winning point only when winSearch returns true.
    if (policy.winSearch(turn, OPPOSE(turn), kComputerMove, x, y)) {
        const SolveVerdict found{true, turn, pos.moveCount + 1, x, y};
        const bool placed = game_.play(turn, x, y, "WM_USER_VCFVCT_SOLVE命令").placed;
        report_.repaintBoard();
        report_.report(found);
        // The verdict is reported whether or not play placed the stone. Only a placed stone is
        // returned to the caller.
        if (placed) return Point{x, y};
        return std::nullopt;
    }
    report_.report(SolveVerdict{false, turn});
    return std::nullopt;
}

void Engine::run(int32_t code, const JobLimits& limits, const std::function<void()>& work) {
    runOnJobStack([&] {
        // This runs on the job-stack thread. The frame sets computing_, so a running ticker counts
        // this job's seconds.
        const JobFrame frame(*this, code);
        {
            // The ticker and the deadlines live only in this block, and their destructors join
            // their threads. No deadline can fire after the resets that follow, and the frame's
            // reset of stop_ comes last.
            std::optional<SecondTicker> clock;
            if (limits.ownClock) clock.emplace(*this);
            std::optional<Deadline> stopSearch, cutThreats;
            // A negative limit means no deadline: none is made, and moveClock falls back to
            // timeOut_.
            jobStopMs_ = limits.stopAfterMs;
            if (limits.stopAfterMs >= 0)
                stopSearch.emplace(std::chrono::milliseconds(limits.stopAfterMs),
                                   [this] { stop_ = 1; });
            if (limits.abortThreatsAfterMs >= 0)
                cutThreats.emplace(std::chrono::milliseconds(limits.abortThreatsAfterMs),
                                   [this] { abortThreats_ = true; });
            work();
        }
        jobStopMs_ = -1;
        abortThreats_ = false;
    });
}

ProofSearchRun Engine::searchRun(bool forMove) {
    ProofSearchRun run;
    run.stop = &stop_;
    run.abortThreats = &abortThreats_;
    run.forMove = forMove;
    // Only searches for a move get a time limit; solving and proving pass -1.
    run.timeLimit = forMove ? timeOut_.load() : -1;
    run.clock = {&seconds_, &progressDue_};
    run.width = width_;
    return run;
}

SearchSetUp Engine::searchSetUp(bool forMove) {
    SearchSetUp setUp;
    setUp.stops = stopSignals();
    setUp.proofSearch = &search_;
    setUp.run = searchRun(forMove);
    setUp.book = book_.get();
    // Strong state and a move clock go only to move searches of the strong engine kind.
    if (forMove && engineKind_ == EngineKind::Strong) {
        setUp.strong = &strong_;
        setUp.clock = moveClock();
    }
    return setUp;
}

MoveClock Engine::moveClock() const {
    MoveClock clock;
    const int64_t stopMs = jobStopMs_;
    // Example: stopAfterMs of 5000 gives a 5000 ms budget. With no stop limit (-1) and timeOut_ of
    // 10, the budget is 10000 ms.
    clock.total = std::chrono::milliseconds(stopMs >= 0 ? stopMs : timeOut_ * 1000LL);
    return clock;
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
    // The thread receives the address of fn, which stays valid because the caller blocks in
    // pthread_join until fn returns.
    if (pthread_create(&thread, &attr, body, const_cast<std::function<void()>*>(&fn)) == 0)
        pthread_join(thread, nullptr);
    else
        fn(); // no thread to be had: run on the caller's own stack
    pthread_attr_destroy(&attr);
}

} // namespace zellmar
