#pragma once

// A second, deliberately plain reading of the line analysis and the point
// values, used only by the tests to cross-check the production code. It
// works on its own copy of a position, builds each line segment as a small
// vector of cells and compares windows with templates written as strings.
// Speed is not a goal here; being easy to check by eye is.
namespace zellmar::reference {

constexpr int kSize = 15;
constexpr int kEmpty = 0;
constexpr int kBlack = 1;
constexpr int kWhite = 2;

struct Position {
    int board[kSize][kSize] = {}; // board[x][y]: x column from the left, y row from the top
    bool forbid = false;          // Black's overlines, double fours and double threes forbidden
};

// What one of the four lines through the point showed.
struct LineFinding {
    int code = -1;            // template index 0..20, -1 if none
    int kind = 0;             // 3 live three, 4 four, 5 five, 6 overline, 0 otherwise
    int start = 0;            // only meaningful when kind is 3..6
    int two = 0;              // 1 when the line holds a live two
    bool fourTestRan = false; // the four test ran on this line, so `open` was written
    int open = 0;             // only meaningful when fourTestRan
};

struct Analysis {
    int result = 0; // classification code: 0..6, or 255
    int K6 = 0, KL4 = 0, K4 = 0, K3 = 0, KS3 = 0, K2 = 0;
    bool occupied = false; // the point was not empty: nothing was analysed
    LineFinding line[4];   // directions 0 vertical, 1 (+1,+1), 2 horizontal, 3 (+1,-1)
    int twos = 0;
};

// What a stone of colour c at (x, y) would make against the other colour.
Analysis analyse(const Position& pos, int x, int y, int c);

// Room for fives of colour c through (x, y).
int windowScore(const Position& pos, int c, int x, int y);

// Pattern score: 0 when blocked (occupied or forbidden), 100 for a five,
// else the weighted counters; from a finished analysis or from scratch.
int patternScore(const Analysis& a);
int patternScore(const Position& pos, int c, int x, int y);

// (A(c)·W(c) + A(o)·W(o)) / 10, from the four parts or from scratch. The
// opponent's analysis is the last one made, so its code is the one left in
// RE afterwards.
int pointValue(int ownPattern, int ownRoom, int oppPattern, int oppRoom);
int pointValue(const Position& pos, int x, int y, int c);

// Local shape over the eight neighbours, 0..32.
int shapeScore(const Position& pos, int x, int y, int c);

} // namespace zellmar::reference
