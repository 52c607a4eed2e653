/*
 * Checks that the opening book answers White's replies below chosen positions, counting each reply
 * as covered by the book, by a threat win, or uncovered. With --moves it walks below one position;
 * with --sample it checks a seeded draw of White turns; otherwise it walks below each first answer
 * of the book's eighth, in this process or in one child process per answer. A child prints its
 * uncovered positions and then one countsLine, which parseCountsLine reads back so the parent can
 * add it to the totals. Exit status 1 means something was uncovered or a first answer had no book
 * answer.
 */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "book/book_source.h"
#include "builder/book_verify.h"
#include "cli/answer_list.h"
#include "cli/commands.h"
#include "cli/progress_line.h"
#include "cli/solve_process.h"
#include "core/colour.h"
#include "core/point_text.h"
#include "core/report.h"
#include "core/text_file.h"

namespace zellmar {

namespace {

// One first answer's figures and the seconds its walk took, as the line
// that also carries them from a job to the command that started it.
std::string countsLine(Point answer, const VerifyCounts& c, double seconds) {
    // An unanswered first answer has no other figures, so its line carries only the point.
    if (!c.firstAnswered) return format("%s not answered", pointText(answer.x, answer.y).c_str());
    // The replies figure is the sum of the three kinds; parseCountsLine reads it but does not keep
    // it.
    return format(
        "%s answered, White turns %lld, replies %lld: book %lld, threats %lld, uncovered %lld, "
        "%.1f s",
        pointText(answer.x, answer.y).c_str(), c.whiteTurns, c.byBook + c.byThreats + c.uncovered,
        c.byBook, c.byThreats, c.uncovered, seconds);
}

// Reads countsLine's form. A line containing " not answered" resets the counts; an answered line
// needs all seven fields, and the point is read and then discarded.
bool parseCountsLine(const std::string& line, VerifyCounts& c, double& seconds) {
    seconds = 0;
    if (line.find(" not answered") != std::string::npos) {
        c = {};
        return true;
    }
    long long total;
    // "%3s" fills at most three characters plus the terminator.
    char point[4];
    c.firstAnswered = true;
    return std::sscanf(line.c_str(),
                       "%3s answered, White turns %lld, replies %lld: book %lld, threats %lld, "
                       "uncovered %lld, %lf s",
                       point, &c.whiteTurns, &total, &c.byBook, &c.byThreats, &c.uncovered,
                       &seconds) == 7;
}

// Also the one status besides 0 that a parent accepts from a job as a walk that ran.
constexpr int kExitUncovered = 1;

// Checks `count` White turns drawn at `seed` below each start position in
// turn; the exit status says whether a reply was uncovered.
int verifySample(const Book& book, const std::vector<Line>& starts, int count, uint64_t seed,
                 const UncoveredSink& printUncovered) {
    const auto start = std::chrono::steady_clock::now();
    if (starts.empty()) {
        std::printf("sample: no first answers to draw from\n");
        return 0;
    }
    std::vector<std::vector<Line>> turns;
    VerifyCounts total;
    for (const Line& s : starts) {
        turns.push_back(whiteTurnsBelow(book, s));
        // A position with no White turns below it and Black to move (an even count of moves)
        // cannot be reached by sampling, so it is checked here for a book move.
        if (turns.back().empty() && s.size() % 2 == 0) {
            const Position pos = positionAfter(s);
            if (!bookChoice(pos, book.answers(pos), blackchess)) {
                ++total.uncovered; // the book gives Black no move at all
                if (printUncovered) printUncovered(s);
            }
        }
    }
    const std::vector<Line> drawn = sampleWhiteTurns(turns, count, seed);
    VerifyOptions options;
    options.uncovered = printUncovered;
    for (const Line& turn : drawn) {
        total += verifyWhiteTurn(book, turn, options);
    }
    std::printf("sample: %zu White turns below %zu positions (seed %llu), replies %lld: book %lld, "
                "threats %lld, uncovered %lld, %.1f s\n",
                drawn.size(), starts.size(), static_cast<unsigned long long>(seed),
                total.byBook + total.byThreats + total.uncovered, total.byBook, total.byThreats,
                total.uncovered,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (std::fflush(stdout) != 0) return kExitOutputFailed; // main says why
    return total.uncovered > 0 ? kExitUncovered : 0;
}

// Forwards only the options that choose the book, so a child loads the same one.
std::vector<std::string> bookArguments(const Options& o) {
    std::vector<std::string> args;
    for (const char* name : {"--book", "--source"})
        if (o.values.count(name)) args.insert(args.end(), {name, o.value(name)});
    return args;
}

} // namespace

int cmdBookVerify(const Options& o, Reporter& reporter) {
    int jobs = 1, sample = 0, seed = 0;
    if (!intOption(o, "--jobs", 1, 256, jobs) || !intOption(o, "--sample", 1, 1000000, sample) ||
        !intOption(o, "--seed", 0, 2147483647, seed))
        return kExitBadInput;
    // A seeded sample needs both options; one without the other is refused.
    if (o.has("--sample") != o.has("--seed")) return fail("--sample N goes with --seed S");
    // The bools add up to the number given, so any two or three of these are refused.
    if (o.has("--answer") + o.has("--answers") + o.has("--moves") > 1)
        return fail("give one of --answer, --answers and --moves");
    std::vector<Point> answers = octantAnswers();
    // --answers replaces the eighth's answers; the --answer check below can use the eighth because
    // the two options cannot both be given.
    if (o.has("--answers")) {
        answers.clear();
        if (!readAnswerList(o.value("--answers"), answers)) return kExitBadInput;
    }
    const bool list = o.flags.count("--list");
    // Writes the line form that a parent copies through unchanged from a job's output.
    const UncoveredSink printUncovered = [](const Line& l) {
        std::printf("uncovered: %s\n", sourceMoves(l).c_str());
        std::fflush(stdout);
        return true;
    };
    if (o.has("--moves") || o.has("--sample")) {
        std::vector<Line> starts;
        if (o.has("--moves")) {
            Line moves;
            if (int status; !loadPositionMoves(o, moves, status)) return status;
            const std::string problem = bookLineProblem(moves);
            if (!problem.empty()) return fail("--moves: not a book line: " + problem);
            starts.push_back(moves);
        } else {
            // With --sample and no --moves, the draws come from below every first answer after H8.
            for (const Point a : answers) starts.push_back({{7, 7}, a});
        }
        std::string source;
        Book openingBook;
        if (!loadBook(o, openingBook, source, reporter)) return kExitBadInput;
        if (o.has("--sample"))
            return verifySample(openingBook, starts, sample, static_cast<uint64_t>(seed),
                                list ? printUncovered : UncoveredSink());
        const auto begun = std::chrono::steady_clock::now();
        VerifyOptions options;
        if (list) options.uncovered = printUncovered;
        // Here --jobs shares the one walk's White turns out among workers; no processes are
        // started.
        options.jobs = jobs;
        const VerifyCounts c = verifyBelow(openingBook, starts[0], options);
        // Black to move with no answer in the book: nothing below is covered.
        if (!c.firstAnswered) {
            std::printf("below %s: the book has no answer\n", sourceMoves(starts[0]).c_str());
            if (std::fflush(stdout) != 0) return kExitOutputFailed; // main says why
            return kExitUncovered;
        }
        std::printf(
            "below %s: White turns %lld, replies %lld: book %lld, threats %lld, uncovered "
            "%lld, %.1f s\n",
            sourceMoves(starts[0]).c_str(), c.whiteTurns, c.byBook + c.byThreats + c.uncovered,
            c.byBook, c.byThreats, c.uncovered,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count());
        if (std::fflush(stdout) != 0) return kExitOutputFailed; // main says why
        return c.uncovered > 0 ? kExitUncovered : 0;
    }
    if (o.has("--answer")) {
        std::vector<Point> one;
        std::string error;
        // The echoed text is cut to twenty characters.
        if (!parseMoveList(o.value("--answer"), one, error) || one.size() != 1)
            return fail("--answer takes one point of the book's eighth, not \"" +
                        o.value("--answer").substr(0, 20) + "\"");
        bool inOctant = false;
        for (const Point p : answers) inOctant = inOctant || (p.x == one[0].x && p.y == one[0].y);
        if (!inOctant)
            return fail(pointText(one[0].x, one[0].y) + " is not in the book's eighth (H9..Of)");
        answers = one;
    }
    VerifyCounts total;
    int answered = 0;
    ProgressLine progress;
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // Each first answer's uncovered positions come before its figures.
    auto report = [&](Point answer, const VerifyCounts& c, double seconds) {
        progress.finish();
        std::printf("%s\n", countsLine(answer, c, seconds).c_str());
        std::fflush(stdout);
        total += c;
        answered += c.firstAnswered;
    };

    // A single answer gives no processes to share across, so its walk is split by options.jobs
    // instead.
    if (jobs == 1 || answers.size() == 1) {
        std::string source;
        Book openingBook;
        // The book is loaded only on this path; on the other, each child loads it from the
        // forwarded options.
        if (!loadBook(o, openingBook, source, reporter)) return kExitBadInput;
        // Shown as found and flushed, so that a walk cut short keeps them.
        const UncoveredSink printFound = [&](const Line& l) {
            progress.finish();
            return printUncovered(l);
        };
        for (const Point answer : answers) {
            const double begun = elapsed();
            double shown = begun;
            VerifyOptions options;
            if (list) options.uncovered = printFound;
            // One answer's White turns are shared out among the jobs.
            options.jobs = jobs;
            options.progress = [&](const VerifyCounts& now) {
                // Progress is redrawn at most every two seconds.
                if (elapsed() - shown < 2) return;
                shown = elapsed();
                progress.show(format(
                    "%s: White turns %lld, replies: book %lld, threats %lld, uncovered %lld, "
                    "elapsed %.0f s",
                    pointText(answer.x, answer.y).c_str(), now.whiteTurns, now.byBook,
                    now.byThreats, now.uncovered, shown));
            };
            const VerifyCounts c = verifyBelow(openingBook, {{7, 7}, answer}, options);
            report(answer, c, elapsed() - begun);
        }
    } else {
        // One process per first answer; its figures come back as its last
        // line of output.
        std::vector<std::vector<std::string>> runs;
        for (const Point answer : answers) {
            // No --jobs is forwarded, so each child walks its one answer with a single job. Having
            // only one answer, it prints no total line, so its last line is its countsLine.
            std::vector<std::string> args = {"book", "verify", "--answer",
                                             pointText(answer.x, answer.y)};
            const std::vector<std::string> book = bookArguments(o);
            args.insert(args.end(), book.begin(), book.end());
            if (list) args.push_back("--list");
            runs.push_back(args);
        }
        int done = 0;
        bool failed = false;
        const bool ok = runEach(ownExecutable(), runs, jobs, [&](size_t i, const SolveProcess& p) {
            // The job's uncovered positions, then its figures.
            std::istringstream out(p.output());
            std::string uncovered, figures, line;
            while (std::getline(out, line)) {
                // Every line but the last is kept as uncovered output, and the last one ends up in
                // figures.
                if (!figures.empty()) uncovered += figures + "\n";
                figures = line;
            }
            VerifyCounts c;
            double seconds;
            // kExitUncovered marks a finished walk with something uncovered. Any other non-zero
            // status, or a last line that does not parse, fails the whole command.
            const bool ran = p.status() == 0 || p.status() == kExitUncovered;
            if (!ran || !parseCountsLine(figures, c, seconds)) {
                failed = true;
                return;
            }
            progress.finish();
            // A job's uncovered lines are printed before its figures, as in the single-process
            // path, and each job's block is printed whole as soon as the job is handed back.
            std::fputs(uncovered.c_str(), stdout);
            report(answers[i], c, seconds);
            progress.show(format("%d of %zu first answers, uncovered %lld, elapsed %.0f s", ++done,
                                 answers.size(), total.uncovered, elapsed()));
        });
        progress.finish();
        if (!ok) return fail("cannot start \"" + ownExecutable() + "\"");
        if (failed) return fail("a verification job failed");
    }
    // With a single answer, its own line already is the total.
    if (answers.size() > 1)
        std::printf(
            "total: %d of %zu first answers answered, White turns %lld, replies %lld: book %lld, "
            "threats %lld, uncovered %lld, %.1f s\n",
            answered, answers.size(), total.whiteTurns,
            total.byBook + total.byThreats + total.uncovered, total.byBook, total.byThreats,
            total.uncovered, elapsed());
    if (std::fflush(stdout) != 0) return kExitOutputFailed; // main says why
    // A first answer with no book answer counts as uncovered too: fewer answered than given gives
    // 1.
    return total.uncovered > 0 || answered < static_cast<int>(answers.size()) ? kExitUncovered : 0;
}

} // namespace zellmar
