/*
 * Qt Test suite for the log view and the main window's status lines. The formatting functions
 * clockText, turnStatusText and infoStatusText are checked against fixed tables. LogView is
 * checked for how it appends text, turns CRLF into line breaks, counts wrapped lines and trims its
 * oldest content once it passes its line limit. MainWindow tests call timerTick by hand, then
 * check the status lines, the clock seconds, the engine's job counters and the hint box.
 */
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include "core/colour.h"
#include "tests/ui/ui_suites.h"
#include "tests/ui/ui_test_support.h"
#include "ui/log_view.h"
#include "ui/main_window.h"
#include "ui/status_lines.h"

namespace zellmar::ui::testing {

namespace {

// n short lines, each with its line end: the control shows n + 1 lines.
QString shortLines(int n) {
    QString s;
    for (int i = 0; i < n; ++i) s += QStringLiteral("line %1\r\n").arg(i, 3, 10, QChar('0'));
    return s;
}

} // namespace

class LogAndStatusTest : public QObject {
    Q_OBJECT

  private slots:
    void clockIsATimeOfDayInUtc() {
        struct Case {
            int32_t seconds;
            const char* text;
        };
        // The clock wraps every 86400 seconds: 90061 is one day plus 3661 seconds and shows
        // 01:01:01.
        const Case cases[] = {{0, "00:00:00"},     {1, "00:00:01"},     {3725, "01:02:05"},
                              {86399, "23:59:59"}, {86400, "00:00:00"}, {90061, "01:01:01"}};
        for (const Case& c : cases) QCOMPARE(clockText(c.seconds), std::string(c.text));
    }

    void statusTexts() {
        // The move shown is moveCount + 1, so (white, 1) reads move 2 and (black, 0) reads move 1.
        // infoStatusText(0) reads "free", and 1 gives the mark that forbiddenMoves produces in the
        // window test.
        QCOMPARE(turnStatusText(whitechess, 1, 1), std::string("TURN白2,00:00:01"));
        QCOMPARE(turnStatusText(blackchess, 0, 3725), std::string("TURN黑1,01:02:05"));
        QCOMPARE(infoStatusText(0), std::string("INFO:free,,,,"));
        QCOMPARE(infoStatusText(1), std::string("INFO:禁,,,,"));
    }

    void trimmingStartsAbove800Lines_data() {
        QTest::addColumn<int>("linesShown");
        QTest::addColumn<bool>("trimmed");
        QTest::newRow("800 lines: kept") << 800 << false;
        QTest::newRow("801 lines: the oldest tenth goes") << 801 << true;
    }
    // linesShown - 1 lines plus the empty line after the last line end make linesShown lines. One
    // more append at 800 keeps everything. At 801, the first tenth of the text, counted in
    // characters, is cut, and the appended \r\n appears as \n.
    void trimmingStartsAbove800Lines() {
        QFETCH(int, linesShown);
        QFETCH(bool, trimmed);
        LogView log;
        log.resize(600, 400);
        log.show();
        QVERIFY(QTest::qWaitForWindowExposed(&log));
        log.AppendLog(shortLines(linesShown - 1));
        QCOMPARE(log.lineCount(), linesShown);
        const QString before = log.toPlainText();

        log.AppendLog(QStringLiteral("new\r\n"));
        const QString expected =
            (trimmed ? before.mid(before.size() / 10) : before) + QStringLiteral("new\n");
        QCOMPARE(log.toPlainText(), expected);
        QVERIFY(log.toPlainText().endsWith(QStringLiteral("new\n")));
    }

    // After 3000 appends the count stays at most kMaxLines + 1 (the trailing empty line) and above
    // 80 % of the limit, since each trim removes only a tenth. The newest entry is still at the
    // end.
    void manyAppendsKeepTheLogNearItsLimit() {
        LogView log;
        log.resize(600, 400);
        log.show();
        for (int i = 0; i < 3000; ++i) log.AppendLog(QStringLiteral("entry %1\r\n").arg(i));
        QVERIFY(log.lineCount() <= LogView::kMaxLines + 1);
        QVERIFY(log.lineCount() > LogView::kMaxLines * 8 / 10);
        QVERIFY(log.toPlainText().endsWith(QStringLiteral("entry 2999\n")));
    }

    // lineCount counts visual lines. One 400-character line in a 200-pixel-wide view wraps onto
    // more than 4 lines, yet the document holds just 2 blocks: the text and the empty block after
    // its line end.
    void wrappedLinesCount() {
        LogView log;
        log.resize(200, 300);
        log.show();
        QVERIFY(QTest::qWaitForWindowExposed(&log));
        log.AppendLog(QString(400, QChar('x')) + QStringLiteral("\r\n"));
        QVERIFY(log.lineCount() > 4);
        QCOMPARE(log.document()->blockCount(), 2);
    }

    // Appends add no line ends of their own. Text without \r\n is continued by the next append, an
    // empty append changes nothing, and each \r\n becomes \n.
    void textsLandAtTheEndAsGiven() {
        LogView log;
        log.AppendLog(QStringLiteral("\r\n"));
        log.AppendLog(QStringLiteral("^_^\r\n"));
        log.AppendLog(QStringLiteral("no line end"));
        log.AppendLog(QString());
        log.AppendLog(QStringLiteral(", continued\r\n"));
        QCOMPARE(log.toPlainText(), QStringLiteral("\n^_^\nno line end, continued\n"));
        QCOMPARE(log.lineCount(), 4);
        QVERIFY(log.isReadOnly());
    }

    // Both lines read "Static" until the first tick. timerTick adds one to gameSeconds before
    // formatting, so 0 shows 00:00:01 and 3724 shows 01:02:05.
    void ticksWriteTheStatusLinesAndTheClock() {
        MainWindow w;
        QCOMPARE(w.firstStatusLine()->text(), QStringLiteral("Static"));
        QCOMPARE(w.secondStatusLine()->text(), QStringLiteral("Static"));
        Game& game = w.engine().game();
        game.position.turn = whitechess;
        game.position.moveCount = 1;
        game.publish(); // the status lines show the game as the board view has it
        w.gameSeconds = 0;
        w.timerTick();
        QCOMPARE(w.firstStatusLine()->text(), QString::fromUtf8("TURN白2,00:00:01"));
        QCOMPARE(w.secondStatusLine()->text(), QStringLiteral("INFO:free,,,,"));
        QCOMPARE(w.gameSeconds, 1);
        game.position.forbiddenMoves = true;
        game.publish();
        w.gameSeconds = 3724;
        w.timerTick();
        QCOMPARE(w.firstStatusLine()->text(), QString::fromUtf8("TURN白2,01:02:05"));
        QCOMPARE(w.secondStatusLine()->text(), QString::fromUtf8("INFO:禁,,,,"));
    }

    // While a JobFrame is alive, each tick counts a busy second and sets progressRequest to 1, and
    // the hint box stays empty. Once the frame is gone, the next tick resets the seconds to 0 and
    // writes the idle hint.
    void ticksCountBusySecondsOrShowTheIdleHint() {
        MainWindow w;
        {
            const Engine::JobFrame job(w.engine(), kJobComputerMove);
            w.timerTick();
            w.timerTick();
            QCOMPARE(int(w.engine().jobSeconds()), 2);
            QCOMPARE(int(w.engine().progressRequest()), 1);
            QVERIFY(w.hintBox()->toPlainText().isEmpty());
        }
        w.timerTick();
        QCOMPARE(int(w.engine().jobSeconds()), 0);
        QCOMPARE(w.hintBox()->toPlainText(),
                 QString::fromUtf8("[提示]轮到玩家下子或者执行命令，，"));
    }

    // setHint replaces the hint box text instead of appending to it, so only the last hint
    // remains.
    void theHintBoxTakesTheWholeText() {
        MainWindow w;
        w.qtReporter().setHint("first\r\nsecond");
        w.qtReporter().setHint("PN: 1/2");
        QCOMPARE(w.hintBox()->toPlainText(), QStringLiteral("PN: 1/2"));
        QVERIFY(w.hintBox()->isReadOnly());
    }
};

// Runs every private slot of the suite through QTest and returns QTest's exit status.
int runLogAndStatusTests(int argc, char** argv) {
    LogAndStatusTest t;
    return QTest::qExec(&t, argc, argv);
}

} // namespace zellmar::ui::testing

#include "test_log_and_status.moc"
