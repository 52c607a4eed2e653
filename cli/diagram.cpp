/*
 * Draws a position as plain text for a terminal: column letters above and below, and the row mark
 * at both ends of each row. X is a Black stone, O a White stone and . an empty point, and the last
 * stone played is shown in brackets. Below the board it names the last move and says which side is
 * to move.
 */
#include "cli/diagram.h"

#include "core/colour.h"
#include "core/point_text.h"

namespace zellmar {

std::string boardDiagram(const Position& pos) {
    const int n = pos.moveCount;
    // With no moves there is no last stone, and -1 matches no column or row.
    const int lastX = n > 0 ? pos.moves[n].x : -1;
    const int lastY = n > 0 ? pos.moves[n].y : -1;
    std::string labels = "   ";
    for (int x = 0; x < kBoardSize; ++x) {
        labels += ' ';
        labels += columnLetter(static_cast<int8_t>(x));
    }
    labels += '\n';

    std::string out = labels;
    for (int y = 0; y < kBoardSize; ++y) {
        const char row = rowChar(static_cast<int8_t>(y));
        out += ' ';
        out += row;
        out += ' ';
        for (int x = 0; x < kBoardSize; ++x) {
            const bool last = x == lastX && y == lastY;
            const bool afterLast = x - 1 == lastX && y == lastY;
            // Each point is preceded by one character. That character is '[' before the last stone
            // and ']' just after it, so a last stone in column 3 prints as "[X]".
            out += last ? '[' : afterLast ? ']' : ' ';
            const int c = pos.cell(x, y);
            out += c == blackchess ? 'X' : c == whitechess ? 'O' : '.';
        }
        // If the last stone is in the final column, no later point follows to close its bracket,
        // so the row's end closes it.
        out += (lastX == kBoardSize - 1 && y == lastY) ? ']' : ' ';
        out += ' ';
        out += row;
        out += '\n';
    }
    out += labels;
    if (n > 0) {
        out += "move " + std::to_string(n) + ": " + pointText(lastX, lastY) + ", ";
    }
    out += pos.turn == blackchess ? "Black to move\n" : "White to move\n";
    return out;
}

} // namespace zellmar
