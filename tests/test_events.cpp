/*
 * Checks eventText, which turns each engine Event variant into a log text, an optional hint and an
 * optional message box with its caption. The expected values are given in a table, one row per
 * event. Two further tests check that an Engine delivers its MovePlayed and SearchResult events to
 * the reporter it was constructed with, even when another engine runs alongside. movesPlayed
 * filters a RecordingReporter's event list down to the stones played.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "core/event_text.h"
#include "engine/engine.h"
#include "tests/recording_reporter.h"

namespace zellmar {
namespace {

constexpr int B = blackchess, W = whitechess;

// The texts are the program's own, line ends included; the player's end of
// the game and the fault traces keep the line ends they always had.
TEST(EventText, LogHintAndBoxOfEachKind) {
    using End = GameOver::End;
    // Each row gives one event and the exact texts expected from it. An empty hint string is a
    // hint with no text, as for SearchResult and unlike a null hint. In the ProveVerdict row, 1.25
    // seconds appears as 1.2, printed to one decimal.
    const struct {
        Event event;
        const char* log;
        const char* hint; // null: the hint stays
        const char* box;  // null: no box
        const char* caption;
    } cases[] = {
        {Note{"WM_USER_FORW:前进"}, "WM_USER_FORW:前进\r\n", nullptr, nullptr, ""},
        {Note{""}, "\r\n", nullptr, nullptr, ""},
        {Note{"NP..", LineEnd::Lf}, "NP..\n", nullptr, nullptr, ""},
        {MovePlayed{B, 3, 7, 7, "leafSolve", 4, 0, 1, 2, 3, 4, 5, 66},
         "【黑3-H8】:leafSolve\r\nRE:4,K6:0,KL4:1,K4:2,K3:3,KS3:4,K2:5 Value 66\r\n", nullptr,
         nullptr, ""},
        {SearchResult{{W, false, {{7, 6, 0, 10000, 5}, {8, 8, 3, 4, 12}}}, 7, 6},
         "BEST POINTS(白):H9[白败] I7[12] ,the best is H9\r\n", "", nullptr, ""},
        {SearchProgress{2, 3, 4, 60, 99, {B, true, {{7, 7, 1, 1, 8}}}}, "",
         "[提示]:计算机在思考中，，P 2 D 3，用时4/60秒，产生节点数99，\r\n"
         "当前黑棋的最佳下子列表:H8[8]   ",
         nullptr, ""},
        {SureWin{W}, "白棋必胜\r\n", nullptr, nullptr, ""},
        {GameOver{End::Five, B, true}, "黑棋赢\r\n", nullptr, "黑棋赢\r\n", "GAME OVER!"},
        {GameOver{End::Five, W, false}, "白棋赢", nullptr, "白棋赢", "GAME OVER!"},
        {GameOver{End::ForbiddenMove, B, false}, "黑棋输(禁手)", nullptr, "黑棋输(禁手)",
         "GAME OVER!"},
        {GameOver{End::ForbiddenBlock, B, true}, "", nullptr, "计算机输(禁手)!", "GAME OVER"},
        {GameIsOver{GameIsOver::Job::ComputerMove, B}, "", nullptr, "C_GO:\n游戏已经结束!",
         "GAME OVER"},
        {GameIsOver{GameIsOver::Job::Solve, W}, "", nullptr,
         "WM_USER_VCFVCT_SOLVE:\n游戏已经结束!此棋局不能求解!", "GAME OVER"},
        {GameIsOver{GameIsOver::Job::Prove, W}, "WM_USER_PROVE:游戏已经结束!白棋赢\r\n", nullptr,
         nullptr, ""},
        {GameIsOver{GameIsOver::Job::Prove, 0}, "WM_USER_PROVE:游戏已经结束!\r\n", nullptr, nullptr,
         ""},
        {SolveVerdict{true, B, 5, 7, 3}, "", nullptr,
         " WM_USER_VCFVCT_SOLVE:\n求到黑棋的VCF、VCT解:黑5[Hc]子!", "GAME OVER"},
        {SolveVerdict{false, W}, "", nullptr,
         " WM_USER_VCF_VCT_SOLVE:\n没有找到当前棋局白棋的VCF/VCT解!\r\n", "提示:"},
        {ProveVerdict{ProveVerdict::Outcome::Proved, B, true, {7, 6}, {{7, 6}, {8, 8}}, 42, 1.25},
         "WM_USER_PROVE:黑棋必胜:H9\r\nWM_USER_PROVE:主线:H9 I7\r\n"
         "WM_USER_PROVE:节点数42,用时1.2秒\r\n",
         nullptr, nullptr, ""},
        {ProveVerdict{ProveVerdict::Outcome::Open, W, false, {}, {}, 7, 0.0},
         "WM_USER_PROVE:未能证明白棋的胜负\r\nWM_USER_PROVE:节点数7,用时0.0秒\r\n", nullptr,
         nullptr, ""},
        {ConsistencyReport{" gook  x<0||y<0||x>14||y>14 ", 1}, "", nullptr,
         " gook  x<0||y<0||x>14||y>14 ", "1"},
        {Idle{}, "", "[提示]轮到玩家下子或者执行命令，，", nullptr, ""},
    };
    // Rows are checked one after another. what tags each failure with the variant's index and the
    // expected log, so the failing row can be found.
    for (const auto& c : cases) {
        const EventText t = eventText(c.event);
        const std::string what = "event " + std::to_string(c.event.index()) + " " + c.log;
        EXPECT_EQ(t.log, c.log) << what;
        // Presence of a hint is compared first, and its text only when both sides have one.
        EXPECT_EQ(t.hint.has_value(), c.hint != nullptr) << what;
        if (t.hint && c.hint) {
            EXPECT_EQ(*t.hint, c.hint) << what;
        }
        // ASSERT rather than EXPECT, because if eventText gave a box where the row has null, the
        // comparison below would build a string from a null pointer.
        ASSERT_EQ(t.box.has_value(), c.box != nullptr) << what;
        if (t.box) {
            EXPECT_EQ(t.box->text, c.box) << what;
            EXPECT_EQ(t.box->caption, c.caption) << what;
        }
    }
}

// Keeps only the MovePlayed events, in the order the reporter received them.
std::vector<MovePlayed> movesPlayed(const testing::RecordingReporter& r) {
    std::vector<MovePlayed> moves;
    for (const Event& e : r.events())
        if (const auto* m = std::get_if<MovePlayed>(&e)) moves.push_back(*m);
    return moves;
}

// Each engine reports to the sink it was made with, even when two run side by side.
TEST(Events, TwoEnginesReportToTheirOwnSinks) {
    testing::RecordingReporter first, second;
    {
        // Both engines are built and destroyed inside this block, so both are gone before their
        // sinks are read.
        Engine a(first), b(second);
        // One opening stone makes the next move White's number 2, and two make it Black's number
        // 3, as checked below.
        a.game().setUp({{7, 7}});
        b.game().setUp({{7, 7}, {8, 8}});
        a.game().playerMove(6, 6);
        b.game().playerMove(9, 9);
    }
    const std::vector<MovePlayed> one = movesPlayed(first), two = movesPlayed(second);
    ASSERT_EQ(one.size(), 1u);
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(one[0].number, 2);
    EXPECT_EQ(one[0].colour, W);
    EXPECT_EQ(one[0].x, 6);
    EXPECT_EQ(two[0].number, 3);
    EXPECT_EQ(two[0].colour, B);
    EXPECT_EQ(two[0].x, 9);
    // (9, 9) is written J6, column 'A'+9 and row 15-9, so first's log must not contain it.
    EXPECT_EQ(first.log().find("J6"), std::string::npos) << "the other engine's move";
}

// The computer's move reaches the front end as the stone it played and the
// search's ranking, not only as text.
TEST(Events, TheComputersMoveComesWithItsSearch) {
    testing::RecordingReporter sink;
    Engine engine(sink);
    // A one-second time-out keeps the search short. run executes the lambda as the computer-move
    // job with its own clock.
    engine.setTimeOut(1);
    engine.game().setUp({{7, 7}, {8, 6}});
    engine.run(kJobComputerMove, {.ownClock = true}, [&] { engine.computerMoveJob(); });
    const std::vector<MovePlayed> moves = movesPlayed(sink);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].colour, B);
    EXPECT_EQ(moves[0].number, 3);
    EXPECT_EQ(moves[0].label, "leafSolve");
    // result records that a SearchResult arrived. Every one found must rank the played stone first
    // and name it as the best.
    bool result = false;
    for (const Event& e : sink.events())
        if (const auto* r = std::get_if<SearchResult>(&e)) {
            result = true;
            EXPECT_EQ(r->ranking.colour, B);
            ASSERT_FALSE(r->ranking.moves.empty());
            EXPECT_EQ(r->ranking.moves[0].x, r->bestX);
            EXPECT_EQ(r->ranking.moves[0].y, r->bestY);
            EXPECT_EQ(r->bestX, moves[0].x);
            EXPECT_EQ(r->bestY, moves[0].y);
        }
    EXPECT_TRUE(result) << sink.log();
}

} // namespace
} // namespace zellmar
