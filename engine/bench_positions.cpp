/*
 * Supplies the benchmark positions as space-separated move lists. Three long games are cut to
 * several lengths by prefix, so one game yields a series of middle-game, winning or defending
 * positions. The names, move texts and order of the entries make up the lists both benchmarks run.
 */
#include "engine/bench_positions.h"

namespace zellmar {

namespace {

// Rows appear both in decimal ("j10") and as single characters ("ea"). The move-list parser
// described in setup.h accepts both forms.
constexpr const char* kGameA = "h8 g9 f9 ea fa f8 e9 hb gb hc ha gc c7 d8 fc ed i9 j8 ja";
constexpr const char* kGameB = "h8 i8 g7 h7 g9 i9 f8 i6 i7 fa e7 d6 e9 h6 e8 g8 da";
constexpr const char* kGameC = "h8 j10 i7 j8 h7 g7 i8 j9 j7 h9 g9 j6 l7 k7 fa eb i9";

// The first n moves of a game.
std::string prefix(const char* game, int n) {
    std::string s(game), out;
    size_t at = 0;
    // The loop stops after n tokens or at the end of the string. Asking for more moves than the
    // game holds therefore returns the whole game.
    for (int i = 0; i < n && at < s.size(); ++i) {
        const size_t end = s.find(' ', at);
        if (i) out += ' ';
        // For the last token find gives npos, and substr takes everything from at onward. at is
        // then set to the end, so the loop stops. Example: prefix(kGameB, 2) gives "h8 i8".
        out += s.substr(at, end - at);
        at = end == std::string::npos ? s.size() : end + 1;
    }
    return out;
}

} // namespace

// middleGame is true only for the cuts of games A and C and for the thirty-move list. Openings,
// wins, defences and the short tactical lists carry false.
std::vector<BenchPosition> benchPositions() {
    return {
        {"opening-h8", "h8", false},
        {"opening-direct", "h8 h9", false},
        {"opening-indirect", "h8 i9", false},
        {"opening-3", "h8 i8 g7", false},
        {"opening-4", "h8 j10 i7 j8", false},
        {"open-fight", "h8 g9 f9 ea fa", false},
        {"middle-a10", prefix(kGameA, 10), true},
        {"middle-a14", prefix(kGameA, 14), true},
        {"middle-a19", kGameA, true},
        {"middle-c10", prefix(kGameC, 10), true},
        {"middle-c14", prefix(kGameC, 14), true},
        {"middle-c17", kGameC, true},
        {"middle-30",
         "h8 i9 i7 g9 j8 k9 h9 j10 h7 h6 g8 f8 j6 k5 i6 g6 k7 l8 j7 l7 i8 g10 f11 "
         "e10 f10 d9 e8 c8 j5 j4",
         true},
        {"win-b10", prefix(kGameB, 10), false},
        {"win-b12", prefix(kGameB, 12), false},
        {"win-b14", prefix(kGameB, 14), false},
        {"win-b16", prefix(kGameB, 16), false},
        {"defend-b11", prefix(kGameB, 11), false},
        {"defend-b13", prefix(kGameB, 13), false},
        {"defend-b15", prefix(kGameB, 15), false},
        {"vcf-open-three", "h8 a1 i9 a2 j10 a15", false},
        {"defend-open-four", "h8 i9 h9 i8 h10 i7 h11", false},
        {"block-four", "h8 i9 h9 i8 h10 i10 h11 i11", false},
    };
}

// Entries named six-, eight- and ten- hold that many moves. The others hold four, except game-b-7,
// which holds seven.
std::vector<BenchPosition> proverBenchPositions() {
    return {
        {"far-white-a", "h8 a1 i9 a2", false},
        {"far-white-b", "h8 h9 i9 a1", false},
        {"direct-g9", "h8 h9 i9 g9", false},
        {"indirect-g9", "h8 i9 i7 g9", false},
        {"game-b-7", "h8 i8 g7 h7 g9 i9 f8", false},
        {"six-a", "h8 h10 i9 f8 j10 g7", false},
        {"six-b", "h8 h10 i9 j10 i10 j11", false},
        {"six-c", "h8 h9 i8 g8 i10 f10", false},
        {"six-d", "h8 i10 i9 h11 j10 g7", false},
        {"six-e", "h8 i9 i8 h10 j8 g8", false},
        {"six-f", "h8 j10 i8 j8 j7 k9", false},
        {"eight-a", "h8 h10 i9 i8 j10 k11 g9 f6", false},
        {"eight-b", "h8 h10 i9 j10 i10 i7 h9 j12", false},
        {"eight-c", "h8 h9 i9 g7 i8 g8 i10 i11", false},
        {"eight-d", "h8 h9 i9 i7 g7 f6 j8 k11", false},
        {"ten-a", "h8 j10 i8 h9 g8 f8 j8 k8 i7 i6", false},
        {"ten-b", "h8 j10 i8 j8 j7 i7 h9 g10 h10 h11", false},
    };
}

} // namespace zellmar
