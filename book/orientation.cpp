#include "book/orientation.h"

#include <vector>

#include "core/report.h"

namespace zellmar {

Point orient(Point p, int type) {
    constexpr int m = kBoardSize - 1;
    switch (type) {
    case 1: return p;
    case 2: return {m - p.y, p.x};
    case 3: return {m - p.x, m - p.y};
    case 4: return {p.y, m - p.x};
    case 5: return {p.y, p.x};
    case 6: return {m - p.x, p.y};
    case 7: return {m - p.y, m - p.x};
    case 8: return {p.x, m - p.y};
    default: return p;
    }
}

Point intoBookOctant(Point p) {
    for (int t = 1; t <= kOrientations; ++t)
        if (inBookOctant(orient(p, t))) return orient(p, t);
    return p;
}

// Walks the nodes in book order, which is also the order a copy allocates
// them in, keeping the alternatives still to be turned on an explicit stack.
void turnBookTree(BookNode* list, int type, Reporter& report) {
    const bool known = type >= 1 && type <= kOrientations;
    std::vector<BookNode*> alternatives;
    for (BookNode* node = list; node || !alternatives.empty(); node = node->child) {
        if (!node) {
            node = alternatives.back();
            alternatives.pop_back();
        }
        if (known) {
            const Point p = orient({node->x, node->y}, type);
            node->x = static_cast<int8_t>(p.x);
            node->y = static_cast<int8_t>(p.y);
        } else {
            report.errorBox(" spin_tree: type error", 1);
        }
        if (node->right) alternatives.push_back(node->right);
    }
}

} // namespace zellmar
