#include "search/solver.h"

#include <cstring>

#include "book/book.h"
#include "core/colour.h"
#include "core/game_record.h"
#include "core/line_analysis.h"
#include "core/report.h"
#include "search/defense.h"
#include "search/pn_driver.h"
#include "search/point_values.h"

namespace zellmar {

namespace {

constexpr int kPoints = kBoardSize * kBoardSize;

// What a stone of one colour makes on every point, and its line records.
struct PointTable {
    uint8_t code[kPoints];
    LineRecord rec[kPoints];

    void fill(const Position& pos, int own, int other) {
        for (int i = 0; i < kPoints; ++i) {
            const PointAnalysis a = analysePoint(pos, i / kBoardSize, i % kBoardSize, own, other);
            code[i] = a.code;
            rec[i] = a.lines;
        }
    }
};

inline int px(int i) {
    return i / kBoardSize;
}
inline int py(int i) {
    return i % kBoardSize;
}

// Puts the attacker's stone on point i, runs the defence search and lifts it.
uint8_t tryAttack(Position& pos, int i, int kind, int defender, int attacker,
                  const LineRecord& rec) {
    pos.cell(px(i), py(i)) = static_cast<uint8_t>(attacker);
    const uint8_t r = defense(pos, px(i), py(i), kind, defender, attacker, 0, rec);
    pos.cell(px(i), py(i)) = 0;
    return r;
}

// Among the points whose attack wins, the first with the highest shape score:
// a point is searched only when its score beats the best winner found so far.
struct BestAttack {
    Position& pos;
    int best = -1;
    int point = -1;

    void consider(int i, int kind, int defender, int attacker, const LineRecord& rec) {
        const int s = shapeScore(pos, px(i), py(i), attacker);
        if (s <= best) return;
        if (tryAttack(pos, i, kind, defender, attacker, rec) == kThreatWins) {
            best = s;
            point = i;
        }
    }
};

void setOut(int32_t& x, int32_t& y, int i) {
    x = px(i);
    y = py(i);
}

} // namespace

int Solver(Position& pos, int c1, int c2, int solveType, int32_t& outX, int32_t& outY) {
    const bool verbose = solveType == GENERAL_COMPUTER_DO;
    auto say = [verbose](const char* line) {
        if (verbose) AppendLog(line);
    };

    _5.markSwitch = 0;
    int fallback = -1;
    if (c1 != blackchess && c1 != whitechess)
        errorBox("Solver:color1!=blackchess&&color1!=whitechess", 1);
    if (c2 != blackchess && c2 != whitechess)
        errorBox("Solver:color2!=blackchess&&color2!=whitechess", 1);
    if (c1 == c2) errorBox("Solver:color1==color2", 1);
    std::memset(_5.attackMarks, 0, sizeof _5.attackMarks);

    if (solveType == GENERAL_COMPUTER_DO) {
        // A book whose every answer stands on a taken point offers nothing.
        const BookNode* answers = book_lookup(pos);
        if (const BookNode* move = answers ? bookChoice(pos, answers, c1) : nullptr) {
            say("Solver:computer make 2\r\n");
            outX = move->x;
            outY = move->y;
            return kSolverMove;
        }
    }

    PointTable own, opp; // with withMarks below, about 15 KB of the job's 1 MiB stack
    own.fill(pos, c1, c2);
    opp.fill(pos, c2, c1);

    for (int i = 0; i < kPoints; ++i) {
        if (own.code[i] == kMakesFive) {
            say("Solver:computer make five\r\n");
            setOut(outX, outY, i);
            return kSolverFive;
        }
    }
    for (int i = 0; i < kPoints; ++i) {
        if (opp.code[i] == kMakesFive) {
            say("Solver:computer defense 5\r\n");
            setOut(outX, outY, i);
            return own.code[i] == kBlocked ? kSolverForbiddenBlock : kSolverMove;
        }
    }

    judge = 4;
    BestAttack fours{pos};
    for (int i = 0; i < kPoints; ++i) {
        if (own.code[i] == kMakesDoubleFour) {
            say("Solver:computer make d 4\r\n");
            setOut(outX, outY, i);
            return kSolverWin;
        }
        if (own.code[i] == kMakesFour || own.code[i] == kMakesFourThree)
            fours.consider(i, 4, c2, c1, own.rec[i]);
    }
    if (fours.best >= 0) {
        say("Solver:computer make 4\r\n");
        setOut(outX, outY, fours.point);
        return kSolverWin;
    }

    judge = 4;
    _5.markSwitch = 1;
    BestAttack theirFours{pos};
    for (int i = 0; i < kPoints; ++i) {
        if (own.code[i] == kBlocked) continue;
        if (opp.code[i] == kMakesDoubleFour) {
            say("Solver:computer defense d 4\r\n");
            setOut(outX, outY, i);
            return kSolverMove;
        }
        if (opp.code[i] == kMakesFour || opp.code[i] == kMakesFourThree)
            theirFours.consider(i, 4, c1, c2, opp.rec[i]);
    }
    _5.markSwitch = 0;

    bool skipOwnThrees = false;
    if (theirFours.best >= 0) {
        if (solveType == GENERAL_COMPUTER_DO) {
            say("Solver:computer computed defense 4\r\n");
            say("Solver:computer skip defense 4,go to pn\r\n");
            fallback = theirFours.point;
            skipOwnThrees = true;
        } else if (solveType == WIN_CHECK) {
            outX = outY = -1;
            return kSolverMove;
        } else {
            errorBox("Solver:solveType error", 4);
        }
    }

    if (!skipOwnThrees) {
        // The opponent's stones on every point its four attacks tried: a
        // three of ours must win even against those.
        bool marked[kPoints];
        bool anyMarked = false;
        for (int i = 0; i < kPoints; ++i) {
            marked[i] = _5.attackMarks[cellIndex(px(i), py(i))] != 0 && pos.cell(px(i), py(i)) == 0;
            if (marked[i]) pos.cell(px(i), py(i)) = static_cast<uint8_t>(c2);
            anyMarked = anyMarked || marked[i];
        }
        // Without marks the board is the real one, and so is the table.
        PointTable withMarks;
        const PointTable* table = &own;
        if (anyMarked) {
            withMarks.fill(pos, c1, c2);
            table = &withMarks;
        }
        judge = 3;
        BestAttack threes{pos};
        for (int i = 0; i < kPoints; ++i) {
            if (table->code[i] == kMakesThree || table->code[i] == kMakesDoubleThree)
                threes.consider(i, 3, c2, c1, table->rec[i]);
            else if (table->code[i] == kMakesFour)
                threes.consider(i, 4, c2, c1, table->rec[i]);
        }
        for (int i = 0; i < kPoints; ++i)
            if (marked[i]) pos.cell(px(i), py(i)) = 0;
        if (threes.best >= 0) {
            say("Solver:computer make 3\r\n");
            setOut(outX, outY, threes.point);
            return kSolverWin;
        }
        if (solveType == WIN_CHECK) {
            outX = outY = -1;
            return kSolverMove;
        }

        judge = 3;
        BestAttack theirThrees{pos};
        for (int i = 0; i < kPoints; ++i) {
            if (own.code[i] == kBlocked) continue;
            if (opp.code[i] == kMakesThree) {
                theirThrees.consider(i, 3, c1, c2, opp.rec[i]);
            } else if (opp.code[i] == kMakesFour) {
                theirThrees.consider(i, 4, c1, c2, opp.rec[i]);
            } else if (opp.code[i] == kMakesDoubleThree) {
                // A double three is searched whatever its shape; once it wins
                // its own shape score becomes the bar for later points.
                if (tryAttack(pos, i, 3, c1, c2, opp.rec[i]) == kThreatWins) {
                    theirThrees.point = i;
                    theirThrees.best = shapeScore(pos, px(i), py(i), c2);
                }
            }
        }
        if (theirThrees.best >= 0) {
            if (solveType != GENERAL_COMPUTER_DO) {
                setOut(outX, outY, theirThrees.point);
                return kSolverMove;
            }
            say("Solver:computer computed defense 3\r\n");
            say("Solver:computer skip defense 3,go to pn\r\n");
            fallback = theirThrees.point;
        } else if (solveType != GENERAL_COMPUTER_DO) {
            errorBox("Solver:solveType!=GENERAL_COMPUTER_DO", 4);
            return kSolverMove;
        }
    }

    // A stale ranking from an earlier search must never be played: the
    // best-child fields count only when this search ranked the root anew.
    _5.bestProof = _5.bestDisproof = 0;
    PNSolveInc(pos.turn);
    const bool usable = pos.turn == whitechess ? _5.bestProof != 0 : _5.bestDisproof != 0;
    if (usable) {
        outX = _5.bestX;
        outY = _5.bestY;
        say("Solver:computer make by NPSolve\n");
        return kSolverMove;
    }

    if (verbose) AppendLog(format("Solver:all point is losed,%s子覆没\r\n", colourName(pos.turn)));
    if (fallback >= 0) {
        say("Solver:computer defense 4 or 3\r\n");
        setOut(outX, outY, fallback);
        return kSolverMove;
    }
    // A point forbidden to c1 would lose the game on the spot: it is played
    // only when nothing else is left.
    int bestPoint = -1;
    for (const bool allowForbidden : {false, true}) {
        int bestValue = -10;
        for (int i = 0; i < kPoints; ++i) {
            if (pos.cell(px(i), py(i)) != 0) continue;
            if (!allowForbidden && forbiddenFor(pos, px(i), py(i), c1)) continue;
            const int v = pointValue(pos, px(i), py(i), c1);
            if (v > bestValue) {
                bestValue = v;
                bestPoint = i;
            }
        }
        if (bestPoint >= 0) break;
    }
    if (bestPoint >= 0)
        setOut(outX, outY, bestPoint);
    else
        outX = outY = 0;
    say("Solver:computer faint,\r\n");
    return kSolverMove;
}

int winSearch(Position& pos, int c1, int c2, int solveType, int32_t& x, int32_t& y) {
    if (_5.stop) return 0;
    depthLimit = 10;
    if (Solver(pos, c1, c2, solveType, x, y) > 0) return 1;
    depthLimit = 14;
    return Solver(pos, c1, c2, solveType, x, y) > 0 ? 1 : 0;
}

int winSearchOnce(Position& pos, int c1, int c2, int solveType, int32_t& x, int32_t& y) {
    if (_5.stop) return 0;
    depthLimit = 10;
    return Solver(pos, c1, c2, solveType, x, y) > 0 ? 1 : 0;
}

} // namespace zellmar
