// Book sources as book compile, book --source and the build read them.
#include "book/book_source.h"
#include "book/book.h"
#include "book/book_format.h"
#include "fuzz/fuzz_support.h"

using namespace zellmar;
using namespace zellmar::fuzz;

namespace {
CountingReporter boxes;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string source = text(data, size);
    std::vector<uint8_t> bytes;
    BookSourceError error;
    if (!compileBookSource(source, bytes, error)) {
        require(!error.what.empty(), "a refused source says why");
        require(error.line >= 0 && static_cast<size_t>(error.line) <= textLines(source).size(),
                "a refused source names one of its lines");
        return 0;
    }
    require(bookProblem(bytes).empty(), "a compiled source passes the book file check");

    // Loaded and written back as source (book decompile), the book compiles
    // to the same bytes.
    boxes.boxes = 0;
    Book book;
    book.build(BookInput::ofBytesSized(bytes), boxes);
    require(boxes.boxes == 0, "a compiled book loads without an error box");
    const std::string decompiled = bookSourceText(book.root());
    std::vector<uint8_t> again;
    require(compileBookSource(decompiled, again, error), "a decompiled book compiles");
    require(again == bytes, "a decompiled book compiles to the same bytes");
    return 0;
}
