/*
 * Walks a compiled book below a line as `book verify` does and checks proofs before they join a
 * book source. Walk recurses depth-first on one prover board: blackAnswers plays the book's
 * choice, and whiteReplies tries every empty point, counting it as answered by the book, won by
 * the threat search or uncovered, and descends under book answers. A position already walked with
 * the same tree state is skipped. walkInParallel first gathers the White turns without threat
 * searches, then shares them among threads and hands uncovered replies to the sink in walk order.
 */
#include "builder/book_verify.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "book/book.h"
#include "book/book_lookup.h"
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
    // Without an answer list bookChoice is not called and there is no move.
    const BookNode* choice = answers ? bookChoice(pos, answers, blackchess) : nullptr;
    if (!choice) return false;
    move = {choice->x, choice->y};
    return true;
}

// One walk's state: its counts, the positions already walked and the stop flag, all kept across
// the recursion; with turns_ set it only gathers White turns and runs no threat search.
class Walk {
  public:
    Walk(const Book& book, const VerifyOptions& options, std::vector<Line>* turns = nullptr)
        : book_(book), options_(options), turns_(turns) {}

    VerifyCounts counts;

    // The replies at one White turn (a line ending with Black's move),
    // without walking below them.
    void repliesAt(const Line& turn) {
        // A copy, because whiteReplies plays and takes back moves on the line it is given.
        Line line = turn;
        prover::Board b = boardAfter(line);
        // A turn whose last Black move made five has no replies; descend is false, so book answers
        // are counted but not walked below.
        if (!b.fiveAt(b.lastMove())) whiteReplies(line, b, false);
    }

    // Black to move, the book answers with `answer`.
    // What the book answers below a position depends on the position and on
    // where its move order stands in each of the book's eight trees, and on
    // nothing else: a position reached again in another order or another
    // turn of the board is walked again unless both are the same.
    void blackAnswers(Line& line, prover::Board& b, Point answer) {
        // Once the sink has asked to stop, no further answers are played.
        if (stopped_) return;
        const int cell = prover::cellOf(answer.x, answer.y);
        b.play(cell);
        line.push_back(answer);
        // The key is taken after Black's move; a key seen before, or a Black five, ends the branch
        // here, though a five is still recorded as walked.
        if (walked_.insert(keyOf(line, b)).second && !b.fiveAt(cell)) whiteReplies(line, b);
        line.pop_back();
        b.undo();
    }

    // White to move: each legal reply, and below the book's answers.
    void whiteReplies(Line& line, prover::Board& b, bool descend = true) {
        // line.size() + 1 is the stone count after White's reply: with maxStones 9, a turn of 8
        // stones is walked and one of 9 is not.
        if (line.size() + 1 > options_.maxStones) return;
        ++counts.whiteTurns;
        // Each turn is recorded before its replies are tried, so turns come in walk order, every
        // turn before the turns below it.
        if (turns_) turns_->push_back(line);
        prover::geometry().points.forEach([&](int r) {
            // forEach cannot be left early, so a stop and an occupied point are both handled by
            // returning from the callback.
            if (stopped_ || !b.empty(r)) return;
            line.push_back({prover::xOf(r), prover::yOf(r)});
            b.play(r);
            Point answer;
            if (b.fiveAt(r)) {
                if (!turns_) uncovered(line); // White has won: the book let a four stand
            } else if (bookAnswer(book_, line, answer)) {
                ++counts.byBook;
                if (descend) blackAnswers(line, b, answer);
            } else if (!turns_) {
                // With a cache the answer may come from an earlier search of the same position;
                // otherwise this walk's own searcher runs.
                const bool win = options_.cache ? options_.cache->blackWins(threats_, b, line)
                                                : blackWinsByThreats(threats_, b);
                if (win)
                    ++counts.byThreats;
                else
                    uncovered(line);
                // Progress is reported after each threat check, not after book answers.
                if (options_.progress) options_.progress(counts);
            }
            // Board and line are taken back in the reverse order of playing, leaving both at the
            // turn for the next point.
            b.undo();
            line.pop_back();
        });
    }

  private:
    // Two visits match only when the position hash and the node reached in each of the eight trees
    // all agree; the defaulted <=> orders keys for std::set.
    struct WalkKey {
        uint64_t position;
        std::array<const BookNode*, 8> along; // the answer list the moves reach in each tree
        auto operator<=>(const WalkKey&) const = default;
    };

    WalkKey keyOf(const Line& line, const prover::Board& b) const {
        WalkKey key{b.hash(), {}};
        const Position pos = positionAfter(line);
        for (int t = 1; t <= 8; ++t) key.along[t - 1] = answersAlongMoves(pos, book_.tree(t), 1);
        return key;
    }

    // A sink that returns false sets stopped_, which ends the walk at every level as it unwinds.
    void uncovered(const Line& line) {
        ++counts.uncovered;
        if (options_.uncovered && !options_.uncovered(line)) stopped_ = true;
    }

    const Book& book_;
    const VerifyOptions& options_;
    std::vector<Line>* turns_; // when given, only the White turns are gathered
    std::set<WalkKey> walked_;
    prover::ThreatWinSearch threats_;
    bool stopped_ = false;
};

VerifyCounts walkBelow(const Book& book, const Line& moves, const VerifyOptions& options,
                       std::vector<Line>* turns) {
    Walk walk(book, options, turns);
    Line line = moves;
    prover::Board b = boardAfter(line);
    // Black plays the first move, so an odd count means White is to move: {H8} starts from White's
    // replies, {H8, I9} from the book's answer.
    if (moves.size() % 2 == 1) {
        walk.counts.firstAnswered = true;
        walk.whiteReplies(line, b);
        return walk.counts;
    }
    Point reply;
    // Without an answer the position itself is uncovered, except while gathering turns.
    walk.counts.firstAnswered = bookAnswer(book, line, reply);
    if (walk.counts.firstAnswered)
        walk.blackAnswers(line, b, reply);
    else if (options.uncovered && !turns)
        options.uncovered(line);
    return walk.counts;
}

// The same walk, its White turns gathered first (no threat search runs
// there) and their replies then checked by `options.jobs` threads.
VerifyCounts walkInParallel(const Book& book, const Line& moves, const VerifyOptions& options) {
    // Only maxStones carries over: gathering hears no sink, uses no cache and runs on one thread.
    VerifyOptions gather;
    gather.maxStones = options.maxStones;
    std::vector<Line> turns;
    VerifyCounts total;
    total.firstAnswered = walkBelow(book, moves, gather, &turns).firstAnswered;
    if (!total.firstAnswered) {
        if (options.uncovered) options.uncovered(moves);
        return total;
    }
    std::mutex mutex;
    std::vector<std::vector<Line>> found(turns.size());
    std::vector<char> checked(turns.size(), 0);
    // Uncovered replies wait in found until every earlier turn is checked, so the sink hears them
    // in walk order.
    size_t told = 0; // turns whose uncovered replies the sink has heard, in the walk's order
    std::atomic<size_t> next{0};
    std::atomic<bool> stopped{false};
    auto work = [&] {
        std::vector<Line> mine;
        VerifyOptions own;
        own.cache = options.cache;
        // Each worker collects its turn's uncovered replies and never stops itself; only the
        // shared stop flag ends the work.
        own.uncovered = [&mine](const Line& l) {
            mine.push_back(l);
            return true;
        };
        Walk walk(book, own);
        // next++ hands each turn index to exactly one worker; a stop is seen before claiming the
        // next turn, not during one.
        for (size_t i; !stopped && (i = next++) < turns.size();) {
            walk.counts = {};
            mine.clear();
            walk.repliesAt(turns[i]);
            // The lock covers merging counts, delivery and progress, so sink and progress calls
            // never overlap.
            std::lock_guard<std::mutex> lock(mutex);
            total += walk.counts;
            found[i] = std::move(mine);
            checked[i] = 1;
            // Delivery advances only over a run of checked turns: with turns 0 and 2 done and 1
            // still running, told stays at 1 until turn 1 finishes, then 1 and 2 are delivered.
            for (; told < turns.size() && checked[told]; ++told) {
                for (const Line& l : found[told])
                    if (!stopped && options.uncovered && !options.uncovered(l)) stopped = true;
                found[told] = {};
            }
            if (options.progress) options.progress(total);
        }
    };
    std::vector<std::thread> threads;
    // jobs - 1 extra threads plus the calling thread, so jobs workers in all; jobs of 1 or less
    // uses the caller alone.
    for (int t = 1; t < options.jobs; ++t) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
    return total;
}

} // namespace

VerifyCounts verifyBelow(const Book& book, const Line& moves, const VerifyOptions& options) {
    return options.jobs > 1 ? walkInParallel(book, moves, options)
                            : walkBelow(book, moves, options, nullptr);
}

VerifyCounts verifyBelow(const Book& book, const Line& moves, const UncoveredSink& uncovered,
                         const std::function<void(const VerifyCounts&)>& progress) {
    VerifyOptions options;
    options.uncovered = uncovered;
    options.progress = progress;
    return verifyBelow(book, moves, options);
}

std::vector<Line> whiteTurnsBelow(const Book& book, const Line& moves) {
    std::vector<Line> turns;
    // Default options leave maxStones unbounded and turn on gathering mode through the turns
    // pointer.
    walkBelow(book, moves, VerifyOptions{}, &turns);
    return turns;
}

VerifyCounts verifyWhiteTurn(const Book& book, const Line& turn, const VerifyOptions& options) {
    Walk walk(book, options);
    // A turn already holds Black's move, so it counts as answered.
    walk.counts.firstAnswered = true;
    walk.repliesAt(turn);
    return walk.counts;
}

std::vector<Line> sampleWhiteTurns(const std::vector<std::vector<Line>>& turns, int count,
                                   uint64_t seed) {
    // std::mt19937_64's sequence is fixed by the standard; the distributions are not.
    std::mt19937_64 random(seed);
    std::vector<std::vector<size_t>> left(turns.size());
    for (size_t i = 0; i < turns.size(); ++i)
        for (size_t k = 0; k < turns[i].size(); ++k) left[i].push_back(k);
    std::vector<Line> out;
    size_t list = 0;
    // list advances on every pass, also past empty lists, so draws go round the lists: with sizes
    // 2, 0, 1 and count 5 it draws from list 0, list 2, list 0, then stops with every list used
    // up. With no lists at all the check below stops before any remainder by zero.
    for (int drawn = 0; drawn < count; ++list) {
        bool any = false;
        for (const auto& l : left) any = any || !l.empty();
        if (!any) break;
        std::vector<size_t>& pool = left[list % turns.size()];
        if (pool.empty()) continue;
        const size_t pick = static_cast<size_t>(random() % pool.size());
        out.push_back(turns[list % turns.size()][pool[pick]]);
        // Removing the pick keeps a turn from being drawn twice.
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
        ++drawn;
    }
    return out;
}

std::string resultProblem(const SolveResult& result) {
    const std::string at = sourceMoves(result.moves);
    // A result of one move is about Black's first move, not a searched position.
    if (result.moves.size() == 1)
        return "the result for " + at + " is about Black's first move, which is always H8";
    if (result.verdict == Verdict::Disproved && !result.lines.empty())
        return "the disproof of " + at + " holds book lines";
    // Open results carry no lines to check.
    if (result.verdict != Verdict::Proved) return {};

    // The proof's lines as a book of their own, walked as `book verify` walks one.
    Book book;
    // Without lines the book stays empty, the walk below a Black turn finds no answer, and the
    // threat check decides.
    if (!result.lines.empty()) {
        std::string text;
        for (const Line& l : result.lines) text += sourceMoves(l) + '\n';
        std::vector<uint8_t> bytes;
        BookSourceError error;
        // Lines that do not compile as a book source are reported with the compiler's message.
        if (!compileBookSource(text, bytes, error)) return "the proof of " + at + ": " + error.what;
        SilentReporter quiet;
        book.build(BookInput::ofBytesSized(std::move(bytes)), quiet);
    }
    Line open;
    // Records the first uncovered reply and stops the walk, since one is enough to reject the
    // proof.
    const UncoveredSink firstOnly = [&](const Line& l) {
        open = l;
        return false;
    };
    const VerifyCounts counts = verifyBelow(book, result.moves, firstOnly, {});
    prover::ThreatWinSearch threats;
    // A proof whose lines give Black no move stands only when the threat search wins from the
    // position itself.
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

std::vector<Point> answersInBuildOrder() {
    const Point nearOnes[] = {{7, 6}, {8, 6}, {7, 5}, {8, 5}, {9, 5}}; // H9 I9 H10 I10 J10
    std::vector<Point> out(std::begin(nearOnes), std::end(nearOnes));
    std::vector<Point> rest;
    for (const Point p : octantAnswers())
        if (std::none_of(out.begin(), out.end(),
                         [&](const Point q) { return q.x == p.x && q.y == p.y; }))
            rest.push_back(p);
    // Squared distance from H8; stable_sort keeps board order among equal distances, so (8, 8) at
    // 2 comes before (9, 7) at 4.
    auto distance = [](const Point p) { return (p.x - 7) * (p.x - 7) + (p.y - 7) * (p.y - 7); };
    std::stable_sort(rest.begin(), rest.end(),
                     [&](const Point a, const Point b) { return distance(a) < distance(b); });
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

} // namespace zellmar
