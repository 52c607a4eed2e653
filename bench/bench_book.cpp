#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

#include "book/book.h"
#include "book/book_format.h"
#include "core/move_list.h"

namespace zellmar {
namespace {

struct GrownNode {
    uint8_t move;
    std::vector<size_t> answers;
};

void writeList(const std::vector<GrownNode>& nodes, const std::vector<size_t>& list,
               std::vector<uint8_t>& out) {
    for (size_t i : list) {
        out.push_back(nodes[i].move);
        if (nodes[i].answers.empty()) continue;
        out.push_back(kListOpen);
        writeList(nodes, nodes[i].answers, out);
        out.push_back(kListClose);
    }
}

// A book of `moves` moves grown as a real one is: each new line follows an
// earlier one for a while, then goes its own way for up to 45 moves, each
// stone near a stone of its line and never on one.
std::vector<uint8_t> grownBook(size_t moves) {
    std::mt19937 rng(2024);
    std::vector<GrownNode> nodes{{moveByte(7, 7), {}}};
    std::vector<size_t> path{0};
    std::vector<Point> line{{7, 7}};
    while (nodes.size() < moves) {
        const size_t keep = 1 + rng() % path.size();
        path.resize(keep);
        line.resize(keep);
        const size_t length = 10 + rng() % 36;
        while (line.size() < length && nodes.size() < moves) {
            Point p;
            bool free;
            do {
                const Point near = line[rng() % line.size()];
                p = {near.x + static_cast<int>(rng() % 5) - 2,
                     near.y + static_cast<int>(rng() % 5) - 2};
                free = onBoard(p.x, p.y);
                for (const Point& q : line) free = free && (q.x != p.x || q.y != p.y);
            } while (!free);
            const uint8_t move = moveByte(p.x, p.y);
            size_t found = nodes.size();
            for (size_t a : nodes[path.back()].answers)
                if (nodes[a].move == move) found = a;
            if (found == nodes.size()) {
                nodes.push_back({move, {}});
                nodes[path.back()].answers.push_back(found);
            }
            path.push_back(found);
            line.push_back(p);
        }
    }
    std::vector<uint8_t> out{kListOpen};
    writeList(nodes, {0}, out);
    out.push_back(kListClose);
    return out;
}

// Start-up work of the book: expansion, parsing and the seven turned copies.
void BM_LoadBook100k(benchmark::State& state) {
    const std::vector<uint8_t> bytes = grownBook(100'000);
    const BookInput input = BookInput::ofBytes(bytes);
    Book book;
    SilentReporter quiet;
    for (auto _ : state) {
        book.build(input, quiet);
        benchmark::DoNotOptimize(book.tree(8));
    }
    state.counters["moves"] = bookTreeSize(book.root());
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_LoadBook100k)->Unit(benchmark::kMillisecond);

// A book that ships as a file, loaded from it: read, expanded into a buffer
// sized to it, parsed and turned. (The grown book's random lines would not
// pass the check of book files, which the programs run first.)
void BM_LoadBook300k(benchmark::State& state) {
    const std::vector<uint8_t> bytes = grownBook(300'000);
    // A file of our own: mkstemp never follows a planted name, and two runs
    // at once do not meet.
    std::string path = std::filesystem::temp_directory_path() / "zellmar-bench-book-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) {
        state.SkipWithError("cannot make a temporary file");
        return;
    }
    const bool written =
        ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    if (!written) {
        std::filesystem::remove(path);
        state.SkipWithError("cannot write the temporary file");
        return;
    }
    Book book;
    SilentReporter quiet;
    for (auto _ : state) {
        book.build(BookInput::ofFile(path), quiet);
        benchmark::DoNotOptimize(book.tree(8));
    }
    state.counters["moves"] = bookTreeSize(book.root());
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["text"] = static_cast<double>(expandedLength(bytes));
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadBook300k)->Unit(benchmark::kMillisecond);

// A position the book does not hold: every tree is followed and searched.
void BM_BookLookupMiss(benchmark::State& state) {
    Book book;
    SilentReporter quiet;
    book.build(BookInput::ofBytes(grownBook(100'000)), quiet);
    const Position pos = positionAfter({{7, 7}, {8, 6}, {6, 8}, {8, 8}, {6, 6}, {9, 9}});
    for (auto _ : state) benchmark::DoNotOptimize(book.answers(pos));
}
BENCHMARK(BM_BookLookupMiss)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zellmar
