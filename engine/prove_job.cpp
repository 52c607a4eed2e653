#include <algorithm>
#include <string>
#include <thread>

#include "core/colour.h"
#include "core/point_text.h"
#include "core/report.h"
#include "engine/engine.h"
#include "prover/proof_walk.h"
#include "prover/prover.h"

namespace zellmar {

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

void Engine::proveJob() {
    report_.appendLog("ComputeProc:WM_USER_PROVE\r\n");
    if (game_.over() != 0) {
        report_.appendLog("WM_USER_PROVE:游戏已经结束!\r\n");
        return;
    }
    const Position& pos = game_.position;
    if (pos.forbiddenMoves) {
        report_.appendLog("WM_USER_PROVE:证明只用于无禁手规则\r\n");
        return;
    }
    const int turn = pos.turn;
    const char* name = colourName(turn);
    prover::Board board;
    for (const Point p : pos.playedPoints()) board.play(prover::cellOf(p.x, p.y));
    const int seconds = timeOut_;
    prover::ProverOptions options;
    options.seconds = seconds;
    options.threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    options.stopRequested = [this] { return stop_ != 0; };
    prover::Prover solver(options);
    const prover::Colour attacker = turn == blackchess ? prover::kBlack : prover::kWhite;
    const prover::ProofResult r =
        solver.prove(board, attacker, [&](const prover::ProofResult& now) {
            report_.setHint(
                format("[提示]:证明%s棋的胜负中，，节点数%llu，每秒%llu，用时%d/%d秒", name,
                       (unsigned long long)now.stats.nodes,
                       (unsigned long long)(now.stats.nodes / std::max(now.stats.seconds, 1e-3)),
                       static_cast<int>(now.stats.seconds), seconds));
        });
    switch (r.outcome) {
    case prover::Outcome::Proved:
        report_.appendLog(
            format("WM_USER_PROVE:%s棋必胜:%s\r\n", name, proverPoint(r.move).c_str()));
        report_.appendLog("WM_USER_PROVE:主线:" +
                          proverLine(prover::principalLine(solver, board, attacker)) + "\r\n");
        break;
    case prover::Outcome::Disproved:
        if (r.exact) {
            report_.appendLog(format("WM_USER_PROVE:%s棋没有必胜\r\n", name));
            break;
        }
        [[fallthrough]];
    case prover::Outcome::Open:
        report_.appendLog(format("WM_USER_PROVE:未能证明%s棋的胜负%s%s\r\n", name,
                                 r.move >= 0 ? ",最佳" : "",
                                 r.move >= 0 ? proverPoint(r.move).c_str() : ""));
        break;
    }
    report_.appendLog(format("WM_USER_PROVE:节点数%llu,用时%.1f秒\r\n",
                             (unsigned long long)r.stats.nodes, r.stats.seconds));
}

} // namespace zellmar
