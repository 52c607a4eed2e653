#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/position.h"
#include "core/report.h"
#include "engine/engine_kind.h"
#include "engine/prover_memory.h"

namespace zellmar {

// Exit status for bad input on the command line or in a move list.
constexpr int kExitBadInput = 2;
// Exit status of the game-over line: a finished game is no bad input, and
// the computer's move on one has always ended with 0.
constexpr int kExitGameOver = 0;

// Exit status for output that could not be written.
constexpr int kExitOutputFailed = 1;

struct Options {
    std::map<std::string, std::string> values;             // "--moves" -> "h8 i9"
    std::set<std::string> flags;                           // "--forbid"
    std::map<std::string, std::vector<std::string>> lists; // "--merge" -> files

    bool has(const std::string& name) const {
        return values.count(name) || flags.count(name) || lists.count(name);
    }
    std::string value(const std::string& name, const std::string& fallback = "") const;
    std::vector<std::string> list(const std::string& name) const;
};

struct Subcommand {
    const char* name;
    const char* summary;
    const char* usage; // full help text
    std::vector<std::string> valueOptions;
    std::vector<std::string> flagOptions;
    int (*run)(const Options&, Reporter&);
    std::vector<std::string> listOptions = {}; // each takes every word up to the next option
};

// Prints "error: <what>" on stderr and gives the exit status.
int fail(const std::string& what, int status = kExitBadInput);

// Reads a whole-number option within [lo, hi]; false (after printing the
// error) otherwise, a number too large for any type included. Without the
// option `out` stays as it is.
bool numberOption(const Options& o, const std::string& name, long long lo, long long hi,
                  long long& out);
bool intOption(const Options& o, const std::string& name, int lo, int hi, int& out);

// The engine of the option `name` (strong or classic); without the option
// `kind` stays as it is. False after printing the error.
bool engineOption(const Options& o, const std::string& name, EngineKind& kind);

// The memory the proof-number tree may take: --memory MB, else what fits
// the machine; false after printing the error.
bool memoryOption(const Options& o, uint64_t& bytes);

// Says on stderr, one line each, where the prover's threads were cut: to
// the machine's cores, or to what the memory bound of `bound` bytes holds
// beside the table (`given`: the bound of --memory, else the machine's).
void noteProverThreads(const ProverMemory& memory, int asked, uint64_t bound, bool given);

// Reads a regular file of at most `limit` bytes; false after printing
// "cannot read <what> "<path>": <reason>".
bool readInputFile(const std::string& what, const std::string& path, size_t limit,
                   std::string& text);

// The moves of --moves (the move list, or standard input for "-") or of
// --psq (a game record file); without either none. False after printing the
// error.
bool loadMoves(const Options& o, std::vector<Point>& moves);

// The moves of a position to analyse or search, as loadMoves reads them. A
// finished game (a five stands) has nothing left to search: false after
// printing the game-over line, or the error, with `status` the exit status
// to end with.
bool loadPositionMoves(const Options& o, std::vector<Point>& moves, int& status);

} // namespace zellmar
