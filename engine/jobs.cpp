#include "engine/jobs.h"

#include <string>

#include "core/colour.h"
#include "core/game_record.h"
#include "core/moves.h"
#include "core/point_text.h"
#include "core/report.h"
#include "search/pn_driver.h"
#include "search/solver.h"

namespace zellmar {

void jobComputerMove() {
    AppendLog("ComputeProc:C_GO\r\n");
    if (GameOverCheck() == 1) {
        messageBox("C_GO:\n游戏已经结束!", "GAME OVER", true);
        return;
    }
    ComputerMove();
}

void jobNewGame() {
    AppendLog("ComputeProc:WM_USER_NEW\r\n");
    const int previousRule = _5.forbid;
    resetForNewGame();
    // A kept search tree may serve the new game when it repeats the moves,
    // but not under another rule: its proofs would be the old rule's.
    if (_5.forbid != previousRule) releaseSearchTree();
    if (_5.first == 'C') {
        jobComputerMove();
    } else {
        RefreshBoardView(); // otherwise the old game's stones stay painted
    }
}

void jobVcfVctSolve() {
    AppendLog("ComputeProc:WM_USER_VCFVCT_SOLVE\r\n");
    if (GameOverCheck() != 0) {
        messageBox("WM_USER_VCFVCT_SOLVE:\n游戏已经结束!此棋局不能求解!", "GAME OVER", true);
        return;
    }
    const int turn = _5.turn;
    const char* name = colourName(turn);
    if (winSearch(turn, OPPOSE(turn), GENERAL_COMPUTER_DO, _5.computedX, _5.computedY)) {
        const std::string text =
            format(" WM_USER_VCFVCT_SOLVE:\n求到%s棋的VCF、VCT解:%s%d[%c%c]子!", name, name,
                   _5.stepCount + 1, columnLetter(static_cast<int8_t>(_5.computedX)),
                   rowChar(static_cast<int8_t>(_5.computedY)));
        PlayMove(turn, _5.computedX, _5.computedY, "WM_USER_VCFVCT_SOLVE命令");
        reporter().repaintBoard();
        messageBox(text, "GAME OVER", true);
    } else {
        messageBox(std::string(" WM_USER_VCF_VCT_SOLVE:\n") + "没有找到当前棋局" + name +
                       "棋的VCF/VCT解!\r\n",
                   "提示:", true);
    }
}

} // namespace zellmar
