#include "builder/book_verify.h"

#include <unordered_set>

#include "book/book.h"
#include "book/orientation.h"
#include "builder/prover_lines.h"
#include "core/colour.h"
#include "core/position.h"
#include "prover/board.h"

namespace zellmar {

namespace {

// The book's move for Black after these moves, or none.
bool bookAnswer(const Book& book, const Line& moves, Point& move) {
    const Position pos = positionAfter(moves);
    const BookNode* answers = book.answers(pos);
    const BookNode* choice = answers ? bookChoice(pos, answers, blackchess) : nullptr;
    if (!choice) return false;
    move = {choice->x, choice->y};
    return true;
}

class Walk {
public:
    Walk(const Book& book, std::vector<Line>* uncovered,
         const std::function<void(const VerifyCounts&)>& progress)
        : book_(book), uncovered_(uncovered), progress_(progress) {}

    VerifyCounts counts;

    // Black to move, the book answers with `answer`.
    void blackAnswers(Line& line, prover::Board& b, Point answer) {
        int symmetry;
        if (!walked_.insert(b.canonicalHash(symmetry)).second) return;
        const int cell = prover::cellOf(answer.x, answer.y);
        line.push_back(answer);
        b.play(cell);
        if (!b.fiveAt(cell)) whiteReplies(line, b);
        b.undo();
        line.pop_back();
    }

private:
    void whiteReplies(Line& line, prover::Board& b) {
        ++counts.whiteTurns;
        prover::geometry().points.forEach([&](int r) {
            if (!b.empty(r)) return;
            line.push_back({prover::xOf(r), prover::yOf(r)});
            b.play(r);
            Point answer;
            if (b.fiveAt(r)) {
                ++counts.uncovered; // White has won: the book let a four stand
                if (uncovered_) uncovered_->push_back(line);
            } else if (bookAnswer(book_, line, answer)) {
                ++counts.byBook;
                blackAnswers(line, b, answer);
            } else {
                if (policyWins(line))
                    ++counts.byPolicy;
                else {
                    ++counts.uncovered;
                    if (uncovered_) uncovered_->push_back(line);
                }
                if (progress_) progress_(counts);
            }
            b.undo();
            line.pop_back();
        });
    }

    const Book& book_;
    std::vector<Line>* uncovered_;
    const std::function<void(const VerifyCounts&)>& progress_;
    std::unordered_set<uint64_t> walked_;
};

} // namespace

VerifyCounts verifyFirstAnswer(const Book& book, Point answer, std::vector<Line>* uncovered,
                               const std::function<void(const VerifyCounts&)>& progress) {
    Walk walk(book, uncovered, progress);
    Line line{{7, 7}, answer};
    prover::Board b;
    for (const Point p : line) b.play(prover::cellOf(p.x, p.y));
    Point reply;
    walk.counts.firstAnswered = bookAnswer(book, line, reply);
    if (walk.counts.firstAnswered)
        walk.blackAnswers(line, b, reply);
    else if (uncovered)
        uncovered->push_back(line);
    return walk.counts;
}

std::vector<Point> octantAnswers() {
    std::vector<Point> out;
    for (int x = 0; x < 15; ++x)
        for (int y = 0; y < 15; ++y)
            if (inBookOctant({x, y}) && (x != 7 || y != 7)) out.push_back({x, y});
    return out;
}

} // namespace zellmar
