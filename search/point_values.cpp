/*
 * Scores empty points for the proof-number search and chooses the points a node is expanded with.
 * For each colour, valuePoint multiplies the pattern score of what analysePoint says a stone there
 * would make by that colour's room for fives, and adds the two products. selectCandidates ranks
 * every empty point by this value, keeps the best part of the ranking, and then adds each other
 * point where either colour's code is high.
 */
#include "search/point_values.h"

#include <algorithm>

#include "core/colour.h"
#include "core/line_analysis.h"

namespace zellmar {

namespace {

// Indexed by n + 1: n is the count of c stones in a five-cell window, or -1 once the window holds
// an opponent stone.
constexpr int kWindowScore[7] = {0, 1, 12, 14, 13, 100, 35}; // n = -1 .. 5

inline int cellOrEdge(const Position& pos, int x, int y) {
    // An edge counts neither as empty nor as a stone.
    return onBoard(x, y) ? pos.cell(x, y) : -1;
}

} // namespace

int windowScore(const Position& pos, int c, int x, int y) {
    const int other = OPPOSE(c);
    int sum = 0;
    for (int d = 0; d < 4; ++d) {
        const int dx = kDirDx[d], dy = kDirDy[d];
        // Windows start 4 to 0 steps back; those running off the board are skipped. The centre of
        // an empty board gets 4 directions times 5 windows at 1 each, which is 20.
        for (int back = 4; back >= 0; --back) {
            const int x0 = x - back * dx, y0 = y - back * dy;
            if (!onBoard(x0, y0) || !onBoard(x0 + 4 * dx, y0 + 4 * dy)) continue;
            int n = 0;
            for (int i = 0; i < 5; ++i) {
                const int v = pos.cell(x0 + i * dx, y0 + i * dy);
                if (v == other) {
                    n = -1;
                    break;
                }
                if (v == c) ++n;
            }
            sum += kWindowScore[n + 1];
        }
    }
    return sum;
}

int patternScore(const PointAnalysis& made) {
    if (made.code == kBlocked) return 0;
    if (made.code == kMakesFive) return 100;
    return 100 * (made.overlines + made.liveFours) + 5 * made.threes +
           4 * (made.fours + made.sleepingThrees + made.liveTwos);
}

int patternScore(const Position& pos, int c, int x, int y) {
    return patternScore(analysePoint(pos, x, y, c, OPPOSE(c)));
}

PointValuation valuePoint(const Position& pos, int x, int y, int c) {
    const int o = OPPOSE(c);
    PointValuation v{0, analysePoint(pos, x, y, c, o), analysePoint(pos, x, y, o, c)};
    // Example: an own pattern of 5 with a window of 20 and nothing for the opponent gives 100 / 10
    // = 10, truncated.
    v.value = (patternScore(v.own) * windowScore(pos, c, x, y) +
               patternScore(v.other) * windowScore(pos, o, x, y)) /
              10;
    return v;
}

int pointValue(const Position& pos, int x, int y, int c) {
    return valuePoint(pos, x, y, c).value;
}

bool forbiddenFor(const Position& pos, int x, int y, int c) {
    return c == blackchess && pos.forbiddenMoves &&
           analysePoint(pos, x, y, blackchess, whitechess).code == kBlocked;
}

int shapeScore(const Position& pos, int x, int y, int c) {
    int s = 0;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            const int n = cellOrEdge(pos, x + dx, y + dy);
            const int beyond = cellOrEdge(pos, x + 2 * dx, y + 2 * dy);
            if (n == c) {
                // An own neighbour scores 4, 3 or 1 as the point beyond is own, empty or anything
                // else; an empty neighbour scores 2, 1 or 0; an opponent's neighbour scores 0.
                s += beyond == c ? 4 : beyond == 0 ? 3 : 1;
            } else if (n == 0) {
                s += beyond == c ? 2 : beyond == 0 ? 1 : 0;
            }
        }
    }
    return s;
}

void selectCandidates(const Position& pos, int c, int width, Candidates& out) {
    struct RankEntry {
        int32_t value;
        uint8_t x;
        uint8_t y;
    };
    RankEntry rank[kBoardSize * kBoardSize];
    // Occupied points, and points forbidden to the side to move, are never
    // candidates: they rank last with value 0.
    bool unavailable[225];
    // Written only for empty points, and read only where unavailable is false.
    uint8_t codes[225][2];
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            const int i = x * kBoardSize + y;
            int value = 0;
            unavailable[i] = pos.cell(x, y) != 0;
            if (!unavailable[i]) {
                const PointValuation v = valuePoint(pos, x, y, c);
                value = v.value;
                codes[i][0] = v.own.code;
                codes[i][1] = v.other.code;
                if (c == blackchess && pos.forbiddenMoves && codes[i][0] == kBlocked) {
                    unavailable[i] = true;
                    value = 0;
                }
            }
            rank[i] = {value, static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
        }
    }
    auto index = [](const RankEntry& e) { return e.x * kBoardSize + e.y; };
    // Values are never negative, so unavailable points, all at 0, rank after every available one.
    std::sort(rank, rank + 225, [&](const RankEntry& a, const RankEntry& b) {
        if (a.value != b.value) return a.value > b.value;
        const int ia = index(a), ib = index(b);
        if (unavailable[ia] != unavailable[ib]) return !unavailable[ia];
        return ia < ib;
    });

    width = std::clamp(width, 1, 225);
    long sum = 0;
    for (int i = 0; i < width; ++i) sum += rank[i].value;
    // Unavailable entries inside the first width lower the average. Example: width 30 summing to
    // 3000 gives 100.
    const long avg = sum / width;

    bool marked[225] = {};
    out.count = 0;
    auto take = [&](int x, int y) {
        marked[x * kBoardSize + y] = true;
        out.x[out.count] = static_cast<uint8_t>(x);
        out.y[out.count] = static_cast<uint8_t>(y);
        ++out.count;
    };
    for (int i = 0; i < width; ++i) {
        if (unavailable[index(rank[i])]) continue;
        // Values only fall along the ranking, so past the first five the taken entries form a run
        // from the top.
        if (i < 5 || rank[i].value >= avg) take(rank[i].x, rank[i].y);
    }
    // Key points: where Black or White would make a four, a four-three or a
    // double four (the codes were read while valuing the point).
    const int blackSlot = c == blackchess ? 0 : 1;
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            const int i = x * kBoardSize + y;
            // marked keeps any point from being taken twice, so count never passes 225.
            if (unavailable[i] || marked[i]) continue;
            if (static_cast<int8_t>(codes[i][blackSlot]) > 3 ||
                static_cast<int8_t>(codes[i][1 - blackSlot]) > 3)
                take(x, y);
        }
    }
}

} // namespace zellmar
