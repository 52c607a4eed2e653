/*
 * Turns a text move list into board points. parseMoveList splits the text at blanks and commas,
 * and parsePoint reads each token. Duplicate points are refused. The first error stops parsing and
 * is reported with the move number, the token and its column.
 */
#include "core/move_list.h"

#include <cctype>
#include <cstring>

#include "core/colour.h"
#include "core/point_text.h"
#include "core/report.h"
#include "core/text_file.h"

namespace zellmar {

namespace {

// One token: column letter, then a decimal row 1..15 or one row character.
bool parsePoint(const std::string& tok, Point& p, std::string& why) {
    const char col = static_cast<char>(std::tolower(static_cast<unsigned char>(tok[0])));
    if (!std::isalpha(static_cast<unsigned char>(col)) || tok.size() < 2) {
        why = "not a point (a column letter a-o and a row 1-15)";
        return false;
    }
    const std::string row = tok.substr(1);
    int r = -1;
    // A single character is read as a hexadecimal digit, so '1'..'9' and 'a'..'f' give rows 1..15
    // and '0' fails the range check below; two characters must be decimal.
    if (row.size() == 1 && std::isxdigit(static_cast<unsigned char>(row[0]))) {
        r = std::stoi(row, nullptr, 16);
    } else if (row.size() == 2 && std::isdigit(static_cast<unsigned char>(row[0])) &&
               std::isdigit(static_cast<unsigned char>(row[1]))) {
        r = std::stoi(row);
    } else {
        why = "not a point (a column letter a-o and a row 1-15)";
        return false;
    }
    if (col > 'o' || r < 1 || r > 15) {
        why = "point off the board";
        return false;
    }
    // Row 1 is the bottom row, y = 14; e.g. "h8" gives (7, 7) and "a15" gives (0, 0).
    p = {col - 'a', 15 - r};
    return true;
}

} // namespace

bool parseMoveList(const std::string& text, std::vector<Point>& moves, std::string& error) {
    moves.clear();
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (std::isspace(ch) || ch == ',') {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) &&
               text[end] != ',')
            ++end;
        const std::string tok = text.substr(i, end - i);
        // The 1-based number of the move being read; the reported column is the 1-based text
        // position where the token starts.
        const int number = static_cast<int>(moves.size()) + 1;
        Point p{};
        std::string why;
        if (!parsePoint(tok, p, why)) {
            error = format("move %d %s (column %zu): %s", number, shortQuote(tok).c_str(), i + 1,
                           why.c_str());
            return false;
        }
        // A point already in the list is refused with the earlier move's number; on any error,
        // moves keeps the points accepted so far.
        for (size_t k = 0; k < moves.size(); ++k) {
            if (moves[k].x == p.x && moves[k].y == p.y) {
                error = format("move %d %s (column %zu): %s already played as move %zu", number,
                               shortQuote(tok).c_str(), i + 1, pointText(p.x, p.y).c_str(), k + 1);
                return false;
            }
        }
        moves.push_back(p);
        i = end;
    }
    return true;
}

} // namespace zellmar
