#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <memory>
#include <span>

#include "tests/ui/screen_board.h"
#include "tests/update/loopback_server.h"
#include "tests/update/release_key_patch.h"
#include "update/build_identity.h"
#include "update/release_signature.h"

// The online update of the real program under a real X server (run through
// xvfb-run). The test serves the manifest and the download itself on
// 127.0.0.1; each case has its own home for the settings, the instance
// socket and a copy of the program, which an upgrade replaces. The copies
// carry a release key the test makes, and it signs what it serves.
namespace {

using zellmar::testing::LoopbackServer;
using namespace zellmar::ui::testing;

constexpr const char* kManifestPath = "/soft/kota/KOTA_UPDATA.txt";
constexpr const char* kDownloadPath = "/soft/kota/kota.exe";
constexpr const char* kSignaturePath = "/soft/kota/kota.exe.sig";
constexpr int kProgramMs = 15000; // a start, a check and, maybe, an upgrade
constexpr int kExitMs = 5000;

std::string manifest(const std::string& build, const std::string& bounty) {
    return "<KOTA_UPDATA><ver>1.22</ver><c_fund>" + bounty + "</c_fund><md5_crc_size>" + build +
           "</md5_crc_size><message>e2e</message></KOTA_UPDATA>";
}

std::span<const unsigned char> bytesOf(const QByteArray& image) {
    return {reinterpret_cast<const unsigned char*>(image.constData()), size_t(image.size())};
}

std::string identityOf(const QByteArray& image) {
    return zellmar::buildIdentityOf(bytesOf(image));
}

bool waitFor(int ms, const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QTest::qWait(50);
    }
    return true;
}

qint64 parentOf(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    // "pid (name) state ppid ...": the name may hold blanks, not a ')'.
    const QByteArray stat = file.readAll();
    return stat.mid(stat.lastIndexOf(')') + 2).split(' ').value(1).toLongLong();
}

// Programs started from the executable at `path`, found through /proc. A
// process that Qt forks on its own (D-Bus autolaunch) runs the same file for
// a moment; it is counted with its parent.
QList<qint64> processesRunning(const QString& path) {
    const QString wanted = QFileInfo(path).canonicalFilePath();
    QList<qint64> pids;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (number && !wanted.isEmpty() &&
            QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)) == wanted)
            pids << pid;
    }
    QList<qint64> programs;
    for (const qint64 pid : pids)
        if (!pids.contains(parentOf(pid))) programs << pid;
    return programs;
}

QStringList commandLine(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList words;
    for (const QByteArray& word : file.readAll().split('\0'))
        if (!word.isEmpty()) words << QString::fromLocal8Bit(word);
    return words;
}

} // namespace

class UpdateEndToEndTest : public QObject {
    Q_OBJECT

  private:
    QByteArray program_; // with the test's release key
    zellmar::SecretSeed releaseSeed_{};
    QString xdotool_;
    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<LoopbackServer> server_;
    QList<qint64> detached_;

    // With a blank in its name, as installation directories may have.
    QString installDir() const { return home_->filePath(QStringLiteral("Zellmar Games")); }
    QString install(const QString& name, const QByteArray& bytes) {
        const QString path = QDir(installDir()).filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return path;
    }
    QString openedPages() const { return home_->filePath(QStringLiteral("opened.txt")); }

    // The program's output goes where the test's goes, also that of a new
    // program it starts, which outlives it.
    void start(QProcess& p, const QString& program,
               QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", home_->path()); // the instance socket of this case alone
        env.insert("XDG_CONFIG_HOME", home_->path());
        env.insert("ZELLMAR_UPDATE_SERVER", QString::fromStdString(server_->base()));
        // The product page goes to a stand-in for the desktop's opener.
        env.insert("PATH", home_->filePath("bin") + ":" + env.value("PATH"));
        env.insert("QT_QPA_PLATFORM", "xcb");
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(home_->path());
        p.setProcessChannelMode(channels);
        p.start(program, {});
    }

    QByteArray storedRecord() const {
        QSettings settings(home_->filePath(QStringLiteral("zellmar/zellmar.conf")),
                           QSettings::IniFormat);
        return settings.value(QStringLiteral("kv58kota/kotatem")).toByteArray();
    }
    bool recordHas(const QByteArray& element) const { return storedRecord().contains(element); }

    std::optional<int> shownBoard() const { return boardWithH8(grabScreen()); }

    void xdo(const QStringList& args) { QCOMPARE(QProcess::execute(xdotool_, args), 0); }

    // Helps, reached from the game menu: Right opens it, Up from its top
    // goes to the last item, About; one more reaches Update.
    void chooseUpdate(int top) {
        xdo({"mousemove", "20", QString::number(top / 2), "click", "1"});
        QVERIFY(waitFor(kExitMs, [&] {
            return grabScreen().pixel(kGridLeft + 20, top + kGridTop) != qRgb(0, 0, 0);
        }));
        xdo({"key", "Right", "Up", "Up", "Return"});
    }

    // Presses OK on the message box with this caption once it shows. A window
    // found by name may not be mapped yet, and focusing it then fails
    // (BadMatch), so the search asks for visible windows and the whole step is
    // tried again until it takes or the time is up.
    bool confirmBox(const QString& caption) {
        return waitFor(kProgramMs, [&] {
            QProcess search;
            search.start(xdotool_, {"search", "--onlyvisible", "--name", "^" + caption + "$"});
            search.waitForFinished();
            const QString window =
                QString::fromUtf8(search.readAllStandardOutput()).section('\n', 0, 0);
            return !window.isEmpty() &&
                   QProcess::execute(xdotool_, {"windowfocus", "--sync", window}) == 0 &&
                   QProcess::execute(xdotool_, {"key", "Return"}) == 0;
        });
    }

  private slots:
    void initTestCase() {
        QFile exe(ZELLMAR_EXE);
        QVERIFY(exe.open(QIODevice::ReadOnly));
        QVERIFY(zellmar::newSecretSeed(releaseSeed_));
        program_ = QByteArray::fromStdString(zellmar::testing::withReleaseKey(
            exe.readAll().toStdString(), zellmar::publicKeyOf(releaseSeed_)));
        QVERIFY2(!program_.isEmpty(), "the program holds no release key slot");
        xdotool_ = QStandardPaths::findExecutable("xdotool");
        QVERIFY2(!xdotool_.isEmpty(), "xdotool is needed (scripts/deps.sh installs it)");
    }

    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        server_ = std::make_unique<LoopbackServer>();
        QVERIFY(QDir(home_->path()).mkpath(QStringLiteral("bin")));
        QVERIFY(QDir(home_->path()).mkpath(installDir()));
        QFile opener(home_->filePath(QStringLiteral("bin/xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\necho \"$@\" >> '" + openedPages().toLocal8Bit() + "'\n");
        opener.close();
        opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner);
    }

    void cleanup() {
        for (const qint64 pid : detached_) ::kill(static_cast<pid_t>(pid), SIGKILL);
        detached_.clear();
        server_.reset();
        home_.reset();
    }

    // The same program with bytes appended: another build that still runs.
    void theAnnouncedBuildIsDownloadedStartedAndTakesOver() {
        const QByteArray next = program_ + QByteArray(64, '\0') + "another build";
        QVERIFY(next.size() <= 1048576);
        const QString old = install("zellmar", program_);
        const QString fresh = QDir(installDir()).filePath("zellmar1");
        server_->serve(kManifestPath, {200, manifest(identityOf(next), "66.00")});
        server_->serve(kDownloadPath, {200, next.toStdString()});
        server_->serve(kSignaturePath,
                       {200, zellmar::signRelease(bytesOf(next), "1.22", releaseSeed_)});

        QProcess first;
        start(first, old);
        QVERIFY(first.waitForFinished(kProgramMs));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);

        // The new program waited for the old one to end, then deleted it.
        QVERIFY(waitFor(kProgramMs, [&] { return !QFile::exists(old); }));
        detached_ = processesRunning(fresh);
        QCOMPARE(detached_.size(), 1);
        QCOMPARE(commandLine(detached_[0]), (QStringList{fresh, "update", old}));
        QFile installed(fresh);
        QVERIFY(installed.open(QIODevice::ReadOnly));
        QCOMPARE(installed.readAll(), next);
        QVERIFY(installed.permissions() & QFileDevice::ExeOwner);
        QVERIFY(!QFile::exists(fresh + ".download"));

        QVERIFY2(waitFor(kProgramMs, [&] { return shownBoard().has_value(); }),
                 "the new program shows no window");
        QCOMPARE(server_->hits(kDownloadPath), 1);
        QCOMPARE(server_->hits(kManifestPath), 1);
    }

    void aFileOtherThanTheAnnouncedOneIsNeverStarted() {
        const QByteArray announced = program_ + "announced build";
        const QString old = install("zellmar", program_);
        const QString fresh = QDir(installDir()).filePath("zellmar1");
        server_->serve(kManifestPath, {200, manifest(identityOf(announced), "66.00")});
        server_->serve(kDownloadPath, {200, (program_ + "another file").toStdString()});

        QProcess first;
        start(first, old);
        // The failure's box; after OK the product page opens and the program ends.
        QVERIFY(confirmBox(QString::fromUtf8("提示:")));
        QVERIFY(first.waitForFinished(kExitMs));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);

        QCOMPARE(server_->hits(kDownloadPath), 1);
        QVERIFY(!QFile::exists(fresh));
        QVERIFY(!QFile::exists(fresh + ".download"));
        QVERIFY(QFile::exists(old));
        QVERIFY(processesRunning(fresh).isEmpty());
        const QByteArray page =
            QByteArray::fromStdString(server_->base()) + "/soft/kota/kota.htm\n";
        QVERIFY(waitFor(kExitMs, [&] {
            QFile opened(openedPages());
            return opened.open(QIODevice::ReadOnly) && opened.readAll() == page;
        }));
    }

    // What a server in the wrong hands would do: announce a script of its own
    // as a new version and serve it, unsigned.
    void anUnsignedProgramIsNeverStarted() {
        const QString ran = home_->filePath(QStringLiteral("script-ran"));
        const QByteArray script =
            "#!/bin/sh\ntouch '" + ran.toLocal8Bit() + "'\n" + QByteArray(2048, '#') + "\n";
        const QString old = install("zellmar", program_);
        server_->serve(kManifestPath,
                       {200, "<KOTA_UPDATA><ver>9.99</ver><c_fund>1</c_fund><md5_crc_size>" +
                                 identityOf(script) + "</md5_crc_size><message>m</message>"});
        server_->serve(kDownloadPath, {200, script.toStdString()});

        QProcess first;
        start(first, old);
        QVERIFY(confirmBox(QString::fromUtf8("提示:")));
        QVERIFY(first.waitForFinished(kExitMs));
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(server_->hits(kDownloadPath), 1);
        QCOMPARE(server_->hits(kSignaturePath), 1);
        QVERIFY(!QFile::exists(QDir(installDir()).filePath("zellmar1")));
        QVERIFY(!QFile::exists(ran));
        QVERIFY(QFile::exists(old));
    }

    void theManifestIsFetchedOnceADayAndAgainOnUpdate() {
        const QString program = install("zellmar", program_);
        const QByteArray today = QDate::currentDate().toString("yyyyMMdd").toLatin1();
        server_->serve(kManifestPath, {200, manifest("null", "11.00")});

        QProcess first;
        start(first, program);
        QVERIFY(waitFor(kProgramMs,
                        [&] { return recordHas("<r_lastupdate>" + today + "</r_lastupdate>"); }));
        first.terminate();
        QVERIFY(first.waitForFinished(kExitMs));
        QCOMPARE(server_->hits(kManifestPath), 1);

        // What a fetch of the second run would store.
        server_->serve(kManifestPath, {200, manifest("null", "22.00")});
        QProcess second;
        start(second, program);
        std::optional<int> top;
        QVERIFY(waitFor(kProgramMs, [&] { return (top = shownBoard()).has_value(); }));
        QVERIFY(recordHas("<r_timess>3</r_timess>")); // counted at both starts
        QCOMPARE(server_->hits(kManifestPath), 1);

        chooseUpdate(*top);
        QVERIFY(waitFor(kProgramMs, [&] { return recordHas("<r_c_fund>22.00</r_c_fund>"); }));
        QCOMPARE(server_->hits(kManifestPath), 2);
        second.terminate();
        QVERIFY(second.waitForFinished(kExitMs));
    }

    void anExecutableOutsideTheSizeRuleEndsWithStatusOne() {
        const QByteArray oversized = program_ + QByteArray(1048577 - program_.size(), 'x');
        const QString program = install("zellmar", oversized);
        QProcess p;
        start(p, program, QProcess::ForwardedOutputChannel);
        QVERIFY(p.waitForFinished(kProgramMs));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(p.readAllStandardError().contains("refusing to start"));
        QVERIFY(!shownBoard());
        QCOMPARE(server_->hits(kManifestPath), 0);
    }
};

QTEST_MAIN(UpdateEndToEndTest)
#include "update_e2e_test.moc"
