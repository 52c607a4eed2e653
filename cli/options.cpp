/*
 * Reads and checks command-line options for the subcommands, and loads the moves of a position.
 * Each checker prints its error through fail and returns false. When its option is absent it
 * leaves its output untouched, so callers preset defaults first. loadMoves takes a move list,
 * standard input or a game record file and refuses stones after a five. loadPositionMoves also
 * stops at a finished game with the game-over line.
 */
#include "cli/options.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <thread>

#include "core/game_files.h"
#include "core/move_list.h"
#include "core/point_text.h"
#include "core/report.h"
#include "core/text_file.h"
#include "core/winning_line.h"
#include "search/pn_tree.h"

namespace zellmar {

// An option given with an empty value yields the empty string, not the fallback.
std::string Options::value(const std::string& name, const std::string& fallback) const {
    auto it = values.find(name);
    return it == values.end() ? fallback : it->second;
}

std::vector<std::string> Options::list(const std::string& name) const {
    auto it = lists.find(name);
    return it == lists.end() ? std::vector<std::string>{} : it->second;
}

int fail(const std::string& what, int status) {
    std::fprintf(stderr, "error: %s\n", what.c_str());
    return status;
}

bool numberOption(const Options& o, const std::string& name, long long lo, long long hi,
                  long long& out) {
    if (!o.values.count(name)) return true;
    const std::string text = o.value(name);
    const char* end = text.data() + text.size();
    long long v = 0;
    // from_chars takes no leading space or plus sign and reports a value beyond long long as an
    // error; stop != end rejects trailing text such as "12x".
    const auto [stop, error] = std::from_chars(text.data(), end, v);
    if (error != std::errc() || stop != end || v < lo || v > hi) {
        fail(name + " takes a whole number from " + std::to_string(lo) + " to " +
             std::to_string(hi) + ", not " + shortQuote(text));
        return false;
    }
    out = v;
    return true;
}

bool intOption(const Options& o, const std::string& name, int lo, int hi, int& out) {
    // Seeding v with out keeps out as it was when the option is absent; the narrowing back is
    // exact because v lies in [lo, hi].
    long long v = out;
    if (!numberOption(o, name, lo, hi, v)) return false;
    out = static_cast<int>(v);
    return true;
}

bool engineOption(const Options& o, const std::string& name, EngineKind& kind) {
    if (!o.values.count(name)) return true;
    const std::optional<EngineKind> named = engineKindNamed(o.value(name));
    if (!named) {
        fail(name + " takes strong or classic, not " + shortQuote(o.value(name)));
        return false;
    }
    kind = *named;
    return true;
}

bool memoryOption(const Options& o, uint64_t& bytes) {
    constexpr int kFewestMb = 1, kMostMb = 1 << 22; // 4 TB
    bytes = defaultTreeMemory();
    if (!o.has("--memory")) return true;
    int mb = 0;
    if (!intOption(o, "--memory", kFewestMb, kMostMb, mb)) return false;
    // The cast comes before the shift: as an int, mb << 20 overflows from 2048 MB on. For example,
    // 512 gives 536870912 bytes.
    bytes = static_cast<uint64_t>(mb) << 20;
    return true;
}

void noteProverThreads(const ProverMemory& memory, int asked, uint64_t bound, bool given) {
    const int cap = proverThreadCap();
    if (memory.fewerForCores) {
        // With cap 4 on eight cores the limit is named as the prover's; with no more cores than
        // cap, as the machine's.
        const std::string most = std::thread::hardware_concurrency() > static_cast<unsigned>(cap)
                                     ? format("the prover's %d threads", cap)
                                     : format("this machine's %d core%s", cap, cap == 1 ? "" : "s");
        std::fprintf(stderr, "note: --threads %d is more than %s; using %d\n", asked, most.c_str(),
                     cap);
    }
    // bound >> 20 and threadBytes / 1048576.0 both turn bytes into megabytes.
    if (memory.fewerForMemory)
        std::fprintf(stderr,
                     "note: %s %llu MB is too little for %d threads of %.1f MB each; using %d\n",
                     given ? "--memory" : "this machine's memory bound of",
                     static_cast<unsigned long long>(bound >> 20), std::min(asked, cap),
                     memory.threadBytes / 1048576.0, memory.threads);
}

bool readInputFile(const std::string& what, const std::string& path, size_t limit,
                   std::string& text) {
    std::string why;
    if (readRegularFile(path, limit, text, why)) return true;
    fail("cannot read " + what + " \"" + path + "\": " + why);
    return false;
}

bool loadMoves(const Options& o, std::vector<Point>& moves) {
    // Cleared first, so moves from an earlier call never mix with these.
    moves.clear();
    if (o.values.count("--psq")) {
        if (o.values.count("--moves")) {
            fail("give either --moves or --psq, not both");
            return false;
        }
        const std::string file = o.value("--psq");
        std::string text;
        if (!readInputFile("the game record", file, kRecordTextLimit, text)) return false;
        GameFileError error;
        if (!readGameRecord(text, moves, error)) {
            fail(file + ":" + std::to_string(error.line) + ": " + error.what);
            return false;
        }
    } else {
        std::string text = o.value("--moves");
        std::string error;
        // Standard input is read only for the exact text "-", under the same size limit as a
        // record file.
        if (text == "-" && !readDescriptor(STDIN_FILENO, kRecordTextLimit, text, error)) {
            fail("cannot read the moves from standard input: " + error);
            return false;
        }
        if (!parseMoveList(text, moves, error)) {
            fail(error);
            return false;
        }
    }
    // firstFive gives the index of the stone that made five, or a negative value. With five at
    // index 4, move 5 made it, and move 6 (five + 2 in the message) is the first one too many.
    if (const int five = firstFive(moves);
        five >= 0 && static_cast<size_t>(five) + 1 < moves.size()) {
        const Point p = moves[static_cast<size_t>(five) + 1];
        fail(format("move %d (%s) is laid after move %d made five; the game is over there",
                    five + 2, pointText(p.x, p.y).c_str(), five + 1));
        return false;
    }
    return true;
}

bool loadPositionMoves(const Options& o, std::vector<Point>& moves, int& status) {
    // Preset so that every false from loadMoves ends with bad input; only a standing five changes
    // it to the game-over status.
    status = kExitBadInput;
    if (!loadMoves(o, moves)) return false;
    if (const int holder = fiveHolder(positionAfter(moves))) {
        std::printf("%s\n", gameOverLine(holder).c_str());
        status = kExitGameOver;
        return false;
    }
    return true;
}

} // namespace zellmar
