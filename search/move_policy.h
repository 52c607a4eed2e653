#pragma once

#include <cstdint>

#include "book/book.h"
#include "core/position.h"
#include "search/proof_number_search.h"
#include "search/threat_search.h"

// The computer's move policy, a ladder of threats tried in turn, and the win
// checks built on it.
namespace zellmar {

// What the policy is asked for.
constexpr int kWinCheck = 1;     // quiet: does the side to move win by threats?
constexpr int kComputerMove = 2; // the computer's real move: book, log, proof-number rung

// What the chosen move does.
constexpr int kResultFive = 5;
constexpr int kResultSureWin = 1;
constexpr int kResultMove = 0;
constexpr int kResultForbiddenBlock = -1; // Black's only block is forbidden to him

class MovePolicy {
  public:
    // The policy of the computer's move starts with the book, when it has
    // one, and ends with a proof-number search, run as `run` says; a policy
    // without one answers from its threat ladder. Consistency faults, and the
    // log of the computer's move, go to `report`.
    MovePolicy(Position& pos, Reporter& report, StopSignals stops = {},
               ProofNumberSearch* proofSearch = nullptr, ProofSearchRun run = {},
               const Book* book = nullptr)
        : pos_(pos), report_(report), stops_(stops), threats_(pos, report, stops),
          proofSearch_(proofSearch), run_(run), book_(book) {}

    // The move for color1 (to move) against color2, with threat searches to
    // `depthLimit`; the point goes to (x, y).
    int choose(int color1, int color2, int mode, int depthLimit, int32_t& x, int32_t& y);

    // 1 when color1 wins by force: nothing while stop is requested, else the
    // ladder at depth 10 and, when that finds no win, at depth 14.
    int winSearch(int color1, int color2, int mode, int32_t& x, int32_t& y);
    // The same with one attempt at depth 10.
    int winSearchOnce(int color1, int color2, int mode, int32_t& x, int32_t& y);

    ThreatSearch& threats() { return threats_; }

  private:
    Position& pos_;
    Reporter& report_;
    StopSignals stops_;
    ThreatSearch threats_;
    ProofNumberSearch* proofSearch_;
    ProofSearchRun run_;
    const Book* book_;
};

} // namespace zellmar
