#include "book/book_loader.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <new>
#include <span>
#include <vector>

#include "book/book_data.h"
#include "book/book_format.h"
#include "book/book_nodes.h"
#include "book/orientation.h"
#include "core/colour.h"
#include "core/report.h"
#include "core/text_file.h"

namespace zellmar {

namespace {

// Characters of one move in the expanded text: "(" and two coordinate
// characters, both in "1".."?" for a valid move.
void expandMove(uint8_t v, char* out) {
    out[0] = '(';
    out[1] = static_cast<char>(48 + (v - 1) / 16);
    out[2] = static_cast<char>(49 + (v - 1) % 16);
}

// The book bytes as the loader finds them; false after the error box.
bool readResource(const BookInput& input, std::vector<uint8_t>& fileBytes,
                  std::span<const uint8_t>& bytes, Reporter& report) {
    switch (input.from) {
    case BookInput::From::Embedded:
        if (kBookDataSize == 0) {
            report.errorBox("LoadLibResource FindResource lib.htm failed  ", 1);
            return false;
        }
        bytes = {kBookData, kBookDataSize};
        return true;
    case BookInput::From::Bytes: bytes = input.bytes; return true;
    case BookInput::From::File: {
        std::error_code ec;
        if (!std::filesystem::exists(input.path, ec)) {
            report.errorBox("LoadLibResource FindResource lib.htm failed  ", 1);
            return false;
        }
        if (!readBookFile(input.path, fileBytes)) {
            report.errorBox("LoadLibResource LoadResource lib.htm failed  ", 1);
            return false;
        }
        bytes = fileBytes;
        return true;
    }
    }
    return false;
}

struct OpenList {
    BookNode** first;    // where the list's first node is stored
    BookNode* parent;    // the move the list answers, null for the top list
    BookNode* last;      // the list's last node so far
    BookNode* lastReply; // the last node of the answers to `last`, once read
};

constexpr const char* kNotAList = " make  book[key]!='(' ";

// The expanded text being parsed, the parse position in it, and where its
// nodes come from.
struct Parse {
    const char* book;
    size_t key;
    BookNodes& nodes;
    Reporter& report;
};

// Parses the list at the parse position into `outList` and every answer list
// nested in it. Lists are kept on an explicit stack: a book that fits the
// text buffer may nest lists far deeper than any call stack allows.
void parseLists(Parse& parse, BookNode*& outList, BookNode* parent) {
    const char* const book = parse.book;
    size_t& key = parse.key;
    if (book[key] != '(') {
        parse.report.errorBox(kNotAList, 1);
        return;
    }
    BookNode* last = outList;
    while (last && last->right) last = last->right;
    std::vector<OpenList> open{{&outList, parent, last, nullptr}};
    while (!open.empty() && book[key] != '\0') {
        OpenList& list = open.back();
        switch (book[key]) {
        case '(': {
            BookNode* node = parse.nodes.allocate();
            if (!node) {
                parse.report.errorBox(" make  rightT==NULL", 1);
                return;
            }
            node->x = bookCoordinate(book[key + 1], 1, &parse.report);
            node->y = bookCoordinate(book[key + 2], 2, &parse.report);
            // A second move in the top list has no parent: it is Black's, as the first.
            node->color =
                static_cast<int8_t>(list.parent ? OPPOSE(list.parent->color) : blackchess);
            (list.last ? list.last->right : *list.first) = node;
            list.last = node;
            list.lastReply = nullptr;
            key += 3;
            break;
        }
        case '[': {
            ++key;
            if (book[key] != '(') {
                parse.report.errorBox(kNotAList, 1);
                break;
            }
            // A second answer list of the same move goes on behind the first.
            BookNode* move = list.last;
            open.push_back({&move->child, move, move->child ? list.lastReply : nullptr, nullptr});
            break;
        }
        case ']': {
            ++key;
            BookNode* closedLast = open.back().last;
            open.pop_back();
            if (!open.empty()) open.back().lastReply = closedLast;
            break;
        }
        default: ++key;
        }
    }
}

} // namespace

bool readBookFile(const std::string& path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    // More bytes than the largest text buffer could never be expanded into it.
    std::string text, why;
    if (!readRegularFile(path, kBookFileTextBytes, text, why)) return false;
    bytes.assign(text.begin(), text.end());
    return true;
}

std::unique_ptr<char[]> expandedBookText(const BookInput& input, Reporter& report) {
    std::vector<uint8_t> fileBytes;
    std::span<const uint8_t> bytes;
    if (!readResource(input, fileBytes, bytes, report)) return nullptr;
    const size_t length = expandedLength(bytes);
    // At least two characters, so that the parse position 1 of an empty text still reads the end.
    const size_t size =
        input.sized && length + 1 <= kBookFileTextBytes ? std::max<size_t>(length + 1, 2) : kBookTextBytes;
    // Zero-filled, for the same reason.
    std::unique_ptr<char[]> text(new (std::nothrow) char[size]());
    if (!text) {
        report.errorBox(" LoadLibResource malloc failed  ", 1);
        return nullptr;
    }
    if (length + 1 > size) {
        report.errorBox("LoadLibResource lib.htm too large  ", 1);
        return nullptr;
    }
    char* out = text.get();
    for (uint8_t v : bytes) {
        if (v == 0) break;
        if (v == kListOpen) {
            *out++ = '[';
        } else if (v == kListClose) {
            *out++ = ']';
        } else {
            expandMove(v, out);
            out += 3;
        }
    }
    *out = '\0';
    return text;
}

int8_t bookCoordinate(char c, int kind, Reporter* report) {
    if (c < 49 || c > 63) {
        if (report) report->errorBox("cover转换错误", 9999);
        return 0;
    }
    return static_cast<int8_t>(kind == 1 ? c - 49 : 63 - c);
}

// Copies node by node in the order of a recursive copy (a node, its answers,
// then its later alternatives), keeping the lists still being copied on an
// explicit stack.
BookNode* copyBookTree(BookNodes& nodes, const BookNode* node, BookNode* back, Reporter& report,
                       int type) {
    struct Pending {
        const BookNode* next; // next node of the source list to copy
        BookNode* back;       // the copy it is reached from
        BookNode** slot;      // where its copy is linked in
    };
    Point turned[kBoardSize][kBoardSize];
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y) turned[x][y] = orient({x, y}, type);
    BookNode* copy = nullptr;
    std::vector<Pending> pending{{node, back, &copy}};
    while (!pending.empty()) {
        Pending& list = pending.back();
        if (!list.next) {
            pending.pop_back();
            continue;
        }
        BookNode* n = nodes.allocate();
        if (!n) {
            report.errorBox(" treecopy malloc failed  ", 1);
            pending.pop_back(); // the copy lacks this node and its later alternatives
            continue;
        }
        const BookNode* from = list.next;
        const Point p = turned[from->x][from->y];
        *n = {list.back,  nullptr, nullptr, static_cast<int8_t>(p.x), static_cast<int8_t>(p.y),
              from->color};
        *list.slot = n;
        list.next = from->right;
        list.back = n;
        list.slot = &n->right;
        if (from->child) pending.push_back({from->child, n, &n->child});
    }
    return copy;
}

void Book::release() {
    nodes_.releaseAll();
    for (BookNode*& tree : trees_) tree = nullptr;
}

void Book::build(Reporter& report) {
    build(BookInput::embedded(), report);
}

void Book::build(const BookInput& input, Reporter& report) {
    release();
    std::unique_ptr<char[]> text = expandedBookText(input, report);
    if (!text) {
        report.errorBox("iniqp LoadLibResource lib.htm failed  ", 1);
        return;
    }
    BookNode* root = nullptr;
    Parse parse{text.get(), 1, nodes_, report}; // past the leading "["
    parseLists(parse, root, nullptr);
    text.reset();
    for (int type = 2; type <= 8; ++type) {
        // Turned while copied: the same tree as turnBookTree on a plain copy, in
        // one pass over it instead of two.
        trees_[type] = copyBookTree(nodes_, root, nullptr, report, type);
    }
    trees_[1] = root;
}

} // namespace zellmar
