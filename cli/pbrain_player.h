#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cli/engine_process.h"
#include "core/move_list.h"

// One colour of a game played by a pbrain engine, driven as the match runner
// drives it: START and the match's INFO lines, then for each move TURN with
// the opponent's last stone where the engine knows the game up to it,
// BEGIN on an empty board, and the whole BOARD otherwise.
namespace zellmar {

class PbrainPlayer {
  public:
    // `colour`: 1 Black, 2 White.
    PbrainPlayer(EngineProcess& engine, int colour) : engine_(engine), colour_(colour) {}

    // Starts the engine for games of timeMs a move: empty when it did,
    // otherwise why not ("did not start", "no OK to START").
    std::string start(int timeMs);

    // The engine's move in the game of `moves`, its colour to move, within
    // timeMs (plus a small allowance for the pipes); `log` hears its MESSAGE,
    // DEBUG and SUGGEST lines. Empty with `move` set, otherwise why the
    // engine lost the game ("crashed", "late move ...", "illegal answer ...").
    // The referee checks that the point is free.
    std::string move(const std::vector<Point>& moves, int timeMs, Point& move,
                     const std::function<void(const std::string&)>& log);

    int colour() const { return colour_; }

  private:
    EngineProcess& engine_;
    int colour_;
    size_t known_ = 0; // moves of the game this engine has been told or played
    bool begun_ = false;
};

// "x,y": a point as the protocol writes it.
std::string protocolPoint(const Point& p);

} // namespace zellmar
