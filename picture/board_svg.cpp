/*
 * Builds the SVG text of a BoardPicture in one string, appending elements in painting order so
 * that each covers those before it: page, board rectangle, title, marks, grid and star points,
 * labels, stones with their numbers and five rings, then legend and notes. Every coordinate comes
 * from a Layout, whose only state is the y of the grid's first line, pushed down when there is a
 * title. Picture texts pass through escaped before they enter the markup.
 */
#include "picture/board_svg.h"

#include "core/colour.h"
#include "core/point_text.h"
#include "core/winning_line.h"

namespace zellmar {

namespace {

constexpr int kCell = 36;   // pixels between neighbouring lines
constexpr int kMargin = 40; // room for the labels round the grid
constexpr int kGrid = kCell * (kBoardSize - 1);
constexpr int kStoneRadius = 16;
constexpr int kTitleHeight = 32;
constexpr int kLineHeight = 20;
constexpr Point kStarPoints[] = {{3, 3}, {11, 3}, {3, 11}, {11, 11}, {7, 7}};
constexpr const char* kBoardColour = "#e3bd6f";
constexpr const char* kLastMoveColour = "#bebe00";
constexpr const char* kRingColour = "#dc0000";

// Replaces the four characters that would open markup, start an entity or end a double-quoted
// attribute, which is how every attribute here is quoted; other bytes are copied unchanged.
std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string num(int n) {
    return std::to_string(n);
}

struct Layout {
    int top; // y of the grid's first line

    // Line n lies at margin + n cells: column 0 at x = 40, column 7 at 40 + 252 = 292.
    int x(int column) const { return kMargin + kCell * column; }
    int y(int row) const { return top + kCell * row; }
};

std::string text(int x, int y, const std::string& s, const std::string& attributes) {
    return "<text x=\"" + num(x) + "\" y=\"" + num(y) + "\" " + attributes + ">" + escaped(s) +
           "</text>\n";
}

// Each pass draws row n and column n; their stroke comes from the group that boardSvg wraps around
// this call.
void drawGrid(std::string& out, const Layout& at) {
    for (int n = 0; n < kBoardSize; ++n) {
        out += "<line x1=\"" + num(at.x(0)) + "\" y1=\"" + num(at.y(n)) + "\" x2=\"" +
               num(at.x(kBoardSize - 1)) + "\" y2=\"" + num(at.y(n)) + "\"/>\n";
        out += "<line x1=\"" + num(at.x(n)) + "\" y1=\"" + num(at.y(0)) + "\" x2=\"" +
               num(at.x(n)) + "\" y2=\"" + num(at.y(kBoardSize - 1)) + "\"/>\n";
    }
    for (const Point s : kStarPoints)
        out += "<circle cx=\"" + num(at.x(s.x)) + "\" cy=\"" + num(at.y(s.y)) +
               "\" r=\"3.5\" fill=\"#000\"/>\n";
}

void drawLabels(std::string& out, const Layout& at) {
    const std::string style =
        "class=\"label\" text-anchor=\"middle\" dominant-baseline=\"central\"";
    // gap = 40 / 2 + 2 = 22, so labels are centred 22 px outside the outer lines, within the
    // margin.
    const int gap = kMargin / 2 + 2;
    for (int n = 0; n < kBoardSize; ++n) {
        const std::string column(1, columnLetter(static_cast<int8_t>(n)));
        const std::string row(1, rowChar(static_cast<int8_t>(n)));
        out += text(at.x(n), at.y(0) - gap, column, style);
        out += text(at.x(n), at.y(kBoardSize - 1) + gap, column, style);
        out += text(at.x(0) - gap, at.y(n), row, style);
        out += text(at.x(kBoardSize - 1) + gap, at.y(n), row, style);
    }
}

void drawMarks(std::string& out, const Layout& at, const std::vector<PointMark>& marks) {
    // half = 17: a mark is a 34 px square centred on its point, leaving 2 px between neighbours;
    // marks off the board are skipped.
    const int half = kCell / 2 - 1;
    for (const PointMark& m : marks) {
        if (!onBoard(m.point.x, m.point.y)) continue;
        out += "<rect x=\"" + num(at.x(m.point.x) - half) + "\" y=\"" +
               num(at.y(m.point.y) - half) + "\" width=\"" + num(2 * half) + "\" height=\"" +
               num(2 * half) + "\" rx=\"4\" fill=\"" + escaped(m.fill) +
               "\" fill-opacity=\"0.85\"/>\n";
        if (!m.label.empty())
            out += text(at.x(m.point.x), at.y(m.point.y), m.label,
                        "class=\"mark\" text-anchor=\"middle\" dominant-baseline=\"central\"");
    }
}

void drawStones(std::string& out, const Layout& at, const std::vector<Point>& moves,
                bool markLast) {
    // Colours of the stones drawn so far, so that a repeated or off-board point is skipped after
    // its first use.
    uint8_t board[kBoardBytes] = {};
    std::vector<Point> placed;
    for (size_t i = 0; i < moves.size(); ++i) {
        const Point p = moves[i];
        if (!onBoard(p.x, p.y) || board[cellIndex(p.x, p.y)] != 0) continue;
        // Colour and number follow the list index, so a skipped move still uses up its number and
        // its turn.
        const bool black = i % 2 == 0;
        board[cellIndex(p.x, p.y)] = static_cast<uint8_t>(black ? blackchess : whitechess);
        // Only the list's final entry qualifies; if that entry was skipped, no stone gets the
        // patch.
        const bool last = markLast && i + 1 == moves.size();
        const int cx = at.x(p.x), cy = at.y(p.y);
        out += "<circle cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" r=\"" + num(kStoneRadius) +
               "\" class=\"" + (black ? "black" : "white") + "\"/>\n";
        const std::string number = num(static_cast<int>(i) + 1);
        if (last) {
            // Patch width grows with the digits: move 12 gives 8 * 2 + 4 = 20 px, 18 px high,
            // centred under the number.
            const int w = 8 * static_cast<int>(number.size()) + 4;
            out += "<rect x=\"" + num(cx - w / 2) + "\" y=\"" + num(cy - 9) + "\" width=\"" +
                   num(w) + "\" height=\"18\" fill=\"" + kLastMoveColour + "\"/>\n";
        }
        const std::string colour =
            last ? (black ? "#fff" : "#000") : (black ? "#e1e1e1" : "#282828");
        out +=
            text(cx, cy, number,
                 "class=\"number\" text-anchor=\"middle\" dominant-baseline=\"central\" fill=\"" +
                     colour + "\"");
        placed.push_back(p);
    }
    // Rings come after all stones, so they lie on top, and makesFive reads the finished board,
    // where every later stone of a run already stands.
    for (const Point p : placed)
        if (makesFive(board, p))
            out += "<circle cx=\"" + num(at.x(p.x)) + "\" cy=\"" + num(at.y(p.y)) + "\" r=\"" +
                   num(kStoneRadius + 2) + "\" class=\"five\" stroke=\"" + kRingColour + "\"/>\n";
}

} // namespace

std::string boardSvg(const BoardPicture& picture) {
    // With a title the first line sits at 32 + 40 = 72, without one at 40.
    const Layout at{(picture.title.empty() ? 0 : kTitleHeight) + kMargin};
    const int boardBottom = at.y(kBoardSize - 1) + kMargin;
    const int width = kGrid + 2 * kMargin;
    const int lines = static_cast<int>(picture.legend.size() + picture.notes.size());
    // Each text line below the board adds 20 px, plus 10 px once: two legend entries and one note
    // add 3 * 20 + 10 = 70. With none, the page ends at the bottom margin.
    const int height = boardBottom + (lines ? lines * kLineHeight + kLineHeight / 2 : 0);

    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      num(width) + "\" height=\"" + num(height) + "\" viewBox=\"0 0 " + num(width) +
                      " " + num(height) + "\">\n";
    if (!picture.title.empty()) out += "<title>" + escaped(picture.title) + "</title>\n";
    out += "<style>\n"
           "text { font-family: 'DejaVu Sans', Arial, sans-serif; }\n"
           ".label { font-size: 14px; fill: #000; }\n"
           ".number { font-size: 13px; font-weight: bold; }\n"
           ".mark { font-size: 11px; fill: #000; }\n"
           ".black { fill: #000; stroke: #000; }\n"
           ".white { fill: #fff; stroke: #000; stroke-width: 1.2; }\n"
           ".five { fill: none; stroke-width: 3; }\n"
           "</style>\n";
    out += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
    // Starts one margin above the first line, at y 0 or 32, and spans the grid plus both margins.
    out += "<rect x=\"0\" y=\"" + num(at.top - kMargin) + "\" width=\"" + num(width) +
           "\" height=\"" + num(kGrid + 2 * kMargin) + "\" fill=\"" + kBoardColour + "\"/>\n";
    if (!picture.title.empty())
        out += text(kMargin / 2, kTitleHeight - 10, picture.title, "font-size=\"18px\"");
    // Marks precede the grid so that lines and stones are painted over them.
    drawMarks(out, at, picture.marks);
    out += "<g stroke=\"#000\" stroke-width=\"1\">\n";
    drawGrid(out, at);
    out += "</g>\n";
    drawLabels(out, at);
    drawStones(out, at, picture.moves, picture.markLastMove);

    // The first row's baseline is one line height below the board; the 16 px swatch starts 12 px
    // above it so both share the row.
    int y = boardBottom + kLineHeight;
    for (const LegendEntry& e : picture.legend) {
        out += "<rect x=\"" + num(kMargin / 2) + "\" y=\"" + num(y - 12) +
               "\" width=\"16\" height=\"16\" rx=\"3\" fill=\"" + escaped(e.fill) + "\"/>\n";
        out += text(kMargin / 2 + 24, y + 1, e.text, "font-size=\"14px\"");
        y += kLineHeight;
    }
    for (const std::string& note : picture.notes) {
        out += text(kMargin / 2, y + 1, note, "font-size=\"14px\"");
        y += kLineHeight;
    }
    out += "</svg>\n";
    return out;
}

} // namespace zellmar
