#include "search/defense.h"

#include "core/game_record.h"
#include "core/report.h"

namespace zellmar {

int8_t judge = 4;
int32_t depthLimit = 10;
std::atomic<bool> abortThreatSearch{false};
bool threatSearchYieldsToStop = false;

namespace {

inline bool giveUp() {
    return abortThreatSearch.load(std::memory_order_relaxed) ||
           (threatSearchYieldsToStop && _5.stop.load(std::memory_order_relaxed) != 0);
}

} // namespace

namespace {

// The attacker's threat kind raised by what the defender's answer makes:
// an answer that threatens itself leaves the attacker fewer threats to use.
int8_t judgeAfterAnswer(int8_t current, int answerCode, int sleepingThrees) {
    switch (answerCode) {
    case 0: return (sleepingThrees != 0 && current == 3) ? 4 : current;
    case 2:
    case 3: return current == 3 ? 4 : current;
    default: return (current == 3 || current == 4) ? 5 : current; // the answer makes a four
    }
}

// Whether a stone of the attacker at (x, y) could make a threat that the
// current `judge` lets count: some line through the point must already hold
// enough of the attacker's stones within four cells (two for a three, three
// for a four, four for a five). Most empty cells fail this at a glance, which
// spares them the full line analysis.
bool mayThreaten(const Position& pos, int x, int y, int attacker) {
    const int needed = judge == 5 ? 4 : judge == 4 ? 3 : 2;
    const uint8_t* at = &pos.board[cellIndex(x, y)];
    for (int d = 0; d < 4; ++d) {
        const int back = reachBackward(d, x, y), forward = reachForward(d, x, y);
        int stones = 0;
        for (int k = 1; k <= back; ++k) stones += at[-k * kDirStep[d]] == attacker;
        for (int k = 1; k <= forward; ++k) stones += at[k * kDirStep[d]] == attacker;
        if (stones >= needed) return true;
    }
    return false;
}

} // namespace

uint8_t defense(Position& pos, int x, int y, int kind, int defender, int attacker, int depth,
                const LineRecord& rec) {
    if (_5.markSwitch == 1) _5.attackMarks[cellIndex(x, y)] = 1;
    if (judge != 3 && judge != 4 && judge != 5) errorBox("defense:(judge!=3/4/5)", 4);
    if (depth >= depthLimit || giveUp()) return kThreatHeld;
    ++depth;

    for (int d = 0; d < 4; ++d) {
        if (rec.kind[d] != kind || rec.code[d] < 0 || rec.code[d] > 10) continue;
        for (uint32_t fields = kDefencePoints[rec.code[d]]; fields != 0; fields >>= 4) {
            const int back = rec.start[d] - static_cast<int>((fields & 0xF) - 1);
            const int ax = x - back * kDirDx[d], ay = y - back * kDirDy[d];
            const PointAnalysis answer = analysePoint(pos, ax, ay, defender, attacker);
            const int r = static_cast<int8_t>(answer.code);
            if (r == -1) continue;
            if (r == 1) return kThreatHeld;
            if (r != 0 && (r < 2 || r > 6)) {
                errorBox("defense gook out of range ", 1);
                continue;
            }
            const int8_t saved = judge;
            judge = judgeAfterAnswer(saved, r, answer.sleepingThrees);
            pos.cell(ax, ay) = static_cast<uint8_t>(defender);
            const uint8_t attack = continueAttack(pos, x, y, attacker, defender, depth);
            pos.cell(ax, ay) = 0;
            judge = saved;
            if (attack != 1) return kThreatHeld;
        }
    }
    return kThreatWins;
}

uint8_t continueAttack(Position& pos, int x, int y, int attacker, int defender, int depth) {
    for (int d = 0; d < 4; ++d) {
        const int reach[2] = {reachBackward(d, x, y), reachForward(d, x, y)};
        for (int side = 0; side < 2; ++side) {
            const int sign = side == 0 ? -1 : 1;
            for (int dist = 1; dist <= reach[side]; ++dist) {
                const int px = x + sign * dist * kDirDx[d], py = y + sign * dist * kDirDy[d];
                const int c = pos.cell(px, py);
                if (c == defender) break;
                if (c == attacker || !mayThreaten(pos, px, py, attacker)) continue;
                const PointAnalysis threat = analysePoint(pos, px, py, attacker, defender);
                const int r = threat.code;
                if (r == 1) return 1;
                int kind = 0;
                if ((r == 2 || r == 3) && judge == 3)
                    kind = 3;
                else if (r >= 4 && r <= 6 && judge != 5)
                    kind = 4;
                if (kind == 0) continue;
                pos.cell(px, py) = static_cast<uint8_t>(attacker);
                const uint8_t held =
                    defense(pos, px, py, kind, defender, attacker, depth, threat.lines);
                pos.cell(px, py) = 0;
                if (held == kThreatWins) return 1;
            }
        }
    }
    return kThreatWins;
}

} // namespace zellmar
