/*
 * Reads a finished proof back out of the Prover. principalLine follows a single line: the proved
 * move at the attacker's turn, and at the defender's turn the reply whose resulting position cost
 * the most work. It stops at a five, at a threat-search win (whose own line it appends), or where
 * no proof is known. proofTree, through Walker, expands every defender reply and one proving move
 * per attacker position. Each finished line is emitted as the board's whole move list, and the
 * tree is marked incomplete where a position is lost or cannot be proved again.
 */
#include "prover/proof_walk.h"

#include <unordered_set>

namespace zellmar::prover {

namespace {

class Walker {
public:
    Walker(Prover& prover, const Board& position, Colour attacker, const WalkOptions& options,
           ProofTree& out)
        : prover_(prover), att_(attacker), options_(options), out_(out), b_(position) {}

    void start() {
        if (b_.toMove() == att_)
            attackerTurn();
        else
            defenderTurn();
    }

private:
    void emit() {
        std::vector<int> line;
        for (int i = 0; i < b_.stones(); ++i) line.push_back(b_.move(i));
        out_.lines.push_back(std::move(line));
    }

    void attackerTurn() {
        ++out_.positions;
        // The caller's cut-off: such a position is emitted as a leaf without being examined.
        if (options_.enough && options_.enough(b_)) {
            emit();
            return;
        }
        int sym;
        // Attacker positions already walked, in any orientation, are skipped without emitting, so
        // a transposition appears once.
        if (!walked_.insert(b_.canonicalHash(sym)).second) return; // met in another order
        const NodeView view = prover_.examine(b_, att_);
        if (view.kind == NodeView::Lost) {
            out_.complete = false;
            emit();
            return;
        }
        int move = view.move;
        if (view.kind == NodeView::Moves) {
            // When the table holds no proved move, the position is searched again within
            // reproveNodes; a failure ends the line and marks the tree incomplete.
            if (prover_.known(b_, att_, &move) != Outcome::Proved || move < 0) {
                const ProofResult r = prover_.proveWithin(b_, att_, options_.reproveNodes);
                if (r.outcome != Outcome::Proved) {
                    out_.complete = false;
                    emit();
                    return;
                }
                move = r.move;
            }
        }
        // The test comes before play(), because afterwards the point is no longer empty.
        const bool five = b_.fives(att_).test(move);
        b_.play(move);
        if (five)
            emit();
        else
            defenderTurn();
        // Undoing restores b_, so each sibling branch starts from the same position.
        b_.undo();
    }

    void defenderTurn() {
        ++out_.positions;
        const NodeView view = prover_.examine(b_, att_);
        // A defender position that offers no replies to expand ends the line, and only a loss
        // marks the tree incomplete.
        if (view.kind != NodeView::Moves) {
            if (view.kind == NodeView::Lost) out_.complete = false;
            emit();
            return;
        }
        for (const int reply : view.children) {
            b_.play(reply);
            attackerTurn();
            b_.undo();
        }
    }

    Prover& prover_;
    Colour att_;
    const WalkOptions& options_;
    ProofTree& out_;
    Board b_;
    std::unordered_set<uint64_t> walked_;
};

} // namespace

std::vector<int> principalLine(Prover& prover, Board b, Colour attacker) {
    std::vector<int> line;
    // This bound stops the walk once the board is full.
    while (b.stones() < kSize * kSize) {
        const NodeView view = prover.examine(b, attacker);
        if (b.toMove() == attacker) {
            int move = view.move;
            if (view.kind == NodeView::Won && view.byThreats) {
                for (const int m : prover.threats().principalLine(b, attacker)) line.push_back(m);
                break;
            }
            if (view.kind == NodeView::Moves && prover.known(b, attacker, &move) != Outcome::Proved) {
                // A position the table does not hold may be won by a threat
                // sequence longer than a node's search, as at the root.
                for (const int m : prover.threats().principalLine(b, attacker, kRootThreatNodes)) line.push_back(m);
                break;
            }
            if (move < 0 || view.kind == NodeView::Lost) break;
            line.push_back(move);
            if (b.fives(attacker).test(move)) break;
            b.play(move);
            continue;
        }
        if (view.kind != NodeView::Moves || view.children.empty()) break;
        int hardest = view.children[0];
        // Because most starts at 0, the first reply is kept when every reply reports zero work,
        // and on ties the earlier reply wins.
        uint32_t most = 0;
        for (const int reply : view.children) {
            b.play(reply);
            const uint32_t w = prover.work(b, attacker);
            b.undo();
            if (w > most) most = w, hardest = reply;
        }
        line.push_back(hardest);
        b.play(hardest);
    }
    return line;
}

ProofTree proofTree(Prover& prover, const Board& position, Colour attacker, const WalkOptions& options) {
    ProofTree out;
    Walker(prover, position, attacker, options, out).start();
    return out;
}

} // namespace zellmar::prover
