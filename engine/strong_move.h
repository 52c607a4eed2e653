#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "book/book.h"
#include "core/position.h"
#include "core/report.h"
#include "prover/bitboard.h"
#include "prover/board.h"
#include "search/threat_search.h"

namespace zellmar::prover {
class ThreatWinSearch;
}

// The strong engine's move: after the book, a five or the block of the
// opponent's five, a win by threats of the prover's threat-space search
// (played out move by move), the classic policy's own win check, and a
// defence from the sound replies against the opponent's threat win. Where
// none of them decides, the classic ladder chooses. Free style only.
namespace zellmar {

// The clock of one computer's move.
struct MoveClock {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    // The move's whole time; negative for none, when the threat searches are
    // bounded by their node budgets alone and the move depends only on the
    // position (the bench).
    std::chrono::milliseconds total{-1};

    bool timed() const { return total.count() >= 0; }
    // When the searches up to a step must end: `share` of the move's time
    // after its start, never for an untimed move.
    std::chrono::steady_clock::time_point until(double share) const;
};

// Which step chose the move: the book and the classic ladder are the
// classic policy's, the rest the strong engine's own.
enum class StrongRung : uint8_t {
    Book,
    Five,
    Block,
    ThreatWin,  // the first move of a win by threats
    HeldWin,    // a move of a win found before, found again
    ClassicWin, // the classic win check's winning move
    Defence,    // a reply against the opponent's threat win
    Classic,
};
const char* strongRungName(StrongRung rung);

struct StrongChoice {
    StrongRung rung = StrongRung::Classic;
    int result = 0; // kResultFive, kResultSureWin or kResultMove
    Point point{-1, -1};
};

class StrongMove {
  public:
    StrongMove();
    ~StrongMove();
    StrongMove(const StrongMove&) = delete;
    StrongMove& operator=(const StrongMove&) = delete;

    // The move for the side to move, or none when the classic ladder is to
    // choose it (the book answers and no win is being played out, or no step
    // of the strong engine decides).
    // Its steps are logged to `report`; every threat search ends with its
    // share of the clock or at the job's cut-off, and claims no win then.
    std::optional<StrongChoice> choose(Position& pos, Reporter& report, StopSignals stops,
                                       const Book* book, const MoveClock& clock);

    // Forgets the win it was playing out.
    void forget() { held_.reset(); }

    // What decided the last move, and the threat-search nodes it took.
    StrongRung lastRung() const { return lastRung_; }
    uint64_t lastNodes() const { return lastNodes_; }

  private:
    // A win by threats being played out: the position and budget whose
    // search found it (the same search finds it again), and the stones
    // after our last move of it.
    struct HeldWin {
        prover::Board root;
        uint64_t budget = 0;
        prover::BitBoard own, other;
    };
    struct Found {
        int move = -1;
        StrongRung rung = StrongRung::ThreatWin;
        HeldWin held;
    };
    class Turn;

    prover::ThreatWinSearch& search();
    // Whether the position is the one after our last move of the win we
    // hold and one reply of the opponent.
    bool followsHeld(const Turn& turn) const;
    std::optional<Found> ownWin(Turn& turn);
    std::optional<StrongChoice> defence(Turn& turn);
    StrongChoice play(const Turn& turn, const Found& found, StrongRung rung);

    std::unique_ptr<prover::ThreatWinSearch> search_; // made at the first strong move
    std::optional<HeldWin> held_;
    StrongRung lastRung_ = StrongRung::Classic;
    uint64_t lastNodes_ = 0;
};

} // namespace zellmar
