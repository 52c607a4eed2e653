#include "builder/prover_lines.h"

#include <algorithm>
#include <unordered_set>

#include "book/orientation.h"
#include "builder/threat_wins.h"

namespace zellmar {

namespace {

using prover::Board;

Point pointOf(int cell) {
    return {prover::xOf(cell), prover::yOf(cell)};
}

class Walker {
public:
    Walker(prover::Prover& prover, uint64_t reproveNodes, const WriteOutLimit& limit,
           ProverLines& out, const std::function<void(const ProverLines&)>& progress)
        : prover_(prover), reproveNodes_(reproveNodes), limit_(limit), out_(out),
          progress_(progress) {}

    // Black to move where the threat search finds no win: the proving move.
    void blackTurn(Board& b, Line& line) {
        int symmetry;
        if (!answered_.insert(b.canonicalHash(symmetry)).second) return; // the book holds it already
        int move = -1;
        if (prover_.known(b, prover::kBlack, &move) != prover::Outcome::Proved || move < 0 ||
            !b.empty(move)) {
            // A reply the proof did not weigh, or whose proof the table gave up: proved anew.
            move = -1;
            if (!spent()) {
                ++out_.proofs;
                const prover::ProofResult r = prover_.proveWithin(
                    b, prover::kBlack, std::min(reproveNodes_, limit_.work - work_));
                work_ += r.stats.nodes;
                if (r.outcome == prover::Outcome::Proved && r.move >= 0 && b.empty(r.move)) move = r.move;
            }
        }
        if (move < 0) {
            leaveOpen(line);
            return;
        }
        ++out_.positions;
        b.play(move);
        line.push_back(pointOf(move));
        if (b.fiveAt(move))
            out_.lines.push_back(line);
        else
            whiteTurn(b, line);
        line.pop_back();
        b.undo();
    }

    void whiteTurn(Board& b, Line& line) {
        const size_t before = out_.lines.size();
        prover::geometry().points.forEach([&](int r) {
            if (!b.empty(r)) return;
            line.push_back(pointOf(r));
            b.play(r);
            if (b.fiveAt(r)) {
                // White has won: the proof did not hold here, and a finished
                // game is no position for the threat search or the prover.
                leaveOpen(line);
            } else if (spent()) {
                leaveOpen(line);
            } else if (check(b)) {
                ++out_.threatWins;
            } else {
                blackTurn(b, line);
            }
            b.undo();
            line.pop_back();
        });
        // Every reply leaves Black a threat win: the line ends with Black's move.
        if (out_.lines.size() == before) out_.lines.push_back(line);
    }

private:
    bool check(const Board& b) {
        ++out_.threatChecks;
        uint64_t nodes = 0;
        const bool won = blackWinsByThreats(threats_, b, &nodes);
        work_ += std::max<uint64_t>(nodes, 1);
        if (progress_) progress_(out_);
        return won;
    }

    bool spent() const {
        return work_ >= limit_.work || std::chrono::steady_clock::now() >= limit_.deadline;
    }

    // A position, Black to move, left without a proved move: its line ends
    // with White's.
    void leaveOpen(const Line& line) {
        ++out_.open;
        out_.lines.push_back(line);
    }

    prover::Prover& prover_;
    uint64_t reproveNodes_;
    const WriteOutLimit& limit_;
    uint64_t work_ = 0;
    ProverLines& out_;
    const std::function<void(const ProverLines&)>& progress_;
    std::unordered_set<uint64_t> answered_;
    prover::ThreatWinSearch threats_;
};

} // namespace

ProverLines proverLines(prover::Prover& prover, const Line& moves, uint64_t reproveNodes,
                        const WriteOutLimit& limit,
                        const std::function<void(const ProverLines&)>& progress) {
    ProverLines out;
    Board b = boardAfter(moves);
    Line line = moves;
    Walker walker(prover, reproveNodes, limit, out, progress);
    // Not checked for a threat win: the caller has done so before proving
    // it, and a line that goes on below one holds all the same.
    if (moves.size() % 2 == 0)
        walker.blackTurn(b, line);
    else
        walker.whiteTurn(b, line);
    return out;
}

void unprovedResult(const prover::ProofResult& result, SolveResult& r) {
    if (result.outcome == prover::Outcome::Disproved && result.exact) {
        r.verdict = Verdict::Disproved;
        return;
    }
    r.verdict = Verdict::Unproved;
    if (result.move < 0) return;
    const Point best = pointOf(result.move);
    const bool afterH8 = r.moves.size() == 1 && r.moves[0].x == 7 && r.moves[0].y == 7;
    r.hasBest = true;
    r.best = afterH8 ? intoBookOctant(best) : best;
    r.proof = std::min<uint32_t>(result.pn, 1 << 30);
    r.disproof = std::min<uint32_t>(result.dn, 1 << 30);
    if (!r.lines.empty()) return;
    r.lines.push_back(r.moves);
    r.lines.back().push_back(r.best);
}

} // namespace zellmar
