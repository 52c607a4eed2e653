#include "tests/reference_analysis.h"

#include <string>

namespace zellmar::reference {
namespace {

constexpr int kOffBoard = -1;

// Steps of the four lines, in the order they are examined.
constexpr int kStepX[4] = {0, 1, 1, 1};
constexpr int kStepY[4] = {1, 1, 0, -1};

bool inside(int x, int y) {
    return x >= 0 && x < kSize && y >= 0 && y < kSize;
}

int other(int c) {
    return c == kBlack ? kWhite : kBlack;
}

// Templates, one string per index, first cell on the left. 'X' is a stone of
// the colour being analysed, '_' an empty cell. Windows are written the same
// way, with 'O' for a stone of the other colour and '#' for a cell off the
// board, so a window matches a template exactly when the strings are equal.
const char* const kTemplates[27] = {
    "_XXX__", "__XXX_", "_X_XX_", "_XX_X_",                     //  0.. 3 live three
    "XXXXXX",                                                   //  4     overline
    "_XXXX",  "X_XXX",  "XX_XX",  "XXX_X",  "XXXX_",            //  5.. 9 four
    "XXXXX",                                                    // 10     five
    "XXX__",  "_XXX_",  "__XXX",  "_X_XX",  "X__XX",            // 11..15 sleeping three
    "X_XX_",  "_XX_X",  "XX__X",  "XX_X_",  "X_X_X",            // 16..20 sleeping three
    "_XX___", "__XX__", "___XX_", "_X_X__", "__X_X_", "_X__X_", // 21..26 live two
};

// First template among indices first..last equal to the window, or -1.
int firstTemplate(const std::string& window, int first, int last) {
    for (int k = first; k <= last; ++k)
        if (window == kTemplates[k]) return k;
    return -1;
}

// One line through the point, as the analysis sees it.
class Line {
  public:
    Line(const int (&board)[kSize][kSize], int x, int y, int d, int own)
        : board_(board), x_(x), y_(y), d_(d), own_(own) {
        int reachBack = reach(-1);
        int reachFwd = reach(+1);
        int ownBack = 0;
        int ownFwd = 0;
        back_ = extent(-1, reachBack, ownBack);
        forward_ = extent(+1, reachFwd, ownFwd);
        stones_ = 1 + ownBack + ownFwd;
    }

    int back() const { return back_; }
    int length() const { return back_ + forward_ + 1; }
    int stones() const { return stones_; }

    // Cell at segment position p (the point is position back()); positions
    // outside the segment are read from the board as well, kOffBoard when
    // they fall off it.
    int at(int p) const {
        int t = p - back_;
        int cx = x_ + t * kStepX[d_];
        int cy = y_ + t * kStepY[d_];
        return inside(cx, cy) ? board_[cx][cy] : kOffBoard;
    }

    // The window of `size` cells ending at position m, as text.
    std::string window(int m, int size) const {
        std::string w;
        for (int p = m - size + 1; p <= m; ++p) {
            int v = at(p);
            w += v == kOffBoard ? '#' : v == kEmpty ? '_' : v == own_ ? 'X' : 'O';
        }
        return w;
    }

  private:
    // Cell `dist` steps from the point, towards `sign` (-1 backward, +1 forward).
    int cellAt(int sign, int dist) const {
        int cx = x_ + sign * dist * kStepX[d_];
        int cy = y_ + sign * dist * kStepY[d_];
        return inside(cx, cy) ? board_[cx][cy] : kOffBoard;
    }

    // How far one may walk from the point without leaving the board, at most 4.
    int reach(int sign) const {
        int r = 0;
        while (r < 4 && cellAt(sign, r + 1) != kOffBoard) ++r;
        return r;
    }

    // The scan in one direction: where the segment ends, and how many own
    // stones were passed on the way.
    int extent(int sign, int limit, int& ownCount) const {
        for (int j = 1; j <= limit; ++j) {
            int here = cellAt(sign, j);
            if (here == kEmpty && j + 1 <= limit && cellAt(sign, j + 1) == kEmpty &&
                j + 2 <= limit && cellAt(sign, j + 2) != own_)
                return j + 1; // two empty cells and then no own stone
            if (here == other(own_))
                return j; // the opposing stone closes the segment, and belongs to it
            if (here == own_) ++ownCount;
        }
        return limit;
    }

    const int (&board_)[kSize][kSize];
    int x_, y_, d_, own_;
    int back_ = 0, forward_ = 0, stones_ = 0;
};

// The individual tests. Each returns true when it found something.

bool overlineTest(const Line& line, LineFinding& f) {
    for (int m = 5; m < line.length(); ++m)
        if (line.window(m, 6) == kTemplates[4]) {
            f.code = 4;
            f.kind = 6;
            f.start = line.back() - (m - 5);
            return true;
        }
    return false;
}

bool fiveTest(const Line& line, LineFinding& f) {
    for (int m = 4; m < line.length(); ++m)
        if (line.window(m, 5) == kTemplates[10]) {
            f.code = 10;
            f.kind = 5;
            f.start = line.back() - (m - 4);
            return true;
        }
    return false;
}

// Every window is looked at and the last match is kept, unless two open
// ends (templates 5 and 9) have been seen, which ends the walk at once.
bool fourTest(const Line& line, LineFinding& f) {
    bool found = false;
    int openEnds = 0;
    for (int m = 4; m < line.length(); ++m) {
        int k = firstTemplate(line.window(m, 5), 5, 9);
        if (k < 0) continue;
        found = true;
        f.code = k;
        f.kind = 4;
        f.start = line.back() - (m - 4);
        if (k == 5 || k == 9) ++openEnds;
        if (openEnds == 2) break;
    }
    f.fourTestRan = true;
    f.open = openEnds;
    return found;
}

bool liveThreeTest(const Line& line, LineFinding& f) {
    for (int m = 5; m < line.length(); ++m) {
        int k = firstTemplate(line.window(m, 6), 0, 3);
        if (k >= 0) {
            f.code = k;
            f.kind = 3;
            f.start = line.back() - (m - 5);
            return true;
        }
    }
    return false;
}

bool sleepingThreeTest(const Line& line, LineFinding& f) {
    for (int m = 4; m < line.length(); ++m) {
        int k = firstTemplate(line.window(m, 5), 11, 20);
        if (k >= 0) {
            f.code = k;
            return true;
        }
    }
    return false;
}

// The first window is positions 0..4 with an empty cell added after them;
// then the real six-cell windows, the last of which may reach one cell past
// the segment, as long as that cell is on the board.
void liveTwoTest(const Line& line, int c, LineFinding& f) {
    int opp = other(c);
    int p5 = line.at(5);
    if (line.at(4) == kEmpty || (p5 != kOffBoard && p5 != opp)) {
        if (firstTemplate(line.window(4, 5) + "_", 21, 26) >= 0) {
            f.two = 1;
            return;
        }
    }
    for (int m = 5; m <= line.length(); ++m) {
        if (line.at(m) == kOffBoard) return;
        if (firstTemplate(line.window(m, 6), 21, 26) >= 0) {
            f.two = 1;
            return;
        }
    }
}

LineFinding analyseLine(const int (&board)[kSize][kSize], int x, int y, int d, int c) {
    LineFinding f;
    Line line(board, x, y, d, c);
    if (line.length() < 5) return f;
    int n = line.stones();
    if (n <= 1) return f;
    if (n == 2) {
        liveTwoTest(line, c, f);
        return f;
    }
    if (n >= 6 && overlineTest(line, f)) return f;
    if (n >= 5 && fiveTest(line, f)) return f;
    if (n >= 4 && fourTest(line, f)) return f;
    if (liveThreeTest(line, f)) return f;
    sleepingThreeTest(line, f);
    return f;
}

int windowPoints(int n) {
    switch (n) {
    case -1: return 0;
    case 0: return 1;
    case 1: return 12;
    case 2: return 14;
    case 3: return 13;
    case 4: return 100;
    case 5: return 35;
    }
    return 0;
}

} // namespace

Analysis analyse(const Position& pos, int x, int y, int c) {
    Analysis a;
    if (pos.board[x][y] != kEmpty) {
        a.occupied = true;
        a.result = 255;
        return a;
    }

    Position tried = pos;
    tried.board[x][y] = c;
    for (int d = 0; d < 4; ++d) {
        a.line[d] = analyseLine(tried.board, x, y, d, c);
        a.twos += a.line[d].two;
    }
    a.K2 = a.twos;

    bool blackForbidden = c == kBlack && pos.forbid;
    for (int d = 0; d < 4; ++d) {
        int code = a.line[d].code;
        if (code == 10) {
            a.result = 1;
            return a;
        }
        if (code == 4) {
            a.K6 = 1;
            a.result = blackForbidden ? 255 : 1;
            return a;
        }
        if (code >= 0 && code <= 3)
            a.K3 += 1;
        else if (code >= 5 && code <= 9) {
            a.K4 += 1;
            if (a.line[d].open == 2) a.KL4 += 1;
        } else if (code >= 11 && code <= 20)
            a.KS3 += 1;
    }

    if (a.K4 >= 2)
        a.result = blackForbidden ? 255 : 6;
    else if (a.K3 >= 2 && blackForbidden)
        a.result = 255;
    else if (a.K4 == 1 && a.K3 >= 1)
        a.result = 5;
    else if (a.K4 == 1)
        a.result = 4;
    else if (a.K3 >= 2)
        a.result = 3;
    else if (a.K3 == 1)
        a.result = 2;
    else
        a.result = 0;
    return a;
}

int windowScore(const Position& pos, int c, int x, int y) {
    int total = 0;
    for (int d = 0; d < 4; ++d) {
        for (int before = 4; before >= 0; --before) {
            int cells[5];
            bool whole = true;
            for (int i = 0; i < 5; ++i) {
                int cx = x + (i - before) * kStepX[d];
                int cy = y + (i - before) * kStepY[d];
                if (!inside(cx, cy)) {
                    whole = false;
                    break;
                }
                cells[i] = pos.board[cx][cy];
            }
            if (!whole) continue;
            int n = 0;
            for (int v : cells) {
                if (v == other(c)) {
                    n = -1;
                    break;
                }
                if (v == c) ++n;
            }
            total += windowPoints(n);
        }
    }
    return total;
}

int patternScore(const Analysis& a) {
    if (a.result == 255) return 0;
    if (a.result == 1) return 100;
    return 100 * (a.K6 + a.KL4) + 5 * a.K3 + 4 * (a.K4 + a.KS3 + a.K2);
}

int patternScore(const Position& pos, int c, int x, int y) {
    return patternScore(analyse(pos, x, y, c));
}

int pointValue(int ownPattern, int ownRoom, int oppPattern, int oppRoom) {
    return (ownPattern * ownRoom + oppPattern * oppRoom) / 10;
}

int pointValue(const Position& pos, int x, int y, int c) {
    int o = other(c);
    return pointValue(patternScore(pos, c, x, y), windowScore(pos, c, x, y),
                      patternScore(pos, o, x, y), windowScore(pos, o, x, y));
}

int shapeScore(const Position& pos, int x, int y, int c) {
    auto look = [&](int cx, int cy) { return inside(cx, cy) ? pos.board[cx][cy] : kOffBoard; };
    int total = 0;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            int near = look(x + dx, y + dy);
            int far = look(x + 2 * dx, y + 2 * dy);
            if (near == c) {
                if (far == c)
                    total += 4;
                else if (far == kEmpty)
                    total += 3;
                else
                    total += 1; // other stone or off the board
            } else if (near == kEmpty) {
                if (far == c)
                    total += 2;
                else if (far == kEmpty)
                    total += 1;
            }
        }
    }
    return total;
}

} // namespace zellmar::reference
