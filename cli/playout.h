#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "book/book.h"
#include "cli/engine_process.h"
#include "cli/pbrain_player.h"
#include "core/move_list.h"

// A game played out from a book position: Black by the strong engine with
// the book, White by random legal replies or by a pbrain engine, refereed to
// a five or the game's move limit. It tells whether the book kept its
// promise there: when Black's first move came from outside the book, the
// threat search the book relies on found Black's win.
namespace zellmar {

enum class PlayoutEnd : uint8_t {
    BlackFive,
    WhiteFive,
    MoveLimit,   // the game's limit of 100 moves: a draw
    WhiteFailed, // White's engine crashed, was late or played an illegal move
    BlackFailed, // the engine placed no stone
};

struct PlayoutGame {
    std::vector<Point> moves; // the start, then the game's moves
    PlayoutEnd end = PlayoutEnd::MoveLimit;
    std::string failure; // what White's engine did, for WhiteFailed
    // The number of Black's first stone not taken from the book (the stones
    // on the board after it), 0 when the game ended before one.
    int leftBook = 0;
    // Before that stone the threat search found Black's win.
    bool threatWin = false;
    // Black's moves whose search ran into the move's time limit: those
    // moves may differ from run to run.
    int cutMoves = 0;
};

// White's moves in a game.
class WhiteReplies {
  public:
    virtual ~WhiteReplies() = default;
    // White's move in the game of `moves`, White to move: empty with `move`
    // set, otherwise why White lost the game. The referee checks the point.
    virtual std::string reply(const std::vector<Point>& moves, Point& move) = 0;
};

// A free point of the board, each equally likely, drawn from the
// generator's fixed sequence: the same game on every machine.
class RandomReplies final : public WhiteReplies {
  public:
    explicit RandomReplies(uint64_t seed) : random_(seed) {}
    std::string reply(const std::vector<Point>& moves, Point& move) override;

  private:
    std::mt19937_64 random_;
};

// A pbrain engine started from a shell command line for this game, asked
// as the match runner asks it, with timeMs a move.
class EngineReplies final : public WhiteReplies {
  public:
    EngineReplies(const std::string& commandLine, int timeMs);
    std::string reply(const std::vector<Point>& moves, Point& move) override;

  private:
    EngineProcess process_;
    PbrainPlayer player_{process_, 2};
    int timeMs_;
    std::string startFailure_;
};

// The seed of the random replies from a start: the run's seed and the
// start's moves together.
uint64_t replySeed(uint64_t seed, const std::vector<Point>& start);

struct PlayoutLimits {
    // Proof-number nodes of the classic ladder in one Black move; the threat
    // searches keep to their node budgets, so that a move depends on the
    // position alone.
    uint32_t treeNodes = 200;
    // After this a Black move's search is stopped, as the user's STOP would.
    int moveSeconds = 30;
};

// Plays the game from `start` (a line from H8, either side to move).
PlayoutGame playOut(const std::shared_ptr<Book>& book, const std::vector<Point>& start,
                    WhiteReplies& white, const PlayoutLimits& limits);

} // namespace zellmar
