#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>

#include "builder/book_builder.h"
#include "builder/book_verify.h"
#include "builder/line.h"
#include "cli/book_budget.h"
#include "cli/commands.h"
#include "cli/output_file.h"
#include "cli/progress_line.h"
#include "cli/solve_process.h"
#include "cli/source_lock.h"
#include "core/atomic_file.h"
#include "core/point_text.h"
#include "core/report.h"
#include "core/text_file.h"

namespace zellmar {

namespace {

constexpr int kDefaultDepth = 4;
constexpr int kMaxJobs = 64;
constexpr int kExitFailed = 1; // a unit, a write or the lock failed

bool sameLine(const Line& a, const Line& b) {
    return sourceMoves(a) == sourceMoves(b);
}

bool readBook(const std::string& path, BookFile& file) {
    std::string text;
    if (!readInputFile("the book source", path, kBookSourceLimit, text)) return false;
    BookSourceError error;
    if (!parseBookFile(text, file, error)) {
        fail(error.line > 0 ? format("%s:%d: %s", path.c_str(), error.line, error.what.c_str())
                            : path + ": " + error.what);
        return false;
    }
    return true;
}

// Merges results into the source as it is now, under its lock: whatever
// another build or merge wrote meanwhile is read afresh and kept. `file`
// holds the source written. Every result has passed resultProblem().
int mergeIntoSource(const std::string& path, SourceLock& lock,
                    const std::vector<SolveResult>& results, BookFile& file) {
    if (!lock.acquire()) return kExitFailed;
    struct Held {
        SourceLock& lock;
        ~Held() { lock.release(); }
    } held{lock};
    if (!readBook(path, file)) return kExitBadInput;
    for (const SolveResult& r : results) mergeResult(file, r);
    return writeOutputFile(path, bookFileText(file));
}

struct Counts {
    int proved = 0, unproved = 0, disproved = 0;

    void add(Verdict v) {
        if (v == Verdict::Proved)
            ++proved;
        else if (v == Verdict::Disproved)
            ++disproved;
        else
            ++unproved;
    }
    std::string text() const {
        return format("proved %d, unproved %d, disproved %d", proved, unproved, disproved);
    }
};

// A disproof is a finding: Black has no win there, whatever he plays.
void reportDisproof(const SolveResult& r) {
    std::fprintf(stderr, "disproved: %s%s\n", sourceMoves(r.moves).c_str(),
                 r.moves.size() % 2 ? " (after Black's other move)" : "");
}

std::string clockText(double seconds) {
    const long s = static_cast<long>(seconds + 0.5);
    return format("%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
}

// Results that finished before the results ahead of them were merged, kept
// one file each beside the source until their turn, so that an interrupted
// build does not solve them again.
class PendingResults {
  public:
    explicit PendingResults(const std::string& source) : dir_(source + ".pending") {}

    std::string pathFor(const Line& moves, const Budget& budget) const {
        std::string name = budget.text() + '-';
        for (char c : sourceMoves(moves)) name += c == ' ' ? '-' : c;
        return dir_ + "/" + name + ".txt";
    }
    bool load(const Line& moves, const Budget& budget, SolveResult& out) const {
        std::string text, why;
        if (!readRegularFile(pathFor(moves, budget), kBookSourceLimit, text, why)) return false;
        std::vector<std::string> preamble;
        std::vector<SolveResult> results;
        BookSourceError error;
        if (!parseSolveResults(text, preamble, results, error) || results.size() != 1 ||
            !sameLine(results[0].moves, moves) || !(results[0].budget == budget))
            return false;
        out = std::move(results[0]);
        return true;
    }
    void save(const Line& moves, const Budget& budget, const std::string& text) const {
        // Only a shortcut for a resumed build: a unit not kept is solved again.
        mkdir(dir_.c_str(), 0755);
        std::string ignored;
        writeFileAtomically(pathFor(moves, budget), text, ignored);
    }
    void drop(const Line& moves, const Budget& budget) const {
        std::remove(pathFor(moves, budget).c_str());
    }
    void clear() const {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

  private:
    std::string dir_;
};

struct Unit {
    Line moves;
    std::unique_ptr<SolveProcess> process;
    bool done = false;
    bool skipped = false; // another move for Black there was proved first
    SolveResult result;
};

// Whether u is one of Black's other moves in an open position that a unit
// done before it has already proved through another of them.
bool provedThroughAnother(const Unit& u, const std::vector<Unit>& units) {
    if (u.moves.size() % 2 == 0) return false;
    const Line position(u.moves.begin(), u.moves.end() - 1);
    return std::any_of(units.begin(), units.end(), [&](const Unit& v) {
        return v.done && !v.skipped && v.result.verdict == Verdict::Proved &&
               v.moves.size() == u.moves.size() && startsWith(v.moves, position);
    });
}

class Progress {
  public:
    explicit Progress(bool terminal) : line_(terminal), start_(Clock::now()) {}

    void show(int stones, int done, int total, const Counts& counts) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
        const double levelElapsed =
            std::chrono::duration<double>(Clock::now() - levelStart_).count();
        std::string line = format("%d stones: %d/%d units, %s, elapsed %s", stones, done, total,
                                  counts.text().c_str(), clockText(elapsed).c_str());
        if (done > 0 && done < total)
            line += ", about " + clockText(levelElapsed / done * (total - done)) + " left";
        line_.show(line);
    }
    void startLevel() { levelStart_ = Clock::now(); }
    void endLevel() { line_.finish(); }
    double elapsed() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

  private:
    using Clock = std::chrono::steady_clock;
    ProgressLine line_;
    Clock::time_point start_;
    Clock::time_point levelStart_ = Clock::now();
};

std::vector<std::string> solveArguments(const Line& moves, const Budget& budget,
                                        uint64_t unitMemoryMb, bool classic) {
    std::vector<std::string> args = {"book",
                                     "solve",
                                     "--moves",
                                     sourceMoves(moves),
                                     budget.kind == Budget::Nodes ? "--nodes" : "--time",
                                     std::to_string(budget.amount),
                                     "--memory",
                                     std::to_string(unitMemoryMb)};
    if (classic) args.push_back("--classic");
    return args;
}

// Reads a unit's printed result; false when the process failed or printed
// something else than one result for its position.
bool unitResult(const SolveProcess& p, const Line& moves, SolveResult& out) {
    if (p.status() != 0) return false;
    std::vector<std::string> preamble;
    std::vector<SolveResult> results;
    BookSourceError error;
    if (!parseSolveResults(p.output(), preamble, results, error) || results.size() != 1 ||
        !sameLine(results[0].moves, moves))
        return false;
    out = std::move(results[0]);
    return true;
}

// Solves one level of the frontier, `jobs` processes at a time, merging the
// results in the frontier's order into the source, read afresh under its
// lock for each. `file` holds the source last written.
int runLevel(const std::string& path, SourceLock& lock, BookFile& file,
             const std::vector<Line>& level, const Budget& budget, int jobs, uint64_t unitMemoryMb,
             bool classic, Counts& counts, Progress& progress) {
    const std::string self = ownExecutable();
    const PendingResults pending(path);
    std::vector<Unit> units(level.size());
    for (size_t i = 0; i < level.size(); ++i) {
        units[i].moves = level[i];
        units[i].done = pending.load(level[i], budget, units[i].result);
    }
    const int stones = static_cast<int>(level.front().size());
    size_t next = 0, merged = 0;
    int running = 0;
    progress.startLevel();
    progress.show(stones, 0, static_cast<int>(units.size()), counts);
    while (merged < units.size()) {
        while (running < jobs && next < units.size()) {
            Unit& u = units[next++];
            if (u.done) continue;
            if (provedThroughAnother(u, units)) {
                u.done = u.skipped = true;
                continue;
            }
            u.process = std::make_unique<SolveProcess>(
                self, solveArguments(u.moves, budget, unitMemoryMb, classic));
            if (!u.process->started()) return fail("cannot start \"" + self + "\"");
            ++running;
        }
        while (merged < units.size() && units[merged].done) {
            Unit& u = units[merged++];
            if (u.skipped) {
                progress.show(stones, static_cast<int>(merged), static_cast<int>(units.size()),
                              counts);
                continue;
            }
            const std::string problem = resultProblem(u.result);
            if (!problem.empty()) {
                progress.endLevel();
                pending.drop(u.moves, budget);
                fail("book solve --moves \"" + sourceMoves(u.moves) +
                     "\" gave a result that cannot join the book: " + problem +
                     "; what was merged is kept");
                return kExitFailed;
            }
            counts.add(u.result.verdict);
            if (u.result.verdict == Verdict::Disproved) {
                progress.endLevel();
                reportDisproof(u.result);
            }
            if (const int status = mergeIntoSource(path, lock, {u.result}, file); status != 0)
                return status;
            pending.drop(u.moves, budget);
            progress.show(stones, static_cast<int>(merged), static_cast<int>(units.size()), counts);
        }
        if (merged == units.size()) break;
        std::vector<pollfd> fds;
        std::vector<Unit*> polled;
        for (Unit& u : units)
            if (u.process && u.process->outputFd() >= 0) {
                fds.push_back({u.process->outputFd(), POLLIN, 0});
                polled.push_back(&u);
            }
        if (fds.empty()) continue;
        if (poll(fds.data(), fds.size(), -1) < 0) continue;
        for (size_t i = 0; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            Unit& u = *polled[i];
            u.process->readAvailable();
            if (!u.process->finished()) continue;
            --running;
            if (!unitResult(*u.process, u.moves, u.result)) {
                progress.endLevel();
                fail("book solve --moves \"" + sourceMoves(u.moves) + "\" failed (status " +
                     std::to_string(u.process->status()) + "); what was merged is kept");
                return kExitFailed;
            }
            if (&u != &units[merged]) pending.save(u.moves, budget, u.process->output());
            u.process.reset();
            u.done = true;
        }
    }
    progress.endLevel();
    return 0;
}

// Merges results files into the source: each result is checked first, and
// one that cannot join the book leaves the source as it was.
int mergeFiles(const Options& o) {
    const std::string path = o.value("--source");
    std::vector<SolveResult> merging;
    Counts counts;
    for (const std::string& resultsPath : o.list("--merge")) {
        std::string text;
        if (!readInputFile("the results", resultsPath, kBookSourceLimit, text))
            return kExitBadInput;
        std::vector<std::string> preamble;
        std::vector<SolveResult> results;
        BookSourceError error;
        if (!parseSolveResults(text, preamble, results, error))
            return fail(format("%s:%d: %s", resultsPath.c_str(), error.line, error.what.c_str()));
        for (const std::string& line : preamble) {
            Line moves;
            std::string why;
            if (parseMoveList(line.substr(0, line.find('#')), moves, why) && !moves.empty())
                return fail(resultsPath +
                            ": a book line before the first result: " + shortQuote(line));
        }
        for (SolveResult& r : results) {
            const std::string problem = resultProblem(r);
            if (!problem.empty()) return fail(resultsPath + ": " + problem);
            counts.add(r.verdict);
            if (r.verdict == Verdict::Disproved) reportDisproof(r);
            merging.push_back(std::move(r));
        }
    }
    // The source is read once before its lock is taken, so that a source
    // that cannot be read leaves no lock file behind.
    BookFile file;
    if (!readBook(path, file)) return kExitBadInput;
    SourceLock lock(path);
    if (const int status = mergeIntoSource(path, lock, merging, file); status != 0) return status;
    std::printf("merged %d results (%s); the source holds %zu results\n",
                counts.proved + counts.unproved + counts.disproved, counts.text().c_str(),
                file.results.size());
    return 0;
}

} // namespace

int cmdBookBuild(const Options& o, Reporter&) {
    if (!o.has("--source")) return fail("book build needs --source FILE");
    if (o.has("--merge")) {
        for (const char* other :
             {"--jobs", "--time", "--nodes", "--depth", "--list", "--from", "--memory"})
            if (o.has(other)) return fail(std::string("--merge takes no ") + other);
        return mergeFiles(o);
    }
    Budget budget;
    int jobs = 1, depth = kDefaultDepth;
    uint64_t memory = 0;
    if (!budgetOption(o, budget) || !intOption(o, "--jobs", 1, kMaxJobs, jobs) ||
        !intOption(o, "--depth", 2, 224, depth) || !memoryOption(o, memory))
        return kExitBadInput;
    // The memory is shared by the units running side by side.
    constexpr uint64_t kFewestUnitMb = 1;
    const uint64_t unitMemoryMb = std::max(kFewestUnitMb, (memory >> 20) / jobs);
    Line from;
    std::string why;
    if (!parseMoveList(o.value("--from"), from, why)) return fail("--from: " + why);
    if (!from.empty()) {
        // Nothing below such moves can be in the book.
        const std::string problem = bookLineProblem(from);
        if (!problem.empty()) return fail("--from: not a book line: " + problem);
    }
    const std::string path = o.value("--source");
    BookFile file;
    if (!readBook(path, file)) return kExitBadInput;

    // The threat search's answers hold for the whole build: they depend on
    // the position alone.
    ThreatWinCache threatWins;
    ProgressLine walkLine(isatty(STDERR_FILENO));
    FrontierWalk walk;
    walk.cache = &threatWins;
    walk.jobs = jobs;
    int walkedAnswers = 0;
    long long walkUncovered = 0;
    walk.walked = [&](Point answer, const VerifyCounts& c) {
        walkUncovered += c.uncovered;
        walkLine.show(format("walking the book: %d first answers (last %s), uncovered %lld, "
                             "%zu threat searches",
                             ++walkedAnswers, pointText(answer.x, answer.y).c_str(), walkUncovered,
                             threatWins.size()));
    };
    auto frontier = [&](const BookFile& f) {
        walkedAnswers = 0;
        walkUncovered = 0;
        std::vector<Line> items = bookFrontier(f, budget, depth, from, walk);
        walkLine.finish();
        return items;
    };

    if (o.has("--list")) {
        const std::vector<Line> frontier = bookFrontier(file, budget, depth, from, walk);
        walkLine.finish();
        for (const Line& l : frontier) {
            if (l.size() != frontier.front().size()) break;
            std::printf("%s\n", sourceMoves(l).c_str());
        }
        return 0;
    }

    Counts counts;
    Progress progress(isatty(STDERR_FILENO));
    SourceLock lock(path);
    // A position solved once in this run and back in the frontier was not
    // kept by the merge (e.g. off the move a hand-written line plays there):
    // solving it again would change nothing.
    std::set<std::string> solved;
    for (;;) {
        std::vector<Line> level = frontier(file);
        std::erase_if(level, [&](const Line& l) { return solved.count(positionKey(l)) > 0; });
        if (level.empty()) break;
        const size_t stones = level.front().size();
        std::erase_if(level, [stones](const Line& l) { return l.size() != stones; });
        for (const Line& l : level) solved.insert(positionKey(l));
        const int status = runLevel(path, lock, file, level, budget, jobs, unitMemoryMb,
                                    o.flags.count("--classic") > 0, counts, progress);
        if (status != 0) return status;
    }
    PendingResults(path).clear();
    std::printf("book build: %d units (%s) in %s; nothing left to solve within %d stones\n",
                counts.proved + counts.unproved + counts.disproved, counts.text().c_str(),
                clockText(progress.elapsed()).c_str(), depth);
    return 0;
}

} // namespace zellmar
