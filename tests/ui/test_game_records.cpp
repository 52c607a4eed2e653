/*
 * Qt Test suite for the record menu of a real MainWindow: save, open, copy and paste. init()
 * replaces the window's message boxes and file dialogs with lambdas. These record each call in
 * boxes_ and dialogs_ and answer with answerPath_ and answerFilter_. Files go to a new temporary
 * directory for each test, and the system clipboard is used as it is. Menu items are reached
 * through trigger(), which matches each action's data against a command id. The tests check what
 * is written, what is read back, how the game and board view are updated, and that refused or
 * failing operations leave the game untouched.
 */
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

#include "control/commands.h"
#include "core/colour.h"
#include "core/game_files.h"
#include "core/move_list.h"
#include "tests/ui/ui_suites.h"
#include "tests/ui/ui_test_support.h"
#include "ui/main_window.h"

namespace zellmar::ui::testing {

namespace {

// H8 I9 Ja Af O1 G6
const std::vector<Point> kGame = {{7, 7}, {8, 6}, {9, 5}, {0, 0}, {14, 14}, {6, 9}};

// The points are converted to QPoint lists so that QCOMPARE can print both sides when moves
// differ.
QList<QPoint> qpoints(const std::vector<Point>& moves) {
    QList<QPoint> out;
    for (const Point& p : moves) out << QPoint(p.x, p.y);
    return out;
}

// Gives an empty array when the file cannot be opened, so a save that wrote nothing never equals
// the expected content.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

// The 棋谱 menu of the real window: its file dialogs answered by the test,
// real files in a temporary directory and the real clipboard.
class GameRecordsTest : public QObject {
    Q_OBJECT

  private:
    // A new window is created in init() and deleted in cleanup(), so every test starts with a
    // fresh engine and game.
    MainWindow* window_ = nullptr;
    Engine& engine() { return window_->engine(); }
    Game& game() { return window_->engine().game(); }
    // Each shown message, stored as "caption|text".
    QStringList boxes_;
    std::unique_ptr<QTemporaryDir> dir_; // a new one for each test
    struct DialogCall {
        QWidget* owner;
        bool save;
        QString offeredFilter;
    };
    QList<DialogCall> dialogs_;
    // The path the next file dialog returns.
    QString answerPath_;   // empty: the user cancels
    QString answerFilter_; // empty: the filter offered stays chosen

    QString path(const char* name) const { return dir_->filePath(QString::fromUtf8(name)); }

    // Searches every top-level menu for a non-separator action whose data equals id, and triggers
    // it synchronously. The test fails if no menu holds that id.
    void trigger(int id) {
        for (QAction* menu : window_->menuBar()->actions())
            for (QAction* a : menu->menu()->actions())
                if (!a->isSeparator() && a->data().toInt() == id) return a->trigger();
        QFAIL("no such menu item");
    }

  private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        boxes_.clear();
        dialogs_.clear();
        answerPath_.clear();
        answerFilter_.clear();
        window_ = new MainWindow;
        window_->setMessageBoxFn([this](QWidget*, const QString& text, const QString& caption,
                                        bool) { boxes_ << caption + "|" + text; });
        // filter is an in-out argument. The filter offered is recorded first, and then replaced
        // when the test chose another.
        window_->setFileDialogFn([this](QWidget* owner, bool save, QString& filter) {
            dialogs_ << DialogCall{owner, save, filter};
            if (!answerFilter_.isEmpty()) filter = answerFilter_;
            return answerPath_;
        });
    }
    void cleanup() {
        // Waits for the engine's jobs to finish before the window that holds the engine is
        // deleted.
        QVERIFY(waitForIdleJobs(engine()));
        delete window_;
    }

    // An explicit extension decides the format, whatever the filter and in any case of letters.
    // Without one, the chosen filter decides the format and its extension is appended, for example
    // "c" with the psq filter is saved as "c.psq".
    void saveAndOpenRoundTrip_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QByteArray>("content");
        const QByteArray psq = QByteArray::fromStdString(writePsq(kGame));
        const QByteArray text("H8 I9 Ja Af O1 G6\n");
        const QString psqFilter = MainWindow::psqFilter(), textFilter = MainWindow::textFilter();
        QTest::newRow("psq by its name") << "a.psq" << textFilter << "a.psq" << psq;
        QTest::newRow("text by its name") << "a.txt" << psqFilter << "a.txt" << text;
        QTest::newRow("capital PSQ") << "B.PSQ" << textFilter << "B.PSQ" << psq;
        QTest::newRow("no extension, psq chosen") << "c" << psqFilter << "c.psq" << psq;
        QTest::newRow("no extension, text chosen") << "d" << textFilter << "d.txt" << text;
    }
    void saveAndOpenRoundTrip() {
        QFETCH(QString, chosen);
        QFETCH(QString, filter);
        QFETCH(QString, saved);
        QFETCH(QByteArray, content);
        engine().game().setUp(kGame);
        answerPath_ = dir_->filePath(chosen);
        answerFilter_ = filter;
        trigger(ID_SAVE_RECORD);
        QCOMPARE(dialogs_.size(), 1);
        QCOMPARE(dialogs_[0].owner, static_cast<QWidget*>(window_));
        QVERIFY(dialogs_[0].save);
        // The bytes on disk must match the chosen format exactly.
        QCOMPARE(fileBytes(dir_->filePath(saved)), content);

        freshGame(engine());
        answerPath_ = dir_->filePath(saved);
        trigger(ID_OPEN_RECORD);
        QCOMPARE(dialogs_.size(), 2);
        QVERIFY(!dialogs_[1].save);
        // The open dialog is offered the filter chosen at the last save.
        QCOMPARE(dialogs_[1].offeredFilter, filter); // the type chosen last is offered again
        QCOMPARE(qpoints(engine().game().position.playedPoints()), qpoints(kGame));
        QCOMPARE(qpoints(engine().view().moves()), qpoints(kGame));
        QVERIFY(boxes_.isEmpty());

        // Back and forward walk the opened game.
        trigger(ID_PRE);
        trigger(ID_PRE);
        QCOMPARE(int(engine().game().position.moveCount), 4);
        QCOMPARE(int(engine().view().board[cellIndex(14, 14)]), 0);
        // Two steps forward restore 6 moves. The sixth move, (6, 9), is white's, since black moves
        // first.
        trigger(ID_FORW);
        trigger(ID_FORW);
        QCOMPARE(int(engine().game().position.moveCount), 6);
        QCOMPARE(int(engine().view().board[cellIndex(6, 9)]), int(whitechess));
    }

    // With an empty answerPath_ both dialogs count as cancelled: no file is written, no box is
    // shown, and the game keeps all six moves.
    void cancelledDialogsDoNothing() {
        engine().game().setUp(kGame);
        trigger(ID_SAVE_RECORD);
        trigger(ID_OPEN_RECORD);
        QCOMPARE(dialogs_.size(), 2);
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList());
        QCOMPARE(qpoints(engine().game().position.playedPoints()), qpoints(kGame));
        QVERIFY(boxes_.isEmpty());
    }

    // An empty bytes value means the file is removed and not written. box is the part the message
    // must contain, including the line at which reading failed.
    void badFilesAreRefusedAndTheGameStays_data() {
        QTest::addColumn<QByteArray>("bytes"); // empty: no such file
        QTest::addColumn<QString>("box");
        QTest::newRow("corrupted psq") << QByteArray("Piskvorky 15x15, 11:11, 0\n8,8,0\n9,x,0\n")
                                       << QString::fromUtf8("第3行有错:\nnot a move: \"9,x,0\"");
        QTest::newRow("truncated psq") << QByteArray("Piskvorky 15x15, 11:11, 0\r\n8,8,0\r\n9,")
                                       << QString::fromUtf8("第3行有错:\nnot a move: \"9,\"");
        QTest::newRow("truncated text")
            << QByteArray("H8 I9\nJa A") << QString::fromUtf8("第2行有错:\nmove 2 \"A\"");
        QTest::newRow("not a record")
            << QByteArray("\x89PNG\r\n\x1a\n", 8) << QString::fromUtf8("第1行有错:\n");
        QTest::newRow("no such file") << QByteArray() << QString::fromUtf8("无法读取棋谱文件");
    }
    void badFilesAreRefusedAndTheGameStays() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, box);
        const QString file = path("bad.psq");
        QFile::remove(file);
        if (!bytes.isEmpty()) writeFile(file, bytes);
        engine().game().setUp(kGame);
        // One step back makes the position hold 5 moves while the replay list keeps all 6. This
        // shows that a refused open restores both counts and not just the board.
        trigger(ID_PRE);
        const int replaySize = engine().game().position.replayCount;
        answerPath_ = file;
        trigger(ID_OPEN_RECORD);
        QCOMPARE(boxes_.size(), 1);
        // Each refusal is a single box whose caption comes first and whose text names the file
        // with native separators.
        QVERIFY2(boxes_[0].startsWith(QString::fromUtf8("提示:|")), qPrintable(boxes_[0]));
        QVERIFY2(boxes_[0].contains(box), qPrintable(boxes_[0]));
        QVERIFY2(boxes_[0].contains(QDir::toNativeSeparators(file)), qPrintable(boxes_[0]));
        QCOMPARE(int(engine().game().position.moveCount), 5);
        QCOMPARE(int(engine().game().position.replayCount), replaySize);
        QCOMPARE(qpoints(engine().view().moves()), qpoints({kGame.begin(), kGame.end() - 1}));
    }

    void saveFailureIsTold() {
        engine().game().setUp(kGame);
        // The directory does not exist, so the write fails and exactly one box reports it.
        answerPath_ = path("no/such/dir/game.psq");
        trigger(ID_SAVE_RECORD);
        QCOMPARE(boxes_.size(), 1);
        QVERIFY2(boxes_[0].startsWith(QString::fromUtf8("提示:|无法保存棋谱文件“")),
                 qPrintable(boxes_[0]));
    }

    void pasteTakesEveryForm_data() {
        QTest::addColumn<QString>("clipboard");
        // How many leading moves of kGame the clipboard text must give.
        QTest::addColumn<int>("moves"); // the first moves of kGame
        QTest::newRow("blanks") << "h8 i9 j10" << 3;
        QTest::newRow("commas and capitals") << "H8,I9,JA,AF" << 4;
        QTest::newRow("lines") << "h8\r\ni9\nj10\n" << 3;
        QTest::newRow("psq") << QString::fromStdString(writePsq(kGame)) << 6;
        QTest::newRow("psq with times and names")
            << "Piskvorky 15x15, 11:11, 0\n8,8,312\n9,7,20\nfoo\nbar\n-1\n"
            << 2;
    }
    void pasteTakesEveryForm() {
        QFETCH(QString, clipboard);
        QFETCH(int, moves);
        // A one-move game is set up first, so the paste must replace it and not add to it.
        engine().game().setUp({{1, 1}});
        QGuiApplication::clipboard()->setText(clipboard);
        trigger(ID_PASTE_RECORD);
        QVERIFY(boxes_.isEmpty());
        QCOMPARE(qpoints(engine().view().moves()), qpoints({kGame.begin(), kGame.begin() + moves}));
        // The pasted moves become the whole replay list.
        QCOMPARE(int(engine().game().position.replayCount), moves);
    }

    void copyThenPaste() {
        engine().game().setUp(kGame);
        trigger(ID_COPY_RECORD);
        // Copy writes the text form: the moves separated by blanks, followed by one line end.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("H8 I9 Ja Af O1 G6\n"));
        freshGame(engine());
        trigger(ID_PASTE_RECORD);
        QCOMPARE(qpoints(engine().game().position.playedPoints()), qpoints(kGame));
        // Six moves have been played, so it is black's turn again.
        QCOMPARE(int(engine().game().position.turn), int(blackchess));
    }

    void openAndPasteAreRefusedWhileAJobRuns() {
        engine().game().setUp(kGame);
        QGuiApplication::clipboard()->setText(QStringLiteral("h8"));
        answerPath_ = path("any.psq");
        {
            // The frame marks a computer-move job as running for the length of this block. Both
            // commands are refused before any file dialog opens, and the job ends before the
            // checks below.
            const Engine::JobFrame job(engine(), kJobComputerMove);
            trigger(ID_OPEN_RECORD);
            trigger(ID_PASTE_RECORD);
        }
        QVERIFY(dialogs_.isEmpty());
        QCOMPARE(boxes_,
                 QStringList(
                     {QString::fromUtf8("1|计算线程在运行中，无法完成WM_USER_OPEN_RECORD操作"),
                      QString::fromUtf8("1|计算线程在运行中，无法完成WM_USER_PASTE_RECORD操作")}));
        QCOMPARE(qpoints(engine().game().position.playedPoints()), qpoints(kGame));
    }
};

// Entry point that runs every GameRecordsTest function with the given command-line arguments.
int runGameRecordTests(int argc, char** argv) {
    GameRecordsTest t;
    return QTest::qExec(&t, argc, argv);
}

} // namespace zellmar::ui::testing

#include "test_game_records.moc"
