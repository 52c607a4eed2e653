#include "builder/book_builder.h"

#include <algorithm>
#include <map>
#include <set>

#include "book/orientation.h"
#include "core/colour.h"
#include "core/winning_line.h"
#include "search/point_values.h"

namespace zellmar {

namespace {


std::string lineKey(const Line& line, size_t length) {
    std::string key;
    for (size_t i = 0; i < length; ++i) key += static_cast<char>(line[i].x * 15 + line[i].y + 1);
    return key;
}

std::string lineKey(const Line& line) {
    return lineKey(line, line.size());
}

bool lineLess(const Line& a, const Line& b) {
    if (a.size() != b.size()) return a.size() < b.size();
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x) return a[i].x < b[i].x;
        if (a[i].y != b[i].y) return a[i].y < b[i].y;
    }
    return false;
}

bool startsWith(const Line& line, const Line& prefix) {
    if (line.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (line[i].x != prefix[i].x || line[i].y != prefix[i].y) return false;
    return true;
}

bool settled(Verdict v) {
    return v != Verdict::Unproved;
}

// Whether a result r is still wanted below its ancestors' results.
bool stillWanted(const SolveResult& r, const std::map<std::string, const SolveResult*>& byKey) {
    for (size_t k = 1; k < r.moves.size(); ++k) {
        auto it = byKey.find(lineKey(r.moves, k));
        if (it == byKey.end()) continue;
        const SolveResult& above = *it->second;
        if (settled(above.verdict)) return false;
        if (!above.hasBest || above.best.x != r.moves[k].x || above.best.y != r.moves[k].y)
            return false;
    }
    return true;
}

bool replaces(const SolveResult& fresh, const SolveResult& old) {
    if (settled(old.verdict)) return false;
    if (settled(fresh.verdict)) return true;
    return fresh.budget.kind != old.budget.kind || fresh.budget.amount >= old.budget.amount;
}

// Every line of the book: the preamble's move lines and the results' lines.
std::vector<Line> allLines(const BookFile& file) {
    std::vector<Line> lines;
    for (const std::string& text : file.preamble) {
        Line moves;
        std::string why;
        if (parseMoveList(text.substr(0, text.find('#')), moves, why) && !moves.empty())
            lines.push_back(moves);
    }
    for (const SolveResult& r : file.results)
        for (const Line& l : r.lines) lines.push_back(l);
    return lines;
}

} // namespace

std::string positionKey(const Line& line) {
    std::string best;
    for (int t = 1; t <= kOrientations; ++t) {
        std::vector<int> stones;
        for (size_t i = 0; i < line.size(); ++i) {
            const Point p = orient(line[i], t);
            stones.push_back(static_cast<int>(i % 2) * 256 + p.x * 15 + p.y);
        }
        std::sort(stones.begin(), stones.end());
        std::string key;
        for (int s : stones) {
            key += static_cast<char>(s >> 8);
            key += static_cast<char>(s & 0xff);
        }
        if (t == 1 || key < best) best = key;
    }
    return best;
}

std::vector<Point> nearReplies(const Line& line) {
    // The book answers every first answer of its eighth.
    if (line.size() == 1) {
        std::vector<Point> out;
        for (int x = 0; x < kBoardSize; ++x)
            for (int y = 0; y < kBoardSize; ++y)
                if (inBookOctant({x, y})) out.push_back({x, y});
        return out;
    }
    const Position pos = positionAfter(line);
    Candidates candidates;
    selectCandidates(pos, whitechess, kDefaultWidth, candidates);
    std::vector<Point> out;
    for (int i = 0; i < candidates.count; ++i) out.push_back({candidates.x[i], candidates.y[i]});
    return out;
}

bool parseBookFile(const std::string& text, BookFile& file, BookSourceError& error) {
    file = {};
    std::vector<SolveResult> results;
    if (!parseSolveResults(text, file.preamble, results, error)) return false;
    while (!file.preamble.empty() &&
           file.preamble.back().find_first_not_of(" \t") == std::string::npos)
        file.preamble.pop_back();
    for (SolveResult& r : results) mergeResult(file, std::move(r));
    return true;
}

std::string bookFileText(const BookFile& file) {
    std::string out;
    for (const std::string& line : file.preamble) out += line + '\n';
    for (const SolveResult& r : file.results) {
        if (!out.empty()) out += '\n';
        out += solveResultText(r);
    }
    return out;
}

void mergeResult(BookFile& file, SolveResult result) {
    auto& results = file.results;
    auto at = std::lower_bound(
        results.begin(), results.end(), result,
        [](const SolveResult& a, const SolveResult& b) { return lineLess(a.moves, b.moves); });
    if (at != results.end() && !lineLess(result.moves, at->moves)) {
        if (replaces(result, *at)) *at = std::move(result);
    } else {
        results.insert(at, std::move(result));
    }
    std::map<std::string, const SolveResult*> byKey;
    for (const SolveResult& r : results) byKey[lineKey(r.moves)] = &r;
    std::vector<bool> keep;
    for (const SolveResult& r : results) keep.push_back(stillWanted(r, byKey));
    std::vector<SolveResult> kept;
    for (size_t i = 0; i < results.size(); ++i)
        if (keep[i]) kept.push_back(std::move(results[i]));
    results = std::move(kept);
}

std::set<std::string> provedPositions(const BookFile& file) {
    std::set<std::string> out;
    for (const SolveResult& r : file.results) {
        if (r.verdict != Verdict::Proved) continue;
        out.insert(positionKey(r.moves));
        for (const Line& l : r.lines)
            for (size_t k = r.moves.size(); k <= l.size(); ++k)
                out.insert(positionKey(Line(l.begin(), l.begin() + k)));
    }
    return out;
}

std::vector<Line> bookFrontier(const BookFile& file, const Budget& budget, int maxStones,
                               const Line& from) {
    const size_t limit = maxStones > 0 ? static_cast<size_t>(maxStones) : 0;
    std::set<std::string> settledAt; // lines of proved or disproved results
    std::set<std::string> resultAt;  // lines of any result
    const std::set<std::string> coveredPos = provedPositions(file);
    std::vector<Line> items;
    for (const SolveResult& r : file.results) {
        resultAt.insert(lineKey(r.moves));
        if (settled(r.verdict)) settledAt.insert(lineKey(r.moves));
        if (r.verdict == Verdict::Unproved && r.budget.kind == budget.kind &&
            r.budget.amount < budget.amount && r.moves.size() <= limit)
            items.push_back(r.moves);
    }
    auto underProof = [&](const Line& line) {
        for (size_t k = 1; k <= line.size(); ++k)
            if (settledAt.count(lineKey(line, k))) return true;
        return false;
    };

    // Every position of the book, with the points played after it.
    std::map<std::string, std::pair<Line, std::set<std::pair<int, int>>>> nodes;
    std::set<std::string> knownPos;    // Black-to-move positions the book holds
    std::set<std::string> answeredPos; // those of them with an answer or a result
    for (const Line& l : allLines(file)) {
        for (size_t k = 1; k <= l.size(); ++k) {
            auto& node = nodes[lineKey(l, k)];
            if (node.first.empty()) node.first.assign(l.begin(), l.begin() + k);
            if (k < l.size()) node.second.insert({l[k].x, l[k].y});
            if (k % 2 == 0) knownPos.insert(positionKey(node.first));
            if (k % 2 == 0 && k < l.size()) answeredPos.insert(positionKey(node.first));
        }
    }
    for (const SolveResult& r : file.results) {
        knownPos.insert(positionKey(r.moves));
        answeredPos.insert(positionKey(r.moves));
    }

    for (const auto& [key, node] : nodes) {
        const Line& line = node.first;
        if (underProof(line) || coveredPos.count(positionKey(line))) continue;
        // A finished game has nothing left to solve, nor replies to answer.
        if (fiveHolder(positionAfter(line))) continue;
        if (line.size() % 2 == 0) {
            if (node.second.empty() && !resultAt.count(key) && line.size() <= limit &&
                !answeredPos.count(positionKey(line)))
                items.push_back(line);
            continue;
        }
        if (line.size() + 1 > limit) continue;
        if (!startsWith(line, from) && !(line.size() + 1 == from.size() && startsWith(from, line)))
            continue;
        for (const Point w : nearReplies(line)) {
            if (node.second.count({w.x, w.y})) continue;
            Line next = line;
            next.push_back(w);
            const std::string pos = positionKey(next);
            if (!knownPos.count(pos) && !coveredPos.count(pos) && !fiveHolder(positionAfter(next)))
                items.push_back(next);
        }
    }

    std::erase_if(items, [&](const Line& l) { return !startsWith(l, from); });
    std::sort(items.begin(), items.end(), lineLess);
    std::vector<Line> out;
    std::set<std::string> seen;
    for (Line& l : items)
        if (seen.insert(positionKey(l)).second) out.push_back(std::move(l));
    return out;
}

} // namespace zellmar
