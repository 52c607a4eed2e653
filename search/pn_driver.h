#pragma once

#include "search/pn_tree.h"

namespace zellmar {

// Proof-number search for the position after the last move, colour to move,
// reusing the kept tree when the game went on along it. 1 Black wins,
// 0 Black loses, 2 unknown; the move is read from the best-child fields.
int PNSolveInc(int colour);
PNNode* findroot(PNNode* node, PNNode* found, int step);
int SameMoveList();
void SaveMoveList();

// Releases the kept tree, so that the next search starts afresh.
void releaseSearchTree();

} // namespace zellmar
