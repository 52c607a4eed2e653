#pragma once

#include "builder/line.h"
#include "search/pn_tree.h"

namespace zellmar {

// The book lines of Black's proof below a proved root reached by `moves`:
// at Black's turns the proving child with the smallest subtree (the earlier
// on ties), at White's turns every child the search made, each followed down
// to the nodes settled without children (a five, or the win check's threat
// search, which the engine repeats in play). At the position after H8 alone
// only White's answers in the book's eighth are kept; the orientations of
// the book supply the rest. Each line starts with `moves`.
std::vector<Line> proofLines(const PNNode* root, const Line& moves);

} // namespace zellmar
