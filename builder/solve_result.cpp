/*
 * Writes search results as book-source text and reads them back. solveResultText prints a marker
 * line (verdict, position, key=value fields) followed by the result's move lines.
 * parseSolveResults goes line by line and uses parseMarker to tell markers from other lines: each
 * marker opens a new result, and the move lines after it are appended to that result until the
 * next marker. The lines= count a marker declares is checked when the next marker arrives and once
 * more at the end of the text.
 */
#include "builder/solve_result.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <sstream>

#include "core/report.h"
#include "core/text_file.h"

namespace zellmar {

namespace {

const char* verdictWord(Verdict v) {
    // Unproved breaks out to the final return, so a value matching none of the cases also reads as
    // unproved.
    switch (v) {
    case Verdict::Proved: return "proved";
    case Verdict::Disproved: return "disproved";
    case Verdict::Unproved: break;
    }
    return "unproved";
}

// Digits only, at most `limit`.
bool wholeNumber(const std::string& text, uint64_t limit, uint64_t& out) {
    // For an unsigned type from_chars takes no sign and no leading space, and stop == end rejects
    // trailing text. So "", "-1" and "12a" fail, and so does "10" with a limit of 9.
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && stop == end && out <= limit;
}

// Reads "# <verdict> <moves> key=value ..." into r, and its lines= into
// `lines` (-1 without one); false with why otherwise. Lines that are not
// markers give false with an empty why.
bool parseMarker(const std::string& line, SolveResult& r, int64_t& lines, std::string& why) {
    // A line whose first two words are not "#" and a verdict returns false before `why` is
    // written; the caller takes that as "not a marker". A false return after this point has
    // already set r.verdict.
    std::istringstream in(line);
    std::string hash, word;
    in >> hash >> word;
    if (hash != "#") return false;
    if (word == "proved")
        r.verdict = Verdict::Proved;
    else if (word == "unproved")
        r.verdict = Verdict::Unproved;
    else if (word == "disproved")
        r.verdict = Verdict::Disproved;
    else
        return false;
    std::string movesText, token;
    bool budget = false;
    lines = -1;
    // Tokens without '=' are the moves of the position, gathered and parsed after the loop, so
    // moves and fields may come in any order on the line.
    while (in >> token) {
        const size_t eq = token.find('=');
        if (eq == std::string::npos) {
            movesText += ' ' + token;
            continue;
        }
        const std::string key = token.substr(0, eq), value = token.substr(eq + 1);
        // Proof numbers may be any 64-bit count; the rest are 32-bit.
        const uint64_t limit =
            key == "proof" || key == "disproof" || key == "lines" ? UINT64_MAX : UINT32_MAX;
        uint64_t n = 0;
        if (key == "best") {
            // best=none leaves hasBest false; solveResultText writes it for an unproved result
            // without a best move.
            if (value == "none") continue;
            Line p;
            // Any message from parseMoveList is replaced here, and a value holding two or more
            // points is rejected as well.
            if (!parseMoveList(value, p, why) || p.size() != 1) {
                why = "best=" + shortQuote(value) + " is not a point";
                return false;
            }
            r.hasBest = true;
            r.best = p[0];
        } else if (key == "tried") {
            Line points;
            // The list is written comma-separated, so commas become spaces for parseMoveList; an
            // empty list is an error.
            std::string list = value;
            std::replace(list.begin(), list.end(), ',', ' ');
            if (!parseMoveList(list, points, why) || points.empty()) {
                why = "tried=" + shortQuote(value) + " is not a list of points";
                return false;
            }
            r.tried = points;
        } else if (key == "cpu") {
            // Exactly one digit must follow the dot: "12.3" gives 123 tenths, while "12", "12.34"
            // and ".5" fail. The whole part is at most UINT32_MAX, so whole * 10 + tenth fits in
            // int64_t.
            const size_t dot = value.find('.');
            uint64_t whole = 0, tenth = 0;
            if (dot == std::string::npos || dot + 2 != value.size() ||
                !wholeNumber(value.substr(0, dot), UINT32_MAX, whole) ||
                !wholeNumber(value.substr(dot + 1), 9, tenth)) {
                why = "cpu=" + shortQuote(value) + " is not seconds with one decimal";
                return false;
            }
            r.cpuTenths = static_cast<int64_t>(whole * 10 + tenth);
        } else if (key != "proof" && key != "disproof" && key != "nodes" && key != "time" &&
                   key != "tree" && key != "lines") {
            continue; // room for later fields
        } else if (!wholeNumber(value, limit, n)) {
            why = format("%s=%s is not a whole number from 0 to %llu", key.c_str(),
                         shortQuote(value).c_str(), static_cast<unsigned long long>(limit));
            return false;
        } else if (key == "proof") {
            r.proof = n;
        } else if (key == "disproof") {
            r.disproof = n;
        } else if (key == "tree") {
            r.tree = static_cast<uint32_t>(n);
        } else if (key == "lines") {
            // The count is clamped to INT64_MAX so that it stays non-negative; -1 is kept to mean
            // that no lines= was given.
            lines = static_cast<int64_t>(std::min<uint64_t>(n, INT64_MAX));
        } else {
            // nodes= and time= both set the budget, so when both appear the later token wins.
            r.budget = {key == "nodes" ? Budget::Nodes : Budget::Seconds, static_cast<uint32_t>(n)};
            budget = true;
        }
    }
    // The position must be a legal book line, and a budget is required; every other field is
    // optional.
    if (!parseMoveList(movesText, r.moves, why)) return false;
    why = bookLineProblem(r.moves);
    if (!why.empty()) return false;
    if (!budget) {
        why = "the marker names no budget (nodes=N or time=S)";
        return false;
    }
    // The builder looks Black's tried moves up in board order, once each, and
    // never counts the result's own best among them.
    auto less = [](Point a, Point b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
    auto same = [](Point a, Point b) { return a.x == b.x && a.y == b.y; };
    // Sorting by x and then y puts equal points next to each other, which std::unique needs
    // because it removes only adjacent repeats.
    std::sort(r.tried.begin(), r.tried.end(), less);
    r.tried.erase(std::unique(r.tried.begin(), r.tried.end(), same), r.tried.end());
    if (r.hasBest)
        r.tried.erase(std::remove_if(r.tried.begin(), r.tried.end(),
                                     [&](Point t) { return same(t, r.best); }),
                      r.tried.end());
    // Each tried move, and the best move, must extend the position to a legal book line; the error
    // names the field at fault.
    for (const Point t : r.tried) {
        Line line = r.moves;
        line.push_back(t);
        why = bookLineProblem(line);
        if (!why.empty()) {
            why = "tried=" + sourceMoves({t}) + ": " + why;
            return false;
        }
    }
    if (r.hasBest) {
        Line line = r.moves;
        line.push_back(r.best);
        why = bookLineProblem(line);
        if (!why.empty()) {
            why = "best=" + sourceMoves({r.best}) + ": " + why;
            return false;
        }
    }
    return true;
}

} // namespace

std::string Budget::text() const {
    // This is the same key=value form that parseMarker reads back as a budget.
    return format(kind == Nodes ? "nodes=%u" : "time=%u", amount);
}

std::string solveResultText(const SolveResult& r) {
    // Field order: verdict and moves first; best, proof and disproof only when unproved; budget
    // and tree always; lines= only when proved; tried when non-empty; cpu when known.
    std::string out = std::string("# ") + verdictWord(r.verdict) + ' ' + sourceMoves(r.moves);
    if (r.verdict == Verdict::Unproved)
        out += format(" best=%s proof=%" PRIu64 " disproof=%" PRIu64,
                      r.hasBest ? sourceMoves({r.best}).c_str() : "none", r.proof, r.disproof);
    out += ' ' + r.budget.text() + format(" tree=%u", r.tree);
    // This count equals the lines written below the marker, which parseSolveResults checks on
    // reading.
    if (r.verdict == Verdict::Proved) out += format(" lines=%zu", r.lines.size());
    if (!r.tried.empty()) {
        out += " tried=";
        for (size_t i = 0; i < r.tried.size(); ++i) {
            if (i) out += ',';
            out += sourceMoves({r.tried[i]});
        }
    }
    if (r.cpuTenths >= 0)
        out += format(" cpu=%lld.%lld", static_cast<long long>(r.cpuTenths / 10),
                      static_cast<long long>(r.cpuTenths % 10));
    out += '\n';
    for (const Line& line : r.lines) out += sourceMoves(line) + '\n';
    return out;
}

bool parseSolveResults(const std::string& text, std::vector<std::string>& preamble,
                       std::vector<SolveResult>& results, BookSourceError& error) {
    // declared and markerLine belong to the latest result, so a wrong count is reported at its
    // marker line rather than where the shortfall is found.
    int number = 0;
    int markerLine = 0;
    int64_t declared = -1; // the last marker's lines=
    // Whether the result above holds as many lines as its marker says.
    auto counted = [&] {
        // Before any result, or when the marker had no lines=, every count passes; as written
        // here, unproved and disproved markers carry no lines=.
        if (results.empty() || declared < 0 ||
            static_cast<size_t>(declared) == results.back().lines.size())
            return true;
        error = {markerLine, format("lines=%lld, but the result holds %zu",
                                    static_cast<long long>(declared), results.back().lines.size())};
        return false;
    };
    for (std::string line : textLines(text)) {
        ++number;
        // All of a line's carriage returns go, not just one of "\r\n": the
        // source written back must read as itself.
        while (!line.empty() && line.back() == '\r') line.pop_back();

        SolveResult r;
        std::string why;
        int64_t lines = -1;
        // A new marker first has the previous result's count checked, and only then is appended.
        if (parseMarker(line, r, lines, why)) {
            if (!counted()) return false;
            results.push_back(std::move(r));
            markerLine = number;
            declared = lines;
            continue;
        }
        // A non-empty `why` means the line began with "#" and a verdict but the rest was faulty,
        // so it is an error rather than a comment.
        if (!why.empty()) {
            error = {number, why};
            return false;
        }
        Line moves;
        // Text from the first '#' onward is dropped before the moves are parsed.
        if (!parseMoveList(line.substr(0, line.find('#')), moves, why)) {
            error = {number, why};
            return false;
        }
        if (!moves.empty()) {
            why = bookLineProblem(moves);
            if (!why.empty()) {
                error = {number, why};
                return false;
            }
        }
        // Before the first marker every line goes to the preamble as written, though move lines
        // there are still validated first.
        if (results.empty()) {
            preamble.push_back(line);
            continue;
        }
        // After a marker, blank lines and comment-only lines are dropped.
        if (moves.empty()) continue;
        // For example, under a marker for h8 i9, a line beginning h8 h9 is rejected.
        if (!startsWith(moves, results.back().moves)) {
            error = {number, "the line does not start with the position of the result above it"};
            return false;
        }
        results.back().lines.push_back(std::move(moves));
    }
    // The last result is counted here, since no later marker triggers its check.
    return counted();
}

} // namespace zellmar
