/*
 * Finds the answer list for a position. Book::answers tries the eight orientation trees in turn,
 * each first along the moves in the order played, then by the same stones standing on the board in
 * any order. bookTreeSize and bookChoice then pick a move from the answers found.
 */
#include "book/book_lookup.h"

#include <vector>

#include "core/colour.h"

namespace zellmar {

namespace {

// The colour must match as well as the point.
bool isMove(const BookNode* node, const MoveRecord& m) {
    return node->x == m.x && node->y == m.y && node->color == m.color;
}

} // namespace

const BookNode* Book::answers(const Position& pos) const {
    // Orientation 1, the book as read, is tried first; the first tree that yields answers wins.
    for (int type = 1; type <= 8; ++type)
        if (const BookNode* answers = answersInTree(pos, trees_[type])) return answers;
    return nullptr;
}

const BookNode* answersInTree(const Position& pos, const BookNode* tree) {
    if (const BookNode* answers = answersAlongMoves(pos, tree, 1)) return answers;
    return answersInAnyOrder(pos, tree, 1);
}

const BookNode* answersAlongMoves(const Position& pos, const BookNode* list, int d) {
    const int n = pos.moveCount;
    // Moves are numbered 1..n. With d = n + 1 every move is matched, so the list itself is the
    // answers; for an empty position, that is the top list.
    if (d < 1 || d > n + 1) return nullptr;
    if (d == n + 1) return list;
    for (const BookNode* node = list; node;) {
        // A match steps into that move's answers and on to the next move; a mismatch tries the
        // next alternative. For moves H8, I9: H8 is found in the top list (d becomes 2), then I9
        // in its answers (d becomes 3 = n + 1), and I9's answers are returned.
        if (isMove(node, pos.moves[d])) {
            if (++d == n + 1) return node->child;
            node = node->child;
        } else {
            node = node->right;
        }
    }
    return nullptr;
}

// Recurses only into answer lists, once per matched move, so never deeper
// than the number of moves played.
const BookNode* answersInAnyOrder(const Position& pos, const BookNode* list, int d) {
    const int n = pos.moveCount;
    if (d < 1 || d > n + 1) return nullptr;
    if (d == n + 1) return list;
    for (const BookNode* m = list; m; m = m->right) {
        // A book move matches when its point holds its colour, whenever it was played. A line that
        // ends without answers returns null, so the search goes on to later alternatives.
        if (pos.cell(m->x, m->y) == m->color) {
            if (const BookNode* answers = answersInAnyOrder(pos, m->child, d + 1)) return answers;
        }
    }
    return nullptr;
}

int bookTreeSize(const BookNode* node) {
    // Counts every node of the list and of all nested answer lists, using an explicit stack of
    // lists.
    int count = 0;
    std::vector<const BookNode*> lists;
    if (node) lists.push_back(node);
    while (!lists.empty()) {
        const BookNode* n = lists.back();
        lists.pop_back();
        for (; n; n = n->right) {
            ++count;
            if (n->child) lists.push_back(n->child);
        }
    }
    return count;
}

const BookNode* bookChoice(const Position& pos, const BookNode* answers, int colour) {
    const BookNode* best = nullptr;
    // Starts below zero, so an answer with no moves below it (size 0) can still be chosen.
    int bestSize = -1;
    for (const BookNode* a = answers; a; a = a->right) {
        // Only a book with a line that repeats a point can offer one.
        if (pos.cell(a->x, a->y) != 0) continue;
        if (colour == blackchess) return a;
        const int size = bookTreeSize(a->child);
        // Strictly greater, so the earlier answer is kept on ties.
        if (size > bestSize) {
            best = a;
            bestSize = size;
        }
    }
    return best;
}

} // namespace zellmar
