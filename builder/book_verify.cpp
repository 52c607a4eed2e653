#include "builder/book_verify.h"

#include <unordered_set>

#include "book/book.h"
#include "book/book_source.h"
#include "book/orientation.h"
#include "builder/threat_wins.h"
#include "core/colour.h"
#include "core/position.h"
#include "core/report.h"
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
    Walk(const Book& book, const UncoveredSink& uncovered,
         const std::function<void(const VerifyCounts&)>& progress)
        : book_(book), uncovered_(uncovered), progress_(progress) {}

    VerifyCounts counts;

    // Black to move, the book answers with `answer`.
    void blackAnswers(Line& line, prover::Board& b, Point answer) {
        int symmetry;
        if (stopped_ || !walked_.insert(b.canonicalHash(symmetry)).second) return;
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
            if (stopped_ || !b.empty(r)) return;
            line.push_back({prover::xOf(r), prover::yOf(r)});
            b.play(r);
            Point answer;
            if (b.fiveAt(r)) {
                uncovered(line); // White has won: the book let a four stand
            } else if (bookAnswer(book_, line, answer)) {
                ++counts.byBook;
                blackAnswers(line, b, answer);
            } else {
                if (blackWinsByThreats(threats_, b))
                    ++counts.byThreats;
                else
                    uncovered(line);
                if (progress_) progress_(counts);
            }
            b.undo();
            line.pop_back();
        });
    }

    void uncovered(const Line& line) {
        ++counts.uncovered;
        if (uncovered_ && !uncovered_(line)) stopped_ = true;
    }

    const Book& book_;
    const UncoveredSink& uncovered_;
    const std::function<void(const VerifyCounts&)>& progress_;
    std::unordered_set<uint64_t> walked_;
    prover::ThreatWinSearch threats_;
    bool stopped_ = false;
};

} // namespace

VerifyCounts verifyBelow(const Book& book, const Line& moves, const UncoveredSink& uncovered,
                         const std::function<void(const VerifyCounts&)>& progress) {
    Walk walk(book, uncovered, progress);
    Line line = moves;
    prover::Board b = boardAfter(line);
    Point reply;
    walk.counts.firstAnswered = bookAnswer(book, line, reply);
    if (walk.counts.firstAnswered)
        walk.blackAnswers(line, b, reply);
    else if (uncovered)
        uncovered(line);
    return walk.counts;
}

VerifyCounts verifyFirstAnswer(const Book& book, Point answer, const UncoveredSink& uncovered,
                               const std::function<void(const VerifyCounts&)>& progress) {
    return verifyBelow(book, {{7, 7}, answer}, uncovered, progress);
}

std::string resultProblem(const SolveResult& result) {
    const std::string at = sourceMoves(result.moves);
    if (result.moves.size() % 2 != 0)
        return "the result for " + at +
               " has White to move; results are for positions with Black to move";
    if (result.verdict == Verdict::Disproved && !result.lines.empty())
        return "the disproof of " + at + " holds book lines";
    if (result.verdict != Verdict::Proved) return {};

    // The proof's lines as a book of their own, walked as `book verify` walks one.
    Book book;
    if (!result.lines.empty()) {
        std::string text;
        for (const Line& l : result.lines) text += sourceMoves(l) + '\n';
        std::vector<uint8_t> bytes;
        BookSourceError error;
        if (!compileBookSource(text, bytes, error)) return "the proof of " + at + ": " + error.what;
        SilentReporter quiet;
        book.build(BookInput::ofBytes(std::move(bytes)), quiet);
    }
    Line open;
    const UncoveredSink firstOnly = [&](const Line& l) {
        open = l;
        return false;
    };
    const VerifyCounts counts = verifyBelow(book, result.moves, firstOnly, {});
    prover::ThreatWinSearch threats;
    if (!counts.firstAnswered)
        return blackWinsByThreats(threats, boardAfter(result.moves))
                   ? std::string()
                   : "the proof of " + at +
                         " gives Black no move, and the threat search finds no win there";
    if (counts.uncovered > 0)
        return "the proof of " + at + " leaves White's reply uncovered: " + sourceMoves(open);
    return {};
}

std::vector<Point> octantAnswers() {
    std::vector<Point> out;
    for (int x = 0; x < 15; ++x)
        for (int y = 0; y < 15; ++y)
            if (inBookOctant({x, y}) && (x != 7 || y != 7)) out.push_back({x, y});
    return out;
}

} // namespace zellmar
