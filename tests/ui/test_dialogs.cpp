/*
 * Qt Test suite for the new-game, help and about dialogs and for the dialog-unit geometry helpers.
 * Before each test, init() builds a fresh Engine and wipes the user-scope settings, so choices
 * stored by one test never reach another. runModal drives each dialog through its real exec() by
 * posting the test's action into the modal event loop. The tests cover several areas: default and
 * preselected choices, widget placement in dialog units, range checks refused through an injected
 * message-box function, persistence through QSettings and loadNewGameChoices, the resolution of
 * the home-page target, and glyph coverage of every Chinese text in the dialog fonts.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "tests/ui/ui_suites.h"
#include "tests/ui/ui_test_support.h"
#include "ui/dialog_units.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/menu_and_toolbar.h"
#include "ui/new_game_settings.h"
#include "ui/product_info.h"

namespace zellmar::ui::testing {

namespace {

// Runs the dialog modally and does `act` once it is up; gives exec()'s result.
template <class Dialog, class Act> int runModal(Dialog& dialog, Act act) {
    // singleShot(0) queues the lambda, so it runs inside exec()'s own event loop once the dialog
    // is up. Calling act before exec() would act on a dialog that is not yet shown. A failing
    // QVERIFY here returns only from the lambda.
    QTimer::singleShot(0, &dialog, [&] {
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        act();
        // A refused OK leaves it open: close it so that exec() returns.
        if (dialog.isVisible()) QTimer::singleShot(0, &dialog, [&] { dialog.done(-1); });
    });
    // exec() blocks until done() is called. It gives the dialog's own code (kOk, kCancel, 1, 2,
    // 0), or -1 when the fallback above had to close it.
    return dialog.exec();
}

} // namespace

// Each private slot is one Qt Test function. init() runs before every one of them.
class DialogTest : public QObject {
    Q_OBJECT

  private:
    // Reporter handed to every Engine this suite builds, so the engine's reports stay out of the
    // test output.
    SilentReporter quiet_;
    // Replaced in init() and, in the persistence test, mid-test as well, to stand for the engine
    // of a new program start.
    std::unique_ptr<Engine> engine_;
    Engine& engine() { return *engine_; }

  private slots:
    void init() {
        engine_ = std::make_unique<Engine>(quiet_);
        // Uses the same native user-scope file that the dialog writes its "newGame/..." keys to,
        // so no stored choice survives from an earlier test or run.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "zellmar", "zellmar").clear();
    }

    // A dialog on a default engine shows width 30, time-out 60, computer first, forbidden-move
    // rule off and the strong engine, with OK as the default button.
    void newGameShowsTheSettingsAndTheChoices() {
        NewGameDialog d(engine());
        QCOMPARE(d.windowTitle(), QString::fromUtf8("新局"));
        QCOMPARE(d.widthEdit()->text(), QStringLiteral("30"));
        QCOMPARE(d.killTimeEdit()->text(), QStringLiteral("60"));
        QVERIFY(d.widthEdit()->isEnabled());
        QVERIFY(d.killTimeEdit()->isEnabled());
        QVERIFY(d.okButton()->isDefault());
        QCOMPARE(d.okButton()->text(), QStringLiteral("OK"));
        QCOMPARE(d.cancelButton()->text(), QStringLiteral("CANCEL"));
        QVERIFY(d.computerFirstButton()->isChecked());
        QVERIFY(d.ruleOffButton()->isChecked());
        QVERIFY(d.strongEngineButton()->isChecked());

        // The classic settings keep their places; every choice stands between
        // them and the buttons, inside the dialog.
        const DialogUnits u = dialogUnits(d.font());
        // The width edit keeps the fixed rectangle (11, 47, 20, 12) in dialog units. It is
        // converted with the units of the dialog's own font, so the check holds for whatever font
        // is used.
        QCOMPARE(d.widthEdit()->geometry(), dialogRect(u, 11, 47, 20, 12));
        const int buttonsTop =
            std::min(d.okButton()->geometry().top(), d.cancelButton()->geometry().top());
        for (QWidget* w :
             {static_cast<QWidget*>(d.computerFirstButton()),
              static_cast<QWidget*>(d.playerFirstButton()),
              static_cast<QWidget*>(d.ruleOffButton()), static_cast<QWidget*>(d.ruleOnButton()),
              static_cast<QWidget*>(d.strongEngineButton()),
              static_cast<QWidget*>(d.classicEngineButton())}) {
            // Each radio button must lie strictly below the time-out edit, strictly above the
            // buttons and wholly inside the dialog.
            QVERIFY(w->geometry().top() > d.killTimeEdit()->geometry().bottom());
            QVERIFY(w->geometry().bottom() < buttonsTop);
            QVERIFY(d.rect().contains(w->geometry()));
        }
        QVERIFY(d.rect().contains(d.okButton()->geometry()));
        QVERIFY(d.rect().contains(d.cancelButton()->geometry()));

        // The engine's stored choices for the next game preselect the radio buttons of a newly
        // built dialog: 'P' checks player-first, 1 checks rule-on, and Classic checks the classic
        // engine.
        engine().setFirstNext('P');
        engine().setForbidNext(1);
        engine().setEngineKind(EngineKind::Classic);
        NewGameDialog shown(engine());
        QVERIFY(shown.playerFirstButton()->isChecked());
        QVERIFY(!shown.computerFirstButton()->isChecked());
        QVERIFY(shown.ruleOnButton()->isChecked());
        QVERIFY(shown.classicEngineButton()->isChecked());
        QVERIFY(!shown.strongEngineButton()->isChecked());
    }

    // OK stores the choices for the next game and in the settings file, from
    // which the next run takes them; Cancel stores nothing.
    void newGameChoicesPersist() {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "zellmar", "zellmar");
        // clear() wipes the whole file, so the test first insists that the file sits under
        // XDG_CONFIG_HOME.
        QVERIFY(settings.fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + "/"));
        settings.clear();

        NewGameDialog d(engine());
        d.playerFirstButton()->click();
        d.ruleOnButton()->click();
        d.classicEngineButton()->click();
        d.widthEdit()->setText(QStringLiteral("20"));
        d.killTimeEdit()->setText(QStringLiteral("100"));
        // Cancel after editing every field must write no key and leave the engine at 'C' and
        // Strong.
        QCOMPARE(runModal(d, [&] { QTest::mouseClick(d.cancelButton(), Qt::LeftButton); }),
                 NewGameDialog::kCancel);
        settings.sync();
        QVERIFY(settings.allKeys().isEmpty());
        QCOMPARE(int(engine().firstNext()), int('C'));
        QCOMPARE(engine().engineKind(), EngineKind::Strong);

        // The same dialog runs again. Its widgets still hold the edits made before Cancel, so OK
        // now stores player-first, rule on, the classic engine, width 20 and time-out 100.
        QCOMPARE(runModal(d, [&] { QTest::mouseClick(d.okButton(), Qt::LeftButton); }),
                 NewGameDialog::kOk);
        QCOMPARE(int(engine().firstNext()), int('P'));
        QCOMPARE(engine().forbidNext(), 1);
        QCOMPARE(engine().engineKind(), EngineKind::Classic); // the engine at once
        // The game already under way keeps first 'C' and no forbidden moves. Only the engine kind
        // takes effect at once, as the line above shows.
        QCOMPARE(int(engine().game().first), int('C')); // the game under way keeps its own
        QCOMPARE(int(engine().game().position.forbiddenMoves), 0);
        settings.sync();
        QCOMPARE(settings.value("newGame/first").toString(), QStringLiteral("player"));
        QCOMPARE(settings.value("newGame/engine").toString(), QStringLiteral("classic"));

        // A new engine reading the settings gets back all five choices, width and time-out
        // included, so OK stored them too.
        engine_ = std::make_unique<Engine>(quiet_); // as at the next start
        loadNewGameChoices(engine());
        QCOMPARE(int(engine().firstNext()), int('P'));
        QCOMPARE(engine().forbidNext(), 1);
        QCOMPARE(engine().engineKind(), EngineKind::Classic);
        QCOMPARE(engine().width(), 20);
        QCOMPARE(engine().timeOut(), 100);

        NewGameDialog back(engine());
        back.computerFirstButton()->click();
        back.ruleOffButton()->click();
        back.strongEngineButton()->click();
        // Return presses the default OK button.
        QCOMPARE(runModal(back, [&] { QTest::keyClick(&back, Qt::Key_Return); }),
                 NewGameDialog::kOk);
        // The engine is set to the non-default values before loading. This proves that stored
        // defaults are written over them and not skipped.
        engine_ = std::make_unique<Engine>(quiet_);
        engine().setFirstNext('P');
        engine().setForbidNext(1);
        engine().setEngineKind(EngineKind::Classic);
        loadNewGameChoices(engine());
        QCOMPARE(int(engine().firstNext()), int('C'));
        QCOMPARE(engine().forbidNext(), 0);
        QCOMPARE(engine().engineKind(), EngineKind::Strong);
        settings.clear();
    }

    // Each row stores one unusable value. The bounds rows show the accepted ranges: width 15–50,
    // time-out 30–300, forbid 0 or 1. The engine must be one of its known words, not a number.
    void unusableStoredChoicesAreIgnored_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("first: neither") << "first" << QVariant("white");
        QTest::newRow("forbid: 2") << "forbid" << QVariant(2);
        QTest::newRow("forbid: text") << "forbid" << QVariant("on");
        QTest::newRow("engine: unknown") << "engine" << QVariant("deep");
        QTest::newRow("engine: number") << "engine" << QVariant(1);
        QTest::newRow("width: 14") << "width" << QVariant(14);
        QTest::newRow("width: 51") << "width" << QVariant(51);
        QTest::newRow("time-out: 29") << "killTime" << QVariant(29);
        QTest::newRow("time-out: 301") << "killTime" << QVariant(301);
        QTest::newRow("time-out: text") << "killTime" << QVariant("sixty");
    }
    // After a single bad key, every one of the five choices must stay at the engine's default, not
    // just the one whose key was bad.
    void unusableStoredChoicesAreIgnored() {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "zellmar", "zellmar");
        settings.clear();
        settings.setValue("newGame/" + key, value);
        settings.sync();
        loadNewGameChoices(engine());
        // Cleared before the checks, because a failing QCOMPARE returns at once and would
        // otherwise leave the bad value for later tests.
        settings.clear();
        QCOMPARE(int(engine().firstNext()), int('C'));
        QCOMPARE(engine().forbidNext(), 0);
        QCOMPARE(engine().engineKind(), EngineKind::Strong);
        QCOMPARE(engine().width(), 30);
        QCOMPARE(engine().timeOut(), 60);
    }

    // An empty box means OK is accepted. Otherwise box is the one message the dialog must show.
    // The width is checked before the time-out, so a row with both out of range expects only the
    // width message.
    void newGameRangeChecks_data() {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("killTime");
        QTest::addColumn<QString>("box"); // empty: accepted
        const QString wide = QString::fromUtf8("宽度设置超出范围");
        const QString slow = QString::fromUtf8("超时杀子时间超出范围");
        QTest::newRow("15 and 30 pass") << "15"
                                        << "30"
                                        << "";
        QTest::newRow("50 and 300 pass") << "50"
                                         << "300"
                                         << "";
        QTest::newRow("width 14") << "14"
                                  << "60" << wide;
        QTest::newRow("width 51") << "51"
                                  << "60" << wide;
        QTest::newRow("time-out 29") << "30"
                                     << "29" << slow;
        QTest::newRow("time-out 301") << "30"
                                      << "301" << slow;
        QTest::newRow("both out: the width first") << "14"
                                                   << "301" << wide;
        QTest::newRow("no number") << ""
                                   << "60" << wide;
        // Of "00000015" only "0000001" is read. That gives width 1, below 15, so the width message
        // is expected.
        QTest::newRow("only seven characters read") << "00000015"
                                                    << "60" << wide;
    }
    void newGameRangeChecks() {
        QFETCH(QString, width);
        QFETCH(QString, killTime);
        QFETCH(QString, box);
        QStringList boxes;
        // The third argument replaces the message box. The lambda checks that the box is owned by
        // the dialog and has the error caption, and records each text so that the count of boxes
        // shown can be checked.
        NewGameDialog d(engine(), nullptr,
                        [&](QWidget* parent, const QString& text, const QString& caption) {
                            QCOMPARE(parent, static_cast<QWidget*>(&d));
                            QCOMPARE(caption, QString::fromUtf8("错误"));
                            boxes << text;
                        });
        d.widthEdit()->setText(width);
        d.killTimeEdit()->setText(killTime);
        // A refused OK leaves the dialog open, so runModal's fallback closes it with -1.
        const int result = runModal(d, [&] { QTest::mouseClick(d.okButton(), Qt::LeftButton); });
        if (box.isEmpty()) {
            QVERIFY(boxes.isEmpty());
            QCOMPARE(result, NewGameDialog::kOk);
            QCOMPARE(engine().width(), width.toInt());
            QCOMPARE(engine().timeOut(), killTime.toInt());
        } else {
            QCOMPARE(boxes, QStringList{box});
            QCOMPARE(result, -1); // still open after OK
            // A refused OK stores neither value, even when the time-out alone would have passed.
            QCOMPARE(engine().width(), 30);
            QCOMPARE(engine().timeOut(), 60);
        }
    }

    // Cancel, the close box and Escape all give kCancel and store nothing. Then Return gives kOk
    // and stores the width of 20 that was typed before the first Cancel.
    void newGameStoresOnlyOnOk() {
        NewGameDialog d(engine());
        d.widthEdit()->setText(QStringLiteral("20"));
        QCOMPARE(runModal(d, [&] { QTest::mouseClick(d.cancelButton(), Qt::LeftButton); }),
                 NewGameDialog::kCancel);
        QCOMPARE(engine().width(), 30);
        QCOMPARE(runModal(d, [&] { d.close(); }), NewGameDialog::kCancel);
        QCOMPARE(runModal(d, [&] { QTest::keyClick(&d, Qt::Key_Escape); }), NewGameDialog::kCancel);
        QCOMPARE(engine().width(), 30);
        QCOMPARE(runModal(d, [&] { QTest::keyClick(&d, Qt::Key_Return); }), NewGameDialog::kOk);
        QCOMPARE(engine().width(), 20);
    }

    // The help dialog is read-only and has distinct codes: Return (accept) gives 1 and the close
    // box gives 2.
    void helpDialog() {
        HelpDialog d;
        QCOMPARE(d.windowTitle(), QString::fromUtf8("帮助"));
        QCOMPARE(d.textBox()->toPlainText(),
                 QString::fromUtf8("    Zellmar是一个计算机执黑必胜的五子棋小程序。\n"));
        QVERIFY(d.textBox()->isReadOnly());
        QCOMPARE(runModal(d, [&] { QTest::keyClick(&d, Qt::Key_Return); }), 1);
        QCOMPARE(runModal(d, [&] { d.close(); }), 2);
    }

    void aboutDialog() {
        QStringList opened;
        // The second argument replaces the opening of links, so the click records the target
        // instead of opening a browser.
        AboutDialog d(nullptr, [&](const QString& link) { opened << link; });
        QCOMPARE(d.windowTitle(), QString::fromUtf8("关于"));
        const QStringList lines = d.textBox()->toPlainText().split('\n');
        // Splitting five '\n'-terminated lines yields six parts, the last of them empty.
        QCOMPARE(lines.size(), 6); // five lines, each with its line end
        QCOMPARE(lines[0], QString::fromUtf8("Zellmar1.22，机器执黑必胜"));
        QVERIFY(lines[5].isEmpty());
        QCOMPARE(d.okButton()->text(), QString::fromUtf8("确定"));

        QLabel* visit = d.homePageLink().control();
        QVERIFY(visit);
        QCOMPARE(d.homePageLink().shownText(), QString::fromUtf8("访问主页"));
        QCOMPARE(runModal(d,
                          [&] {
                              // The click lands at (3, 3) inside the label, which sends its link
                              // to the injected opener. The OK button then ends exec() with 0.
                              click(visit, {3, 3}, Qt::LeftButton);
                              QTest::mouseClick(d.okButton(), Qt::LeftButton);
                          }),
                 0);
        QCOMPARE(opened, QStringList{QString::fromUtf8(kHomePage)});
        // The label is detached when the dialog closes, so the link no longer points at a widget
        // once the dialog is closed.
        QCOMPARE(d.homePageLink().control(), nullptr); // detached on closing
    }

    // homePageTarget prefers a README.md in the first directory and gives it by bare name.
    // Otherwise it joins the second directory with the relative doc path and gives the canonical
    // path of the README.md there. If neither exists, it falls back to the bare name. Only the
    // files' existence matters; they are created empty.
    void homePageIsTheReadmeOfTheSourceTreeOrOfTheInstallation() {
        QTemporaryDir root;
        const QDir r(root.path());
        for (const char* dir : {"src", "usr/bin", "usr/share/doc/zellmar", "elsewhere"})
            QVERIFY(r.mkpath(dir));
        for (const char* file : {"src/README.md", "usr/share/doc/zellmar/README.md"}) {
            QFile f(r.filePath(file));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QString doc = QStringLiteral("../share/doc/zellmar");
        const QString bin = r.filePath("usr/bin");
        QCOMPARE(homePageTarget(r.filePath("src"), bin, doc), QStringLiteral("README.md"));
        // The canonical path is compared because the temporary directory may be reached through a
        // symbolic link.
        QCOMPARE(homePageTarget(r.filePath("elsewhere"), bin, doc),
                 QFileInfo(r.filePath("usr/share/doc/zellmar/README.md")).canonicalFilePath());
        // Here "src/../share/doc/zellmar" holds no README.md, so the bare name is the fallback.
        QCOMPARE(homePageTarget(r.filePath("elsewhere"), r.filePath("src"), doc),
                 QStringLiteral("README.md"));
    }

    void aboutDialogReturnsZeroFromTheCloseBox() {
        AboutDialog d(nullptr, [](const QString&) {});
        QCOMPARE(runModal(d, [&] { d.close(); }), 0);
        QCOMPARE(d.homePageLink().control(), nullptr);
    }

    void dialogUnitsToPixels() {
        struct Case {
            DialogUnits u;
            QRect du, px;
        };
        // Every case fits x·cx/4 and y·cy/8, rounded half up. For example, with units {6, 12} the
        // width 345 gives 517.5 → 518, and with units {7, 13} the height 12 gives 19.5 → 20.
        const Case cases[] = {
            {{6, 12}, {0, 0, 345, 305}, {0, 0, 518, 458}},
            {{6, 12}, {226, 20, 119, 8}, {339, 30, 179, 12}},
            {{6, 12}, {19, 231, 8, 11}, {29, 347, 12, 17}},
            {{7, 13}, {11, 47, 20, 12}, {19, 76, 35, 20}},
        };
        for (const Case& c : cases)
            QCOMPARE(dialogRect(c.u, c.du.x(), c.du.y(), c.du.width(), c.du.height()), c.px);
        const QFont f = dialogFont(QStringLiteral("宋体"), 9);
        const DialogUnits u = dialogUnits(f);
        const QFontMetrics fm(f);
        // The vertical unit is the font's full line height.
        QCOMPARE(u.cy, fm.height());
        const int letters = fm.horizontalAdvance(
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        // The horizontal unit must be within half a pixel of the average advance of the 52 Latin
        // letters. For example, if the letters span 312 pixels, only cx = 6 passes, since 6·52 =
        // 312 and 5 or 7 would be 52 off.
        QVERIFY(std::abs(u.cx * 52 - letters) <= 26);
    }

    // No text of the window or its dialogs may render as empty boxes.
    void chineseTextsHaveGlyphs() {
        // One string gathers the Chinese texts built from fragments elsewhere in the program. Only
        // the set of characters matters, not their order.
        QStringList texts = {
            QString::fromUtf8("五子棋乃黑棋先行玩家在程序中使用右击下子或回退可自行布子和选择黑白"
                              "计算宽度15～50（宽度小计算快，宽度大计算准确）"
                              "超时杀子时间30～300秒（时间越长计算准确）"
                              "宽度设置超出范围错误访问主页确定白黑禁"
                              "[提示]轮到玩家下子或者执行命令，，"
                              "计算线程在运行中，无法完成操作游戏已经结束"
                              "执黑先行:计算机玩家黑棋禁手:关开计算机引擎:强力经典"
                              "提示:剪贴板中没有棋谱太长，不是第行有错当前棋局未改变。"
                              "无法读取保存棋谱文件“”所有文件")};
        // Menu entries with a null text, such as separators, have nothing to draw and are skipped.
        for (const auto& item : kGameMenu)
            if (item.text) texts << QString::fromUtf8(item.text);
        for (const auto& item : kHelpMenu)
            if (item.text) texts << QString::fromUtf8(item.text);
        for (const auto& item : kRecordMenu)
            if (item.text) texts << QString::fromUtf8(item.text);
        texts << QString::fromUtf8(kRecordMenuTitle) << MainWindow::psqFilter()
              << MainWindow::textFilter();
        for (int32_t id : kToolBarButtons) texts << toolTipFor(id);
        for (const char* line : kAboutLines) texts << QString::fromUtf8(line);
        // Each text is checked against all three families at 9 points. The failure message names
        // the family and the missing character.
        for (const char* family : {"宋体", "MS Sans Serif", "Microsoft Sans Serif"}) {
            const QFontMetrics fm(dialogFont(QString::fromUtf8(family), 9));
            for (const QString& t : texts)
                for (const QChar c : t)
                    QVERIFY2(fm.inFont(c),
                             qPrintable(QStringLiteral("%1 lacks %2").arg(family, c)));
        }
    }
};

// Entry point that runs every DialogTest function with the given command-line arguments.
int runDialogTests(int argc, char** argv) {
    DialogTest t;
    return QTest::qExec(&t, argc, argv);
}

} // namespace zellmar::ui::testing

#include "test_dialogs.moc"
