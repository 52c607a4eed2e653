/*
 * Exercises the single-instance check over local sockets. An InstanceServer listening on a name
 * marks an instance as running, and a second start that asks it to show itself makes it emit
 * showRequested. A socket file left with no listener does not count and can be taken over.
 * waitUntilNoOtherInstance returns once the server is gone. Each case uses a name built from the
 * test's process id, so cases and separate runs do not collide.
 */
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <cstring>
#include <thread>

#include "tests/ui/ui_suites.h"
#include "tests/ui/ui_test_support.h"
#include "ui/single_instance.h"

namespace zellmar::ui::testing {

namespace {

// A name of its own for each case, so that nothing else answers on it.
QString testName(const char* what) {
    // For pid 4242 and "show" this gives "zellmar-test-4242-show".
    return QStringLiteral("zellmar-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(what);
}

// What a process that died leaves behind: the socket file, nobody listening.
bool leaveStaleSocket(const QString& name) {
    // A bare name is placed by QLocalServer under the temporary directory on Unix, so the file is
    // built at that same path.
    const QByteArray path = QDir(QDir::tempPath()).filePath(name).toLocal8Bit();
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // addr is zero-filled, so refusing paths that fill sun_path keeps the copied path
    // zero-terminated.
    if (path.size() >= int(sizeof addr.sun_path)) return false;
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Binding creates the socket file; closing without listen leaves that file with nobody
    // accepting, as a killed process would.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return bound && QFile::exists(QString::fromLocal8Bit(path));
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

  private slots:
    void nameIsPerUser() { QCOMPARE(instanceName(), QStringLiteral("zellmar-%1").arg(getuid())); }

    void noInstance() {
        const QString name = testName("none");
        QVERIFY(!anotherInstanceRunning(name));
        QVERIFY(!askRunningInstanceToShow(name));
    }

    void aSecondStartAsksTheFirstToShowItself() {
        const QString name = testName("show");
        InstanceServer first;
        QVERIFY(first.listen(name));
        QSignalSpy shown(&first, &InstanceServer::showRequested);
        QVERIFY(anotherInstanceRunning(name));

        InstanceServer second;
        QVERIFY(!second.listen(name));

        std::atomic<int> answer{-1};
        // Asked from another thread while the main thread spins, so the first server's events can
        // be handled and the question answered; -1 means not finished yet.
        std::thread start([&] { answer = askRunningInstanceToShow(name) ? 1 : 0; });
        QVERIFY(spinUntil([&] { return answer >= 0; }));
        start.join();
        QCOMPARE(answer.load(), 1);
        QCOMPARE(shown.count(), 1);
    }

    void aNameLeftByADeadInstanceIsTakenOver() {
        const QString name = testName("stale");
        // Clears any file left under this name by an earlier run with the same pid.
        QLocalServer::removeServer(name);
        QVERIFY(leaveStaleSocket(name));
        QVERIFY(!anotherInstanceRunning(name));
        InstanceServer server;
        QVERIFY(server.listen(name));
        QVERIFY(anotherInstanceRunning(name));
    }

    void waitingEndsWhenTheInstanceEnds() {
        const QString name = testName("wait");
        // Allocated on the heap so that it can be destroyed while the waiter is still blocked.
        auto* server = new InstanceServer;
        QVERIFY(server->listen(name));
        std::atomic<bool> waited{false};
        std::thread waiter([&] {
            waitUntilNoOtherInstance(name);
            waited = true;
        });
        // Still blocked after 300 ms shows that waiting does not end while the listener exists.
        QTest::qWait(300);
        QVERIFY(!waited);
        delete server;
        QVERIFY(spinUntil([&] { return waited.load(); }, 5000));
        waiter.join();
    }
};

int runSingleInstanceTests(int argc, char** argv) {
    SingleInstanceTest t;
    return QTest::qExec(&t, argc, argv);
}

} // namespace zellmar::ui::testing

#include "test_single_instance.moc"
