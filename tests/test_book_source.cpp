/*
 * Tests the book source compiler and the checker of book bytes. compileBookSource turns text lines
 * into bytes, merging lines that share a prefix into one tree, and refuses bad lines with a source
 * line number. The committed text and binary book pairs must agree. bookSourceText of a loaded
 * tree must compile back to the same bytes. bookProblem describes faults in a byte sequence by
 * their byte position.
 */
#include <gtest/gtest.h>

#include "book/book.h"
#include "book/book_format.h"
#include "book/book_source.h"
#include "tests/book_helpers.h"
#include "tests/recording_reporter.h"

namespace zellmar {
namespace {

using testing::BookScope;
using testing::ReporterScope;
using testing::slurp;

using Bytes = std::vector<uint8_t>;

// Macro set outside this file; the tests read the books under its book directory.
const std::string kSourceDir = ZELLMAR_SOURCE_DIR;

// Lines with a shared prefix share nodes. Comments after '#', blank lines, commas, upper case,
// CRLF endings and leading spaces are all accepted. "ia" and "i10" give the same bytes. A line
// that is a prefix of another adds nothing, as the fifth case shows.
TEST(BookSource, LinesMergeIntoOneTree) {
    const struct {
        const char* source;
        Bytes bytes;
    } cases[] = {
        {"h8", {0x0E, 0x88, 0x0F}},
        {"h8 i9 j10\nh8 i9 i8\nh8 h9\n",
         {0x0E, 0x88, 0x0E, 0x99, 0x0E, 0xAA, 0x98, 0x0F, 0x89, 0x0F, 0x0F}},
        {"# comment\n\nH8, I9   # White\n h8 i9\n", {0x0E, 0x88, 0x0E, 0x99, 0x0F, 0x0F}},
        {"h8 ia\r\nh8 i10", {0x0E, 0x88, 0x0E, 0x9A, 0x0F, 0x0F}},
        {"h8 i9\nh8 i9 j10\nh8", {0x0E, 0x88, 0x0E, 0x99, 0x0E, 0xAA, 0x0F, 0x0F, 0x0F}},
        // A five may end a line.
        {"h8 i9 h7 i10 h9 i11 h10 i12 h11",
         {0x0E, 0x88, 0x0E, 0x99, 0x0E, 0x87, 0x0E, 0x9A, 0x0E, 0x89, 0x0E, 0x9B, 0x0E, 0x8A,
          0x0E, 0x9C, 0x0E, 0x8B, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F}},
    };
    for (const auto& c : cases) {
        Bytes bytes;
        BookSourceError error;
        // Stops the test at the first source that fails, since comparing its bytes would tell
        // nothing more.
        ASSERT_TRUE(compileBookSource(c.source, bytes, error)) << c.source << ": " << error.what;
        EXPECT_EQ(bytes, c.bytes) << c.source;
    }
}

TEST(BookSource, RefusesLinesTheBookCannotHold) {
    const struct {
        const char* source;
        int line;
        const char* error;
    } cases[] = {
        {"", 0, "no book lines"},
        {"# only a comment\n", 0, "no book lines"},
        {"h8 i9\ng7 i9", 2, "a book line starts with H8, not G7"},
        {"h8 j9", 1, "White's first answer J9 lies outside the book's eighth"},
        {"h8 h7", 1, "White's first answer H7 lies outside"},
        {"h8 g9", 1, "White's first answer G9 lies outside"},
        {"h8 i9\n\nh8 i9 z1", 3, "move 3 \"z1\" (column 7): point off the board"},
        {"h8 i9 h8", 1, "move 3 \"h8\" (column 7): H8 already played as move 1"},
        {"h8 i9 h7 i10 h9 i11 h10 i12 h11 i13", 1, "move 9 (Hb) makes five"},
        {"h8 i9 g8 i10 f8 i11 e8 i12 j8 i13 d8", 1, "move 10 (Id) makes five"},
    };
    for (const auto& c : cases) {
        Bytes bytes;
        BookSourceError error;
        EXPECT_FALSE(compileBookSource(c.source, bytes, error)) << c.source;
        EXPECT_EQ(error.line, c.line) << c.source;
        // rfind from position 0 returns 0 exactly when error.what begins with the expected text,
        // so only the start of the message is fixed.
        EXPECT_EQ(error.what.rfind(c.error, 0), 0u) << c.source << " gave: " << error.what;
    }
}

// Both books are committed as source and compiled bytes: the shipped one that
// the program embeds and the hand-written starter book it grew from.
TEST(BookSource, CommittedBooksAreTheirCompiledSources) {
    // Each binary book must equal the bytes compiled from its source; the failure message gives
    // the command that rebuilds it.
    for (const std::string name : {"zellmar_book", "starter_book"}) {
        const std::string source = slurp(kSourceDir + "/book/" + name + ".txt");
        const std::string committed = slurp(kSourceDir + "/book/" + name + ".bin");
        // An unread or empty source fails here with the book's name before compilation is tried.
        ASSERT_FALSE(source.empty()) << name;
        Bytes bytes;
        BookSourceError error;
        ASSERT_TRUE(compileBookSource(source, bytes, error)) << name << ": " << error.what;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), committed)
            << "run: zellmar-cli book compile --source book/" << name << ".txt --out book/" << name
            << ".bin";
    }
}

// Round trip: bytes are loaded, the tree is turned back into source text, and that text must
// compile to the same bytes. This is done for the committed starter book and for a small hand-made
// tree.
TEST(BookSource, DecompiledTextCompilesToTheSameBytes) {
    const std::string starter = slurp(kSourceDir + "/book/starter_book.bin");
    const Bytes books[] = {
        Bytes(starter.begin(), starter.end()),
        {0x0E, 0x88, 0x0E, 0x99, 0x0E, 0xAA, 0x98, 0x0E, 0x89, 0x0F, 0x0F, 0x89, 0x0F, 0x0F},
    };
    for (const Bytes& bytes : books) {
        ReporterScope scope;
        BookScope book;
        book.load(bytes);
        const std::string text = bookSourceText(book.root());
        Bytes again;
        BookSourceError error;
        ASSERT_TRUE(compileBookSource(text, again, error)) << error.what << "\n" << text;
        EXPECT_EQ(again, bytes) << text;
    }
}

TEST(BookBytes, ProblemsAreNamedWithTheirPlace) {
    // Padded with 333,331 repeated bytes so the text expansion reaches 1000000 characters, one
    // past the loader's limit.
    Bytes tooLarge{0x0E, 0x88, 0x0E};
    tooLarge.insert(tooLarge.end(), 333'331, 0x99);
    tooLarge.insert(tooLarge.end(), {0x0F, 0x0F});
    const struct {
        Bytes bytes;
        const char* problem;
    } cases[] = {
        {{0x0E, 0x88, 0x0F}, ""},
        {{0x0E, 0x88, 0x0F, 0x77, 0x0E}, ""},
        // G7 may follow J10 once I9's answers, where G7 stood, are closed.
        {{0x0E, 0x88, 0x0E, 0x99, 0x0E, 0x77, 0x0F, 0xAA, 0x0E, 0x77, 0x0F, 0x0F, 0x0F}, ""},
        {{}, "the file is empty"},
        {{0x88, 0x0F}, "byte 1 is 0x88, not 0x0E"},
        {{0x0E, 0x0F}, "byte 2: a list must begin with a move"},
        {{0x0E, 0x88, 0x0E, 0x0F, 0x0F}, "byte 4: a list must begin with a move"},
        {{0x0E, 0x88, 0x0E, 0x20, 0x0F, 0x0F}, "byte 4 is 0x20, which is no move"},
        {{0x0E, 0x88, 0x0E, 0x70, 0x0F, 0x0F}, "byte 4 is 0x70, which is no move"},
        {{0x0E, 0x88, 0x77, 0x0F}, "byte 3: a second move in the top list"},
        {{0x0E, 0x88, 0x0E, 0x99, 0x0F, 0x0E, 0x77, 0x0F, 0x0F},
         "byte 6: a second list of answers to H8"},
        {{0x0E, 0x88, 0x0E, 0x99, 0x99, 0x0F, 0x0F}, "byte 5: I9 twice in one list"},
        {{0x0E, 0x88, 0x0E, 0x99, 0x0E, 0x88, 0x0F, 0x0F, 0x0F},
         "byte 6: H8 is already on the board in this line"},
        {{0x0E, 0x88, 0x0E, 0x99}, "the book ends after byte 4 with 2 lists still open"},
        {{0x0E, 0x88, 0x0E, 0x99, 0x00, 0x0F, 0x0F},
         "the book ends after byte 4 with 2 lists still open"},
        // What the source compiler refuses, the check of book files refuses too.
        {{0x0E, 0x77, 0x0F}, "byte 2: a book line starts with H8, not G7"},
        {{0x0E, 0x88, 0x0E, 0x77, 0x0F, 0x0F},
         "byte 4: White's first answer G7 lies outside the book's eighth"},
        {{0x0E, 0x88, 0x0E, 0x99, 0x0E, 0x78, 0x0E, 0x1F, 0x0E, 0x68, 0x0E, 0x2F, 0x0E, 0x58, 0x0E,
          0x3F, 0x0E, 0x48, 0x0E, 0x9A, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F},
         "byte 20: move 9 (D8) makes five; the line cannot go on"},
        {tooLarge, "the book expands to 1000000 characters; the loader takes at most 999999"},
    };
    // Only as many characters as the expected text holds are compared; on failure the full problem
    // text is printed.
    for (const auto& c : cases)
        EXPECT_EQ(bookProblem(c.bytes, kBookTextBytes).substr(0, std::string(c.problem).size()),
                  c.problem)
            << bookProblem(c.bytes, kBookTextBytes);
}

} // namespace
} // namespace zellmar
