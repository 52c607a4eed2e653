/*
 * Tests automatic upgrading against a LoopbackServer that serves an announcement, an executable
 * and its signature. newExecutablePath is checked on its own. The Upgrade fixture runs updateCycle
 * with a scratch copy of the running program and a fake window. On success the new build is
 * installed beside the old one and started with update and the old path, and a handover note is
 * stored. On any refusal (a mismatching build, a bad or missing signature, no release key, a
 * failed download) nothing is installed or started and the user is sent to the product page. An
 * unwritable directory downloads nothing and leaves the program running.
 */
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/update/loopback_server.h"
#include "tests/update/update_test_support.h"
#include "update/auto_upgrade.h"
#include "update/build_identity.h"
#include "update/handover.h"
#include "update/settings_store.h"
#include "update/update_state.h"
#include "update/update_thread.h"

namespace zellmar::testing {
namespace {

// Server paths the update code asks for: the announcement, the new executable and its detached
// signature.
const std::string kManifest = "/soft/kota/KOTA_UPDATA.txt";
const std::string kExe = "/soft/kota/kota.exe";
const std::string kSignature = "/soft/kota/kota.exe.sig";
// Text every failure message box must show, line end included.
const std::string kFailureText = "机器人自动升级失败，请自行去官方网站升级\r\n";

TEST(NewExecutablePath, AlternatesBetweenTwoNames) {
    struct Case {
        const char* own;
        const char* next;
    };
    // A name with no trailing digit gets a 1 before its extension, a final 1 becomes 2 and a final
    // 2 becomes 1, so zellmar12 becomes zellmar11. Dots in a directory name, and a name that is
    // only .exe, are not taken as an extension.
    const Case cases[] = {
        {"/opt/kota/kota.exe", "/opt/kota/kota1.exe"},
        {"/opt/kota/kota1.exe", "/opt/kota/kota2.exe"},
        {"/opt/kota/kota2.exe", "/opt/kota/kota1.exe"},
        {"/opt/kota/zellmar", "/opt/kota/zellmar1"},
        {"/opt/kota/zellmar1", "/opt/kota/zellmar2"},
        {"/opt/kota/zellmar2", "/opt/kota/zellmar1"},
        {"/opt/kota/zellmar12", "/opt/kota/zellmar11"},
        {"/opt/v1.22/zellmar", "/opt/v1.22/zellmar1"},
        {"/opt/my app/z.bin", "/opt/my app/z1.bin"},
        {"/opt/kota/.exe", "/opt/kota/.exe1"},
        {"zellmar", "zellmar1"},
    };
    for (const Case& c : cases) EXPECT_EQ(newExecutablePath(c.own), c.next) << c.own;
}

// The running program's executable is a plain file in a scratch directory
// (with a blank in its name); the server offers the argument recorder as
// the new build. Releases are signed with the test's own key.
class Upgrade : public UpdateTest {
  protected:
    // Members are built before this body runs, so server.base() already carries the chosen port
    // when it is stored in kServerEnvironment.
    Upgrade() {
        ::setenv(kServerEnvironment, server.base().c_str(), 1);
        update.reset();
        prepareUpdateRecord(update);
        dir = scratch() + "/Zellmar Games";
        ::mkdir(dir.c_str(), 0755);
        // The old build's name; a successful upgrade installs zellmar1 beside it.
        own = dir + "/zellmar";
        writeFile(own, "the running build");
        update.setOwnPath(own);
        // A fixed identity of the usual shape; the handover note must carry it back unchanged.
        update.setBuildIdentity("00112233445566778899AABBCCDDEEFF_1234_500K_512000B");
        // The recorder's bytes are served as the new build; once started, it writes its arguments
        // to record.
        recorder = readFile(ZELLMAR_ARGUMENT_RECORDER);
        record = scratch() + "/arguments";
        ::setenv("ZELLMAR_TEST_RECORD", record.c_str(), 1);
        thread = makeUpdateThreadState(update);
        // The release key is the public half of the test key, so signatures made with key verify.
        thread.releaseKey = key.publicKey;
        clearLog();
    }
    ~Upgrade() override {
        ::unsetenv(kServerEnvironment);
        ::unsetenv("ZELLMAR_TEST_RECORD");
    }

    void announce(const std::string& version, const std::string& build) {
        // Only ver and md5_crc_size vary. The build string goes into md5_crc_size as given, so a
        // test can announce a mismatching or non-identity value such as null.
        server.serve(kManifest, {200, "<KOTA_UPDATA><ver>" + version +
                                          "</ver><c_fund>5</c_fund>"
                                          "<md5_crc_size>" +
                                          build +
                                          "</md5_crc_size>"
                                          "<message>m</message>"});
    }

    // A case of a table: a first check of the day, as if the program had just started.
    void startCase() {
        update.reset();
        update.setOwnPath(own);
        // Unlike the constructor, the server base is set on the update state directly rather than
        // through the environment variable.
        update.setUpdateServer(server.base());
        update.setToday("20240615");
        update.setUpdateRecord(defaultUpdateRecord());
        // The thread state is rebuilt after these settings, so the release key must be set on it
        // again.
        thread = makeUpdateThreadState(update);
        thread.releaseKey = key.publicKey;
        clearLog();
    }

    // A release: the announcement, the executable and its signature.
    void release(const std::string& version, const std::string& image) {
        // The announced identity is computed from the served bytes, so the download matches it;
        // the signature covers both the image and the version.
        announce(version, buildIdentityOf(bytesOf(image)));
        server.serve(kExe, {200, image});
        server.serve(kSignature, {200, key.sign(image, version)});
    }

    void expectFailurePath(const FakeUpdateWindow& shown) {
        // Exactly one message box, with the fixed text, caption and info icon.
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text, kFailureText);
        EXPECT_EQ(boxes()[0].caption, "提示:");
        EXPECT_TRUE(boxes()[0].infoIcon);
        // The product page on the same server is opened and one exit is posted.
        EXPECT_EQ(shown.openedUrls(),
                  std::vector<std::string>{server.base() + "/soft/kota/kota.htm"});
        EXPECT_EQ(shown.exitPosts(), 1);
        // Nothing may be installed or started: no new file, no partial download, no recorded
        // arguments. The old file must remain and no handover note may be stored.
        EXPECT_FALSE(fileExists(dir + "/zellmar1"));
        EXPECT_FALSE(fileExists(dir + "/zellmar1.download"));
        EXPECT_FALSE(fileExists(record));
        EXPECT_TRUE(fileExists(own));
        EXPECT_FALSE(pendingHandover().has_value());
    }

    TestReleaseKey key;
    LoopbackServer server;
    FakeUpdateWindow window;
    UpdateThreadState thread;
    std::string dir;
    std::string own;
    std::string recorder;
    std::string record;
};

TEST_F(Upgrade, TheAnnouncedBuildIsInstalledAndStartedWithTheOldPath) {
    // Version 1.22 with the recorder as its image; own is named zellmar, so the new name is
    // zellmar1.
    release("1.22", recorder);
    updateCycle(update, thread, window);

    EXPECT_EQ(logLines().back(), "Download2file ok..\r\n");
    const std::string installed = dir + "/zellmar1";
    EXPECT_EQ(readFile(installed), recorder);
    // The installed file must be executable by the current user.
    EXPECT_EQ(::access(installed.c_str(), X_OK), 0);
    EXPECT_FALSE(fileExists(installed + ".download"));
    EXPECT_EQ(window.exitPosts(), 1);
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(window.openedUrls().empty());
    // The recorder runs as its own process, so the record is waited for; it appears whole because
    // the recorder renames it into place.
    ASSERT_TRUE(waitForFile(record));
    // The new program is started with update and the old path as its two arguments.
    EXPECT_EQ(readFile(record), "update\n" + own + "\n");
    // The note that lets the new program delete the old one.
    const std::optional<PendingHandover> note = pendingHandover();
    ASSERT_TRUE(note);
    EXPECT_EQ(note->oldPath, own);
    // oldBuild and oldPid tie the note to this exact build and process.
    EXPECT_EQ(note->oldBuild, update.buildIdentity());
    EXPECT_EQ(note->oldPid, ::getpid());
}

TEST_F(Upgrade, ADownloadThatIsNotTheAnnouncedBuildIsNeverStarted) {
    struct Case {
        const char* what;
        std::string version;
        std::string announced;
        std::string served;
    };
    // Each served file is correctly signed for its version, so only the identity check can refuse
    // it. The cases are one byte too many, other bytes, no identity announced, and ten bytes,
    // which fall under the 1024-byte floor.
    const Case cases[] = {
        {"one byte more", "1.22", buildIdentityOf(bytesOf(recorder)), recorder + "x"},
        {"another file", "1.22", buildIdentityOf(bytesOf(recorder)), std::string(4096, '\x7f')},
        {"new version, no build announced", "1.23", "null", recorder},
        {"too small to be a build", "1.23", "0_0_0K_10B", "0123456789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh state, window and log for each case, so counts and log lines do not carry over.
        startCase();
        FakeUpdateWindow caseWindow;
        announce(c.version, c.announced);
        server.serve(kExe, {200, c.served});
        server.serve(kSignature, {200, key.sign(c.served, c.version)});

        updateCycle(update, thread, caseWindow);
        const std::string text = log();
        // The download itself succeeds; the refusal comes afterwards, in an AutoUpgrade line.
        EXPECT_NE(text.find("Download2file ok..\r\n"), std::string::npos);
        EXPECT_NE(text.find("AutoUpgrade:"), std::string::npos);
        expectFailurePath(caseWindow);
    }
}

TEST_F(Upgrade, AFailedDownloadSendsTheUserToTheProductPage) {
    // No executable is served, so the download gets the server's 404.
    announce("1.23", buildIdentityOf(bytesOf(recorder)));
    updateCycle(update, thread, window);
    // Exactly one request is made: a failed download is not retried.
    EXPECT_EQ(server.hits(kExe), 1);
    EXPECT_EQ(logLines().back(), "Download2file failed..\r\n");
    expectFailurePath(window);
}

// An installed copy (in /usr/bin, say) is never replaced: the log and the
// hint label say so, the product page opens, and the program plays on.
TEST_F(Upgrade, AnUnwritableDirectorySendsTheUserToTheProductPage) {
    const std::string readOnly = dir + "/read-only";
    ::mkdir(readOnly.c_str(), 0555);
    struct Case {
        const char* what;
        std::string directory;
    };
    // The own path lies under a directory that does not exist or, for non-root users, one without
    // write permission; the trailing slash matches the log line.
    std::vector<Case> cases = {{"a directory that is gone", dir + "/missing directory/"}};
    // Root may write anywhere.
    if (::geteuid() != 0) cases.push_back({"a read-only directory", readOnly + "/"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        update.reset();
        update.setOwnPath(c.directory + "zellmar");
        update.setUpdateServer(server.base());
        update.setToday("20240615");
        update.setUpdateRecord(defaultUpdateRecord());
        FakeUpdateWindow caseWindow;
        clearLog();
        announce("1.23", buildIdentityOf(bytesOf(recorder)));
        server.serve(kExe, {200, recorder});
        thread = makeUpdateThreadState(update);

        updateCycle(update, thread, caseWindow);
        // Writability is checked before any download, so the executable is never fetched.
        EXPECT_EQ(server.hits(kExe), 0) << "nothing downloaded";
        EXPECT_NE(log().find("AutoUpgrade:程序所在的目录(" + c.directory +
                             ")不可写,无法自动升级,请到主页下载新版本..\r\n"),
                  std::string::npos)
            << log();
        const std::string page = server.base() + "/soft/kota/kota.htm";
        // The hint label carries the sentence and links to the product page. That page is opened
        // once, no exit is posted and no box appears, so the program keeps running.
        EXPECT_EQ(caseWindow.hintText(),
                  "有新版本!程序所在的目录不可写,无法自动升级,点此处去主页下载!!");
        EXPECT_EQ(caseWindow.hintLink(), page);
        EXPECT_EQ(caseWindow.openedUrls(), std::vector<std::string>{page});
        EXPECT_EQ(caseWindow.exitPosts(), 0);
        EXPECT_TRUE(boxes().empty());
        // Painting keeps the sentence.
        FakeUpdateWindow painted;
        // A fresh window painted from the same update state shows the same sentence, so the
        // sentence lives in the state and not only in the window.
        ShowFundHint(update, painted);
        EXPECT_EQ(painted.hintText(), caseWindow.hintText());
    }
    ::chmod(readOnly.c_str(), 0755);
}

// The server, or whoever sits between it and us, announces a build and serves
// it; only a signature by the release key makes it start.
TEST_F(Upgrade, NothingUnsignedOrOversizedIsStarted) {
    // 23 bytes of script plus 2048 fill bytes and a newline make 2072 bytes, above the 1024-byte
    // floor, so only the signature can stop it.
    const std::string script = "#!/bin/sh\necho started\n" + std::string(2048, '#') + "\n";
    const TestReleaseKey otherKey;
    struct Case {
        const char* what;
        std::string served;
        std::optional<std::string> signature; // none: 404
        const char* line;
    };
    // Each case announces version 9.99 with the identity of the served bytes. The signatures fail
    // by key, by version (signed for 1.21), by bytes or by format, or are absent; the last case
    // exceeds kMaxExecutableSize, so the download itself fails.
    const Case cases[] = {
        {"a script without a signature", script, std::nullopt,
         "AutoUpgrade:无法下载新版本的签名,已删除下载的文件..\r\n"},
        {"signed with another key", script, otherKey.sign(script, "9.99"),
         "AutoUpgrade:新版本的签名无效,已删除下载的文件..\r\n"},
        {"signed for another version", recorder, key.sign(recorder, "1.21"),
         "AutoUpgrade:新版本的签名无效,已删除下载的文件..\r\n"},
        {"signed for another file", recorder, key.sign(recorder + "x", "9.99"),
         "AutoUpgrade:新版本的签名无效,已删除下载的文件..\r\n"},
        {"not a signature", recorder, std::string(128, 'g'),
         "AutoUpgrade:新版本的签名格式错误,已删除下载的文件..\r\n"},
        {"past the size rule", std::string(kMaxExecutableSize + 1, 'x'), std::nullopt,
         "Download2file failed..\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startCase();
        FakeUpdateWindow caseWindow;
        announce("9.99", buildIdentityOf(bytesOf(c.served)));
        server.serve(kExe, {200, c.served});
        // A case without a signature has the signature path answer 404.
        server.serve(kSignature, c.signature ? LoopbackServer::Response{200, *c.signature}
                                             : LoopbackServer::Response{404, ""});

        updateCycle(update, thread, caseWindow);
        EXPECT_NE(log().find(c.line), std::string::npos) << log();
        expectFailurePath(caseWindow);
    }
}

TEST_F(Upgrade, ABuildWithoutAReleaseKeyDownloadsNothing) {
    release("1.23", recorder);
    // Without a release key nothing can be verified, so the executable is never fetched even
    // though the release is complete.
    thread.releaseKey.reset();
    updateCycle(update, thread, window);
    EXPECT_EQ(server.hits(kExe), 0);
    EXPECT_NE(log().find("AutoUpgrade:本程序没有内置发布公钥,无法验证新版本,不自动升级..\r\n"),
              std::string::npos);
    expectFailurePath(window);
}

} // namespace
} // namespace zellmar::testing
