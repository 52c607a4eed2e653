#include "engine/jobs.h"

#include <string>

#include "core/colour.h"
#include "core/game_record.h"
#include "core/moves.h"
#include "core/point_text.h"
#include "core/report.h"
#include "search/move_policy.h"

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
    const bool previousRule = _5.position.forbiddenMoves;
    resetForNewGame();
    // A kept search tree may serve the new game when it repeats the moves,
    // but not under another rule: its proofs would be the old rule's.
    if (_5.position.forbiddenMoves != previousRule) gameProofSearch().releaseTree();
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
    Position& pos = _5.position;
    const int turn = pos.turn;
    const char* name = colourName(turn);
    int32_t x = 0, y = 0;
    MovePolicy policy(pos, gameStopSignals(), &gameProofSearch(), gameProofRun(false));
    if (policy.winSearch(turn, OPPOSE(turn), kComputerMove, x, y)) {
        const std::string text =
            format(" WM_USER_VCFVCT_SOLVE:\n求到%s棋的VCF、VCT解:%s%d[%c%c]子!", name, name,
                   pos.moveCount + 1, columnLetter(static_cast<int8_t>(x)),
                   rowChar(static_cast<int8_t>(y)));
        PlayMove(turn, x, y, "WM_USER_VCFVCT_SOLVE命令");
        reporter().repaintBoard();
        messageBox(text, "GAME OVER", true);
    } else {
        messageBox(std::string(" WM_USER_VCF_VCT_SOLVE:\n") + "没有找到当前棋局" + name +
                       "棋的VCF/VCT解!\r\n",
                   "提示:", true);
    }
}

} // namespace zellmar
