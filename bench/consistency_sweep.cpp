/*
 * Checks the prover against itself over game positions and records pairs of claims that cannot
 * both hold. runConsistencySweep replays each position's moves onto a board and hands it to one
 * Sweep. The Sweep proves the position for both colours and follows each proved win through the
 * winning move or the game's next move and the defender's replies. Every claim that a colour wins,
 * or is exactly disproved, is filed under the board's canonical key, so symmetric positions meet.
 * Proof results, claims, followed claims and reported clashes all persist across every position
 * and game, so a claim from one game can contradict one from another.
 */
#include "bench/consistency_sweep.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "prover/prover.h"
#include "prover/replies.h"
#include "prover/threat_search.h"

namespace zellmar {

namespace {

using prover::Board;
using prover::Colour;
using prover::Outcome;

const char* colourName(Colour c) {
    return c == prover::kBlack ? "Black" : "White";
}

// Writes the board's moves in the order they were played, so a reason names the position by the
// line that reached it.
std::string boardText(const Board& b) {
    std::vector<int> moves;
    for (int i = 0; i < b.stones(); ++i) moves.push_back(b.move(i));
    return movesText(moves);
}

std::string cellText(int cell) {
    return movesText({cell});
}

// The canonical hash gives all symmetric orientations of a position one key; the symmetry it
// reports back is not used here.
uint64_t keyOf(const Board& b) {
    int symmetry = 0;
    return b.canonicalHash(symmetry);
}

// A board counts as finished only when its last stone completed a five; the empty board never
// does.
bool finished(const Board& b) {
    return b.stones() > 0 && b.fiveAt(b.lastMove());
}

// Holds one sweep's state: the memo of proofs, the claims per colour, the claims already followed
// and the clashes already reported. gamePosition is its only entry and needs the board of a game
// position plus the move the game played from it.
class Sweep {
  public:
    Sweep(const SweepOptions& options, SweepFigures& figures,
          const std::function<void(const std::string&)>& log)
        : options_(options), figures_(figures), log_(log),
          threats_(16, prover::ProverOptions{}.threats) {}

    // For each colour, a proof within the game budget files a win at p. If c is the mover, the
    // position after the prover's move is claimed and followed with the defender to move.
    // Otherwise p already has the defender to move, so p itself is followed, and the win must also
    // survive the game's actual move. An exact disproof files a hold. When the disproved colour is
    // the mover, its own next move cannot create a win, so the hold is carried past the game's
    // move too. Every play is undone, so p comes back unchanged.
    void gamePosition(Board& p, int next) {
        const Colour mover = p.toMove();
        for (const Colour c : {prover::kBlack, prover::kWhite}) {
            const Search r = prove(p, c, options_.nodes);
            const std::string at = std::string(colourName(c)) + " proved at " + boardText(p);
            if (r.outcome == Outcome::Proved) {
                ++figures_.proved;
                claimWin(p, c, at + budgetText(options_.nodes));
                if (c == mover) {
                    const std::string why =
                        at + " with " + cellText(r.move) + budgetText(options_.nodes);
                    p.play(r.move);
                    claimWin(p, c, why);
                    followClaim(p, c, why);
                    p.undo();
                } else {
                    followClaim(p, c, at + budgetText(options_.nodes));
                    p.play(next);
                    noteFive(p);
                    claimWin(p, c,
                             at + budgetText(options_.nodes) + ", then the game's " +
                                 cellText(next));
                    p.undo();
                }
            } else if (r.outcome == Outcome::Disproved && r.exact) {
                ++figures_.exactDisproofs;
                const std::string why = std::string(colourName(c)) + " exactly disproved at " +
                                        boardText(p) + budgetText(options_.nodes);
                claimHold(p, c, why);
                if (c == mover) {
                    p.play(next);
                    noteFive(p);
                    claimHold(p, c, why + ", then the game's " + cellText(next));
                    p.undo();
                }
            }
        }
    }

  private:
    // The part of a proof result the sweep keeps; exact is read only together with a disproof.
    struct Search {
        Outcome outcome = Outcome::Open;
        int move = -1;
        bool exact = false;
    };

    // What is claimed of a position for one colour, and by whom.
    struct Claims {
        std::string won;  // the colour wins
        std::string held; // an exact disproof: the colour does not win
    };

    // Appended to each reason; for example, 20000 gives " (20000 nodes)".
    static std::string budgetText(uint64_t nodes) {
        return " (" + std::to_string(nodes) + " nodes)";
    }

    // Each proof from a table of its own, so that no claim carries over into
    // the search that checks it. Kept by the board's own key, as the move is
    // in its orientation.
    Search prove(const Board& b, Colour attacker, uint64_t nodes) {
        // The budget is part of the key, so the same board searched with 20000 and with 2000 nodes
        // runs two proofs. A repeat of either returns the stored result and is not counted again
        // in figures_.
        const auto key = std::make_tuple(b.hash(), static_cast<int>(attacker), nodes);
        if (const auto it = searched_.find(key); it != searched_.end()) return it->second;
        prover::ProverOptions o;
        o.nodes = nodes;
        o.threads = 1;
        o.hashMegabytes = options_.hashMegabytes;
        prover::Prover solver(o);
        const prover::ProofResult r = solver.prove(b, attacker);
        ++figures_.searches;
        figures_.nodes += r.stats.nodes;
        const Search s{r.outcome, r.move, r.exact};
        searched_.emplace(key, s);
        return s;
    }

    // Files that c wins at b, checked against an exact disproof for c and a win for the other
    // colour under the same canonical key. Only the first reason is stored; later claims are
    // compared but do not replace it.
    void claimWin(const Board& b, Colour c, const std::string& why) {
        const uint64_t key = keyOf(b);
        Claims& mine = claims_[prover::colourIndex(c)][key];
        const Claims& theirs = claims_[prover::colourIndex(prover::opponent(c))][key];
        if (!mine.held.empty())
            contradiction(b, key, 0, colourName(c) + std::string(" wins and does not"), why,
                          mine.held);
        if (!theirs.won.empty()) contradiction(b, key, 1, "both colours win", why, theirs.won);
        if (mine.won.empty()) mine.won = why;
    }

    // Checks an exact disproof only against a win for the same colour. Both colours failing to win
    // can hold at once, so the other colour's claims are not consulted.
    void claimHold(const Board& b, Colour c, const std::string& why) {
        const uint64_t key = keyOf(b);
        Claims& mine = claims_[prover::colourIndex(c)][key];
        if (!mine.won.empty())
            contradiction(b, key, 0, colourName(c) + std::string(" wins and does not"), mine.won,
                          why);
        if (mine.held.empty()) mine.held = why;
    }

    // A five on the board is a win no search needs to claim.
    void noteFive(const Board& b) {
        // The winner is read from the stone on the last cell, so the five counts for whichever
        // side just moved.
        if (finished(b)) claimWin(b, b.at(b.lastMove()), "five on the board");
    }

    void contradiction(const Board& b, uint64_t key, int kind, const std::string& what,
                       const std::string& one, const std::string& other) {
        // Each key reports each kind once: kind 0 is a colour both winning and not, and kind 1 is
        // both colours winning. Later findings of the same clash stay out of the list and the log.
        if (!reported_.insert({key, kind}).second) return;
        const std::string text =
            "contradiction, " + what + ": " + boardText(b) + "\n  " + one + "\n  " + other;
        figures_.contradictions.push_back(text);
        log_(text);
    }

    // `q` is claimed won for the attacker with the defender to move: the
    // defender must not win there, nor after any reply of his, and the
    // attacker must not be disproved exactly after one.
    void followClaim(Board& q, Colour attacker, const std::string& why) {
        // A board already ended by a five is not followed, and each canonical key and attacker
        // pair is followed only once over the whole sweep.
        if (finished(q) || !followed_.insert({keyOf(q), attacker}).second) return;
        ++figures_.claims;
        const Colour defender = prover::opponent(attacker);
        // The defender gets the full game-position budget here; any proof it finds is filed as a
        // win and meets the attacker's claim inside claimWin.
        if (prove(q, defender, options_.nodes).outcome == Outcome::Proved)
            claimWin(q, defender,
                     colourName(defender) + std::string(" proved there") +
                         budgetText(options_.nodes));

        // The shared threat table is cleared first, so the reply set is built from this position
        // alone.
        threats_.clear();
        const prover::Replies replies =
            prover::defenderReplies(q, threats_, attacker, threats_.limits().vctNodes);
        // If the defender wins by threats, that win is filed and no replies are tried. Likewise,
        // when the reply search reports the attacker already won, nothing is left to follow.
        if (replies.kind == prover::ReplyKind::DefenderWins) {
            claimWin(q, defender,
                     colourName(defender) + std::string(" wins there by threats with ") +
                         cellText(replies.winning));
            return;
        }
        if (replies.kind == prover::ReplyKind::AttackerWon) return;

        // Besides the reply set, up to options_.sampled other empty points are tried. A partial
        // Fisher–Yates shuffle, seeded by the position's key, puts a random pick in each of the
        // first `sampled` slots, so one position always samples the same points. With 100 others
        // and sampled 4, slot 0 swaps with one of 100 points, slot 1 with one of 99, and so on;
        // the rest are cut off.
        std::vector<int> others;
        prover::geometry().points.forEach([&](int p) {
            if (q.empty(p) && !replies.moves.test(p)) others.push_back(p);
        });
        std::mt19937_64 random(keyOf(q));
        const size_t sampled = std::min(others.size(), static_cast<size_t>(options_.sampled));
        for (size_t i = 0; i < sampled; ++i)
            std::swap(others[i], others[i + random() % (others.size() - i)]);
        others.resize(sampled);

        replies.moves.forEach([&](int r) { followReply(q, attacker, r, why); });
        for (const int r : others) {
            ++figures_.sampledReplies;
            followReply(q, attacker, r, why);
        }
    }

    // Plays the reply and files the attacker's win there, since a claimed win must survive any
    // reply. A five made by the reply files the defender's win, which clashes at once. Otherwise
    // both colours are proved with the smaller reply budget: a defender proof, or an exact
    // disproof of the attacker, contradicts the claim. The reply is undone so that q returns
    // unchanged.
    void followReply(Board& q, Colour attacker, int reply, const std::string& why) {
        const Colour defender = prover::opponent(attacker);
        q.play(reply);
        claimWin(q, attacker, why + ", then the reply " + cellText(reply));
        noteFive(q);
        if (!finished(q)) {
            ++figures_.replies;
            const std::string there = " there" + budgetText(options_.replyNodes);
            if (prove(q, defender, options_.replyNodes).outcome == Outcome::Proved)
                claimWin(q, defender, colourName(defender) + std::string(" proved") + there);
            const Search a = prove(q, attacker, options_.replyNodes);
            if (a.outcome == Outcome::Disproved && a.exact)
                claimHold(q, attacker,
                          colourName(attacker) + std::string(" exactly disproved") + there);
        }
        q.undo();
    }

    // These three are held by reference and must outlive the Sweep, as they do in
    // runConsistencySweep.
    const SweepOptions& options_;
    SweepFigures& figures_;
    const std::function<void(const std::string&)>& log_;
    // Shared by every followClaim call and cleared before each use.
    prover::ThreatSearch threats_;
    // Indexed by colourIndex, then by canonical key.
    std::unordered_map<uint64_t, Claims> claims_[2];
    // Keyed by the board's own hash rather than the canonical key, because the stored move is a
    // cell in that orientation.
    std::map<std::tuple<uint64_t, int, uint64_t>, Search> searched_;
    // Canonical keys whose claim has been followed, per attacker.
    std::set<std::pair<uint64_t, Colour>> followed_;
    // Canonical keys and clash kinds already reported.
    std::set<std::pair<uint64_t, int>> reported_;
};

} // namespace

// Positions are handled in order, and a progress line is logged whenever the next position belongs
// to another game or the list ends. Positions of one game must therefore be consecutive, and the
// counts in each line are running totals. Wall time and processor time are both measured over the
// whole run.
SweepFigures runConsistencySweep(const std::vector<GamePosition>& positions,
                                 const SweepOptions& options,
                                 const std::function<void(const std::string&)>& log) {
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    SweepFigures figures;
    Sweep sweep(options, figures, log);
    for (size_t i = 0; i < positions.size(); ++i) {
        const GamePosition& position = positions[i];
        Board board;
        for (const int m : position.moves) board.play(m);
        sweep.gamePosition(board, position.next);
        ++figures.positions;
        if (i + 1 == positions.size() || positions[i + 1].game != position.game) {
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            log("game " + std::to_string(position.game) + ": " + std::to_string(figures.positions) +
                " positions, " + std::to_string(figures.claims) + " claims followed, " +
                std::to_string(figures.contradictions.size()) + " contradictions, " +
                std::to_string(static_cast<int>(seconds)) + " s");
        }
    }
    figures.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    figures.cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    return figures;
}

} // namespace zellmar
