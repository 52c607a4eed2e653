#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "book/orientation.h"
#include "core/point_text.h"
#include "tests/book_helpers.h"
#include "tests/process.h"

namespace zellmar {
namespace {

using testing::lines;
using testing::runProcess;
using testing::slurp;
using testing::tempFile;
using testing::tempPath;

// Each command is a shell string, so quoted move lists and paths are passed as the shell splits
// them.
const std::string kCli = ZELLMAR_CLI;
// The hand-written starter book: figures that do not move when the shipped
// book is rebuilt.
const std::string kStarter = std::string(ZELLMAR_SOURCE_DIR) + "/book/starter_book.bin";

TEST(CliBook, StarterBookFigures) {
    const auto r = runProcess(kCli + " book --stats --book " + kStarter);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    const auto out = lines(r.out);
    ASSERT_EQ(out.size(), 6u) << r.out;
    EXPECT_EQ(out[2], "top list: H8");
    EXPECT_EQ(out[3], "answers to H8: 5: H9 I9 Ha Ia Ja");
    EXPECT_EQ(out[5], "longest list: 5");
}

TEST(CliBook, AnswersWithTheirMovesBelowAndTheChoice) {
    const struct {
        const char* moves;
        std::vector<std::string> out;
    } cases[] = {
        {"", {"H8 12", "choice: H8"}},
        {"h8", {"H9 2", "I9 2", "Ha 1", "Ia 1", "Ja 1", "choice: H9"}},
        {"h8 h9", {"I9 0", "I8 0", "choice: I9"}},
        {"h8 f7", {"G7 0", "choice: G7"}}, // J10 turned by a half turn
        {"h8 a1", {"choice: none"}},
    };
    // The whole stdout is compared line by line, so both the order of the listed answers and the
    // final choice line are fixed by each case.
    for (const auto& c : cases) {
        const auto r = runProcess(kCli + " book --book " + kStarter + " --moves '" + c.moves + "'");
        EXPECT_EQ(r.status, 0) << c.moves << r.err;
        EXPECT_EQ(lines(r.out), c.out) << c.moves;
    }
}

// A book file of one line, H8 Jb Kc Gc Ia, looked up in each orientation of
// its position, in the book's order of moves and with Black's moves swapped.
TEST(CliBook, OwnBookFileInEveryOrientationAndOrder) {
    const std::string book = tempFile(
        "line.bin", std::string("\x0E\x88\x0E\xAB\x0E\xBC\x0E\x7C\x0E\x9A\x0F\x0F\x0F\x0F\x0F"));
    const Point line[] = {{7, 7}, {9, 4}, {10, 3}, {6, 3}};
    const Point answer{8, 5};
    // t takes each of the values 1 to 8 given to orient, and the answer is turned the same way as
    // the line, so the expected reply follows the turned position.
    for (int t = 1; t <= 8; ++t) {
        std::string p[4];
        for (int i = 0; i < 4; ++i) p[i] = pointText(orient(line[i], t).x, orient(line[i], t).y);
        const Point a = orient(answer, t);
        const std::string expected = pointText(a.x, a.y);
        // The second order swaps p[0] and p[2], which are both Black's moves (moves 1 and 3), so
        // the lookup must not depend on which Black stone came first.
        for (const std::string& moves : {p[0] + " " + p[1] + " " + p[2] + " " + p[3],
                                         p[2] + " " + p[1] + " " + p[0] + " " + p[3]}) {
            const auto r = runProcess(kCli + " book --book " + book + " --moves '" + moves + "'");
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(lines(r.out),
                      (std::vector<std::string>{expected + " 0", "choice: " + expected}))
                << "orientation " << t << ": " << moves;
        }
    }
    std::remove(book.c_str());
}

// The expected messages name byte positions and open lists, so both bad files are rejected while
// their raw bytes are checked, before any lookup.
TEST(CliBook, RefusesBadBookFilesBeforeLoadingThem) {
    const std::string bad = tempFile("bad.bin", std::string("\x0E\x88\x0E\x20\x0F\x0F", 6));
    const std::string open = tempFile("open.bin", std::string("\x0E\x88\x0E\x99", 4));
    const struct {
        std::string args;
        std::string error;
    } cases[] = {
        {" book --book " + bad,
         "error: " + bad + " is not a book: byte 4 is 0x20, which is no move"},
        {" book --stats --book " + open,
         "error: " + open + " is not a book: the book ends after byte 4 with 2 lists still open"},
        {" book --book /nonexistent/book.bin",
         "error: cannot read the book file \"/nonexistent/book.bin\": No such file or directory"},
        {" book --stats --moves h8", "error: give either --moves or --stats"},
        {" book --moves 'h8 h8'", "error: move 2 \"h8\" (column 4): H8 already played as move 1"},
        {" book frobnicate", "error: unknown option \"frobnicate\" for book (see zellmar-cli book "
                             "--help)"},
    };
    // Each case must give an empty stdout, status 2 and a stderr of exactly one line.
    for (const auto& c : cases) {
        const auto r = runProcess(kCli + c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_TRUE(r.out.empty()) << c.args;
        EXPECT_EQ(lines(r.err), std::vector<std::string>{c.error}) << c.args;
    }
    std::remove(bad.c_str());
    std::remove(open.c_str());
}

TEST(CliBook, CompileAndDecompile) {
    const std::string source = tempFile("book.txt", "# two lines\nh8 i9 j10\nh8 h9\n");
    const std::string out = tempPath("book.bin");
    auto r = runProcess(kCli + " book compile --source " + source + " --out " + out);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(out), std::string("\x0E\x88\x0E\x99\x0E\xAA\x0F\x89\x0F\x0F"));
    r = runProcess(kCli + " book decompile --book " + out);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "h8 i9 j10\nh8 h9\n");

    // Leaving out --out is an argument error: status 2 and the usage line, with nothing written.
    r = runProcess(kCli + " book compile --source " + source);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "error: book compile needs --source FILE and --out FILE\n");
    std::remove(source.c_str());
    std::remove(out.c_str());
}

// Each source has one faulty line among good ones; compile names the file
// and the line, and writes nothing.
TEST(CliBook, CompileRefusesIllegalLines) {
    const struct {
        const char* source;
        const char* error; // after "FILE:"
    } cases[] = {
        {"h8 i9\nh8 i9 j10 i9\n", "2: move 4 \"i9\" (column 11): I9 already played as move 2"},
        {"h8 i9 j10\n# fine\nh8 i9 p3\n", "3: move 3 \"p3\" (column 7): point off the board"},
        {"h8 i9 h7 i10 h9 i11 h10 i12 h11 i13\n", "1: move 9 (Hb) makes five"},
        {"h8 i9\nh8 g9 g8\n", "2: White's first answer G9 lies outside the book's eighth"},
        {"h8 i9\nh8 k8\n", "2: White's first answer K8 lies outside the book's eighth"},
        {"h8 i9\ni9 h8\n", "2: a book line starts with H8, not I9"},
    };
    const std::string out = tempPath("refused.bin");
    for (const auto& c : cases) {
        const std::string source = tempFile("refused.txt", c.source);
        // The old output is removed first, so the access check below tells whether this run
        // created the file.
        std::remove(out.c_str());
        const auto r = runProcess(kCli + " book compile --source " + source + " --out " + out);
        EXPECT_EQ(r.status, 2) << c.source;
        const std::string expected = "error: " + source + ":" + c.error;
        EXPECT_EQ(r.err.rfind(expected, 0), 0u) << r.err;
        // A nonzero result from access with F_OK means the output file does not exist, so a
        // refused source leaves no partial book behind.
        EXPECT_NE(access(out.c_str(), F_OK), 0) << c.source;
        std::remove(source.c_str());
    }
}

TEST(CliBook, HelpForTheCommandAndItsVerbs) {
    const auto all = runProcess(kCli + " --help");
    EXPECT_NE(all.out.find("book compile"), std::string::npos);
    const auto book = runProcess(kCli + " book --help");
    EXPECT_EQ(book.status, 0);
    EXPECT_NE(book.out.find("--stats"), std::string::npos);
    const auto compile = runProcess(kCli + " book compile --help");
    EXPECT_EQ(compile.status, 0);
    // The verb's own help must begin with its usage line, not with the help for the whole book
    // command.
    EXPECT_EQ(compile.out.rfind("usage: zellmar-cli book compile", 0), 0u) << compile.out;
}

} // namespace
} // namespace zellmar
