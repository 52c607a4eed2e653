/*
 * Reads and writes game records as .psq files or as plain move lists. readGameRecord drops a UTF-8
 * byte-order mark and sends a text whose first line starts with "Piskvorky" to readPsq. Any other
 * text is parsed line by line as move lists. Both paths collect moves through addMove, which
 * refuses a repeated point, and every error carries a 1-based line number. The writers produce
 * either form from a list of points, and recordFormatFor picks the form from the end of a file
 * name.
 */
#include "core/game_files.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <sstream>
#include <string_view>

#include "core/point_text.h"
#include "core/report.h"
#include "core/text_file.h"

namespace zellmar {

namespace {

// Lines ended by "\n", "\r\n" or a lone "\r" (old Mac editors).
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // A "\r\n" pair counts as one end, so "a\r\nb" gives two lines. "a\n\nb" still gives an
        // empty middle line, and a final line end adds no empty last line.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    // Only spaces and tabs are trimmed; a line of nothing else gives "".
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// "x,y" or "x,y,time" with whole numbers; false for anything else.
bool moveLine(const std::string& line, int& x, int& y) {
    std::vector<long> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, ',')) {
        field = trim(field);
        long value = 0;
        const char* end = field.data() + field.size();
        const auto [stop, error] = std::from_chars(field.data(), end, value);
        // Each field must be a whole number of at most nine characters, which keeps the int casts
        // below in range. from_chars accepts a leading minus but no plus sign, and "7a" fails
        // because stop falls short of end.
        if (field.empty() || field.size() > 9 || error != std::errc() || stop != end) return false;
        fields.push_back(value);
    }
    // getline yields no empty last field, so a trailing comma such as "8,8," is checked
    // separately. An empty line yields no fields and fails on the count before line.back() is
    // reached.
    if (fields.size() < 2 || fields.size() > 3 || line.back() == ',') return false;
    x = static_cast<int>(fields[0]);
    y = static_cast<int>(fields[1]);
    return true;
}

bool isNumber(const std::string& s) {
    // Digits only, with no sign, so "-1" is not a number here.
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// A line after the moves that the manager writes (engine names, "-1").
bool trailerLine(const std::string& line) {
    const std::string t = trim(line);
    if (t.empty()) return true;
    // A line is a trailer when it is blank, does not start with a digit, or has no comma. So "-1"
    // and an engine name pass, but "3,4" does not.
    return !std::isdigit(static_cast<unsigned char>(t[0])) || t.find(',') == std::string::npos;
}

bool addMove(std::vector<Point>& moves, Point p, int line, GameFileError& error) {
    // The scan is linear per move, which is fine within a 225-point board. The reported move
    // number is 1-based, so a third move that repeats the first says "taken by move 1".
    for (size_t i = 0; i < moves.size(); ++i) {
        if (moves[i].x == p.x && moves[i].y == p.y) {
            error.line = line;
            error.what = pointText(p.x, p.y);
            error.what += " is already taken by move " + std::to_string(i + 1);
            return false;
        }
    }
    moves.push_back(p);
    return true;
}

} // namespace

bool readPsq(const std::string& text, std::vector<Point>& moves, GameFileError& error) {
    moves.clear();
    const std::vector<std::string> lines = splitLines(text);
    // rfind with position 0 only tests whether the trimmed line starts with "Piskvorky".
    if (lines.empty() || trim(lines[0]).rfind("Piskvorky", 0) != 0) {
        error = {1, "not a Piskvorky game record"};
        return false;
    }
    int width = 0, height = 0;
    const std::string header = trim(lines[0]);
    // Only the two sizes are matched, so "Piskvorky 15x15, 11:11, 0" gives 15 and 15 and the rest
    // is ignored.
    if (std::sscanf(header.c_str(), "Piskvorky %dx%d", &width, &height) != 2) {
        error = {1, "the header does not give the board size"};
        return false;
    }
    if (width != kBoardSize || height != kBoardSize) {
        error = {1, "the board is " + std::to_string(width) + "x" + std::to_string(height) +
                        ", not 15x15"};
        return false;
    }
    size_t i = 1;
    // Moves are read until the first line that is not "x,y" or "x,y,time"; the checks below judge
    // everything from there on.
    for (; i < lines.size(); ++i) {
        int x = 0, y = 0;
        if (!moveLine(lines[i], x, y)) break;
        const int number = static_cast<int>(i) + 1;
        // The file counts from 1 and points are stored from 0, so "8,8" becomes (7,7).
        if (x < 1 || x > kBoardSize || y < 1 || y > kBoardSize) {
            error = {number, "the point " + std::to_string(x) + "," + std::to_string(y) +
                                 " is off the board"};
            return false;
        }
        if (!addMove(moves, {x - 1, y - 1}, number, error)) return false;
    }
    // The manager writes the engines' names before any closing number: a
    // bare number right after the moves is a move line cut short.
    if (i < lines.size() && isNumber(trim(lines[i]))) {
        error = {static_cast<int>(i) + 1,
                 "the move " + shortQuote(trim(lines[i])) + " is cut short (x,y,time)"};
        return false;
    }
    // Every remaining line must be a trailer; for example, "3,4" after an engine name is refused.
    for (; i < lines.size(); ++i) {
        if (!trailerLine(lines[i])) {
            error = {static_cast<int>(i) + 1, "not a move: " + shortQuote(lines[i])};
            return false;
        }
    }
    return true;
}

bool readGameRecord(const std::string& withMark, std::vector<Point>& moves, GameFileError& error) {
    // Editors on other systems start UTF-8 text files with a byte-order mark.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    const std::string text =
        withMark.starts_with(kByteOrderMark) ? withMark.substr(kByteOrderMark.size()) : withMark;
    // Only the text before the first "\n" is tested; with no "\n" the whole text is the first
    // line.
    if (trim(text.substr(0, text.find('\n'))).rfind("Piskvorky", 0) == 0)
        return readPsq(text, moves, error);
    moves.clear();
    const std::vector<std::string> lines = splitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::vector<Point> lineMoves;
        std::string why;
        // One line may hold several moves. A repeat is reported at the line where it appears, even
        // when the earlier move came from another line.
        if (!parseMoveList(lines[i], lineMoves, why)) {
            error = {static_cast<int>(i) + 1, why};
            return false;
        }
        for (const Point& p : lineMoves)
            if (!addMove(moves, p, static_cast<int>(i) + 1, error)) return false;
    }
    return true;
}

std::string writePsq(const std::vector<Point>& moves) {
    // The header is fixed and every move is written with time 0, turned back to 1-based
    // coordinates.
    std::string out = "Piskvorky 15x15, 11:11, 0\n";
    for (const Point& p : moves)
        out += std::to_string(p.x + 1) + "," + std::to_string(p.y + 1) + ",0\n";
    return out;
}

std::string writeMoveText(const std::vector<Point>& moves) {
    std::string out;
    for (const Point& p : moves) {
        if (!out.empty()) out += ' ';
        out += pointText(p.x, p.y);
    }
    // The text always ends with a line end, so an empty game gives "\n".
    out += '\n';
    return out;
}

RecordFormat recordFormatFor(const std::string& fileName) {
    constexpr std::string_view kPsq = ".psq";
    // A name shorter than ".psq" cannot end with it.
    if (fileName.size() < kPsq.size()) return RecordFormat::MoveText;
    const std::string end = fileName.substr(fileName.size() - kPsq.size());
    // The comparison ignores case, so "GAME.PSQ" also gives Psq.
    for (size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(end[i])) != kPsq[i])
            return RecordFormat::MoveText;
    return RecordFormat::Psq;
}

std::string writeRecord(RecordFormat format, const std::vector<Point>& moves) {
    return format == RecordFormat::Psq ? writePsq(moves) : writeMoveText(moves);
}

} // namespace zellmar
