#include "prover/threat_win.h"

namespace zellmar::prover {

namespace {

ThreatLimits playLimits() {
    ThreatLimits limits;
    limits.vcfNodes = kThreatWinNodes;
    limits.vctNodes = kThreatWinNodes;
    return limits;
}

} // namespace

ThreatWinSearch::ThreatWinSearch() : tss_(16, playLimits()) {}

ThreatWin ThreatWinSearch::find(const Board& b, Colour attacker, uint64_t nodes,
                                std::chrono::steady_clock::time_point deadline) {
    ThreatWin w;
    // Over a finished game there is no win to find.
    if (b.hasFive(kBlack) || b.hasFive(kWhite)) return w;
    board_ = b;
    tss_.clear();
    tss_.setDeadline(deadline);
    if (tss_.vcf(board_, attacker, &w.move)) {
        w.win = w.foursOnly = true;
    } else if (!tss_.halted()) {
        w.win = tss_.vct(board_, attacker, &w.move, nullptr, nodes);
    }
    w.halted = !w.win && tss_.halted();
    tss_.setDeadline(std::chrono::steady_clock::time_point::max());
    return w;
}

} // namespace zellmar::prover
