#pragma once

#include <cstdint>
#include <vector>

#include "book/book.h"
#include "core/board_view.h"
#include "core/position.h"
#include "engine/strong_move.h"
#include "search/proof_number_search.h"
#include "search/threat_search.h"

// The game the engine plays: its position, who plays which colour, the
// choices for the games that follow, and every change of the position (a
// stone played, taken back or replayed, the computer's move, free placement)
// with the end-of-game test.
namespace zellmar {

constexpr int kMoveLimit = 100; // the game ends once more than 99 moves stand

// How the computer's searches run within one job.
struct SearchSetUp {
    StopSignals stops;
    ProofNumberSearch* proofSearch = nullptr;
    ProofSearchRun run;
    const Book* book = nullptr;
    // The strong engine's steps before the classic ladder, with the move's
    // clock; none for the classic engine.
    StrongMove* strong = nullptr;
    MoveClock clock;
};

// A stone placed: whether it was, and what it made there (kMakes*, or
// kBlocked for a move forbidden to Black).
struct PlacedStone {
    bool placed = false;
    uint8_t made = 0;
};

// The computer's move: the policy's result (kResult*) and the point, when a
// stone was placed.
struct ComputerMoveResult {
    int result = 0;
    bool placed = false;
    Point point{-1, -1};
};

class Game {
  public:
    // Every change of the position is published to `view`; what the game
    // says goes to `report`.
    Game(BoardView& view, Reporter& report);

    Position position;
    int32_t begun = 0;   // the computer has moved, or a stone was set up
    int32_t first = 'C'; // 'C' the computer moves first, 'P' the player
    int32_t playerColor = whitechess;
    int32_t computerColor = blackchess;

    // Places a stone of `colour` at the empty point (x, y) and records it;
    // `label` names who played, for the log. An occupied point, a point off
    // the board or a full move list is refused with an error box and nothing
    // changes.
    PlacedStone play(int colour, int x, int y, const char* label);
    // 0 the game goes on, 1 a five stands on the board, kMoveLimit the move
    // limit is reached.
    int over();
    // Takes back the last move (never the first stone of a game).
    void back();
    // Replays the next move of the replay list.
    void forward();
    // The computer chooses its stone for the side to move, plays and reports it.
    ComputerMoveResult computerMove(const SearchSetUp& search);
    // A stone of the side to move at an empty point, with no answer.
    void freePlace(int x, int y);
    // The player's stone at the empty point (x, y): false when the game is
    // over or the stone ends it, true when the computer is to answer.
    bool playerMove(int x, int y);
    // Replaces the game by the position after the moves (under the rule in
    // force); the computer takes the side to move. Nothing is logged.
    void setUp(const std::vector<Point>& moves);
    // A new game, all but the computer's first move: who moves first ('C' or
    // 'P') and the rule, an empty board, the roles.
    void reset(int32_t firstMover, bool forbiddenMoves);
    // Publishes the position to the board view.
    void publish();

  private:
    BoardView& view_;
    Reporter& report_;
};

} // namespace zellmar
