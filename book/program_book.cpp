/*
 * Chooses and builds the book the program plays from. Candidate paths come from the running
 * program's location, and the first that exists is checked and loaded. During that load, a
 * counting reporter turns error boxes into a count. A failed file is released and the embedded
 * book is built instead, and a note reports which book is in use.
 */
#include "book/program_book.h"

#include <filesystem>
#include <span>

#include "book/book_format.h"
#include "book/book_loader.h"

#ifndef ZELLMAR_BOOK_FROM_BIN
// A build may define its own path relative to the program's folder.
#define ZELLMAR_BOOK_FROM_BIN "../share/zellmar/zellmar_book.bin"
#endif

namespace zellmar {

namespace {

constexpr const char* kBookFileName = "zellmar_book.bin";

// Error boxes counted, never shown: a file that fails gives way to the
// embedded book instead.
class BoxCounter final : public Reporter {
  public:
    int boxes = 0;
    void report(const Event&) override {}
    void appendLog(std::string_view) override {}
    void repaintBoard() override {}
    void setHint(std::string_view) override {}
    void messageBox(std::string_view, std::string_view, bool) override { ++boxes; }
    void beep() override {}
};

// Groups the node count by thousands: 1234567 gives commas before digits 1 and 4, "1,234,567
// moves".
std::string movesText(const Book& book) {
    const std::string digits = std::to_string(bookTreeSize(book.root()));
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out + " moves";
}

// Why the file cannot be the book, or empty once `book` holds it.
std::string loadFile(Book& book, const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!readBookFile(path, bytes)) return "it cannot be read";
    const std::string problem = bookProblem(bytes);
    if (!problem.empty()) return problem;
    BoxCounter boxes;
    book.build(BookInput::ofBytesSized(std::move(bytes)), boxes);
    // Needs both no error box and a root; otherwise the partial tree is released so nothing of the
    // file remains.
    if (boxes.boxes == 0 && book.root()) return {};
    book.release();
    return "it did not load (out of memory?)";
}

} // namespace

std::vector<std::string> bookFileCandidates() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without the program's own path no file is tried, and the embedded book is built.
    if (ec) return {};
    const std::filesystem::path dir = self.parent_path();
    return {(dir / ZELLMAR_BOOK_FROM_BIN).lexically_normal().string(), (dir / kBookFileName).string()};
}

void buildProgramBook(Book& book, Reporter& report, const std::vector<std::string>& candidates) {
    for (const std::string& path : candidates) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        const std::string why = loadFile(book, path);
        if (why.empty()) {
            report.note("opening book: " + path + ", " + movesText(book));
            return;
        }
        report.note("opening book: " + path + " is passed over: " + why);
        // Only the first existing candidate is tried; after it fails, later paths are not.
        break;
    }
    book.build(report);
    report.note("opening book: the embedded book, " + movesText(book));
}

} // namespace zellmar
