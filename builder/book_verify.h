#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "book/book.h"
#include "builder/proof_tree.h"
#include "builder/solve_result.h"
#include "builder/threat_wins.h"

// Whether the book keeps the promise that Black wins: walking every line of
// the book below one of White's first answers, with Black playing the
// book's choice, each legal White reply must be answered by the book again
// or be one after which the strong engine's threat-space search finds
// Black's win (blackWinsByThreats), which the engine then plays out.
namespace zellmar {

struct VerifyCounts {
    bool firstAnswered = false; // the book answers H8 and this first answer
    long long whiteTurns = 0;   // positions, White to move, walked
    long long byBook = 0;       // White replies the book answers
    long long byThreats = 0;    // replies after which the threat search wins
    long long uncovered = 0;    // the rest: Black has no sure answer there

    // Adds the other walk's turns and replies (not whether it was answered).
    VerifyCounts& operator+=(const VerifyCounts& c) {
        whiteTurns += c.whiteTurns;
        byBook += c.byBook;
        byThreats += c.byThreats;
        uncovered += c.uncovered;
        return *this;
    }
};

// Hears each uncovered position as the walk finds it; false stops the walk.
using UncoveredSink = std::function<bool(const Line&)>;

struct VerifyOptions {
    UncoveredSink uncovered;                           // hears each uncovered position
    std::function<void(const VerifyCounts&)> progress; // the counts after each threat check
    ThreatWinCache* cache = nullptr; // the threat search's answers, shared between walks
    // White turns whose replies would put more stones on the board are not walked.
    size_t maxStones = SIZE_MAX;
    // Threads that share out the White turns. With more than one, the sink
    // hears a turn's uncovered replies after those of the turns the walk
    // meets before it, and `progress` after each turn (calls never overlap).
    int jobs = 1;
};

// Walks `book` below the moves (Black to move: from the book's answer
// there; White to move: from White's replies at once) as options say.
VerifyCounts verifyBelow(const Book& book, const Line& moves, const VerifyOptions& options);

// The White turns that the walk below the moves visits, each a line ending
// with Black's book move, in the order the walk meets them; no threat
// search runs.
std::vector<Line> whiteTurnsBelow(const Book& book, const Line& moves);

// One White turn (a line ending with Black's move): each legal reply
// answered by the book, won by the threat search or uncovered, without
// walking further.
VerifyCounts verifyWhiteTurn(const Book& book, const Line& turn, const VerifyOptions& options);

// `count` White turns drawn at `seed`, taking the lists in turn (so that
// each gets its share) and within a list without repeating one while
// others remain. The same draw on every machine.
std::vector<Line> sampleWhiteTurns(const std::vector<std::vector<Line>>& turns, int count,
                                   uint64_t seed);

// Walks `book` below the moves (Black to move) from the book's answer
// there; `firstAnswered` says whether it has one (when not, the position
// itself goes to `uncovered`). Uncovered positions go to `uncovered` when it
// is given; `progress` is called with the counts so far after each threat
// check.
VerifyCounts verifyBelow(const Book& book, const Line& moves, const UncoveredSink& uncovered = {},
                         const std::function<void(const VerifyCounts&)>& progress = {});

// Why a result cannot join a book source, or empty when it can. A disproof
// holds no lines; a proof's lines must keep the book's promise as `book
// verify` walks them: one Black answer on, and at every White turn each
// legal reply followed by a line or won by the threat check (a proof of a
// position with Black to move without lines: the check wins at once). A
// result with White to move is about one of Black's moves (see
// mergeResult).
std::string resultProblem(const SolveResult& result);

// White's first answers the book's eighth holds, in board order.
std::vector<Point> octantAnswers();

// The same in the order a build takes them: the five next to H8 (H9, I9,
// H10, I10, J10), then the rest by distance from H8.
std::vector<Point> answersInBuildOrder();

} // namespace zellmar
