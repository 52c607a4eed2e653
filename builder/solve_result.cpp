#include "builder/solve_result.h"

#include <cstdlib>
#include <sstream>

#include "core/report.h"
#include "core/text_file.h"

namespace zellmar {

namespace {

const char* verdictWord(Verdict v) {
    switch (v) {
    case Verdict::Proved: return "proved";
    case Verdict::Disproved: return "disproved";
    case Verdict::Unproved: break;
    }
    return "unproved";
}

bool startsWith(const Line& line, const Line& prefix) {
    if (line.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (line[i].x != prefix[i].x || line[i].y != prefix[i].y) return false;
    return true;
}

bool wholeNumber(const std::string& text, uint32_t limit, uint32_t& out) {
    if (text.empty() || text.size() > 10) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    if (v > limit) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

// Reads "# <verdict> <moves> key=value ..." into r; false with why otherwise.
// Lines that are not markers give false with an empty why.
bool parseMarker(const std::string& line, SolveResult& r, std::string& why) {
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
    while (in >> token) {
        const size_t eq = token.find('=');
        if (eq == std::string::npos) {
            movesText += ' ' + token;
            continue;
        }
        const std::string key = token.substr(0, eq), value = token.substr(eq + 1);
        uint32_t n = 0;
        if (key == "best") {
            if (value == "none") continue;
            Line p;
            if (!parseMoveList(value, p, why) || p.size() != 1) {
                why = "best=" + shortQuote(value) + " is not a point";
                return false;
            }
            r.hasBest = true;
            r.best = p[0];
        } else if (key != "proof" && key != "disproof" && key != "nodes" && key != "time" &&
                   key != "tree" && key != "lines") {
            continue; // room for later fields
        } else if (!wholeNumber(value, 0xffffffffu, n)) {
            why = key + "=" + shortQuote(value) + " is not a whole number";
            return false;
        } else if (key == "proof") {
            r.proof = static_cast<int>(n);
        } else if (key == "disproof") {
            r.disproof = static_cast<int>(n);
        } else if (key == "tree") {
            r.tree = n;
        } else if (key == "nodes" || key == "time") {
            r.budget = {key == "nodes" ? Budget::Nodes : Budget::Seconds, n};
            budget = true;
        }
    }
    if (!parseMoveList(movesText, r.moves, why)) return false;
    why = bookLineProblem(r.moves);
    if (!why.empty()) return false;
    if (!budget) {
        why = "the marker names no budget (nodes=N or time=S)";
        return false;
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
    return format(kind == Nodes ? "nodes=%u" : "time=%u", amount);
}

std::string solveResultText(const SolveResult& r) {
    std::string out = std::string("# ") + verdictWord(r.verdict) + ' ' + sourceMoves(r.moves);
    if (r.verdict == Verdict::Unproved)
        out += format(" best=%s proof=%d disproof=%d",
                      r.hasBest ? sourceMoves({r.best}).c_str() : "none", r.proof, r.disproof);
    out += ' ' + r.budget.text() + format(" tree=%u", r.tree);
    if (r.verdict == Verdict::Proved) out += format(" lines=%zu", r.lines.size());
    out += '\n';
    for (const Line& line : r.lines) out += sourceMoves(line) + '\n';
    return out;
}

bool parseSolveResults(const std::string& text, std::vector<std::string>& preamble,
                       std::vector<SolveResult>& results, BookSourceError& error) {
    int number = 0;
    for (std::string line : textLines(text)) {
        ++number;
        // All of a line's carriage returns go, not just one of "\r\n": the
        // source written back must read as itself.
        while (!line.empty() && line.back() == '\r') line.pop_back();

        SolveResult r;
        std::string why;
        if (parseMarker(line, r, why)) {
            results.push_back(std::move(r));
            continue;
        }
        if (!why.empty()) {
            error = {number, why};
            return false;
        }
        Line moves;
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
        if (results.empty()) {
            preamble.push_back(line);
            continue;
        }
        if (moves.empty()) continue;
        if (!startsWith(moves, results.back().moves)) {
            error = {number, "the line does not start with the position of the result above it"};
            return false;
        }
        results.back().lines.push_back(std::move(moves));
    }
    return true;
}

} // namespace zellmar
