#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/book_nodes.h"
#include "book/book_source.h"
#include "core/point_text.h"

namespace zellmar::testing {

// Every book test starts without a book and leaves the built-in one chosen.
class BookScope {
  public:
    BookScope() { releaseBook(); }
    ~BookScope() {
        releaseBook();
        limitBookNodes(kNoNodeLimit);
        useEmbeddedBook();
    }
    void load(std::vector<uint8_t> bytes) {
        useBookBytes(std::move(bytes));
        buildBook();
    }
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
