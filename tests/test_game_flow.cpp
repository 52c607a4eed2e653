/*
 * Drives the shared engine the way the window does: commands and board clicks go through
 * onCommand, onBoardLeftClick and onBoardRightClick. Jobs run on their own thread, and each test
 * calls waitForJobs before reading the game. FakeWindow counts the window services the commands
 * call and answers the new-game dialog. ModalReporter records every report and lets a test stop a
 * proof-number search as it begins, hold a job before it takes the job mutex, or keep a job's
 * message box open, so the refusals and queueing seen while a job runs can be checked. The
 * GameFlow fixture puts that reporter on the shared engine and waits for outstanding jobs in
 * TearDown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "control/commands.h"
#include "core/colour.h"
#include "engine/engine.h"
#include "search/move_policy.h"
#include "tests/positions.h"
#include "tests/recording_reporter.h"

namespace zellmar {
namespace {

using testing::engine;
using testing::game;

using testing::put;

constexpr int B = blackchess, W = whitechess;

struct FakeWindow : WindowServices {
    // newGameDialog returns this value. False cancels ID_NEW, as CancelledNewGameDoesNothing
    // checks.
    bool dialogAnswer = true;
    int newGameDialogs = 0, helps = 0, abouts = 0, ends = 0, updates = 0, clockResets = 0;
    bool newGameDialog() override {
        ++newGameDialogs;
        return dialogAnswer;
    }
    void helpDialog() override { ++helps; }
    void aboutDialog() override { ++abouts; }
    void endProgram() override { ++ends; }
    void forceUpdateCheck() override { ++updates; }
    void resetGameClock() override { ++clockResets; }
};

// Message boxes of the jobs stay open, as on screen, until the test closes
// them: the job that raised one keeps the job mutex meanwhile. Boxes of the
// test's own (window) thread close at once. The user presses STOP as soon as
// a proof-number search begins, which would otherwise run for the whole
// time-out (or, in a solve, until memory runs out).
class ModalReporter : public testing::RecordingReporter {
  public:
    // Runs on whichever thread logs. The hold applies only to threads other than the window thread
    // recorded by setModal.
    void appendLog(std::string_view text) override {
        RecordingReporter::appendLog(text);
        // autoStop is true by default, so a proof-number search ends as soon as it starts unless a
        // test turns this off.
        if (text == "NP..\r\n" && autoStop) engine().stopRequest() = 1;
        // A job's first act is its blank line; held here, the job has started
        // but not yet taken the job mutex.
        if (text == "\r\n" && holdJobs && std::this_thread::get_id() != windowThread_) {
            std::unique_lock<std::mutex> lock(mutex_);
            ++held_;
            changed_.notify_all();
            // Waiting releases mutex_ while parked. Raising held_ before waiting is what wakes
            // waitForHeldJob.
            changed_.wait(lock, [this] { return !holdJobs; });
            --held_;
        }
    }
    std::atomic<bool> autoStop{true};
    std::atomic<bool> holdJobs{false};
    // Blocks until at least one job is parked in appendLog.
    void waitForHeldJob() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return held_ > 0; });
    }
    void releaseJobs() {
        std::lock_guard<std::mutex> lock(mutex_);
        // holdJobs is cleared under mutex_ before notifying, so a parked job cannot test the
        // predicate between the change and the notification and sleep on.
        holdJobs = false;
        changed_.notify_all();
    }
    // The box is recorded before any blocking, so refusals are visible at once. Only job threads
    // block, and only while modal is on.
    void messageBox(std::string_view text, std::string_view caption, bool icon) override {
        RecordingReporter::messageBox(text, caption, icon);
        std::unique_lock<std::mutex> lock(mutex_);
        if (!modal_ || std::this_thread::get_id() == windowThread_) return;
        ++open_;
        changed_.notify_all();
        // Each closeBox lets one open box go, because the close it consumes is subtracted here.
        changed_.wait(lock, [this] { return closes_ > 0; });
        --closes_;
        --open_;
    }
    // Records the calling thread as the window thread, whose boxes and blank lines never block.
    void setModal(bool on) {
        std::lock_guard<std::mutex> lock(mutex_);
        modal_ = on;
        windowThread_ = std::this_thread::get_id();
    }
    void waitForOpenBox() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return open_ > 0; });
    }
    // Counts one pending close. A box already open, or the next one to open, consumes it.
    void closeBox() {
        std::lock_guard<std::mutex> lock(mutex_);
        ++closes_;
        changed_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool modal_ = false;
    std::thread::id windowThread_;
    // open_ counts boxes blocking their job, closes_ counts closes not yet consumed, and held_
    // counts jobs parked in appendLog.
    int open_ = 0, closes_ = 0, held_ = 0;
};

class GameFlow : public ::testing::Test {
  protected:
    // Waiting here means no job is still running when engineScope and reporter are destroyed.
    void TearDown() override { engine().waitForJobs(); }
    std::vector<std::string> lines() const { return reporter.logLines(); }
    size_t count(const std::string& line) const {
        const auto l = lines();
        return static_cast<size_t>(std::count(l.begin(), l.end(), line));
    }
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> t;
        for (const auto& b : reporter.boxes()) t.push_back(b.text);
        return t;
    }

    ModalReporter reporter;
    // Declared after reporter, so it is destroyed first and the engine stops reporting to a
    // reporter that is gone.
    testing::EngineScope engineScope{reporter};
    FakeWindow window;
};

TEST_F(GameFlow, ComputerOpensPlayerAnswersComputerReplies) {
    onCommand(engine(), window, ID_NEW, kSkipNewGameDialog);
    EXPECT_EQ(window.newGameDialogs, 0) << "99 skips the dialog";
    EXPECT_EQ(window.clockResets, 1);
    engine().waitForJobs();
    EXPECT_EQ(game().position.cell(7, 7), B);
    EXPECT_EQ(game().position.moveCount, 1);
    // The new game logs one separator line and one new-game line.
    EXPECT_EQ(count("-------------------\r\n"), 1u);
    EXPECT_EQ(count("WM_USER_NEW:重新开局\r\n"), 1u);

    // The player's White stone at I9 starts the computer's job, whose Black reply makes moveCount
    // 3.
    onBoardLeftClick(engine(), 8, 6); // I9
    engine().waitForJobs();
    EXPECT_EQ(game().position.cell(8, 6), W);
    EXPECT_EQ(game().position.moveCount, 3);
    EXPECT_EQ(game().position.moves[3].color, B);
    EXPECT_EQ(game().position.turn, W);
    EXPECT_EQ(game().playerColor, W);
    EXPECT_EQ(count("ComputeProc:C_GO\r\n"), 2u);
    EXPECT_FALSE(engine().computing());

    // An occupied point is ignored without a box or job.
    onBoardLeftClick(engine(), 8, 6); // occupied: silently nothing
    EXPECT_EQ(game().position.moveCount, 3);

    // Back and forward are checked without waitForJobs, because with no job running they act at
    // once on the window thread.
    onCommand(engine(), window, ID_PRE);
    EXPECT_EQ(game().position.moveCount, 2);
    EXPECT_EQ(game().position.turn, B);
    onCommand(engine(), window, ID_FORW);
    EXPECT_EQ(game().position.moveCount, 3);
    EXPECT_EQ(game().position.turn, W);
    onCommand(engine(), window, ID_FORW);
    EXPECT_EQ(lines().back(), "WM_USER_FORW:前面无子了\r\n");
    EXPECT_TRUE(reporter.boxes().empty());
}

TEST_F(GameFlow, JobWithAnOpenBoxRefusesGameChangesAndQueuesTheNext) {
    onCommand(engine(), window, ID_NEW, kSkipNewGameDialog);
    engine().waitForJobs();
    reporter.setModal(true);
    // The solve finds nothing here, and its box blocks the job while modal is on, so the job keeps
    // running.
    onCommand(engine(), window, ID_VCFVCT_SOLVE); // no solution: its box stays open
    reporter.waitForOpenBox();
    ASSERT_TRUE(engine().computing());
    ASSERT_EQ(engine().jobCode(), 32782);

    const std::vector<std::pair<int, std::string>> refused = {
        {ID_PRE, "WM_USER_PRE"},           {ID_FORW, "WM_USER_FORW"},
        {ID_PLAY, "WM_USER_PLAY"},         {ID_VCFVCT_SOLVE, "WM_USER_VCFVCT_SOLVE"},
        {ID_PN_SOLVE, "WM_USER_PN_SOLVE"},
    };
    // Each refusal is shown on the window thread, whose boxes close at once. It names the
    // operation and uses the caption "1".
    for (const auto& [id, name] : refused) {
        onCommand(engine(), window, id);
        EXPECT_EQ(boxTexts().back(), "计算线程在运行中，无法完成" + name + "操作") << name;
        EXPECT_EQ(reporter.boxes().back().caption, "1");
    }
    // Board clicks are refused in the same way and leave no stone.
    onBoardLeftClick(engine(), 3, 3);
    EXPECT_EQ(boxTexts().back(), "计算线程在运行中，无法完成OnLButtonDown操作");
    onBoardRightClick(engine(), 3, 3);
    EXPECT_EQ(boxTexts().back(), "计算线程在运行中，无法完成OnRButtonDown操作");
    EXPECT_EQ(game().position.cell(3, 3), 0);
    EXPECT_EQ(game().position.moveCount, 1);

    // Allowed while a job runs: help, about, update, stop, exit, new.
    onCommand(engine(), window, ID_HELP);
    onCommand(engine(), window, ID_ABOUT);
    onCommand(engine(), window, ID_UPDATE);
    EXPECT_EQ(window.helps + window.abouts + window.updates, 3);

    // The blank lines are counted before the new game is queued, so its own blank line can be seen
    // arriving.
    const size_t blankLines = count("\r\n");
    // A new game is allowed while a job runs: it sets the stop request and queues a job that waits
    // for the mutex.
    onCommand(engine(), window, ID_NEW, kSkipNewGameDialog);
    // The queued job has logged its blank line while it waits for the mutex.
    // (A long bound: the job thread runs at idle priority on a busy machine.)
    for (int i = 0; i < 30000 && count("\r\n") == blankLines; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(count("\r\n"), blankLines + 1);
    EXPECT_EQ(count("ComputeProc:WM_USER_NEW\r\n"), 1u) << "still waiting for the mutex";
    // The stop request raised for the running job stays set until a job clears it.
    EXPECT_EQ(engine().stopRequest(), 1);

    // Modal goes off before the close, so no later box blocks. The close then releases the solve
    // job and the queued new game runs.
    reporter.setModal(false);
    reporter.closeBox();
    engine().waitForJobs();
    EXPECT_EQ(count("ComputeProc:WM_USER_NEW\r\n"), 2u);
    EXPECT_EQ(game().position.moveCount, 1);
    // The new game job cleared the stop it had raised and left only the opening stone.
    EXPECT_EQ(engine().stopRequest(), 0);
    EXPECT_FALSE(engine().computing());
}

TEST_F(GameFlow, TwoNewGamesInQuickSuccessionBothRun) {
    onCommand(engine(), window, ID_NEW, kSkipNewGameDialog);
    onCommand(engine(), window, ID_NEW, kSkipNewGameDialog);
    engine().waitForJobs();
    const auto l = lines();
    std::vector<std::string> jobLines;
    // Only the job lines are kept, so the order shows one whole new game, with its computer
    // opening, before the next.
    for (const auto& s : l)
        if (s.rfind("ComputeProc:", 0) == 0) jobLines.push_back(s);
    const std::vector<std::string> expected = {
        "ComputeProc:WM_USER_NEW\r\n", "ComputeProc:C_GO\r\n", "ComputeProc:WM_USER_NEW\r\n",
        "ComputeProc:C_GO\r\n"};
    EXPECT_EQ(jobLines, expected);
    EXPECT_EQ(count("WM_USER_NEW:重新开局\r\n"), 2u);
    EXPECT_EQ(game().position.moveCount, 1);
}

TEST_F(GameFlow, CancelledNewGameDoesNothing) {
    window.dialogAnswer = false;
    onCommand(engine(), window, ID_NEW);
    EXPECT_EQ(window.newGameDialogs, 1);
    // A cancelled dialog queues no job and logs nothing.
    EXPECT_EQ(engine().jobsInFlight(), 0);
    EXPECT_TRUE(reporter.log().empty());
}

TEST_F(GameFlow, SettleButtonIsRejectedByTheJob) {
    onCommand(engine(), window, ID_PN_SOLVE);
    engine().waitForJobs();
    // The command logs its own line on the window thread, then the job logs its blank line and
    // rejects the command.
    const std::vector<std::string> expected = {"WM_USER_PN_SOLVE:终结当前局\r\n", "\r\n",
                                               "命令无法识别或者被禁用\r\n"};
    EXPECT_EQ(lines(), expected);
}

TEST_F(GameFlow, StopWhileIdleIsClearedByTheNextJob) {
    // Stop while idle only sets the flag and logs; the next job clears it before playing.
    onCommand(engine(), window, ID_STOP_COMPUTER);
    EXPECT_EQ(engine().stopRequest(), 1);
    EXPECT_EQ(lines().back(), "WM_USER_STOP_COMPUTER:停止计算\r\n");
    onCommand(engine(), window, ID_NEW, kSkipNewGameDialog);
    engine().waitForJobs();
    EXPECT_EQ(engine().stopRequest(), 0);
    EXPECT_EQ(game().position.moveCount, 1) << "the job cleared the old stop and moved";
}

TEST_F(GameFlow, ExitEndsTheWindow) {
    EXPECT_TRUE(onCommand(engine(), window, ID_EXIT));
    EXPECT_EQ(window.ends, 1);
    EXPECT_EQ(lines().back(), "WM_USER_EXIT:退出\r\n");
    // onCommand returns false for identifiers it does not handle, so the window can handle them.
    EXPECT_FALSE(onCommand(engine(), window, 32790)) << "unknown identifiers go to the window";
}

TEST_F(GameFlow, GameOverRefusals) {
    onCommand(engine(), window, ID_NEW, kSkipNewGameDialog);
    engine().waitForJobs();
    // Right clicks place for the side to move, starting with White after H8, so Black gets (8,7),
    // (9,7) and (10,7) beside H8 while White's stones go to the edge.
    for (const Point p :
         std::vector<Point>{{0, 0}, {8, 7}, {0, 1}, {9, 7}, {0, 2}, {10, 7}, {0, 3}})
        onBoardRightClick(engine(), p.x, p.y);
    // Black, the side to move, now completes (7,7)-(11,7).
    onBoardLeftClick(engine(), 11, 7); // Black to move completes the five
    engine().waitForJobs();
    EXPECT_EQ(boxTexts().back(), "黑棋赢");
    EXPECT_EQ(count("黑棋赢"), 1u) << "no line end after the player's win";
    EXPECT_EQ(engine().jobsInFlight(), 0);
    const int before = game().position.moveCount;
    // After the end, left and right clicks are refused with slightly different box texts and add
    // no stone.
    onBoardLeftClick(engine(), 5, 5);
    EXPECT_EQ(boxTexts().back(), "游戏已经结束!!");
    onBoardRightClick(engine(), 5, 5);
    EXPECT_EQ(boxTexts().back(), "游戏已经结束!");
    onCommand(engine(), window, ID_PLAY);
    engine().waitForJobs();
    EXPECT_EQ(boxTexts().back(), "C_GO:\n游戏已经结束!");
    onCommand(engine(), window, ID_VCFVCT_SOLVE);
    engine().waitForJobs();
    EXPECT_EQ(boxTexts().back(), "WM_USER_VCFVCT_SOLVE:\n游戏已经结束!此棋局不能求解!");
    EXPECT_EQ(game().position.moveCount, before);
    // Taking the winning stone back makes the game playable again.
    onCommand(engine(), window, ID_PRE);
    EXPECT_EQ(game().position.moveCount, before - 1);
    onBoardRightClick(engine(), 5, 5);
    EXPECT_EQ(game().position.cell(5, 5), B);
}

TEST_F(GameFlow, SolvePlaysTheWinningStoneWithTheNextNumber) {
    onCommand(engine(), window, ID_NEW, kSkipNewGameDialog);
    engine().waitForJobs();
    // The right clicks alternate from White, leaving Black the open three (7,7)-(9,7) with Black
    // to move, six stones in all.
    for (const Point p : std::vector<Point>{{0, 0}, {8, 7}, {0, 2}, {9, 7}, {14, 14}})
        onBoardRightClick(engine(), p.x, p.y);
    ASSERT_EQ(game().position.moveCount, 6);
    onCommand(engine(), window, ID_VCFVCT_SOLVE);
    engine().waitForJobs();
    ASSERT_EQ(game().position.moveCount, 7);
    const MoveRecord m = game().position.moves[7];
    // The stone lies on row 8 (y = 7). Its column depends on which end the solve chose, so it is
    // read from the move.
    const std::string point = std::string(1, static_cast<char>('A' + m.x)) + "8";
    EXPECT_EQ(boxTexts().back(),
              " WM_USER_VCFVCT_SOLVE:\n求到黑棋的VCF、VCT解:黑7[" + point + "]子!");
    EXPECT_EQ(count("【黑7-" + point + "】:WM_USER_VCFVCT_SOLVE命令\r\n"), 1u);
    EXPECT_EQ(game().computerColor, B) << "the solve leaves the roles alone";
}

TEST_F(GameFlow, ProveLogsTheVerdictAndItsLineAndLeavesTheGameAsItWas) {
    onCommand(engine(), window, ID_NEW, kSkipNewGameDialog); // the computer opens on H8
    engine().waitForJobs();
    // Seven stones laid by hand after H8, alternating from White, make eight moves, and the prove
    // job must leave them all in place.
    for (const Point p : std::vector<Point>{{7, 6}, {8, 8}, {8, 7}, {6, 8}, {6, 6}, {7, 9}, {9, 6}})
        onBoardRightClick(engine(), p.x, p.y);
    ASSERT_EQ(game().position.moveCount, 8);
    onCommand(engine(), window, ID_PROVE);
    engine().waitForJobs();
    EXPECT_EQ(game().position.moveCount, 8);
    const auto lines = reporter.logLines();
    // Counts the log lines starting with prefix. Each part of the verdict must be logged exactly
    // once.
    auto starting = [&](const std::string& prefix) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(starting("WM_USER_PROVE:证明胜负"), 1);
    EXPECT_EQ(starting("WM_USER_PROVE:黑棋必胜:"), 1);
    EXPECT_EQ(starting("WM_USER_PROVE:主线:"), 1);
    EXPECT_EQ(starting("WM_USER_PROVE:节点数"), 1);
}

TEST_F(GameFlow, StopEndsALongSearchAndTheComputerStillMoves) {
    // With automatic stop off, only the explicit ID_STOP_COMPUTER below ends the search before the
    // 300-second time-out.
    reporter.autoStop = false;
    engine().setTimeOut(300); // only STOP can end this search early
    onCommand(engine(), window, ID_NEW, kSkipNewGameDialog);
    engine().waitForJobs();
    // The hand-laid White I9 and Black G7 leave White to move for the computer.
    onBoardRightClick(engine(), 8, 6);
    onBoardRightClick(engine(), 6, 8); // an opening the (empty) book does not know; White to move
    onCommand(engine(), window, ID_PLAY);
    while (count("NP..\r\n") == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(engine().computing());
    onCommand(engine(), window, ID_STOP_COMPUTER);
    engine().waitForJobs();
    // The computer's White stone after the stop makes the fourth move, and the job clears the stop
    // flag.
    EXPECT_EQ(game().position.moveCount, 4) << "the stopped search still gives the computer a move";
    EXPECT_EQ(engine().stopRequest(), 0);
    EXPECT_GE(count("PNSolveInc:result is unknown,未见分晓!\r\n"), 1u);
}

// With the player first, the human's left click lays Black's first stone
// wherever it falls and the computer answers with White on an empty point.
TEST_F(GameFlow, PlayerFirstTheComputerAnswersBlacksFirstStoneWithWhite) {
    for (const Point first : std::vector<Point>{{7, 7}, {0, 14}, {14, 0}, {3, 11}}) {
        SCOPED_TRACE(std::to_string(first.x) + "," + std::to_string(first.y));
        reporter.clear();
        // 'P' makes the player first in the next game, so the new game places no stone and the
        // player is Black.
        engine().setFirstNext('P');
        onCommand(engine(), window, ID_NEW, kSkipNewGameDialog);
        engine().waitForJobs();
        EXPECT_EQ(game().first, 'P');
        EXPECT_EQ(game().position.moveCount, 0);
        EXPECT_EQ(game().playerColor, B);
        EXPECT_EQ(count("ComputeProc:C_GO\r\n"), 0u) << "the computer waits";

        // The player's first stone at any of these points is accepted as move 1, and the computer
        // answers with White as move 2.
        onBoardLeftClick(engine(), first.x, first.y);
        engine().waitForJobs();
        ASSERT_EQ(game().position.moveCount, 2);
        EXPECT_EQ(game().position.moves[1].x, first.x);
        EXPECT_EQ(game().position.moves[1].y, first.y);
        EXPECT_EQ(game().position.moves[1].color, B);
        // moves is indexed from 1, so moves[2] is the computer's answer.
        const MoveRecord answer = game().position.moves[2];
        EXPECT_EQ(answer.color, W);
        EXPECT_FALSE(answer.x == first.x && answer.y == first.y);
        EXPECT_EQ(game().position.cell(answer.x, answer.y), W);
        EXPECT_EQ(game().position.turn, B);
        EXPECT_EQ(game().playerColor, B);
        EXPECT_EQ(game().computerColor, W);
        EXPECT_TRUE(reporter.boxes().empty()) << boxTexts().front();
    }
}

// The computer's opening stone is Black's H8 on the empty board only; asked
// to move after the player laid stones by hand in a player-first game, it
// plays the side to move on an empty point.
TEST_F(GameFlow, ComputerAskedAfterStonesLaidByHandPlaysTheSideToMove) {
    const struct {
        const char* name;
        std::vector<Point> laid;
        int colour; // of the computer's stone
    } cases[] = {
        {"nothing laid: the opening stone", {}, B},
        {"Black on H8", {{7, 7}}, W},
        {"Black elsewhere", {{2, 2}}, W},
        {"Black and White", {{7, 7}, {8, 8}}, B},
    };
    // Each case starts a player-first game, lays the stones by right clicks alternating from
    // Black, then asks the computer to move with ID_PLAY.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reporter.clear();
        engine().setFirstNext('P');
        onCommand(engine(), window, ID_NEW, kSkipNewGameDialog);
        engine().waitForJobs();
        for (const Point p : c.laid) onBoardRightClick(engine(), p.x, p.y);
        onCommand(engine(), window, ID_PLAY);
        engine().waitForJobs();
        // The computer's stone is the move after the laid ones, at index laid + 1.
        const int n = static_cast<int>(c.laid.size()) + 1;
        ASSERT_EQ(game().position.moveCount, n);
        const MoveRecord m = game().position.moves[n];
        EXPECT_EQ(m.color, c.colour);
        EXPECT_EQ(game().position.cell(m.x, m.y), c.colour);
        if (c.laid.empty()) {
            EXPECT_TRUE(m.x == 7 && m.y == 7);
        }
        EXPECT_TRUE(reporter.boxes().empty()) << boxTexts().front();
    }
}

// The rule chosen for the next game is the rule of that game: Black's
// double three is then a forbidden move and loses.
TEST_F(GameFlow, ForbiddenRuleChosenForTheNextGameIsInForce) {
    // F8 G8 and H9 HA for Black, White in the corners; Black to move.
    const std::vector<Point> laid = {{5, 7}, {0, 14}, {6, 7}, {14, 14},
                                     {7, 5}, {0, 0},  {7, 6}, {14, 0}};
    // Rule 0 and rule 1 are each chosen for the next game before it is opened.
    for (const int rule : {0, 1}) {
        SCOPED_TRACE(rule);
        reporter.clear();
        engine().setFirstNext('P');
        engine().setForbidNext(rule);
        onCommand(engine(), window, ID_NEW, kSkipNewGameDialog);
        engine().waitForJobs();
        EXPECT_EQ(game().position.forbiddenMoves, rule);
        // The right clicks alternate from Black, giving Black F8 G8 and H9 HA with White in the
        // four corners.
        for (const Point p : laid) onBoardRightClick(engine(), p.x, p.y);
        onBoardLeftClick(engine(), 7, 7); // H8: a double three
        engine().waitForJobs();
        if (rule) {
            ASSERT_FALSE(reporter.boxes().empty());
            EXPECT_EQ(boxTexts().back(), "黑棋输(禁手)");
            EXPECT_EQ(reporter.boxes().back().caption, "GAME OVER!");
            // 9 counts the eight laid stones plus Black's forbidden H8.
            EXPECT_EQ(game().position.moveCount, 9) << "no answer follows";
        } else {
            EXPECT_TRUE(reporter.boxes().empty()) << boxTexts().front();
            EXPECT_EQ(game().position.moveCount, 10) << "the computer answered";
        }
    }
}

TEST_F(GameFlow, AJobThatWaitsForTheMutexAlreadyRefusesTheWindow) {
    onCommand(engine(), window, ID_NEW, kSkipNewGameDialog);
    engine().waitForJobs();
    reporter.setModal(false); // records the window thread
    // setModal above recorded this thread, so only the job thread's blank line is held.
    reporter.holdJobs = true;
    // The player's White stone is placed on the window thread, and the computer's job then parks
    // on its blank line before taking the mutex.
    onBoardLeftClick(engine(), 8, 6); // the player's stone; the computer's job starts
    reporter.waitForHeldJob();
    // Although the job has not taken the mutex, the window already refuses the click and the
    // take-back below.
    ASSERT_FALSE(engine().computing()) << "the job has not taken the mutex yet";
    onBoardLeftClick(engine(), 9, 9);
    onCommand(engine(), window, ID_PRE);
    const auto boxes = boxTexts();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "计算线程在运行中，无法完成OnLButtonDown操作");
    EXPECT_EQ(boxes[1], "计算线程在运行中，无法完成WM_USER_PRE操作");
    EXPECT_EQ(game().position.cell(9, 9), 0) << "no stone for the computer's colour";
    EXPECT_EQ(game().position.moveCount, 2);
    // Once released, the job takes the mutex and plays Black's reply as move 3.
    reporter.releaseJobs();
    engine().waitForJobs();
    EXPECT_EQ(game().position.moveCount, 3);
    EXPECT_EQ(game().position.moves[3].color, B);
}

} // namespace
} // namespace zellmar
