/*
 * Checks the text dump of proof-number trees and the append-only dump file 5_common_output.txt in
 * a temporary working directory. A three-level tree built with makeNode is dumped from its leaf
 * and from its root, and the expected text is compared layer by layer. appendToDumpFile is also
 * checked with a null text, with earlier file content present, and with a directory standing where
 * the file should be.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/colour.h"
#include "search/dump.h"
#include "search/pn_tree.h"
#include "tests/pn_helpers.h"
#include "tests/recording_reporter.h"

namespace zellmar {
namespace {

using testing::pn;
using testing::runForMove;

using testing::children;
using testing::makeNode;
using testing::ReporterScope;
using testing::TempCurrentDirectory;

constexpr const char* kHeader =
    "\n [=============== print_layer_up ================================";

TEST(DumpFile, LayersFromTheNodeUpToTheRoot) {
    ReporterScope scope;
    TempCurrentDirectory dir;
    // The root is White and prints as "or", its Black children print as "and". The two numbers
    // after the colour, here 3 and 10000, reappear in the node's dump line.
    PNNode* root = makeNode(nullptr, 7, 7, whitechess, 3, 10000);
    PNNode* a = makeNode(root, 7, 8, blackchess, 3, 2);
    makeNode(root, 14, 0, blackchess, 10000, 0)->value = kBlackLoses;
    PNNode* leaf = makeNode(a, 0, 14, whitechess, 0, 10000);
    leaf->value = kBlackWins;
    leaf->type = 0;

    // Dumping from a node prints its own line, then one line per ancestor up to the root. After
    // "||" each ancestor's line lists all of its children, so (14,0) appears on the root's line
    // although it is off the leaf's path.
    dumpLayersAbove(leaf);
    const std::string leafDump = std::string(kHeader) +
                                 "\n(0,14),type unknown,0,10000-1 "
                                 "\n(7,8),and,3,2-2 ||(0,14),type unknown,0,10000-1-> "
                                 "\n(7,7),or,3,10000-2 ||(7,8),and,3,2-2-> (14,0),and,10000,0-0-> "
                                 "\n==]";
    EXPECT_EQ(dir.dumpFile(), leafDump);

    dumpLayersAbove(root);
    // A second dump is appended after the first. Dumped from the root, the block holds only the
    // root's own line.
    EXPECT_EQ(dir.dumpFile(), leafDump + kHeader + "\n(7,7),or,3,10000-2 \n==]");
    EXPECT_TRUE(scope.reporter.boxes().empty());
    pn().nodes().releaseTree(root);
}

TEST(DumpFile, AppendsToWhatIsThereAndFailsSilently) {
    ReporterScope scope;
    TempCurrentDirectory dir;
    // A null text writes nothing and does not even create the file.
    appendToDumpFile(nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "5_common_output.txt"));
    {
        std::ofstream earlier(dir.path() / "5_common_output.txt", std::ios::binary);
        earlier << "an earlier run\n";
    }
    appendToDumpFile("one");
    appendToDumpFile("\ntwo ");
    EXPECT_EQ(dir.dumpFile(), "an earlier run\none\ntwo ");

    // A directory in the file's place: nothing written, nothing said.
    std::filesystem::remove(dir.path() / "5_common_output.txt");
    // With a directory in the file's place the append cannot open the file. The checks below
    // expect no box and no log line.
    std::filesystem::create_directory(dir.path() / "5_common_output.txt");
    appendToDumpFile("lost");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "5_common_output.txt"));
    EXPECT_TRUE(scope.reporter.boxes().empty());
    EXPECT_EQ(scope.reporter.log(), "");
}

} // namespace
} // namespace zellmar
