/*
 * Turns each engine event into the log text, hint and box that the front ends show. eventText
 * dispatches through std::visit to the textOf overload for the event's type. Each overload fills
 * only the parts of EventText it uses and leaves the rest empty or absent. Log text passes through
 * line, which appends the chosen line end. Hints and most boxes are built with format and carry no
 * added line end. Points are printed with the column and row characters from point_text.
 */
#include "core/event_text.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "core/colour.h"
#include "core/point_text.h"
#include "core/report.h"

namespace zellmar {

namespace {

// With LineEnd::None neither branch adds anything, so the text comes back as given.
std::string line(std::string_view text, LineEnd end = LineEnd::CrLf) {
    std::string out(text);
    if (end == LineEnd::CrLf) out += "\r\n";
    if (end == LineEnd::Lf) out += '\n';
    return out;
}

char column(int x) {
    return columnLetter(static_cast<int8_t>(x));
}
char row(int y) {
    return rowChar(static_cast<int8_t>(y));
}

// "H8[黑胜] G7[12] ": each move with its verdict, or its key while open.
std::string rankingText(const Ranking& r) {
    std::string list;
    for (const RankedMove& m : r.moves) {
        std::string verdict;
        // A zero proof number is labelled in Black's favour: "黑胜" when Black moves, "白败"
        // otherwise. A zero disproof is labelled the other way round. An open move shows its key,
        // so key 12 gives "[12]".
        if (m.proof == 0)
            verdict = r.blackToMove ? "黑胜" : "白败";
        else if (m.disproof == 0)
            verdict = r.blackToMove ? "黑败" : "白胜";
        else
            verdict = std::to_string(m.key);
        list += format("%c%c[%s] ", column(m.x), row(m.y), verdict.c_str());
    }
    return list;
}

EventText textOf(const Note& e) {
    return {line(e.text, e.end), {}, {}};
}

EventText textOf(const MovePlayed& e) {
    EventText t;
    t.log = line(format("【%s%d-%c%c】:%s", colourName(e.colour), e.number, column(e.x), row(e.y),
                        e.label.c_str()));
    // made goes through int8_t, so a stored value above 127 prints as negative; for example, 255
    // prints as -1.
    t.log += line(format("RE:%d,K6:%d,KL4:%d,K4:%d,K3:%d,KS3:%d,K2:%d Value %d",
                         static_cast<int8_t>(e.made), e.overlines, e.liveFours, e.fours, e.threes,
                         e.sleepingThrees, e.liveTwos, e.value));
    return t;
}

EventText textOf(const SearchProgress& e) {
    EventText t;
    // The hint carries its own "\r\n" in the middle and ends with two blanks, not a line end.
    t.hint = format("[提示]:计算机在思考中，，P %d D %d，用时%d/%d秒，产生节点数%d，\r\n"
                    "当前%s棋的最佳下子列表:%s  ",
                    e.proof, e.disproof, e.seconds, e.timeLimit, e.nodes,
                    colourName(e.ranking.colour), rankingText(e.ranking).c_str());
    return t;
}

EventText textOf(const SearchResult& e) {
    EventText t;
    // An empty hint, rather than an absent one, so the progress hint is replaced by nothing once
    // the result arrives.
    t.hint = "";
    t.log = line(format("BEST POINTS(%s):%s,the best is %c%c", colourName(e.ranking.colour),
                        rankingText(e.ranking).c_str(), column(e.bestX), row(e.bestY)));
    return t;
}

EventText textOf(const SureWin& e) {
    return {line(format("%s棋必胜", colourName(e.colour))), {}, {}};
}

// The computer's five ends its line in the log and in the box; the player's
// five or forbidden stone stands in the log without a line end.
EventText textOf(const GameOver& e) {
    EventText t;
    // Only a box: no log line and no colour name.
    if (e.end == GameOver::End::ForbiddenBlock) {
        t.box = EventText::Box{"计算机输(禁手)!", "GAME OVER", false};
        return t;
    }
    // The format is chosen first and then filled, so a White five reads "白棋赢" and a forbidden
    // Black stone reads "黑棋输(禁手)".
    const char* outcome = e.end == GameOver::End::Five ? "%s棋赢" : "%s棋输(禁手)";
    const std::string text = format(outcome, colourName(e.colour));
    // The box reuses the log text, so the computer's box also ends with "\r\n".
    t.log = e.byComputer ? line(text) : text;
    t.box = EventText::Box{t.log, "GAME OVER!", true};
    return t;
}

// The boxes keep the texts the window translates; the prover's log line
// names the winner.
EventText textOf(const GameIsOver& e) {
    EventText t;
    switch (e.job) {
    case GameIsOver::Job::ComputerMove:
        t.box = EventText::Box{"C_GO:\n游戏已经结束!", "GAME OVER", true};
        break;
    case GameIsOver::Job::Solve:
        t.box = EventText::Box{"WM_USER_VCFVCT_SOLVE:\n游戏已经结束!此棋局不能求解!", "GAME OVER",
                               true};
        break;
    case GameIsOver::Job::Prove:
        // Colour 0 means the move limit ended the game, so no winner is named.
        t.log = line(e.colour ? format("WM_USER_PROVE:游戏已经结束!%s棋赢", colourName(e.colour))
                              : std::string("WM_USER_PROVE:游戏已经结束!"));
        break;
    }
    return t;
}

EventText textOf(const SolveVerdict& e) {
    EventText t;
    const char* name = colourName(e.colour);
    // A found solution names the colour twice, then the move number and the point's two characters
    // in brackets.
    if (e.found)
        t.box = EventText::Box{format(" WM_USER_VCFVCT_SOLVE:\n求到%s棋的VCF、VCT解:%s%d[%c%c]子!",
                                      name, name, e.number, column(e.x), row(e.y)),
                               "GAME OVER", true};
    else
        t.box = EventText::Box{line(std::string(" WM_USER_VCF_VCT_SOLVE:\n") + "没有找到当前棋局" +
                                    name + "棋的VCF/VCT解!"),
                               "提示:", true};
    return t;
}

EventText textOf(const ProveProgress& e) {
    EventText t;
    t.hint = format("[提示]:证明%s棋的胜负中，，节点数%llu，每秒%llu，用时%d/%d秒",
                    colourName(e.colour), static_cast<unsigned long long>(e.nodes),
                    static_cast<unsigned long long>(e.nodesPerSecond), e.seconds, e.timeLimit);
    return t;
}

EventText textOf(const ProveVerdict& e) {
    EventText t;
    const char* name = colourName(e.colour);
    // Without a move the text is empty, so an Open verdict then ends right after the colour name.
    const std::string move = e.hasMove ? pointText(e.move.x, e.move.y) : "";
    switch (e.outcome) {
    case ProveVerdict::Outcome::Proved: {
        std::string mainLine;
        for (const Point p : e.line) {
            if (!mainLine.empty()) mainLine += ' ';
            mainLine += pointText(p.x, p.y);
        }
        t.log = line(format("WM_USER_PROVE:%s棋必胜:%s", name, move.c_str()));
        t.log += line("WM_USER_PROVE:主线:" + mainLine);
        break;
    }
    case ProveVerdict::Outcome::Disproved:
        t.log = line(format("WM_USER_PROVE:%s棋没有必胜", name));
        break;
    case ProveVerdict::Outcome::Open:
        t.log = line(format("WM_USER_PROVE:未能证明%s棋的胜负%s%s", name, e.hasMove ? ",最佳" : "",
                            move.c_str()));
        break;
    }
    // Every outcome ends with the node count and the time to one decimal place.
    t.log += line(format("WM_USER_PROVE:节点数%llu,用时%.1f秒",
                         static_cast<unsigned long long>(e.nodes), e.seconds));
    return t;
}

EventText textOf(const ConsistencyReport& e) {
    EventText t;
    // The code becomes the caption as a decimal number, and the box shows no info icon.
    t.box = EventText::Box{e.detail, std::to_string(e.code), false};
    return t;
}

EventText textOf(const Notice& e) {
    EventText t;
    t.box = EventText::Box{e.text, e.caption, e.infoIcon};
    return t;
}

EventText textOf(const Idle&) {
    EventText t;
    t.hint = "[提示]轮到玩家下子或者执行命令，，";
    return t;
}

} // namespace

// std::visit needs a textOf overload for every alternative of Event, so a new event type without
// one does not compile.
EventText eventText(const Event& event) {
    return std::visit([](const auto& e) { return textOf(e); }, event);
}

} // namespace zellmar
