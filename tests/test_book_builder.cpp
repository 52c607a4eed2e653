/*
 * Tests the book builder's text format: how results are parsed, written back, merged into a
 * source, and refused or accepted. A result is a marker line ("# proved", "# unproved" or "#
 * disproved" plus a position and counters) followed by its move lines. solveResultText and
 * bookFileText must reproduce these texts exactly. When merging, proofs are kept, and an open
 * result is replaced only by one with a larger node budget. Results that no longer lie on a line
 * the source continues are dropped. The cpu times of work that a result ends, or that was repeated
 * in vain, are added together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "book/orientation.h"
#include "builder/book_builder.h"
#include "builder/book_verify.h"
#include "core/winning_line.h"
#include "engine/engine.h"
#include "tests/book_helpers.h"
#include "tests/recording_reporter.h"

namespace zellmar {
namespace {

using testing::ReporterScope;

// A position seven stones into a game, Black's move last, and White's reply.
const std::string S = "h8 h9 i7 i8 g7 g9 h6";
const std::string P = S + " e9";

BookFile book(const std::string& text) {
    return testing::parsedBook(text);
}

SolveResult result(const std::string& text) {
    return testing::parsedResult(text);
}

// An open result at P whose best move is best, with the given node budget; its one move line is P
// followed by that move. The cpu field is written only when given, so cases without it can be
// compared exactly. For example, openP("f9", 20) gives the marker "# unproved <P> best=f9 proof=3
// disproof=1 nodes=20 tree=22" and then the line "<P> f9".
std::string openP(const std::string& best, int nodes, const std::string& cpu = "") {
    return "# unproved " + P + " best=" + best +
           " proof=3 disproof=1 nodes=" + std::to_string(nodes) + " tree=22" +
           (cpu.empty() ? "" : " cpu=" + cpu) + "\n" + P + " " + best + "\n";
}
// A proof at P whose two lines both start with Black's F9 and end with White's G10 or F10. Its
// lines= count must match the lines that follow, or parsing fails (see the lines=999 refusal
// below).
const std::string kProvedP =
    "# proved " + P + " nodes=50 tree=30 lines=2\n" + P + " f9 g10\n" + P + " f9 f10\n";
// The same proof, but its G10 line goes one move further to Black's J11. After G10 it answers with
// a move and no longer leaves Black's move to the threat search.
const std::string kProvedPDeeper =
    "# proved " + P + " nodes=50 tree=30 lines=2\n" + P + " f9 g10 j11\n" + P + " f9 f10\n";
// An open result after F9 G10, the point where kProvedP's first line ends with White's move. The
// timed copy adds cpu=2.5 for the cases that add up time.
const std::string kBelowOnF9 = "# unproved " + P + " f9 g10 best=h11 proof=1 disproof=1 " +
                               "nodes=20 tree=21\n" + P + " f9 g10 h11\n";
const std::string kBelowOnF9Timed = "# unproved " + P + " f9 g10 best=h11 proof=1 disproof=1 " +
                                    "nodes=20 tree=21 cpu=2.5\n" + P + " f9 g10 h11\n";
// Work on a reply that kProvedPDeeper's lines leave to the threat search.
const std::string kGapBelowJ11 = "# unproved " + P + " f9 g10 j11 k12 best=l13 proof=1 " +
                                 "disproof=1 nodes=20 tree=21\n" + P + " f9 g10 j11 k12 l13\n";
// Open work under Black's F8, which is off the F9 that both proofs and openP("f9", …) choose.
const std::string kBelowOnF8 = "# unproved " + P + " f8 f7 best=f6 proof=1 disproof=1 " +
                               "nodes=20 tree=21\n" + P + " f8 f7 f6\n";

// Each text must come back exactly as written. This fixes the field order and spacing, the
// optional cpu field, a disproof given by time instead of nodes, and the full ranges: 64 bits for
// proof numbers, 32 bits for nodes.
TEST(BookBuilder, ResultsRoundTripThroughTheirText) {
    const std::string texts[] = {
        openP("f9", 20),
        kProvedP,
        "# disproved " + P + " time=60 tree=7\n",
        "# unproved h8 best=none proof=0 disproof=0 nodes=2 tree=1\n",
        // Proof numbers past 32 bits come back as they were.
        "# unproved " + P +
            " best=f9 proof=4294967295 disproof=3000000000 nodes=4294967295 tree=22\n",
        "# unproved " + P + " best=f9 proof=18446744073709551615 disproof=1 nodes=20 tree=22\n",
    };
    // Each text is parsed into a SolveResult and written back by solveResultText.
    for (const std::string& text : texts) EXPECT_EQ(solveResultText(result(text)), text);

    // Black's tried moves come back in board order, once each, without the best.
    EXPECT_EQ(solveResultText(result("# unproved " + P +
                                     " best=f9 proof=3 disproof=1 nodes=20 "
                                     "tree=22 tried=j10,f9,e10\n")),
              "# unproved " + P + " best=f9 proof=3 disproof=1 nodes=20 tree=22 tried=e10,j10\n");
}

// The cpu times in the expected results are sums. A proof under a proof: 2.5 + 1.0 = 3.5. A new
// proof ending open work: 0.5 + 2.5 + 4.0 = 7.0. A proof over a proof below: 0.5 + 1.0 + 4.0 =
// 5.5. Repeated open work: 0.5 + 2.0 + 1.0 = 3.5. The gap case adds the refused result's 1.5 to
// the proof.
TEST(BookBuilder, MergeKeepsWhatSaysMoreAndDropsWhatNoLongerLeadsAnywhere) {
    const struct {
        const char* what;
        std::string source;
        std::vector<std::string> merged;
        std::string expected; // the results of the source afterwards, in order
    } cases[] = {
        {"a proof replaces an open result and covers the results below it",
         openP("f9", 20) + kBelowOnF9,
         {kProvedP},
         kProvedP},
        {"a proof is never replaced", kProvedP, {openP("f9", 500)}, kProvedP},
        {"an open result of a larger budget replaces a smaller; off its best move goes",
         openP("f8", 20) + kBelowOnF8,
         {openP("f9", 100)},
         openP("f9", 100)},
        {"an open result of a smaller budget is ignored",
         openP("f9", 100),
         {openP("f8", 20)},
         openP("f9", 100)},
        {"an open result off a proof, or where its lines answer, is not taken",
         kProvedPDeeper,
         {kBelowOnF8, kBelowOnF9},
         kProvedPDeeper},
        {"an open result where a proof leaves Black's move to the threat search is kept",
         kProvedP,
         {kBelowOnF9},
         kProvedP + "\n" + kBelowOnF9},
        {"a proof below a proof joins its lines to it and ends the open work there",
         kProvedP + kBelowOnF9Timed,
         {"# proved " + P + " f9 g10 nodes=20 tree=3 lines=2 cpu=1.0\n" + P + " f9 g10 h11 j9\n" +
          P + " f9 g10 h11\n"},
         "# proved " + P + " nodes=50 tree=30 lines=4 cpu=3.5\n" + P + " f9 g10\n" + P +
             " f9 f10\n" + P + " f9 g10 h11 j9\n" + P + " f9 g10 h11\n"},
        {"a new proof ends the open work at and below it and takes its time",
         "# unproved " + P + " best=f9 proof=3 disproof=1 nodes=20 tree=22 cpu=0.5\n" + P +
             " f9\n" + kBelowOnF9Timed,
         {"# proved " + P + " nodes=50 tree=30 lines=2 cpu=4.0\n" + P + " f9 g10\n" + P +
          " f9 f10\n"},
         "# proved " + P + " nodes=50 tree=30 lines=2 cpu=7.0\n" + P + " f9 g10\n" + P +
             " f9 f10\n"},
        {"a new proof takes the time of the proofs below it that it ends",
         openP("f9", 20, "0.5") + "# proved " + P + " f9 g10 nodes=20 tree=3 lines=1 cpu=1.0\n" +
             P + " f9 g10 h11\n",
         {"# proved " + P + " nodes=50 tree=30 lines=2 cpu=4.0\n" + P + " f9 g10\n" + P +
          " f9 f10\n"},
         "# proved " + P + " nodes=50 tree=30 lines=2 cpu=5.5\n" + P + " f9 g10\n" + P +
             " f9 f10\n"},
        {"open work again with a larger budget, or in vain with a smaller, adds up",
         openP("f9", 20, "0.5"),
         {openP("f9", 100, "2.0"), openP("f9", 50, "1.0")},
         openP("f9", 100, "3.5")},
        {"an open result where a proof's lines answer is not taken and leaves the gaps' work",
         kProvedPDeeper + kGapBelowJ11,
         {"# unproved " + P + " f9 g10 best=h11 proof=1 disproof=1 nodes=20 tree=21 cpu=1.5\n" + P +
          " f9 g10 h11\n"},
         "# proved " + P + " nodes=50 tree=30 lines=2 cpu=1.5\n" + P + " f9 g10 j11\n" + P +
             " f9 f10\n\n" + kGapBelowJ11},
        {"a result below the best move is kept, in order of position",
         kBelowOnF9,
         {openP("f9", 20)},
         openP("f9", 20) + "\n" + kBelowOnF9},
        {"a result off the best move is not taken", openP("f9", 20), {kBelowOnF8}, openP("f9", 20)},
    };
    // Every source starts with the preamble line "h8 i9". Merged results are applied in their
    // listed order, so the summing case depends on the budget-100 result arriving before the
    // budget-50 one. bookFileText writes one blank line after the preamble and one between
    // results.
    for (const auto& c : cases) {
        BookFile file = book("h8 i9\n" + c.source);
        for (const std::string& m : c.merged) mergeResult(file, result(m));
        EXPECT_EQ(bookFileText(file), "h8 i9\n\n" + c.expected) << c.what;
    }
}

// Results are written sorted by position rather than in source order, so openP at P comes before
// kBelowOnF9 below it. A comment among results is dropped. The preamble keeps its comments and
// spacing, except that runs of blank lines shrink to one.
TEST(BookBuilder, SourceTextKeepsThePreambleAndOrdersResults) {
    const std::string text = "# my openings\nh8 i9 i8   # Ungetsu\n\n\n" + kBelowOnF9 + "\n" +
                             "# a comment among results is not kept\n" + openP("f9", 20);
    const BookFile file = book(text);
    EXPECT_EQ(bookFileText(file),
              "# my openings\nh8 i9 i8   # Ungetsu\n\n" + openP("f9", 20) + "\n" + kBelowOnF9);
    // Parsing the written text and writing it again changes nothing.
    EXPECT_EQ(bookFileText(book(bookFileText(file))), bookFileText(file));
    // An editor's stray carriage returns go whole, so the text written back
    // reads as itself.
    EXPECT_EQ(bookFileText(book("h8 i9\r\r\n\r\r\n")), "h8 i9\n");
}

// Each refused text must name the 1-based line where the problem lies and include the case's
// phrase in its message. The checks cover White's first answer, lines that do not start at the
// result's position, repeated points, number fields out of range, lines= counts that do not match,
// a missing budget, and a line that goes on after a five.
TEST(BookBuilder, RefusesResultsThatAreNoBookLines) {
    const struct {
        std::string text;
        int line;
        const char* what;
    } cases[] = {
        {"# proved h8 j9 nodes=5 tree=1 lines=1\nh8 j9\n", 1, "White's first answer J9"},
        {"# proved h8 i9 nodes=5 tree=1 lines=1\nh8 i10\n", 2, "the line does not start"},
        {"# unproved h8 i9 best=h8 nodes=5\n", 1, "best=h8: move 3 (H8) repeats a point"},
        {"# unproved h8 i9 best=j10 proof=x nodes=5\n", 1, "proof=\"x\" is not a whole number"},
        {"# unproved h8 i9 best=j10 proof=18446744073709551616 nodes=5\n", 1,
         "proof=\"18446744073709551616\" is not a whole number from 0 to 18446744073709551615"},
        {"# unproved h8 i9 best=j10 proof=1 nodes=4294967296\n", 1,
         "nodes=\"4294967296\" is not a whole number from 0 to 4294967295"},
        {"# proved h8 i9 nodes=5 tree=1 lines=999\n\n# disproved h8 h9 nodes=5 tree=1\n", 1,
         "lines=999, but the result holds 0"},
        {"# proved h8 i9 nodes=5 tree=1 lines=0\nh8 i9 i10\n", 1,
         "lines=0, but the result holds 1"},
        {"# proved h8 i9 tree=1\n", 1, "the marker names no budget"},
        {"h8 i9\n# proved h8 i9 nodes=5 tree=1 lines=1\nh8 i9 h7 i10 h9 i11 h10 i12 h11 i13\n", 3,
         "move 9 (Hb) makes five"},
    };
    for (const auto& c : cases) {
        BookFile file;
        BookSourceError error;
        // parseBookFile returns false and fills error; the whole message is not fixed, only that
        // it contains the phrase.
        EXPECT_FALSE(parseBookFile(c.text, file, error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_NE(error.what.find(c.what), std::string::npos) << c.text << ": " << error.what;
    }
}

// What a result must hold to join a source; the refusals are in the command's
// tests, with the files they leave alone.
TEST(BookBuilder, ResultsThatKeepThePromiseMayJoin) {
    // The same seven stones as P, but White answers J9 instead of E9.
    const std::string attack = "h8 h9 i7 i8 g7 g9 h6 j9";
    const std::string texts[] = {
        openP("f9", 20),
        "# disproved " + P + " nodes=5 tree=1\n",
        // After I9 the threat search wins against every White reply.
        "# proved " + attack + " nodes=5 tree=1 lines=1\n" + attack + " i9\n",
        // A position the threat search wins at once needs no move.
        "# proved " + attack + " i9 f6 nodes=5 tree=0 lines=1\n" + attack + " i9 f6\n",
    };
    // resultProblem returns an empty string when the result may join a source.
    for (const std::string& text : texts) EXPECT_EQ(resultProblem(result(text)), "") << text;
}

} // namespace
} // namespace zellmar
