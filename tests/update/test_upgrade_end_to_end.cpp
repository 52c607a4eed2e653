#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "tests/update/loopback_server.h"
#include "tests/update/release_key_patch.h"
#include "tests/update/update_test_support.h"
#include "update/build_identity.h"

namespace zellmar::testing {
namespace {

bool waitForText(const std::string& path, const std::string& text) {
    using namespace std::chrono;
    const auto limit = steady_clock::now() + seconds(60);
    while (readFile(path).find(text) == std::string::npos) {
        if (steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(milliseconds(20));
    }
    return true;
}

using EndToEnd = UpdateTest;

// The program (update_host, a headless start-up, given the test's release
// key) runs from a directory with a blank in its name; the server announces,
// serves and signs the same program with a few bytes appended, which is
// another build that still runs.
TEST_F(EndToEnd, AnnouncedBuildIsDownloadedStartedAndTakesOver) {
    const std::string dir = scratch() + "/Zellmar Games";
    const std::string logs = scratch();
    ::mkdir(dir.c_str(), 0755);
    const TestReleaseKey key;
    const std::string current = withReleaseKey(readFile(ZELLMAR_UPDATE_HOST), key.publicKey);
    ASSERT_FALSE(current.empty()) << "update_host holds no release key slot";
    const std::string next = current + std::string(64, '\0') + "another build";
    ASSERT_LE(next.size(), kMaxExecutableSize) << "update_host grew past the size rule";
    const std::string old = dir + "/zellmar";
    writeFile(old, current);
    ::chmod(old.c_str(), 0755);

    LoopbackServer server;
    server.serve("/soft/kota/KOTA_UPDATA.txt",
                 {200, "<KOTA_UPDATA><ver>1.22</ver><c_fund>66.00</c_fund><md5_crc_size>" +
                           buildIdentityOf(bytesOf(next)) +
                           "</md5_crc_size><message>升级测试</message></KOTA_UPDATA>"});
    server.serve("/soft/kota/kota.exe", {200, next});
    server.serve("/soft/kota/kota.exe.sig", {200, key.sign(next, "1.22")});

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(scratch()));
    environment.insert("ZELLMAR_UPDATE_SERVER", QString::fromStdString(server.base()));
    const QString instance = QString("zellmar-e2e-%1").arg(static_cast<qint64>(::getpid()));
    environment.insert("ZELLMAR_TEST_INSTANCE", instance);
    environment.insert("ZELLMAR_TEST_LOG_DIR", QString::fromStdString(logs));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QString::fromStdString(old), {});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    const std::string oldLog = readFile(logs + "/zellmar.log");
    for (const char* line :
         {"make_kv58_key:第一次运行\r\n", "today updating(成功下载到更新数据)..\r\n",
          "挑战赏金:66.00￥\r\n提示消息:升级测试\r\n", "Download2file ok..\r\n",
          "WM_USER_EXIT:退出\r\n"})
        EXPECT_NE(oldLog.find(line), std::string::npos) << line << "\n" << oldLog;

    // The new instance waits for the old one, deletes it and starts; on the
    // same day it does not fetch the manifest again.
    const std::string newLog = logs + "/zellmar1.log";
    ASSERT_TRUE(waitForText(newLog, "started normally\r\n")) << readFile(newLog);
    EXPECT_EQ(readFile(newLog), "handover done\r\ntoday updated..\r\nstarted normally\r\n");
    EXPECT_FALSE(fileExists(old));
    EXPECT_EQ(readFile(dir + "/zellmar1"), next);
    EXPECT_EQ(server.hits("/soft/kota/KOTA_UPDATA.txt"), 1);
    EXPECT_EQ(server.hits("/soft/kota/kota.exe"), 1);
    // The hosts end with _exit, which leaves their instance socket behind.
    ::unlink((QDir::tempPath() + "/" + instance).toLocal8Bit().constData());
}

} // namespace
} // namespace zellmar::testing
