// The book's byte format: the check that --book files pass, loading (the
// expansion into text and the parse), the seven turned copies, and lookup.
#include <algorithm>
#include <span>

#include "book/book.h"
#include "book/book_format.h"
#include "book/book_walk.h"
#include "book/orientation.h"
#include "fuzz/fuzz_support.h"

using namespace zellmar;
using namespace zellmar::fuzz;

namespace {

CountingReporter boxes;

// Lookups are tried for this many positions of a book at most.
constexpr size_t kLookedUpLines = 48;

struct Walked {
    Point at;
    size_t depth; // moves from the top list down to this one
    int colour;
};

// Every node in book order.
std::vector<Walked> walk(const BookNode* top) {
    std::vector<Walked> out;
    forEachLine(top, [&out](const std::vector<const BookNode*>& line) {
        const BookNode* n = line.back();
        out.push_back({{n->x, n->y}, line.size(), n->color});
    });
    return out;
}

// The lines that lead to the first answered nodes, at most kLookedUpLines.
std::vector<std::vector<Point>> answeredLines(const BookNode* top) {
    std::vector<std::vector<Point>> out;
    forEachLine(top, [&out](const std::vector<const BookNode*>& line) {
        if (out.size() >= kLookedUpLines || !line.back()->child) return;
        if (line.size() + 1 >= static_cast<size_t>(kMoveListSize)) return;
        std::vector<Point> moves;
        for (const BookNode* n : line) moves.push_back({n->x, n->y});
        out.push_back(std::move(moves));
    });
    return out;
}

// Every answer the lookup gives lies on the board; the move chosen from
// them is a free point.
void checkAnswers(const Position& pos, const BookNode* answers) {
    for (const BookNode* a = answers; a; a = a->right)
        require(onBoard(a->x, a->y), "a book answer lies on the board");
    for (int colour : {1, 2}) {
        const BookNode* choice = bookChoice(pos, answers, colour);
        require(!choice || pos.cell(choice->x, choice->y) == 0,
                "the book's choice is a free point");
    }
}

// The same stones, each colour's in reverse order of play.
std::vector<Point> reordered(const std::vector<Point>& line) {
    std::vector<Point> black, white, out;
    for (size_t i = 0; i < line.size(); ++i) (i % 2 ? white : black).push_back(line[i]);
    std::reverse(black.begin(), black.end());
    std::reverse(white.begin(), white.end());
    for (size_t i = 0; i < line.size(); ++i) out.push_back(i % 2 ? white[i / 2] : black[i / 2]);
    return out;
}

void checkSoundBook(const Book& book, std::span<const uint8_t> bytes) {
    require(boxes.boxes == 0, "a book that passes the check loads without an error box");
    require(book.root() != nullptr, "a book that passes the check has moves");

    // Written again, the tree gives the bytes it was read from.
    const std::vector<uint8_t> written = encodeBook(book.root());
    require(written.size() <= bytes.size() &&
                std::equal(written.begin(), written.end(), bytes.begin()),
            "the loaded tree encodes to the bytes it came from");

    // Each turned copy holds the same moves in the same order, turned.
    const std::vector<Walked> plain = walk(book.tree(1));
    for (int type = 2; type <= kOrientations; ++type) {
        const std::vector<Walked> turned = walk(book.tree(type));
        require(turned.size() == plain.size(), "every orientation holds all the book's moves");
        for (size_t i = 0; i < plain.size(); ++i) {
            const Point want = orient(plain[i].at, type);
            require(turned[i].depth == plain[i].depth && turned[i].at.x == want.x &&
                        turned[i].at.y == want.y && turned[i].colour == plain[i].colour,
                    "a turned copy holds each move turned, in its place");
        }
    }

    // Every position of a line with answers finds answers, however the board
    // is turned and in whatever order its stones were played.
    for (const std::vector<Point>& moves : answeredLines(book.root())) {
        for (int type = 1; type <= kOrientations; ++type) {
            std::vector<Point> line;
            for (const Point& p : moves) line.push_back(orient(p, type));
            for (const std::vector<Point>& order : {line, reordered(line)}) {
                const Position pos = positionAfter(order);
                const BookNode* answers = book.answers(pos);
                require(answers != nullptr, "a position of the book finds its answers");
                checkAnswers(pos, answers);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const std::string problem = bookProblem(bytes);

    // The loader itself meets only checked books, but it must survive any
    // bytes: at worst it reports them in a box.
    boxes.boxes = 0;
    Book book;
    book.build(BookInput::ofBytesSized(std::vector<uint8_t>(bytes.begin(), bytes.end())), boxes);

    if (problem.empty()) {
        checkSoundBook(book, bytes);
    } else {
        for (int type = 1; type <= kOrientations; ++type)
            for (const Walked& w : walk(book.tree(type)))
                require(onBoard(w.at.x, w.at.y),
                        "whatever the bytes, the book's moves lie on the board");
        // Lookups along the first lines of whatever was loaded stay on the board.
        for (const std::vector<Point>& line : answeredLines(book.root())) {
            if (!distinctOnBoard(line)) continue;
            const Position pos = positionAfter(line);
            checkAnswers(pos, book.answers(pos));
        }
    }
    return 0;
}
