#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cli/engine_process.h"
#include "core/move_list.h"

// Games between two pbrain engines, refereed here: the time limit, legality
// of every move, fives (five or more in a row wins, free style), full board.
namespace zellmar {

struct GameRecordText {
    std::vector<Point> moves; // the opening first, then the engines' moves
    int winner = 0;           // 0 draw, 1 Black, 2 White
    std::string reason;       // "five", "late move", "illegal move 3,4", ...
};

// Plays one game from the opening; each move must arrive within timeMs
// (plus a small allowance for the pipes). `log` gets the engines' own
// MESSAGE lines and the referee's remarks.
GameRecordText playGame(EngineProcess& black, EngineProcess& white,
                        const std::vector<Point>& opening, int timeMs,
                        const std::function<void(const std::string&)>& log);

} // namespace zellmar
