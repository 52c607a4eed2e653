#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/colour.h"
#include "engine/engine.h"
#include "search/move_policy.h"
#include "search/proof_number_search.h"
#include "tests/recording_reporter.h"

namespace zellmar::testing {

// The proof-number search of the test's engine, which the tests drive step by step.
inline ProofNumberSearch& pn() {
    return engine().proofSearch();
}

// A run of the game's search for the computer's move (ranking, progress
// lines, the time-out), or as the solve command runs it.
inline void runForMove(bool forMove) {
    pn().setRun(engine().searchRun(forMove));
}

// Lifts the node budget and clears the run and the job's clock at the end of a test.
struct SearchScope {
    ~SearchScope() {
        pn().nodes().setBudget(0);
        pn().setRun(engine().searchRun(false));
        engine().jobSeconds() = 0;
        engine().progressRequest() = 0;
    }
};

// Runs the test in a fresh empty directory, for the dump file.
class TempCurrentDirectory {
  public:
    TempCurrentDirectory() : old_(std::filesystem::current_path()) {
        char pattern[] = "/tmp/zellmar-pn-XXXXXX";
        dir_ = mkdtemp(pattern);
        std::filesystem::current_path(dir_);
    }
    ~TempCurrentDirectory() {
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path path() const { return dir_; }
    std::string dumpFile() const {
        std::ifstream in(dir_ / "5_common_output.txt", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

  private:
    std::filesystem::path old_;
    std::filesystem::path dir_;
};

// Lets the search make a few steps and then stops it as the user would:
// every ranking with the one-second tick set shows a progress line, and the
// limit-th line sets `stop` instead of arming the next tick.
class StepLimiter : public RecordingReporter {
  public:
    explicit StepLimiter(int progressLines) : limit_(progressLines) {}
    void setHint(std::string_view text) override {
        RecordingReporter::setHint(text);
        if (text.empty()) return;
        if (++lines_ >= limit_)
            engine().stopRequest() = 1;
        else
            engine().progressRequest() = 1;
    }
    // A new job: the tick armed, the stop cleared, the line count restarted.
    void startJob(int progressLines) {
        limit_ = progressLines;
        lines_ = 0;
        engine().stopRequest() = 0;
        engine().progressRequest() = 1;
    }

  private:
    int limit_;
    int lines_ = 0;
};

// A hand-made node under parent (null for a root), appended to its children.
inline PNNode* makeNode(PNNode* parent, int x, int y, int colour, int proof = 1, int disproof = 1) {
    PNNode* n = pn().nodes().allocate();
    n->x = static_cast<int8_t>(x);
    n->y = static_cast<int8_t>(y);
    n->colour = static_cast<int8_t>(colour);
    n->type = colour == whitechess ? kOrNode : kAndNode;
    n->proof = proof;
    n->disproof = disproof;
    n->value = kUnsettled;
    n->evaluated = 1;
    n->subtreeSize = 1;
    n->parent = parent;
    if (parent) {
        PNNode** link = &parent->child;
        while (*link) link = &(*link)->next;
        *link = n;
        parent->expanded = true;
    }
    return n;
}

inline std::vector<PNNode*> children(const PNNode* node) {
    std::vector<PNNode*> out;
    for (PNNode* p = node->child; p; p = p->next) out.push_back(p);
    return out;
}

// Checks what must hold for every node of a grown tree; gives the node count.
inline uint32_t expectSoundTree(const PNNode* node) {
    uint32_t count = 1;
    if (!node->expanded) {
        EXPECT_EQ(node->child, nullptr);
        const int p = node->value == kBlackWins ? 0 : node->value == kBlackLoses ? kInfinity : 1;
        const int d = node->value == kBlackLoses ? 0 : node->value == kBlackWins ? kInfinity : 1;
        EXPECT_EQ(node->proof, p);
        EXPECT_EQ(node->disproof, d);
        EXPECT_EQ(node->subtreeSize, 1u);
        return count;
    }
    EXPECT_TRUE(node->value == kUnsettled || node->parent == nullptr);
    int minProof = kInfinity + 1, minDisproof = kInfinity + 1;
    long sumProof = 0, sumDisproof = 0;
    for (const PNNode* c : children(node)) {
        EXPECT_EQ(c->parent, node);
        EXPECT_EQ(c->colour, OPPOSE(node->colour));
        EXPECT_EQ(c->type, node->type == kOrNode ? kAndNode : kOrNode);
        EXPECT_EQ(game().position.cell(c->x, c->y), 0) << "a child on an occupied point";
        count += expectSoundTree(c);
        minProof = std::min(minProof, c->proof);
        minDisproof = std::min(minDisproof, c->disproof);
        sumProof += c->disproof == 0 ? kInfinity : c->proof;
        sumDisproof += c->proof == 0 ? kInfinity : c->disproof;
    }
    const int sp = static_cast<int>(std::min<long>(sumProof, kInfinity));
    const int sd = static_cast<int>(std::min<long>(sumDisproof, kInfinity));
    EXPECT_EQ(node->proof, node->type == kOrNode ? minProof : sp);
    EXPECT_EQ(node->disproof, node->type == kOrNode ? sd : minDisproof);
    EXPECT_EQ(node->subtreeSize, count);
    return count;
}

} // namespace zellmar::testing
