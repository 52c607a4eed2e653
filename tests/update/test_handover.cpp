#include <QLocalServer>
#include <QString>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/update/update_test_support.h"
#include "update/handover.h"
#include "update/instance_probe.h"

namespace zellmar::testing {
namespace {

TEST(Handover, OnlyTheWordAfterTheProgramAsksForIt) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<std::string> oldPath;
    };
    const Case cases[] = {
        {{"/opt/z/zellmar1"}, std::nullopt},
        {{"/opt/z/zellmar1", "update", "/opt/z/zellmar"}, "/opt/z/zellmar"},
        {{"/opt/z/zellmar1", "update", "/opt/my games/zellmar"}, "/opt/my games/zellmar"},
        {{"/opt/z/zellmar1", "update", "/opt/my", "games/zellmar"}, "/opt/my games/zellmar"},
        {{"/opt/update/zellmar"}, std::nullopt},
        {{"/opt/update/zellmar", "/opt/update/x"}, std::nullopt},
        {{"/opt/z/zellmar1", "update"}, std::nullopt},
        {{"/opt/z/zellmar1", "Update", "/opt/z/zellmar"}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(handoverOldPath(c.arguments), c.oldPath) << c.arguments[0];
}

using HandoverFiles = UpdateTest;

TEST_F(HandoverFiles, DeletesOnlyARegularFileBesideTheRunningExecutable) {
    const std::string dir = scratch();
    const std::string other = scratch();
    const std::string own = dir + "/zellmar1";
    writeFile(own, "new");
    writeFile(dir + "/zellmar", "old");
    writeFile(other + "/zellmar", "elsewhere");
    ::mkdir((dir + "/folder").c_str(), 0755);
    ::symlink((other + "/zellmar").c_str(), (dir + "/link").c_str());
    ::mkdir((dir + "/sub").c_str(), 0755);

    struct Case {
        std::string oldPath;
        bool allowed;
    };
    const Case cases[] = {
        {dir + "/zellmar", true},
        {dir + "/sub/../zellmar", true},
        {other + "/zellmar", false},
        {dir + "/link", false},
        {dir + "/folder", false},
        {dir + "/missing", false},
        {own, false},
        {dir + "/./zellmar1", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mayDeleteOldExecutable(c.oldPath, own), c.allowed) << c.oldPath;
}

TEST_F(HandoverFiles, WaitsForTheOldInstanceThenDeletesItsExecutable) {
    const std::string dir = scratch();
    const std::string own = dir + "/zellmar1";
    const std::string old = dir + "/zellmar";
    writeFile(own, "new");
    writeFile(old, "old");
    int probes = 0;
    bool presentWhileRunning = true;
    completeHandover(old, own, [&] {
        presentWhileRunning = presentWhileRunning && fileExists(old);
        return ++probes < 3;
    });
    EXPECT_EQ(probes, 3);
    EXPECT_TRUE(presentWhileRunning);
    EXPECT_FALSE(fileExists(old));
    EXPECT_TRUE(fileExists(own));
}

TEST_F(HandoverFiles, RefusedPathsSurvive) {
    const std::string dir = scratch();
    const std::string other = scratch();
    writeFile(dir + "/zellmar1", "new");
    writeFile(other + "/precious", "keep");
    completeHandover(other + "/precious", dir + "/zellmar1", [] { return false; });
    EXPECT_TRUE(fileExists(other + "/precious"));
}

TEST(InstanceProbe, SeesAListeningInstanceOnly) {
    const std::string name = "zellmar-probe-test-" + std::to_string(::getpid());
    EXPECT_FALSE(instanceListening(name));
    {
        QLocalServer server;
        ASSERT_TRUE(server.listen(QString::fromStdString(name)));
        EXPECT_TRUE(instanceListening(name));
    }
    EXPECT_FALSE(instanceListening(name));
}

} // namespace
} // namespace zellmar::testing
