#include "core/winning_line.h"

#include "core/colour.h"
#include "core/line_analysis.h"

namespace zellmar {

namespace {

int stoneAt(const ViewSnapshot& view, int x, int y) {
    return onBoard(x, y) ? view.board[cellIndex(x, y)] : 0;
}

} // namespace

std::optional<WinningLine> winningLine(const ViewSnapshot& view) {
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            const int colour = stoneAt(view, x, y);
            if (colour != blackchess && colour != whitechess) continue;
            for (int d = 0; d < 4; ++d) {
                const int dx = kDirDx[d], dy = kDirDy[d];
                // Each run is counted once, from its first stone.
                if (stoneAt(view, x - dx, y - dy) == colour) continue;
                int length = 1;
                while (stoneAt(view, x + length * dx, y + length * dy) == colour) ++length;
                if (length >= 5) return WinningLine{x, y, dx, dy, length};
            }
        }
    }
    return std::nullopt;
}

} // namespace zellmar
