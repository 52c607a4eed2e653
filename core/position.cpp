/*
 * Builds a Position from a list of points and reads its played points back out.
 */
#include "core/position.h"

namespace zellmar {

std::vector<Point> Position::playedPoints() const {
    std::vector<Point> points;
    // The bound also keeps a moveCount that is too large inside the array.
    for (int n = 1; n <= moveCount && n < kMoveListSize; ++n)
        points.push_back({moves[n].x, moves[n].y});
    return points;
}

Position positionAfter(const std::vector<Point>& points, bool forbiddenMoves) {
    Position pos;
    pos.forbiddenMoves = forbiddenMoves;
    int colour = blackchess;
    int n = 0;
    for (const Point& p : points) {
        // A list that would overflow stops at 249 moves; e.g. three points give Black, White,
        // Black, moveCount 3 and White to move.
        if (n + 1 >= kMoveListSize) break;
        ++n;
        const MoveRecord m{static_cast<uint8_t>(p.x), static_cast<uint8_t>(p.y), colour};
        pos.moves[n] = m;
        pos.replay[n] = m;
        pos.cell(p.x, p.y) = static_cast<uint8_t>(colour);
        colour = OPPOSE(colour);
    }
    pos.moveCount = n;
    pos.replayCount = n;
    pos.turn = colour;
    return pos;
}

} // namespace zellmar
