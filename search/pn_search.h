#pragma once

#include "search/pn_tree.h"

namespace zellmar {

// Grows the tree from root until it is settled, stopped, out of memory or
// stuck; the root's value holds the result.
void ProofNumberSearch(PNNode* root);
PNNode* SelectMostProving(PNNode* root);
int DevelopNode(PNNode* node);
void UpdateAncestors(PNNode* node, int added);
// mode 1 during the search, 2 once at its end.
void ReportRootChildren(PNNode* root, int mode);

} // namespace zellmar
