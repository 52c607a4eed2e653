#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/process.h"

namespace zellmar {
namespace {

using testing::lines;
using testing::runProcess;
using testing::tempPath;

const std::string kCli = ZELLMAR_CLI;

TEST(CliAnalyse, PrintsFourHundredFiftyLinesInBoardOrder) {
    const auto r = runProcess(kCli + " analyse --moves 'h8 i9 j10'");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = lines(r.out);
    ASSERT_EQ(out.size(), 450u);
    const std::regex shape(
        R"(([A-O][1-9a-f]) (black|white) gook=(\d+) K6=\d+ KL4=\d+ K4=\d+ K3=\d+ KS3=\d+ K2=\d+ value=\d+ shape=\d+)");
    for (const auto& l : out) EXPECT_TRUE(std::regex_match(l, shape)) << l;
    EXPECT_EQ(out[0].substr(0, 9), "Af black ");
    EXPECT_EQ(out[1].substr(0, 9), "Af white ");
    EXPECT_EQ(out[2].substr(0, 9), "Ae black ");
    EXPECT_EQ(out[449].substr(0, 9), "O1 white ");
    // H8 is occupied: code 255, zero counters, value 0.
    EXPECT_EQ(out[(7 * 15 + 7) * 2],
              "H8 black gook=255 K6=0 KL4=0 K4=0 K3=0 KS3=0 K2=0 value=0 shape=7");
}

TEST(CliAnalyse, ForbidSwitchesTheRuleForBlack) {
    const std::string moves = " --moves 'f8 a1 g8 a2 h6 a3 h7 a5'"; // double three at H8
    const auto freeStyle = runProcess(kCli + " analyse" + moves);
    const auto renju = runProcess(kCli + " analyse --forbid" + moves);
    ASSERT_EQ(freeStyle.status, 0);
    ASSERT_EQ(renju.status, 0);
    const auto a = lines(freeStyle.out), b = lines(renju.out);
    const size_t h8 = (7 * 15 + 7) * 2;
    EXPECT_NE(a[h8].find("gook=3 "), std::string::npos) << a[h8];
    EXPECT_NE(b[h8].find("gook=255 "), std::string::npos) << b[h8];
    EXPECT_NE(b[h8 + 1].find("gook=0 "), std::string::npos) << "White is never forbidden";
}

TEST(CliInput, BadInputGivesOneErrorLineAndStatusTwo) {
    const char* bad[] = {
        " analyse --moves 'h8 z9'",
        " board --moves 'h8 h8'",
        " board --moves 'h8 i'",
        " analyse --moves",
        " analyse --bogus",
        " nosuchcommand",
        " move --engine deep --moves h8",
        " play --engine deep",
        " bench --engine deep",
        " bench --prover --engine strong",
        " vct --time 0 --moves h8",
        " match --engine cat --zellmar-engine deep",
    };
    for (const char* args : bad) {
        const auto r = runProcess(kCli + args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_TRUE(r.out.empty()) << args;
        const auto err = lines(r.err);
        ASSERT_EQ(err.size(), 1u) << args << ": " << r.err;
        EXPECT_EQ(err[0].rfind("error: ", 0), 0u) << err[0];
    }
}

// Input a careless or hostile user may give: a directory, a device, a stream
// without end, a cut record, a game that goes on after a five. Each is
// refused with one short error line, never an abort or an endless read.
TEST(CliInput, FilesAndStreamsThatAreNoPositionAreRefused) {
    const std::string dir = ::testing::TempDir();
    const std::string cut =
        testing::tempFile("cut.psq", "Piskvorky 15x15, 11:11, 0\n8,8,0\n9,9,0\n7");
    const std::string book = testing::tempFile("book.txt", "h8\n");
    const std::string garbage(40'000, 'x');
    const std::string five = "a1 a15 b1 b15 c1 c15 d1 d15 e1";
    const struct {
        std::string args;
        std::string input;
        std::string error; // the start of the one error line
    } cases[] = {
        {" board --psq " + dir, "",
         "error: cannot read the game record \"" + dir + "\": it is a directory"},
        {" analyse --psq /dev/zero", "",
         "error: cannot read the game record \"/dev/zero\": it is not a regular file"},
        {" wincheck --psq " + dir, "", "error: cannot read the game record"},
        {" solve --psq " + dir, "", "error: cannot read the game record"},
        {" move --psq " + dir, "", "error: cannot read the game record"},
        {" book --psq " + dir, "", "error: cannot read the game record"},
        {" board --psq " + cut, "", "error: " + cut + ":4: the move \"7\" is cut short"},
        {" board --moves - <" + dir, "",
         "error: cannot read the moves from standard input: it is a directory"},
        {" board --moves - <&-", "", "error: cannot read the moves from standard input: "},
        {" board --moves -", std::string(2 << 20, ' '),
         "error: cannot read the moves from standard input: it holds more than 1 MB"},
        {" board --moves -", "h8 " + garbage,
         "error: move 2 \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\" (column 4)"},
        {" wincheck --moves '" + five + " h8'", "",
         "error: move 10 (H8) is laid after move 9 made five"},
        {" board --moves '" + five + " e15 h8'", "",
         "error: move 10 (Ef) is laid after move 9 made five"},
        {" book --source " + dir, "",
         "error: cannot read the book source \"" + dir + "\": it is a directory"},
        {" book compile --source " + dir + " --out /dev/null", "",
         "error: cannot read the book source"},
        {" book build --source " + dir + " --nodes 10", "", "error: cannot read the book source"},
        {" book build --source " + book + " --merge " + dir, "",
         "error: cannot read the results \"" + dir + "\": it is a directory"},
        {" book --book " + dir, "",
         "error: cannot read the book file \"" + dir + "\": it is a directory"},
        {" move --memory 0 --moves h8", "", "error: --memory takes a whole number from 1 to"},
        {" prove --moves h8 --nodes 999999999999999999999", "",
         "error: --nodes takes a whole number from 1 to 9223372036854775807, not "
         "\"999999999999999999999\""},
        {" book solve --moves h8 --nodes 9 --threads 18446744073709551617", "",
         "error: --threads takes a whole number from 1 to 64, not \"18446744073709551617\""},
    };
    for (const auto& c : cases) {
        const auto r = runProcess(kCli + c.args, c.input);
        EXPECT_EQ(r.status, 2) << c.args;
        const auto err = lines(r.err);
        ASSERT_EQ(err.size(), 1u) << c.args << ": " << r.err.substr(0, 300);
        EXPECT_EQ(err[0].rfind(c.error, 0), 0u) << err[0];
        EXPECT_LT(err[0].size(), 200u) << c.args;
    }
    std::remove(cut.c_str());
    std::remove(book.c_str());
}

// A finished game has nothing left to analyse or search: every command that
// would gives the one game-over line, and a game that goes on after its
// five stays refused.
TEST(CliInput, FinishedGamesAreAnsweredWithGameOver) {
    const struct {
        const char* moves;
        int status;
        const char* out;
        const char* err; // the start of stderr
    } positions[] = {
        {"h8 h9 a1 i9 a2 j9 a3 k9 a4 l9", 0, "game over: White has five\n", ""},
        {"h8 a1 i8 a2 j8 a3 k8 a4 l8", 0, "game over: Black has five\n", ""},
        {"h8 a1 i8 a2 j8 a3 k8 a4 l8 b1", 2, "",
         "error: move 10 (B1) is laid after move 9 made five; the game is over there\n"},
    };
    const char* commands[] = {
        "analyse",
        "wincheck",
        "solve --time 5",
        "move --time 5",
        "prove --nodes 1000",
        "prove --nodes 1000 --attacker black",
        "prove --nodes 1000 --attacker white",
        "vct",
        "vct --vcf",
        "book",
        "book solve --nodes 1000",
    };
    for (const auto& p : positions) {
        for (const char* command : commands) {
            const std::string args = std::string(" ") + command + " --moves '" + p.moves + "'";
            const auto r = runProcess(kCli + args);
            EXPECT_EQ(r.status, p.status) << args;
            EXPECT_EQ(r.out, p.out) << args;
            EXPECT_EQ(r.err, p.err) << args;
        }
    }
    const auto drawn = runProcess(kCli + " board --moves '" + positions[0].moves + "'");
    EXPECT_EQ(drawn.status, 0);
    EXPECT_NE(drawn.out.find("O O O O[O]"), std::string::npos)
        << "the board still draws a finished game";
}

// Black's open four with White to move: the proof has no Black move to name,
// so its line starts with White's try.
TEST(CliProve, AProofForTheSideNotToMoveStartsWithTheDefence) {
    const auto r =
        runProcess(kCli + " prove --moves 'h8 a1 i8 a3 j8 a5 k8' --attacker black --nodes 1000");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("proved\nline: G8 L8\n", 0), 0u) << r.out;
}

TEST(CliOutput, AWriteErrorIsNoSuccess) {
    const auto r = runProcess(kCli + " board --moves h8 >/dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "error: cannot write the output: No space left on device\n");
}

// Output paths that are no regular file, made afresh for each case: a FIFO
// without a reader (opening it to write would block), a symlink to it, a
// dangling symlink, a directory, and a symlink to a regular file.
class OutputTargets : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/zellmar-targets-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        ASSERT_EQ(mkfifo(path("fifo").c_str(), 0644), 0);
        ASSERT_EQ(symlink("fifo", path("to-fifo").c_str()), 0);
        ASSERT_EQ(symlink("gone", path("dangling").c_str()), 0);
        ASSERT_EQ(mkdir(path("dir").c_str(), 0755), 0);
        std::ofstream(path("file")) << "old\n";
        ASSERT_EQ(symlink("file", path("to-file").c_str()), 0);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string path(const std::string& name) const { return dir + "/" + name; }
    std::set<std::string> names() const {
        std::set<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            out.insert(e.path().filename().string());
        return out;
    }
    // Each still what it was made as, and nothing beside them.
    void expectUntouched(const std::string& what) const {
        struct stat st {};
        EXPECT_TRUE(lstat(path("fifo").c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) << what;
        EXPECT_TRUE(lstat(path("dir").c_str(), &st) == 0 && S_ISDIR(st.st_mode)) << what;
        EXPECT_TRUE(std::filesystem::is_empty(path("dir"))) << what;
        for (const char* link : {"to-fifo", "dangling", "to-file"})
            EXPECT_TRUE(lstat(path(link).c_str(), &st) == 0 && S_ISLNK(st.st_mode)) << what << link;
        EXPECT_EQ(names(),
                  (std::set<std::string>{"dangling", "dir", "fifo", "file", "to-fifo", "to-file"}))
            << what << ": a temporary file left behind";
    }

    std::string dir;
};

// Every command that writes a file refuses what is no regular file, without
// blocking on a FIFO, and writes through a symlink to a regular file.
TEST_F(OutputTargets, EveryFileOutputRefusesWhatIsNoRegularFile) {
    const std::string source = testing::tempFile("writer.txt", "h8 i9\n");
    const std::string writers[] = {
        " board --moves h8 --svg ",
        " book --stats --svg ",
        " book compile --source " + source + " --out ",
        " book decompile --out ",
        " prove --moves 'h8 i9' --nodes 500 --tree ",
    };
    const struct {
        const char* name;
        const char* why;
    } refused[] = {
        {"fifo", "it is a FIFO, not a regular file"},
        {"to-fifo", "it is a symlink to a FIFO, not to a regular file"},
        {"dangling", "it is a symlink to nothing"},
        {"dir", "it is a directory, not a regular file"},
    };
    for (const std::string& writer : writers) {
        for (const auto& target : refused) {
            const auto r = runProcess("timeout 20 " + kCli + writer + path(target.name));
            EXPECT_EQ(r.status, 1) << writer << target.name;
            // Past the note that says which opening book is in use.
            const std::string err =
                r.err.rfind("opening book: ", 0) == 0 ? r.err.substr(r.err.find('\n') + 1) : r.err;
            EXPECT_EQ(err, "error: cannot write \"" + path(target.name) + "\": " + target.why + "\n")
                << writer;
        }
        const auto r = runProcess(kCli + writer + path("to-file"));
        EXPECT_EQ(r.status, 0) << writer << r.err;
        std::ifstream in(path("file"));
        const std::string written{std::istreambuf_iterator<char>(in), {}};
        EXPECT_FALSE(written.empty() || written == "old\n") << writer;
        expectUntouched(writer);
        std::ofstream(path("file")) << "old\n";
    }
    // A write that fails half-way (the file size limit) leaves the old
    // contents and no temporary file.
    const auto big = runProcess("trap '' XFSZ; ulimit -f 1; " + kCli + " board --moves h8 --svg " +
                                path("to-file"));
    EXPECT_EQ(big.status, 1);
    EXPECT_EQ(big.err, "error: cannot write \"" + path("to-file") + "\": File too large\n");
    std::ifstream in(path("file"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old\n");
    expectUntouched("a write cut short");
    std::remove(source.c_str());
}

TEST(CliBoard, DiagramWithLabelsAndLastMove) {
    const auto r = runProcess(kCli + " board --moves -", "h8 i9\nj7\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = lines(r.out);
    ASSERT_GE(out.size(), 17u);
    EXPECT_EQ(out[0], "    A B C D E F G H I J K L M N O");
    EXPECT_EQ(out[1].substr(0, 3), " f ");
    EXPECT_EQ(out[7], " 9  . . . . . . . . O . . . . . .  9");
    EXPECT_EQ(out[8], " 8  . . . . . . . X . . . . . . .  8");
    EXPECT_EQ(out[9], " 7  . . . . . . . . .[X]. . . . .  7");
    EXPECT_EQ(out[15].substr(0, 3), " 1 ");
    EXPECT_EQ(out[17], "move 3: J7, White to move");
}

TEST(CliBoard, SvgPictureOfThePosition) {
    // Black's five from J7 up to Jb; A1 shows where the bottom-left corner is.
    const auto r = runProcess(kCli + " board --svg - --moves 'j7 h8 j8 h9 j9 h10 ja a1 jb'");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string& svg = r.out;
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("</svg>\n"), std::string::npos);
    const auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("class=\"black\""), 5u);
    EXPECT_EQ(count("class=\"white\""), 4u);
    EXPECT_EQ(count("class=\"five\""), 5u) << "the five ringed, no other stone";
    EXPECT_EQ(count("fill=\"#bebe00\""), 1u) << "one last move";
    EXPECT_NE(svg.find(">9</text>"), std::string::npos);
    EXPECT_NE(svg.find("<title>J7 H8 J8 H9 J9 Ha Ja A1 Jb - White to move</title>"),
              std::string::npos);
    // A1 (move 8) lies left of and below H8 (move 2).
    const std::regex stone(R"re(<circle cx="(\d+)" cy="(\d+)" r="16" class="white"/>)re");
    std::vector<std::pair<int, int>> white;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), stone);
         it != std::sregex_iterator(); ++it)
        white.push_back({std::stoi((*it)[1]), std::stoi((*it)[2])});
    ASSERT_EQ(white.size(), 4u);
    EXPECT_LT(white[3].first, white[0].first);
    EXPECT_GT(white[3].second, white[0].second);

    const std::string file = tempPath("board.svg");
    const auto toFile = runProcess(kCli + " board --moves h8 --svg " + file);
    ASSERT_EQ(toFile.status, 0) << toFile.err;
    EXPECT_TRUE(toFile.out.empty());
    std::ifstream in(file);
    const std::string written{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(written.find("class=\"black\""), std::string::npos);
    std::remove(file.c_str());
    const auto unwritable = runProcess(kCli + " board --moves h8 --svg /nonexistent/dir/b.svg");
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.err,
              "error: cannot write \"/nonexistent/dir/b.svg\": No such file or directory\n");
}

// Without a proof the tree file holds what the search established, marked
// as book solve marks it.
TEST(CliProve, TreeFileSaysWhatWasEstablished) {
    const struct {
        const char* args;
        const char* start; // of the file
    } cases[] = {
        {"--moves 'h8 h9 i7 i8 g7 g9 h6 j9' --nodes 1000000",
         "# proof of H8 H9 I7 I8 G7 G9 H6 J9\nH8 H9 I7 I8 G7 G9 H6 J9 "},
        {"--moves 'h8 i9 a1 i10 a2 i11' --nodes 1000", "# unproved h8 i9 a1 i10 a2 i11 best="},
        {"--moves 'h8 i9 a1 i10 a2 i11 a3' --attacker black --time 5",
         "# disproved h8 i9 a1 i10 a2 i11 a3 time=5 tree="},
    };
    const std::string tree = tempPath("tree.txt");
    for (const auto& c : cases) {
        const auto r = runProcess(kCli + " prove " + c.args + " --tree " + tree);
        EXPECT_EQ(r.status, 0) << c.args << r.err;
        std::ifstream in(tree);
        const std::string written{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(written.rfind(c.start, 0), 0u) << written;
        std::remove(tree.c_str());
    }
}

// Tables and threads beyond what the machine holds are cut down, each cut
// said in one line, instead of an abort for want of memory.
TEST(CliProve, TableAndThreadsStayWithinTheMachine) {
    const auto prove =
        runProcess(kCli + " prove --moves 'h8 i9' --nodes 2000 --hash 1048576 --threads 256");
    EXPECT_EQ(prove.status, 0) << prove.err;
    EXPECT_NE(prove.err.find("note: --threads 256 is more than "), std::string::npos) << prove.err;
    EXPECT_NE(prove.err.find("note: --hash 1048576 MB is more than this machine allows; using "),
              std::string::npos)
        << prove.err;
    const auto solve =
        runProcess(kCli + " book solve --moves 'h8 i9' --nodes 1000 --memory 1 --threads 64");
    EXPECT_EQ(solve.status, 0) << solve.err;
    EXPECT_EQ(solve.out.rfind("# unproved h8 i9 ", 0), 0u) << solve.out;
    if (std::thread::hardware_concurrency() > 1) {
        EXPECT_NE(solve.err.find("note: --memory 1 MB is too little for "), std::string::npos)
            << solve.err;
    }
}

TEST(CliHelp, DescribesCommands) {
    const auto all = runProcess(kCli + " --help");
    EXPECT_EQ(all.status, 0);
    EXPECT_NE(all.out.find("analyse"), std::string::npos);
    const auto one = runProcess(kCli + " analyse --help");
    EXPECT_EQ(one.status, 0);
    EXPECT_NE(one.out.find("--forbid"), std::string::npos);
}

} // namespace
} // namespace zellmar

namespace zellmar {
namespace {

TEST(CliPlay, ScriptedGameTakeBackAndQuit) {
    const auto r = testing::runProcess(kCli + " play", "i9\nz99\nh8\nback\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string& out = r.out;
    const auto at = [&](const std::string& s) { return out.find(s); };
    ASSERT_NE(at("【黑1-H8】:cgo,first stone"), std::string::npos) << out;
    ASSERT_NE(at("【白2-I9】:OnLButtonDown"), std::string::npos) << out;
    ASSERT_NE(at("【黑3-"), std::string::npos) << out;
    EXPECT_NE(at("not a point or command: \"z99\""), std::string::npos) << out;
    EXPECT_NE(at("H8 is taken"), std::string::npos) << out;
    EXPECT_LT(at("【黑3-"), at("WM_USER_PRE:后退"));
    EXPECT_NE(at("move 2: I9, Black to move"), std::string::npos) << out;
    EXPECT_NE(at("WM_USER_EXIT:退出"), std::string::npos);
}

// quit behind commands queued while the computer thinks (its search would
// take a minute after A1): the commands run, the thinking is cut short and
// the game ends at once.
TEST(CliPlay, QuitBehindQueuedCommandsEndsAtOnce) {
    for (const char* input : {"a1\nnew\nquit\n", "a1\nb1\nquit\n", "a1\nback\nquit\n"}) {
        const auto start = std::chrono::steady_clock::now();
        const auto r = testing::runProcess(kCli + " play", input);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%s: ended after %.2f s\n", lines(input)[1].c_str(), seconds);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_LT(seconds, 30) << input;
        EXPECT_NE(r.out.find("WM_USER_EXIT:退出"), std::string::npos) << input;
    }
}

// The book answers A2 and O15; White's A15 then leaves it, and the computer's
// answer goes through the strong engine's rungs, which log their decision,
// unless the classic engine is chosen. A reply the book's proof wins by
// threats stays out of the book, so the line keeps leaving it as the book
// grows.
TEST(CliPlay, EngineOptionChoosesTheEngine) {
    const struct {
        const char* options;
        bool strong;
    } cases[] = {{"", true}, {" --engine strong", true}, {" --engine classic", false}};
    for (const auto& c : cases) {
        const auto r = testing::runProcess(kCli + " play" + c.options, "a2\no15\na15\nquit\n");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.find("Strong:computer wins by") != std::string::npos, c.strong)
            << c.options << "\n"
            << r.out;
    }
}

} // namespace
} // namespace zellmar

namespace zellmar {
namespace {

TEST(CliBench, SignatureIsTheSameOnEveryRun) {
    const auto first = testing::runProcess(kCli + " bench --nodes 12");
    const auto second = testing::runProcess(kCli + " bench --nodes 12");
    ASSERT_EQ(first.status, 0) << first.err;
    const auto a = lines(first.out), b = lines(second.out);
    ASSERT_GE(a.size(), 21u) << "at least twenty positions and the summary";
    const auto signature = [](const std::string& l) { return l.substr(0, l.find(" time ")); };
    EXPECT_EQ(signature(a.back()), signature(b.back()));
    EXPECT_EQ(a.back().rfind("bench: ", 0), 0u) << a.back();
    EXPECT_NE(a[20].find("win=G7"), std::string::npos) << "the open three on the diagonal wins";
}

} // namespace
} // namespace zellmar

namespace zellmar {
namespace {

// The threat-space search's clock only ends a search that would go on:
// within it the answer is the one without.
TEST(CliSearch, VctWithinItsTimeAnswersAsWithout) {
    const std::string moves = " --moves 'h8 h9 i7 i8 g7 g9 h6 j9'";
    const auto plain = runProcess(kCli + " vct" + moves);
    const auto timed = runProcess(kCli + " vct --time 60" + moves);
    ASSERT_EQ(timed.status, 0) << timed.err;
    EXPECT_EQ(timed.out.rfind("win: I9\n", 0), 0u) << timed.out;
    EXPECT_EQ(timed.out, plain.out);
}

TEST(CliSearch, SolveMoveAndWincheckOnKnownPositions) {
    const struct {
        const char* args;
        const char* expected;
    } cases[] = {
        {" solve --time 10 --moves 'h8 a1 i9 a2 j10 a15'", "solution: G7"},           // VCF
        {" solve --time 10 --moves 'h8 i8 g7 h7 g9 i9 f8 i6 i7 fa'", "solution: E7"}, // VCT
        {" solve --time 10 --moves 'h8 i9'", "solution: none"}, // the book answers: no solve
        {" wincheck --moves 'h8 i8 g7 h7 g9 i9 f8 i6 i7 fa'", "win: E7"},
        {" wincheck --moves 'h8 i9'", "win: none"},
        {" move --time 2 --engine classic --moves 'h8 a1 h9 a2 h10 a3 i9 a4'",
         "move: A5 result: 0"}, // block the four
        {" move --time 2 --moves 'h8 a1 i9 a2 j10 a3 k11 a4'", "move: G7 result: 5"}, // make five
        // The strong engine sees that the block also wins by threats.
        {" move --time 2 --moves 'h8 a1 h9 a2 h10 a3 i9 a4'", "move: A5 result: 1"},
        {" move --time 2 --engine strong --moves 'h8 a1 h9 a2 h10 a3 i9 a4'", "move: A5 result: 1"},
    };
    for (const auto& c : cases) {
        const auto r = runProcess(kCli + c.args);
        EXPECT_EQ(r.status, 0) << c.args << r.err;
        EXPECT_EQ(r.out, std::string(c.expected) + "\n") << c.args;
    }
}

} // namespace
} // namespace zellmar
