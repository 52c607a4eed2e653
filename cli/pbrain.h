#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/move_list.h"
#include "engine/engine.h"

// The Gomocup "pbrain" protocol: managers and tournaments talk to the engine
// through lines on standard input and output. Coordinates are 0-based x,y,
// the program's own x (column from the left) and y (row from the top).
namespace zellmar {

// Times of the manager beyond this are taken as this long: nothing a game
// can use, and safe to count in whole seconds.
constexpr int64_t kLongestTimeMs = 7 * 86'400'000LL;

// The budget of the moves answered after END.
constexpr int64_t kHurriedMoveMs = 200;

struct TimeLimits {
    int64_t turnMs = 10000; // timeout_turn; 0 means as fast as possible
    int64_t matchMs = 0;    // timeout_match; 0 means no limit
    int64_t leftMs = -1;    // time_left; -1 while unknown
};

// How long the engine may think for one move, in milliseconds: within the
// turn limit, a share of the time left, and a safety margin for the answer.
int64_t moveBudgetMs(const TimeLimits& limits, int movesPlayed);

class PbrainSession {
  public:
    // `out` receives each reply line, without its line end; the engine's
    // reports go to `report`.
    PbrainSession(Reporter& report, std::function<void(const std::string&)> out);

    // Handles one line from the manager; false once END was received.
    bool handle(const std::string& line);

    // For another thread, once the manager has said END or closed the
    // input: every move still to be answered gets a short budget.
    void hurry();
    // For another thread: the search under way stops at once. Call it again
    // until the handling thread is done: a search that starts meanwhile is
    // stopped too.
    void cutShort();

    // The move chooser; replaceable for tests of the protocol alone.
    // It gets the game so far (own and opponent stones as played, in order)
    // and gives a point; the default runs the computer's move on a job thread.
    using Chooser = std::function<Point(const std::vector<Point>& moves, int64_t budgetMs)>;
    void setChooser(Chooser chooser) { chooser_ = std::move(chooser); }

    // The computer's move for the side to move after `moves`, chosen as in a
    // game (book, threat ladder, proof-number search) on a job thread, the
    // search stopped in time for the budget.
    Point computerMove(const std::vector<Point>& moves, int64_t budgetMs);

    Engine& engine() { return engine_; }

  private:
    void reply(const std::string& line);
    void error(const std::string& what) { reply("ERROR " + what); }
    void startGame();
    void play();
    bool parsePoint(const std::string& text, Point& p) const;
    bool occupied(const Point& p) const;
    void info(const std::string& key, const std::string& value);
    // Takes one line of a BOARD block; what is wrong with it, if anything.
    std::string boardEntryFault(const std::string& line);
    void finishBoard();

    Engine engine_;
    std::function<void(const std::string&)> out_;
    Chooser chooser_;
    std::atomic<bool> hurry_{false};
    bool started_ = false;
    std::vector<Point> moves_; // alternating from Black
    TimeLimits limits_;
    int rule_ = 0;
    int64_t maxMemory_ = 0;

    bool inBoard_ = false;
    std::vector<Point> boardOwn_, boardOpponent_;
    std::string boardFault_; // the block's first bad entry
};

} // namespace zellmar
