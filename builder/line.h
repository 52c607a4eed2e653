#pragma once

#include <vector>

#include "core/move_list.h"

namespace zellmar {

// Moves from the empty board, the book's and the builder's unit of position.
using Line = std::vector<Point>;

// Whether `line` begins with the moves of `prefix` (or is it).
inline bool startsWith(const Line& line, const Line& prefix) {
    if (line.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (line[i].x != prefix[i].x || line[i].y != prefix[i].y) return false;
    return true;
}

} // namespace zellmar
