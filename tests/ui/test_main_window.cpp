#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <thread>

#include "core/colour.h"
#include "engine/commands.h"
#include "tests/ui/ui_suites.h"
#include "tests/ui/ui_test_support.h"
#include "ui/board_geometry.h"
#include "ui/dialog_units.h"
#include "ui/log_view.h"
#include "ui/main_window.h"
#include "ui/menu_and_toolbar.h"
#include "ui/update_hooks.h"

namespace zellmar::ui::testing {

namespace {

struct RecordingHooks : UpdateHooks {
    int starts = 0, paints = 0, forces = 0;
    bool startAnswer = true;
    bool labelAttachedAtStart = true;
    LinkLabel* paintedLabel = nullptr;
    std::function<void(int32_t)> postCommand;

    bool start(UpdateContext& context) override {
        ++starts;
        labelAttachedAtStart = context.hintLabel.control() != nullptr;
        postCommand = context.postCommand;
        context.hintLabel.SetLink("悬赏", "http://localhost/", false);
        return startAnswer;
    }
    void showFundHint(LinkLabel& label) override {
        ++paints;
        paintedLabel = &label;
    }
    void forceCheck() override { ++forces; }
};

// The entries of a menu: text and command, a separator as ("-", 0).
QList<QPair<QString, int>> entries(QMenu* menu) {
    QList<QPair<QString, int>> out;
    for (QAction* a : menu->actions())
        out << (a->isSeparator() ? qMakePair(QStringLiteral("-"), 0)
                                 : qMakePair(a->text(), a->data().toInt()));
    return out;
}

template <size_t N> QList<QPair<QString, int>> expected(const MenuItem (&items)[N]) {
    QList<QPair<QString, int>> out;
    for (const MenuItem& i : items)
        out << (i.text ? qMakePair(QString::fromUtf8(i.text), int(i.id))
                       : qMakePair(QStringLiteral("-"), 0));
    return out;
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

  private:
    RecordingHooks hooks_;
    MainWindow* window_ = nullptr;
    QStringList boxes_;

  private slots:
    void init() {
        hooks_ = RecordingHooks{};
        setUpdateHooks(&hooks_);
        boxes_.clear();
        freshGame();
        window_ = new MainWindow;
        window_->setMessageBoxFn(
            [this](QWidget* owner, const QString& text, const QString& caption, bool) {
                QCOMPARE(owner, static_cast<QWidget*>(window_));
                boxes_ << caption + "|" + text;
            });
    }
    void cleanup() {
        QVERIFY(waitForIdleJobs());
        delete window_;
        setUpdateHooks(nullptr);
    }

    void windowFrame() {
        QCOMPARE(window_->windowTitle(), QStringLiteral("Zellmar1.22"));
        const Qt::WindowFlags f = window_->windowFlags();
        QVERIFY(f & Qt::WindowStaysOnTopHint);
        QVERIFY(f & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(f & Qt::WindowMaximizeButtonHint));
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        QCOMPARE(window_->minimumSize(), window_->maximumSize());
        QCOMPARE(window_->clientArea()->size(), dialogSize(window_->units(), 345, 305));
        QVERIFY(!window_->windowIcon().isNull());
    }

    void controlsStandInTheirDialogUnitRectangles() {
        const DialogUnits u = window_->units();
        struct Case {
            QWidget* w;
            QRect du;
        };
        const Case cases[] = {
            {window_->firstStatusLine(), {226, 20, 119, 8}},
            {window_->secondStatusLine(), {226, 29, 119, 8}},
            {window_->logView(), {225, 54, 119, 175}},
            {window_->pointReadout(), {19, 231, 8, 11}},
            {window_->hintLabelControl(), {3, 243, 273, 8}},
            {window_->hintBox(), {1, 255, 267, 40}},
        };
        for (const Case& c : cases)
            QCOMPARE(c.w->geometry(),
                     dialogRect(u, c.du.x(), c.du.y(), c.du.width(), c.du.height()));
        const int width = window_->clientArea()->width();
        QCOMPARE(window_->toolBar()->geometry(),
                 QRect(kToolBarLeft, 0, width - kToolBarLeft, kToolBarHeight));
        QVERIFY(window_->hintBox()->isReadOnly());
        QCOMPARE(window_->hintBox()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }

    void menuHasTwoPopUpsWithTheirSeparators() {
        const QList<QAction*> menus = window_->menuBar()->actions();
        QCOMPARE(menus.size(), 2);
        QCOMPARE(menus[0]->text(), QString::fromUtf8("游戏"));
        QCOMPARE(menus[1]->text(), QString::fromUtf8("帮助"));
        QCOMPARE(entries(menus[0]->menu()), expected(kGameMenu));
        QCOMPARE(entries(menus[1]->menu()), expected(kHelpMenu));
    }

    void toolbarButtonsInOrderWithTheirTips() {
        struct Button {
            int id;
            const char* tip;
        };
        const Button buttons[] = {{32771, "重新开局"},
                                  {32781, "后退（悔棋）"},
                                  {32800, ""},
                                  {32791, "让机器计算下子"},
                                  {32784, "计算直到终结当前棋局，建立终结地毯谱"},
                                  {32786, "停止所有进行中的计算"}};
        const QList<QAction*> actions = window_->toolBar()->actions();
        QCOMPARE(actions.size(), 6);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(actions[i]->data().toInt(), buttons[i].id);
            QVERIFY(actions[i]->isEnabled());
            QVERIFY(!actions[i]->icon().isNull());
            auto* b = qobject_cast<QToolButton*>(window_->toolBar()->widgetForAction(actions[i]));
            QVERIFY(b);
            QCOMPARE(b->toolTip(), QString::fromUtf8(buttons[i].tip));
            QCOMPARE(b->iconSize(), QSize(15, 15));
        }
    }

    void menuAndToolbarDeliverCommands() {
        QAction* stop = window_->toolBar()->actions()[5];
        stop->trigger();
        QCOMPARE(int(_5.stop), 1);
        QVERIFY(window_->logView()->toPlainText().contains(
            QString::fromUtf8("WM_USER_STOP_COMPUTER:停止计算\n")));
        for (QAction* a : window_->menuBar()->actions()[1]->menu()->actions())
            if (a->data().toInt() == ID_UPDATE) a->trigger();
        QCOMPARE(hooks_.forces, 1);
    }

    void enterAndEscapeLeaveTheWindowOpen() {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(window_, key);
            QTest::keyClick(window_->logView(), key);
        }
        QVERIFY(window_->isVisible());
    }

    void startUpPlacesBlacksStoneOnH8() {
        QVERIFY(window_->OnInitDialog());
        // The test ticks by hand: the window's own timer must not add seconds
        // while the first job runs on a busy machine.
        for (QTimer* timer : window_->findChildren<QTimer*>()) timer->stop();
        QCOMPARE(window_->pos(), QPoint(0, 0));
        QCOMPARE(hooks_.starts, 1);
        QVERIFY(!hooks_.labelAttachedAtStart);
        QCOMPARE(window_->hintLabel().control(), window_->hintLabelControl());
        QVERIFY(waitForIdleJobs());

        QCOMPARE(int(_5.stepCount), 1);
        QCOMPARE(int(cell(7, 7)), blackchess);
        QCOMPARE(int(viewSnapshot().board[cellIndex(7, 7)]), blackchess);
        const QString log = window_->logView()->toPlainText();
        QVERIFY2(log.startsWith(QStringLiteral("\n^_^\n")), qPrintable(log));
        QVERIFY(log.contains(QString::fromUtf8("WM_USER_NEW:重新开局\n")));
        QVERIFY(log.contains(QString::fromUtf8("【黑1-H8】")));

        // The new game set the clock to 0: the first tick shows one second.
        window_->timerTick();
        QCOMPARE(window_->firstStatusLine()->text(), QString::fromUtf8("TURN白2,00:00:01"));
        QCOMPARE(window_->secondStatusLine()->text(), QStringLiteral("INFO:free,,,,"));
        QVERIFY(boxes_.isEmpty());

        // The hint label shows what the update set, and each paint asks it again.
        QCOMPARE(window_->hintLabel().shownText(), QString::fromUtf8("悬赏"));
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        window_->clientArea()->repaint();
        QVERIFY(hooks_.paints > 0);
        QCOMPARE(hooks_.paintedLabel, &window_->hintLabel());
    }

    void theUpdateCanEndStartUp() {
        hooks_.startAnswer = false;
        QVERIFY(!window_->OnInitDialog());
        QCOMPARE(jobsInFlight(), 0);
        QCOMPARE(int(_5.stepCount), 0);
        QCOMPARE(window_->hintLabel().control(), nullptr);
    }

    void commandsPostedFromAnotherThreadRunOnTheWindowThread() {
        QVERIFY(window_->OnInitDialog());
        QVERIFY(waitForIdleJobs());
        std::thread update([&] { hooks_.postCommand(ID_STOP_COMPUTER); });
        update.join();
        QVERIFY(spinUntil([] { return _5.stop == 1; }, 5000));
    }

    void theExitCommandClosesTheWindow() {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        window_->command(ID_EXIT);
        QVERIFY(!window_->isVisible());
        QVERIFY(
            window_->logView()->toPlainText().endsWith(QString::fromUtf8("WM_USER_EXIT:退出\n")));
    }

    void engineBoxesGoToTheWindow() {
        computing = 1;
        window_->command(ID_PRE);
        computing = 0;
        QCOMPARE(boxes_,
                 QStringList{QString::fromUtf8("1|计算线程在运行中，无法完成WM_USER_PRE操作")});
    }
};

int runMainWindowTests(int argc, char** argv) {
    MainWindowTest t;
    return QTest::qExec(&t, argc, argv);
}

} // namespace zellmar::ui::testing

#include "test_main_window.moc"
