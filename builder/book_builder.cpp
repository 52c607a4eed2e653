#include "builder/book_builder.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "book/book.h"
#include "book/orientation.h"
#include "core/colour.h"
#include "core/report.h"
#include "core/winning_line.h"
#include "prover/prover.h"
#include "search/point_values.h"

namespace zellmar {

namespace {

bool lineLess(const Line& a, const Line& b) {
    if (a.size() != b.size()) return a.size() < b.size();
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x) return a[i].x < b[i].x;
        if (a[i].y != b[i].y) return a[i].y < b[i].y;
    }
    return false;
}

bool sameLine(const Line& a, const Line& b) {
    return a.size() == b.size() && !lineLess(a, b) && !lineLess(b, a);
}

bool pointLess(const Point a, const Point b) {
    return a.x != b.x ? a.x < b.x : a.y < b.y;
}

bool settled(Verdict v) {
    return v != Verdict::Unproved;
}

// Whether `line` (White's move last) is a reply inside a proof that its
// lines leave without Black's answer: on the proof's path up to Black's last
// move, and no line going on from it.
bool gapInProof(const SolveResult& proof, const Line& line) {
    const Line before(line.begin(), line.end() - 1);
    bool reached = false;
    for (const Line& l : proof.lines) {
        if (l.size() > line.size() && startsWith(l, line)) return false;
        reached = reached || startsWith(l, before);
    }
    return reached;
}

// The result at `moves` among results kept in the order of their moves, or none.
SolveResult* findResult(std::vector<SolveResult>& results, const Line& moves) {
    auto at =
        std::lower_bound(results.begin(), results.end(), moves,
                         [](const SolveResult& r, const Line& l) { return lineLess(r.moves, l); });
    return at != results.end() && sameLine(at->moves, moves) ? &*at : nullptr;
}

// The ancestor's result below which r is no longer wanted, or none.
SolveResult* supersededBy(const SolveResult& r, std::vector<SolveResult>& results) {
    for (size_t k = 1; k < r.moves.size(); ++k) {
        SolveResult* found = findResult(results, Line(r.moves.begin(), r.moves.begin() + k));
        if (!found) continue;
        SolveResult& above = *found;
        // Below a proof, an open result on a reply the proof's lines leave
        // without Black's answer (to the threat search, or not answered) is
        // the build's work on a gap: kept, so that the build goes on from it.
        if (above.verdict == Verdict::Proved && r.verdict == Verdict::Unproved &&
            gapInProof(above, r.moves))
            continue;
        if (settled(above.verdict)) return &above;
        if (!above.hasBest || above.best.x != r.moves[k].x || above.best.y != r.moves[k].y)
            return &above;
    }
    return nullptr;
}

void addCpu(SolveResult& r, int64_t tenths) {
    if (tenths > 0) r.cpuTenths = std::max<int64_t>(r.cpuTenths, 0) + tenths;
}

// The open work at and below `moves`, now proved by `proof`, is done: it
// leaves the results, and its time counts in the proof's.
void endOpenWork(std::vector<SolveResult>& results, const Line& moves, SolveResult& proof) {
    auto open = [&](const SolveResult& r) {
        return r.verdict == Verdict::Unproved && startsWith(r.moves, moves);
    };
    for (const SolveResult& r : results)
        if (open(r)) addCpu(proof, r.cpuTenths);
    std::erase_if(results, open);
}

bool replaces(const SolveResult& fresh, const SolveResult& old) {
    if (settled(old.verdict)) return false;
    if (settled(fresh.verdict)) return true;
    return fresh.budget.kind != old.budget.kind || fresh.budget.amount >= old.budget.amount;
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
    // A source names no result for the empty board (Black's first move is
    // always H8): such a result, `book solve --moves h8`'s, is not kept.
    if (result.moves.size() < 2) return;
    if (result.moves.size() % 2 == 1) {
        const Point move = result.moves.back();
        result.moves.pop_back();
        if (result.verdict == Verdict::Proved) {
            result.hasBest = false;
            result.tried.clear();
        } else {
            SolveResult* open = findResult(results, result.moves);
            if (!open || open->verdict != Verdict::Unproved || !(open->budget == result.budget) ||
                (open->hasBest && open->best.x == move.x && open->best.y == move.y))
                return;
            auto at = std::lower_bound(open->tried.begin(), open->tried.end(), move, pointLess);
            if (at != open->tried.end() && at->x == move.x && at->y == move.y) return;
            open->tried.insert(at, move);
            addCpu(*open, result.cpuTenths);
            return;
        }
    }
    // A proof below a proved position extends that proof: its lines join the
    // proof's lines (where the check a proof's lines end at has grown
    // stricter, the build proves the positions it no longer covers).
    if (result.verdict == Verdict::Proved) {
        for (SolveResult& above : results) {
            if (above.verdict != Verdict::Proved || above.moves.size() >= result.moves.size() ||
                !startsWith(result.moves, above.moves))
                continue;
            for (Line& l : result.lines)
                if (std::none_of(above.lines.begin(), above.lines.end(),
                                 [&](const Line& m) { return sameLine(m, l); }))
                    above.lines.push_back(std::move(l));
            addCpu(above, result.cpuTenths);
            endOpenWork(results, result.moves, above);
            return;
        }
    }
    // An open result that the results above would not keep is not taken: in
    // passing, it would end the work below it (such as a build's work on a
    // proof's gaps there).
    if (result.verdict != Verdict::Proved)
        if (SolveResult* above = supersededBy(result, results)) {
            addCpu(*above, result.cpuTenths);
            return;
        }
    auto sorted = [](const SolveResult& a, const SolveResult& b) {
        return lineLess(a.moves, b.moves);
    };
    auto at = std::lower_bound(results.begin(), results.end(), result, sorted);
    const bool same = at != results.end() && !lineLess(result.moves, at->moves);
    if (same && !replaces(result, *at)) {
        addCpu(*at, result.cpuTenths);
        return;
    }
    if (result.verdict == Verdict::Proved) {
        // A new proof ends the open work at and below it (kept below an
        // older proof only on the gaps the build works on).
        endOpenWork(results, result.moves, result);
        results.insert(std::lower_bound(results.begin(), results.end(), result, sorted),
                       std::move(result));
    } else if (same) {
        addCpu(result, at->cpuTenths); // the open work it goes on from
        *at = std::move(result);
    } else {
        results.insert(at, std::move(result));
    }
    std::vector<SolveResult*> over;
    for (const SolveResult& r : results) over.push_back(supersededBy(r, results));
    // A result that leaves hands its time to the one above that ended it,
    // deepest first, so that time passed to a leaving result goes on up.
    for (size_t i = results.size(); i-- > 0;)
        if (over[i]) addCpu(*over[i], results[i].cpuTenths);
    std::vector<SolveResult> kept;
    for (size_t i = 0; i < results.size(); ++i)
        if (!over[i]) kept.push_back(std::move(results[i]));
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

namespace {

// Black's other moves in an open position that a build tries next.
std::vector<Point> alternativeMoves(const SolveResult& open) {
    prover::ProverOptions options;
    options.hashMegabytes = 1;
    prover::Prover prover(options);
    prover::Board b = boardAfter(open.moves);
    const prover::NodeView view = prover.examine(b, prover::kBlack);
    std::vector<Point> out;
    if (view.kind != prover::NodeView::Moves) return out;
    int taken = 0;
    for (const int cell : view.children) {
        const Point p{prover::xOf(cell), prover::yOf(cell)};
        if (open.hasBest && p.x == open.best.x && p.y == open.best.y) continue;
        if (++taken > kAlternativeMoves) break;
        if (!std::binary_search(open.tried.begin(), open.tried.end(), p, pointLess))
            out.push_back(p);
    }
    return out;
}

// The uncovered positions below each first answer, one list per answer,
// walked `jobs` at a time.
std::vector<std::vector<Line>> uncoveredBelow(const Book& book, const std::vector<Line>& starts,
                                              size_t maxStones, const FrontierWalk& walk) {
    std::vector<std::vector<Line>> found(starts.size());
    std::atomic<size_t> next{0};
    std::mutex heard;
    auto work = [&] {
        for (size_t i; (i = next++) < starts.size();) {
            VerifyOptions options;
            options.cache = walk.cache;
            options.maxStones = maxStones;
            // A walk below one answer shares its White turns out instead.
            if (starts.size() == 1) options.jobs = walk.jobs;
            options.uncovered = [&found, i](const Line& l) {
                found[i].push_back(l);
                return true;
            };
            const VerifyCounts counts = verifyBelow(book, starts[i], options);
            if (walk.walked) {
                std::lock_guard<std::mutex> lock(heard);
                walk.walked(starts[i][1], counts);
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < std::max(1, walk.jobs); ++t) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
    return found;
}

} // namespace

std::vector<Line> bookFrontier(const BookFile& file, const Budget& budget, int maxStones,
                               const Line& from, const FrontierWalk& walk) {
    const size_t limit = maxStones > 0 ? static_cast<size_t>(maxStones) : 0;
    auto wanted = [&](const Line& l) {
        return l.size() <= limit && startsWith(l, from) && !fiveHolder(positionAfter(l));
    };
    // The book as the program would load it.
    Book book;
    std::vector<uint8_t> bytes;
    BookSourceError error;
    SilentReporter quiet;
    if (compileBookSource(bookFileText(file), bytes, error))
        book.build(BookInput::ofBytesSized(std::move(bytes)), quiet);
    // An open result whose position the book's lines below it win already
    // (proofs of the replies to its best move) needs no more work.
    auto coveredByTheBook = [&](const Line& moves) {
        VerifyOptions options;
        options.cache = walk.cache;
        options.jobs = walk.jobs;
        bool open = false;
        options.uncovered = [&open](const Line&) {
            open = true;
            return false;
        };
        verifyBelow(book, moves, options);
        return !open;
    };

    std::vector<Line> items;
    std::set<std::string> resultAt; // positions whose result is not to be solved again
    for (const SolveResult& r : file.results) {
        const bool smaller = r.verdict == Verdict::Unproved && r.budget.kind == budget.kind &&
                             r.budget.amount < budget.amount;
        if (smaller) {
            if (wanted(r.moves) && !coveredByTheBook(r.moves)) items.push_back(r.moves);
            continue;
        }
        resultAt.insert(positionKey(r.moves));
        // Black's other moves are kept only beside an open result of the same
        // budget (mergeResult), so only there are they tried.
        if (r.verdict != Verdict::Unproved || !(r.budget == budget)) continue;
        if (r.moves.size() + 1 > limit || !startsWith(r.moves, from) || coveredByTheBook(r.moves))
            continue;
        for (const Point p : alternativeMoves(r)) {
            Line next = r.moves;
            next.push_back(p);
            if (wanted(next)) items.push_back(next);
        }
    }

    // The book walked below each first answer.
    const std::vector<Point> order = answersInBuildOrder();
    std::vector<Line> starts;
    for (const Point a : order) {
        if (from.size() >= 2 && (from[1].x != a.x || from[1].y != a.y)) continue;
        // Below a longer `from`, from its last position with Black to move.
        Line start = from.size() >= 2 ? Line(from.begin(), from.end() - from.size() % 2) : Line{};
        if (start.empty()) start = {{7, 7}, a};
        starts.push_back(start);
    }
    for (const std::vector<Line>& found : uncoveredBelow(book, starts, limit, walk))
        for (const Line& l : found)
            if (wanted(l) && !resultAt.count(positionKey(l))) items.push_back(l);

    auto rank = [&](const Line& l) {
        if (l.size() < 2) return -1;
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i].x == l[1].x && order[i].y == l[1].y) return static_cast<int>(i);
        return static_cast<int>(order.size());
    };
    std::sort(items.begin(), items.end(), [&](const Line& a, const Line& b) {
        if (a.size() != b.size()) return a.size() < b.size();
        if (rank(a) != rank(b)) return rank(a) < rank(b);
        return lineLess(a, b);
    });
    std::vector<Line> out;
    std::set<std::string> seen;
    for (Line& l : items)
        if (seen.insert(positionKey(l)).second) out.push_back(std::move(l));
    return out;
}

} // namespace zellmar
