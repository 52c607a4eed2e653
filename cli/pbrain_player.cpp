/*
 * Drives one pbrain engine through the text protocol for a single colour. start sends START, skips
 * MESSAGE and DEBUG lines until OK, then sends the match's INFO lines. move tells the engine the
 * game by BEGIN, TURN or a full BOARD, then reads lines against one deadline until one parses as a
 * point, passing chatter and SUGGEST lines to the log. known_ and begun_ carry over between calls
 * what the engine has already seen, so move follows a successful start, and each call's moves must
 * extend the previous game for TURN to be chosen.
 */
#include "cli/pbrain_player.h"

#include <algorithm>
#include <chrono>
#include <sstream>

#include "core/text_file.h"

namespace zellmar {

namespace {

// The wait applies to each line read, not to the whole start: every chatter line begins a fresh
// 15-second wait.
constexpr int kStartMs = 15000; // START may load books and tables
// Added to the turn time so that pipe delays alone never make an answer late: a timeMs of 1000
// gives a deadline of 1050 ms.
constexpr int kPipeAllowanceMs = 50;

// Commas become spaces, so "7,8" and "7 8" both parse; it is true only for exactly two integers
// with nothing after them, so "7,8,1" fails, and p.x may already be overwritten when it fails.
bool parseMove(const std::string& line, Point& p) {
    std::string t = line;
    for (char& c : t)
        if (c == ',') c = ' ';
    std::istringstream in(t);
    std::string rest;
    return static_cast<bool>(in >> p.x >> p.y) && !(in >> rest);
}

// rfind with position 0 is a prefix test, so "DEBUG eval" counts while "X DEBUG" does not.
bool isChatter(const std::string& line) {
    return line.rfind("MESSAGE", 0) == 0 || line.rfind("DEBUG", 0) == 0;
}

} // namespace

std::string protocolPoint(const Point& p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

std::string PbrainPlayer::start(int timeMs) {
    // Fails at once when the process never started or the first write to its pipe fails.
    if (!engine_.started() || !engine_.send("START 15")) return "did not start";
    std::string line;
    EngineProcess::Read r;
    while ((r = engine_.readLine(line, std::chrono::milliseconds(kStartMs))) ==
               EngineProcess::Read::Line &&
           isChatter(line)) {
    }
    // Closed means the engine's output ended before any answer.
    if (r == EngineProcess::Read::Closed) return "did not start";
    // A timeout, or a first non-chatter line not starting with OK, both give this reason.
    if (r != EngineProcess::Read::Line || line.rfind("OK", 0) != 0) return "no OK to START";
    // The results of these sends are not checked; a broken pipe shows up as "crashed" at the next
    // move's first send.
    for (const std::string& info :
         {"INFO timeout_turn " + std::to_string(timeMs), std::string("INFO timeout_match 0"),
          std::string("INFO game_type 1"), std::string("INFO rule 0")})
        engine_.send(info);
    return {};
}

std::string PbrainPlayer::move(const std::vector<Point>& moves, int timeMs, Point& move,
                               const std::function<void(const std::string&)>& log) {
    bool sent;
    if (moves.empty()) {
        sent = engine_.send("BEGIN");
    } else if (begun_ && known_ + 1 == moves.size()) {
        sent = engine_.send("TURN " + protocolPoint(moves.back()));
    } else {
        sent = engine_.send("BOARD");
        for (size_t i = 0; i < moves.size() && sent; ++i) {
            // Moves alternate from Black at index 0; the engine's own stones get field 1 and the
            // opponent's 2, so for White (colour 2) index 0 is sent as 2 and index 1 as 1.
            const int field = static_cast<int>(i % 2) + 1 == colour_ ? 1 : 2;
            sent = engine_.send(protocolPoint(moves[i]) + "," + std::to_string(field));
        }
        // DONE is sent only when every stone line went out.
        sent = sent && engine_.send("DONE");
    }
    if (!sent) return "crashed";
    // Set after any successful send, so TURN becomes possible from the next call on.
    begun_ = true;

    const auto start = std::chrono::steady_clock::now();
    // One deadline for the whole answer: skipped chatter lines do not extend it.
    const auto limit = std::chrono::milliseconds(timeMs + kPipeAllowanceMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            start + limit - std::chrono::steady_clock::now());
        std::string line;
        // A deadline already past becomes a zero wait rather than a negative one.
        const auto r = engine_.readLine(line, std::max(left, std::chrono::milliseconds(0)));
        if (r == EngineProcess::Read::Closed) return "crashed";
        if (r == EngineProcess::Read::Timeout) return "late move (no answer in time)";
        if (isChatter(line) || line.rfind("SUGGEST", 0) == 0) {
            log(std::string(colour_ == 1 ? "black: " : "white: ") + line);
            continue;
        }
        if (!parseMove(line, move)) return "illegal answer " + shortQuote(line);
        // Counts the engine's own reply as known, ready for the TURN check of the next call.
        known_ = moves.size() + 1;
        return {};
    }
}

} // namespace zellmar
