// What book build reads and writes: its source with results (the marker
// comments of book solve) and the results files of --merge, merged in.
// The input is the source, a zero byte, then a results file.
#include <algorithm>

#include "book/book_source.h"
#include "builder/book_builder.h"
#include "builder/line.h"
#include "fuzz/fuzz_support.h"

using namespace zellmar;
using namespace zellmar::fuzz;

namespace {

bool lineLess(const Line& a, const Line& b) {
    if (a.size() != b.size()) return a.size() < b.size();
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](const Point& p, const Point& q) { return p.x != q.x ? p.x < q.x : p.y < q.y; });
}

// What the builder writes must read back as itself and compile.
void checkWritten(const BookFile& file) {
    for (size_t i = 0; i < file.results.size(); ++i) {
        const SolveResult& r = file.results[i];
        require(i == 0 || lineLess(file.results[i - 1].moves, r.moves),
                "results stay ordered by position, one for each");
        for (const Line& l : r.lines)
            require(startsWith(l, r.moves), "a result's lines start with its position");
    }
    const std::string written = bookFileText(file);
    BookFile again;
    BookSourceError error;
    require(parseBookFile(written, again, error), "a written book source reads back");
    require(bookFileText(again) == written, "a written book source reads back as itself");

    std::vector<uint8_t> bytes;
    if (!compileBookSource(written, bytes, error))
        require(error.line == 0, "every line of a written book source compiles");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = text(data, size);
    const size_t zero = input.find('\0');
    const std::string source = input.substr(0, zero);
    const std::string resultsText = zero == std::string::npos ? "" : input.substr(zero + 1);

    BookFile file;
    BookSourceError error;
    if (!parseBookFile(source, file, error)) {
        require(!error.what.empty(), "a refused book source says why");
        return 0;
    }
    checkWritten(file);

    std::vector<std::string> preamble;
    std::vector<SolveResult> results;
    if (!parseSolveResults(resultsText, preamble, results, error)) {
        require(!error.what.empty(), "a refused results file says why");
        return 0;
    }
    for (SolveResult& r : results) mergeResult(file, std::move(r));
    checkWritten(file);
    provedPositions(file);
    return 0;
}
