#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/book_nodes.h"
#include "book/book_source.h"
#include "core/move_list.h"
#include "core/point_text.h"
#include "tests/recording_reporter.h"

namespace zellmar::testing {

// A book test's own book, empty until loaded, and nodes for copies of its
// trees; it reports to the engine of the test's scope.
class BookScope {
  public:
    void load(std::vector<uint8_t> bytes) {
        book.build(BookInput::ofBytes(std::move(bytes)), engine().reporter());
    }
    void loadFile(std::string path) {
        book.build(BookInput::ofFile(std::move(path)), engine().reporter());
    }
    void loadEmbedded() { book.build(engine().reporter()); }
    const BookNode* root() const { return book.root(); }
    const BookNode* tree(int orientation) const { return book.tree(orientation); }
    const BookNode* answers(const Position& pos) const { return book.answers(pos); }

    Book book;
    BookNodes copies;
};

// A tree as text: each move as its point text and colour (B or W), its
// answers in brackets, e.g. "H8B[G7W I9W]".
inline std::string treeText(const BookNode* list) {
    std::string out;
    for (const BookNode* n = list; n; n = n->right) {
        if (!out.empty()) out += ' ';
        out += pointText(n->x, n->y);
        out += n->color == 1 ? 'B' : n->color == 2 ? 'W' : '?';
        if (n->child) {
            out += '[';
            out += treeText(n->child);
            out += ']';
        }
    }
    return out;
}

// The moves of a list such as "h8 h9 i7".
inline std::vector<Point> moves(const std::string& text) {
    std::vector<Point> line;
    std::string why;
    EXPECT_TRUE(parseMoveList(text, line, why)) << text << ": " << why;
    return line;
}

inline std::vector<uint8_t> compiled(const std::string& source) {
    std::vector<uint8_t> bytes;
    BookSourceError error;
    EXPECT_TRUE(compileBookSource(source, bytes, error)) << error.what;
    return bytes;
}

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace zellmar::testing
