#pragma once

#include <vector>

#include "book/book.h"

namespace zellmar {

// Calls visit(line) for every node of the tree in book order (a move, its
// answers, then its later alternatives), `line` holding the moves from the
// top list down to that node. Lists are kept on an explicit stack, so any
// depth of book is walked safely.
template <class Visit> void forEachLine(const BookNode* top, Visit visit) {
    std::vector<const BookNode*> line;
    std::vector<const BookNode*> next{top}; // per open list, its next move
    while (!next.empty()) {
        const BookNode* node = next.back();
        if (!node) {
            next.pop_back();
            if (!line.empty()) line.pop_back();
            continue;
        }
        next.back() = node->right;
        line.push_back(node);
        visit(static_cast<const std::vector<const BookNode*>&>(line));
        if (node->child)
            next.push_back(node->child);
        else
            line.pop_back();
    }
}

} // namespace zellmar
