#include "engine/jobs.h"

#include <algorithm>
#include <string>
#include <thread>

#include "core/colour.h"
#include "core/game_record.h"
#include "core/moves.h"
#include "core/point_text.h"
#include "core/report.h"
#include "search/pn_driver.h"
#include "search/solver.h"
#include "prover/proof_walk.h"
#include "prover/prover.h"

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

namespace {

std::string proverPoint(int cell) {
    return pointText(prover::xOf(cell), prover::yOf(cell));
}

std::string proverLine(const std::vector<int>& cells) {
    std::string text;
    for (const int c : cells) {
        if (!text.empty()) text += ' ';
        text += proverPoint(c);
    }
    return text;
}

} // namespace

void jobProve() {
    AppendLog("ComputeProc:WM_USER_PROVE\r\n");
    if (GameOverCheck() != 0) {
        AppendLog("WM_USER_PROVE:游戏已经结束!\r\n");
        return;
    }
    if (_5.forbid) {
        AppendLog("WM_USER_PROVE:证明只用于无禁手规则\r\n");
        return;
    }
    const int turn = _5.turn;
    const char* name = colourName(turn);
    prover::Board board;
    for (int i = 1; i <= _5.stepCount; ++i) board.play(prover::cellOf(_5.steps[i].x, _5.steps[i].y));
    prover::ProverOptions options;
    options.seconds = _5.killTime;
    options.threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    options.stopRequested = [] { return _5.stop != 0; };
    prover::Prover solver(options);
    const prover::Colour attacker = turn == blackchess ? prover::kBlack : prover::kWhite;
    const int seconds = _5.killTime;
    const prover::ProofResult r = solver.prove(board, attacker, [&](const prover::ProofResult& now) {
        setHint(format("[提示]:证明%s棋的胜负中，，节点数%llu，每秒%llu，用时%d/%d秒", name,
                       (unsigned long long)now.stats.nodes,
                       (unsigned long long)(now.stats.nodes / std::max(now.stats.seconds, 1e-3)),
                       static_cast<int>(now.stats.seconds), seconds));
    });
    switch (r.outcome) {
    case prover::Outcome::Proved:
        AppendLog(format("WM_USER_PROVE:%s棋必胜:%s\r\n", name, proverPoint(r.move).c_str()));
        AppendLog("WM_USER_PROVE:主线:" + proverLine(prover::principalLine(solver, board, attacker)) + "\r\n");
        break;
    case prover::Outcome::Disproved:
        if (r.exact) {
            AppendLog(format("WM_USER_PROVE:%s棋没有必胜\r\n", name));
            break;
        }
        [[fallthrough]];
    case prover::Outcome::Open:
        AppendLog(format("WM_USER_PROVE:未能证明%s棋的胜负%s%s\r\n", name, r.move >= 0 ? ",最佳" : "",
                         r.move >= 0 ? proverPoint(r.move).c_str() : ""));
        break;
    }
    AppendLog(format("WM_USER_PROVE:节点数%llu,用时%.1f秒\r\n", (unsigned long long)r.stats.nodes,
                     r.stats.seconds));
}

} // namespace zellmar
