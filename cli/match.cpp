#include "cli/match.h"

#include <chrono>
#include <cstdio>
#include <sstream>

#include "core/point_text.h"
#include "core/text_file.h"
#include "core/winning_line.h"

namespace zellmar {

namespace {

constexpr int kStartMs = 15000; // START may load books and tables
constexpr int kPipeAllowanceMs = 50;

struct Side {
    EngineProcess* engine;
    int colour;
    size_t known = 0; // moves of the game this engine has been told or played
    bool begun = false;
};

bool parseMove(const std::string& line, Point& p) {
    std::string t = line;
    for (char& c : t)
        if (c == ',') c = ' ';
    std::istringstream in(t);
    std::string rest;
    return static_cast<bool>(in >> p.x >> p.y) && !(in >> rest);
}

std::string describe(const Point& p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

} // namespace

GameRecordText playGame(EngineProcess& black, EngineProcess& white,
                        const std::vector<Point>& opening, int timeMs,
                        const std::function<void(const std::string&)>& log) {
    GameRecordText game;
    uint8_t board[kBoardBytes] = {};
    Side sides[2] = {{&black, 1}, {&white, 2}};
    auto lose = [&](const Side& s, const std::string& why) {
        game.winner = 3 - s.colour;
        game.reason = std::string(s.colour == 1 ? "Black" : "White") + ": " + why;
        return game;
    };

    for (Side& s : sides) {
        std::string line;
        if (!s.engine->started() || !s.engine->send("START 15")) return lose(s, "did not start");
        EngineProcess::Read r;
        while ((r = s.engine->readLine(line, std::chrono::milliseconds(kStartMs))) ==
                   EngineProcess::Read::Line &&
               (line.rfind("MESSAGE", 0) == 0 || line.rfind("DEBUG", 0) == 0)) {
        }
        if (r == EngineProcess::Read::Closed) return lose(s, "did not start");
        if (r != EngineProcess::Read::Line || line.rfind("OK", 0) != 0)
            return lose(s, "no OK to START");
        for (const std::string& info :
             {"INFO timeout_turn " + std::to_string(timeMs), std::string("INFO timeout_match 0"),
              std::string("INFO game_type 1"), std::string("INFO rule 0")})
            s.engine->send(info);
    }

    for (const Point& p : opening) {
        board[cellIndex(p.x, p.y)] = game.moves.size() % 2 == 0 ? 1 : 2;
        game.moves.push_back(p);
    }

    while (game.moves.size() < 225) {
        Side& s = sides[game.moves.size() % 2];
        bool sent;
        if (game.moves.empty()) {
            sent = s.engine->send("BEGIN");
        } else if (s.begun && s.known + 1 == game.moves.size()) {
            sent = s.engine->send("TURN " + describe(game.moves.back()));
        } else {
            sent = s.engine->send("BOARD");
            for (size_t i = 0; i < game.moves.size() && sent; ++i) {
                const int field = static_cast<int>(i % 2) + 1 == s.colour ? 1 : 2;
                sent = s.engine->send(describe(game.moves[i]) + "," + std::to_string(field));
            }
            sent = sent && s.engine->send("DONE");
        }
        if (!sent) return lose(s, "crashed");
        s.begun = true;

        const auto start = std::chrono::steady_clock::now();
        const auto limit = std::chrono::milliseconds(timeMs + kPipeAllowanceMs);
        Point p{-1, -1};
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                start + limit - std::chrono::steady_clock::now());
            std::string line;
            const auto r = s.engine->readLine(line, std::max(left, std::chrono::milliseconds(0)));
            if (r == EngineProcess::Read::Closed) return lose(s, "crashed");
            if (r == EngineProcess::Read::Timeout) return lose(s, "late move (no answer in time)");
            if (line.rfind("MESSAGE", 0) == 0 || line.rfind("DEBUG", 0) == 0 ||
                line.rfind("SUGGEST", 0) == 0) {
                log(std::string(s.colour == 1 ? "black: " : "white: ") + line);
                continue;
            }
            if (!parseMove(line, p)) return lose(s, "illegal answer " + shortQuote(line));
            break;
        }
        if (!onBoard(p.x, p.y) || board[cellIndex(p.x, p.y)] != 0)
            return lose(s, "illegal move " + describe(p));
        board[cellIndex(p.x, p.y)] = static_cast<uint8_t>(s.colour);
        game.moves.push_back(p);
        s.known = game.moves.size();
        if (makesFive(board, p)) {
            game.winner = s.colour;
            game.reason = std::string(s.colour == 1 ? "Black" : "White") + " makes five";
            return game;
        }
    }
    game.reason = "board full";
    return game;
}

} // namespace zellmar
