#include "builder/threat_wins.h"

#include "builder/book_builder.h"

namespace zellmar {

bool blackWinsByThreats(prover::ThreatWinSearch& search, const prover::Board& board,
                        uint64_t* nodes) {
    if (nodes) *nodes = 0;
    // The search takes a defender to move as having passed: with White to
    // move, a win it finds would not be one.
    if (board.toMove() != prover::kBlack) return false;
    const int last = board.lastMove();
    if (last >= 0 && board.fiveAt(last)) return false;
    const uint64_t before = search.search().nodes();
    const bool win = search.find(board, prover::kBlack).win;
    if (nodes) *nodes = search.search().nodes() - before;
    return win;
}

prover::Board boardAfter(const Line& moves) {
    prover::Board b;
    for (const Point p : moves) b.play(prover::cellOf(p.x, p.y));
    return b;
}

bool ThreatWinCache::blackWins(prover::ThreatWinSearch& search, const prover::Board& board,
                               const Line& moves) {
    // The search answers alike under every turn of the board, so turned
    // positions share one entry.
    const std::string key = positionKey(moves);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (auto it = wins_.find(key); it != wins_.end()) return it->second;
    }
    const bool win = blackWinsByThreats(search, board);
    std::lock_guard<std::mutex> lock(mutex_);
    wins_.emplace(key, win);
    return win;
}

size_t ThreatWinCache::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return wins_.size();
}

} // namespace zellmar
