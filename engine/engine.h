#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "core/board_view.h"
#include "engine/engine_kind.h"
#include "engine/game.h"
#include "engine/strong_move.h"
#include "search/proof_number_search.h"

// The engine: the game, the settings, the opening book, the proof-number
// search with its kept tree, and the jobs that change the game, one at a time. The front ends
// (the window, the terminal game, the pbrain engine, the command line) each
// own one engine and call it; it answers through the reporter it was made
// with.
namespace zellmar {

constexpr size_t kJobStackBytes = 1024 * 1024;

// Job codes, as the log and the window's refusals name them.
constexpr int32_t kJobNewGame = 32771;       // WM_USER_NEW
constexpr int32_t kJobSolve = 32782;         // WM_USER_VCFVCT_SOLVE
constexpr int32_t kJobSettleGame = 32784;    // WM_USER_PN_SOLVE, not available
constexpr int32_t kJobProve = 32814;         // WM_USER_PROVE
constexpr int32_t kJobComputerMove = 1026;   // WM_USER_PLAY, the computer's move (C_GO)

// What a front end that runs a computation itself gives it besides its work.
struct JobLimits {
    int64_t stopAfterMs = -1;         // requests stop then, as the user's STOP would
    int64_t abortThreatsAfterMs = -1; // then every threat search still running gives up
    bool ownClock = false;            // a clock of its own that ticks every second
};

class Engine {
  public:
    // Everything the engine says goes to `report`, which must outlive it.
    explicit Engine(Reporter& report) : report_(report) {}
    // Waits for the jobs still running.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The game and the search; change them only while no job runs.
    Game& game() { return game_; }
    ProofNumberSearch& proofSearch() { return search_; }
    // The book of the computer's moves; empty until a front end builds it.
    Book& book() { return *book_; }
    // Uses a book built once for several engines (a built book is only read),
    // instead of this engine's own; change it only while no job runs.
    void shareBook(std::shared_ptr<Book> book) { book_ = std::move(book); }
    // Where the engine's reports go.
    Reporter& reporter() const { return report_; }
    // What the window shows, safe to read at any time.
    ViewSnapshot view() const { return view_.snapshot(); }

    // The search width (15-50) and the time-out of the computer's search in
    // seconds; a running job reads them.
    int width() const { return width_; }
    void setWidth(int width) { width_ = width; }
    int timeOut() const { return timeOut_; }
    void setTimeOut(int seconds) { timeOut_ = seconds; }
    // Who moves first ('C' the computer, 'P' the player) and the rule
    // (forbidden moves for Black, 1, or not, 0), from the next game on.
    int firstNext() const { return firstNext_; }
    void setFirstNext(int first) { firstNext_ = first; }
    int forbidNext() const { return forbidNext_; }
    void setForbidNext(int forbid) { forbidNext_ = forbid; }
    // Which engine makes the computer's moves; a running job reads it.
    EngineKind engineKind() const { return engineKind_; }
    void setEngineKind(EngineKind kind) { engineKind_ = kind; }
    // The strong engine's steps, with the win it is playing out; change
    // them only while no job runs.
    StrongMove& strongMove() { return strong_; }

    // Asks the running search to end; a new job clears the request.
    void stop() { stop_ = 1; }
    std::atomic<int32_t>& stopRequest() { return stop_; }
    // Every threat search gives up while set (the engine protocol's cut-off).
    std::atomic<bool>& threatCutOff() { return abortThreats_; }

    // One second of the front end's clock: during a job its seconds count and
    // the search is asked for a progress line; otherwise the seconds return
    // to 0 and the hint box shows the idle text.
    void tick();
    std::atomic<int32_t>& jobSeconds() { return seconds_; }
    std::atomic<int32_t>& progressRequest() { return progressDue_; }

    // A job holds the job mutex; its code, 0 when none.
    bool computing() const { return computing_ != 0; }
    int32_t jobCode() const { return jobCode_; }
    // Jobs started and not yet finished, running or waiting for the job mutex.
    int jobsInFlight() const;
    void waitForJobs();

    // Starts a job of the window on a thread of its own, at idle priority so
    // that the window stays responsive; nothing waits for it.
    void startJob(int32_t code);
    // The job itself: blank log line, the job mutex, the job's frame, the
    // work for the code.
    void runJob(int32_t code);
    // The player's stone at the empty point (x, y), then the computer's answer.
    void playerMove(int x, int y);

    // The works of the window's jobs: the computer's move (refused once a
    // five stands), a new game (the computer's first stone when it moves
    // first), the VCF/VCT solve of the side to move (its winning stone played).
    ComputerMoveResult computerMoveJob();
    void newGameJob();
    std::optional<Point> solveJob();
    // The prover on the game shown, for the side to move, within the
    // time-out: its progress in the hint box, its verdict and line in the
    // log. The game is not changed.
    void proveJob();

    // Runs `work` as a job of a front end that waits for it: on a thread with
    // the job's stack at normal priority, in the job's frame (its code, stop
    // cleared before and after), within the limits; returns when it is done.
    void run(int32_t code, const JobLimits& limits, const std::function<void()>& work);

    // How a search of the running job is to run: for the computer's move
    // (ranking, progress, the time-out, the engine chosen) or as the solve
    // command runs it.
    SearchSetUp searchSetUp(bool forMove);
    // The computer's move may take until the job's stop (JobLimits), else
    // the time-out.
    MoveClock moveClock() const;
    ProofSearchRun searchRun(bool forMove);
    StopSignals stopSignals() { return {&stop_, &abortThreats_}; }

    // What a job sets while it runs: the running flag and its code, with the
    // stop request cleared at its start and at its end.
    class JobFrame {
      public:
        JobFrame(Engine& engine, int32_t code);
        ~JobFrame();
        JobFrame(const JobFrame&) = delete;
        JobFrame& operator=(const JobFrame&) = delete;

      private:
        Engine& engine_;
    };

  private:
    void jobThreadEnds();

    Reporter& report_;
    BoardView view_{report_};
    Game game_{view_, report_};
    ProofNumberSearch search_{game_.position, report_};
    StrongMove strong_;
    std::shared_ptr<Book> book_ = std::make_shared<Book>();

    std::atomic<int32_t> width_{30};
    std::atomic<int32_t> timeOut_{60};
    std::atomic<int32_t> firstNext_{'C'};
    std::atomic<int32_t> forbidNext_{0};
    std::atomic<EngineKind> engineKind_{EngineKind::Strong};
    std::atomic<int64_t> jobStopMs_{-1}; // the stop of the job run(), -1 for none
    std::atomic<int32_t> stop_{0};
    std::atomic<bool> abortThreats_{false};
    std::atomic<int32_t> computing_{0};
    std::atomic<int32_t> jobCode_{0};
    std::atomic<int32_t> seconds_{0};
    std::atomic<int32_t> progressDue_{0};

    std::mutex jobMutex_; // one job at a time
    mutable std::mutex flightMutex_;
    std::condition_variable flightDone_;
    int inFlight_ = 0;
};

// Runs fn on a new thread with a job's stack (normal priority) and waits for it.
void runOnJobStack(const std::function<void()>& fn);

} // namespace zellmar
