#include "cli/pbrain.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <optional>
#include <sstream>

#include "core/text_file.h"
#include "core/winning_line.h"
#include "search/move_policy.h"
#include "search/pn_tree.h"
#include "search/point_values.h"

namespace zellmar {

int64_t moveBudgetMs(const TimeLimits& limits, int movesPlayed) {
    constexpr int64_t kFloor = 50;
    int64_t budget = limits.turnMs > 0 ? limits.turnMs : 500;
    if (limits.matchMs > 0 && limits.leftMs >= 0) {
        // Spread what is left over the moves a long game still asks of us.
        const int64_t ownMovesAhead = std::max<int64_t>(10, (120 - movesPlayed) / 2);
        budget = std::min(budget, limits.leftMs / ownMovesAhead);
    }
    // Room for the answer to reach the manager, and for a busy machine.
    budget -= std::max<int64_t>(150, budget / 8);
    return std::max(budget, kFloor);
}

namespace {

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

bool parseInt64(const std::string& text, int64_t& v) {
    try {
        size_t used = 0;
        v = std::stoll(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

// The first empty point by value, for the rare case that the search gives nothing usable.
Point anyEmptyPoint(const Position& pos, int colour) {
    Point best{-1, -1};
    int bestValue = -1;
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y)
            if (pos.cell(x, y) == 0) {
                const int v = pointValue(pos, x, y, colour);
                if (v > bestValue) bestValue = v, best = {x, y};
            }
    return best;
}

} // namespace

Point PbrainSession::computerMove(const std::vector<Point>& moves, int64_t budgetMs) {
    // A search that ran out of its node budget leaves a full tree and the
    // memory flag down; the next move starts afresh instead of never searching again.
    ProofNumberSearch& search = engine_.proofSearch();
    if (!search.memoryOk()) {
        search.releaseTree();
        search.resetMemoryFlag();
    }
    Game& game = engine_.game();
    game.setUp(moves);
    const int colour = game.position.turn;
    // The search's own clock ticks whole seconds; the deadline stops it in time
    // and leaves the rest of the budget for finishing the move.
    engine_.setTimeOut(
        static_cast<int32_t>(std::clamp<int64_t>(budgetMs / 1000 - 1, 0, kLongestTimeMs / 1000)));
    // The search stops at half the budget; at three quarters every threat
    // search still running is cut short too.
    ComputerMoveResult move;
    engine_.run(
        kJobComputerMove,
        {.stopAfterMs = budgetMs / 2, .abortThreatsAfterMs = budgetMs * 3 / 4, .ownClock = true},
        [&] { move = game.computerMove(engine_.searchSetUp(true)); });
    if (move.placed) return move.point;
    return anyEmptyPoint(game.position, colour);
}

PbrainSession::PbrainSession(Reporter& report, std::function<void(const std::string&)> out)
    : engine_(report), out_(std::move(out)),
      chooser_([this](const std::vector<Point>& moves, int64_t budgetMs) {
          return computerMove(moves, budgetMs);
      }) {}

void PbrainSession::reply(const std::string& line) {
    // Replies quote the manager's text; a line break in it would end the
    // reply early and let the rest pass for a reply of its own (a move), and
    // other bytes that are no printable ASCII (NUL, 0xFF) would reach the
    // manager raw. They go as \xNN.
    std::string printable;
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F)
            printable += c;
        else
            printable += format("\\x%02x", byte);
    }
    out_(printable);
}

bool PbrainSession::parsePoint(const std::string& text, Point& p) const {
    std::string t = text;
    std::replace(t.begin(), t.end(), ',', ' ');
    std::istringstream in(t);
    int x = -1, y = -1;
    std::string rest;
    if (!(in >> x >> y) || (in >> rest)) return false;
    p = {x, y};
    return onBoard(x, y);
}

bool PbrainSession::occupied(const Point& p) const {
    return std::any_of(moves_.begin(), moves_.end(),
                       [&](const Point& m) { return m.x == p.x && m.y == p.y; });
}

void PbrainSession::startGame() {
    started_ = true;
    moves_.clear();
    inBoard_ = false;
}

void PbrainSession::play() {
    // A manager that asks for a move after a five hears why none comes,
    // rather than a stone played past the end of the game.
    if (const int holder = fiveHolder(positionAfter(moves_))) {
        error(gameOverLine(holder));
        return;
    }
    if (moves_.size() >= static_cast<size_t>(kBoardSize * kBoardSize)) {
        error("the board is full");
        return;
    }
    int64_t budget = moveBudgetMs(limits_, static_cast<int>(moves_.size()));
    if (hurry_) budget = std::min(budget, kHurriedMoveMs);
    Point p = chooser_(moves_, budget);
    // Never send an illegal move: take the first free point instead (there is
    // one, the board is not full).
    for (int i = 0; i < kBoardSize * kBoardSize && (!onBoard(p.x, p.y) || occupied(p)); ++i)
        p = {i / kBoardSize, i % kBoardSize};
    moves_.push_back(p);
    reply(std::to_string(p.x) + "," + std::to_string(p.y));
}

void PbrainSession::hurry() {
    hurry_ = true;
}

void PbrainSession::cutShort() {
    hurry_ = true;
    engine_.stop();
    engine_.threatCutOff() = true;
}

void PbrainSession::info(const std::string& key, const std::string& value) {
    int64_t v = 0;
    const bool number = parseInt64(value, v);
    const std::string k = upper(key);
    const int64_t ms = std::clamp<int64_t>(v, 0, kLongestTimeMs);
    if (k == "TIMEOUT_TURN" && number)
        limits_.turnMs = ms;
    else if (k == "TIMEOUT_MATCH" && number)
        limits_.matchMs = ms;
    else if (k == "TIME_LEFT" && number)
        limits_.leftMs = ms;
    else if (k == "MAX_MEMORY" && number) {
        maxMemory_ = v;
        // Room for the proof-number tree within the limit, the rest for the
        // program; no limit (0) leaves the tree what fits the machine.
        constexpr uint64_t kFewestNodes = 1000;
        const uint64_t tree = v > 0 ? std::min(static_cast<uint64_t>(v) / 2, defaultTreeMemory())
                                    : defaultTreeMemory();
        engine_.proofSearch().nodes().setMemory(std::max(tree, kFewestNodes * kBytesPerNode));
    } else if (k == "ENGINE") {
        // Not a Gomocup key: our own, so that a manager can ask for the
        // classic engine. A name it does not know keeps the engine in use.
        if (const std::optional<EngineKind> kind = engineKindNamed(lower(value)))
            engine_.setEngineKind(*kind);
        else
            reply("MESSAGE engine " + shortQuote(value) + " is not known: playing the " +
                  engineKindName(engine_.engineKind()) + " engine (strong or classic)");
    } else if (k == "RULE" && number) {
        // The rule is a set of bits (1 exactly five, 2 continuous game, 4
        // renju, 8 caro); a value outside them means no rule we know, so it
        // never turns the renju bit on.
        constexpr int64_t kRuleBits = 15;
        rule_ = v >= 0 && v <= kRuleBits ? static_cast<int>(v) : 0;
        engine_.game().position.forbiddenMoves = (rule_ & 4) != 0;
        engine_.setForbidNext((rule_ & 4) ? 1 : 0);
        if (rule_ != v || (rule_ & ~4))
            reply("MESSAGE rule " + shortQuote(value) +
                  " is not supported: playing free style (five or more wins)" +
                  ((rule_ & 4) ? " with Black's forbidden moves" : ""));
    }
}

std::string PbrainSession::boardEntryFault(const std::string& line) {
    std::string t = line;
    std::replace(t.begin(), t.end(), ',', ' ');
    std::istringstream in(t);
    int x = -1, y = -1, field = 0;
    if (!(in >> x >> y >> field) || !onBoard(x, y)) return "bad BOARD line " + shortQuote(line);
    const Point p{x, y};
    auto taken = [&](const std::vector<Point>& v) {
        return std::any_of(v.begin(), v.end(),
                           [&](const Point& q) { return q.x == x && q.y == y; });
    };
    if (taken(boardOwn_) || taken(boardOpponent_))
        return "BOARD lists " + std::to_string(x) + "," + std::to_string(y) + " twice";
    if (field == 1)
        boardOwn_.push_back(p);
    else if (field == 2)
        boardOpponent_.push_back(p);
    else if (field == 3)
        return "continuous game is not supported (BOARD field 3)";
    else
        return "bad BOARD field in " + shortQuote(line);
    return "";
}

void PbrainSession::finishBoard() {
    inBoard_ = false;
    if (!boardFault_.empty()) {
        error(boardFault_);
        return;
    }
    const size_t own = boardOwn_.size(), opp = boardOpponent_.size();
    // The side to move is ours: with equal counts we are Black, one behind we are White.
    const bool weAreBlack = own == opp;
    if (!weAreBlack && opp != own + 1) {
        error("bad BOARD position: stone counts do not allow us to move");
        return;
    }
    const std::vector<Point>& black = weAreBlack ? boardOwn_ : boardOpponent_;
    const std::vector<Point>& white = weAreBlack ? boardOpponent_ : boardOwn_;
    moves_.clear();
    for (size_t i = 0; i < black.size(); ++i) {
        moves_.push_back(black[i]);
        if (i < white.size()) moves_.push_back(white[i]);
    }
    play();
}

bool PbrainSession::handle(const std::string& rawLine) {
    const std::string line = trim(rawLine);
    if (line.empty()) return true;

    if (inBoard_) {
        if (upper(line) == "DONE") {
            finishBoard();
            return true;
        }
        // The block is answered at DONE; its first bad entry is the answer.
        if (boardFault_.empty()) boardFault_ = boardEntryFault(line);
        return true;
    }

    const size_t space = line.find_first_of(" \t");
    const std::string command = upper(line.substr(0, space));
    const std::string args = space == std::string::npos ? "" : trim(line.substr(space));

    if (command == "END") return false;
    if (command == "ABOUT") {
        reply("name=\"Zellmar\", version=\"1.22\", author=\"Zellmar developers\", "
              "country=\"Unknown\"");
    } else if (command == "START") {
        int64_t size = 0;
        if (!parseInt64(args, size) || size != kBoardSize) {
            error("unsupported board size");
            return true;
        }
        startGame();
        reply("OK");
    } else if (command == "RESTART") {
        startGame();
        reply("OK");
    } else if (command == "RECTSTART") {
        error("unsupported board size");
    } else if (command == "INFO") {
        const size_t sp = args.find_first_of(" \t");
        info(args.substr(0, sp), sp == std::string::npos ? "" : trim(args.substr(sp)));
    } else if (!started_ && (command == "BEGIN" || command == "TURN" || command == "BOARD" ||
                             command == "TAKEBACK")) {
        error("START first");
    } else if (command == "BEGIN") {
        if (!moves_.empty())
            error("BEGIN on a board that is not empty");
        else
            play();
    } else if (command == "TURN") {
        Point p{};
        if (!parsePoint(args, p))
            error("bad move " + shortQuote(args));
        else if (occupied(p))
            error("the point " + args + " is taken");
        else {
            moves_.push_back(p);
            play();
        }
    } else if (command == "BOARD") {
        inBoard_ = true;
        boardFault_.clear();
        boardOwn_.clear();
        boardOpponent_.clear();
    } else if (command == "TAKEBACK") {
        Point p{};
        if (!parsePoint(args, p))
            error("bad move " + shortQuote(args));
        else if (moves_.empty() || moves_.back().x != p.x || moves_.back().y != p.y)
            error("TAKEBACK " + args + " is not the last move");
        else {
            moves_.pop_back();
            reply("OK");
        }
    } else {
        constexpr size_t kEchoed = 32;
        reply("UNKNOWN " +
              (command.size() > kEchoed ? command.substr(0, kEchoed) + "..." : command));
    }
    return true;
}

} // namespace zellmar
