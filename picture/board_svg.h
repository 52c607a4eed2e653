#pragma once

#include <string>
#include <vector>

#include "core/move_list.h"

// Pictures of the board as SVG documents that a browser shows: a position
// with numbered stones, or points of the board filled with colours that say
// something about them (what the book proves, say), with a legend.
namespace zellmar {

// A point filled with a colour ("#rrggbb"); `label`, if any, stands on it.
struct PointMark {
    Point point;
    std::string fill;
    std::string label;
};

struct LegendEntry {
    std::string fill;
    std::string text;
};

struct BoardPicture {
    std::string title;            // above the board; empty for none
    std::vector<Point> moves;     // stones, Black first and alternating, numbered in order
    std::vector<PointMark> marks; // drawn under the stones
    std::vector<LegendEntry> legend;
    std::vector<std::string> notes; // lines of text under the board
    bool markLastMove = true;
};

// The picture's SVG text: grid, star points, the board's own labels
// (columns A..O, rows 1..9, a..f), marks, stones with their move numbers,
// the last move's number on an olive patch (if asked for), and a red ring round every stone
// of a five (or longer run).
std::string boardSvg(const BoardPicture& picture);

} // namespace zellmar
