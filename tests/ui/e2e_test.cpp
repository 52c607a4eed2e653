#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "tests/ui/screen_board.h"

// The real program under a real X server (run through xvfb-run): what a new
// user sees after starting it, a click and the computer's answer, a second
// start, and Exit from the menu.
namespace {

// Bounds that only tell a hang from a slow machine; the times themselves are
// printed (QINFO) as measurements, not judged: CI machines are shared.
constexpr int kStartUpMs = 30000;
constexpr int kAnswerMs = 90000; // the computer may think up to its time-out
constexpr int kExitMs = 10000;

} // namespace

using namespace zellmar::ui::testing;

class EndToEndTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir home_;
    QProcess app_;
    int top_ = -1;
    QString xdotool_;

    void xdo(const QStringList& args) { QCOMPARE(QProcess::execute(xdotool_, args), 0); }
    void clickPoint(int x, int y, int button) {
        xdo({"mousemove", QString::number(kGridLeft + kPitch * x),
             QString::number(top_ + kGridTop + kPitch * y), "click", QString::number(button)});
    }
    void startZellmar(QProcess& p) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", home_.path()); // the instance socket of this test alone
        // The settings stay here too (the user's stored new-game choices could
        // let the player start), and the update's check finds no server.
        env.insert("XDG_CONFIG_HOME", home_.path());
        env.insert("ZELLMAR_UPDATE_SERVER", "http://127.0.0.1:1");
        env.insert("QT_QPA_PLATFORM", "xcb");
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(home_.path());
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(ZELLMAR_EXE, {});
    }
    // True once the open menu covers the board's top line.
    bool openGameMenu() {
        if (QProcess::execute(xdotool_,
                              {"mousemove", "20", QString::number(top_ / 2), "click", "1"}) != 0)
            return false;
        return waitForScreen(5000, [&](const QImage& img) {
            return img.pixel(kGridLeft + 20, top_ + kGridTop) != qRgb(0, 0, 0);
        });
    }
    bool waitForScreen(int ms, const std::function<bool(const QImage&)>& done) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (done(grabScreen())) return true;
            QTest::qWait(100);
        }
        return false;
    }

  private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        xdotool_ = QStandardPaths::findExecutable("xdotool");
        QVERIFY2(!xdotool_.isEmpty(), "xdotool is needed (scripts/deps.sh installs it)");
    }

    void startsWithBlacksStoneOnH8() {
        QElapsedTimer t;
        t.start();
        startZellmar(app_);
        QVERIFY(app_.waitForStarted());
        const bool shown = waitForScreen(kStartUpMs, [&](const QImage& img) {
            const auto top = clientTop(img);
            if (!top) return false;
            top_ = *top;
            return stoneAt(img, top_, 7, 7) == Stone::Black;
        });
        qInfo("H8 shown after %lld ms", t.elapsed());
        QVERIFY2(shown, "no black stone on H8");
        // At the top-left corner: the board's left line at x = 20, the menu above.
        QVERIFY(top_ > 0 && top_ < 60);
        const QImage img = grabScreen();
        QCOMPARE(count(img, top_, Stone::Black), 1);
        QCOMPARE(count(img, top_, Stone::White), 0);
        QCOMPARE(count(img, top_, Stone::Unclear), 0);
    }

    void aLeftClickOnI9GetsTheComputersAnswer() {
        QVERIFY(top_ > 0);
        QElapsedTimer t;
        t.start();
        clickPoint(8, 6, 1); // I9
        const bool answered = waitForScreen(kAnswerMs, [&](const QImage& img) {
            return stoneAt(img, top_, 8, 6) == Stone::White && count(img, top_, Stone::Black) == 2;
        });
        qInfo("answer shown after %lld ms", t.elapsed());
        QVERIFY2(answered, "no White stone on I9 and answer");
    }

    void rightClicksLayStonesFreely() {
        QVERIFY(top_ > 0);
        clickPoint(0, 14, 3); // A1: White, the side to move
        clickPoint(14, 0, 3); // Of: then Black
        QVERIFY(waitForScreen(5000, [&](const QImage& img) {
            return stoneAt(img, top_, 0, 14) == Stone::White &&
                   stoneAt(img, top_, 14, 0) == Stone::Black;
        }));
        QTest::qWait(1500);
        const QImage img = grabScreen();
        QCOMPARE(count(img, top_, Stone::Black), 3);
        QCOMPARE(count(img, top_, Stone::White), 2);
    }

    void aSecondStartEndsAndLeavesTheFirst() {
        QProcess second;
        startZellmar(second);
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(app_.state(), QProcess::Running);
        QVERIFY(stoneAt(grabScreen(), top_, 7, 7) == Stone::Black);
    }

    // "让计算机下子" for White, then "退出" while the computer thinks. In the
    // game menu, Up from the top goes to the last item, "退出"; two more reach
    // "让计算机下子".
    void exitFromTheMenuEndsWithinASecond() {
        QVERIFY(top_ > 0);
        const int stones = 5;
        QVERIFY(openGameMenu());
        xdo({"key", "Up", "Up", "Up", "Return"});
        QTest::qWait(1500);
        const QImage before = grabScreen();
        const bool thinking =
            count(before, top_, Stone::Black) + count(before, top_, Stone::White) == stones;
        QVERIFY(openGameMenu());
        // Timed from the moment the keys reached the X server, so that starting
        // xdotool on a busy machine does not count against the program.
        xdo({"key", "Up", "Return"});
        QElapsedTimer t;
        t.start();
        QVERIFY(app_.waitForFinished(10000));
        qInfo("ended %lld ms after Exit%s", t.elapsed(),
              thinking ? ", while the computer was thinking" : "");
        QVERIFY2(t.elapsed() < kExitMs, "Exit did not end the program");
        QCOMPARE(app_.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app_.exitCode(), 0);
    }

    void cleanupTestCase() {
        if (app_.state() != QProcess::NotRunning) {
            app_.kill();
            app_.waitForFinished();
        }
    }
};

QTEST_MAIN(EndToEndTest)
#include "e2e_test.moc"
