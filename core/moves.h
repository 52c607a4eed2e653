#pragma once

#include <cstdint>

// Every change of the position: a stone played, taken back or replayed, the
// computer's move, free placement, and the end-of-game test.
namespace zellmar {

constexpr int kMoveLimit = 100; // the game ends once more than 99 moves stand

// Places a stone of `colour` at the empty point (x, y) and records it; `label`
// names who played, for the log. Gives what the stone made (kMakes*, or
// kBlocked for a move forbidden to Black). An occupied point, a point off
// the board or a full move list is refused with an error box, nothing
// changes and the result is kMakesNothing.
uint8_t PlayMove(int colour, int x, int y, const char* label);

// 0 the game goes on, 1 a five stands on the Board, 100 the move limit is reached.
int GameOverCheck();

// Takes back the last move (never the first stone of a game).
void StepBack();
// Replays the next move of the replay list.
void StepForward();
// The computer chooses its stone for the side to move, plays and reports it;
// gives the move policy's result (5 five, 1 sure win, 0 move, -1 forbidden block).
int ComputerMove();
// A stone of the side to move at an empty point, with no answer.
void FreePlace(int x, int y);

} // namespace zellmar
