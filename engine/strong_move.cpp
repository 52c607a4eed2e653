#include "engine/strong_move.h"

#include <algorithm>
#include <vector>

#include "core/colour.h"
#include "engine/threat_cut_off.h"
#include "prover/replies.h"
#include "prover/threat_win.h"
#include "search/move_policy.h"
#include "search/point_values.h"

namespace zellmar {

namespace {

using Clock = std::chrono::steady_clock;
using prover::kThreatWinNodes;

// Shares of the move's time by which the searches up to each step end; the
// classic ladder after them stops at the move's time-out, as it always did.
constexpr double kOwnWinShare = 0.5;
constexpr double kHeldWinShare = 0.7;
constexpr double kClassicWinShare = 0.75;
constexpr double kThreatShare = 0.85;
constexpr double kRefutationShare = 0.9;

// A win found on our last move and missed by the normal budget is searched
// again with this one.
constexpr uint64_t kLargerWinNodes = 8 * kThreatWinNodes;

// Replies checked for a refutation of the opponent's win when the move has
// no clock (the bench), so that the move depends on the position alone.
constexpr int kUntimedRefutationChecks = 12;

prover::Colour proverColour(int colour) {
    return colour == blackchess ? prover::kBlack : prover::kWhite;
}

Point pointOf(int cell) {
    return {prover::xOf(cell), prover::yOf(cell)};
}

prover::Board boardOf(const Position& pos) {
    prover::Board b;
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y)
            if (const int c = pos.cell(x, y)) b.place(prover::cellOf(x, y), proverColour(c));
    return b;
}

bool cutShort(StopSignals stops) {
    return stops.stopRequested() || stops.threatsAborted();
}

} // namespace

Clock::time_point MoveClock::until(double share) const {
    if (!timed()) return Clock::time_point::max();
    return start + std::chrono::duration_cast<Clock::duration>(total * share);
}

const char* strongRungName(StrongRung rung) {
    switch (rung) {
    case StrongRung::Book: return "book";
    case StrongRung::Five: return "five";
    case StrongRung::Block: return "block";
    case StrongRung::ThreatWin: return "threat-win";
    case StrongRung::HeldWin: return "held-win";
    case StrongRung::ClassicWin: return "classic-win";
    case StrongRung::Defence: return "defence";
    case StrongRung::Classic: break;
    }
    return "classic";
}

// What one choice works on.
class StrongMove::Turn {
  public:
    Turn(Position& pos, Reporter& report, StopSignals stops, const MoveClock& clock)
        : pos(pos), report(report), stops(stops), clock(clock), board(boardOf(pos)), me(pos.turn),
          opponent(OPPOSE(pos.turn)), own(proverColour(me)), other(proverColour(opponent)) {}

    void note(const std::string& line) const { report.note(line); }

    Position& pos;
    Reporter& report;
    StopSignals stops;
    const MoveClock& clock;
    const prover::Board board;
    const int me, opponent;
    const prover::Colour own, other;
};

StrongMove::StrongMove() = default;
StrongMove::~StrongMove() = default;

prover::ThreatWinSearch& StrongMove::search() {
    if (!search_) search_ = std::make_unique<prover::ThreatWinSearch>();
    return *search_;
}

std::optional<StrongChoice> StrongMove::choose(Position& pos, Reporter& report, StopSignals stops,
                                               const Book* book, const MoveClock& clock) {
    search().search().setStop(stops.abortThreats);
    const uint64_t nodesBefore = search().search().nodes();
    auto decided = [&](std::optional<StrongChoice> choice) {
        lastRung_ = choice ? choice->rung : StrongRung::Classic;
        lastNodes_ = search().search().nodes() - nodesBefore;
        if (!choice || choice->result == kResultFive) held_.reset();
        return choice;
    };
    Turn turn(pos, report, stops, clock);
    const prover::Board& board = turn.board;
    // The book comes first, and the classic policy plays it as it always
    // did; only a win being played out goes before it.
    if (book && !followsHeld(turn)) {
        const BookNode* answers = book->answers(pos);
        if (answers && bookChoice(pos, answers, pos.turn)) {
            decided(std::nullopt);
            lastRung_ = StrongRung::Book;
            return std::nullopt;
        }
    }
    if (board.fives(turn.own).any()) {
        turn.note("Strong:computer make five");
        return decided(
            StrongChoice{StrongRung::Five, kResultFive, pointOf(board.fives(turn.own).first())});
    }
    const std::optional<Found> win = ownWin(turn);
    if (board.fives(turn.other).any()) {
        const int block = board.fives(turn.other).first();
        turn.note("Strong:computer defense 5");
        if (win && win->move == block) return decided(play(turn, *win, StrongRung::Block));
        held_.reset();
        return decided(StrongChoice{StrongRung::Block, kResultMove, pointOf(block)});
    }
    if (win) return decided(play(turn, *win, win->rung));
    held_.reset();

    {
        // A win the classic engine would play is never given away.
        const ThreatCutOff cut(clock.until(kClassicWinShare), stops.abortThreats);
        MovePolicy policy(pos, report, {stops.stop, cut.flag()});
        int32_t x = -1, y = -1;
        if (policy.winSearch(turn.me, turn.opponent, kWinCheck, x, y)) {
            turn.note("Strong:computer wins by the classic win check");
            return decided(StrongChoice{StrongRung::ClassicWin, kResultSureWin, {x, y}});
        }
    }
    if (std::optional<StrongChoice> reply = defence(turn)) return decided(reply);
    turn.note("Strong:no threat decides, classic ladder");
    return decided(std::nullopt);
}

std::optional<StrongMove::Found> StrongMove::ownWin(Turn& turn) {
    prover::ThreatWinSearch& s = search();
    const prover::Board& board = turn.board;
    auto found = [&](const prover::ThreatWin& w, StrongRung rung, const prover::Board& root,
                     uint64_t budget, uint64_t since) {
        turn.note(format("Strong:computer wins by %s, nodes %llu",
                         w.foursOnly ? "fours (VCF)" : "fours and threes (VCT)",
                         static_cast<unsigned long long>(s.search().nodes() - since)));
        return Found{w.move, rung, HeldWin{root, budget, {}, {}}};
    };

    uint64_t since = s.search().nodes();
    // A win being played out is followed first: the search that found it
    // finds it again, and its table holds the positions of its proof, so from
    // there the search goes on along the same win instead of starting another.
    if (followsHeld(turn)) {
        const prover::ThreatWin again = s.findAfter(held_->root, board, turn.own, held_->budget,
                                                    kThreatWinNodes, turn.clock.until(kOwnWinShare));
        if (again.win) {
            turn.note("Strong:computer keeps its win, replaying the search that found it");
            return found(again, StrongRung::HeldWin, held_->root, held_->budget, since);
        }
    }
    since = s.search().nodes();
    const prover::ThreatWin w =
        s.find(board, turn.own, kThreatWinNodes, turn.clock.until(kOwnWinShare));
    if (w.win) return found(w, StrongRung::ThreatWin, board, kThreatWinNodes, since);

    if (!followsHeld(turn)) return std::nullopt;
    const auto end = turn.clock.until(kHeldWinShare);
    since = s.search().nodes();
    const prover::ThreatWin larger = s.find(board, turn.own, kLargerWinNodes, end);
    if (larger.win) {
        turn.note("Strong:computer keeps its win with a larger search");
        return found(larger, StrongRung::HeldWin, board, kLargerWinNodes, since);
    }
    turn.note("Strong:computer does not find again the win it held");
    return std::nullopt;
}

bool StrongMove::followsHeld(const Turn& turn) const {
    // The opponent answered the win we were playing out with one more stone.
    const prover::Board& board = turn.board;
    return held_ && board.stonesOf(turn.own) == held_->own &&
           (held_->other & ~board.stonesOf(turn.other)).count() == 0 &&
           (board.stonesOf(turn.other) & ~held_->other).count() == 1;
}

StrongChoice StrongMove::play(const Turn& turn, const Found& found, StrongRung rung) {
    HeldWin held = found.held;
    held.own = turn.board.stonesOf(turn.own);
    held.own.set(found.move);
    held.other = turn.board.stonesOf(turn.other);
    held_ = held;
    return {rung, kResultSureWin, pointOf(found.move)};
}

std::optional<StrongChoice> StrongMove::defence(Turn& turn) {
    prover::ThreatWinSearch& s = search();
    const prover::ThreatWin theirs =
        s.find(turn.board, turn.other, kThreatWinNodes, turn.clock.until(kThreatShare));
    if (!theirs.win) return std::nullopt;

    prover::Board b = turn.board;
    prover::ThreatSearch& t = s.search();
    t.setDeadline(turn.clock.until(kThreatShare));
    const prover::Replies replies = prover::defenderReplies(b, t, turn.other, kThreatWinNodes);
    t.setDeadline(Clock::time_point::max());
    if (replies.kind == prover::ReplyKind::DefenderWins) {
        // His threats come too late: our own fours win first.
        turn.note("Strong:computer wins by fours before the opponent's threats");
        Found win{replies.winning, StrongRung::ThreatWin,
                  HeldWin{turn.board, kThreatWinNodes, {}, {}}};
        return play(turn, win, StrongRung::ThreatWin);
    }
    if (replies.kind == prover::ReplyKind::AttackerWon || !replies.moves.any()) return std::nullopt;

    struct Candidate {
        int value;
        int cell;
    };
    std::vector<Candidate> candidates;
    replies.moves.forEach([&](int cell) {
        candidates.push_back(
            {pointValue(turn.pos, prover::xOf(cell), prover::yOf(cell), turn.me), cell});
    });
    // Equal values keep board order, as the classic policy's do.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.value > b.value; });

    const auto end = turn.clock.until(kRefutationShare);
    int chosen = candidates.front().cell;
    int unsure = -1; // the first reply whose search ran out of nodes
    int checked = 0;
    bool refuted = false;
    for (const Candidate& c : candidates) {
        if (!turn.clock.timed() && checked == kUntimedRefutationChecks) break;
        if (Clock::now() >= end || cutShort(turn.stops)) break;
        b.place(c.cell, turn.own);
        const prover::ThreatWin after = s.find(b, turn.other, kThreatWinNodes, end);
        b.lift(c.cell);
        // A search cut off by the clock or the job tells nothing.
        if (after.halted && (Clock::now() >= end || cutShort(turn.stops))) break;
        ++checked;
        // One that ran out of nodes found no win, but did not show there is none.
        if (after.halted) {
            if (unsure < 0) unsure = c.cell;
            continue;
        }
        if (!after.win) {
            chosen = c.cell;
            refuted = true;
            break;
        }
    }
    if (!refuted && unsure >= 0) chosen = unsure;
    turn.note(format("Strong:%s棋 wins by threats, computer defends: %d replies, %d checked, %s",
                     colourName(turn.opponent), static_cast<int>(candidates.size()), checked,
                     refuted ? "refuted" : unsure >= 0 ? "none refutes for certain"
                                                       : "none refutes"));
    return StrongChoice{StrongRung::Defence, kResultMove, pointOf(chosen)};
}

} // namespace zellmar
