/*
 * Works out what a stone of one colour would make at an empty point by reading the four lines
 * through it. For each direction, analyseLines cuts out a segment of at most four cells on each
 * side and packs it at two bits per cell. The number of own stones in the segment picks which
 * tests run, strongest first, and the first match decides. The tests slide five- or six-cell
 * windows over the segment and look them up in tables built at compile time from the templates.
 * analysePoint then combines the per-direction codes into one verdict and applies Black's
 * forbidden-move rule.
 */
#include "core/line_analysis.h"

#include <algorithm>
#include <array>

#include "core/colour.h"
#include "core/report.h"

namespace zellmar {

namespace {

// Window value -> template index, one table per colour and window length.
// Within one length the groups differ in their number of stones, so a window
// matches at most one template.
struct MatchTables {
    // Indexed by [colour][window]: a five-cell window packs into 10 bits and a six-cell one into
    // 12. Only colour rows 1 and 2 are filled.
    std::array<std::array<int8_t, 1024>, 3> five{};
    std::array<std::array<int8_t, 4096>, 3> six{};
};

// Templates up to kOverline and from 21 on are six-cell patterns; the rest are five-cell.
constexpr bool isSixCell(int k) {
    return k <= kOverline || k >= 21;
}

constexpr MatchTables buildTables() {
    MatchTables t{};
    for (auto& row : t.five) row.fill(-1);
    for (auto& row : t.six) row.fill(-1);
    for (int c = 1; c <= 2; ++c) {
        for (int k = 0; k < kTemplateCount; ++k) {
            uint32_t v = templateValue(k, c);
            auto& slot = isSixCell(k) ? t.six[c][v] : t.five[c][v];
            // The first template with a given value keeps the slot; a later template with the same
            // value never replaces it.
            if (slot < 0) slot = static_cast<int8_t>(k);
        }
    }
    return t;
}

constexpr MatchTables kTables = buildTables();

// How far the board reaches from (x, y) along direction d, without the cap of 4.
inline int boardForward(int d, int x, int y) {
    // Cells left on the board going forward; on a diagonal the nearer edge limits, e.g. (3, 10) in
    // direction 1 gives 14 - 10 = 4.
    switch (d) {
    case 0: return 14 - y;
    case 1: return 14 - std::max(x, y);
    case 2: return 14 - x;
    default: return std::min(14 - x, y);
    }
}
inline int boardBackward(int d, int x, int y) {
    switch (d) {
    case 0: return y;
    case 1: return std::min(x, y);
    case 2: return x;
    default: return std::min(x, 14 - y);
    }
}

// Extent of the segment on one side: the scan stops behind two empty cells
// not followed by an own stone, or on an opponent stone (which it includes).
inline int scanSide(const uint8_t* p, int step, int reach, int own, int other, int& stones) {
    // Example with own 1, forward cells 1, 0, 0, 2 and reach 4: j = 1 counts a stone, then j = 2
    // sees two empties followed by a non-own cell and returns 3, keeping both empties. An empty
    // cell with an own stone two steps on does not stop the scan.
    for (int j = 1; j <= reach; ++j) {
        int c = p[j * step];
        if (c == 0) {
            if (j + 2 <= reach && p[(j + 1) * step] == 0 && p[(j + 2) * step] != own) return j + 1;
        } else if (c == other) {
            return j;
        } else {
            ++stones;
        }
    }
    return reach;
}

inline int lookup5(uint32_t w, int c) {
    return kTables.five[c][w & 0x3FF];
}
inline int lookup6(uint32_t w, int c) {
    return kTables.six[c][w & 0xFFF];
}

inline bool inGroup(int k, TemplateGroup g) {
    return k >= groupFirst(g) && k <= groupLast(g);
}

struct Segment {
    uint32_t cells; // positions 0..L-1, position p in bits 2p..2p+1
    int length;     // L
    int point;      // position of the analysed point (b)
};

inline uint32_t window5(const Segment& s, int m) {
    return (s.cells >> (2 * (m - 4))) & 0x3FF;
}
inline uint32_t window6(const Segment& s, int m) {
    return (s.cells >> (2 * (m - 5))) & 0xFFF;
}

bool overlineTest(const Segment& s, int c, LineRecord& r, int d) {
    const uint32_t t = templateValue(kOverline, c);
    for (int m = 5; m < s.length; ++m) {
        if (window6(s, m) == t) {
            r.code[d] = kOverline;
            r.kind[d] = 6;
            // Example: with the point at position 4 and the window ending at m = 8, the window
            // starts at position 3, so start is 1.
            r.start[d] = static_cast<int8_t>(s.point - (m - 5));
            return true;
        }
    }
    return false;
}

bool fiveTest(const Segment& s, int c, LineRecord& r, int d) {
    const uint32_t t = templateValue(kFive, c);
    for (int m = 4; m < s.length; ++m) {
        if (window5(s, m) == t) {
            r.code[d] = kFive;
            r.kind[d] = 5;
            r.start[d] = static_cast<int8_t>(s.point - (m - 4));
            return true;
        }
    }
    return false;
}

// Runs through all windows (the last match wins) unless two open ends show up.
bool fourTest(const Segment& s, int c, LineRecord& r, int d) {
    int open = 0;
    bool found = false;
    for (int m = 4; m < s.length; ++m) {
        int k = lookup5(window5(s, m), c);
        if (!inGroup(k, TemplateGroup::Four)) continue;
        found = true;
        r.code[d] = static_cast<int8_t>(k);
        r.kind[d] = 4;
        r.start[d] = static_cast<int8_t>(s.point - (m - 4));
        if (k == 5 || k == 9) {
            if (++open == 2) break;
        }
    }
    // open is stored as 0 when no four was found; analysePoint counts a live four only when it
    // reaches 2.
    r.open[d] = static_cast<int8_t>(open);
    return found;
}

bool liveThreeTest(const Segment& s, int c, LineRecord& r, int d) {
    for (int m = 5; m < s.length; ++m) {
        int k = lookup6(window6(s, m), c);
        if (inGroup(k, TemplateGroup::LiveThree)) {
            r.code[d] = static_cast<int8_t>(k);
            r.kind[d] = 3;
            r.start[d] = static_cast<int8_t>(s.point - (m - 5));
            return true;
        }
    }
    return false;
}

bool sleepingThreeTest(const Segment& s, int c, LineRecord& r, int d) {
    for (int m = 4; m < s.length; ++m) {
        int k = lookup5(window5(s, m), c);
        if (inGroup(k, TemplateGroup::SleepingThree)) {
            r.code[d] = static_cast<int8_t>(k);
            // Only code is set, so kind stays 0 for a sleeping three.
            return true;
        }
    }
    return false;
}

// `beyond` is the cell just past the forward end (position L), -1 when off the board.
void liveTwoTest(const Segment& s, int beyond, int c, int other, LineRecord& r, int d) {
    // Positions 4 and 5 of the segment; when the segment is only five long, the cell past its
    // forward end stands in for position 5.
    const int cell4 = (s.cells >> 8) & 3;
    const int cell5 = s.length > 5 ? static_cast<int>((s.cells >> 10) & 3) : beyond;
    if (cell4 == 0 || (cell5 >= 0 && cell5 != other)) {
        // Looking up the low five cells in the six-cell table reads them as a window whose sixth
        // cell is empty. This leading window is tried only when position 4 is empty, or when the
        // real sixth cell is on the board and not the opponent's.
        if (inGroup(lookup6(s.cells & 0x3FF, c), TemplateGroup::LiveTwo)) {
            r.two[d] = 1;
            return;
        }
    }
    for (int m = 5; m <= s.length; ++m) {
        uint32_t w;
        if (m < s.length) {
            w = window6(s, m);
        } else {
            // At m equal to the length, the window takes the beyond cell as its last cell; off the
            // board nothing more is tried.
            if (beyond < 0) return;
            w = (s.cells >> (2 * (m - 5))) | (static_cast<uint32_t>(beyond) << 10);
        }
        if (inGroup(lookup6(w, c), TemplateGroup::LiveTwo)) {
            r.two[d] = 1;
            return;
        }
    }
}

// The findings of the four lines through the empty (x, y) as if a stone of
// colour `own` stood there.
void analyseLines(const uint8_t* board, int x, int y, LineRecord& rec, int own, int other) {
    const uint8_t* origin = &board[cellIndex(x, y)];
    for (int d = 0; d < 4; ++d) {
        rec.code[d] = -1;
        rec.kind[d] = 0;
        rec.two[d] = 0;
        const int step = kDirStep[d];
        const int fwdBoard = boardForward(d, x, y);
        // Both reaches are capped at 4, so a segment holds at most 9 cells, 18 bits.
        const int rb = std::min(boardBackward(d, x, y), 4);
        const int rf = std::min(fwdBoard, 4);
        int stones = 1;
        const int b = scanSide(origin, -step, rb, own, other, stones);
        const int f = scanSide(origin, step, rf, own, other, stones);
        const int length = b + f + 1;
        // Fewer than five cells cannot hold a template, and a lone stone makes nothing; e.g. x = 0
        // horizontally gives b = 0 and a length of at most 5.
        if (length < 5 || stones < 2) continue;

        Segment s{0, length, b};
        const uint8_t* first = origin - b * step;
        for (int p = 0; p < length; ++p)
            s.cells |= static_cast<uint32_t>(first[p * step]) << (2 * p);
        // Putting the own colour at position b makes the templates read as if the stone were
        // already played.
        s.cells |= static_cast<uint32_t>(own) << (2 * b); // the point itself is empty

        // || stops at the first test that matches, so a weaker finding never overwrites a stronger
        // one.
        switch (stones) {
        case 2: {
            // The beyond cell exists only if the uncapped forward reach passes f: f = 4 with
            // fwdBoard 6 reads it, while fwdBoard 4 gives -1.
            const int beyond = f + 1 <= fwdBoard ? first[length * step] : -1;
            liveTwoTest(s, beyond, own, other, rec, d);
            break;
        }
        case 3: liveThreeTest(s, own, rec, d) || sleepingThreeTest(s, own, rec, d); break;
        case 4:
            fourTest(s, own, rec, d) || liveThreeTest(s, own, rec, d) ||
                sleepingThreeTest(s, own, rec, d);
            break;
        case 5:
            fiveTest(s, own, rec, d) || fourTest(s, own, rec, d) || liveThreeTest(s, own, rec, d) ||
                sleepingThreeTest(s, own, rec, d);
            break;
        default:
            overlineTest(s, own, rec, d) || fiveTest(s, own, rec, d) || fourTest(s, own, rec, d) ||
                liveThreeTest(s, own, rec, d) || sleepingThreeTest(s, own, rec, d);
            break;
        }
    }
    rec.twos = static_cast<int8_t>(rec.two[0] + rec.two[1] + rec.two[2] + rec.two[3]);
}

} // namespace

int reachBackward(int d, int x, int y) {
    return std::min(boardBackward(d, x, y), 4);
}
int reachForward(int d, int x, int y) {
    return std::min(boardForward(d, x, y), 4);
}

int matchTemplate(uint32_t window, TemplateGroup group, int c) {
    if (c != blackchess && c != whitechess) return -1;
    int k;
    // Live threes and live twos are six-cell patterns; a window too wide for its table gives -1
    // rather than being masked.
    if (group == TemplateGroup::LiveThree || group == TemplateGroup::LiveTwo) {
        if (window > 0xFFF) return -1;
        k = lookup6(window, c);
    } else {
        if (window > 0x3FF) return -1;
        k = lookup5(window, c);
    }
    return inGroup(k, group) ? k : -1;
}

PointAnalysis analysePoint(const Position& pos, int x, int y, int colour, int other,
                           Reporter* report) {
    PointAnalysis a;
    if (colour != blackchess && colour != whitechess) {
        if (report) report->errorBox(" gook  color1!=blackchess&&color1!=whitechess", 1);
        return a;
    }
    if (other != blackchess && other != whitechess) {
        if (report) report->errorBox(" gook  color2!=blackchess&&color2!=whitechess", 1);
        return a;
    }
    if (!onBoard(x, y)) {
        if (report) {
            report->note(format("gook: x y  %d  %d ]  ", x, y), LineEnd::Lf);
            report->errorBox(" gook  x<0||y<0||x>14||y>14 ", 1);
        }
        return a;
    }
    if (pos.cell(x, y) != 0) {
        a.code = kBlocked;
        return a;
    }
    analyseLines(pos.board, x, y, a.lines, colour, other);

    // Only Black under the forbidden-move rule can be blocked by an overline, a double four or a
    // double three.
    const bool forbidden = colour == blackchess && pos.forbiddenMoves;
    a.liveTwos = a.lines.twos;
    for (int d = 0; d < 4; ++d) {
        const int code = a.lines.code[d];
        // The first direction, in order 0..3, holding a five or an overline decides at once,
        // leaving later directions uncounted. A five counts even for Black under the rule.
        if (code == kFive) {
            a.code = kMakesFive;
            return a;
        }
        if (code == kOverline) {
            a.overlines = 1;
            a.code = forbidden ? kBlocked : kMakesFive;
            return a;
        }
        // Codes 0..3 are live threes, 5..9 fours and 11..20 sleeping threes; any other code counts
        // nowhere.
        if (code >= 0 && code <= 3) {
            ++a.threes;
        } else if (code >= 5 && code <= 9) {
            ++a.fours;
            if (a.lines.open[d] == 2) ++a.liveFours;
        } else if (code >= 11 && code <= 20) {
            ++a.sleepingThrees;
        }
    }
    const int fours = a.fours, threes = a.threes;
    // Example: one four and one live three give kMakesFourThree. The same with two live threes
    // gives kBlocked for Black under the rule, because the double three is tested before the
    // single four.
    if (fours >= 2)
        a.code = forbidden ? kBlocked : kMakesDoubleFour;
    else if (threes >= 2 && forbidden)
        a.code = kBlocked;
    else if (fours == 1)
        a.code = threes >= 1 ? kMakesFourThree : kMakesFour;
    else if (threes >= 2)
        a.code = kMakesDoubleThree;
    else if (threes == 1)
        a.code = kMakesThree;
    return a;
}

} // namespace zellmar
