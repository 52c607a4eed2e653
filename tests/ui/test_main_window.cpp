/*
 * Qt Test suite for MainWindow: its frame, its layout in dialog units, the menus and toolbar, how
 * commands are delivered, start-up and the new-game flow. Each test builds a window with
 * RecordingHooks as its update hooks and a message-box function that records "caption|text" into
 * boxes_ instead of showing a box. cleanup waits until the engine has no jobs, deletes the window
 * and clears the stored QSettings, so choices saved in one test cannot reach the next. Start-up
 * tests call OnInitDialog and then waitForIdleJobs, and the clock is driven by calling timerTick
 * directly.
 */
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <thread>

#include "control/commands.h"
#include "core/colour.h"
#include "tests/ui/ui_suites.h"
#include "tests/ui/ui_test_support.h"
#include "ui/board_geometry.h"
#include "ui/dialog_units.h"
#include "ui/dialogs.h"
#include "ui/log_view.h"
#include "ui/main_window.h"
#include "ui/menu_and_toolbar.h"
#include "ui/new_game_settings.h"
#include "ui/update_hooks.h"

namespace zellmar::ui::testing {

namespace {

// Records what the window asks of the update hooks. start notes whether the hint label was already
// attached, keeps the posted-command callback for use from another thread, sets a fixed link and
// answers startAnswer. The other two hooks count their calls, and the paint hook also keeps the
// label it was given.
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

// Runs `act` on the next modal dialog once it is up.
void whenModal(const std::function<void(QWidget*)>& act) {
    // A 10 ms timer polls for a visible modal widget. A modal dialog runs its own event loop, so
    // the timer still fires while the dialog blocks the caller. The timer stops and schedules its
    // own deletion before act runs.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        act(w);
    });
    poll->start();
}

// Turns a static MenuItem table into the same (text, id) pairs that entries() builds; a null text
// stands for a separator.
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
    Engine& engine() { return window_->engine(); }
    Game& game() { return window_->engine().game(); }

  private slots:
    void init() {
        // The test object outlives each test, so hooks_ is reset by assignment and each window
        // gets a pointer to the fresh copy.
        hooks_ = RecordingHooks{};
        boxes_.clear();
        window_ = new MainWindow(&hooks_);
        window_->setMessageBoxFn(
            [this](QWidget* owner, const QString& text, const QString& caption, bool) {
                // Every box must be owned by the main window itself.
                QCOMPARE(owner, static_cast<QWidget*>(window_));
                boxes_ << caption + "|" + text;
            });
    }
    void cleanup() {
        // The window is deleted only once the engine has no jobs in flight.
        QVERIFY(waitForIdleJobs(engine()));
        delete window_;
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "zellmar", "zellmar").clear();
    }

    void windowFrame() {
        QCOMPARE(window_->windowTitle(), QStringLiteral("Zellmar1.22"));
        // The window stays on top and can be minimised but not maximised. It has a fixed size
        // (minimum equals maximum), and its client area is 345×305 dialog units.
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
        // Each control's geometry must equal its dialog-unit rectangle converted with the window's
        // own units. The toolbar instead sits at fixed pixel offsets, spanning from kToolBarLeft
        // to the right edge.
        for (const Case& c : cases)
            QCOMPARE(c.w->geometry(),
                     dialogRect(u, c.du.x(), c.du.y(), c.du.width(), c.du.height()));
        const int width = window_->clientArea()->width();
        QCOMPARE(window_->toolBar()->geometry(),
                 QRect(kToolBarLeft, 0, width - kToolBarLeft, kToolBarHeight));
        QVERIFY(window_->hintBox()->isReadOnly());
        QCOMPARE(window_->hintBox()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }

    void menuHasTheTwoClassicPopUpsThenTheRecords() {
        // The first two menus must match the kGameMenu and kHelpMenu tables. The third is checked
        // against literal command ids 32810 to 32813, with a separator after the first two
        // entries.
        const QList<QAction*> menus = window_->menuBar()->actions();
        QCOMPARE(menus.size(), 3);
        QCOMPARE(menus[0]->text(), QString::fromUtf8("游戏"));
        QCOMPARE(menus[1]->text(), QString::fromUtf8("帮助"));
        QCOMPARE(menus[2]->text(), QString::fromUtf8("棋谱"));
        QCOMPARE(entries(menus[0]->menu()), expected(kGameMenu));
        QCOMPARE(entries(menus[1]->menu()), expected(kHelpMenu));
        const QList<QPair<QString, int>> records = {
            {QString::fromUtf8("打开棋谱…"), 32810},
            {QString::fromUtf8("保存棋谱…"), 32811},
            {QStringLiteral("-"), 0},
            {QString::fromUtf8("复制棋谱"), 32812},
            {QString::fromUtf8("粘贴棋谱"), 32813},
        };
        QCOMPARE(entries(menus[2]->menu()), records);
    }

    void toolbarButtonsInOrderWithTheirTips() {
        struct Button {
            int id;
            const char* tip;
        };
        // Exactly six actions in this order, each enabled, each with an icon and a 15×15 button.
        // The third button's tooltip is empty.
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
        // The sixth toolbar action is the stop command: it sets the engine's stop request and logs
        // the command. The help menu's ID_UPDATE entry must reach forceCheck exactly once.
        QAction* stop = window_->toolBar()->actions()[5];
        stop->trigger();
        QCOMPARE(int(engine().stopRequest()), 1);
        QVERIFY(window_->logView()->toPlainText().contains(
            QString::fromUtf8("WM_USER_STOP_COMPUTER:停止计算\n")));
        for (QAction* a : window_->menuBar()->actions()[1]->menu()->actions())
            if (a->data().toInt() == ID_UPDATE) a->trigger();
        QCOMPARE(hooks_.forces, 1);
    }

    void enterAndEscapeLeaveTheWindowOpen() {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        // Return, Enter and Escape, sent to the window and to the log view, must not close the
        // window the way they would close a plain dialog.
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
        // OnInitDialog moves the window to the top-left corner and calls start once, before the
        // hint label is attached. Afterwards the label holds its control.
        QCOMPARE(window_->pos(), QPoint(0, 0));
        QCOMPARE(hooks_.starts, 1);
        QVERIFY(!hooks_.labelAttachedAtStart);
        QCOMPARE(window_->hintLabel().control(), window_->hintLabelControl());
        QVERIFY(waitForIdleJobs(engine()));

        // Start-up plays Black's first stone at cell (7, 7) in both the game and the board view,
        // and logs the new-game command.
        QCOMPARE(int(engine().game().position.moveCount), 1);
        QCOMPARE(int(engine().game().position.cell(7, 7)), blackchess);
        QCOMPARE(int(engine().view().board[cellIndex(7, 7)]), blackchess);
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
        // A forced paint of the client area passes the window's own hint label to showFundHint.
        window_->clientArea()->repaint();
        QVERIFY(hooks_.paints > 0);
        QCOMPARE(hooks_.paintedLabel, &window_->hintLabel());
    }

    void theUpdateCanEndStartUp() {
        // When start answers false, OnInitDialog fails with no job queued and no move played, and
        // the hint label stays unattached.
        hooks_.startAnswer = false;
        QVERIFY(!window_->OnInitDialog());
        QCOMPARE(engine().jobsInFlight(), 0);
        QCOMPARE(int(engine().game().position.moveCount), 0);
        QCOMPARE(window_->hintLabel().control(), nullptr);
    }

    void commandsPostedFromAnotherThreadRunOnTheWindowThread() {
        QVERIFY(window_->OnInitDialog());
        QVERIFY(waitForIdleJobs(engine()));
        // postCommand is the callback kept by start, here called from a plain thread. The test
        // then polls for up to 5 s until the stop request shows up.
        std::thread update([&] { hooks_.postCommand(ID_STOP_COMPUTER); });
        update.join();
        QVERIFY(spinUntil([this] { return engine().stopRequest() == 1; }, 5000));
    }

    // Through the window: the new-game dialog's choices reach the game, the
    // player takes Black and the computer answers with White.
    void playerFirstThroughTheNewGameDialog() {
        QVERIFY(window_->OnInitDialog());
        QVERIFY(waitForIdleJobs(engine()));
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        bool answered = false;
        // whenModal must be armed before command(ID_NEW), because the dialog's modal loop blocks
        // that call until OK is clicked.
        whenModal([&](QWidget* w) {
            auto* d = qobject_cast<NewGameDialog*>(w);
            QVERIFY(d);
            d->playerFirstButton()->click();
            d->ruleOnButton()->click();
            d->okButton()->click();
            answered = true;
        });
        window_->command(ID_NEW);
        QVERIFY(answered);
        QVERIFY(waitForIdleJobs(engine()));
        // Player first is stored as 'P' and the rule choice as forbiddenMoves = 1. No move has
        // been played, so the status line shows Black's move 1.
        QCOMPARE(int(engine().game().first), int('P'));
        QCOMPARE(int(engine().game().position.forbiddenMoves), 1);
        QCOMPARE(int(engine().game().position.moveCount), 0);
        window_->timerTick();
        QCOMPARE(window_->firstStatusLine()->text(), QString::fromUtf8("TURN黑1,00:00:01"));
        QCOMPARE(window_->secondStatusLine()->text(), QString::fromUtf8("INFO:禁,,,,"));

        // The window's clock, a second every 100 ms, with a time-out of one
        // second: a search that cannot settle the move ends soon.
        engine().setTimeOut(1);
        QTimer clock;
        connect(&clock, &QTimer::timeout, window_, &MainWindow::timerTick);
        clock.start(100);
        // A left click on intersection (7, 7) plays the player's stone, and the engine answers.
        // moveCount becomes 2, with Black at moves[1], White at moves[2], and White's stone in the
        // board view.
        click(window_->clientArea(), {intersectionX(7), intersectionY(7)}, Qt::LeftButton);
        QVERIFY(waitForIdleJobs(engine()));
        QCOMPARE(int(engine().game().position.moveCount), 2);
        QCOMPARE(int(engine().game().position.moves[1].color), blackchess);
        QCOMPARE(int(engine().game().position.moves[2].color), whitechess);
        QCOMPARE(int(engine().view().board[cellIndex(engine().game().position.moves[2].x,
                                                     engine().game().position.moves[2].y)]),
                 whitechess);
        QVERIFY2(boxes_.isEmpty(), qPrintable(boxes_.join('\n')));
    }

    // What the dialog stored starts the first game of the next run.
    void storedChoicesStartTheFirstGame() {
        // The next-game values are saved to settings, the game is reset, and OnInitDialog must
        // read them back. With the player first, moveCount stays 0 and the log has no C_GO.
        engine().setFirstNext('P');
        engine().setForbidNext(1);
        engine().setWidth(20);
        engine().setTimeOut(40);
        saveNewGameChoices(engine());
        freshGame(engine());
        QVERIFY(window_->OnInitDialog());
        QVERIFY(waitForIdleJobs(engine()));
        QCOMPARE(int(engine().game().first), int('P'));
        QCOMPARE(int(engine().game().position.forbiddenMoves), 1);
        QCOMPARE(engine().width(), 20);
        QCOMPARE(engine().timeOut(), 40);
        QCOMPARE(int(engine().game().position.moveCount), 0);
        QVERIFY(!window_->logView()->toPlainText().contains(QStringLiteral("C_GO")));
    }

    void theExitCommandClosesTheWindow() {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        // ID_EXIT hides the window and logs the exit command as the last line.
        window_->command(ID_EXIT);
        QVERIFY(!window_->isVisible());
        QVERIFY(
            window_->logView()->toPlainText().endsWith(QString::fromUtf8("WM_USER_EXIT:退出\n")));
    }

    void engineBoxesGoToTheWindow() {
        {
            // While a computer-move job is marked as running, ID_PRE is refused. The refusal goes
            // through the message-box function with caption 1, so it is recorded as "1|…".
            const Engine::JobFrame job(engine(), kJobComputerMove);
            window_->command(ID_PRE);
        }
        QCOMPARE(boxes_,
                 QStringList{QString::fromUtf8("1|计算线程在运行中，无法完成WM_USER_PRE操作")});
    }
};

// Runs every private slot of the suite through QTest and returns QTest's exit status.
int runMainWindowTests(int argc, char** argv) {
    MainWindowTest t;
    return QTest::qExec(&t, argc, argv);
}

} // namespace zellmar::ui::testing

#include "test_main_window.moc"
