// The engine protocol of pbrain-zellmar: a session fed the input's lines, the
// computer's moves searched with a budget of a few milliseconds.
#include <algorithm>
#include <cctype>
#include <memory>

#include "book/book.h"
#include "cli/pbrain.h"
#include "core/winning_line.h"
#include "fuzz/fuzz_support.h"
#include "search/pn_tree.h"
#include "search/proof_number_search.h"

using namespace zellmar;
using namespace zellmar::fuzz;

namespace {

CountingReporter boxes;
// Built once: every session reads the same book, as a real session would.
std::shared_ptr<Book> sharedBook;

constexpr int64_t kSearchMs = 2;
// Lines and real searches per input: enough for any game a short input can
// describe, few enough to keep a run fast.
constexpr size_t kLines = 256;
constexpr int kSearches = 6;
constexpr uint64_t kTreeNodes = 2000;

bool isMoveReply(const std::string& s, Point& p) {
    const size_t comma = s.find(',');
    auto digits = [](const std::string& t) {
        return !t.empty() && t.size() <= 3 &&
               std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); });
    };
    if (comma == std::string::npos) return false;
    const std::string x = s.substr(0, comma), y = s.substr(comma + 1);
    if (!digits(x) || !digits(y)) return false;
    p = {std::stoi(x), std::stoi(y)};
    return true;
}

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sharedBook = std::make_shared<Book>();
    sharedBook->build(boxes);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each input a fresh session with an engine of its own.
    std::vector<std::string> replies;
    PbrainSession session(boxes, [&replies](const std::string& l) { replies.push_back(l); });
    session.engine().shareBook(sharedBook);
    session.engine().proofSearch().nodes().setBudget(kTreeNodes);
    std::vector<Point> shown; // the game the chooser was given last
    int asked = 0;            // moves asked of the chooser during the current line
    int searches = 0;
    session.setChooser([&](const std::vector<Point>& moves, int64_t budgetMs) {
        require(distinctOnBoard(moves) && moves.size() < kBoardSize * kBoardSize,
                "the engine is asked for a move only on a position of distinct free points");
        require(fiveHolder(positionAfter(moves)) == 0,
                "the engine is never asked for a move after a five");
        require(budgetMs > 0, "the engine gets time for its move");
        shown = moves;
        ++asked;
        if (searches++ < kSearches) {
            boxes.faults = 0;
            const Point p = session.computerMove(moves, kSearchMs);
            if (boxes.faults)
                std::fprintf(stderr, "consistency report: %s\n", boxes.lastFault.c_str());
            require(boxes.faults == 0, "a search makes no consistency report");
            return p;
        }
        return Point{-1, -1}; // the session must find a legal move itself
    });

    size_t handled = 0;
    for (const std::string& line : splitAtNewlines(text(data, size))) {
        if (++handled > kLines) break;
        const size_t before = replies.size();
        asked = 0;
        const bool open = session.handle(line);
        for (size_t i = before; i < replies.size(); ++i) {
            const std::string& r = replies[i];
            require(std::all_of(r.begin(), r.end(),
                                [](unsigned char c) { return c >= 0x20 && c < 0x7F; }),
                    "a reply is one line of printable ASCII: no text of the manager can pass "
                    "for another");
            Point p{};
            if (isMoveReply(r, p)) {
                require(asked == 1, "a move is answered after the engine was asked for one");
                require(onBoard(p.x, p.y), "the engine's move lies on the board");
                require(std::none_of(shown.begin(), shown.end(),
                                     [&](const Point& q) { return q.x == p.x && q.y == p.y; }),
                        "the engine's move is a free point");
            } else {
                require(r == "OK" || startsWith(r, "ERROR ") || startsWith(r, "UNKNOWN ") ||
                            startsWith(r, "MESSAGE ") || startsWith(r, "name="),
                        "every reply is a move, OK, ERROR, UNKNOWN, MESSAGE or ABOUT's answer");
            }
        }
        if (!open) break;
    }
    return 0;
}
