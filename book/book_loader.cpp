#include "book/book_loader.h"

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

BookNode* bookRoot = nullptr;
BookNode* bookTrees[9] = {};

namespace {

enum class BookSource { embedded, bytes, file };

BookSource source = BookSource::embedded;
std::vector<uint8_t> sourceBytes;
std::string sourcePath;

// The expanded text being parsed and the parse position in it.
const char* book = nullptr;
size_t key = 0;

// Characters of one move in the expanded text: "(" and two coordinate
// characters, both in "1".."?" for a valid move.
void expandMove(uint8_t v, char* out) {
    out[0] = '(';
    out[1] = static_cast<char>(48 + (v - 1) / 16);
    out[2] = static_cast<char>(49 + (v - 1) % 16);
}

// The book bytes as the loader finds them; false after the error box.
bool readResource(std::vector<uint8_t>& fileBytes, std::span<const uint8_t>& bytes) {
    switch (source) {
    case BookSource::embedded:
        if (kBookDataSize == 0) {
            errorBox("LoadLibResource FindResource lib.htm failed  ", 1);
            return false;
        }
        bytes = {kBookData, kBookDataSize};
        return true;
    case BookSource::bytes: bytes = sourceBytes; return true;
    case BookSource::file: {
        std::error_code ec;
        if (!std::filesystem::exists(sourcePath, ec)) {
            errorBox("LoadLibResource FindResource lib.htm failed  ", 1);
            return false;
        }
        if (!readBookFile(sourcePath, fileBytes)) {
            errorBox("LoadLibResource LoadResource lib.htm failed  ", 1);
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

// Parses the list at `key` into `outList` and every answer list nested in it.
// Lists are kept on an explicit stack: a book that fits the text buffer may
// nest lists far deeper than any call stack allows.
void parseLists(BookNode*& outList, BookNode* parent) {
    if (book[key] != '(') {
        errorBox(kNotAList, 1);
        return;
    }
    BookNode* last = outList;
    while (last && last->right) last = last->right;
    std::vector<OpenList> open{{&outList, parent, last, nullptr}};
    while (!open.empty() && book[key] != '\0') {
        OpenList& list = open.back();
        switch (book[key]) {
        case '(': {
            BookNode* node = newBookNode();
            if (!node) {
                errorBox(" make  rightT==NULL", 1);
                return;
            }
            node->x = bookCoordinate(book[key + 1], 1);
            node->y = bookCoordinate(book[key + 2], 2);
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
                errorBox(kNotAList, 1);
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
    // More bytes than the text buffer could never be expanded into it.
    std::string text, why;
    if (!readRegularFile(path, kBookTextBytes, text, why)) return false;
    bytes.assign(text.begin(), text.end());
    return true;
}

void useEmbeddedBook() {
    source = BookSource::embedded;
    sourceBytes.clear();
    sourcePath.clear();
}

void useBookBytes(std::vector<uint8_t> bytes) {
    source = BookSource::bytes;
    sourceBytes = std::move(bytes);
    sourcePath.clear();
}

void useBookFile(std::string path) {
    source = BookSource::file;
    sourceBytes.clear();
    sourcePath = std::move(path);
}

std::unique_ptr<char[]> expandedBookText() {
    std::vector<uint8_t> fileBytes;
    std::span<const uint8_t> bytes;
    if (!readResource(fileBytes, bytes)) return nullptr;
    // Zero-filled, so that the parse position 1 of an empty text still reads the end.
    std::unique_ptr<char[]> text(new (std::nothrow) char[kBookTextBytes]());
    if (!text) {
        errorBox(" LoadLibResource malloc failed  ", 1);
        return nullptr;
    }
    if (expandedLength(bytes) + 1 > kBookTextBytes) {
        errorBox("LoadLibResource lib.htm too large  ", 1);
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

int8_t bookCoordinate(char c, int kind) {
    if (c < 49 || c > 63) {
        errorBox("cover转换错误", 9999);
        return 0;
    }
    return static_cast<int8_t>(kind == 1 ? c - 49 : 63 - c);
}

// Copies node by node in the order of a recursive copy (a node, its answers,
// then its later alternatives), keeping the lists still being copied on an
// explicit stack.
BookNode* copyBookTree(const BookNode* node, BookNode* back, int type) {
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
        BookNode* n = newBookNode();
        if (!n) {
            errorBox(" treecopy malloc failed  ", 1);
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

void releaseBook() {
    releaseBookNodes();
    bookRoot = nullptr;
    for (BookNode*& tree : bookTrees) tree = nullptr;
}

void buildBook() {
    releaseBook();
    std::unique_ptr<char[]> text = expandedBookText();
    if (!text) {
        errorBox("iniqp LoadLibResource lib.htm failed  ", 1);
        return;
    }
    book = text.get();
    key = 1; // past the leading "["
    parseLists(bookRoot, nullptr);
    book = nullptr;
    text.reset();
    for (int type = 2; type <= 8; ++type) {
        // Turned while copied: the same tree as turnBookTree on a plain copy, in
        // one pass over it instead of two.
        bookTrees[type] = copyBookTree(bookRoot, nullptr, type);
    }
    bookTrees[1] = bookRoot;
}

} // namespace zellmar
