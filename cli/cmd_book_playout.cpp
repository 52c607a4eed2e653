/*
 * Plays each start position of the opening book out twice, once against random White replies and
 * once against an external baseline engine, and reports how each game went. Starts come from
 * --moves, from --answers or from the book's first answers, and each is expanded into its distinct
 * images under the board's orientations. playStart turns a start's two games into text lines,
 * either in this process or in a child process given one start. finished() parses those lines back
 * in start order to print and tally them. The exit status is 1 when a start Black must win yields
 * a game not won.
 */
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "book/book_line.h"
#include "book/book_source.h"
#include "book/orientation.h"
#include "builder/book_verify.h"
#include "cli/answer_list.h"
#include "cli/commands.h"
#include "cli/playout.h"
#include "cli/progress_line.h"
#include "cli/solve_process.h"
#include "core/point_text.h"
#include "core/position.h"

namespace zellmar {

namespace {

// A position to play from, as played: the given line turned by
// `orientation` (a type of orient()).
struct Start {
    // The line before turning; a job is handed this with `orientation`, and from them it rebuilds
    // the same `moves`.
    Line given;
    // addImages always makes the orientation-1 image of a line first, so --orientation can keep
    // exactly one image per given line by selecting those.
    int orientation = 1;
    Line moves;
    bool held = false; // Black must win every game from it
};

// The stones of a line, whatever the order they were played in.
std::string stonesOf(const Line& moves) {
    // Keying by the board rather than the move list makes two lines that reach the same stones in
    // a different order compare equal.
    const Position pos = positionAfter(moves);
    return std::string(reinterpret_cast<const char*>(pos.board), kBoardBytes);
}

Line turned(const Line& line, int orientation) {
    // Each point is turned on its own, and the order of the moves is kept.
    Line out;
    for (const Point p : line) out.push_back(orient(p, orientation));
    return out;
}

// The distinct positions the line becomes under the eight orientations.
void addImages(const Line& given, bool held, std::vector<Start>& starts) {
    // A linear search is enough, since there are at most kOrientations keys.
    std::vector<std::string> seen;
    for (int type = 1; type <= kOrientations; ++type) {
        const Line moves = turned(given, type);
        const std::string key = stonesOf(moves);
        // An image whose stones match an earlier one is skipped, so a line that some orientation
        // maps onto itself gives fewer than kOrientations starts and no position is played twice.
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
        seen.push_back(key);
        starts.push_back({given, type, moves, held});
    }
}

// Found by trial: the orientation that carries the turned probe back onto the probe's own stones.
// If none does, 1 is returned.
int inverseOrientation(int type) {
    const Line probe = {{1, 2}, {4, 9}};
    for (int back = 1; back <= kOrientations; ++back)
        if (stonesOf(turned(turned(probe, type), back)) == stonesOf(probe)) return back;
    return 1;
}

std::string boardMoves(const Line& moves) {
    std::string s;
    for (const Point p : moves) {
        if (!s.empty()) s += ' ';
        s += pointText(p.x, p.y);
    }
    return s;
}

// playStart folds BlackFailed into Lost; WhiteFailed stays apart from the other three in the
// tallies.
enum class Outcome { Won, Lost, Drawn, WhiteFailed };

// One game as its line reports it; a job's games come back through the
// same line.
struct GameLine {
    std::string start; // the start as played, "H8 Ia"
    // One of kOpponents; finished() checks that a start's two games come in that order.
    std::string opponent;
    Outcome outcome = Outcome::Drawn;
    int moves = 0;
    // 0 when the game ended in the book; otherwise the number of the move at which Black left it,
    // counted from 1.
    int leftBook = 0;
    // Only meaningful when leftBook > 0, and the text carries it only then.
    bool threatWin = false;
    int cutMoves = 0;
    double seconds = 0;
};

// Writes the form that parseGameLine reads back: fields joined by "; ", with the cut count only
// when it is above zero, e.g. "H8 Ia random: won in 15 moves; ended in the book; 0.4 s".
std::string gameLineText(const GameLine& g) {
    std::string s = g.start + " " + g.opponent + ": ";
    switch (g.outcome) {
    case Outcome::Won: s += format("won in %d moves", g.moves); break;
    case Outcome::Lost: s += format("lost in %d moves", g.moves); break;
    case Outcome::Drawn: s += format("drawn at %d moves", g.moves); break;
    case Outcome::WhiteFailed: s += format("White failed after %d moves", g.moves); break;
    }
    if (g.leftBook == 0)
        s += "; ended in the book";
    else
        s += format("; left the book at move %d %s a threat win", g.leftBook,
                    g.threatWin ? "with" : "without");
    if (g.cutMoves > 0)
        s += format("; %d move%s cut at the time limit", g.cutMoves, g.cutMoves == 1 ? "" : "s");
    return s + format("; %.1f s", g.seconds);
}

// Reverses gameLineText. The start may hold spaces, so the opponent is the last word before the
// first ": ". The rest splits at ';' into result, book, an optional cut count, and seconds: three
// parts mean no cut count, four mean one. Any other shape returns false, and that is how
// finished() drops a job's summary lines.
bool parseGameLine(const std::string& line, GameLine& g) {
    const size_t colon = line.find(": ");
    // When colon is npos this searches the whole line, but the check below rejects the line
    // anyway.
    const size_t space = line.rfind(' ', colon);
    if (colon == std::string::npos || space == std::string::npos) return false;
    g.start = line.substr(0, space);
    g.opponent = line.substr(space + 1, colon - space - 1);
    std::vector<std::string> parts;
    std::istringstream in(line.substr(colon + 2));
    for (std::string part; std::getline(in, part, ';');)
        parts.push_back(part.substr(part.find_first_not_of(' ')));
    if (parts.size() < 3) return false;
    const char* result = parts[0].c_str();
    if (std::sscanf(result, "won in %d moves", &g.moves) == 1)
        g.outcome = Outcome::Won;
    else if (std::sscanf(result, "lost in %d moves", &g.moves) == 1)
        g.outcome = Outcome::Lost;
    else if (std::sscanf(result, "drawn at %d moves", &g.moves) == 1)
        g.outcome = Outcome::Drawn;
    else if (std::sscanf(result, "White failed after %d moves", &g.moves) == 1)
        g.outcome = Outcome::WhiteFailed;
    else
        return false;
    // "%7s" reads "with" or "without", which is at most seven characters plus the terminator.
    char with[8] = {};
    g.leftBook = 0;
    if (parts[1] != "ended in the book") {
        if (std::sscanf(parts[1].c_str(), "left the book at move %d %7s a threat win", &g.leftBook,
                        with) != 2)
            return false;
        // threatWin is set only when the game left the book; a fresh GameLine keeps it false
        // otherwise.
        g.threatWin = std::string(with) == "with";
    }
    g.cutMoves = 0;
    // Only the number is matched, since the plural ending varies.
    if (parts.size() > 3 && std::sscanf(parts[2].c_str(), "%d move", &g.cutMoves) != 1)
        return false;
    // The seconds are always the last part, so this works with or without the cut count.
    return std::sscanf(parts.back().c_str(), "%lf s", &g.seconds) == 1;
}

// Games counted by how they went.
struct Tally {
    // After each add, won + lost + drawn + whiteFailed equals games, and so does inBook + withWin
    // + withoutWin.
    int games = 0, won = 0, lost = 0, drawn = 0, whiteFailed = 0;
    int withWin = 0, withoutWin = 0, inBook = 0;

    void add(const GameLine& g) {
        ++games;
        won += g.outcome == Outcome::Won;
        lost += g.outcome == Outcome::Lost;
        drawn += g.outcome == Outcome::Drawn;
        whiteFailed += g.outcome == Outcome::WhiteFailed;
        inBook += g.leftBook == 0;
        withWin += g.leftBook > 0 && g.threatWin;
        withoutWin += g.leftBook > 0 && !g.threatWin;
    }
    std::string text() const {
        return format("%d games: won %d, lost %d, drawn %d, White failed %d; left the book with a "
                      "threat win %d, without one %d, ended in the book %d",
                      games, won, lost, drawn, whiteFailed, withWin, withoutWin, inBook);
    }
};

// The order matters: it is the order of whites[] in playStart and of the games % 2 check in
// finished().
constexpr const char* kOpponents[] = {"random", "baseline"};

struct Settings {
    std::shared_ptr<Book> book;
    PlayoutLimits limits;
    // Passed unchanged to jobs; together with a start's moves it seeds that start's random game.
    uint64_t seed = 1;
    std::string baseline;
};

// The games from one start, as printed: each game's line, then for a game
// Black did not win its moves, and where Black left the book without a
// threat win the position there in the book's eighth, as `book verify
// --list` and `book solve` take it.
std::string playStart(const Start& s, const Settings& settings) {
    // Seeded from the seed and the moves played, so a start's random game comes out the same
    // whether it runs here or in a job.
    RandomReplies random(replySeed(settings.seed, s.moves));
    EngineReplies baseline(settings.baseline, settings.limits.moveSeconds * 1000);
    std::string out;
    // Same order as kOpponents.
    WhiteReplies* const whites[] = {&random, &baseline};
    for (int opponent = 0; opponent < 2; ++opponent) {
        WhiteReplies* white = whites[opponent];
        const auto begun = std::chrono::steady_clock::now();
        const PlayoutGame game = playOut(settings.book, s.moves, *white, settings.limits);
        GameLine g;
        g.start = boardMoves(s.moves);
        g.opponent = kOpponents[opponent];
        g.moves = static_cast<int>(game.moves.size());
        g.leftBook = game.leftBook;
        g.threatWin = game.threatWin;
        g.cutMoves = game.cutMoves;
        g.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
        switch (game.end) {
        case PlayoutEnd::BlackFive: g.outcome = Outcome::Won; break;
        case PlayoutEnd::WhiteFive:
        case PlayoutEnd::BlackFailed: g.outcome = Outcome::Lost; break;
        case PlayoutEnd::MoveLimit: g.outcome = Outcome::Drawn; break;
        case PlayoutEnd::WhiteFailed: g.outcome = Outcome::WhiteFailed; break;
        }
        out += gameLineText(g) + "\n";
        // Detail lines start with two spaces; finished() prints them under the game line before
        // them and never parses them as games.
        if (game.end == PlayoutEnd::BlackFailed) out += "  Black placed no stone\n";
        if (game.end == PlayoutEnd::WhiteFailed) out += "  White failed: " + game.failure + "\n";
        if (g.outcome != Outcome::Won) out += "  moves: " + boardMoves(game.moves) + "\n";
        if (game.leftBook > 0 && !game.threatWin) {
            // leftBook counts from 1, so the position Black left the book from is the first
            // leftBook - 1 moves; e.g. leftBook 7 keeps six moves. Turning back by the inverse of
            // the start's orientation gives that position as the book's eighth holds it.
            const Line there(game.moves.begin(), game.moves.begin() + game.leftBook - 1);
            const Line inEighth = turned(there, inverseOrientation(s.orientation));
            out += "  uncovered: " + sourceMoves(inEighth) + "\n";
        }
    }
    return out;
}

std::string defaultBaseline() {
    const std::string self = ownExecutable();
    // With no '/' in the path, rfind gives npos, npos + 1 wraps to 0 and folder is empty, so the
    // bare name is used.
    const std::string folder = self.substr(0, self.rfind('/') + 1);
    for (const std::string& path : {folder + "pbrain-baseline", folder + "tests/pbrain-baseline"})
        if (!folder.empty() && access(path.c_str(), X_OK) == 0) return "'" + path + "'";
    return "pbrain-baseline";
}

// False with the exit status when there is nothing to play.
bool readStarts(const Options& o, std::vector<Start>& starts, int& status) {
    // Each failure below returns this status unless it sets its own.
    status = kExitBadInput;
    std::vector<Point> proved;
    if (o.has("--proved") && !readAnswerList(o.value("--proved"), proved)) return false;
    auto listed = [&](Point a) {
        return std::any_of(proved.begin(), proved.end(),
                           [&](Point p) { return p.x == a.x && p.y == a.y; });
    };
    const Point h8{7, 7};
    if (o.has("--moves")) {
        Line moves;
        if (!loadPositionMoves(o, moves, status)) return false;
        // loadPositionMoves may have changed status even on success, and the failures after it are
        // bad input.
        status = kExitBadInput;
        const std::string problem = bookLineProblem(moves);
        if (!problem.empty()) {
            status = fail("--moves: not a book line: " + problem);
            return false;
        }
        // Starts from --moves are always held.
        addImages(moves, true, starts);
    } else if (o.has("--answers")) {
        std::vector<Point> answers;
        if (!readAnswerList(o.value("--answers"), answers)) return false;
        for (const Point a : answers) addImages({h8, a}, true, starts);
    } else {
        // Without --moves or --answers every first answer of the eighth is played, held only if
        // --proved lists it.
        for (const Point a : octantAnswers()) addImages({h8, a}, listed(a), starts);
    }
    // Keeps the orientation-1 image of each given line and turns it again by the chosen type, so a
    // job plays exactly the one start its parent handed it.
    if (o.has("--orientation")) {
        int type = 1;
        if (!intOption(o, "--orientation", 1, kOrientations, type)) return false;
        std::vector<Start> one;
        for (const Start& s : starts)
            if (s.orientation == 1) one.push_back({s.given, type, turned(s.given, type), s.held});
        starts = one;
    }
    return true;
}

} // namespace

int cmdBookPlayout(const Options& o, Reporter& reporter) {
    Settings settings;
    int seed = 1, seconds = 30, nodes = 200, jobs = 1;
    if (!intOption(o, "--seed", 0, 2147483647, seed) || !intOption(o, "--time", 1, 300, seconds) ||
        !intOption(o, "--nodes", 1, 10000000, nodes) || !intOption(o, "--jobs", 1, 256, jobs))
        return kExitBadInput;
    if (o.has("--moves") && o.has("--answers")) return fail("give --moves or --answers, not both");
    settings.seed = static_cast<uint64_t>(seed);
    settings.limits.moveSeconds = seconds;
    settings.limits.treeNodes = static_cast<uint32_t>(nodes);
    settings.baseline = o.value("--baseline", defaultBaseline());
    std::vector<Start> starts;
    if (int status; !readStarts(o, starts, status)) return status;
    settings.book = std::make_shared<Book>();
    std::string sourceText;
    if (!loadBook(o, *settings.book, sourceText, reporter)) return kExitBadInput;
    {
        // The baseline is started once in its own block, so an engine that cannot start fails the
        // command before any game is played.
        EngineProcess process(settings.baseline);
        PbrainPlayer probe(process, 2);
        if (const std::string why = probe.start(seconds * 1000); !why.empty())
            return fail("the baseline engine \"" + settings.baseline + "\" " + why);
    }

    const auto begun = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    };
    Tally total, byOpponent[2];
    int heldStarts = 0, heldGames = 0, heldNotWon = 0, cutMoves = 0;
    ProgressLine progress;
    // One slot per start, filled as results arrive in any order; `printed` advances over the
    // filled prefix only.
    std::vector<std::optional<std::string>> outputs(starts.size());
    size_t printed = 0;
    bool failed = false;
    // Each start's games in the order of the starts, as soon as those
    // before it are in; a job's lines other than its games' are its own
    // figures.
    auto finished = [&](size_t i, const std::string& out) {
        outputs[i] = out;
        progress.finish();
        for (; printed < starts.size() && outputs[printed]; ++printed) {
            const bool held = starts[printed].held;
            std::istringstream lines(*outputs[printed]);
            bool gameShown = false;
            int games = 0;
            for (std::string line; std::getline(lines, line);) {
                GameLine g;
                // Detail lines are printed only under a game line that parsed, so a job's own
                // summary lines and anything under them stay out.
                if (line.rfind("  ", 0) == 0) {
                    if (gameShown) std::printf("%s\n", line.c_str());
                    continue;
                }
                gameShown = parseGameLine(line, g);
                if (!gameShown) continue;
                std::printf("%s\n", line.c_str());
                // A start's n-th game must be against kOpponents[n % 2]; a mismatch, or a game
                // count other than two, marks the run failed.
                const int opponent = games++ % 2;
                failed = failed || g.opponent != kOpponents[opponent];
                total.add(g);
                byOpponent[opponent].add(g);
                heldGames += held;
                heldNotWon += held && g.outcome != Outcome::Won;
                cutMoves += g.cutMoves;
            }
            failed = failed || games != 2;
            heldStarts += held;
        }
        std::fflush(stdout);
        progress.show(format("%zu of %zu starts, games not won %d, elapsed %.0f s", printed,
                             starts.size(), total.games - total.won, elapsed()));
    };

    // A single start gives nothing to share out, so it runs in this process.
    if (jobs == 1 || starts.size() == 1) {
        for (size_t i = 0; i < starts.size(); ++i) finished(i, playStart(starts[i], settings));
    } else {
        std::vector<std::vector<std::string>> runs;
        for (const Start& s : starts) {
            // The child gets the given line and its orientation, so its readStarts rebuilds this
            // one start, and it gets the same seed and limits, so its games match a run in this
            // process.
            std::vector<std::string> args = {"book",          "playout",
                                             "--moves",       sourceMoves(s.given),
                                             "--orientation", std::to_string(s.orientation),
                                             "--seed",        std::to_string(seed),
                                             "--time",        std::to_string(seconds),
                                             "--nodes",       std::to_string(nodes),
                                             "--baseline",    settings.baseline};
            for (const char* name : {"--book", "--source"})
                if (o.values.count(name)) args.insert(args.end(), {name, o.value(name)});
            runs.push_back(args);
        }
        const bool ran = runEach(ownExecutable(), runs, jobs, [&](size_t i, const SolveProcess& p) {
            // A job exits 1 when a held game was not won, which is a result, not a failure.
            failed = failed || (p.status() != 0 && p.status() != 1);
            finished(i, p.output());
        });
        if (!ran) return fail("cannot start \"" + ownExecutable() + "\"");
    }
    progress.finish();
    if (failed) return fail("a playout job failed");

    for (int i = 0; i < 2; ++i)
        std::printf("%s: %s\n", kOpponents[i], byOpponent[i].text().c_str());
    std::printf("total: %zu start%s, %s; %.1f s\n", starts.size(), starts.size() == 1 ? "" : "s",
                total.text().c_str(), elapsed());
    if (heldStarts > 0)
        std::printf("held to the promise: %d start%s, %d games, not won %d\n", heldStarts,
                    heldStarts == 1 ? "" : "s", heldGames, heldNotWon);
    if (cutMoves > 0)
        std::printf("note: %d of Black's moves ran into --time %d s: their games may differ from "
                    "run to run\n",
                    cutMoves, seconds);
    if (std::fflush(stdout) != 0) return kExitOutputFailed; // main says why
    // 1 only when a held start has a game not won, which is the status a parent accepts from a job
    // besides 0.
    return heldNotWon > 0 ? 1 : 0;
}

} // namespace zellmar
