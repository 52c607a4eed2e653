#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "book/book_source.h"
#include "builder/book_verify.h"
#include "cli/commands.h"
#include "cli/progress_line.h"
#include "cli/solve_process.h"
#include "core/point_text.h"
#include "core/report.h"

namespace zellmar {

namespace {

// One first answer's figures and the seconds its walk took, as the line
// that also carries them from a job to the command that started it.
std::string countsLine(Point answer, const VerifyCounts& c, double seconds) {
    if (!c.firstAnswered) return format("%s not answered", pointText(answer.x, answer.y).c_str());
    return format(
        "%s answered, White turns %lld, replies %lld: book %lld, threats %lld, uncovered %lld, "
        "%.1f s",
        pointText(answer.x, answer.y).c_str(), c.whiteTurns, c.byBook + c.byThreats + c.uncovered,
        c.byBook, c.byThreats, c.uncovered, seconds);
}

bool parseCountsLine(const std::string& line, VerifyCounts& c, double& seconds) {
    seconds = 0;
    if (line.find(" not answered") != std::string::npos) {
        c = {};
        return true;
    }
    long long total;
    char point[4];
    c.firstAnswered = true;
    return std::sscanf(line.c_str(),
                       "%3s answered, White turns %lld, replies %lld: book %lld, threats %lld, "
                       "uncovered %lld, %lf s",
                       point, &c.whiteTurns, &total, &c.byBook, &c.byThreats, &c.uncovered,
                       &seconds) == 7;
}

void add(VerifyCounts& total, const VerifyCounts& c) {
    total.whiteTurns += c.whiteTurns;
    total.byBook += c.byBook;
    total.byThreats += c.byThreats;
    total.uncovered += c.uncovered;
}

std::vector<std::string> bookArguments(const Options& o) {
    std::vector<std::string> args;
    for (const char* name : {"--book", "--source"})
        if (o.values.count(name)) args.insert(args.end(), {name, o.value(name)});
    return args;
}

} // namespace

int cmdBookVerify(const Options& o, Reporter& reporter) {
    int jobs = 1;
    if (!intOption(o, "--jobs", 1, 256, jobs)) return kExitBadInput;
    std::vector<Point> answers = octantAnswers();
    if (o.has("--answer")) {
        std::vector<Point> one;
        std::string error;
        if (!parseMoveList(o.value("--answer"), one, error) || one.size() != 1)
            return fail("--answer takes one point of the book's eighth, not \"" + o.value("--answer").substr(0, 20) + "\"");
        bool inOctant = false;
        for (const Point p : answers) inOctant = inOctant || (p.x == one[0].x && p.y == one[0].y);
        if (!inOctant) return fail(pointText(one[0].x, one[0].y) + " is not in the book's eighth (H9..Of)");
        answers = one;
    }
    const bool list = o.flags.count("--list");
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
        add(total, c);
        answered += c.firstAnswered;
    };

    if (jobs == 1 || answers.size() == 1) {
        std::string source;
        Book openingBook;
        if (!loadBook(o, openingBook, source, reporter)) return kExitBadInput;
        // Shown as found and flushed, so that a walk cut short keeps them.
        const UncoveredSink printUncovered = [&](const Line& l) {
            progress.finish();
            std::printf("uncovered: %s\n", sourceMoves(l).c_str());
            std::fflush(stdout);
            return true;
        };
        for (const Point answer : answers) {
            const double begun = elapsed();
            double shown = begun;
            const VerifyCounts c = verifyFirstAnswer(
                openingBook, answer, list ? printUncovered : UncoveredSink(),
                [&](const VerifyCounts& now) {
                    if (elapsed() - shown < 2) return;
                    shown = elapsed();
                    progress.show(format(
                        "%s: White turns %lld, replies: book %lld, threats %lld, uncovered %lld, "
                        "elapsed %.0f s",
                        pointText(answer.x, answer.y).c_str(), now.whiteTurns, now.byBook,
                        now.byThreats, now.uncovered, shown));
                });
            report(answer, c, elapsed() - begun);
        }
    } else {
        // One process per first answer; its figures come back as its last
        // line of output.
        std::vector<std::vector<std::string>> runs;
        for (const Point answer : answers) {
            std::vector<std::string> args = {"book", "verify", "--answer", pointText(answer.x, answer.y)};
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
                if (!figures.empty()) uncovered += figures + "\n";
                figures = line;
            }
            VerifyCounts c;
            double seconds;
            if (p.status() != 0 || !parseCountsLine(figures, c, seconds)) {
                failed = true;
                return;
            }
            progress.finish();
            std::fputs(uncovered.c_str(), stdout);
            report(answers[i], c, seconds);
            progress.show(format("%d of %zu first answers, uncovered %lld, elapsed %.0f s", ++done,
                                 answers.size(), total.uncovered, elapsed()));
        });
        progress.finish();
        if (!ok) return fail("cannot start \"" + ownExecutable() + "\"");
        if (failed) return fail("a verification job failed");
    }
    if (answers.size() > 1)
        std::printf(
            "total: %d of %zu first answers answered, White turns %lld, replies %lld: book %lld, "
            "threats %lld, uncovered %lld, %.1f s\n",
            answered, answers.size(), total.whiteTurns,
            total.byBook + total.byThreats + total.uncovered, total.byBook, total.byThreats,
            total.uncovered, elapsed());
    return std::fflush(stdout) == 0 ? 0 : fail("cannot write the figures");
}

} // namespace zellmar
