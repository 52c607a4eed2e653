#pragma once

#include <atomic>
#include <cstdint>

#include "core/position.h"
#include "search/pn_tree.h"

// The time-limited proof-number search for the position after its last move.
// Its tree is kept from one search to the next: when the game went on along
// it, the next search starts from the node of the new last move.
namespace zellmar {

// The clock of the running job as the search sees it: whole seconds since the
// job (or the last search in it) began, and a request for a progress line that
// the clock raises every second.
struct JobClock {
    std::atomic<int32_t>* seconds = nullptr;
    std::atomic<int32_t>* tick = nullptr;
};

// How one search may run.
struct ProofSearchRun {
    // Ends the search; the time-out sets it, so that what follows in the same
    // job ends too. The threat searches of its win checks yield to it.
    std::atomic<int32_t>* stop = nullptr;
    const std::atomic<bool>* abortThreats = nullptr;
    // A search for the computer's move: it ranks the root's children as it
    // goes, shows its progress in the hint box at each tick of the clock, and
    // writes the ranking to the log at its end.
    bool forMove = false;
    // Seconds of the job's clock after which the search stops; -1 for none.
    int timeLimit = -1;
    JobClock clock;
    // The search also ends once its tree holds this many nodes, so that a run
    // depends on the position alone and not on the clock (0: no such limit).
    uint32_t nodeLimit = 0;
    int width = 30; // of the candidate selection
};

// The root's child with the highest ranking key for the side to move.
struct BestChild {
    int key = 0;
    int proof = 0;
    int disproof = 0;
    int x = -1; // off the board until a search ranked the root
    int y = -1;
};

class ProofNumberSearch {
  public:
    // The search plays its trial stones on `pos`, the game's position, and
    // lifts them again; it reports to `report`.
    ProofNumberSearch(Position& pos, Reporter& report) : pos_(pos), report_(report) {}
    ~ProofNumberSearch() { releaseTree(); }
    ProofNumberSearch(const ProofNumberSearch&) = delete;
    ProofNumberSearch& operator=(const ProofNumberSearch&) = delete;

    // Searches the position after the last move, `colour` to move, reusing
    // the kept tree when the game went on along it: kBlackWins, kBlackLoses
    // or kUnsettled.
    int solve(int colour, const ProofSearchRun& run);

    // Releases the kept tree, so that the next search starts afresh.
    void releaseTree();
    // As made: no tree, no run, memory not yet exhausted.
    void reset();

    // What the last search left: its tree, its size, the root's best child
    // (ranked at the end of every search), whether memory ran out.
    const PNNode* keptRoot() const { return keptRoot_; }
    int keptStep() const { return keptStep_; }
    uint32_t treeNodes() const { return treeNodes_; }
    const BestChild& best() const { return best_; }
    void clearBest() { best_ = BestChild{}; }
    bool memoryOk() const { return memoryOk_; }
    void resetMemoryFlag() { memoryOk_ = true; }
    // Node evaluations since the search was made, for measuring its speed.
    uint64_t evaluations() const { return evaluations_; }
    NodePool& nodes() { return pool_; }

    // The steps of a search, one by one.
    // Grows the tree from root until it is settled, stopped, out of memory or
    // stuck; the root's value holds the result.
    void search(PNNode* root);
    PNNode* selectMostProving(PNNode* root);
    // The number of children made: 0 when the expansion failed, kNoMoveLeft
    // when the mover has no move, so that nothing more can be done there.
    static constexpr int kNoMoveLeft = -1;
    int develop(PNNode* node);
    void updateAncestors(PNNode* node, int added);
    PNNode* addChild(int x, int y, PNNode* previous, PNNode* parent);
    // Expands the node into the mover's candidate moves; false when the mover
    // has no move at all (the board is full, or every free point is forbidden
    // to Black): an end of the game, which leaves the node unexpanded without
    // a consistency report.
    bool generateChildren(PNNode* node);
    void evaluate(PNNode* node);
    // Ranks the root's children by the side to move's key, the better-valued
    // on equal keys, and keeps the best.
    void rankRoot(const PNNode* root);
    // After each step and at the end of a search whose root has children: a
    // search for a move ranks them, shows a progress line when the clock
    // asks for one and the ranking in the log at the end (`final`), any other
    // search ranks them at the end; then the time limit.
    void reportProgress(PNNode* root, bool final);
    // The node of the kept tree for the moves `step`..moveCount of the game,
    // from `node` and its brothers; `found` once they are all matched.
    PNNode* findRoot(PNNode* node, PNNode* found, int step);
    bool keptMovesMatch() const;
    void keepMoves();
    // For tests and benchmarks that build a tree by hand.
    void adoptTree(PNNode* root, int step);
    void setRun(const ProofSearchRun& run) { run_ = run; }
    void setTreeNodes(uint32_t nodes) { treeNodes_ = nodes; }
    void setRootNumbers(int proof, int disproof) {
        rootProof_ = proof;
        rootDisproof_ = disproof;
    }

  private:
    bool stopRequested() const;
    bool turnMatchesRoot(const PNNode* root) const;
    void setStone(const PNNode* node, uint8_t content);
    void clearPath(const PNNode* node);
    PNNode* reuseKeptTree();
    PNNode* freshRoot(int colour);
    void cutFromParent(PNNode* node);

    Position& pos_;
    Reporter& report_;
    NodePool pool_;
    ProofSearchRun run_;
    PNNode* keptRoot_ = nullptr;
    int keptStep_ = 0;                     // the move count at the kept root
    MoveRecord keptMoves_[kMoveListSize]{}; // the moves that led to it
    uint32_t treeNodes_ = 0;
    bool memoryOk_ = true;
    int rootProof_ = 0;
    int rootDisproof_ = 0;
    BestChild best_;
    struct RankedChild {
        int32_t key;
        int32_t proof;
        int32_t disproof;
        int8_t x;
        int8_t y;
    };
    // Every child stands on its own empty point, so there are at most 225.
    RankedChild ranking_[kBoardSize * kBoardSize];
    int rankedCount_ = 0;
    uint64_t evaluations_ = 0;
};

} // namespace zellmar
