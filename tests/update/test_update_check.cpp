/*
 * Tests the update thread's daily check by running one update cycle at a time against a loopback
 * HTTP server, whose base address reaches the code through an environment variable. The fixture
 * builds a fresh update record, running build identity, own path and thread state carrying the
 * test's release key; calling startProgram again acts as a second start of the program. After
 * driving cycles, the tests check the server's hit counts, the thread's check state, the record's
 * check date and latest version, the log text, and the hints and exit posts the fake window
 * received. The last test runs the real thread inside a death-test child process.
 */
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>

#include "control/commands.h"
#include "core/report.h"
#include "engine/engine.h"
#include "tests/update/loopback_server.h"
#include "tests/update/update_test_support.h"
#include "update/addresses.h"
#include "update/settings_store.h"
#include "update/update_state.h"
#include "update/update_thread.h"

namespace zellmar::testing {
namespace {

// Server paths for the manifest and the download; each test counts requests to them through
// server.hits.
const std::string kManifest = "/soft/kota/KOTA_UPDATA.txt";
const std::string kExe = "/soft/kota/kota.exe";
// The build the program claims to be. A manifest naming version 1.22 with this build counts as the
// newest, as the first test shows.
const std::string kRunningBuild = "00112233445566778899AABBCCDDEEFF_1234_500K_512000B";
const std::string kNewest = "当前版本已是最新本本..\r\n";
// Frames the fetched report in the log, before and after it.
const std::string kRule = "!!!!!!!!!!!!!!\r\n";
const std::string kFetched = "today updating(成功下载到更新数据)..\r\n";

// The reply has no closing root tag, and the tests show such a reply is still accepted, while the
// malformed replies below are not.
std::string manifest(const std::string& version, const std::string& build,
                     const std::string& bounty = "88.00") {
    return "<KOTA_UPDATA><ver>" + version + "</ver><c_fund>" + bounty + "</c_fund><md5_crc_size>" +
           build + "</md5_crc_size><message>hi</message>";
}

// The update thread's cycles, run one by one on the test's thread against a
// server on loopback.
class UpdateCheck : public UpdateTest {
  protected:
    // Set before startProgram and before any cycle, so every fetch and the logged server name use
    // the loopback base; the final 1 overwrites an earlier value.
    UpdateCheck() {
        ::setenv(kServerEnvironment, server.base().c_str(), 1);
        startProgram();
    }
    // Cleared again so a later fixture in the same process starts from the state the test main
    // leaves.
    ~UpdateCheck() override { ::unsetenv(kServerEnvironment); }

    // What a start of the program does up to the update thread.
    void startProgram() {
        // Reset and re-prepared on every call, so a second call acts as a restart in the same
        // test; the second test below shows the check date still counts after it.
        update.reset();
        prepareUpdateRecord(update);
        update.setBuildIdentity(kRunningBuild);
        // Kept inside a scratch directory so nothing outside the test root is written.
        update.setOwnPath(scratch() + "/zellmar");
        thread = makeUpdateThreadState(update);
        // Assigned after the thread state is rebuilt, because rebuilding replaces the whole state,
        // key included.
        thread.releaseKey = key.publicKey;
    }
    // Changes only the check date. A past day such as "20080101" makes the next cycle fetch again.
    void lastCheckedOn(const std::string& date) {
        UpdateRecord r = update.updateRecord();
        r.lastCheckDate = date;
        update.setUpdateRecord(r);
    }

    TestReleaseKey key;
    LoopbackServer server;
    FakeUpdateWindow window;
    UpdateThreadState thread;
};

// The first cycle fetches once, logs the first-run line and the framed report, and ends at
// kCheckDecided. Further cycles neither fetch nor log.
TEST_F(UpdateCheck, FetchesOnTheFirstCycleOfANewDayOnly) {
    server.serve(kManifest, {200, manifest("1.22", kRunningBuild)});
    updateCycle(update, thread, window);
    EXPECT_EQ(server.hits(kManifest), 1);
    EXPECT_EQ(thread.checkState, kCheckDecided);
    EXPECT_EQ(log(), "make_kv58_key:第一次运行\r\n" + kRule + kFetched +
                         "挑战赏金:88.00￥\r\n提示消息:hi\r\n" + kRule + kNewest);
    // The date is stored only when a fetch succeeds; the failure test compares it with the earlier
    // record.
    EXPECT_EQ(update.updateRecord().lastCheckDate, update.today());
    EXPECT_EQ(server.hits(kExe), 0);
    EXPECT_EQ(window.exitPosts(), 0);

    clearLog();
    updateCycle(update, thread, window);
    updateCycle(update, thread, window);
    EXPECT_EQ(server.hits(kManifest), 1);
    EXPECT_EQ(log(), "");
}

// With today already recorded, the first cycle logs one line without fetching, and the second
// cycle adds nothing.
TEST_F(UpdateCheck, AlreadyCheckedTodaySaysSoOnce) {
    lastCheckedOn(update.today());
    clearLog();
    updateCycle(update, thread, window);
    updateCycle(update, thread, window);
    EXPECT_EQ(server.hits(kManifest), 0);
    EXPECT_EQ(log(), "today updated..\r\n");
}

TEST_F(UpdateCheck, StartedTwiceOnOneDayFetchesOnceAndAgainAfterTheUpdateCommand) {
    server.serve(kManifest, {200, manifest("1.22", kRunningBuild)});
    updateCycle(update, thread, window);
    startProgram();
    updateCycle(update, thread, window);
    EXPECT_EQ(server.hits(kManifest), 1);

    // The window's Update command reaches the thread through WindowServices.
    struct Window : WindowServices {
        // Only forceUpdateCheck does anything here. It is how ID_UPDATE reaches
        // requestUpdateCheck.
        explicit Window(UpdateState& state) : update(state) {}
        UpdateState& update;
        bool newGameDialog() override { return false; }
        void helpDialog() override {}
        void aboutDialog() override {}
        void endProgram() override {}
        void forceUpdateCheck() override { update.requestUpdateCheck(); }
        void resetGameClock() override {}
    } services(update);
    SilentReporter quiet;
    // onCommand needs an engine, so the engine gets its own silent reporter.
    Engine engine(quiet);
    onCommand(engine, services, ID_UPDATE);
    clearLog();
    // A requested check fetches even though today's date is already recorded, and it is used up by
    // that one cycle.
    updateCycle(update, thread, window);
    EXPECT_EQ(server.hits(kManifest), 2);
    EXPECT_NE(log().find(kFetched), std::string::npos);
    updateCycle(update, thread, window);
    EXPECT_EQ(server.hits(kManifest), 2);
}

TEST_F(UpdateCheck, FailedFetchLogsAndWaitsForTheUpdateCommand) {
    struct Case {
        const char* what;
        bool listening;
    };
    // Both cases must give the same log and state. One server answers 404, and in the other
    // nothing is listening.
    for (const Case c : {Case{"404", true}, Case{"no server", false}}) {
        SCOPED_TRACE(c.what);
        startProgram();
        lastCheckedOn("20080101");
        // Closed before serve, so the route is registered but never reached until listen below.
        if (!c.listening) server.close();
        server.serve(kManifest, {404, "gone"});
        const UpdateRecord before = update.updateRecord();
        clearLog();

        updateCycle(update, thread, window);
        EXPECT_EQ(thread.checkState, kCheckFailed);
        // The failure line names the server base followed by /kota/update, not the manifest path.
        EXPECT_EQ(log(), kRule + "connect to " + server.base() + "/kota/update failed..\r\n" +
                             "updating failed(检查更新版本失败，请检查你的网络和防火墙)..\r\n" +
                             kRule);
        EXPECT_EQ(update.updateRecord().lastCheckDate, before.lastCheckDate);
        EXPECT_EQ(update.updateRecord().latestVersion, before.latestVersion);

        clearLog();
        // Read back rather than assumed, since the 404 case has one hit and the closed server has
        // none.
        const int attempts = server.hits(kManifest);
        updateCycle(update, thread, window);
        // A failed check is not retried by later cycles; only a request starts another fetch.
        EXPECT_EQ(log(), "");
        EXPECT_EQ(server.hits(kManifest), attempts);

        server.listen();
        // A "null" build with version 1.22 is the newest, so the recovery ends without a download.
        server.serve(kManifest, {200, manifest("1.22", "null")});
        update.requestUpdateCheck();
        updateCycle(update, thread, window);
        EXPECT_EQ(server.hits(kManifest), attempts + 1);
        EXPECT_EQ(thread.checkState, kCheckDecided);
        EXPECT_EQ(update.updateRecord().lastCheckDate, update.today());
    }
}

// A "null" build does not trigger a download even though it differs from kRunningBuild.
TEST_F(UpdateCheck, Version122WithoutABuildIsTheNewest) {
    server.serve(kManifest, {200, manifest("1.22", "null")});
    updateCycle(update, thread, window);
    EXPECT_EQ(logLines().back(), kNewest);
    EXPECT_EQ(server.hits(kExe), 0);
    EXPECT_EQ(window.exitPosts(), 0);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(UpdateCheck, AnotherVersionOrBuildStartsTheDownload) {
    // Nothing is served at the download path, so each one fails and ends the program.
    const std::string manifests[] = {
        manifest("1.23", "null"),
        manifest("1.22", "FFEEDDCCBBAA99887766554433221100_1234_500K_512000B"),
    };
    // The server and the window outlive each pass of the loop, so hit counts and exit posts
    // accumulate: 1 after the first manifest, 2 after the second.
    int downloads = 0;
    for (const std::string& text : manifests) {
        SCOPED_TRACE(text);
        startProgram();
        lastCheckedOn("20080101");
        UpdateRecord r = update.updateRecord();
        r.latestVersion = "1.20";
        update.setUpdateRecord(r);
        server.serve(kManifest, {200, text});
        clearLog();
        updateCycle(update, thread, window);
        EXPECT_EQ(server.hits(kExe), ++downloads);
        // No file is served at kExe, so the download fails and the program is told to exit.
        EXPECT_EQ(logLines().back(), "Download2file failed..\r\n");
        EXPECT_EQ(window.exitPosts(), downloads);
    }
}

// Even with the first-run version 1.20 in the record, which differs from this
// program's: a reply that is not a manifest announces nothing.
TEST_F(UpdateCheck, AReplyThatIsNotAManifestChangesNothingAndTheProgramRunsOn) {
    // Replies rejected as malformed: a missing root tag, an HTML page, a cut-off tag, and a
    // repeated version tag.
    const std::string replies[] = {
        "<ver>1.23</ver><c_fund>1</c_fund>",
        "<html><body>Welcome to nginx!</body></html>",
        "<KOTA_UPDATA><ver>1.23</ver><c_fund>99",
        "<KOTA_UPDATA><ver>1.23</ver><ver>1.24</ver>",
    };
    for (const std::string& reply : replies) {
        SCOPED_TRACE(reply);
        startProgram();
        lastCheckedOn("20080101");
        const UpdateRecord before = update.updateRecord();
        server.serve(kManifest, {200, reply});
        clearLog();

        updateCycle(update, thread, window);
        EXPECT_NE(log().find("内部错误，下载到的更新数据格式错误"), std::string::npos) << log();
        EXPECT_EQ(logLines().back(), kRule);
        // The check ends decided rather than failed, and the record's date and version stay as
        // they were.
        EXPECT_EQ(thread.checkState, kCheckDecided);
        EXPECT_EQ(update.updateRecord().latestVersion, before.latestVersion);
        EXPECT_EQ(update.updateRecord().lastCheckDate, before.lastCheckDate);
        EXPECT_EQ(server.hits(kExe), 0);
        EXPECT_EQ(window.exitPosts(), 0);
        EXPECT_TRUE(boxes().empty());
    }
}

// The bounty text, comma included, goes into the hint unchanged. The link is the server base plus
// the product page path.
TEST_F(UpdateCheck, HintShowsTheBountyAndLinksTheProductPage) {
    server.serve(kManifest, {200, manifest("1.22", "null", "1,000.50")});
    updateCycle(update, thread, window);
    EXPECT_EQ(window.hintText(),
              "用户最先执白击败Zellmar可以获得悬赏金1,000.50￥!!点此处查看详情!!");
    EXPECT_EQ(window.hintLink(), server.base() + "/soft/kota/kota.htm");
}

// Without a manifest buffer the fetch fails before any request is sent: zero hits and
// kCheckFailed.
TEST_F(UpdateCheck, WithoutAManifestBufferEveryFetchFails) {
    server.serve(kManifest, {200, manifest("1.22", "null")});
    thread.manifest.reset();
    updateCycle(update, thread, window);
    EXPECT_EQ(thread.checkState, kCheckFailed);
    EXPECT_EQ(server.hits(kManifest), 0);
}

// The thread lives until its process ends, so it runs in a child process.
void runThreadUntilTheFirstHint(UpdateState& update, FakeUpdateWindow& window,
                                LoopbackServer& server) {
    // Exit code 2 tells the parent the thread could not start. The hint is then polled every 5 ms.
    if (!startUpdateThread(update, window)) std::_Exit(2);
    // The hint is set at the end of the first cycle.
    while (window.hintText().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool ok =
        server.hits(kManifest) == 1 && window.hintText().find("7.00") != std::string::npos;
    // _Exit runs no destructors, so the test root is removed by hand first.
    removeTestRoot();
    std::_Exit(ok ? 0 : 1);
}

TEST_F(UpdateCheck, TheThreadRunsCyclesOnItsOwn) {
    server.serve(kManifest, {200, manifest("1.22", "null", "7.00")});
    // EXPECT_EXIT runs the function in a child process, and the empty pattern accepts any stderr
    // output.
    EXPECT_EXIT(runThreadUntilTheFirstHint(update, window, server), ::testing::ExitedWithCode(0),
                "");
}

} // namespace
} // namespace zellmar::testing
