#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <thread>

#include "control/commands.h"
#include "core/colour.h"
#include "engine/engine.h"
#include "tests/ui/ui_suites.h"
#include "tests/ui/ui_test_support.h"
#include "tests/update/loopback_server.h"
#include "ui/log_view.h"
#include "ui/main_window.h"
#include "ui/single_instance.h"
#include "ui/update_bridge.h"
#include "update/build_identity.h"
#include "update/settings_store.h"
#include "update/update_thread.h"

namespace {
// Only while set, the update thread's manifest buffer cannot be had.
std::atomic<bool> refuseManifestBuffer{false};
} // namespace

// The update allocates its manifest buffer with the non-throwing new[]; the
// replacement lets a test make exactly that allocation fail.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (refuseManifestBuffer && size == zellmar::kManifestBufferSize) return nullptr;
    return std::malloc(size ? size : 1);
}

namespace zellmar::ui::testing {

namespace {

using zellmar::testing::LoopbackServer;

constexpr const char* kManifestPath = "/soft/kota/KOTA_UPDATA.txt";
const QString kNewest = QString::fromUtf8("当前版本已是最新本本..\n");
const QString kFetchFailed =
    QString::fromUtf8("updating failed(检查更新版本失败，请检查你的网络和防火墙)..\n");

std::string bountySentence(const char* bounty) {
    return std::string("用户最先执白击败Zellmar可以获得悬赏金") + bounty + "￥!!点此处查看详情!!";
}

// The program's surroundings for one suite: settings and the instance socket
// in a temporary home, a manifest server on loopback announcing no new build,
// and the main window with the bridge installed. The update thread started by
// the window lives as long as the process, so each suite starts it once.
class WindowWithUpdate {
  public:
    bool prepare() {
        if (!home_.isValid()) return false;
        // Before anything reads them: QSettings keeps the first location it finds.
        qputenv("XDG_CONFIG_HOME", home_.path().toLocal8Bit());
        qputenv("TMPDIR", home_.path().toLocal8Bit());
        qputenv("ZELLMAR_UPDATE_SERVER", QByteArray::fromStdString(server.base()));
        server.serve(kManifestPath, {200, "<KOTA_UPDATA><ver>1.22</ver><c_fund>12.34</c_fund>"
                                          "<md5_crc_size>null</md5_crc_size>"
                                          "<message>桥接</message></KOTA_UPDATA>"});
        window = new MainWindow(&bridge);
        window->setMessageBoxFn([this](QWidget*, const QString& text, const QString& caption,
                                       bool) { boxes << caption + "|" + text; });
        return true;
    }
    bool settingsAreInTheTemporaryHome() const {
        return QFile::exists(home_.filePath(QStringLiteral("zellmar/zellmar.conf")));
    }
    QString log() const { return window->logView()->toPlainText(); }

    LoopbackServer server;
    UpdateBridge bridge;
    MainWindow* window = nullptr; // never destroyed: the update thread uses it
    QStringList boxes;

  private:
    QTemporaryDir home_;
};

// The test functions run in a process of their own; the update thread is
// still running when they end, so the process ends without destructors.
[[noreturn]] void endSuite(int result) {
    std::fflush(nullptr);
    std::_Exit(result);
}

// Records the addresses the desktop is asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
  public:
    QStringList opened;
    Q_INVOKABLE void open(const QUrl& url) { opened << url.toString(); }
};

} // namespace

class UpdateBridgeTest : public QObject {
    Q_OBJECT

  private:
    WindowWithUpdate app_;

  private slots:
    void initTestCase() {
        QVERIFY(app_.prepare());
        QVERIFY(app_.window->OnInitDialog());
        QVERIFY(app_.settingsAreInTheTemporaryHome());
    }

    void theUpdateThreadFillsTheHintLabel() {
        LinkLabel& hint = app_.window->hintLabel();
        const std::string page = app_.server.base() + "/soft/kota/kota.htm";
        QVERIFY(spinUntil([&] { return hint.text() == bountySentence("12.34"); }, 10000));
        QCOMPARE(hint.link(), page);
        QCOMPARE(hint.control(), app_.window->hintLabelControl());
        QVERIFY2(app_.log().contains(kNewest), qPrintable(app_.log()));
        QCOMPARE(app_.server.hits(kManifestPath), 1);

        // A paint sets the same sentence on the label it draws.
        LinkLabel painted;
        app_.bridge.showFundHint(painted);
        QCOMPARE(painted.text(), bountySentence("12.34"));
        QCOMPARE(painted.link(), page);
    }

    void theUpdateCommandFetchesAgain() {
        QVERIFY(spinUntil([&] { return app_.server.hits(kManifestPath) == 1; }, 10000));
        app_.window->command(ID_UPDATE);
        QVERIFY(spinUntil([&] { return app_.server.hits(kManifestPath) == 2; }, 10000));
        QVERIFY(spinUntil([&] { return app_.log().count(kNewest) == 2; }, 10000));
    }

    void theProductPageOpensOnlyAsAWebPage() {
        UrlRecorder recorder;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
        std::thread update([&] {
            app_.bridge.openUrl("file:///etc/passwd");
            app_.bridge.openUrl("http://127.0.0.1:1/soft/kota/kota.htm");
        });
        update.join();
        // Both requests are handled in order on the window thread.
        QVERIFY(spinUntil([&] { return !recorder.opened.isEmpty(); }, 5000));
        QCOMPARE(recorder.opened, QStringList{"http://127.0.0.1:1/soft/kota/kota.htm"});
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }

    // The new program waits on the socket of the window's single-instance
    // check. Its probes are no requests to show the old window, and the old
    // instance keeps answering them however many come.
    void theHandOverWaitsForTheRunningInstance() {
        const QString old =
            QDir(QCoreApplication::applicationDirPath())
                .filePath(QStringLiteral("old zellmar %1").arg(QCoreApplication::applicationPid()));
        QFile file(old);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(QByteArray(2048, 'o')) == 2048);
        file.close();
        // What the old program notes before it starts the new one.
        const std::string oldPath = QFile::encodeName(old).toStdString();
        QVERIFY(
            zellmar::storePendingHandover({oldPath, zellmar::identifyExecutable(oldPath).identity,
                                           0, static_cast<int64_t>(std::time(nullptr))}));

        auto* running = new InstanceServer;
        QVERIFY(running->listen());
        QSignalSpy shown(running, &InstanceServer::showRequested);
        auto* socket = running->findChild<QLocalServer*>();
        QVERIFY(socket);
        std::atomic<int> probes{0};
        connect(socket, &QLocalServer::newConnection, this, [&] { ++probes; });

        std::atomic<bool> done{false};
        std::thread newProgram([&] {
            app_.bridge.handOver({QCoreApplication::applicationFilePath(), "update", old});
            done = true;
        });
        const bool probed = spinUntil([&] { return probes >= 4; }, 10000);
        const bool waited = !done;
        const bool kept = QFile::exists(old);
        delete running;
        const bool ended = spinUntil([&] { return done.load(); }, 10000);
        newProgram.join();
        const bool deleted = !QFile::exists(old);
        QFile::remove(old);

        QVERIFY(probed);
        QVERIFY(waited);
        QVERIFY(kept);
        QCOMPARE(shown.count(), 0);
        QVERIFY(ended);
        QVERIFY(deleted);
    }

    void theExitCommandComesFromTheUpdateThread() {
        app_.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(app_.window));
        std::thread update([&] { app_.bridge.postExitCommand(); });
        update.join();
        QVERIFY(spinUntil([&] { return !app_.window->isVisible(); }, 5000));
        QVERIFY(app_.log().endsWith(QString::fromUtf8("WM_USER_EXIT:退出\n")));
    }
};

// Start-up without the manifest buffer: the error box, and the program goes
// on, its checks failing without a request.
class UpdateWithoutBufferTest : public QObject {
    Q_OBJECT

  private:
    WindowWithUpdate app_;

  private slots:
    void initTestCase() { QVERIFY(app_.prepare()); }

    void startUpGoesOnAfterTheErrorBox() {
        refuseManifestBuffer = true;
        const bool started = app_.window->OnInitDialog();
        const bool boxed = spinUntil(
            [&] { return app_.boxes.contains(QStringLiteral("1|OnInitDialog:malloc failed")); },
            10000);
        refuseManifestBuffer = false;
        QVERIFY(started);
        QVERIFY2(boxed, qPrintable(app_.boxes.join('\n')));
        QVERIFY(waitForIdleJobs(app_.window->engine()));
        QCOMPARE(int(app_.window->engine().game().position.cell(7, 7)), blackchess);

        QVERIFY(spinUntil([&] { return app_.log().count(kFetchFailed) == 1; }, 10000));
        app_.window->command(ID_UPDATE);
        QVERIFY(spinUntil([&] { return app_.log().count(kFetchFailed) == 2; }, 10000));
        QCOMPARE(app_.server.hits(kManifestPath), 0);
        QCOMPARE(app_.boxes.size(), 1);
    }
};

int runUpdateBridgeTests(int argc, char** argv) {
    UpdateBridgeTest t;
    endSuite(QTest::qExec(&t, argc, argv));
}

int runUpdateWithoutBufferTests(int argc, char** argv) {
    UpdateWithoutBufferTest t;
    endSuite(QTest::qExec(&t, argc, argv));
}

} // namespace zellmar::ui::testing

#include "test_update_bridge.moc"
