/*
 * Checks reading and writing of game records in two text forms. The first is the psq form: a
 * header naming a 15x15 board, then one "x,y,time" line per move with 1-based coordinates, so
 * (7,7) becomes "8,8". The second is a move list like "H8 I9", whose row is 15 - y, with rows 10
 * to 15 written a to f. readGameRecord either fills a vector of points or fills GameFileError with
 * the 1-based line and a message. The last test runs the command-line program on a temporary psq
 * file and checks its output, error text and exit status.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/game_files.h"
#include "tests/process.h"

namespace zellmar {
namespace {

// Besides the centre, the game includes both corners (0,0) and (14,14), so the edges of the board
// are covered by the round trip.
const std::vector<Point> kGame = {{7, 7}, {8, 6}, {9, 8}, {0, 0}, {14, 14}, {6, 9}};

// Compares the two lists point by point, including their lengths.
bool same(const std::vector<Point>& a, const std::vector<Point>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    return true;
}

TEST(GameFiles, RoundTripBothForms) {
    // Each text form must read back to exactly the points it was written from.
    for (const std::string& text : {writePsq(kGame), writeMoveText(kGame)}) {
        std::vector<Point> back;
        GameFileError error;
        ASSERT_TRUE(readGameRecord(text, back, error)) << text << error.what;
        EXPECT_TRUE(same(back, kGame)) << text;
    }
    // (0,0) is written Af (row 15 as f) and (14,14) is written O1, while in psq (8,6) becomes
    // "9,7".
    EXPECT_EQ(writeMoveText(kGame), "H8 I9 J7 Af O1 G6\n");
    EXPECT_EQ(writePsq({{7, 7}, {8, 6}}), "Piskvorky 15x15, 11:11, 0\n8,8,0\n9,7,0\n");
}

TEST(GameFiles, ReadsWhatTheGomocupManagerWrites) {
    // The third field of each move is ignored, as are the trailing name lines and -1 after the
    // moves.
    const std::string psq = "Piskvorky 15x15, 11:11, 0\r\n8,8,1500\r\n9,9,2031\r\n7,9,988\r\n"
                            "pbrain-zellmar\r\npbrain-other\r\n-1\r\n";
    std::vector<Point> moves;
    GameFileError error;
    ASSERT_TRUE(readGameRecord(psq, moves, error)) << error.what;
    EXPECT_TRUE(same(moves, {{7, 7}, {8, 8}, {6, 8}}));
    // Lines ended by a lone carriage return, as old Mac editors write them.
    std::string crOnly = psq;
    // Erasing every '\n' leaves lines ended by '\r' alone, and they must read the same three
    // moves.
    std::erase(crOnly, '\n');
    ASSERT_TRUE(readGameRecord(crOnly, moves, error)) << error.what;
    EXPECT_TRUE(same(moves, {{7, 7}, {8, 8}, {6, 8}}));
}

TEST(GameFiles, BadRecordsNameTheLine) {
    const struct {
        const char* text;
        int line;
        const char* what;
    } cases[] = {
        {"Piskvorky 20x20, 11:11, 0\n10,10,0\n", 1, "the board is 20x20, not 15x15"},
        {"Piskvorky\n8,8,0\n", 1, "the header does not give the board size"},
        {"Piskvorky 15x15, 11:11, 0\n8,8,0\n16,2,0\n", 3, "the point 16,2 is off the board"},
        {"Piskvorky 15x15, 11:11, 0\n8,8,0\n8,8,0\n", 3, "H8 is already taken by move 1"},
        {"Piskvorky 15x15, 11:11, 0\n8,8,0\n9,\n", 3, "not a move: \"9,\""},
        {"Piskvorky 15x15, 11:11, 0\n8,8,0\n3,-\n", 3, "not a move: \"3,-\""},
        {"Piskvorky 15x15, 11:11, 0\n8,8,0\n3,+4\n", 3, "not a move: \"3,+4\""},
        {"Piskvorky 15x15, 11:11, 0\n8,8,0\nname\n9,9,0\n", 4, "not a move: \"9,9,0\""},
        // The last move cut short, with or without its line end.
        {"Piskvorky 15x15, 11:11, 0\n8,8,0\n7", 3, "the move \"7\" is cut short"},
        {"Piskvorky 15x15, 11:11, 0\r\n8,8,0\r\n12\r\n", 3, "the move \"12\" is cut short"},
        {"h8 i9\nj10 zz\n", 2, "move 2 \"zz\""},
        {"h8 i9\nh8\n", 2, "H8 is already taken by move 1"},
    };
    for (const auto& c : cases) {
        std::vector<Point> moves;
        GameFileError error;
        EXPECT_FALSE(readGameRecord(c.text, moves, error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        // The message must start with the expected text; anything after it is allowed.
        EXPECT_EQ(error.what.rfind(c.what, 0), 0u) << c.text << " gave: " << error.what;
    }
}

TEST(GameFiles, CliTakesAPsqFile) {
    char path[] = "/tmp/zellmar-game-XXXXXX";
    // mkstemp creates a unique file and returns its descriptor, which is closed so that ofstream
    // can write the file by its path.
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    std::ofstream(path) << writePsq(kGame);
    // ZELLMAR_CLI is the program under test. With six moves read, the board command reports move 6
    // at G6 with Black to move.
    const auto ok = testing::runProcess(std::string(ZELLMAR_CLI) + " board --psq " + path);
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_NE(ok.out.find("move 6: G6, Black to move"), std::string::npos) << ok.out;

    std::ofstream(path) << "Piskvorky 15x15, 11:11, 0\n8,8,0\n99,1,0\n";
    const auto bad = testing::runProcess(std::string(ZELLMAR_CLI) + " analyse --psq " + path);
    // A record that fails to read exits with status 2 and writes nothing to standard output. The
    // error names the file and line, "path:3:".
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, std::string("error: ") + path + ":3: the point 99,1 is off the board\n");
    EXPECT_TRUE(bad.out.empty());

    const auto both =
        testing::runProcess(std::string(ZELLMAR_CLI) + " board --moves h8 --psq " + path);
    // --moves and --psq given together are refused with status 2.
    EXPECT_EQ(both.status, 2);
    std::remove(path);
}

} // namespace
} // namespace zellmar
