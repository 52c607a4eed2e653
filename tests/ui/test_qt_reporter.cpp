/*
 * Checks that QtReporter hands each report to its sink on the thread that owns the sink. A call
 * made on that thread reaches the sink at once; a call from a worker returns only after the sink
 * has handled it. RecordingSink notes every call as a string and flags any that arrive on another
 * thread. Its message box spins a nested event loop until closeBox, so that the tests can show
 * that a box blocks only its caller. The main thread serves the workers through spinUntil while
 * they call the reporter, and the recorded order is then compared.
 */
#include <QEventLoop>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <thread>

#include "tests/ui/ui_suites.h"
#include "tests/ui/ui_test_support.h"
#include "ui/qt_reporter.h"

namespace zellmar::ui::testing {

namespace {

// Records what reaches the window, and on which thread. A message box stays
// open (in its own event loop, as a modal box does) until `closeBox` is called.
class RecordingSink : public QObject, public ReportSink {
  public:
    QStringList events;
    // Cleared by note as soon as any call runs on a thread other than the one the sink object
    // belongs to, which in every case is the test's window thread.
    bool allOnWindowThread = true;
    std::function<void()> whileBoxOpen;
    QEventLoop* boxLoop = nullptr;

    void appendLog(const QString& text) override { note(QStringLiteral("log:") + text); }
    void repaintBoard() override { note(QStringLiteral("repaint")); }
    void setHint(const QString& text) override { note(QStringLiteral("hint:") + text); }
    void beep() override { note(QStringLiteral("beep")); }
    void messageBox(const QString& text, const QString& caption, bool icon) override {
        note(QStringLiteral("box open:%1|%2|%3").arg(caption, text).arg(icon));
        QEventLoop loop;
        boxLoop = &loop;
        // Queued with no delay, so the hook runs on this thread inside loop.exec below, while the
        // box still counts as open.
        if (whileBoxOpen) QTimer::singleShot(0, this, whileBoxOpen);
        loop.exec();
        // Reset after the loop ends, so a later closeBox does nothing instead of reaching a loop
        // that no longer exists.
        boxLoop = nullptr;
        note(QStringLiteral("box closed"));
    }
    void closeBox() {
        if (boxLoop) boxLoop->quit();
    }

  private:
    void note(const QString& e) {
        if (QThread::currentThread() != thread()) allOnWindowThread = false;
        events << e;
    }
};

} // namespace

class QtReporterTest : public QObject {
    Q_OBJECT

  private slots:
    void callsOnTheWindowThreadRunAtOnce() {
        RecordingSink sink;
        QtReporter r(sink);
        r.appendLog("a\r\n");
        r.setHint("提示");
        r.repaintBoard();
        r.beep();
        QCOMPARE(sink.events,
                 QStringList({QStringLiteral("log:a\r\n"), QString::fromUtf8("hint:提示"),
                              QStringLiteral("repaint"), QStringLiteral("beep")}));
    }

    void aWorkersTextsArriveInOrderOnTheWindowThread() {
        RecordingSink sink;
        QtReporter r(sink);
        std::atomic<bool> done{false};
        std::atomic<bool> eachCallWaited{true};
        std::thread worker([&] {
            // Each call blocks until the window has taken its text, so after call i exactly i + 1
            // events must be recorded; for example, event 0 is already there when appendLog("0")
            // returns.
            for (int i = 0; i < 300; ++i) {
                r.appendLog(std::to_string(i));
                // The call returns only once the window has taken the text.
                if (sink.events.size() != i + 1) eachCallWaited = false;
            }
            done = true;
        });
        // The main thread keeps handling events here, and that is where the worker's calls are
        // served; waiting on join alone would leave them unserved.
        QVERIFY(spinUntil([&] { return done.load(); }));
        worker.join();
        QVERIFY(eachCallWaited);
        QVERIFY(sink.allOnWindowThread);
        QCOMPARE(sink.events.size(), 300);
        for (int i = 0; i < 300; ++i) QCOMPARE(sink.events[i], QStringLiteral("log:%1").arg(i));
    }

    // A job's box blocks that job only: the window thread goes on serving
    // other threads while it is open, and the job resumes once it closes.
    void aJobsMessageBoxBlocksThatJobOnly() {
        RecordingSink sink;
        QtReporter r(sink);
        std::atomic<bool> jobResumed{false};
        std::thread other;
        // Runs inside the job's box: another thread's log must arrive while the box is open, and
        // the job must still be blocked, before the box is closed.
        sink.whileBoxOpen = [&] {
            other = std::thread([&] { r.appendLog("other thread"); });
            QVERIFY(spinUntil(
                [&] { return sink.events.contains(QStringLiteral("log:other thread")); }));
            QVERIFY(!jobResumed);
            sink.events << QStringLiteral("closing");
            sink.closeBox();
        };
        std::thread job([&] {
            // The icon flag is formatted as a number, so the sink records "box open:GAME
            // OVER|C_GO:\n游戏已经结束!|1".
            r.messageBox("C_GO:\n游戏已经结束!", "GAME OVER", true);
            jobResumed = true;
            r.appendLog("after the box");
        });
        QVERIFY(
            spinUntil([&] { return sink.events.contains(QStringLiteral("log:after the box")); }));
        job.join();
        other.join();
        // The order proves that the other thread was served before the box closed and that the job
        // went on only after "box closed".
        QCOMPARE(sink.events,
                 QStringList({QString::fromUtf8("box open:GAME OVER|C_GO:\n游戏已经结束!|1"),
                              QStringLiteral("log:other thread"), QStringLiteral("closing"),
                              QStringLiteral("box closed"), QStringLiteral("log:after the box")}));
        QVERIFY(sink.allOnWindowThread);
    }
};

int runQtReporterTests(int argc, char** argv) {
    QtReporterTest t;
    return QTest::qExec(&t, argc, argv);
}

} // namespace zellmar::ui::testing

#include "test_qt_reporter.moc"
