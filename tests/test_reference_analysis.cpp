// Cross-checks the line analysis (its code, counters and line record) and the
// point values against the plain reading in tests/reference_analysis, on
// hand-made examples and on many random positions of several kinds.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/colour.h"
#include "core/line_analysis.h"
#include "engine/engine.h"
#include "search/point_values.h"
#include "tests/recording_reporter.h"
#include "tests/reference_analysis.h"

namespace zellmar {
namespace {

namespace ref = zellmar::reference;
using Rng = std::mt19937;

// Printing a position so that a mismatch can be reproduced.

std::string pointName(int x, int y) {
    std::string s;
    s += static_cast<char>('A' + x);
    s += "123456789abcdef"[14 - y];
    return s;
}

const char* colourWord(int c) {
    return c == ref::kBlack ? "Black" : "White";
}

std::string describe(const ref::Position& pos) {
    std::vector<std::string> black, white;
    for (int x = 0; x < ref::kSize; ++x)
        for (int y = 0; y < ref::kSize; ++y) {
            if (pos.board[x][y] == ref::kBlack)
                black.push_back(pointName(x, y));
            else if (pos.board[x][y] == ref::kWhite)
                white.push_back(pointName(x, y));
        }
    std::ostringstream out;
    out << "forbid " << (pos.forbid ? "on" : "off") << "\n";
    out << "Black (" << black.size() << "):";
    for (const auto& p : black) out << ' ' << p;
    out << "\nWhite (" << white.size() << "):";
    for (const auto& p : white) out << ' ' << p;
    out << "\n";
    // When the stone counts allow it, the same position as a game (Black
    // first, alternating), in the form parseMoveList reads.
    if (black.size() == white.size() || black.size() == white.size() + 1) {
        out << "as moves:";
        for (size_t i = 0; i < black.size(); ++i) {
            out << ' ' << black[i];
            if (i < white.size()) out << ' ' << white[i];
        }
        out << "\n";
    }
    for (int y = 0; y < ref::kSize; ++y) {
        out << "  "
            << "123456789abcdef"[14 - y] << ' ';
        for (int x = 0; x < ref::kSize; ++x) out << ".XO"[pos.board[x][y]] << ' ';
        out << "\n";
    }
    out << "    A B C D E F G H I J K L M N O\n";
    return out.str();
}

// Comparing production with the reference at one point for one colour.

Position production(const ref::Position& pos) {
    Position p;
    for (int x = 0; x < ref::kSize; ++x)
        for (int y = 0; y < ref::kSize; ++y) p.cell(x, y) = static_cast<uint8_t>(pos.board[x][y]);
    p.forbiddenMoves = pos.forbid;
    return p;
}

// Records a difference; `line` names the direction for line record entries.
void note(std::vector<std::string>& diffs, const char* what, long production, long reference,
          int line = -1) {
    if (production == reference) return;
    std::string label = line >= 0 ? "line " + std::to_string(line) + " " + what : what;
    diffs.push_back(label + ": production " + std::to_string(production) + ", reference " +
                    std::to_string(reference));
}

bool sameLineRecord(const LineRecord& a, const LineRecord& b) {
    for (int d = 0; d < 4; ++d)
        if (a.code[d] != b.code[d] || a.kind[d] != b.kind[d] || a.start[d] != b.start[d] ||
            a.two[d] != b.two[d] || a.open[d] != b.open[d])
            return false;
    return a.twos == b.twos;
}

std::string summary(const ref::Analysis& a) {
    std::ostringstream out;
    out << "reference: code " << a.result << ", K6 " << a.K6 << " KL4 " << a.KL4 << " K4 " << a.K4
        << " K3 " << a.K3 << " KS3 " << a.KS3 << " K2 " << a.K2 << "\n";
    if (!a.occupied)
        for (int d = 0; d < 4; ++d) {
            const ref::LineFinding& f = a.line[d];
            out << "  line " << d << ": code " << f.code << " kind " << f.kind;
            if (f.kind >= 3) out << " start " << f.start;
            out << " two " << f.two;
            if (f.fourTestRan) out << " open " << f.open;
            out << "\n";
        }
    return out.str();
}

std::string summary(const PointAnalysis& a) {
    const LineRecord& rec = a.lines;
    std::ostringstream out;
    out << "production: code " << int(a.code) << ", K6 " << a.overlines << " KL4 " << a.liveFours
        << " K4 " << a.fours << " K3 " << a.threes << " KS3 " << a.sleepingThrees << " K2 "
        << a.liveTwos << "\n";
    for (int d = 0; d < 4; ++d)
        out << "  line " << d << ": code " << int(rec.code[d]) << " kind " << int(rec.kind[d])
            << " start " << int(rec.start[d]) << " two " << int(rec.two[d]) << " open "
            << int(rec.open[d]) << "\n";
    return out.str();
}

// The reference's view of one point: both colours' analyses and rooms for
// fives, from which its pattern scores and values follow.
struct ReferencePoint {
    ref::Analysis analysis[3];
    int room[3];

    ReferencePoint(const ref::Position& pos, int x, int y) {
        for (int c = ref::kBlack; c <= ref::kWhite; ++c) {
            analysis[c] = ref::analyse(pos, x, y, c);
            room[c] = ref::windowScore(pos, c, x, y);
        }
    }
};

// Everything production and reference say about (x, y) for colour c; the
// differences go to `diffs`, and `detail` gets both analyses when any.
void comparePoint(const Position& game, const ref::Position& pos, int x, int y, int c,
                  const ReferencePoint& point, std::vector<std::string>& diffs,
                  std::string& detail) {
    const int o = OPPOSE(c);
    const ref::Analysis& want = point.analysis[c];

    const PointAnalysis made = analysePoint(game, x, y, c, o);
    const LineRecord& rec = made.lines;
    note(diffs, "code", made.code, want.result);
    note(diffs, "K6", made.overlines, want.K6);
    note(diffs, "KL4", made.liveFours, want.KL4);
    note(diffs, "K4", made.fours, want.K4);
    note(diffs, "K3", made.threes, want.K3);
    note(diffs, "KS3", made.sleepingThrees, want.KS3);
    note(diffs, "K2", made.liveTwos, want.K2);
    if (want.occupied) {
        if (!sameLineRecord(rec, LineRecord{}))
            diffs.push_back("line record filled by a call on an occupied point");
    } else {
        for (int d = 0; d < 4; ++d) {
            const ref::LineFinding& f = want.line[d];
            note(diffs, "code", rec.code[d], f.code, d);
            note(diffs, "kind", rec.kind[d], f.kind, d);
            note(diffs, "two", rec.two[d], f.two, d);
            if (f.kind >= 3 && f.kind <= 6) note(diffs, "start", rec.start[d], f.start, d);
            if (f.fourTestRan) note(diffs, "open", rec.open[d], f.open, d);
        }
        note(diffs, "twos", rec.twos, want.twos);
    }
    if (!diffs.empty()) detail = summary(made) + summary(want);

    const int ownPattern = ref::patternScore(want);
    const int oppPattern = ref::patternScore(point.analysis[o]);
    note(diffs, "W", windowScore(game, c, x, y), point.room[c]);
    note(diffs, "A", patternScore(game, c, x, y), ownPattern);
    const PointValuation valued = valuePoint(game, x, y, c);
    note(diffs, "V", valued.value,
         ref::pointValue(ownPattern, point.room[c], oppPattern, point.room[o]));
    note(diffs, "own code of V", valued.own.code, want.result);
    note(diffs, "other code of V", valued.other.code, point.analysis[o].result);
    note(diffs, "S", shapeScore(game, x, y, c), ref::shapeScore(pos, x, y, c));
}

// Compares every point for both colours. Reports the first few mismatches in
// full, and at the end how many (point, colour) pairs disagreed in all.
class Comparer {
  public:
    static constexpr int kDetailedReports = 6;

    void position(const ref::Position& pos) {
        const Position game = production(pos);
        for (int x = 0; x < ref::kSize; ++x)
            for (int y = 0; y < ref::kSize; ++y) {
                const ReferencePoint point(pos, x, y);
                for (int c = ref::kBlack; c <= ref::kWhite; ++c) {
                    std::vector<std::string> diffs;
                    std::string detail;
                    comparePoint(game, pos, x, y, c, point, diffs, detail);
                    if (diffs.empty()) continue;
                    if (++mismatches_ > kDetailedReports) continue;
                    std::ostringstream out;
                    out << "mismatch at " << pointName(x, y) << " (" << x << ", " << y << ") for "
                        << colourWord(c) << "\n";
                    for (const auto& d : diffs) out << "  " << d << "\n";
                    out << detail << describe(pos);
                    ADD_FAILURE() << out.str();
                }
            }
        ++positions_;
    }

    void finish() const {
        if (mismatches_ > kDetailedReports)
            ADD_FAILURE() << mismatches_ << " (point, colour) pairs disagreed in " << positions_
                          << " positions; only the first " << kDetailedReports << " are shown";
    }

  private:
    int mismatches_ = 0;
    int positions_ = 0;
};

// Hand-made examples. These pin the reference itself to the rules as written;
// production is then compared with it on the same positions.

// Points written as the program writes them: column letter, then the row
// character (1..9, a..f from the bottom), e.g. "H8" for (7, 7).
std::vector<std::pair<int, int>> parsePoints(const char* text) {
    std::vector<std::pair<int, int>> points;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        const int x = token[0] - 'A';
        const char r = token[1];
        const int row = r <= '9' ? r - '0' : r - 'a' + 10;
        points.emplace_back(x, 15 - row);
    }
    return points;
}

struct Counters {
    int K6, KL4, K4, K3, KS3, K2;
};

// When line >= 0, that line must show this code and kind, and the start
// when the kind is 3..6.
struct LineExpectation {
    int line = -1, code = -1, kind = 0, start = 0;
};

struct Example {
    const char* name;
    const char* own;   // stones of the colour tried
    const char* other; // stones of the other colour
    int colour;
    bool forbid;
    const char* point;
    int code;
    Counters counts;
    LineExpectation expect;
};

// clang-format off
const Example kExamples[] = {
    // name                        own stones        other  c  forbid  point code  K6 KL4 K4 K3 KS3 K2   line code kind start
    {"worked example",             "F8 G8",             "", 1, false, "H8",   2, {0, 0, 0, 1, 0, 0}, {2, 1, 3, 4}},
    {"six, Black, free",           "E8 F8 G8 I8 J8",    "", 1, false, "H8",   1, {1, 0, 0, 0, 0, 0}, {2, 4, 6, 3}},
    {"six, Black, forbidden",      "E8 F8 G8 I8 J8",    "", 1, true,  "H8", 255, {1, 0, 0, 0, 0, 0}, {2, 4, 6, 3}},
    {"six, White",                 "E8 F8 G8 I8 J8",    "", 2, true,  "H8",   1, {1, 0, 0, 0, 0, 0}, {}},
    // The sixth stone lies beyond the reach of four: the line reads as a five.
    {"six past the reach",         "C8 D8 E8 F8 G8",    "", 1, true,  "H8",   1, {0, 0, 0, 0, 0, 0}, {2, 10, 5, 4}},
    {"double four, free",          "E8 F8 G8 Hb Ha H9", "", 1, false, "H8",   6, {0, 2, 2, 0, 0, 0}, {2, 9, 4, 3}},
    {"double four, forbidden",     "E8 F8 G8 Hb Ha H9", "", 1, true,  "H8", 255, {0, 2, 2, 0, 0, 0}, {}},
    {"double three, free",         "F8 G8 Ha H9",       "", 1, false, "H8",   3, {0, 0, 0, 2, 0, 0}, {0, 1, 3, 4}},
    {"double three, forbidden",    "F8 G8 Ha H9",       "", 1, true,  "H8", 255, {0, 0, 0, 2, 0, 0}, {}},
    {"double three, White",        "F8 G8 Ha H9",       "", 2, true,  "H8",   3, {0, 0, 0, 2, 0, 0}, {}},
    {"four-three",                 "E8 F8 G8 Ha H9",    "", 1, true,  "H8",   5, {0, 1, 1, 1, 0, 0}, {}},
    {"four, two threes, White",    "E8 F8 G8 Ha H9 Fa G9", "", 2, true,  "H8",   5, {0, 1, 1, 2, 0, 0}, {1, 1, 3, 4}},
    {"four, two threes, free",     "E8 F8 G8 Ha H9 Fa G9", "", 1, false, "H8",   5, {0, 1, 1, 2, 0, 0}, {}},
    {"four, two threes, forbidden","E8 F8 G8 Ha H9 Fa G9", "", 1, true,  "H8", 255, {0, 1, 1, 2, 0, 0}, {}},
    {"open four is live",          "E8 F8 G8",          "", 1, false, "H8",   4, {0, 1, 1, 0, 0, 0}, {2, 9, 4, 3}},
    {"blocked four",               "E8 F8 G8",        "D8", 1, false, "H8",   4, {0, 0, 1, 0, 0, 0}, {2, 9, 4, 3}},
    {"sleeping three only",        "F8 G8",           "E8", 1, false, "H8",   0, {0, 0, 0, 0, 1, 0}, {2, 11, 0, 0}},
    {"live two",                   "F8",                "", 1, false, "H8",   0, {0, 0, 0, 0, 0, 1}, {2, -1, 0, 0}},
    {"empty corner",               "",                  "", 1, false, "Af",   0, {0, 0, 0, 0, 0, 0}, {3, -1, 0, 0}},
    {"occupied",                   "H8",                "", 2, false, "H8", 255, {0, 0, 0, 0, 0, 0}, {}},
    // A five on line 1 ends the count: line 0's live three is counted, the
    // live two on line 2 only through K2.
    {"five after a three",         "Dc Eb Fa G9 Ha H9 F8", "", 1, false, "H8", 1, {0, 0, 0, 1, 0, 1}, {1, 10, 5, 4}},
    {"overline before a five",     "Hb Ha H9 H7 H6 D8 E8 F8 G8", "", 1, true, "H8", 255, {1, 0, 0, 0, 0, 0}, {0, 4, 6, 3}},
    {"five before an overline",    "Hc Hb Ha H9 E8 F8 G8 I8 J8", "", 1, true, "H8", 1, {0, 0, 0, 0, 0, 0}, {0, 10, 5, 4}},
};
// clang-format on

ref::Position examplePosition(const Example& e) {
    ref::Position pos;
    pos.forbid = e.forbid;
    for (auto [x, y] : parsePoints(e.own)) pos.board[x][y] = e.colour;
    for (auto [x, y] : parsePoints(e.other)) pos.board[x][y] = OPPOSE(e.colour);
    return pos;
}

TEST(ReferenceRuleExamples, ReferenceFollowsTheRules) {
    for (const Example& e : kExamples) {
        SCOPED_TRACE(e.name);
        const auto [x, y] = parsePoints(e.point).front();
        const ref::Analysis a = ref::analyse(examplePosition(e), x, y, e.colour);
        EXPECT_EQ(a.result, e.code);
        EXPECT_EQ(a.K6, e.counts.K6);
        EXPECT_EQ(a.KL4, e.counts.KL4);
        EXPECT_EQ(a.K4, e.counts.K4);
        EXPECT_EQ(a.K3, e.counts.K3);
        EXPECT_EQ(a.KS3, e.counts.KS3);
        EXPECT_EQ(a.K2, e.counts.K2);
        if (e.expect.line >= 0) {
            const ref::LineFinding& f = a.line[e.expect.line];
            EXPECT_EQ(f.code, e.expect.code);
            EXPECT_EQ(f.kind, e.expect.kind);
            if (e.expect.kind >= 3) {
                EXPECT_EQ(f.start, e.expect.start);
            }
        }
    }
}

TEST(ReferenceRuleExamples, ProductionAgreesOnEveryPoint) {
    testing::ReporterScope scope;
    Comparer comparer;
    for (const Example& e : kExamples) {
        SCOPED_TRACE(e.name);
        comparer.position(examplePosition(e));
    }
    comparer.finish();
}

TEST(ReferenceRuleExamples, PointValueHelpers) {
    struct Case {
        const char* name;
        const char* black;
        const char* white;
        const char* point;
        int c;
        int W, S;
    };
    // clang-format off
    const Case cases[] = {
        // A corner reaches five cells on three lines only, one window each;
        // three neighbours, each empty with an empty cell beyond.
        {"empty corner", "", "", "Af", 1, 3, 3},
        // Vertical and both diagonals: 15 empty windows. The row: windows
        // holding 4, 3, 2, 1 and 0 of the stones left of the point.
        {"four in a window", "D8 E8 F8 G8", "", "H8", 1, 15 + 100 + 13 + 14 + 12 + 1, 7 + 4},
        // The point is read as it stands: every window through it holds its stone.
        {"five in a window", "D8 E8 F8 G8 H8", "", "H8", 1, 3 * 5 * 12 + 35 + 100 + 13 + 14 + 12, 7 + 4},
        {"blocked by the other colour", "", "G8", "H8", 1, 15 + 1, 7},
        {"own then other", "G8", "F8", "H8", 1, 15 + 0 + 0 + 0 + 12 + 1, 7 + 1},
        {"empty then own", "F8", "", "H8", 1, 15 + 12 + 12 + 12 + 1 + 1, 7 + 2},
    };
    // clang-format on
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        ref::Position pos;
        for (auto [x, y] : parsePoints(t.black)) pos.board[x][y] = 1;
        for (auto [x, y] : parsePoints(t.white)) pos.board[x][y] = 2;
        const auto [x, y] = parsePoints(t.point).front();
        EXPECT_EQ(ref::windowScore(pos, t.c, x, y), t.W);
        EXPECT_EQ(ref::shapeScore(pos, x, y, t.c), t.S);
    }
}

// Random positions.

int pick(Rng& rng, int n) {
    return static_cast<int>(rng() % static_cast<unsigned>(n));
}
bool chance(Rng& rng, int percent) {
    return pick(rng, 100) < percent;
}
int randomColour(Rng& rng) {
    return 1 + pick(rng, 2);
}
bool inside(int x, int y) {
    return x >= 0 && x < ref::kSize && y >= 0 && y < ref::kSize;
}

constexpr int kLineDx[4] = {0, 1, 1, 1};
constexpr int kLineDy[4] = {1, 1, 0, -1};

// A few stones near one spot, roughly alternating colours.
ref::Position sparseOpening(Rng& rng) {
    ref::Position pos;
    const int cx = 3 + pick(rng, 9), cy = 3 + pick(rng, 9);
    const int stones = 1 + pick(rng, 16);
    for (int i = 0; i < stones; ++i) {
        int x = cx + pick(rng, 7) - 3, y = cy + pick(rng, 7) - 3;
        if (inside(x, y) && pos.board[x][y] == 0)
            pos.board[x][y] = chance(rng, 80) ? 1 + i % 2 : randomColour(rng);
    }
    return pos;
}

ref::Position denseMiddleGame(Rng& rng) {
    ref::Position pos;
    const int fill = 20 + pick(rng, 40);
    const int blackShare = 30 + pick(rng, 41);
    for (int x = 0; x < ref::kSize; ++x)
        for (int y = 0; y < ref::kSize; ++y)
            if (chance(rng, fill)) pos.board[x][y] = chance(rng, blackShare) ? 1 : 2;
    return pos;
}

ref::Position nearFullBoard(Rng& rng) {
    ref::Position pos;
    std::vector<int> cells(ref::kSize * ref::kSize);
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) cells[i] = i;
    for (int i = static_cast<int>(cells.size()) - 1; i > 0; --i)
        std::swap(cells[i], cells[pick(rng, i + 1)]);
    const int stones = 180 + pick(rng, 45);
    for (int i = 0; i < stones; ++i)
        pos.board[cells[i] / ref::kSize][cells[i] % ref::kSize] = randomColour(rng);
    return pos;
}

// Runs of one colour, 2 to 9 long, now and then with a hole or capped by the
// other colour, over a little noise.
ref::Position builtLines(Rng& rng) {
    ref::Position pos;
    for (int i = pick(rng, 8); i > 0; --i)
        pos.board[pick(rng, ref::kSize)][pick(rng, ref::kSize)] = randomColour(rng);
    static const int lengths[] = {2, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 7, 8, 9};
    for (int runs = 1 + pick(rng, 4); runs > 0; --runs) {
        const int d = pick(rng, 4);
        const int len = lengths[pick(rng, static_cast<int>(std::size(lengths)))];
        const int c = randomColour(rng);
        const int x0 = pick(rng, ref::kSize), y0 = pick(rng, ref::kSize);
        std::vector<std::pair<int, int>> run;
        for (int t = 0; t < len && inside(x0 + t * kLineDx[d], y0 + t * kLineDy[d]); ++t)
            run.emplace_back(x0 + t * kLineDx[d], y0 + t * kLineDy[d]);
        for (auto [x, y] : run) pos.board[x][y] = c;
        if (run.size() > 2 && chance(rng, 40)) {
            auto [x, y] = run[1 + pick(rng, static_cast<int>(run.size()) - 2)];
            pos.board[x][y] = 0;
        }
        if (chance(rng, 50)) {
            int bx = x0 - kLineDx[d], by = y0 - kLineDy[d];
            if (inside(bx, by)) pos.board[bx][by] = OPPOSE(c);
        }
        if (chance(rng, 50)) {
            int fx = x0 + len * kLineDx[d], fy = y0 + len * kLineDy[d];
            if (inside(fx, fy)) pos.board[fx][fy] = OPPOSE(c);
        }
    }
    return pos;
}

// Up to four lines through one empty point, each filled mostly with one
// colour: fours, threes and twos crossing there, and the segment ends seen
// from every side.
ref::Position crossingLines(Rng& rng) {
    ref::Position pos;
    const int cx = pick(rng, ref::kSize), cy = pick(rng, ref::kSize);
    for (int d = 0; d < 4; ++d) {
        if (chance(rng, 25)) continue;
        const int c = randomColour(rng);
        const int own = 35 + pick(rng, 40), opp = pick(rng, 20);
        for (int t = -6; t <= 6; ++t) {
            int x = cx + t * kLineDx[d], y = cy + t * kLineDy[d];
            if (t == 0 || !inside(x, y)) continue;
            int r = pick(rng, 100);
            pos.board[x][y] = r < own ? c : r < own + opp ? OPPOSE(c) : 0;
        }
    }
    for (int i = pick(rng, 10); i > 0; --i)
        pos.board[pick(rng, ref::kSize)][pick(rng, ref::kSize)] = randomColour(rng);
    pos.board[cx][cy] = 0;
    return pos;
}

// Stones packed along one or two edges or into a corner.
ref::Position edgesAndCorners(Rng& rng) {
    ref::Position pos;
    const int band = 2 + pick(rng, 4);
    const bool left = chance(rng, 50), top = chance(rng, 50);
    const bool useX = chance(rng, 70), useY = chance(rng, 70);
    const int fill = 30 + pick(rng, 40);
    for (int x = 0; x < ref::kSize; ++x)
        for (int y = 0; y < ref::kSize; ++y) {
            bool nearX = useX && (left ? x < band : x >= ref::kSize - band);
            bool nearY = useY && (top ? y < band : y >= ref::kSize - band);
            if ((nearX || nearY || (!useX && !useY && (x < band || y < band))) && chance(rng, fill))
                pos.board[x][y] = randomColour(rng);
        }
    return pos;
}

// One to three rectangles of random cells anywhere, edges included.
ref::Position densePatches(Rng& rng) {
    ref::Position pos;
    for (int patches = 1 + pick(rng, 3); patches > 0; --patches) {
        const int w = 5 + pick(rng, 5), h = 5 + pick(rng, 5);
        const int x0 = pick(rng, ref::kSize) - 2, y0 = pick(rng, ref::kSize) - 2;
        const int empty = 25 + pick(rng, 40);
        const int black = pick(rng, 101);
        for (int x = x0; x < x0 + w; ++x)
            for (int y = y0; y < y0 + h; ++y)
                if (inside(x, y))
                    pos.board[x][y] = chance(rng, empty) ? 0 : chance(rng, black) ? 1 : 2;
    }
    return pos;
}

struct Family {
    const char* name;
    ref::Position (*make)(Rng&);
    int positions;
    unsigned seed;
};

const Family kFamilies[] = {
    {"SparseOpenings", sparseOpening, 180, 11}, {"DenseMiddleGames", denseMiddleGame, 180, 12},
    {"NearFullBoards", nearFullBoard, 200, 13}, {"BuiltLines", builtLines, 240, 14},
    {"CrossingLines", crossingLines, 300, 15},  {"EdgesAndCorners", edgesAndCorners, 180, 16},
    {"DensePatches", densePatches, 240, 17},
};

void PrintTo(const Family& family, std::ostream* os) {
    *os << family.name;
}

class ReferenceAgreement : public ::testing::TestWithParam<Family> {};

TEST_P(ReferenceAgreement, OnRandomPositions) {
    const Family& family = GetParam();
    testing::ReporterScope scope;
    Rng rng(family.seed);
    Comparer comparer;
    for (int i = 0; i < family.positions; ++i) {
        ref::Position pos = family.make(rng);
        pos.forbid = i % 2 == 1; // every other position with the rule on
        comparer.position(pos);
    }
    comparer.finish();
}

INSTANTIATE_TEST_SUITE_P(ReferenceFamilies, ReferenceAgreement, ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<Family>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace zellmar
