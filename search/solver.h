#pragma once

#include <cstdint>

#include "core/position.h"

// The computer's move policy and the win checks built on it.
namespace zellmar {

constexpr int WIN_CHECK = 1;           // quiet: does the side to move win by threats?
constexpr int GENERAL_COMPUTER_DO = 2; // the computer's real move: book, log, proof-number rung

// Results of Solver.
constexpr int kSolverFive = 5;
constexpr int kSolverWin = 1;
constexpr int kSolverMove = 0;
constexpr int kSolverForbiddenBlock = -1;

// The move for color1 (to move) against color2 in the position. The caller
// sets depthLimit.
int Solver(Position& pos, int color1, int color2, int solveType, int32_t& x, int32_t& y);

// 1 when color1 wins by force: nothing while `stop` is set, else Solver at
// depth 10 and, when that finds no win, at depth 14.
int winSearch(Position& pos, int color1, int color2, int solveType, int32_t& x, int32_t& y);

// The same with one attempt at depth 10.
int winSearchOnce(Position& pos, int color1, int color2, int solveType, int32_t& x, int32_t& y);

} // namespace zellmar
