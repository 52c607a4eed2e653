#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "book/book.h"
#include "book/book_format.h"
#include "book/program_book.h"
#include "tests/recording_reporter.h"

namespace zellmar {
namespace {

std::string writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = ::testing::TempDir() + "/" + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The book the programs play from: the first book file found when it is
// sound, else the embedded book, whole either way, and a log note says
// which.
TEST(ProgramBook, AFileBesideTheProgramsElseTheEmbeddedBook) {
    const std::vector<uint8_t> starter = fileBytes(ZELLMAR_SOURCE_DIR "/book/starter_book.bin");
    ASSERT_FALSE(starter.empty());
    // A sound start that breaks off: a check that read only the first bytes
    // would take it, and a loader without one would keep the start.
    std::vector<uint8_t> cut(starter.begin(), starter.begin() + starter.size() / 2);
    cut.resize(starter.size(), 0x99);
    const std::string present = writeFile("book-present.bin", starter);
    const std::string corrupt = writeFile("book-corrupt.bin", cut);
    const std::string garbage = writeFile("book-garbage.bin", {'n', 'o', ' ', 'b', 'o', 'o', 'k'});
    const std::string absent = ::testing::TempDir() + "/book-absent.bin";
    std::filesystem::remove(absent);

    Book embedded;
    SilentReporter quiet;
    embedded.build(quiet);
    const int embeddedMoves = bookTreeSize(embedded.root());
    Book starterBook;
    starterBook.build(BookInput::ofBytes(starter), quiet);
    const int starterMoves = bookTreeSize(starterBook.root());
    ASSERT_NE(embeddedMoves, starterMoves);

    const struct {
        const char* what;
        std::vector<std::string> candidates;
        bool fromFile;
        std::string note; // the start of the last log line
    } cases[] = {
        {"present", {present}, true, "opening book: " + present + ", "},
        {"the first that exists", {absent, present}, true, "opening book: " + present + ", "},
        {"absent", {absent}, false, "opening book: the embedded book, "},
        {"none looked for", {}, false, "opening book: the embedded book, "},
        {"corrupt", {corrupt, present}, false, "opening book: the embedded book, "},
        {"not a book", {garbage}, false, "opening book: the embedded book, "},
    };
    for (const auto& c : cases) {
        testing::RecordingReporter reporter;
        Book book;
        buildProgramBook(book, reporter, c.candidates);
        EXPECT_TRUE(reporter.boxes().empty()) << c.what;
        const std::vector<std::string> log = reporter.logLines();
        ASSERT_FALSE(log.empty()) << c.what;
        EXPECT_EQ(log.back().rfind(c.note, 0), 0u) << c.what << ": " << log.back();
        if (!c.fromFile && !c.candidates.empty() && c.candidates[0] != absent) {
            ASSERT_EQ(log.size(), 2u) << c.what;
            EXPECT_EQ(log[0].rfind("opening book: " + c.candidates[0] + " is passed over: ", 0), 0u)
                << log[0];
        }
        const int moves = bookTreeSize(book.root());
        EXPECT_EQ(moves, c.fromFile ? starterMoves : embeddedMoves) << c.what;
        for (int t = 1; t <= 8; ++t) EXPECT_EQ(bookTreeSize(book.tree(t)), moves) << c.what;
    }
    for (const std::string& f : {present, corrupt, garbage}) std::filesystem::remove(f);
}

// Lines of five stones from H8 and I9, Black's third and White's fourth
// stone on every free point, and Black's fifth too below the first
// `deepLists` of White's fourth stones: `moves` counts the book's moves.
std::vector<uint8_t> wideBook(int deepLists, int& moves) {
    std::vector<uint8_t> bytes{kListOpen, moveByte(7, 7), kListOpen, moveByte(8, 6), kListOpen};
    moves = 2;
    std::vector<Point> line{{7, 7}, {8, 6}};
    auto freePoints = [&] {
        std::vector<Point> out;
        for (int x = 0; x < 15; ++x)
            for (int y = 0; y < 15; ++y)
                if (std::none_of(line.begin(), line.end(),
                                 [&](const Point p) { return p.x == x && p.y == y; }))
                    out.push_back({x, y});
        return out;
    };
    for (const Point third : freePoints()) {
        bytes.push_back(moveByte(third.x, third.y));
        ++moves;
        line.push_back(third);
        bytes.push_back(kListOpen);
        for (const Point fourth : freePoints()) {
            bytes.push_back(moveByte(fourth.x, fourth.y));
            ++moves;
            if (deepLists-- > 0) {
                line.push_back(fourth);
                bytes.push_back(kListOpen);
                for (const Point fifth : freePoints()) {
                    bytes.push_back(moveByte(fifth.x, fifth.y));
                    ++moves;
                }
                bytes.push_back(kListClose);
                line.pop_back();
            }
        }
        bytes.push_back(kListClose);
        line.pop_back();
    }
    bytes.insert(bytes.end(), {kListClose, kListClose, kListClose});
    return bytes;
}

// A book too large for the embedded buffer still loads from a file, into a
// buffer sized to it.
TEST(ProgramBook, AFileLargerThanTheEmbeddedBuffer) {
    int moves = 0;
    const std::vector<uint8_t> bytes = wideBook(1400, moves);
    ASSERT_FALSE(fitsEmbeddedBuffer(bytes));
    ASSERT_EQ(bookProblem(bytes), "");
    const std::string path = writeFile("book-large.bin", bytes);
    testing::RecordingReporter reporter;
    Book book;
    buildProgramBook(book, reporter, {path});
    EXPECT_TRUE(reporter.boxes().empty());
    EXPECT_EQ(bookTreeSize(book.root()), moves);
    EXPECT_EQ(reporter.logLines().back().rfind("opening book: " + path + ", ", 0), 0u);
    std::filesystem::remove(path);
}

} // namespace
} // namespace zellmar
