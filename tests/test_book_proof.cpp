#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/book_proof.h"
#include "core/move_list.h"
#include "tests/book_helpers.h"
#include "tests/recording_reporter.h"

namespace zellmar {
namespace {

using testing::moves;
using testing::ReporterScope;

SolveResult settled(Line position, Verdict verdict) {
    SolveResult r;
    r.verdict = verdict;
    r.moves = std::move(position);
    r.budget = {Budget::Nodes, 100};
    return r;
}

// Black's book move after six stones, and a result for each White reply the
// build would solve there: the book proves the position exactly when every
// reply is proved.
TEST(BookProves, BlackMoveWhoseRepliesAreAllProved) {
    const Line position = moves("h8 h9 i7 i8 g7 g9");
    const Line after = moves("h8 h9 i7 i8 g7 g9 h6");
    ReporterScope scope;
    const std::vector<Point> replies = nearReplies(after);
    ASSERT_GT(replies.size(), 1u);

    enum Change { None, DropOne, DisproveOne, ProveThePosition, NoBookMove };
    const struct {
        Change change;
        bool proves;
    } cases[] = {{None, true},
                 {DropOne, false},
                 {DisproveOne, false},
                 {ProveThePosition, true},
                 {NoBookMove, false}};
    for (const auto& c : cases) {
        BookFile file;
        file.preamble.push_back(c.change == NoBookMove ? "h8 h9 i7 i8 g7" : "h8 h9 i7 i8 g7 g9 h6");
        for (size_t i = 0; i < replies.size(); ++i) {
            if (c.change == DropOne && i == replies.size() / 2) continue;
            Line next = after;
            next.push_back(replies[i]);
            const bool disprove = c.change == DisproveOne && i == 0;
            if (c.change != ProveThePosition && c.change != NoBookMove)
                mergeResult(file, settled(next, disprove ? Verdict::Disproved : Verdict::Proved));
        }
        if (c.change == ProveThePosition) mergeResult(file, settled(position, Verdict::Proved));
        testing::BookScope book;
        book.load(testing::compiled(bookFileText(file)));
        EXPECT_EQ(bookProves(book.book, file, position), c.proves) << static_cast<int>(c.change);
    }
}

// A book move that makes five ends the proof; one that does not, with no
// results below it, proves nothing.
TEST(BookProves, FiveByTheBookMove) {
    ReporterScope scope;
    const struct {
        const char* line;
        bool proves;
    } cases[] = {{"h8 h9 i8 h10 j8 h11 k8 h12 l8", true},
                 {"h8 h9 i8 h10 j8 h11 k8 h13 l8", true},
                 {"h8 h9 i8 h10 j8 h11 m8", false}};
    for (const auto& c : cases) {
        BookFile file;
        file.preamble.push_back(c.line);
        testing::BookScope book;
        book.load(testing::compiled(bookFileText(file)));
        Line position = moves(c.line);
        position.pop_back();
        EXPECT_EQ(bookProves(book.book, file, position), c.proves) << c.line;
    }
}

} // namespace
} // namespace zellmar
