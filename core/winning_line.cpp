/*
 * Finds runs of five or more stones of one colour. firstRun scans a whole board for the first such
 * run and serves both the window's view and the game-over holder. makesFive looks only along the
 * four lines through one stone. firstFive replays a move list with makesFive to find the move that
 * first made five.
 */
#include "core/winning_line.h"

#include "core/colour.h"
#include "core/line_analysis.h"

namespace zellmar {

namespace {

// Off-board neighbours read as empty, so a run reaching the edge ends there without reading
// outside the array.
int stoneAt(const uint8_t* board, int x, int y) {
    return onBoard(x, y) ? board[cellIndex(x, y)] : 0;
}

std::optional<WinningLine> firstRun(const uint8_t* board) {
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            const int colour = stoneAt(board, x, y);
            if (colour != blackchess && colour != whitechess) continue;
            for (int d = 0; d < 4; ++d) {
                const int dx = kDirDx[d], dy = kDirDy[d];
                // Each run is counted once, from its first stone.
                if (stoneAt(board, x - dx, y - dy) == colour) continue;
                int length = 1;
                while (stoneAt(board, x + length * dx, y + length * dy) == colour) ++length;
                // length covers the whole run, so a run of six is reported from its first stone
                // with length 6.
                if (length >= 5) return WinningLine{x, y, dx, dy, length};
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<WinningLine> winningLine(const ViewSnapshot& view) {
    return firstRun(view.board);
}

int fiveHolder(const Position& pos) {
    const std::optional<WinningLine> five = firstRun(pos.board);
    return five ? pos.cell(five->x, five->y) : 0;
}

std::string gameOverLine(int holder) {
    return std::string("game over: ") + (holder == blackchess ? "Black" : "White") + " has five";
}

bool makesFive(const uint8_t* board, Point p) {
    const int colour = board[cellIndex(p.x, p.y)];
    const auto stone = [&](int x, int y) { return onBoard(x, y) ? board[cellIndex(x, y)] : 0; };
    for (int d = 0; d < 4; ++d) {
        // run counts the stone itself plus its same-coloured neighbours walked outward in both
        // senses of the direction. Three behind and one ahead give 5.
        int run = 1;
        for (int sign : {1, -1})
            for (int k = 1; stone(p.x + sign * k * kDirDx[d], p.y + sign * k * kDirDy[d]) == colour;
                 ++k)
                ++run;
        if (run >= 5) return true;
    }
    return false;
}

int firstFive(const std::vector<Point>& moves) {
    uint8_t board[kBoardBytes] = {};
    int colour = blackchess;
    for (size_t i = 0; i < moves.size(); ++i) {
        // Even indices are Black's stones and odd ones White's. The board starts empty and nothing
        // is cleared, so the moves must be distinct points.
        board[cellIndex(moves[i].x, moves[i].y)] = static_cast<uint8_t>(colour);
        if (makesFive(board, moves[i])) return static_cast<int>(i);
        colour = OPPOSE(colour);
    }
    return -1;
}

} // namespace zellmar
