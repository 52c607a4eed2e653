/*
 * Tests the new program's side of an upgrade. It covers reading update and the old path from the
 * arguments and deciding which old path may be deleted. It checks that deletion waits first for
 * the old instance and then for its process. A stored pending note must match the argument's
 * spelling, be fresh and still carry the file's build identity. The instance probe is tested
 * against a QLocalServer.
 */
#include <QLocalServer>
#include <QString>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/update/update_test_support.h"
#include "update/build_identity.h"
#include "update/handover.h"
#include "update/instance_probe.h"
#include "update/settings_store.h"

namespace zellmar::testing {
namespace {

TEST(Handover, OnlyTheWordAfterTheProgramAsksForIt) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<std::string> oldPath;
    };
    // Only an exact, case-sensitive update as the second argument counts, and a path must follow
    // it. Further arguments are joined with single blanks, so /opt/my and games/zellmar give
    // "/opt/my games/zellmar". An update inside the program's own path means nothing.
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
    // Allowed: a regular file in the running executable's directory, also when reached through
    // sub/... Refused: another directory, a symlink even to a regular file, a folder, a missing
    // file, the running executable under either spelling, and the empty path.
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

// A program file of at least 1,024 bytes, so that it has a build identity.
void writeProgram(const std::string& path, char fill) {
    // 2048 bytes stay above the 1024-byte floor.
    writeFile(path, std::string(2048, fill));
}

PendingHandover noteFor(const std::string& oldPath, int64_t pid = 0) {
    // The identity is taken from the file as it is now, so rewriting the file later leaves the
    // note mismatched; the start time is the present.
    return {oldPath, identifyExecutable(oldPath).identity, pid,
            static_cast<int64_t>(std::time(nullptr))};
}

TEST_F(HandoverFiles, WaitsForTheOldInstanceThenDeletesItsExecutable) {
    const std::string dir = scratch();
    const std::string own = dir + "/zellmar1";
    const std::string old = dir + "/zellmar";
    writeProgram(own, 'n');
    writeProgram(old, 'o');
    int probes = 0;
    bool presentWhileRunning = true;
    // The probe reports the old instance on its first two calls and not on the third, so exactly
    // three probes happen, each while the old file still exists.
    completeHandover(noteFor(old), own, [&] {
        presentWhileRunning = presentWhileRunning && fileExists(old);
        return ++probes < 3;
    });
    EXPECT_EQ(probes, 3);
    EXPECT_TRUE(presentWhileRunning);
    EXPECT_FALSE(fileExists(old));
    EXPECT_TRUE(fileExists(own));
}

// The old program's window may be gone before its process has ended.
TEST_F(HandoverFiles, WaitsUntilTheOldProcessHasEnded) {
    const std::string dir = scratch();
    const std::string own = dir + "/zellmar1";
    const std::string old = dir + "/zellmar";
    writeProgram(own, 'n');
    // A copy of sleep under the old name gives a real process running that file.
    writeFile(old, readFile("/bin/sleep"));
    ::chmod(old.c_str(), 0755);
    char* const arguments[] = {const_cast<char*>(old.c_str()), const_cast<char*>("0.5"), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, old.c_str(), nullptr, nullptr, arguments, environ), 0);
    EXPECT_TRUE(processRuns(pid, old));

    // The probe reports no instance at once, so only the process check can make completeHandover
    // wait.
    completeHandover(noteFor(old, pid), own, [] { return false; });
    int status = 0;
    // WNOHANG returning pid shows the child had already exited when completeHandover returned.
    EXPECT_EQ(::waitpid(pid, &status, WNOHANG), pid) << "deleted while the old program ran";
    EXPECT_FALSE(fileExists(old));
}

// "update FILE" started by hand, or with a note that is not for FILE, deletes nothing.
TEST_F(HandoverFiles, OnlyTheNotedHandOverDeletes) {
    const auto now = static_cast<int64_t>(std::time(nullptr));
    struct Case {
        const char* what;
        std::function<std::optional<PendingHandover>(const std::string& dir)> note;
        std::string argument; // after "update", relative to the directory
        bool deleted;
        bool noteLeft;
    };
    // Deletion needs a stored note for the same spelling of the path, younger than
    // kHandoverLifetimeSeconds, whose build identity still matches the file. A note for another
    // file or spelling stays stored, a stale or mismatching note is dropped, and a used note is
    // cleared.
    const Case cases[] = {
        {"no note", [](const std::string&) { return std::nullopt; }, "/zellmar", false, false},
        {"the noted hand-over", [](const std::string& d) { return noteFor(d + "/zellmar"); },
         "/zellmar", true, false},
        {"a note for another file", [](const std::string& d) { return noteFor(d + "/other"); },
         "/zellmar", false, true},
        {"the same file by another name",
         [](const std::string& d) { return noteFor(d + "/zellmar"); }, "/sub/../zellmar", false,
         true},
        {"a stale note",
         [now](const std::string& d) {
             PendingHandover note = noteFor(d + "/zellmar");
             note.startedAt = now - kHandoverLifetimeSeconds - 1;
             return note;
         },
         "/zellmar", false, false},
        {"the file is no longer the noted build",
         [](const std::string& d) {
             PendingHandover note = noteFor(d + "/zellmar");
             writeFile(d + "/zellmar", "notes.txt: mine, keep\n");
             return note;
         },
         "/zellmar", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = scratch();
        ::mkdir((dir + "/sub").c_str(), 0755);
        writeProgram(dir + "/zellmar1", 'n');
        writeProgram(dir + "/zellmar", 'o');
        writeProgram(dir + "/other", 'p');
        // The note store is shared, so each case starts without the previous case's note.
        clearPendingHandover();
        if (const std::optional<PendingHandover> note = c.note(dir)) storePendingHandover(*note);

        // runHandover reports true for every one of these update invocations, whether it deletes
        // or not.
        EXPECT_TRUE(runHandover({dir + "/zellmar1", "update", dir + c.argument}, dir + "/zellmar1",
                                [] { return false; }));
        EXPECT_EQ(fileExists(dir + "/zellmar"), !c.deleted);
        // The file beside the old one is never touched.
        EXPECT_TRUE(fileExists(dir + "/other"));
        EXPECT_EQ(pendingHandover().has_value(), c.noteLeft);
    }
}

TEST_F(HandoverFiles, RefusedPathsSurvive) {
    const std::string dir = scratch();
    const std::string other = scratch();
    writeProgram(dir + "/zellmar1", 'n');
    writeProgram(other + "/precious", 'k');
    // The note names a file outside the running executable's directory, so the directory rule
    // refuses it.
    completeHandover(noteFor(other + "/precious"), dir + "/zellmar1", [] { return false; });
    EXPECT_TRUE(fileExists(other + "/precious"));
}

TEST(InstanceProbe, SeesAListeningInstanceOnly) {
    // The process id keeps the name apart from other test runs.
    const std::string name = "zellmar-probe-test-" + std::to_string(::getpid());
    EXPECT_FALSE(instanceListening(name));
    {
        QLocalServer server;
        ASSERT_TRUE(server.listen(QString::fromStdString(name)));
        EXPECT_TRUE(instanceListening(name));
    }
    // Once the server is destroyed at the end of the block, the name no longer answers.
    EXPECT_FALSE(instanceListening(name));
}

} // namespace
} // namespace zellmar::testing
