/*
 * Exercises the game-record commands end to end. A fake window answers the file dialogs, file
 * writes and clipboard from fields each test sets. onCommand runs paste, open, save, copy, back
 * and forward against the shared engine and game, and the recording reporter captures boxes and
 * log lines. Accepted records must leave the game as if the stones had been laid by hand, which
 * expectSetUp checks. Refused records must leave every field GameState snapshots unchanged and
 * raise exactly one box, and commands issued inside a JobFrame show which ones still work while a
 * job runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "control/commands.h"
#include "control/record_commands.h"
#include "core/colour.h"
#include "core/game_files.h"
#include "core/move_list.h"
#include "core/report.h"
#include "tests/recording_reporter.h"

namespace zellmar {
namespace {

using testing::engine;
using testing::game;

// Short names for the two stone colours; every record's first stone is B, and expectSetUp
// alternates from it with OPPOSE.
constexpr int B = blackchess, W = whitechess;

// H8 I9 JA Af O1 G6: the centre, its neighbours, both corners and one more.
const std::vector<Point> kGame = {{7, 7}, {8, 6}, {9, 5}, {0, 0}, {14, 14}, {6, 9}};

// The window's side of the record commands: its file dialogs, files and
// clipboard, answered from fields the test sets.
struct RecordWindow : WindowServices {
    // Dialogs the record commands do not use are stubbed, and newGameDialog returns false.
    bool newGameDialog() override { return false; }
    void helpDialog() override {}
    void aboutDialog() override {}
    void endProgram() override {}
    void forceUpdateCheck() override {}
    void resetGameClock() override {}

    // Each call counts as one dialog; leaving file as nullopt makes the open look cancelled.
    std::optional<RecordFile> readRecordFile() override {
        ++dialogs;
        return file;
    }
    // Counted like readRecordFile; a nullopt target makes the save look cancelled.
    std::optional<RecordTarget> chooseRecordTarget() override {
        ++dialogs;
        return target;
    }
    // A non-empty writeFailure suppresses the write and is returned as the error text, so the
    // failing-save box can be checked; an empty return means the file was stored.
    std::string writeRecordFile(const std::string& name, const std::string& text) override {
        if (writeFailure.empty()) files[name] = text;
        return writeFailure;
    }
    std::string clipboardText() override { return clipboard; }
    void setClipboardText(const std::string& text) override { clipboard = text; }

    // Calls to either file dialog, so a test can prove that a refused command never opened one.
    int dialogs = 0;
    std::optional<RecordFile> file;
    std::optional<RecordTarget> target;
    std::string writeFailure;
    std::map<std::string, std::string> files;
    std::string clipboard;
};

// Everything a refused record must leave as it was.
struct GameState {
    // Raw board bytes, compared with memcmp so that every byte must match.
    uint8_t board[kBoardBytes];
    int stepCount, replaySize, turn, playerColor, computerColor, begun;
    // The whole move and replay arrays up to kMoveListSize, so entries past the counts are
    // compared as well as the live ones.
    std::vector<MoveRecord> steps, replay;

    // Value-initialised snapshot of the shared game, taken before a command so that it can be
    // compared after.
    static GameState now() {
        GameState s{};
        std::memcpy(s.board, game().position.board, sizeof s.board);
        s.stepCount = game().position.moveCount;
        s.replaySize = game().position.replayCount;
        s.turn = game().position.turn;
        s.playerColor = game().playerColor;
        s.computerColor = game().computerColor;
        s.begun = game().begun;
        s.steps.assign(game().position.moves, game().position.moves + kMoveListSize);
        s.replay.assign(game().position.replay, game().position.replay + kMoveListSize);
        return s;
    }
    // Equal only when the board bytes, all counts, the colours, begun and both full move arrays
    // match.
    bool operator==(const GameState& o) const {
        return std::memcmp(board, o.board, sizeof board) == 0 && stepCount == o.stepCount &&
               replaySize == o.replaySize && turn == o.turn && playerColor == o.playerColor &&
               computerColor == o.computerColor && begun == o.begun && steps == o.steps &&
               replay == o.replay;
    }
};

// Converts points to int pairs so EXPECT_EQ can compare and print two move lists.
std::vector<std::pair<int, int>> pairs(const std::vector<Point>& moves) {
    std::vector<std::pair<int, int>> out;
    for (const Point& p : moves) out.emplace_back(p.x, p.y);
    return out;
}

class GameRecords : public ::testing::Test {
  protected:
    // The scope owns the recording reporter and reporter refers into it, so scope must be declared
    // first to be built first.
    testing::ReporterScope scope;
    testing::RecordingReporter& reporter = scope.reporter;
    RecordWindow window;

    // Returns an empty string when nothing was logged, so a silent command fails the comparison
    // instead of reading back() of an empty list.
    std::string lastLog() const {
        const auto lines = reporter.logLines();
        return lines.empty() ? "" : lines.back();
    }

    // The record's stones stand in order, both lists hold them, the side to
    // move follows the last stone and the computer takes it, as after laying
    // the stones by hand.
    void expectSetUp(const std::vector<Point>& moves) {
        // Both lists are 1-based: entry i holds stone i, whose point is moves[i - 1].
        const int n = static_cast<int>(moves.size());
        EXPECT_EQ(pairs(game().position.playedPoints()), pairs(moves));
        EXPECT_EQ(game().position.moveCount, n);
        EXPECT_EQ(game().position.replayCount, n);
        int colour = B;
        // Colour starts at B and flips after each stone, so after the loop it is the side to move.
        for (int i = 1; i <= n; ++i, colour = OPPOSE(colour)) {
            EXPECT_EQ(game().position.moves[i].color, colour) << i;
            EXPECT_TRUE(game().position.replay[i] == game().position.moves[i]) << i;
            EXPECT_EQ(game().position.cell(moves[i - 1].x, moves[i - 1].y), colour) << i;
        }
        EXPECT_EQ(game().position.turn, colour);
        // The computer must take the side to move and the player the other colour.
        EXPECT_EQ(game().computerColor, colour);
        EXPECT_EQ(game().playerColor, OPPOSE(colour));
        // The engine's board view must be refreshed too, not only the game's position.
        EXPECT_EQ(engine().view().stepCount, n) << "the board view follows";
    }
};

// Only a name ending in .psq, in any letter case, selects Psq; a bare "psq", an empty name, or
// .psq followed by another extension all fall back to MoveText.
TEST(GameRecordForms, FormByFileName) {
    const struct {
        const char* name;
        RecordFormat format;
    } cases[] = {
        {"game.psq", RecordFormat::Psq},      {"/home/me/GAME.PSQ", RecordFormat::Psq},
        {"a.Psq", RecordFormat::Psq},         {".psq", RecordFormat::Psq},
        {"game.txt", RecordFormat::MoveText}, {"game", RecordFormat::MoveText},
        {"psq", RecordFormat::MoveText},      {"game.psq.txt", RecordFormat::MoveText},
        {"", RecordFormat::MoveText},
    };
    for (const auto& c : cases) EXPECT_EQ(recordFormatFor(c.name), c.format) << c.name;
    // writeRecord must delegate to the matching writer for each format.
    EXPECT_EQ(writeRecord(RecordFormat::Psq, kGame), writePsq(kGame));
    EXPECT_EQ(writeRecord(RecordFormat::MoveText, kGame), writeMoveText(kGame));
}

// Each case starts from a four-stone game, so a pasted record must replace it completely; j10 and
// JA name the same point.
TEST_F(GameRecords, PasteTakesEveryFormTheCommandLineTakes) {
    const std::vector<Point> three = {{7, 7}, {8, 6}, {9, 5}}; // H8 I9 JA
    const struct {
        const char* name;
        std::string text;
        std::vector<Point> moves;
    } cases[] = {
        {"blanks", "h8 i9 j10", three},
        {"commas, capitals, row characters", "H8,I9,JA", three},
        {"commas with blanks", " h8 , i9,  ja ", three},
        {"lines", "h8\ni9\r\nj10\n", three},
        {"blank lines around", "\n\n  h8 i9 j10  \n\n", three},
        {"copied from this program", writeMoveText(three), three},
        {"byte-order mark", "\xEF\xBB\xBFH8 I9 JA", three},
        {"psq", writePsq(kGame), kGame},
        {"psq of the Gomocup manager",
         "Piskvorky 15x15, 11:11, 0\r\n8,8,1500\r\n9,7,2031\r\n10,6,988\r\n"
         "pbrain-zellmar\r\npbrain-other\r\n-1\r\n",
         three},
        {"psq without moves", "Piskvorky 15x15, 11:11, 0\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // setUp lays the stones as if played, giving a game that the paste has to overwrite.
        game().setUp({{3, 3}, {4, 4}, {5, 5}, {6, 6}});
        reporter.clear();
        window.clipboard = c.text;
        EXPECT_TRUE(onCommand(engine(), window, ID_PASTE_RECORD));
        expectSetUp(c.moves);
        // begun becomes 1 only when the record held stones; the psq without moves leaves it 0.
        EXPECT_EQ(game().begun, c.moves.empty() ? 0 : 1);
        EXPECT_TRUE(reporter.boxes().empty());
        // The log line carries the number of stones pasted, 0 for an empty psq.
        EXPECT_EQ(lastLog(),
                  "WM_USER_PASTE_RECORD:粘贴棋谱," + std::to_string(c.moves.size()) + "子\r\n");
    }
}

// Every refusal must leave the game exactly as GameState captured it and raise one box that starts
// with the reason, gives its line number and contains the unchanged-game sentence.
TEST_F(GameRecords, RefusedTextsNameTheLineAndLeaveTheGame) {
    const struct {
        const char* name;
        std::string text;
        const char* box; // the box's text begins with it
    } cases[] = {
        {"empty clipboard", "", "剪贴板中没有棋谱\n"},
        {"blanks only", " \r\n\t\n", "剪贴板中没有棋谱\n"},
        {"not a point on line 2", "h8 i9\nj10 zz\n", "剪贴板第2行有错:\nmove 2 \"zz\""},
        {"repeated point", "h8 i9 h8", "剪贴板第1行有错:\nmove 3 \"h8\""},
        {"off the board", "h8 p8", "剪贴板第1行有错:\nmove 2 \"p8\""},
        {"psq cut inside a move", "Piskvorky 15x15, 11:11, 0\n8,8,0\n9,", "剪贴板第3行有错:\n"},
        {"psq off the board", "Piskvorky 15x15, 11:11, 0\n8,8,0\n16,2,0\n",
         "剪贴板第3行有错:\nthe point 16,2 is off the board"},
        {"psq of another board", "Piskvorky 20x20, 11:11, 0\n10,10,0\n",
         "剪贴板第1行有错:\nthe board is 20x20"},
        {"psq repeated point", "Piskvorky 15x15, 11:11, 0\n8,8,0\n9,9,0\n8,8,0\n",
         "剪贴板第4行有错:\nH8 is already taken by move 1"},
        {"far too long", std::string(kRecordTextLimit + 1, ' ') + "h8", "剪贴板太长，不是棋谱\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // kGame followed by one ID_PRE leaves moveCount at 5 and replayCount at 6.
        game().setUp(kGame);
        onCommand(engine(), window, ID_PRE); // a replay line ahead, which must survive too
        const GameState before = GameState::now();
        reporter.clear();
        window.clipboard = c.text;
        onCommand(engine(), window, ID_PASTE_RECORD);
        EXPECT_TRUE(GameState::now() == before);
        ASSERT_EQ(reporter.boxes().size(), 1u);
        const testing::Box box = reporter.boxes().front();
        // rfind(prefix, 0) returns 0 only if the text starts with the prefix, because the boxes
        // add more text after the reason.
        EXPECT_EQ(box.text.rfind(c.box, 0), 0u) << box.text;
        EXPECT_NE(box.text.find("当前棋局未改变。"), std::string::npos) << box.text;
        EXPECT_EQ(box.caption, "提示:");
        EXPECT_EQ(lastLog(), "WM_USER_PASTE_RECORD:棋谱未载入\r\n");
    }
}

// Opening replaces a one-stone game with the file's six stones, and then the replay list drives
// back and forward.
TEST_F(GameRecords, OpenedRecordIsWalkedWithBackAndForward) {
    game().setUp({{3, 3}});
    window.file = RecordFile{"game.psq", writePsq(kGame), {}};
    onCommand(engine(), window, ID_OPEN_RECORD);
    EXPECT_EQ(window.dialogs, 1);
    expectSetUp(kGame);
    EXPECT_EQ(lastLog(), "WM_USER_OPEN_RECORD:打开棋谱“game.psq”,6子\r\n");

    // Each ID_PRE removes one stone, from 6 down to 1.
    for (int n = 5; n >= 1; --n) {
        onCommand(engine(), window, ID_PRE);
        EXPECT_EQ(game().position.moveCount, n);
    }
    // A further ID_PRE at one stone leaves the count at 1.
    onCommand(engine(), window, ID_PRE);
    EXPECT_EQ(game().position.moveCount, 1) << "the first stone stays";
    // ID_FORW re-lays the stones from the replay list, so afterwards the game is indistinguishable
    // from a fresh open.
    for (int n = 2; n <= 6; ++n) {
        onCommand(engine(), window, ID_FORW);
        EXPECT_EQ(game().position.moveCount, n);
    }
    expectSetUp(kGame);
    // Past the last stone, forward only logs and raises no box.
    onCommand(engine(), window, ID_FORW);
    EXPECT_EQ(lastLog(), "WM_USER_FORW:前面无子了\r\n");
    EXPECT_TRUE(reporter.boxes().empty());
}

// A cancelled open must produce no box and no log; each other refusal gives one box and leaves the
// game as it was.
TEST_F(GameRecords, OpenRefusalsLeaveTheGame) {
    const struct {
        const char* name;
        std::optional<RecordFile> file;
        const char* box; // null: no box
    } cases[] = {
        {"cancelled", std::nullopt, nullptr},
        {"unreadable", RecordFile{"/root/x.psq", "", "Permission denied"},
         "无法读取棋谱文件“/root/x.psq”:\nPermission denied"},
        {"corrupted", RecordFile{"bad.psq", "Piskvorky 15x15, 11:11, 0\n8,8,0\nname\n9,9,0\n", {}},
         "棋谱文件“bad.psq”第4行有错:\nnot a move: \"9,9,0\"\n当前棋局未改变。"},
        {"cut short", RecordFile{"cut.txt", "H8 I9 J", {}},
         "棋谱文件“cut.txt”第1行有错:\nmove 3 \"J\" (column 7): not a point"},
        {"empty", RecordFile{"empty.txt", "", {}},
         "棋谱文件“empty.txt”中没有棋谱\n当前棋局未改变。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game().setUp(kGame);
        const GameState before = GameState::now();
        reporter.clear();
        window.file = c.file;
        onCommand(engine(), window, ID_OPEN_RECORD);
        EXPECT_TRUE(GameState::now() == before);
        if (!c.box) {
            EXPECT_TRUE(reporter.boxes().empty());
            EXPECT_TRUE(reporter.log().empty());
            continue;
        }
        ASSERT_EQ(reporter.boxes().size(), 1u);
        EXPECT_EQ(reporter.boxes().front().text.rfind(c.box, 0), 0u)
            << reporter.boxes().front().text;
    }
}

// Each save writes the chosen format; the move text writes rows 10 to 15 as lowercase hex letters,
// so (9,5) becomes Ja and (0,0) becomes Af.
TEST_F(GameRecords, SaveWritesTheChosenForm) {
    game().setUp(kGame);
    struct Case {
        RecordTarget target;
        std::string text;
    };
    const std::vector<Case> cases = {
        {RecordTarget{"game.psq", RecordFormat::Psq}, writePsq(kGame)},
        {RecordTarget{"game.txt", RecordFormat::MoveText}, "H8 I9 Ja Af O1 G6\n"},
    };
    for (const auto& c : cases) {
        window.target = c.target;
        onCommand(engine(), window, ID_SAVE_RECORD);
        EXPECT_EQ(window.files[c.target.name], c.text);
        EXPECT_EQ(lastLog(), "WM_USER_SAVE_RECORD:保存棋谱“" + c.target.name + "”,6子\r\n");
        // What was saved opens to the same game.
        game().setUp({});
        window.file = RecordFile{c.target.name, c.text, {}};
        onCommand(engine(), window, ID_OPEN_RECORD);
        expectSetUp(kGame);
    }
    EXPECT_TRUE(reporter.boxes().empty());

    // A failing write gives an exact box naming the file and the error, and logs that nothing was
    // saved.
    window.target = RecordTarget{"/full/disk.psq", RecordFormat::Psq};
    window.writeFailure = "No space left on device";
    onCommand(engine(), window, ID_SAVE_RECORD);
    ASSERT_EQ(reporter.boxes().size(), 1u);
    EXPECT_EQ(reporter.boxes().front().text,
              "无法保存棋谱文件“/full/disk.psq”:\nNo space left on device");
    EXPECT_EQ(lastLog(), "WM_USER_SAVE_RECORD:棋谱未保存\r\n");

    // A cancelled save still counts one dialog but writes nothing and logs nothing.
    const int dialogs = window.dialogs;
    window.target.reset();
    reporter.clear();
    onCommand(engine(), window, ID_SAVE_RECORD);
    EXPECT_EQ(window.dialogs, dialogs + 1);
    EXPECT_TRUE(reporter.log().empty()) << "cancelled: nothing at all";
}

// A job may be playing on the live record while the user saves or copies:
// both take the moves the board shows.
TEST_F(GameRecords, SaveAndCopyWorkWhileAJobRunsFromTheBoardView) {
    // The third stone is written straight into moves with moveCount raised to 3, as a running job
    // would do, while the board view still shows two stones.
    game().setUp({{7, 7}, {8, 6}});
    game().position.moves[3] = {9, 5, B}; // a stone a job is laying, not yet shown
    game().position.moveCount = 3;
    {
        // The job counts as running until this block ends, so copy and save are issued while it
        // runs.
        const Engine::JobFrame job(engine(), kJobComputerMove);
        onCommand(engine(), window, ID_COPY_RECORD);
        window.target = RecordTarget{"now.psq", RecordFormat::Psq};
        onCommand(engine(), window, ID_SAVE_RECORD);
    }
    EXPECT_EQ(window.clipboard, "H8 I9\n");
    EXPECT_EQ(window.files["now.psq"], writePsq({{7, 7}, {8, 6}}));
    EXPECT_TRUE(reporter.boxes().empty());
    const auto lines = reporter.logLines();
    // The copy logs a count of 2, the stones the board shows.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "WM_USER_COPY_RECORD:复制棋谱,2子\r\n"),
              lines.end());
}

// Open and paste must be refused while a job runs, before any file dialog, with one box each that
// names the command.
TEST_F(GameRecords, OpenAndPasteAreRefusedWhileAJobRuns) {
    game().setUp(kGame);
    const GameState before = GameState::now();
    window.file = RecordFile{"game.psq", writePsq({{7, 7}}), {}};
    window.clipboard = "h8";
    {
        const Engine::JobFrame job(engine(), kJobComputerMove);
        onCommand(engine(), window, ID_OPEN_RECORD);
        onCommand(engine(), window, ID_PASTE_RECORD);
    }
    EXPECT_EQ(window.dialogs, 0) << "refused before the file dialog";
    EXPECT_TRUE(GameState::now() == before);
    ASSERT_EQ(reporter.boxes().size(), 2u);
    EXPECT_EQ(reporter.boxes()[0].text, "计算线程在运行中，无法完成WM_USER_OPEN_RECORD操作");
    EXPECT_EQ(reporter.boxes()[1].text, "计算线程在运行中，无法完成WM_USER_PASTE_RECORD操作");
    EXPECT_EQ(reporter.boxes()[0].caption, "1");
    EXPECT_EQ(reporter.boxes()[1].caption, "1");
}

} // namespace
} // namespace zellmar
