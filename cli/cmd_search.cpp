/*
 * Runs one engine task on a position given by --moves or --psq and prints a single answer line.
 * The answer is a short win check, a timed solve, or the computer's move. The solve and move
 * commands first load the position, then set the node memory, then build the program's opening
 * book, and only after that run their job through engine.run.
 */
#include <chrono>
#include <cstdio>
#include <optional>

#include "book/book.h"
#include "book/program_book.h"
#include "cli/commands.h"
#include "core/colour.h"
#include "core/point_text.h"
#include "core/report.h"
#include "engine/engine.h"
#include "search/move_policy.h"

namespace zellmar {

namespace {

// The position is loaded into the engine's game. On failure the loader has already reported the
// error, and status holds the exit code to return.
bool prepare(const Options& o, Engine& engine, int& status) {
    std::vector<Point> moves;
    if (!loadPositionMoves(o, moves, status)) return false;
    // --forbid is set on the position before setUp replays the moves.
    engine.game().position.forbiddenMoves = o.flags.count("--forbid") != 0;
    engine.game().setUp(moves);
    return true;
}

} // namespace

int cmdWincheck(const Options& o, Reporter& report) {
    std::vector<Point> moves;
    if (int status; !loadPositionMoves(o, moves, status)) return status;
    // The win check needs no engine. It works on a standalone position, searching for the side to
    // move against the other side.
    Position pos = positionAfter(moves, o.flags.count("--forbid") != 0);
    const int turn = pos.turn;
    int32_t x = -1, y = -1;
    int win = 0;
    runOnJobStack(
        [&] { win = MovePolicy(pos, report).winSearch(turn, OPPOSE(turn), kWinCheck, x, y); });
    // A nonzero win means x and y hold the winning point.
    if (win)
        std::printf("win: %s\n", pointText(x, y).c_str());
    else
        std::printf("win: none\n");
    return 0;
}

int cmdSolve(const Options& o, Reporter& report) {
    int seconds = 60;
    uint64_t memory = 0;
    Engine engine(report);
    if (!intOption(o, "--time", 1, 86400, seconds) || !memoryOption(o, memory))
        return kExitBadInput;
    if (int status; !prepare(o, engine, status)) return status;
    engine.proofSearch().nodes().setMemory(memory);
    buildProgramBook(engine.book(), engine.reporter());
    std::optional<Point> solution;
    // The time limit is passed to the job in milliseconds: the default 60 s becomes 60000 ms.
    engine.run(kJobSolve, {.stopAfterMs = seconds * 1000LL}, [&] { solution = engine.solveJob(); });
    if (solution)
        std::printf("solution: %s\n", pointText(solution->x, solution->y).c_str());
    else
        std::printf("solution: none\n");
    return 0;
}

int cmdMove(const Options& o, Reporter& report) {
    int seconds = 60, width = 30;
    uint64_t memory = 0;
    EngineKind kind = EngineKind::Strong;
    Engine engine(report);
    // The move command accepts at most 300 seconds and a width from 15 to 50, both defaulting to
    // 60 and 30.
    if (!intOption(o, "--time", 1, 300, seconds) || !intOption(o, "--width", 15, 50, width) ||
        !memoryOption(o, memory) || !engineOption(o, "--engine", kind))
        return kExitBadInput;
    // The engine kind is set before the position is loaded.
    engine.setEngineKind(kind);
    if (int status; !prepare(o, engine, status)) return status;
    engine.proofSearch().nodes().setMemory(memory);
    buildProgramBook(engine.book(), engine.reporter());
    engine.setTimeOut(seconds);
    engine.setWidth(width);
    ComputerMoveResult move;
    // ownClock lets the job keep its own time, limited by setTimeOut, instead of a stopAfterMs
    // limit.
    engine.run(kJobComputerMove, {.ownClock = true}, [&] { move = engine.computerMoveJob(); });
    if (move.placed)
        std::printf("move: %s result: %d\n", pointText(move.point.x, move.point.y).c_str(),
                    move.result);
    else
        std::printf("move: none\n");
    return 0;
}

} // namespace zellmar
