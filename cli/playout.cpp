/*
 * Plays a game out from a start position and reports how it ended. Black's moves come from a quiet
 * Engine of the strong kind sharing the book; White's come from a WhiteReplies. The loop
 * alternates by the position's turn until the last stone makes five or the move limit is reached.
 * RandomReplies draws among free points with a seeded generator, and replySeed derives that seed
 * from the run's seed and the start. EngineReplies puts a PbrainPlayer over its own process and
 * repeats any start failure on each reply. playOut records where Black first left the book and
 * whether the threat search found a win there.
 */
#include "cli/playout.h"

#include <chrono>

#include "builder/threat_wins.h"
#include "core/colour.h"
#include "core/point_text.h"
#include "core/report.h"
#include "core/winning_line.h"
#include "engine/engine.h"
#include "prover/threat_win.h"

namespace zellmar {

std::string RandomReplies::reply(const std::vector<Point>& moves, Point& move) {
    bool taken[kBoardSize][kBoardSize] = {};
    for (const Point& p : moves) taken[p.x][p.y] = true;
    std::vector<Point> free;
    // Free points are listed x-major, so a given random draw picks the same point on every
    // machine.
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y)
            if (!taken[x][y]) free.push_back({x, y});
    if (free.empty()) return "no free point";
    // The generator's sequence is fixed by the standard, its distributions are not.
    move = free[random_() % free.size()];
    return {};
}

EngineReplies::EngineReplies(const std::string& commandLine, int timeMs)
    : process_(commandLine), timeMs_(timeMs) {
    // process_ is declared before player_, so the player holds a constructed process when start
    // runs here.
    startFailure_ = player_.start(timeMs);
}

std::string EngineReplies::reply(const std::vector<Point>& moves, Point& move) {
    // A failed start makes White lose on its first reply.
    if (!startFailure_.empty()) return startFailure_;
    // The engine's chatter is dropped during playouts.
    return player_.move(moves, timeMs_, move, [](const std::string&) {});
}

uint64_t replySeed(uint64_t seed, const std::vector<Point>& start) {
    // The seed is multiplied first so that nearby run seeds spread apart, then mixed FNV-1a style
    // with each coordinate, x before y, so a start and its mirror give different seeds.
    uint64_t h = 14695981039346656037ull ^ (seed * 0x9E3779B97F4A7C15ull);
    for (const Point& p : start)
        for (const int c : {p.x, p.y}) h = (h ^ static_cast<uint64_t>(c)) * 1099511628211ull;
    return h;
}

PlayoutGame playOut(const std::shared_ptr<Book>& book, const std::vector<Point>& start,
                    WhiteReplies& white, const PlayoutLimits& limits) {
    SilentReporter quiet;
    Engine engine(quiet);
    engine.shareBook(book);
    engine.setEngineKind(EngineKind::Strong);
    engine.game().setUp(start);
    // A reference that follows every move played through engine.game(), so its board and turn stay
    // current.
    const Position& pos = engine.game().position;
    prover::ThreatWinSearch check;

    PlayoutGame game;
    game.moves = start;
    // Records the ending and returns a copy of the game so far.
    auto over = [&](PlayoutEnd end) {
        game.end = end;
        return game;
    };
    // An empty start cannot hold a five; otherwise only the last stone is checked, since it is the
    // only one that could have completed a five.
    while (game.moves.empty() || !makesFive(pos.board, game.moves.back())) {
        // The limit counts the start's stones too, and is checked before each move.
        if (static_cast<int>(game.moves.size()) >= kMoveLimit) return over(PlayoutEnd::MoveLimit);
        if (pos.turn == blackchess) {
            SearchSetUp setUp = engine.searchSetUp(true);
            setUp.run.nodeLimit = limits.treeNodes;
            setUp.clock = MoveClock{};
            const auto begun = std::chrono::steady_clock::now();
            ComputerMoveResult move;
            // The job is stopped after moveSeconds, for example 30 s as 30000 ms, as a user's stop
            // would.
            engine.run(kJobComputerMove, {.stopAfterMs = limits.moveSeconds * 1000LL},
                       [&] { move = engine.game().computerMove(setUp); });
            // A move whose wall time reached the limit counts as cut, since its result may vary
            // between runs.
            if (std::chrono::steady_clock::now() - begun >=
                std::chrono::seconds(limits.moveSeconds))
                ++game.cutMoves;
            if (!move.placed) return over(PlayoutEnd::BlackFailed);
            // Set once only: at the first Black move whose last rung is not the book, and numbered
            // after the stones already on the board, for example 7 when 6 stones lie there.
            // threatWin is judged on the board before that stone.
            if (game.leftBook == 0 && engine.strongMove().lastRung() != StrongRung::Book) {
                game.leftBook = static_cast<int>(game.moves.size()) + 1;
                game.threatWin = blackWinsByThreats(check, boardAfter(game.moves));
            }
            // The engine has already placed the stone, so only the list is extended here.
            game.moves.push_back(move.point);
        } else {
            // Starts off the board, so a reply that leaves the point unset fails the referee's
            // check.
            Point p{-1, -1};
            game.failure = white.reply(game.moves, p);
            // The point is refereed only when the reply itself succeeded, so White's own failure
            // reason is kept.
            if (game.failure.empty() && (!onBoard(p.x, p.y) || pos.cell(p.x, p.y) != 0))
                game.failure = "illegal move " + protocolPoint(p);
            if (!game.failure.empty()) return over(PlayoutEnd::WhiteFailed);
            engine.game().play(whitechess, p.x, p.y, "white");
            game.moves.push_back(p);
        }
    }
    // After a five the turn has passed on, so Black to move means White's stone made it.
    return over(pos.turn == blackchess ? PlayoutEnd::WhiteFive : PlayoutEnd::BlackFive);
}

} // namespace zellmar
