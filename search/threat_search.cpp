#include "search/threat_search.h"

#include <cstring>

#include "core/report.h"

namespace zellmar {

namespace {

// The threats the attacker may still use once the defender has answered:
// an answer that threatens itself leaves the attacker fewer threats to use.
int8_t allowedAfterAnswer(int8_t current, int answerCode, int sleepingThrees) {
    switch (answerCode) {
    case 0: return (sleepingThrees != 0 && current == kThreesAndFours) ? kFoursOnly : current;
    case 2:
    case 3: return current == kThreesAndFours ? kFoursOnly : current;
    default: // the answer makes a four
        return (current == kThreesAndFours || current == kFoursOnly) ? kFiveOnly : current;
    }
}

} // namespace

void ThreatSearch::clearMarks() {
    std::memset(marks_, 0, sizeof marks_);
}

bool ThreatSearch::giveUp() const {
    return stops_.threatsAborted() || (yieldsToStop_ && stops_.stopRequested());
}

// Whether a stone of the attacker at (x, y) could make a threat that the
// allowed threats let count: some line through the point must already hold
// enough of the attacker's stones within four cells (two for a three, three
// for a four, four for a five). Most empty cells fail this at a glance, which
// spares them the full line analysis.
bool ThreatSearch::mayThreaten(int x, int y, int attacker) const {
    const int needed = allowed_ == kFiveOnly ? 4 : allowed_ == kFoursOnly ? 3 : 2;
    const uint8_t* at = &pos_.board[cellIndex(x, y)];
    for (int d = 0; d < 4; ++d) {
        const int back = reachBackward(d, x, y), forward = reachForward(d, x, y);
        int stones = 0;
        for (int k = 1; k <= back; ++k) stones += at[-k * kDirStep[d]] == attacker;
        for (int k = 1; k <= forward; ++k) stones += at[k * kDirStep[d]] == attacker;
        if (stones >= needed) return true;
    }
    return false;
}

uint8_t ThreatSearch::defense(int x, int y, int kind, int defender, int attacker, int depth,
                              const LineRecord& rec) {
    if (marking_) marks_[cellIndex(x, y)] = 1;
    if (allowed_ != kThreesAndFours && allowed_ != kFoursOnly && allowed_ != kFiveOnly)
        report_.errorBox("defense:(judge!=3/4/5)", 4);
    if (depth >= depthLimit_ || giveUp()) return kThreatHeld;
    ++depth;

    for (int d = 0; d < 4; ++d) {
        if (rec.kind[d] != kind || rec.code[d] < 0 || rec.code[d] > 10) continue;
        for (uint32_t fields = kDefencePoints[rec.code[d]]; fields != 0; fields >>= 4) {
            const int back = rec.start[d] - static_cast<int>((fields & 0xF) - 1);
            const int ax = x - back * kDirDx[d], ay = y - back * kDirDy[d];
            const PointAnalysis answer = analysePoint(pos_, ax, ay, defender, attacker, &report_);
            const int r = static_cast<int8_t>(answer.code);
            if (r == -1) continue;
            if (r == 1) return kThreatHeld;
            if (r != 0 && (r < 2 || r > 6)) {
                report_.errorBox("defense gook out of range ", 1);
                continue;
            }
            const int8_t saved = allowed_;
            allowed_ = allowedAfterAnswer(saved, r, answer.sleepingThrees);
            pos_.cell(ax, ay) = static_cast<uint8_t>(defender);
            const uint8_t attack = continueAttack(x, y, attacker, defender, depth);
            pos_.cell(ax, ay) = 0;
            allowed_ = saved;
            if (attack != 1) return kThreatHeld;
        }
    }
    return kThreatWins;
}

uint8_t ThreatSearch::continueAttack(int x, int y, int attacker, int defender, int depth) {
    for (int d = 0; d < 4; ++d) {
        const int reach[2] = {reachBackward(d, x, y), reachForward(d, x, y)};
        for (int side = 0; side < 2; ++side) {
            const int sign = side == 0 ? -1 : 1;
            for (int dist = 1; dist <= reach[side]; ++dist) {
                const int px = x + sign * dist * kDirDx[d], py = y + sign * dist * kDirDy[d];
                const int c = pos_.cell(px, py);
                if (c == defender) break;
                if (c == attacker || !mayThreaten(px, py, attacker)) continue;
                const PointAnalysis threat =
                    analysePoint(pos_, px, py, attacker, defender, &report_);
                const int r = threat.code;
                if (r == 1) return 1;
                int kind = 0;
                if ((r == 2 || r == 3) && allowed_ == kThreesAndFours)
                    kind = 3;
                else if (r >= 4 && r <= 6 && allowed_ != kFiveOnly)
                    kind = 4;
                if (kind == 0) continue;
                pos_.cell(px, py) = static_cast<uint8_t>(attacker);
                const uint8_t held = defense(px, py, kind, defender, attacker, depth, threat.lines);
                pos_.cell(px, py) = 0;
                if (held == kThreatWins) return 1;
            }
        }
    }
    return kThreatWins;
}

} // namespace zellmar
