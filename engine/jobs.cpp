/*
 * Runs the window's compute jobs on _5.position: the computer's move, a new game, the VCF/VCT
 * solve and the prover. Each job first logs its command, and every job but the new game checks
 * GameOverCheck before working. The solve plays its winning stone through PlayMove and repaints
 * the board. The prover only reads the position: it copies the played points into a prover board
 * and writes its verdict to the log.
 */
#include "engine/jobs.h"

#include <algorithm>
#include <string>
#include <thread>

#include "core/colour.h"
#include "core/game_record.h"
#include "core/moves.h"
#include "core/point_text.h"
#include "core/report.h"
#include "prover/proof_walk.h"
#include "prover/prover.h"
#include "search/move_policy.h"

namespace zellmar {

void jobComputerMove() {
    AppendLog("ComputeProc:C_GO\r\n");
    // Only a result of 1 refuses the computer's move here, while the solve and prove jobs refuse
    // on any nonzero result.
    if (GameOverCheck() == 1) {
        messageBox("C_GO:\n游戏已经结束!", "GAME OVER", true);
        return;
    }
    ComputerMove();
}

void jobNewGame() {
    AppendLog("ComputeProc:WM_USER_NEW\r\n");
    // The rule is read before the reset so that a change of rule can be detected after it.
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
        // The text is built before PlayMove, so moveCount + 1 is the number the winning stone is
        // about to take.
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

namespace {

// Converts a prover cell back to board coordinates and formats them as a point's text.
std::string proverPoint(int cell) {
    return pointText(prover::xOf(cell), prover::yOf(cell));
}

std::string proverLine(const std::vector<int>& cells) {
    std::string text;
    // Points are joined by single spaces with none in front; an empty line gives an empty string.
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
    if (_5.position.forbiddenMoves) {
        AppendLog("WM_USER_PROVE:证明只用于无禁手规则\r\n");
        return;
    }
    const int turn = _5.position.turn;
    const char* name = colourName(turn);
    prover::Board board;
    for (const Point p : _5.position.playedPoints()) board.play(prover::cellOf(p.x, p.y));
    prover::ProverOptions options;
    // The time-out bounds the prover, and the polled stop request can end it sooner.
    options.seconds = _5.killTime;
    // Threads follow the cores, between 1 and 4; hardware_concurrency may report 0, which the
    // clamp lifts to 1.
    options.threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    options.stopRequested = [] { return _5.stop != 0; };
    prover::Prover solver(options);
    // The side to move is always the one whose win is sought.
    const prover::Colour attacker = turn == blackchess ? prover::kBlack : prover::kWhite;
    const int seconds = _5.killTime;
    const prover::ProofResult r = solver.prove(board, attacker, [&](const prover::ProofResult& now) {
        // Nodes per second divides by at least 1e-3 seconds, so a report at time zero cannot
        // divide by zero.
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
        // A disproof that is not exact is logged as an open result, with the best point when the
        // prover gives one (move >= 0).
        [[fallthrough]];
    case prover::Outcome::Open:
        AppendLog(format("WM_USER_PROVE:未能证明%s棋的胜负%s%s\r\n", name, r.move >= 0 ? ",最佳" : "",
                         r.move >= 0 ? proverPoint(r.move).c_str() : ""));
        break;
    }
    // Node count and time are logged after every verdict.
    AppendLog(format("WM_USER_PROVE:节点数%llu,用时%.1f秒\r\n", (unsigned long long)r.stats.nodes,
                     r.stats.seconds));
}

} // namespace zellmar
