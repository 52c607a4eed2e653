#pragma once

#include "search/pn_tree.h"

namespace zellmar {

// Grows the tree from root until it is settled, stopped, out of memory or
// stuck; the root's value holds the result.
void ProofNumberSearch(PNNode* root);
PNNode* SelectMostProving(PNNode* root);
// The number of children made: 0 when the expansion failed, kNoMoveLeft
// when the mover has no move, so that nothing more can be done there.
constexpr int kNoMoveLeft = -1;
int DevelopNode(PNNode* node);
void UpdateAncestors(PNNode* node, int added);
// mode 1 during the search, 2 once at its end.
void ReportRootChildren(PNNode* root, int mode);

// For benchmarks and book building: the search also ends once its tree holds
// this many nodes, so that a run depends on the position alone and not on
// the clock (0, the default: no such limit).
void setSearchNodeLimit(uint32_t nodes);

} // namespace zellmar
