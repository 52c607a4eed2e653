/*
 * Turns a proved proof-number tree into book lines, one per leaf: at an OR node only one proved
 * child is followed, at other nodes every child, and each line ends where the tree does.
 */
#include "builder/proof_tree.h"

#include "book/orientation.h"

namespace zellmar {

namespace {

// Among proved children the one with the smallest subtree; on ties the first in child order.
const PNNode* provingChild(const PNNode* node) {
    const PNNode* best = nullptr;
    for (const PNNode* c = node->child; c; c = c->next)
        if (c->proof == 0 && (!best || c->subtreeSize < best->subtreeSize)) best = c;
    return best;
}

void collect(const PNNode* node, Line& line, std::vector<Line>& out) {
    if (!node->child) {
        out.push_back(line);
        return;
    }
    if (node->type == kOrNode) {
        const PNNode* c = provingChild(node);
        if (!c) {
            out.push_back(line);
            return;
        }
        line.push_back({c->x, c->y});
        collect(c, line, out);
        line.pop_back();
        return;
    }
    const bool firstAnswer = line.size() == 1;
    bool any = false;
    for (const PNNode* c = node->child; c; c = c->next) {
        const Point p{c->x, c->y};
        // Below H8 alone, only first answers inside the book's octant are followed.
        if (firstAnswer && !inBookOctant(p)) continue;
        any = true;
        line.push_back(p);
        collect(c, line, out);
        line.pop_back();
    }
    // If no child was followed, the line so far is kept as it stands.
    if (!any) out.push_back(line);
}

} // namespace

std::vector<Line> proofLines(const PNNode* root, const Line& moves) {
    std::vector<Line> out;
    // An absent or unproved root gives no lines.
    if (!root || root->proof != 0) return out;
    Line line = moves;
    collect(root, line, out);
    return out;
}

} // namespace zellmar
