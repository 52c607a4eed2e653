#include "prover/threat_win.h"

namespace zellmar::prover {

namespace {

ThreatLimits playLimits() {
    ThreatLimits limits;
    limits.vcfNodes = kThreatWinNodes;
    limits.vctNodes = kThreatWinNodes;
    return limits;
}

bool finished(const Board& b) {
    return b.hasFive(kBlack) || b.hasFive(kWhite);
}

// The position's orientation of the eight that all of them share.
int canonicalSymmetry(const Board& b) {
    int symmetry = 0;
    b.canonicalHash(symmetry);
    return symmetry;
}

} // namespace

ThreatWinSearch::ThreatWinSearch() : tss_(16, playLimits()) {}

void ThreatWinSearch::setUp(const Board& b, int symmetry) {
    const Geometry& g = geometry();
    board_ = Board(b.rule());
    for (const Colour c : {kBlack, kWhite})
        b.stonesOf(c).forEach([&](int p) { board_.place(g.symmetric[symmetry][p], c); });
}

ThreatWin ThreatWinSearch::searchSetUp(Colour attacker, uint64_t nodes, int symmetry) {
    ThreatWin w;
    if (tss_.vcf(board_, attacker, &w.move)) {
        w.win = w.foursOnly = true;
    } else if (!tss_.halted()) {
        w.win = tss_.vct(board_, attacker, &w.move, nullptr, nodes);
    }
    if (w.move >= 0) w.move = geometry().symmetric[geometry().inverse[symmetry]][w.move];
    w.halted = !w.win && tss_.halted();
    return w;
}

// The search runs on the position turned to its canonical orientation: the
// order it visits points, and so where a budget runs out, then depends on
// the position alone, and a win the book's check found in one eighth of the
// board is found again under every turn of it in play.
ThreatWin ThreatWinSearch::find(const Board& b, Colour attacker, uint64_t nodes,
                                std::chrono::steady_clock::time_point deadline) {
    // Over a finished game there is no win to find.
    if (finished(b)) return {};
    const int symmetry = canonicalSymmetry(b);
    setUp(b, symmetry);
    tss_.clear();
    tss_.setDeadline(deadline);
    const ThreatWin w = searchSetUp(attacker, nodes, symmetry);
    tss_.setDeadline(std::chrono::steady_clock::time_point::max());
    return w;
}

ThreatWin ThreatWinSearch::findAfter(const Board& root, const Board& now, Colour attacker,
                                     uint64_t rootNodes, uint64_t nodes,
                                     std::chrono::steady_clock::time_point deadline) {
    if (finished(root) || finished(now)) return {};
    // Both in root's orientation, so that what the table learned of root's
    // win is found again at the positions it leads to.
    const int symmetry = canonicalSymmetry(root);
    setUp(root, symmetry);
    tss_.clear();
    tss_.setDeadline(deadline);
    ThreatWin w = searchSetUp(attacker, rootNodes, symmetry);
    if (w.win) {
        setUp(now, symmetry);
        w = searchSetUp(attacker, nodes, symmetry);
    }
    tss_.setDeadline(std::chrono::steady_clock::time_point::max());
    return w;
}

} // namespace zellmar::prover
