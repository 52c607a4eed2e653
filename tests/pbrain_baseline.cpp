// The weakest sensible opponent: a legal move next to the last stone played,
// for testing the engine protocol and the match runner end to end.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// Cells hold 0 for empty, 1 for this program's stones and 2 for TURN stones; BOARD lines store
// whatever field value they carry. lastX and lastY start at the centre, so the first answer
// searches around 7,7.
int board[15][15];
int lastX = 7, lastY = 7;

void clear() {
    for (auto& column : board)
        for (int& c : column) c = 0;
    lastX = lastY = 7;
}

// Ring r scans the whole (2r+1)-wide square around the last stone, with dx outer and dy inner, and
// plays the first empty cell on the board. With the last stone at 7,7 and its neighbours empty,
// 6,6 is chosen. The move becomes the new last point.
void answer() {
    for (int ring = 1; ring < 15; ++ring)
        for (int dx = -ring; dx <= ring; ++dx)
            for (int dy = -ring; dy <= ring; ++dy) {
                const int x = lastX + dx, y = lastY + dy;
                if (x < 0 || y < 0 || x > 14 || y > 14 || board[x][y]) continue;
                board[x][y] = 1;
                lastX = x;
                lastY = y;
                std::printf("%d,%d\n", x, y);
                std::fflush(stdout);
                return;
            }
    // Ring 14 covers the whole board from any start, so reaching here means the scan found no
    // empty cell.
    if (!board[7][7]) {
        board[7][7] = 1;
        std::printf("7,7\n");
    } else {
        std::printf("ERROR the board is full\n");
    }
    std::fflush(stdout);
}

// Commas become spaces, so "7,8" and "7,8,1" parse as whitespace-separated numbers. When field is
// given, a third number is required. Off-board points return false, and callers then ignore the
// line.
bool readPoint(std::string text, int& x, int& y, int* field = nullptr) {
    for (char& c : text)
        if (c == ',') c = ' ';
    std::istringstream in(text);
    if (!(in >> x >> y)) return false;
    if (field && !(in >> *field)) return false;
    return x >= 0 && y >= 0 && x < 15 && y < 15;
}

} // namespace

int main() {
    std::string line;
    bool inBoard = false;
    while (std::getline(std::cin, line)) {
        // Strips the carriage return of CRLF input so that command comparisons still match.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        int x, y, field;
        // Inside a BOARD block, each "x,y,field" line sets one cell until DONE, and only then does
        // the program reply. Unparsable lines are skipped.
        if (inBoard) {
            if (line == "DONE") {
                inBoard = false;
                answer();
            } else if (readPoint(line, x, y, &field)) {
                board[x][y] = field;
                lastX = x;
                lastY = y;
            }
            continue;
        }
        std::istringstream in(line);
        std::string cmd, rest;
        in >> cmd;
        // rest is the text after the command word, read as the TURN point.
        std::getline(in, rest);
        if (cmd == "START" || cmd == "RESTART") {
            clear();
            std::printf("OK\n");
        } else if (cmd == "BEGIN") {
            answer();
        } else if (cmd == "TURN" && readPoint(rest, x, y)) {
            board[x][y] = 2;
            lastX = x;
            lastY = y;
            answer();
        } else if (cmd == "BOARD") {
            clear();
            inBoard = true;
        } else if (cmd == "ABOUT") {
            std::printf("name=\"baseline\", version=\"1\"\n");
        } else if (cmd == "END") {
            return 0;
        }
        // Flushing after every command lets a harness reading the pipe see each reply at once.
        // Unknown commands print nothing.
        std::fflush(stdout);
    }
    return 0;
}
