#include <gtest/gtest.h>

#include <set>

#include "book/book.h"
#include "book/book_loader.h"
#include "book/book_lookup.h"
#include "book/orientation.h"
#include "core/colour.h"
#include "core/move_list.h"
#include "core/point_text.h"
#include "tests/book_helpers.h"
#include "tests/recording_reporter.h"

namespace zellmar {
namespace {

using testing::engine;
using testing::game;

using testing::BookScope;
using testing::ReporterScope;

std::string text(Point p) {
    return pointText(p.x, p.y);
}

TEST(Orientation, WhereTheCornerAndJbGoInEachType) {
    const struct {
        int type;
        const char* corner; // image of the top-left corner Af
        const char* jb;     // image of Jb (9, 4)
    } cases[] = {
        {1, "Af", "Jb"}, // identity
        {2, "Of", "K6"}, // quarter turn clockwise: top-left to top-right
        {3, "O1", "F5"}, // half turn
        {4, "A1", "Ea"}, // quarter turn anticlockwise: top-left to bottom-left
        {5, "Af", "E6"}, // mirror in the diagonal Af-O1
        {6, "Of", "Fb"}, // mirror left-right
        {7, "O1", "Ka"}, // mirror in the diagonal A1-Of
        {8, "A1", "J5"}, // mirror top-bottom
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text(orient({0, 0}, c.type)), c.corner) << c.type;
        EXPECT_EQ(text(orient({9, 4}, c.type)), c.jb) << c.type;
    }
}

TEST(Orientation, EachTypeIsAPermutationOfTheBoardAndTheEightDiffer) {
    std::set<std::pair<int, int>> images;
    for (int t = 1; t <= 8; ++t) {
        std::set<std::pair<int, int>> points;
        for (int x = 0; x < kBoardSize; ++x)
            for (int y = 0; y < kBoardSize; ++y) {
                const Point p = orient({x, y}, t);
                EXPECT_TRUE(onBoard(p.x, p.y));
                points.insert({p.x, p.y});
            }
        EXPECT_EQ(points.size(), 225u) << t;
        const Point centre = orient({7, 7}, t);
        EXPECT_TRUE(centre.x == 7 && centre.y == 7) << t;
        const Point p = orient({9, 4}, t);
        images.insert({p.x, p.y});
    }
    EXPECT_EQ(images.size(), 8u) << "a point off every axis has eight images";
}

TEST(Orientation, SpinTreeTurnsEveryNodeOrReportsABadType) {
    ReporterScope scope;
    BookScope book;
    book.load({0x0E, 0x88, 0x0E, 0x99, 0x0E, 0xAA, 0x0F, 0x89, 0x0F, 0x0F});
    BookNode* tree = copyBookTree(book.copies, book.root(), nullptr, scope.reporter);
    turnBookTree(tree, 6, scope.reporter);
    EXPECT_EQ(testing::treeText(tree), "H8B[G9W[FaB] H9W]");
    EXPECT_TRUE(scope.reporter.boxes().empty());
    turnBookTree(tree, 9, scope.reporter);
    EXPECT_EQ(testing::treeText(tree), "H8B[G9W[FaB] H9W]");
    const auto boxes = scope.reporter.boxes();
    ASSERT_EQ(boxes.size(), 4u) << "one box for each node";
    EXPECT_EQ(boxes[0].text, " spin_tree: type error");
    EXPECT_EQ(boxes[0].caption, "1");
}

// Book::build turns each copy while it makes it; that must give what turnBookTree
// makes of a plain copy.
TEST(Orientation, TurnedCopiesAreSpunCopies) {
    ReporterScope scope;
    BookScope book;
    book.load(testing::compiled("h8 i9 j10 k9\nh8 i9 i8\nh8 h10 g11 f10 j7\nh8 j10 i8 h9"));
    for (int t = 1; t <= 8; ++t) {
        BookNode* copy = copyBookTree(book.copies, book.root(), nullptr, scope.reporter);
        turnBookTree(copy, t, scope.reporter);
        EXPECT_EQ(testing::treeText(book.tree(t)), testing::treeText(copy)) << t;
    }
}

// The book the program embeds answers White's first stone on every point
// within two points of H8, through whichever orientation holds it.
TEST(EmbeddedBook, AnswersEveryWhiteStoneNearTheCentre) {
    ReporterScope scope;
    BookScope book;
    book.loadEmbedded();
    int answered = 0;
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy) {
            if (!dx && !dy) continue;
            const Point white{7 + dx, 7 + dy};
            game().setUp({{7, 7}, white});
            const BookNode* answers = book.answers(game().position);
            // The expected answers: those of the first orientation that has this
            // White stone among the book's answers to H8.
            std::vector<std::string> expected;
            for (int t = 1; t <= 8 && expected.empty(); ++t)
                for (const BookNode* w = book.root()->child; w; w = w->right)
                    if (text(orient({w->x, w->y}, t)) == text(white))
                        for (const BookNode* b = w->child; b; b = b->right)
                            expected.push_back(text(orient({b->x, b->y}, t)));
            std::vector<std::string> got;
            for (const BookNode* a = answers; a; a = a->right) {
                got.push_back(text({a->x, a->y}));
                EXPECT_EQ(a->color, blackchess);
            }
            EXPECT_EQ(got, expected) << text(white);
            EXPECT_FALSE(got.empty()) << text(white);
            const BookNode* choice = bookChoice(game().position, answers, blackchess);
            ASSERT_NE(choice, nullptr) << text(white);
            EXPECT_EQ(text({choice->x, choice->y}), expected.front());
            answered += !got.empty();
        }
    }
    EXPECT_EQ(answered, 24);
}

} // namespace
} // namespace zellmar
