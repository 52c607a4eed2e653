#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "book/book_source.h"
#include "builder/proof_tree.h"

// What one proof-number search established about a book position, written
// as book source: a marker comment that the builder reads back, then the
// book lines, e.g.
//   # proved h8 i9 i8 j9 nodes=20000 tree=1234 lines=2
//   h8 i9 i8 j9 j8 ...
//   # unproved h8 h9 best=i9 proof=12 disproof=30 nodes=20000 tree=20017
//   h8 h9 i9
//   # disproved h8 h9 i9 j10 nodes=20000 tree=31
// A marker may end with the processor time its searches took, cpu=12.3
// (seconds), and an open result with Black's other moves whose searches
// with the same budget proved nothing, tried=i9,j10.
namespace zellmar {

enum class Verdict { Unproved, Disproved, Proved };

// What a search was allowed: a number of tree nodes (deterministic) or seconds.
struct Budget {
    enum Kind { Nodes, Seconds };
    Kind kind = Nodes;
    uint32_t amount = 0;

    std::string text() const;
    bool operator==(const Budget&) const = default;
};

struct SolveResult {
    Verdict verdict = Verdict::Unproved;
    Line moves; // the position searched
    Budget budget;
    uint32_t tree = 0; // nodes of the search tree
    // The side to move's best move by the search's ranking, with its numbers;
    // only for an unproved position, and only when the root got children.
    bool hasBest = false;
    Point best{};
    uint64_t proof = 0;
    uint64_t disproof = 0;
    std::vector<Line> lines; // book lines, each starting with `moves`
    int64_t cpuTenths = -1;  // processor time in tenths of a second; -1 unknown
    std::vector<Point> tried; // Black's other moves tried in vain, in board order
};

// The result as book source text, ending with a line end.
std::string solveResultText(const SolveResult& r);

// Reads a book source in which results follow free lines: the lines before
// the first marker go to `preamble` as written; from the first marker on,
// every marker opens a result and the move lines after it are its book
// lines (other comments and blank lines there are dropped). Every move line
// must be a legal book line, and a result's lines must start with its
// position and be as many as its marker's lines= says. False with the faulty
// line otherwise.
bool parseSolveResults(const std::string& text, std::vector<std::string>& preamble,
                       std::vector<SolveResult>& results, BookSourceError& error);

} // namespace zellmar
