/*
 * Referees one game between two pbrain engines: both are started, the opening is laid unchecked,
 * then the engines alternate until a five or 225 stones. A failed start or move, or a point off
 * the board or taken, loses at once.
 */
#include "cli/match.h"

#include "cli/pbrain_player.h"
#include "core/winning_line.h"

namespace zellmar {

GameRecordText playGame(EngineProcess& black, EngineProcess& white,
                        const std::vector<Point>& opening, int timeMs,
                        const std::function<void(const std::string&)>& log) {
    GameRecordText game;
    uint8_t board[kBoardBytes] = {};
    PbrainPlayer sides[2] = {{black, 1}, {white, 2}};
    // The other side wins: colour 1 gives winner 2, colour 2 gives 1, and the reason names the
    // loser.
    auto lose = [&](const PbrainPlayer& s, const std::string& why) {
        game.winner = 3 - s.colour();
        game.reason = std::string(s.colour() == 1 ? "Black" : "White") + ": " + why;
        return game;
    };

    for (PbrainPlayer& s : sides)
        if (const std::string why = s.start(timeMs); !why.empty()) return lose(s, why);

    // Opening stones alternate from Black by count, so after three stones moves.size() is 3 and
    // White, sides[1], moves next.
    for (const Point& p : opening) {
        board[cellIndex(p.x, p.y)] = game.moves.size() % 2 == 0 ? 1 : 2;
        game.moves.push_back(p);
    }

    while (game.moves.size() < 225) {
        PbrainPlayer& s = sides[game.moves.size() % 2];
        Point p{-1, -1};
        if (const std::string why = s.move(game.moves, timeMs, p, log); !why.empty())
            return lose(s, why);
        if (!onBoard(p.x, p.y) || board[cellIndex(p.x, p.y)] != 0)
            return lose(s, "illegal move " + protocolPoint(p));
        board[cellIndex(p.x, p.y)] = static_cast<uint8_t>(s.colour());
        game.moves.push_back(p);
        if (makesFive(board, p)) {
            game.winner = s.colour();
            game.reason = std::string(s.colour() == 1 ? "Black" : "White") + " makes five";
            return game;
        }
    }
    // No five in 225 stones: winner stays 0, a draw.
    game.reason = "board full";
    return game;
}

} // namespace zellmar
