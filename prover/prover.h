#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "prover/board.h"
#include "prover/proof_table.h"
#include "prover/threat_search.h"

// Whether the attacker wins a position by force: depth-first proof-number
// search (df-pn) over the attacker's moves, with the threat search at every
// attacker node and a shared transposition table. At a defender node where
// the attacker threatens, only the moves that can refute the threat are
// searched: the points its proof uses and the defender's own fours and
// threes; elsewhere every empty point. Any number of threads may search one
// position together; one thread with a node budget is deterministic.
namespace zellmar::prover {

enum class Outcome { Proved, Disproved, Open };

// Nodes of the threat search at the root of a proof when no node budget is
// given, and of each step of a threat win read out of a proof.
constexpr uint64_t kRootThreatNodes = 250000;

struct ProverOptions {
    uint64_t nodes = 0;      // budget in nodes (search and threat search); 0: none
    double seconds = 0;      // budget in seconds; 0: none
    int threads = 1;
    size_t hashMegabytes = 256;
    int width = 20;          // the attacker's quiet candidates at a node
    ThreatLimits threats;
    // Asked about a hundred times a second; true stops the search.
    std::function<bool()> stopRequested;
};

struct ProverStats {
    uint64_t nodes = 0;       // positions visited: search and threat search
    uint64_t searchNodes = 0; // positions visited by the proof-number search
    double seconds = 0;
    size_t tableUsed = 0, tableCapacity = 0, tableBytes = 0;
};

struct ProofResult {
    Outcome outcome = Outcome::Open;
    int move = -1; // the attacker's winning move (proved) or best try (open)
    uint32_t pn = 1, dn = 1;
    bool exact = false; // a disproof that left no move out
    ProverStats stats;
};

// How the search treats one position, for walking a finished proof.
struct NodeView {
    enum Kind { Won, Lost, Moves } kind = Moves;
    int move = -1;             // Won: the move that wins at once or by threats
    bool byThreats = false;    // Won by the threat search (its proof is below)
    std::vector<int> children; // Moves: the moves the search weighs here
};

class Prover {
public:
    explicit Prover(ProverOptions options);
    ~Prover();

    // Searches until the position is settled or a budget runs out. The
    // attacker may be either colour and either side to move. `progress`, if
    // given, is called about once a second from the searching thread.
    ProofResult prove(const Board& position, Colour attacker,
                      const std::function<void(const ProofResult&)>& progress = {});

    // The same on one thread within a budget of nodes, e.g. to prove again a
    // position whose proof the table gave up.
    ProofResult proveWithin(const Board& position, Colour attacker, uint64_t nodes);

    // The position as the search sees it: settled at once, or the moves it
    // weighs (for the attacker, best first).
    NodeView examine(Board& b, Colour attacker);
    // What the table knows of a position: proved, disproved or open, and the
    // move stored with it (in the board's own orientation).
    Outcome known(const Board& b, Colour attacker, int* move = nullptr) const;
    // The work the search spent below a position (0 when not in the table).
    uint32_t work(const Board& b, Colour attacker) const;

    ThreatSearch& threats();
    ProofTable& table() { return table_; }
    // The memory one searching thread holds besides the shared table.
    static size_t threadBytes();
    const ProverOptions& options() const { return options_; }

private:
    class Searcher;
    ProverOptions options_;
    ProofTable table_;
    std::vector<Searcher*> searchers_;
};

} // namespace zellmar::prover
