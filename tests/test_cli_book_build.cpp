#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "builder/book_builder.h"
#include "builder/prover_lines.h"
#include "builder/threat_wins.h"
#include "core/colour.h"
#include "core/line_analysis.h"
#include "engine/engine.h"
#include "picture/book_eighth.h"
#include "search/move_policy.h"
#include "search/point_values.h"
#include "tests/book_helpers.h"
#include "tests/process.h"
#include "tests/recording_reporter.h"

namespace zellmar {
namespace {

using testing::engine;
using testing::game;

using testing::lines;
using testing::ReporterScope;
using testing::runProcess;
using testing::slurp;
using testing::tempFile;
using testing::tempPath;

const std::string kCli = ZELLMAR_CLI;

std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// Results without their processor times, which vary from run to run.
std::string withoutCpu(const std::string& text) {
    return std::regex_replace(text, std::regex(" cpu=[0-9]+\\.[0-9]\n"), "\n");
}

// The move policy's own search, whose results these tests pin.
std::string solve(const std::string& moves, const std::string& budget) {
    const auto r = runProcess(kCli + " book solve --classic --moves '" + moves + "' " + budget);
    EXPECT_EQ(r.status, 0) << moves << "\n" << r.err;
    return withoutCpu(r.out);
}

SolveResult parsed(const std::string& text) {
    std::vector<std::string> preamble;
    std::vector<SolveResult> results;
    BookSourceError error;
    EXPECT_TRUE(parseSolveResults(text, preamble, results, error)) << error.what << "\n" << text;
    EXPECT_EQ(results.size(), 1u) << text;
    return results.empty() ? SolveResult{} : results[0];
}

// Checks a proof as the engine will meet it in play: Black has one answer
// wherever the proof goes on, White every reply that the search weighs there
// (the engine's candidate points), and each line ends in a five of Black or
// in a position where the engine's threat search finds Black's win.
void expectSoundProof(const SolveResult& r) {
    ReporterScope reporter;
    std::map<std::string, std::set<std::string>> answers; // position -> next moves
    for (const Line& line : r.lines)
        for (size_t k = r.moves.size(); k < line.size(); ++k)
            answers[sourceMoves(Line(line.begin(), line.begin() + k))].insert(
                sourceMoves({line[k]}));
    for (const auto& [position, next] : answers) {
        Line moves;
        std::string why;
        parseMoveList(position, moves, why);
        if (moves.size() % 2 == 0) {
            EXPECT_EQ(next.size(), 1u) << "Black's answers after " << position;
            continue;
        }
        game().setUp(moves);
        Candidates c;
        selectCandidates(game().position, whitechess, engine().width(), c);
        std::set<std::string> considered;
        for (int i = 0; i < c.count; ++i) considered.insert(sourceMoves({{c.x[i], c.y[i]}}));
        EXPECT_EQ(next, considered) << "White's replies after " << position;
    }
    for (const Line& line : r.lines) {
        if (line.size() % 2 == 1) {
            game().setUp(Line(line.begin(), line.end() - 1));
            EXPECT_EQ(
                analysePoint(game().position, line.back().x, line.back().y, blackchess, whitechess)
                    .code,
                kMakesFive)
                << sourceMoves(line);
            continue;
        }
        game().setUp(line);
        int32_t x = -1, y = -1;
        int wins = 0;
        runOnJobStack([&] {
            wins = MovePolicy(game().position, engine().reporter())
                       .winSearch(blackchess, whitechess, kWinCheck, x, y);
        });
        EXPECT_EQ(wins, 1) << "no threat win for Black at the end of " << sourceMoves(line);
    }
}

// Black wins all of them: White to move against a VCF in two; Black to move
// where the threat search finds nothing at once, but a quiet move wins (a
// VCT once played); Black to move with a threat win, which the book leaves
// to the engine.
TEST(CliBookSolve, ProofsCompileAndListEveryReplyTheSearchWeighed) {
    const struct {
        const char* moves;
        bool bigTree;
    } cases[] = {
        {"h8 h9 i7 i8 g7 g9 h6 j9 i9 f6 i5", true},
        {"h8 h9 i7 i8 g7 g9 h6 j9", true},
        {"h8 h9 i7 i8 g7 g9 h6 j9 i9 f6", false},
    };
    for (const auto& c : cases) {
        const std::string out = solve(c.moves, "--nodes 400");
        const SolveResult r = parsed(out);
        EXPECT_EQ(r.verdict, Verdict::Proved) << out;
        EXPECT_EQ(firstLine(out).rfind(std::string("# proved ") + c.moves + " nodes=400 tree=", 0),
                  0u)
            << out;
        ASSERT_FALSE(r.lines.empty());
        EXPECT_EQ(r.lines.size() > 1, c.bigTree) << out;
        EXPECT_EQ(r.tree > 1, c.bigTree) << out;
        std::vector<uint8_t> bytes;
        BookSourceError error;
        EXPECT_TRUE(compileBookSource(out, bytes, error)) << error.line << ": " << error.what;
        expectSoundProof(r);
    }
}

// The prover's proof as the book will hold it: one answer of Black at each
// of his turns; at White's, every legal reply either goes on in the lines or
// is one after which the strong engine's threat search finds Black's win;
// every line ends at Black's five, where that search wins, or after a Black
// move that leaves White only such replies.
TEST(CliBookSolve, TheProversLinesLeaveWhiteOnlyRepliesTheThreatSearchWins) {
    ReporterScope reporter;
    const std::string moves = "h8 h9 i7 i8 g7 g9 h6 j9";
    const auto run = runProcess(kCli + " book solve --moves '" + moves + "' --nodes 2000000");
    ASSERT_EQ(run.status, 0) << run.err;
    const SolveResult r = parsed(run.out);
    ASSERT_EQ(r.verdict, Verdict::Proved) << run.out;
    std::map<std::string, std::set<std::string>> next; // position -> moves played after it
    std::set<std::string> ends;
    prover::ThreatWinSearch threats;
    for (const Line& line : r.lines) {
        for (size_t k = r.moves.size(); k < line.size(); ++k)
            next[sourceMoves(Line(line.begin(), line.begin() + k))].insert(sourceMoves({line[k]}));
        ends.insert(sourceMoves(line));
    }
    for (const auto& [position, played] : next) {
        Line at;
        std::string why;
        parseMoveList(position, at, why);
        if (at.size() % 2 == 0) {
            EXPECT_EQ(played.size(), 1u) << "Black's answers after " << position;
            continue;
        }
        for (int x = 0; x < kBoardSize; ++x)
            for (int y = 0; y < kBoardSize; ++y) {
                Line reply = at;
                reply.push_back({x, y});
                if (!bookLineProblem(reply).empty() || played.count(sourceMoves({{x, y}}))) continue;
                EXPECT_TRUE(blackWinsByThreats(threats, boardAfter(reply)))
                    << "uncovered: " << sourceMoves(reply);
            }
    }
    for (const std::string& end : ends) {
        Line line;
        std::string why;
        parseMoveList(end, line, why);
        if (line.size() % 2 == 0) {
            EXPECT_TRUE(blackWinsByThreats(threats, boardAfter(line)))
                << "no threat win at the end of " << end;
        }
    }
}

TEST(CliBookSolve, ThreatWinsAreSettledWithoutASearch) {
    EXPECT_EQ(solve("h8 i9 a1 i10 a2 i11 a3", "--nodes 50"), // White's open three, White to move
              "# disproved h8 i9 a1 i10 a2 i11 a3 nodes=50 tree=0\n");
}

TEST(CliBookSolve, OpenPositionsGiveTheBestMoveWithItsNumbers) {
    for (const char* moves :
         {"h8 h9", "h8", "h8 j10 i7 j8 h7 g7 i8 j9 j7 h9 g9 j6 l7 k7 f10 e11"}) {
        const std::string out = solve(moves, "--nodes 60");
        const SolveResult r = parsed(out);
        EXPECT_EQ(r.verdict, Verdict::Unproved) << out;
        ASSERT_TRUE(r.hasBest) << out;
        EXPECT_EQ(firstLine(out).rfind(std::string("# unproved ") + moves + " best=", 0), 0u);
        EXPECT_NE(firstLine(out).find(" nodes=60 tree="), std::string::npos) << out;
        EXPECT_GT(r.proof, 0);
        EXPECT_GT(r.disproof, 0);
        ASSERT_EQ(r.lines.size(), 1u);
        Line expected = r.moves;
        expected.push_back(r.best);
        EXPECT_EQ(sourceMoves(r.lines[0]), sourceMoves(expected));
        // White's first answer goes into the book's eighth, as compile wants.
        std::vector<uint8_t> bytes;
        BookSourceError error;
        EXPECT_TRUE(compileBookSource(out, bytes, error)) << error.what << "\n" << out;
    }
}

TEST(CliBookSolve, TheSameNodeBudgetGivesTheSameResult) {
    const char* moves = "h8 j10 i7 j8 h7 g7 i8 j9 j7 h9 g9 j6 l7 k7 f10 e11";
    const std::string first = solve(moves, "--nodes 300");
    EXPECT_EQ(solve(moves, "--nodes 300"), first);
    EXPECT_NE(solve(moves, "--nodes 301"), first); // the budget is in the marker at least
}

// The node budget bounds the writing out of a proof too, each threat check
// counting the nodes it visits: what it cannot reach stays open, lines
// ending with White's move, and the result is unproved. White to move,
// against Black's open four, every reply is followed at once by a threat
// check of a few nodes.
TEST(CliBookSolve, TheNodeBudgetBoundsTheWriteOutOfAProof) {
    // A budget too small for the write-out leaves lines open, ending with
    // White's move, and the same ones on every run; a larger one proves.
    const struct {
        const char* moves;
        int nodes;
        Verdict verdict;
    } cases[] = {
        {"h8 h9 i9 a1 j10 a2 k11", 100, Verdict::Unproved},
        {"h8 h9 i9 a1 j10 a2 k11", 200, Verdict::Unproved},
        {"h8 h9 i9 a1 j10 a2 k11", 400000, Verdict::Proved},
        {"h8 h9 i7 i8 g7 g9 h6 j9", 300000, Verdict::Proved},
    };
    for (const auto& c : cases) {
        const std::string command = kCli + " book solve --moves '" + c.moves + "' --nodes " +
                                    std::to_string(c.nodes) + " 2>/dev/null";
        const auto run = runProcess(command);
        ASSERT_EQ(run.status, 0) << c.moves;
        EXPECT_EQ(withoutCpu(runProcess(command).out), withoutCpu(run.out)) << c.moves;
        const SolveResult r = parsed(run.out);
        EXPECT_EQ(r.verdict, c.verdict) << run.out.substr(0, 200);
        size_t open = 0;
        for (const Line& l : r.lines) open += l.size() % 2 == 0 && l.size() > r.moves.size();
        if (c.verdict == Verdict::Proved)
            EXPECT_EQ(open, 0u) << c.moves;
        else
            EXPECT_GT(open, 0u) << c.moves << " --nodes " << c.nodes;
    }
}

TEST(CliBookSolve, RefusesWhatIsNoUnitOfWork) {
    const struct {
        const char* args;
        const char* error;
    } cases[] = {
        {"--moves h8", "error: give the search's budget: either --nodes N or --time S"},
        {"--moves h8 --nodes 5 --time 5",
         "error: give the search's budget: either --nodes N or --time S"},
        {"--moves h8 --nodes 1", "error: --nodes takes a whole number from 2 to"},
        {"--moves 'h8 j9' --nodes 5", "error: not a book line: White's first answer J9"},
        {"--moves 'i9' --nodes 5", "error: not a book line: a book line starts with H8"},
        {"--moves '' --nodes 5", "error: not a book line: no moves"},
    };
    for (const auto& c : cases) {
        const auto r = runProcess(kCli + " book solve " + c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_TRUE(r.out.empty()) << c.args;
        EXPECT_EQ(r.err.rfind(c.error, 0), 0u) << c.args << ": " << r.err;
    }
}

// Results from elsewhere, two files that both speak of the same positions:
// the proof wins whichever file brings it, and an open result of a larger
// budget wins over a smaller one.
TEST(CliBookBuild, MergesOverlappingResultFiles) {
    const std::string p = "h8 h9 i7 i8 g7 g9 h6 j9", q = "h8 h9 i7 i8 g7 g9 h6 i9";
    const std::string proofP = solve(p, "--nodes 400");
    const std::string openP = solve(p, "--nodes 5");
    const std::string openQ20 = solve(q, "--nodes 20");
    const std::string openQ40 = solve(q, "--nodes 40");
    ASSERT_EQ(parsed(openP).verdict, Verdict::Unproved);
    const std::string source = tempFile("merge.txt", "# seed\nh8 h9 i7 i8 g7 g9 h6\n");
    const std::string a = tempFile("a.txt", proofP + openQ20);
    const std::string b = tempFile("b.txt", "# from another machine\n" + openQ40 + openP);
    auto r = runProcess(kCli + " book build --source " + source + " --merge " + a + " " + b);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "merged 4 results (proved 1, unproved 3, disproved 0); the source holds 2 "
                     "results\n");
    const std::string expected = "# seed\nh8 h9 i7 i8 g7 g9 h6\n\n" + openQ40 + "\n" + proofP;
    EXPECT_EQ(slurp(source), expected);

    // Merging again changes nothing; a faulty file is refused with its line.
    r = runProcess(kCli + " book build --source " + source + " --merge " + b + " " + a);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(source), expected);
    const std::string bad = tempFile("bad.txt", openQ20 + "h8 h9 i7 i8 g7 g9 h6 e9 e9\n");
    r = runProcess(kCli + " book build --source " + source + " --merge " + bad);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("error: " + bad + ":3: ", 0), 0u) << r.err;
    EXPECT_EQ(slurp(source), expected);
    for (const std::string& f : {source, a, b, bad, source + ".lock"}) std::remove(f.c_str());
}

// Results that would lose what the source holds or claim what they do not
// show are refused as a whole: the error names the file, and the source
// stays as it was, byte for byte.
TEST(CliBookBuild, RefusesResultsThatDoNotHoldAndLeavesTheSourceAlone) {
    const std::string open =
        "# unproved h8 h9 i7 i8 g7 g9 h6 e9 best=f9 proof=3 disproof=1 nodes=20 "
        "tree=22\nh8 h9 i7 i8 g7 g9 h6 e9 f9\n";
    const std::string proof = "# proved h8 h9 i7 i8 g7 g9 h6 j9 nodes=50 tree=9 lines=1\n"
                              "h8 h9 i7 i8 g7 g9 h6 j9 i9\n";
    const std::string sourceText = "# seed\nh8 h9 i7 i8 g7 g9 h6\n\n" + open + "\n" + proof;
    const struct {
        std::string results;
        std::string error; // after "error: FILE"
    } cases[] = {
        {"# proved h8 nodes=1 tree=0 lines=0\n",
         ": the result for h8 is about Black's first move, which is always H8"},
        {"# proved h8 h9 nodes=1 tree=0 lines=999\n", ":1: lines=999, but the result holds 0"},
        {"# proved h8 h9 nodes=1 tree=0 lines=1\nh8 h9 a1\n",
         ": the proof of h8 h9 leaves White's reply uncovered: h8 h9 a1 a15"},
        {"# proved h8 h9 nodes=1 tree=0 lines=0\n",
         ": the proof of h8 h9 gives Black no move, and the threat search finds no win there"},
        {open + "# disproved h8 i9 nodes=5 tree=1\nh8 i9 i10\n",
         ": the disproof of h8 i9 holds book lines"},
        {"# unproved h8 i9 best=i10 proof=18446744073709551616 disproof=1 nodes=5 tree=1\n",
         ":1: proof=\"18446744073709551616\" is not a whole number from 0 to 18446744073709551615"},
    };
    const std::string source = tempFile("refuse.txt", sourceText);
    const std::string results = tempPath("refuse-results.txt");
    for (const auto& c : cases) {
        std::ofstream(results, std::ios::binary) << c.results;
        const auto r = runProcess(kCli + " book build --source " + source + " --merge " + results);
        EXPECT_EQ(r.status, 2) << c.results;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "error: " + results + c.error + "\n");
        EXPECT_EQ(slurp(source), sourceText) << c.results;
        EXPECT_EQ(slurp(results), c.results);
    }
    for (const std::string& f : {source, results, source + ".lock"}) std::remove(f.c_str());
}

// A --from that no book line starts with, and two books at once, are
// refused rather than passed over in silence.
TEST(CliBookBuild, RefusesAFromOffTheBookAndTwoBooksAtOnce) {
    const std::string source = tempFile("nothing.txt", "h8\n");
    const struct {
        std::string args;
        const char* error;
    } cases[] = {
        {"build --source " + source + " --nodes 5 --from i9",
         "error: --from: not a book line: a book line starts with H8, not I9\n"},
        {"build --source " + source + " --nodes 5 --from 'h8 a1'",
         "error: --from: not a book line: White's first answer A1 lies outside the book's eighth"},
        {"verify --book book/zellmar_book.bin --source " + source,
         "error: give the book as --book FILE or as --source FILE, not both\n"},
    };
    for (const auto& c : cases) {
        const auto r = runProcess(kCli + " book " + c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_EQ(r.err.rfind(c.error, 0), 0u) << c.args << ": " << r.err;
    }
    EXPECT_EQ(slurp(source), "h8\n");
    std::remove(source.c_str());
}

// A build and a merge of one source at once, both held up until they wait
// for the lock, so that each reads the source the other wrote: every unit
// of the build and the merged result are kept.
TEST(CliBookBuild, ABuildAndAMergeAtOnceKeepEveryResult) {
    const std::string seed = "h8 j10 i7 j8 h7 g7 i8 j9 j7 h9 g9 j6 l7";
    const std::string merged = "# unproved h8 h9 i7 i8 g7 g9 h6 e9 best=f9 proof=3 disproof=1 "
                               "nodes=20 tree=22\nh8 h9 i7 i8 g7 g9 h6 e9 f9\n";
    const std::string source = tempFile("together.txt", seed + "\n");
    const std::string results = tempFile("together-results.txt", merged);
    const std::string buildErr = source + ".build", mergeErr = source + ".merge";
    const int lock = open((source + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);

    testing::ProcessResult run;
    std::thread both([&] {
        run = runProcess(kCli + " book build --source " + source +
                         " --classic --nodes 50 --depth 14 --from '" + seed + "' 2>" + buildErr +
                         " & b=$!; " + kCli + " book build --source " + source + " --merge " +
                         results + " >/dev/null 2>" + mergeErr +
                         " & m=$!; wait $b; echo build $?; wait $m; echo merge $?");
    });
    const std::string waiting = "waiting for another build of " + source + "\n";
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while ((slurp(buildErr).find(waiting) == std::string::npos ||
            slurp(mergeErr).find(waiting) == std::string::npos) &&
           std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    flock(lock, LOCK_UN);
    close(lock);
    both.join();

    const std::vector<std::string> out = lines(run.out);
    ASSERT_EQ(out.size(), 3u) << run.out;
    int units = 0;
    ASSERT_EQ(std::sscanf(out[0].c_str(), "book build: %d units", &units), 1) << out[0];
    EXPECT_EQ(out[1], "build 0");
    EXPECT_EQ(out[2], "merge 0");
    const std::string buildLog = slurp(buildErr);
    EXPECT_EQ(buildLog.find(waiting), buildLog.rfind(waiting)) << "said once";
    EXPECT_EQ(slurp(mergeErr), waiting);
    BookFile file;
    BookSourceError error;
    const std::string text = slurp(source);
    ASSERT_TRUE(parseBookFile(text, file, error)) << error.what;
    EXPECT_GT(units, 0);
    EXPECT_EQ(file.results.size(), static_cast<size_t>(units) + 1);
    EXPECT_NE(text.find(merged), std::string::npos);
    for (const std::string& f : {source, results, buildErr, mergeErr, source + ".lock"})
        std::remove(f.c_str());
}

// The source is rewritten through a temporary file of its own: a symlink
// planted at the name "FILE.tmp" is left alone, and a source that is itself
// a symlink stays one, with the file it leads to rewritten.
TEST(CliBookBuild, WritesThroughLinksAndNeverFollowsAPlantedOne) {
    const std::string result = solve("h8 h9 i7 i8 g7 g9 h6 j9", "--nodes 5");
    const std::string results = tempFile("link-results.txt", result);
    const std::string victim = tempFile("victim.txt", "precious\n");
    const std::string source = tempFile("planted.txt", "h8\n");
    const std::string target = tempFile("target.txt", "h8\n");
    const std::string link = tempPath("link.txt");
    ASSERT_EQ(symlink(victim.c_str(), (source + ".tmp").c_str()), 0);
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    for (const std::string& file : {source, link}) {
        const auto r = runProcess(kCli + " book build --source " + file + " --merge " + results);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(slurp(file), "h8\n\n" + result) << file;
    }
    EXPECT_EQ(slurp(victim), "precious\n");
    struct stat st {};
    ASSERT_EQ(lstat(source.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "the source became a link";
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced by a file";
    EXPECT_EQ(slurp(target), "h8\n\n" + result);
    for (const std::string& f : {results, victim, source, source + ".tmp", source + ".lock", target,
                                 target + ".lock", link})
        std::remove(f.c_str());
}

// A build stopped by SIGKILL in its last round and started again writes the
// same book as one that ran through, with one process or two. Its rounds:
// the one reply the threat search leaves open, Black's three other moves
// where that stays open (folded into its result), then four replies.
TEST(CliBookBuild, ResumesAfterAKillWithTheSameBook) {
    const std::string seed = "h8 j10 i7 j8 h7 g7 i8 j9 j7 h9 g9 j6 l7";
    const std::string args = " --classic --nodes 200 --depth 16 --from '" + seed + "'"; // eight units
    const std::string whole = tempFile("whole.txt", seed + "\n");
    auto r = runProcess(kCli + " book build --source " + whole + args + " --jobs 1");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("book build: ", 0), 0u) << r.out;
    const std::string book = slurp(whole);

    const std::string cut = tempFile("cut.txt", seed + "\n");
    const std::string build = kCli + " book build --source " + cut + args + " --jobs 2";
    r = runProcess("(" + build + " 2>&1 >/dev/null & echo $! >" + cut +
                   ".pid; wait) | while read line; do case \"$line\" in *'16 stones: 2/'*) kill -9 $(cat " +
                   cut + ".pid); break;; esac; done");
    const std::string partial = slurp(cut);
    BookFile part, full;
    BookSourceError error;
    ASSERT_TRUE(parseBookFile(partial, part, error)) << error.what;
    ASSERT_TRUE(parseBookFile(book, full, error)) << error.what;
    EXPECT_GE(part.results.size(), 3u);
    EXPECT_LT(part.results.size(), full.results.size()) << "the build ended before the kill";

    r = runProcess(build);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(withoutCpu(slurp(cut)), withoutCpu(book));
    EXPECT_NE(access((cut + ".pending").c_str(), F_OK), 0);
    for (const std::string& f : {whole, cut, cut + ".pid", whole + ".lock", cut + ".lock"})
        std::remove(f.c_str());
}

} // namespace
} // namespace zellmar

namespace zellmar {
namespace {

TEST(CliBookStats, SourceShowsWhatTheSearchesProved) {
    const std::string proved = solve("h8 h9 i7 i8 g7 g9 h6 j9", "--nodes 400");
    const std::string open = solve("h8 i9", "--nodes 5");
    const std::string source = tempFile("stats.txt", "h8 h9 i7\n" + proved + open);
    const auto r = runProcess(kCli + " book --stats --source " + source);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("answers to H8: 2: H9 I9\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  H9 no search (below it: 1 proved, 0 open)\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  I9 unproved (below it: 0 proved, 0 open)\n"), std::string::npos)
        << r.out;

    // The picture: each answer filled with its status's colour, besides the legend's.
    const auto svg = runProcess(kCli + " book --stats --svg - --source " + source);
    ASSERT_EQ(svg.status, 0) << svg.err;
    EXPECT_EQ(svg.out.rfind("<?xml", 0), 0u) << "the picture alone";
    const auto fills = [&](const char* colour) {
        const std::string fill = std::string("fill=\"") + colour + "\"";
        size_t n = 0;
        for (size_t at = svg.out.find(fill); at != std::string::npos;
             at = svg.out.find(fill, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(fills(answerProofColour(AnswerProof::NoSearch)), 2u) << "H9 and the legend";
    EXPECT_EQ(fills(answerProofColour(AnswerProof::Unproved)), 2u) << "I9 and the legend";
    EXPECT_EQ(fills(answerProofColour(AnswerProof::Proved)), 1u) << "the legend only";
    EXPECT_NE(svg.out.find(">I9 unproved (below it: 0 proved, 0 open)</text>"), std::string::npos);
    std::remove(source.c_str());
}

} // namespace
} // namespace zellmar

namespace zellmar {
namespace {

// Each uncovered position is printed as it is found, so that a walk cut
// short keeps what it found: killed after its first line, the walk (whose
// second White turn has some 220 threat searches to run) has printed it.
// With jobs, each job's positions come before its figures.
TEST(CliBookVerify, ListsUncoveredPositionsAsItFindsThem) {
    const std::string source = tempFile("verify.txt", "h8 h9 i7 i8 g7\n");
    const std::string pid = source + ".pid";
    auto r =
        runProcess("(" + kCli + " book verify --answer h9 --list --source " + source +
                   " 2>/dev/null & echo $! >" + pid + "; wait) | { read -r first; kill $(cat " +
                   pid + "); echo \"$first\"; cat; }");
    const std::vector<std::string> found = lines(r.out);
    ASSERT_FALSE(found.empty());
    for (const std::string& l : found) EXPECT_EQ(l.rfind("uncovered: h8 h9 i7 ", 0), 0u) << l;

    const std::string unanswered = tempFile("verify-none.txt", "h8 h9\n");
    r = runProcess(kCli + " book verify --jobs 2 --list --source " + unanswered + " 2>/dev/null");
    ASSERT_EQ(r.status, 1) << "the book does not keep the promise\n" << r.err;
    const std::vector<std::string> out = lines(r.out);
    ASSERT_EQ(out.size(), 2 * 35 + 1u) << r.out;
    for (size_t i = 0; i + 1 < out.size(); i += 2) {
        const std::string answer = out[i + 1].substr(0, out[i + 1].find(' '));
        Line moves;
        std::string why;
        ASSERT_TRUE(parseMoveList("h8 " + answer, moves, why)) << out[i + 1];
        EXPECT_EQ(out[i], "uncovered: " + sourceMoves(moves));
        EXPECT_EQ(out[i + 1], answer + " not answered");
    }
    EXPECT_EQ(out.back().rfind("total: 0 of 35 first answers answered", 0), 0u);

    // Below a position the book does not answer, nothing is covered.
    r = runProcess(kCli + " book verify --moves 'h8 h9 a1 a2' --list --source " + unanswered +
                   " 2>/dev/null");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "uncovered: h8 h9 a1 a2\nbelow h8 h9 a1 a2: the book has no answer\n");
    for (const std::string& f : {source, pid, unanswered}) std::remove(f.c_str());
}

// Each first answer's figures end with the seconds its walk took, whether
// the walk ran in the command or in a job of its own, and so does the total.
TEST(CliBookVerify, ReportsEachFirstAnswersFiguresAndTime) {
    const std::string source = tempFile("verify-h9.txt", "h8 h9 i7\n");
    const std::regex h9("H9 answered, White turns 1, replies 222: book 0, threats 0, uncovered "
                        "222, [0-9]+\\.[0-9] s");
    const std::regex total("total: 1 of 35 first answers answered, White turns 1, replies 222: "
                           "book 0, threats 0, uncovered 222, [0-9]+\\.[0-9] s");
    const struct {
        const char* args;
        size_t lines; // one per first answer walked, and the total after several
    } cases[] = {{"--answer h9", 1}, {"--jobs 2", 35 + 1}};
    for (const auto& c : cases) {
        const auto r =
            runProcess(kCli + " book verify " + c.args + " --source " + source + " 2>/dev/null");
        ASSERT_EQ(r.status, 1) << c.args << ": replies are uncovered";
        const std::vector<std::string> out = lines(r.out);
        ASSERT_EQ(out.size(), c.lines) << c.args << "\n" << r.out;
        size_t answered = 0;
        for (const std::string& l : out) answered += std::regex_match(l, h9);
        EXPECT_EQ(answered, 1u) << c.args << "\n" << r.out;
        if (c.lines > 1) {
            EXPECT_TRUE(std::regex_match(out.back(), total)) << out.back();
        }
    }
    std::remove(source.c_str());
}

} // namespace
} // namespace zellmar
