/*
 * Tests loading of the compact binary book: the loader parses the bytes into one node tree and
 * builds eight trees from it, and each problem it meets is shown as a box (a text and a caption)
 * that the recording reporter captures. treeText prints a tree as moves with a colour letter, with
 * answers in brackets and alternatives separated by spaces. The cases compare these printed trees
 * and the boxes against fixed expectations. They also check node counts, back links, failures when
 * nodes run out, the bound of the text buffer, and deep or wide books that must load without deep
 * recursion.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "book/book.h"
#include "book/book_loader.h"
#include "book/book_nodes.h"
#include "core/colour.h"
#include "tests/book_helpers.h"
#include "tests/recording_reporter.h"

namespace zellmar {
namespace {

using testing::BookScope;
using testing::ReporterScope;
using testing::treeText;

using Boxes = std::vector<std::pair<std::string, std::string>>; // text, caption

// Reduces each recorded box to its text and caption, the two parts the cases compare.
Boxes boxesOf(const testing::RecordingReporter& r) {
    Boxes out;
    for (const auto& b : r.boxes()) out.push_back({b.text, b.caption});
    return out;
}

// The box texts and captions the loader reports, compared exactly, so every space inside these
// strings counts.
const Boxes kNoBoxes;
const std::pair<std::string, std::string> kNotAList{" make  book[key]!='(' ", "1"};
const std::pair<std::string, std::string> kBadCoordinate{"cover转换错误", "9999"};
const std::pair<std::string, std::string> kIniqpFailed{"iniqp LoadLibResource lib.htm failed  ",
                                                       "1"};

// A bad coordinate gives one box per bad character, but the move stays in the tree. A book that is
// not a list loads nothing, or keeps only what came before the break.
TEST(BookLoading, SmallBooksTheirTreesAndTheirBoxes) {
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string tree;
        Boxes boxes;
    } cases[] = {
        {"H8 alone", {0x0E, 0x88, 0x0F}, "H8B", kNoBoxes},
        {"a row nibble of 0", {0x0E, 0x88, 0x0E, 0x20, 0x0F, 0x0F}, "H8B[AfW]", {kBadCoordinate}},
        {"column and row nibble 0",
         {0x0E, 0x88, 0x0E, 0x10, 0x0F, 0x0F},
         "H8B[AfW]",
         {kBadCoordinate, kBadCoordinate}},
        {"answers and alternatives",
         {0x0E, 0x88, 0x0E, 0x99, 0x0E, 0xAA, 0x98, 0x0F, 0x89, 0x0F, 0x0F},
         "H8B[I9W[JaB I8B] H9W]",
         kNoBoxes},
        {"no move at all", {0x0E, 0x0F}, "", {kNotAList}},
        {"no bytes", {}, "", {kNotAList}},
        {"first byte a move", {0x88, 0x0E, 0x77, 0x0F}, "", {kNotAList}},
        {"an empty answer list", {0x0E, 0x88, 0x0E, 0x0F, 0x0F}, "H8B", {kNotAList}},
        {"a list opening a list",
         {0x0E, 0x88, 0x0E, 0x0E, 0x77, 0x0F, 0x0F, 0x0F},
         "H8B[G7W]",
         {kNotAList}},
        // Two answer lists of one move are kept both, in order, not the last only.
        {"second answer list",
         {0x0E, 0x88, 0x0E, 0x77, 0x0F, 0x0E, 0x99, 0x0F, 0x0F},
         "H8B[G7W I9W]",
         kNoBoxes},
        {"three answer lists, the first answered",
         {0x0E, 0x88, 0x0E, 0x77, 0x0E, 0x66, 0x0F, 0x0F, 0x0E, 0x99, 0x0F, 0x0E, 0x89, 0x0F, 0x0F},
         "H8B[G7W[F6B] I9W H9W]",
         kNoBoxes},
        // A second top move has no parent to take its colour from: Black, as the first.
        {"two top moves", {0x0E, 0x88, 0x77, 0x0F}, "H8B G7B", kNoBoxes},
        {"bytes after the end", {0x0E, 0x88, 0x0F, 0x77, 0x0E}, "H8B", kNoBoxes},
        {"a zero byte ends the book",
         {0x0E, 0x88, 0x0E, 0x77, 0x00, 0x99, 0x0F, 0x0F},
         "H8B[G7W]",
         kNoBoxes},
    };
    for (const auto& c : cases) {
        ReporterScope scope;
        BookScope book;
        book.load(c.bytes);
        // The parsed root and tree(1) print the same in every case, including the empty books,
        // where both print "".
        EXPECT_EQ(treeText(book.root()), c.tree) << c.what;
        EXPECT_EQ(treeText(book.tree(1)), c.tree) << c.what;
        EXPECT_EQ(boxesOf(scope.reporter), c.boxes) << c.what;
    }
}

// Kind 1 counts up from '1' and kind 2 counts down from '?', both over 0..14. For example, '8' is
// 7 for kind 1, and '1' is 14 for kind 2. A character outside the range, such as '0', '@' or '(',
// gives 0 and one bad-coordinate box.
TEST(BookLoading, CoordinateCharacters) {
    const struct {
        char c;
        int kind;
        int value;
        bool box;
    } cases[] = {
        {'1', 1, 0, false}, {'?', 1, 14, false}, {'8', 1, 7, false}, {'1', 2, 14, false},
        {'?', 2, 0, false}, {'0', 1, 0, true},   {'@', 2, 0, true},  {'(', 1, 0, true},
    };
    for (const auto& c : cases) {
        ReporterScope scope;
        // The reporter is passed explicitly, so the box lands in this scope's recording.
        EXPECT_EQ(bookCoordinate(c.c, c.kind, &scope.reporter), c.value)
            << c.c << " kind " << c.kind;
        EXPECT_EQ(boxesOf(scope.reporter), c.box ? Boxes{kBadCoordinate} : kNoBoxes) << c.c;
    }
}

// The embedded starter book must load without boxes. It has a single Black top move, H8, with no
// alternative.
TEST(BookLoading, StarterBookLoadsCleanlyWithItsAnswersInOneEighth) {
    ReporterScope scope;
    BookScope book;
    book.loadEmbedded();
    EXPECT_TRUE(scope.reporter.boxes().empty());
    ASSERT_NE(book.root(), nullptr);
    EXPECT_EQ(book.root()->right, nullptr);
    EXPECT_EQ(pointText(book.root()->x, book.root()->y), "H8");
    EXPECT_EQ(book.root()->color, blackchess);
    ASSERT_NE(book.root()->child, nullptr);
    for (const BookNode* w = book.root()->child; w; w = w->right) {
        EXPECT_EQ(w->color, whitechess);
        // Every White answer lies in one triangle of the board: column index 7 or more, row index
        // 6 or less, and x + y at most 14.
        EXPECT_TRUE(w->x >= 7 && w->y <= 6 && w->x + w->y <= 14) << pointText(w->x, w->y);
        ASSERT_NE(w->child, nullptr) << "no Black answer to " << pointText(w->x, w->y);
        for (const BookNode* b = w->child; b; b = b->right) EXPECT_EQ(b->color, blackchess);
    }
    // Every tree has the same number of nodes as the parsed root.
    for (int t = 1; t <= 8; ++t)
        EXPECT_EQ(bookTreeSize(book.tree(t)), bookTreeSize(book.root())) << t;
}

// A missing path and a directory both fail before anything is parsed, and all eight trees stay
// null. Each failure gives two boxes, the first naming the step that failed.
TEST(BookLoading, MissingOrUnreadableBookFile) {
    const std::string dir = ::testing::TempDir();
    const struct {
        std::string path;
        Boxes boxes;
    } cases[] = {
        {dir + "/no-such-book.bin",
         {{"LoadLibResource FindResource lib.htm failed  ", "1"}, kIniqpFailed}},
        {dir, {{"LoadLibResource LoadResource lib.htm failed  ", "1"}, kIniqpFailed}},
    };
    for (const auto& c : cases) {
        ReporterScope scope;
        BookScope book;
        book.loadFile(c.path);
        EXPECT_EQ(boxesOf(scope.reporter), c.boxes) << c.path;
        for (int t = 1; t <= 8; ++t) EXPECT_EQ(book.tree(t), nullptr);
    }
}

// H8 with `alternatives` answers, the last of them answered by one move:
// 3 * alternatives + 12 characters of expanded text.
std::vector<uint8_t> wideBook(size_t alternatives) {
    std::vector<uint8_t> bytes{0x0E, 0x88, 0x0E};
    bytes.insert(bytes.end(), alternatives, 0x99);
    bytes.insert(bytes.end(), {0x0E, 0x77, 0x0F, 0x0F, 0x0F});
    return bytes;
}

// The text buffer holds 1,000,000 characters with the terminating zero; a
// longer book is refused whole rather than written past the buffer. The
// widest book that fits also shows that long lists need no deep stack.
TEST(BookLoading, TextBufferBoundAndLongLists) {
    {
        ReporterScope scope;
        BookScope book;
        // With 333,329 alternatives the text is 3 × 333,329 + 12 = 999,999 characters, one short
        // of the buffer with its zero. Each tree holds H8, the alternatives and the answering
        // move: 333,331 nodes.
        book.load(wideBook(333'329)); // 999,999 characters
        EXPECT_TRUE(scope.reporter.boxes().empty());
        for (int t = 1; t <= 8; ++t) EXPECT_EQ(bookTreeSize(book.tree(t)), 333'331) << t;
    }
    {
        ReporterScope scope;
        BookScope book;
        std::vector<uint8_t> bytes = wideBook(333'329);
        // One more alternative adds three characters and overflows the buffer. The load is refused
        // whole, and no partial tree is kept.
        bytes.insert(bytes.begin() + 3, 0x99); // 1,000,002 characters
        book.load(bytes);
        EXPECT_EQ(boxesOf(scope.reporter),
                  (Boxes{{"LoadLibResource lib.htm too large  ", "1"}, kIniqpFailed}));
        EXPECT_EQ(book.root(), nullptr);
    }
}

TEST(BookLoading, DeepNestingNeedsNoDeepStack) {
    // The levels alternate between H8 and G7, and each level opens a list for the next.
    constexpr int kDepth = 190'000; // five characters a level
    std::vector<uint8_t> bytes{0x0E};
    for (int i = 0; i < kDepth; ++i)
        bytes.insert(bytes.end(), {i % 2 ? uint8_t{0x77} : uint8_t{0x88}, 0x0E});
    // Replacing the last byte leaves the deepest move without a list of its own; the bytes
    // appended next close the levels still open.
    bytes.back() = 0x0F;
    bytes.insert(bytes.end(), kDepth - 1, 0x0F);
    ReporterScope scope;
    BookScope book;
    book.load(bytes);
    EXPECT_TRUE(scope.reporter.boxes().empty());
    for (int t = 1; t <= 8; ++t) {
        int depth = 0;
        int8_t colour = blackchess;
        bool alternating = true;
        // The walk follows only first children. The colours must alternate starting from Black,
        // and no node may have an alternative, so every tree is a single chain kDepth long.
        for (const BookNode* n = book.tree(t); n; n = n->child, ++depth) {
            alternating = alternating && n->color == colour && !n->right;
            colour = static_cast<int8_t>(OPPOSE(colour));
        }
        EXPECT_EQ(depth, kDepth) << t;
        EXPECT_TRUE(alternating) << t;
        EXPECT_EQ(bookTreeSize(book.tree(t)), kDepth) << t;
    }
}

// limitNodes caps how many nodes may be allocated. With 0, parsing fails at once. With 2, the
// parsed tree keeps H8 and G7, and all seven copies fail. With 5, two nodes remain for tree(2): H8
// and the turned G7, shown as G9. With 24 = 3 × 8, every tree is complete.
TEST(BookLoading, OutOfMemoryLeavesThePartsBuiltSoFar) {
    const std::vector<uint8_t> bytes{0x0E, 0x88, 0x0E, 0x77, 0x99, 0x0F, 0x0F}; // 3 nodes
    const std::pair<std::string, std::string> kCopyFailed{" treecopy malloc failed  ", "1"};
    const struct {
        size_t nodes;
        std::string root, turned; // book.tree(1) and book.tree(2)
        Boxes boxes;
    } cases[] = {
        {0, "", "", {{" make  rightT==NULL", "1"}}},
        {2,
         "H8B[G7W]",
         "",
         {{" make  rightT==NULL", "1"},
          kCopyFailed,
          kCopyFailed,
          kCopyFailed,
          kCopyFailed,
          kCopyFailed,
          kCopyFailed,
          kCopyFailed}},
        // The copy of G7 fails: it lacks G7, its answers and I9 behind it.
        {4, "H8B[G7W I9W]", "H8B", Boxes(7, kCopyFailed)},
        {5, "H8B[G7W I9W]", "H8B[G9W]", Boxes(7, kCopyFailed)},
        {24, "H8B[G7W I9W]", "H8B[G9W I7W]", kNoBoxes},
    };
    for (const auto& c : cases) {
        ReporterScope scope;
        BookScope book;
        book.book.limitNodes(c.nodes);
        book.load(bytes);
        EXPECT_EQ(treeText(book.tree(1)), c.root) << c.nodes;
        EXPECT_EQ(treeText(book.tree(2)), c.turned) << c.nodes;
        EXPECT_EQ(boxesOf(scope.reporter), c.boxes) << c.nodes;
    }
}

// In the eight trees, back points to the parent for a first child and to the previous sibling for
// an alternative. Each top node has a null back.
TEST(BookLoading, CopiesLinkEachNodeToWhereItIsReachedFrom) {
    ReporterScope scope;
    BookScope book;
    book.load({0x0E, 0x88, 0x0E, 0x77, 0x0E, 0x66, 0x0F, 0x99, 0x0F, 0x0F});
    for (int t = 2; t <= 8; ++t) {
        const BookNode* h8 = book.tree(t);
        ASSERT_TRUE(h8 && h8->child && h8->child->child && h8->child->right) << t;
        EXPECT_EQ(h8->back, nullptr);
        EXPECT_EQ(h8->child->back, h8) << "first answer: its parent";
        EXPECT_EQ(h8->child->right->back, h8->child) << "alternative: the one before";
        EXPECT_EQ(h8->child->child->back, h8->child);
    }
    EXPECT_EQ(book.root()->child->back, nullptr) << "the parsed tree has no back links";
}

// A second load discards the first book, and every tree comes from the new bytes: tree(3) shows
// the new I9 turned to G7.
TEST(BookLoading, LoadingAgainReplacesTheBook) {
    ReporterScope scope;
    BookScope book;
    book.load({0x0E, 0x88, 0x0E, 0x77, 0x0F, 0x0F});
    book.load({0x0E, 0x88, 0x0E, 0x99, 0x0F, 0x0F});
    EXPECT_EQ(treeText(book.root()), "H8B[I9W]");
    EXPECT_EQ(treeText(book.tree(3)), "H8B[G7W]");
}

} // namespace
} // namespace zellmar
