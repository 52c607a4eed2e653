/*
 * Gathers a book tree's figures in two walks: the first counts nodes and answer lists and finds
 * the end of the first deepest line, and the second collects the moves down to that node.
 */
#include "book/book_stats.h"

#include "book/book_walk.h"

namespace zellmar {

namespace {

std::vector<Point> listPoints(const BookNode* list) {
    std::vector<Point> points;
    for (; list; list = list->right) points.push_back({list->x, list->y});
    return points;
}

} // namespace

BookStats bookStats(const BookNode* top) {
    BookStats s;
    if (!top) return s;
    s.top = listPoints(top);
    s.answers = listPoints(top->child);
    // The top list counts as one; each node with answers adds its answer list.
    s.lists = 1;
    s.longestList = static_cast<int>(s.top.size());
    const BookNode* deepest = nullptr;
    size_t depth = 0;
    forEachLine(top, [&](const std::vector<const BookNode*>& line) {
        const BookNode* node = line.back();
        ++s.moves;
        // Strictly longer only, so among equally long lines the first in book order is kept.
        if (line.size() > depth) {
            depth = line.size();
            deepest = node;
        }
        if (node->child) {
            ++s.lists;
            const int length = static_cast<int>(listPoints(node->child).size());
            if (length > s.longestList) s.longestList = length;
        }
    });
    forEachLine(top, [&](const std::vector<const BookNode*>& line) {
        if (line.back() != deepest) return;
        for (const BookNode* n : line) s.longestLine.push_back({n->x, n->y});
    });
    return s;
}

} // namespace zellmar
