#include <chrono>
#include <cstdio>

#include "book/book.h"
#include "cli/commands.h"
#include "core/colour.h"
#include "core/game_record.h"
#include "core/job_control.h"
#include "core/moves.h"
#include "core/point_text.h"
#include "core/report.h"
#include "engine/compute.h"
#include "engine/deadline.h"
#include "engine/job_frame.h"
#include "engine/jobs.h"
#include "engine/second_ticker.h"
#include "search/move_policy.h"
#include "search/pn_tree.h"

namespace zellmar {

namespace {

bool prepare(const Options& o) {
    if (!loadPosition(o)) return false;
    _5.position.forbiddenMoves = o.flags.count("--forbid") != 0;
    return true;
}

} // namespace

int cmdWincheck(const Options& o) {
    if (!prepare(o)) return kExitBadInput;
    const int turn = _5.position.turn;
    int32_t x = -1, y = -1;
    int win = 0;
    runOnJobStack([&] {
        win = MovePolicy(_5.position, gameStopSignals())
                  .winSearch(turn, OPPOSE(turn), kWinCheck, x, y);
    });
    if (win)
        std::printf("win: %s\n", pointText(x, y).c_str());
    else
        std::printf("win: none\n");
    return 0;
}

int cmdSolve(const Options& o) {
    int seconds = 60;
    uint64_t memory = 0;
    if (!intOption(o, "--time", 1, 86400, seconds) || !memoryOption(o, memory) || !prepare(o))
        return kExitBadInput;
    gameProofSearch().nodes().setMemory(memory);
    iniqp();
    const int before = _5.position.moveCount;
    {
        JobFrame job(WM_USER_VCFVCT_SOLVE);
        Deadline limit(std::chrono::seconds(seconds), [] { _5.stop = 1; });
        runOnJobStack(jobVcfVctSolve);
    }
    if (_5.position.moveCount > before) {
        const MoveRecord& m = _5.position.lastMove();
        std::printf("solution: %s\n", pointText(m.x, m.y).c_str());
    } else {
        std::printf("solution: none\n");
    }
    return 0;
}

int cmdMove(const Options& o) {
    int seconds = 60, width = 30;
    uint64_t memory = 0;
    if (!intOption(o, "--time", 1, 300, seconds) || !intOption(o, "--width", 15, 50, width) ||
        !memoryOption(o, memory) || !prepare(o))
        return kExitBadInput;
    gameProofSearch().nodes().setMemory(memory);
    iniqp();
    _5.killTime = seconds;
    _5.width = width;
    const int before = _5.position.moveCount;
    int result = 0;
    {
        JobFrame job(WM_USER_PLAY);
        SecondTicker ticker;
        runOnJobStack([&] {
            AppendLog("ComputeProc:C_GO\r\n");
            if (GameOverCheck() == 1)
                messageBox("C_GO:\n游戏已经结束!", "GAME OVER", true);
            else
                result = ComputerMove();
        });
    }
    if (_5.position.moveCount > before) {
        const MoveRecord& m = _5.position.lastMove();
        std::printf("move: %s result: %d\n", pointText(m.x, m.y).c_str(), result);
    } else {
        std::printf("move: none\n");
    }
    return 0;
}

} // namespace zellmar
