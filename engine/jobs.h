#pragma once

#include <cstdint>

// What the compute jobs do once they hold the job mutex.
namespace zellmar {

constexpr int32_t WM_USER_NEW = 32771;
constexpr int32_t WM_USER_VCFVCT_SOLVE = 32782;
constexpr int32_t WM_USER_PROVE = 32814;
constexpr int32_t WM_USER_PN_SOLVE = 32784;

// The computer's move (C_GO): refused when a five stands on the board.
void jobComputerMove();
// A new game; when the computer moves first it places its stone at once.
void jobNewGame();
// VCF/VCT solve for the side to move: plays the winning stone when there is one.
void jobVcfVctSolve();

// The prover on the game shown, for the side to move, within the time-out of
// the new-game dialog: its progress in the hint box, its verdict and line in
// the log. The game is not changed.
void jobProve();

} // namespace zellmar
