/*
 * Picks the computer's move, or checks for a forced win, by climbing a ladder of rungs in a fixed
 * order. The rungs are: the book, its own five, blocking the opponent's five, its own winning
 * fours, the opponent's winning fours, its own winning threes, the opponent's winning threes, a
 * proof-number search, and a static point value. Two PointTables, one per colour, are filled once
 * from the real position and are read by every rung. Each candidate attack is tested by putting
 * down a trial stone, running the threat search's defence and lifting the stone again. BestAttack
 * keeps the winning point of one rung.
 */
#include "search/move_policy.h"

#include <cstring>

#include "book/book.h"
#include "core/colour.h"
#include "core/line_analysis.h"
#include "core/report.h"
#include "search/point_values.h"

namespace zellmar {

namespace {

constexpr int kPoints = kBoardSize * kBoardSize;

// What a stone of one colour makes on every point, and its line records.
struct PointTable {
    // Indexed by i = x * kBoardSize + y, the same mapping that px and py undo.
    uint8_t code[kPoints];
    LineRecord rec[kPoints];

    // Every one of the kPoints points is analysed, so a table costs a full board scan. own is the
    // colour whose stone is imagined on the point.
    void fill(const Position& pos, int own, int other, Reporter& report) {
        for (int i = 0; i < kPoints; ++i) {
            const PointAnalysis a =
                analysePoint(pos, i / kBoardSize, i % kBoardSize, own, other, &report);
            code[i] = a.code;
            rec[i] = a.lines;
        }
    }
};

// With 15 points per side, index 17 is (1,2) and (1,2) is index 17.
inline int px(int i) {
    return i / kBoardSize;
}
inline int py(int i) {
    return i % kBoardSize;
}

// Puts the attacker's stone on point i, runs the defence search and lifts it.
uint8_t tryAttack(ThreatSearch& threats, Position& pos, int i, int kind, int defender, int attacker,
                  const LineRecord& rec) {
    // defense works from the attacker's stone already standing at (x, y), so the stone goes down
    // first. Depth starts at 0 for each attack.
    pos.cell(px(i), py(i)) = static_cast<uint8_t>(attacker);
    const uint8_t r = threats.defense(px(i), py(i), kind, defender, attacker, 0, rec);
    pos.cell(px(i), py(i)) = 0;
    return r;
}

// Among the points whose attack wins, the first with the highest shape score:
// a point is searched only when its score beats the best winner found so far.
struct BestAttack {
    ThreatSearch& threats;
    Position& pos;
    int best = -1;
    int point = -1;

    // best starts at -1, so a point scoring -1 or less is never searched. A point that only ties
    // the current best is skipped, which keeps the earliest point among equal scores. Example:
    // after point 40 wins with score 12, point 90 scoring 12 is skipped, while a score of 15 is
    // searched and replaces 40 if it wins.
    void consider(int i, int kind, int defender, int attacker, const LineRecord& rec) {
        const int s = shapeScore(pos, px(i), py(i), attacker);
        if (s <= best) return;
        if (tryAttack(threats, pos, i, kind, defender, attacker, rec) == kThreatWins) {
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

int MovePolicy::choose(int c1, int c2, int solveType, int depthLimit, int32_t& outX,
                       int32_t& outY) {
    // Only the computer's real move is logged; win checks stay quiet.
    const bool verbose = solveType == kComputerMove;
    auto say = [this, verbose](const char* line, LineEnd end = LineEnd::CrLf) {
        if (verbose) report_.note(line, end);
    };

    Position& pos = pos_;
    // Marks stay off while our own attacks are searched, so only the opponent's four rung leaves
    // marks for the three rung. clearMarks drops the marks of an earlier call.
    threats_.setDepthLimit(depthLimit);
    threats_.markAttacks(false);
    int fallback = -1;
    if (c1 != blackchess && c1 != whitechess)
        report_.errorBox("Solver:color1!=blackchess&&color1!=whitechess", 1);
    if (c2 != blackchess && c2 != whitechess)
        report_.errorBox("Solver:color2!=blackchess&&color2!=whitechess", 1);
    if (c1 == c2) report_.errorBox("Solver:color1==color2", 1);
    threats_.clearMarks();

    // The book is consulted only for a real move, and only when the policy was given one.
    if (solveType == kComputerMove && book_) {
        // A book whose every answer stands on a taken point offers nothing.
        const BookNode* answers = book_->answers(pos);
        if (const BookNode* move = answers ? bookChoice(pos, answers, c1) : nullptr) {
            say("Solver:computer make 2");
            outX = move->x;
            outY = move->y;
            return kResultMove;
        }
    }

    PointTable own, opp; // with withMarks below, about 15 KB of the job's 1 MiB stack
    own.fill(pos, c1, c2, report_);
    opp.fill(pos, c2, c1, report_);

    // A five of our own comes before any block, since it ends the game at once.
    for (int i = 0; i < kPoints; ++i) {
        if (own.code[i] == kMakesFive) {
            say("Solver:computer make five");
            setOut(outX, outY, i);
            return kResultFive;
        }
    }
    // Only the first opponent five in index order is answered. When that point is kBlocked for c1,
    // the result reports the block as forbidden.
    for (int i = 0; i < kPoints; ++i) {
        if (opp.code[i] == kMakesFive) {
            say("Solver:computer defense 5");
            setOut(outX, outY, i);
            return own.code[i] == kBlocked ? kResultForbiddenBlock : kResultMove;
        }
    }

    // A double four returns at once without a search. A four or a four-three is searched with kind
    // 4, so the defender answers the four.
    threats_.allowThreats(kFoursOnly);
    BestAttack fours{threats_, pos};
    for (int i = 0; i < kPoints; ++i) {
        if (own.code[i] == kMakesDoubleFour) {
            say("Solver:computer make d 4");
            setOut(outX, outY, i);
            return kResultSureWin;
        }
        if (own.code[i] == kMakesFour || own.code[i] == kMakesFourThree)
            fours.consider(i, 4, c2, c1, own.rec[i]);
    }
    if (fours.best >= 0) {
        say("Solver:computer make 4");
        setOut(outX, outY, fours.point);
        return kResultSureWin;
    }

    // Marks are switched on for this rung only. Points that are kBlocked for c1 are skipped
    // because c1 cannot play them. The first opponent double four in index order is blocked
    // directly.
    threats_.allowThreats(kFoursOnly);
    threats_.markAttacks(true);
    BestAttack theirFours{threats_, pos};
    for (int i = 0; i < kPoints; ++i) {
        if (own.code[i] == kBlocked) continue;
        if (opp.code[i] == kMakesDoubleFour) {
            say("Solver:computer defense d 4");
            setOut(outX, outY, i);
            return kResultMove;
        }
        if (opp.code[i] == kMakesFour || opp.code[i] == kMakesFourThree)
            theirFours.consider(i, 4, c1, c2, opp.rec[i]);
    }
    threats_.markAttacks(false);

    // A winning opponent four ends a win check with no point and kResultMove, which winSearch
    // counts as no win. For a real move the point is kept as the fallback, and both three rungs
    // are skipped in favour of the proof-number search.
    bool skipOwnThrees = false;
    if (theirFours.best >= 0) {
        if (solveType == kComputerMove) {
            say("Solver:computer computed defense 4");
            say("Solver:computer skip defense 4,go to pn");
            fallback = theirFours.point;
            skipOwnThrees = true;
        } else if (solveType == kWinCheck) {
            outX = outY = -1;
            return kResultMove;
        } else {
            report_.errorBox("Solver:solveType error", 4);
        }
    }

    if (!skipOwnThrees) {
        // The opponent's stones on every point its four attacks tried: a
        // three of ours must win even against those.
        bool marked[kPoints];
        bool anyMarked = false;
        for (int i = 0; i < kPoints; ++i) {
            // Only marked points that are still empty get c2's stone, and marked remembers them so
            // that exactly those stones are lifted afterwards.
            marked[i] = threats_.marked(px(i), py(i)) && pos.cell(px(i), py(i)) == 0;
            if (marked[i]) pos.cell(px(i), py(i)) = static_cast<uint8_t>(c2);
            anyMarked = anyMarked || marked[i];
        }
        // Without marks the board is the real one, and so is the table.
        PointTable withMarks;
        const PointTable* table = &own;
        if (anyMarked) {
            withMarks.fill(pos, c1, c2, report_);
            table = &withMarks;
        }
        // Threes are searched with kind 3 and plain fours with kind 4, both under kThreesAndFours,
        // on the board that carries the marks.
        threats_.allowThreats(kThreesAndFours);
        BestAttack threes{threats_, pos};
        for (int i = 0; i < kPoints; ++i) {
            if (table->code[i] == kMakesThree || table->code[i] == kMakesDoubleThree)
                threes.consider(i, 3, c2, c1, table->rec[i]);
            else if (table->code[i] == kMakesFour)
                threes.consider(i, 4, c2, c1, table->rec[i]);
        }
        // The marked stones are lifted before any return, so the later rungs and the proof-number
        // search see the real board.
        for (int i = 0; i < kPoints; ++i)
            if (marked[i]) pos.cell(px(i), py(i)) = 0;
        if (threes.best >= 0) {
            say("Solver:computer make 3");
            setOut(outX, outY, threes.point);
            return kResultSureWin;
        }
        // A win check only asks whether c1 wins, so (-1,-1) with kResultMove means no win was
        // found.
        if (solveType == kWinCheck) {
            outX = outY = -1;
            return kResultMove;
        }

        threats_.allowThreats(kThreesAndFours);
        BestAttack theirThrees{threats_, pos};
        // The opponent's attacks are searched with c1 defending. Points that are kBlocked for c1
        // are skipped.
        for (int i = 0; i < kPoints; ++i) {
            if (own.code[i] == kBlocked) continue;
            if (opp.code[i] == kMakesThree) {
                theirThrees.consider(i, 3, c1, c2, opp.rec[i]);
            } else if (opp.code[i] == kMakesFour) {
                theirThrees.consider(i, 4, c1, c2, opp.rec[i]);
            } else if (opp.code[i] == kMakesDoubleThree) {
                // A double three is searched whatever its shape; once it wins
                // its own shape score becomes the bar for later points.
                if (tryAttack(threats_, pos, i, 3, c1, c2, opp.rec[i]) == kThreatWins) {
                    theirThrees.point = i;
                    theirThrees.best = shapeScore(pos, px(i), py(i), c2);
                }
            }
        }
        // In any mode other than a real move, the opponent's winning three point is the answer. A
        // real move keeps it only as the fallback behind the proof-number search.
        if (theirThrees.best >= 0) {
            if (solveType != kComputerMove) {
                setOut(outX, outY, theirThrees.point);
                return kResultMove;
            }
            say("Solver:computer computed defense 3");
            say("Solver:computer skip defense 3,go to pn");
            fallback = theirThrees.point;
        } else if (solveType != kComputerMove) {
            report_.errorBox("Solver:solveType!=GENERAL_COMPUTER_DO", 4);
            return kResultMove;
        }
    }

    // A stale ranking from an earlier search must never be played: the best
    // child counts only when this search ranked the root anew for a move.
    if (proofSearch_) {
        proofSearch_->clearBest();
        proofSearch_->solve(pos.turn, run_);
        const BestChild& best = proofSearch_->best();
        // The best child is played when its number for the mover is nonzero: proof if White moves,
        // disproof if Black moves. A zero there marks that child as already settled against the
        // mover.
        if (run_.forMove && (pos.turn == whitechess ? best.proof != 0 : best.disproof != 0)) {
            outX = best.x;
            outY = best.y;
            say("Solver:computer make by NPSolve", LineEnd::Lf);
            return kResultMove;
        }
    }

    if (verbose) report_.note(format("Solver:all point is losed,%s子覆没", colourName(pos.turn)));
    // The kept fallback is the point of the opponent's winning four or three. It is played only
    // after the proof-number search gave nothing.
    if (fallback >= 0) {
        say("Solver:computer defense 4 or 3");
        setOut(outX, outY, fallback);
        return kResultMove;
    }
    // A point forbidden to c1 would lose the game on the spot: it is played
    // only when nothing else is left.
    int bestPoint = -1;
    // The first pass skips points forbidden to c1. The second pass runs only when the first found
    // no point. Values of -10 or lower never beat the start value.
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
    // When neither pass finds a point, the move is reported as (0,0).
    if (bestPoint >= 0)
        setOut(outX, outY, bestPoint);
    else
        outX = outY = 0;
    say("Solver:computer faint,");
    return kResultMove;
}

int MovePolicy::winSearch(int c1, int c2, int solveType, int32_t& x, int32_t& y) {
    if (stops_.stopRequested()) return 0;
    // Only a result above 0 counts as a win, that is a five (5) or a sure win (1). The depth-14
    // attempt runs only when depth 10 found none.
    if (choose(c1, c2, solveType, 10, x, y) > 0) return 1;
    return choose(c1, c2, solveType, 14, x, y) > 0 ? 1 : 0;
}

int MovePolicy::winSearchOnce(int c1, int c2, int solveType, int32_t& x, int32_t& y) {
    if (stops_.stopRequested()) return 0;
    return choose(c1, c2, solveType, 10, x, y) > 0 ? 1 : 0;
}

} // namespace zellmar
