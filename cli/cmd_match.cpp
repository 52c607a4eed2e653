/*
 * Plays a series of games between the zellmar engine and another engine given as a command, then
 * prints each game and a final tally. Options are checked first, and an openings file is read if
 * one is given. Each game starts two fresh engine processes, which take turns as Black. When
 * openings are given, every game starts from one of them. Each game's moves, winner and reason are
 * printed as soon as that game ends.
 */
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "book/book_source.h"
#include "cli/commands.h"
#include "cli/engine_process.h"
#include "cli/match.h"
#include "core/move_list.h"
#include "core/point_text.h"
#include "core/winning_line.h"

namespace zellmar {

namespace {

// pbrain-zellmar from the folder this program was started from.
std::string defaultZellmarEngine() {
    // The path of the running program is read from /proc/self/exe. readlink adds no terminating
    // null, so only the n bytes it returns are used.
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    // If the path cannot be read, the bare engine name is used instead.
    if (n <= 0) return "pbrain-zellmar";
    std::string quoted = "'";
    quoted.append(path, static_cast<size_t>(n));
    // Everything after the last '/' is cut off, leaving the folder. The engine name and a closing
    // quote are appended to it, so the path is passed on as one quoted word.
    quoted.erase(quoted.rfind('/') + 1);
    quoted += "pbrain-zellmar'";
    return quoted;
}

// Appends one opening for each line of the file that is not empty. Any error is reported as
// "file:line: message" and ends the read with false.
bool readOpenings(const std::string& file, std::vector<std::vector<Point>>& openings) {
    std::string text;
    if (!readInputFile("the openings file", file, kBookSourceLimit, text)) return false;
    int number = 0;
    for (std::string line : textLines(text)) {
        ++number;
        // Everything from '#' to the end of the line is a comment.
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        // A line made only of blanks, tabs, carriage returns and commas holds no moves and is
        // skipped.
        if (line.find_first_not_of(" \t\r,") == std::string::npos) continue;
        std::vector<Point> moves;
        std::string error;
        if (!parseMoveList(line, moves, error)) {
            fail(file + ":" + std::to_string(number) + ": " + error);
            return false;
        }
        // firstFive gives the 0-based index of the move that completes five, and the message
        // counts from 1. An opening whose third move makes five is reported as "move 3".
        if (const int five = firstFive(moves); five >= 0) {
            fail(file + ":" + std::to_string(number) + ": move " + std::to_string(five + 1) +
                 " makes five; an opening must leave the game to be played");
            return false;
        }
        openings.push_back(moves);
    }
    // A file made only of comments and blank lines is refused rather than silently running the
    // match with no openings.
    if (openings.empty()) {
        fail("the openings file \"" + file + "\" holds no opening");
        return false;
    }
    return true;
}

std::string moveText(const std::vector<Point>& moves) {
    std::string s;
    for (const Point& p : moves) {
        if (!s.empty()) s += ' ';
        s += pointText(p.x, p.y);
    }
    return s;
}

} // namespace

int cmdMatch(const Options& o, Reporter&) {
    if (!o.values.count("--engine")) return fail("match needs --engine \"<command>\"");
    // Defaults are 2 games and 1000 ms per move. Games may run from 1 to 10000, and the time per
    // move from 10 ms to one hour.
    int games = 2, timeMs = 1000;
    if (!intOption(o, "--games", 1, 10000, games) ||
        !intOption(o, "--time-per-move", 10, 3600000, timeMs))
        return kExitBadInput;
    std::vector<std::vector<Point>> openings;
    if (o.values.count("--openings") && !readOpenings(o.value("--openings"), openings))
        return kExitBadInput;
    const bool swap = o.flags.count("--swap") != 0;
    const std::string zellmar = o.value("--zellmar", defaultZellmarEngine());
    const std::string opponent = o.value("--engine");
    std::optional<EngineKind> zellmarKind;
    if (o.values.count("--zellmar-engine")) {
        EngineKind kind = EngineKind::Strong;
        if (!engineOption(o, "--zellmar-engine", kind)) return kExitBadInput;
        zellmarKind = kind;
    }

    int won = 0, lost = 0, drawn = 0;
    for (int g = 0; g < games; ++g) {
        // Colours alternate: zellmar plays Black in games 1, 3, 5 and so on, and White in the
        // others.
        const bool zellmarBlack = g % 2 == 0;
        std::vector<Point> opening;
        // With --swap, g/2 makes consecutive games share an opening, so each opening is played
        // once with each colour: games 0 and 1 use opening 0, games 2 and 3 use opening 1. Without
        // --swap the opening changes every game. With exactly two openings, opening 0 then always
        // falls on the games where zellmar is Black.
        if (!openings.empty()) opening = openings[(swap ? g / 2 : g) % openings.size()];
        // Both engines are started anew for each game, so no state carries over from one game to
        // the next.
        EngineProcess zellmarEngine(zellmar);
        if (zellmarKind)
            zellmarEngine.send(std::string("INFO engine ") + engineKindName(*zellmarKind));
        EngineProcess opponentEngine(opponent);
        EngineProcess& black = zellmarBlack ? zellmarEngine : opponentEngine;
        EngineProcess& white = zellmarBlack ? opponentEngine : zellmarEngine;
        const GameRecordText game =
            playGame(black, white, opening, timeMs,
                     [](const std::string& l) { std::fprintf(stderr, "%s\n", l.c_str()); });
        // game.winner uses 0 for a draw, 1 for Black and 2 for White.
        const int zellmarColour = zellmarBlack ? 1 : 2;
        const char* outcome;
        if (game.winner == 0) {
            ++drawn;
            outcome = "draw";
        } else if (game.winner == zellmarColour) {
            ++won;
            outcome = "zellmar wins";
        } else {
            ++lost;
            outcome = "opponent wins";
        }
        std::printf("game %d: zellmar %s: %s\n  %s (%s)\n", g + 1, zellmarBlack ? "Black" : "White",
                    moveText(game.moves).c_str(), outcome, game.reason.c_str());
        // Flushing after each game makes results show up at once even when stdout is a pipe.
        std::fflush(stdout);
    }
    std::printf("zellmar %d, opponent %d, draws %d\n", won, lost, drawn);
    // The exit status is 0 whatever the results were.
    return 0;
}

} // namespace zellmar
