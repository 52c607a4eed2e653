// zellmar-sweep: the prover's consistency sweep over the positions of the
// recorded games (bench/games.txt); exit status 1 on a contradiction.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/consistency_sweep.h"

using namespace zellmar;

namespace {

// Usage text: printed to stdout on --help (exit 0), and to stderr after a bad option (exit 2).
const char kUsage[] =
    "usage: zellmar-sweep [--nodes N] [--reply-nodes N] [--sample K] [--positions P]\n"
    "                     [--hash MB] [--games FILE]\n"
    "\n"
    "Proves every position of the games in FILE (one move list a line) for both\n"
    "colours, N nodes each (default 20000). Each position claimed won with the\n"
    "loser to move (after the winning move, or as found) is proved for the loser,\n"
    "and after each of his replies in the sound reply set and K others (default\n"
    "4) for both colours, N nodes each (--reply-nodes, default 2000). A win\n"
    "claimed for both colours, or a win meeting an exact disproof, is a\n"
    "contradiction: each is printed with its moves, and the exit status is 1.\n"
    "--positions P sweeps the first P positions only; --hash MB is each\n"
    "proof's table (default 16).\n";

// Parses a whole decimal argument. It fails on empty text, on trailing characters (as in "12x",
// where end stops at 'x') and on a leading '-', which strtoull would wrap to a huge value. It also
// fails outside [least, most]; an overflowing number comes back as the largest value, which is
// above every `most` used here.
bool number(const char* text, uint64_t least, uint64_t most, uint64_t& out) {
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (!*text || *end || text[0] == '-' || v < least || v > most) return false;
    out = v;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    SweepOptions options;
    std::string games = ZELLMAR_BENCH_GAMES;
    // All ones means no cap: the resize below only runs when more positions were read than this.
    uint64_t limit = ~uint64_t(0);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // The option's value is the next argument, or empty when the option comes last, so the
        // option then fails as bad.
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        uint64_t v = 0;
        bool good = false;
        if (arg == "--games") {
            games = value;
            good = *value != 0;
        } else if (arg == "--nodes") {
            good = number(value, 1, uint64_t(1) << 40, options.nodes);
        } else if (arg == "--reply-nodes") {
            good = number(value, 1, uint64_t(1) << 40, options.replyNodes);
        } else if (arg == "--sample") {
            // Read into v and then narrowed; the 0..225 range always fits an int.
            good = number(value, 0, 225, v);
            options.sampled = static_cast<int>(v);
        } else if (arg == "--hash") {
            good = number(value, 1, 65536, v);
            options.hashMegabytes = v;
        } else if (arg == "--positions") {
            good = number(value, 1, uint64_t(1) << 40, limit);
        }
        // Unknown options never set good, so they end here too.
        if (!good) {
            std::fprintf(stderr, "error: bad option %s\n%s", arg.c_str(), kUsage);
            return 2;
        }
        // Every accepted option takes a value, so the value is skipped.
        ++i;
    }

    std::vector<GamePosition> positions;
    std::string error;
    if (!readGamePositions(games, positions, error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 2;
    }
    // The cut is made after reading, so it keeps the first P positions in the order
    // readGamePositions gives them.
    if (positions.size() > limit) positions.resize(limit);

    // Progress lines go to stderr, while contradictions and the figures go to stdout.
    const SweepFigures f = runConsistencySweep(positions, options, [](const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
    });
    for (const std::string& c : f.contradictions) std::printf("%s\n", c.c_str());
    std::printf("positions %zu, searches %zu (%llu nodes), proved %zu, exactly disproved %zu\n",
                f.positions, f.searches, static_cast<unsigned long long>(f.nodes), f.proved,
                f.exactDisproofs);
    std::printf(
        "claims checked: %zu won positions, %zu reply positions (%zu outside the reply set)\n",
        f.claims, f.replies, f.sampledReplies);
    std::printf("contradictions %zu, time %.1f s (processor %.1f s)\n", f.contradictions.size(),
                f.seconds, f.cpuSeconds);
    // Exit status is 0 with no contradiction, 1 with any, and 2 for bad options or an unreadable
    // games file (returned above).
    return f.contradictions.empty() ? 0 : 1;
}
