/*
 * Decides whether a book source, with the book compiled from it, proves Black's win from a
 * position, and summarises what its searches established about each White first answer. ProofCheck
 * recurses through the compiled book: at Black's turn it plays the book's choice, then requires
 * every White reply, from the book's own nodes and the search candidates, to be proved again.
 * Positions are keyed by positionKey, seeded with the source's proved and disproved positions, and
 * memoised. answerStatuses tallies results along each answer and falls back on bookProves.
 */
#include "builder/book_proof.h"

#include <map>
#include <set>

#include "book/book.h"
#include "core/colour.h"
#include "core/move_list.h"
#include "core/winning_line.h"

namespace zellmar {

namespace {

struct ProofCheck {
    const Book& book;
    std::set<std::string> proved; // proved positions and those inside proofs
    std::set<std::string> disproved;
    std::map<std::string, bool> memo;

    // Proved entries are checked before disproved ones, so a key in both counts as proved; only
    // positions decided by answerProves go into memo.
    bool proves(const Line& position) {
        const std::string key = positionKey(position);
        if (proved.count(key)) return true;
        if (disproved.count(key)) return false;
        if (auto it = memo.find(key); it != memo.end()) return it->second;
        const bool result = answerProves(position);
        memo[key] = result;
        return result;
    }

    bool answerProves(const Line& position) {
        const Position here = positionAfter(position);
        const BookNode* choice = bookChoice(here, book.answers(here), blackchess);
        if (!choice) return false;
        Line after = position;
        after.push_back({choice->x, choice->y});
        const Position there = positionAfter(after);
        // Black's book move completing five ends the line as a win, with no White replies to
        // check.
        if (makesFive(there.board, after.back())) return true;
        // A set, so a reply that both the book and the search candidates give is checked once.
        std::set<std::pair<int, int>> replies;
        for (const BookNode* w = book.answers(there); w; w = w->right) replies.insert({w->x, w->y});
        for (const Point w : nearReplies(after)) replies.insert({w.x, w.y});
        // With no candidate replies at all the position is not counted as proved.
        if (replies.empty()) return false;
        for (const auto& [x, y] : replies) {
            Line next = after;
            next.push_back({x, y});
            // Every reply must be proved: the first one that is not fails the whole position.
            if (!proves(next)) return false;
        }
        return true;
    }
};

} // namespace

bool bookProves(const Book& book, const BookFile& file, const Line& position) {
    // Each call builds a fresh check, so memo answers are not kept between calls.
    ProofCheck check{book, {}, {}, {}};
    check.proved = provedPositions(file);
    for (const SolveResult& r : file.results)
        if (r.verdict == Verdict::Disproved) check.disproved.insert(positionKey(r.moves));
    return check.proves(position);
}

std::vector<AnswerStatus> answerStatuses(const Book& book, const BookFile& file,
                                         const std::vector<Point>& answers) {
    std::vector<AnswerStatus> statuses;
    for (const Point& a : answers) {
        AnswerStatus status{a, AnswerProof::NoSearch, 0, 0};
        for (const SolveResult& r : file.results) {
            // Results along this answer have it as their second move, after H8; results of fewer
            // than two moves are skipped.
            if (r.moves.size() < 2 || r.moves[1].x != a.x || r.moves[1].y != a.y) continue;
            // A negative cpuTenths is a result without recorded time, left out of the sum.
            if (r.cpuTenths >= 0) {
                status.cpuTenths += r.cpuTenths;
                status.cpuKnown = true;
            }
            // Only a result of exactly H8 and the answer sets proof; when several do, the last in
            // file order wins.
            if (r.moves.size() == 2) {
                status.proof = r.verdict == Verdict::Proved      ? AnswerProof::Proved
                               : r.verdict == Verdict::Disproved ? AnswerProof::Disproved
                                                                 : AnswerProof::Unproved;
            } else if (r.verdict == Verdict::Proved) {
                ++status.provedBelow;
            } else {
                ++status.openBelow;
            }
        }
        // The lines below are tried only when no search proved the answer itself; {7, 7} is H8.
        if (status.proof != AnswerProof::Proved && bookProves(book, file, {{7, 7}, a}))
            status.proof = AnswerProof::ProvedByLines;
        statuses.push_back(status);
    }
    return statuses;
}

const char* verifyStatusName(VerifyStatus status) {
    switch (status) {
    case VerifyStatus::Proved: return "proved";
    case VerifyStatus::Open: return "open";
    case VerifyStatus::NotAnswered: break;
    }
    return "not answered";
}

std::vector<Line> disprovedPositions(const BookFile& file) {
    std::vector<Line> out;
    for (const SolveResult& r : file.results)
        if (r.verdict == Verdict::Disproved) out.push_back(r.moves);
    return out;
}

const char* answerProofName(AnswerProof proof) {
    switch (proof) {
    case AnswerProof::Proved: return "proved";
    case AnswerProof::ProvedByLines: return "proved by its lines";
    case AnswerProof::Unproved: return "unproved";
    case AnswerProof::Disproved: return "disproved";
    case AnswerProof::NoSearch: break;
    }
    return "no search";
}

} // namespace zellmar
