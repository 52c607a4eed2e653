/*
 * Checks how the window's language is chosen from four environment-style strings, that an
 * installed English translation leaves no Chinese in the menus, tooltips and dialogs, and how
 * reportText rewrites the engine's Chinese reports. hasChinese tests code points, and shownTexts
 * collects what a dialog displays. englishWindow first builds the window and dialogs under the
 * translation. It then checks reportText, and finally removes every translator to show that
 * untranslated reports keep their Chinese and only lose the carriage return.
 */
#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolBar>
#include <QTranslator>

#include "tests/ui/ui_suites.h"
#include "tests/ui/ui_test_support.h"
#include "ui/dialogs.h"
#include "ui/language.h"
#include "ui/main_window.h"
#include "ui/report_texts.h"

namespace zellmar::ui::testing {

namespace {

// Only code points U+2E80–U+9FFF count, so a text holding nothing but fullwidth punctuation such
// as "，" is not flagged.
bool hasChinese(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x2E80 && c.unicode() <= 0x9FFF) return true;
    return false;
}

// Every text a widget and its children show: titles, labels, buttons, text boxes.
QStringList shownTexts(QWidget& widget) {
    // The window title comes first, followed by every label, every button's text and tooltip, and
    // every text box found among the widget's descendants.
    QStringList texts{widget.windowTitle()};
    for (auto* l : widget.findChildren<QLabel*>()) texts << l->text();
    for (auto* b : widget.findChildren<QAbstractButton*>()) texts << b->text() << b->toolTip();
    for (auto* e : widget.findChildren<QPlainTextEdit*>()) texts << e->toPlainText();
    return texts;
}

} // namespace

class LanguageTest : public QObject {
    Q_OBJECT

  private slots:
    // The cases show the order of precedence. The first argument decides only when it names a
    // window language. After that, the first non-empty of LC_ALL, LC_MESSAGES and LANG decides,
    // with "zh" giving Chinese and anything else, even empty or "C", giving English. For example,
    // {"", "zh_SG", "en_GB", "en_GB"} gives Chinese because LC_ALL wins.
    void choice() {
        const auto zh = Language::Chinese, en = Language::English;
        const struct {
            const char *zellmarLang, *lcAll, *lcMessages, *lang;
            Language expected;
        } cases[] = {
            {"", "", "", "zh_CN.UTF-8", zh},
            {"", "", "", "zh_TW.UTF-8", zh},
            {"", "", "", "en_US.UTF-8", en},
            {"", "", "", "", en},
            {"", "", "", "C", en},
            {"", "C.UTF-8", "", "zh_CN.UTF-8", en},
            {"", "", "zh_CN.UTF-8", "de_DE", zh},
            {"", "zh_SG", "en_GB", "en_GB", zh},
            {"zh", "", "", "en_US.UTF-8", zh},
            {"en", "zh_CN.UTF-8", "", "", en},
            {"fr", "", "", "zh_CN.UTF-8", zh}, // not a language of the window: the locale decides
        };
        for (const auto& c : cases) {
            const QStringList words{c.zellmarLang, c.lcAll, c.lcMessages, c.lang};
            QVERIFY2(chooseLanguage(c.zellmarLang, c.lcAll, c.lcMessages, c.lang) == c.expected,
                     qPrintable(words.join('|')));
        }
    }

    void englishWindow() {
        // The translation is installed before the window is built, so every text is created
        // already translated.
        QVERIFY(installTranslation(*qApp, Language::English));
        {
            MainWindow window;
            QStringList titles;
            for (QAction* menu : window.menuBar()->actions()) {
                titles << menu->text();
                for (QAction* a : menu->menu()->actions())
                    QVERIFY2(a->isSeparator() || !hasChinese(a->text()), qPrintable(a->text()));
            }
            QCOMPARE(titles, (QStringList{"Game", "Help", "Records"}));
            for (QAction* a : window.toolBar()->actions())
                QVERIFY2(!hasChinese(a->toolTip()), qPrintable(a->toolTip()));
            QCOMPARE(MainWindow::psqFilter(), QStringLiteral("Gomocup records (*.psq)"));

            NewGameDialog newGame(window.engine(), &window);
            HelpDialog help(&window);
            AboutDialog about(&window);
            for (QWidget* dialog : {static_cast<QWidget*>(&newGame), static_cast<QWidget*>(&help),
                                    static_cast<QWidget*>(&about)})
                for (const QString& text : shownTexts(*dialog))
                    QVERIFY2(!hasChinese(text), qPrintable(text));
        }

        // The engine's texts, as it writes them.
        const struct {
            const char *written, *shown;
        } reports[] = {
            {"黑棋赢\r\n", "Black wins\n"},
            {"白棋输(禁手)", "White loses (forbidden move)"},
            {"TURN白12,00:01:05", "Turn: White 12, 00:01:05"},
            {"INFO:禁,,,,", "Rule: Black forbidden"},
            {" WM_USER_VCFVCT_SOLVE:\n求到黑棋的VCF、VCT解:黑13[Ja]子!",
             " WM_USER_VCFVCT_SOLVE:\nVCF/VCT solution for Black found: Black 13 [Ja]!"},
            {"棋谱文件“a%2.psq”第3行有错:\nnot a move: \"x\"\n当前棋局未改变。",
             "Error in the record file “a%2.psq”, line 3:\nnot a move: \"x\"\n"
             "The game on the board is unchanged."},
            {"剪贴板中没有棋谱\n当前棋局未改变。",
             "No game record in the clipboard\nThe game on the board is unchanged."},
            {"[提示]:计算机在思考中，，P 3 D "
             "7，用时4/60秒，产生节点数120，\r\n当前白棋的最佳下子列表: "
             "H9 I9  ",
             "[Hint] The computer is thinking: P 3 D 7, 4/60 seconds, 120 nodes,\nbest moves for "
             "White:  H9 I9  "},
            {"用户最先执白击败Zellmar可以获得悬赏金12.50￥!!点此处查看详情!!",
             "Beat Zellmar first as White: bounty ¥12.50!! Click here for details!!"},
            {"一个没有翻译的句子", "一个没有翻译的句子"},
        };
        // Carriage returns are dropped, known phrases are translated around the numbers and names
        // they carry, and an unknown sentence is returned as written.
        for (const auto& r : reports)
            QCOMPARE(reportText(QString::fromUtf8(r.written)), QString::fromUtf8(r.shown));

        // Every translator installed on the application is removed and deleted, so later suites
        // run untranslated.
        for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        // Without a translator, the report keeps its Chinese and loses only the carriage return.
        QCOMPARE(reportText(QString::fromUtf8("黑棋赢\r\n")), QString::fromUtf8("黑棋赢\n"));
    }
};

// Entry point that runs every LanguageTest function with the given command-line arguments.
int runLanguageTests(int argc, char** argv) {
    LanguageTest t;
    return QTest::qExec(&t, argc, argv);
}

} // namespace zellmar::ui::testing

#include "test_language.moc"
