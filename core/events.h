#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/position.h"

// What the engine tells its front ends, as values. Each front end decides
// what to do with an event; the text the program shows for it is made in one
// place (event_text.h). Colours are blackchess or whitechess, points are
// board coordinates.
namespace zellmar {

// How a log line ends.
enum class LineEnd : uint8_t {
    CrLf, // every line of the log but the few below
    Lf,   // the fault traces that always ended so
    None,
};

// A line of the log that carries nothing more than its text (without its line end).
struct Note {
    std::string text;
    LineEnd end = LineEnd::CrLf;
};

// A stone placed on the board: its number, who placed it (`label`), and what
// it made there with the value of the point for the side that was to move.
struct MovePlayed {
    int colour = 0;
    int number = 0;
    int x = 0;
    int y = 0;
    std::string label;
    int made = 0; // kMakes*, kBlocked or an error code of the line analysis
    int overlines = 0;
    int liveFours = 0;
    int fours = 0;
    int threes = 0;
    int sleepingThrees = 0;
    int liveTwos = 0;
    int value = 0;
};

// A move of the root of the proof-number search with its numbers and its
// ranking key.
struct RankedMove {
    int x = 0;
    int y = 0;
    int proof = 0;
    int disproof = 0;
    int key = 0;
};

// The root's moves ranked best first, for the side to move; `blackToMove`
// tells whose proofs the numbers are.
struct Ranking {
    int colour = 0;
    bool blackToMove = true;
    std::vector<RankedMove> moves;
};

// Where the computer's search stands, once a second while it thinks.
struct SearchProgress {
    int proof = 0; // of the root
    int disproof = 0;
    int seconds = 0;
    int timeLimit = 0;
    int nodes = 0;
    Ranking ranking;
};

// The computer's search is over: its ranking and the move it found best.
struct SearchResult {
    Ranking ranking;
    int bestX = -1;
    int bestY = -1;
};

// The computer's move policy found a forced win for `colour`.
struct SureWin {
    int colour = 0;
};

// The move just played ends the game: a five, or a stone forbidden to Black
// (the player's, or the computer's only block).
struct GameOver {
    enum class End : uint8_t { Five, ForbiddenMove, ForbiddenBlock };
    End end = End::Five;
    int colour = 0; // who played the move
    bool byComputer = false;
};

// A job that searches the game (the computer's move, the solve, the prover)
// was asked of a game that is over, and neither searched nor played: a five
// stands (`colour` has it), or the move limit is reached (`colour` 0).
struct GameIsOver {
    enum class Job : uint8_t { ComputerMove, Solve, Prove };
    Job job = Job::ComputerMove;
    int colour = 0;
};

// The VCF/VCT solve of the side to move: its winning stone (move `number`),
// or none.
struct SolveVerdict {
    bool found = false;
    int colour = 0;
    int number = 0;
    int x = -1;
    int y = -1;
};

// The prover at work on the side to move's win.
struct ProveProgress {
    int colour = 0;
    uint64_t nodes = 0;
    uint64_t nodesPerSecond = 0;
    int seconds = 0;
    int timeLimit = 0;
};

// The prover's verdict: a proved win with its first move and main line, no
// win (exactly), or an open question with the best move found, if any.
struct ProveVerdict {
    enum class Outcome : uint8_t { Proved, Disproved, Open };
    Outcome outcome = Outcome::Open;
    int colour = 0;
    bool hasMove = false;
    Point move{-1, -1};
    std::vector<Point> line;
    uint64_t nodes = 0;
    double seconds = 0;
};

// A check inside the engine failed: what failed and a number that tells where.
struct ConsistencyReport {
    std::string detail;
    long code = 0;
};

// A message the user confirms: a refusal or a failure.
struct Notice {
    std::string text;
    std::string caption;
    bool infoIcon = true;
};

// No job runs: the hint invites the player.
struct Idle {};

using Event =
    std::variant<Note, MovePlayed, SearchProgress, SearchResult, SureWin, GameOver, GameIsOver,
                 SolveVerdict, ProveProgress, ProveVerdict, ConsistencyReport, Notice, Idle>;

} // namespace zellmar
