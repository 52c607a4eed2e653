/*
 * Builds the window's widgets in dialog units and joins them to the engine. Menu, toolbar, queued
 * and update commands go through onCommand, and board clicks go to the engine's click handlers.
 * The reporter calls the ReportSink methods here to write into the log, hint box, message boxes
 * and board. A one-second timer advances the game clock, refreshes both status lines from the
 * engine's view snapshot and then ticks the engine. Record files pass through replaceable dialog
 * functions that remember the last chosen file type, and saving goes through the atomic writer.
 * OnInitDialog follows construction: it fills the log, loads the book and stored choices, starts
 * the update and issues the first new game.
 */
#include "ui/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolBar>

#include "book/book.h"
#include "book/program_book.h"
#include "control/record_commands.h"
#include "core/atomic_file.h"
#include "core/point_text.h"
#include "core/report.h"
#include "ui/board_geometry.h"
#include "ui/board_painter.h"
#include "ui/dialogs.h"
#include "ui/icons.h"
#include "ui/log_view.h"
#include "ui/menu_and_toolbar.h"
#include "ui/new_game_settings.h"
#include "ui/product_info.h"
#include "ui/report_texts.h"
#include "ui/status_lines.h"

namespace zellmar::ui {

namespace {

// The window font; units_ is measured from it, so every dialogRect placement scales with its
// family and size.
constexpr const char* kMainFontFamily = "宋体";
constexpr int kMainFontPoints = 9;
// What a status label shows until the first timer tick replaces it.
constexpr const char* kUnsetStaticText = "Static";
// The log's starting content; once its "\r" is stripped, the single line end leaves an empty first
// line, and the greeting goes on the second.
constexpr const char* kFirstLogText = "\r\n";
constexpr const char* kGreeting = "^_^\r\n";

// Converts with an explicit length, so a null byte inside the string does not cut the text short.
QString utf8(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

// The client area below the menu: the board is painted here, and the mouse
// on it plays, places stones and moves the read-out.
class MainWindow::ClientArea : public QWidget {
  public:
    // A child of the window, so it is destroyed with it and owner_ stays valid for its lifetime;
    // mouse tracking delivers moves without a button held, which lets the read-out follow the
    // pointer.
    explicit ClientArea(MainWindow& owner) : QWidget(&owner), owner_(owner) {
        setMouseTracking(true);
        setAutoFillBackground(true);
    }

  protected:
    // Painting is left to the window, which holds the engine and the board font.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        owner_.paintClient(painter);
    }
    void mousePressEvent(QMouseEvent* e) override {
        owner_.boardPress(e->button(), e->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* e) override { owner_.mouseOverBoard(e->position().toPoint()); }
    // The second press of a double click is no move of its own.
    void mouseDoubleClickEvent(QMouseEvent*) override {}

  private:
    MainWindow& owner_;
};

// Modal: exec runs a local event loop until OK is pressed; messageBox reaches it through
// messageBoxFn_, which setMessageBoxFn can replace.
void MainWindow::showMessageBox(QWidget* owner, const QString& text, const QString& caption,
                                bool infoIcon) {
    QMessageBox box(infoIcon ? QMessageBox::Information : QMessageBox::NoIcon, caption, text,
                    QMessageBox::Ok, owner);
    box.exec();
}

// The flags give a title bar with minimise and close but no maximise, and keep the window on top.
// Members are built in declaration order, so reporter_ exists before engine_ receives it; a null
// update binds update_ to the do-nothing noUpdate_ member.
MainWindow::MainWindow(UpdateHooks* update, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      hintLabel_(LinkLabel::openWebLink), reporter_(*this), engine_(reporter_),
      update_(update ? *update : noUpdate_) {
    setWindowTitle(QString::fromUtf8(kWindowTitle));
    setWindowIcon(programIcon());
    setFont(dialogFont(QString::fromUtf8(kMainFontFamily), kMainFontPoints));
    // Must follow setFont: the units come from the font just set, and every later size and
    // rectangle depends on them.
    units_ = dialogUnits(font());
    boardFont_ = boardFont();

    // Each menu action hands its identifier to command on the window thread.
    buildMenuBar(*menuBar(), [this](int32_t id) { command(id); });
    client_ = new ClientArea(*this);
    // The client area has a fixed size in dialog units; with SetFixedSize below, the window takes
    // its size from it and cannot be resized.
    client_->setFixedSize(dialogSize(units_, kClientWidthDu, kClientHeightDu));
    setCentralWidget(client_);
    buildControls();
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Configured here but started only in OnInitDialog, so no tick reaches the engine before
    // start-up is done.
    timer_.setInterval(kTimerMs);
    connect(&timer_, &QTimer::timeout, this, &MainWindow::timerTick);
}

MainWindow::~MainWindow() = default;

// Places the status lines, log, read-out, hint label and hint box at fixed dialog-unit rectangles
// in the client area; the labels use plain text, so engine text is never read as rich text.
void MainWindow::buildControls() {
    const DialogUnits u = units_;
    auto label = [this, u](int x, int y, int w, int h, const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), client_);
        l->setGeometry(dialogRect(u, x, y, w, h));
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setTextFormat(Qt::PlainText);
        return l;
    };

    placeEtchedLine(client_, u, 0, 0, 345);
    status1_ = label(226, 20, 119, 8, kUnsetStaticText);
    status2_ = label(226, 29, 119, 8, kUnsetStaticText);
    placeEtchedLine(client_, u, 226, 45, 120);

    // The log fills the right column below the status lines and the second etched line.
    log_ = new LogView(client_);
    log_->setGeometry(dialogRect(u, 225, 54, 119, 175));

    // Empty until mouseOverBoard writes a coordinate into it.
    readout_ = label(19, 231, 8, 11, "");
    placeEtchedLine(client_, u, 5, 234, 335);
    // Attached to hintLabel_ only in OnInitDialog, after the update has started.
    hintControl_ = label(3, 243, 273, 8, "");

    // Read-only and without scroll bars; setHint is its only writer.
    hintBox_ = new QPlainTextEdit(client_);
    hintBox_->setGeometry(dialogRect(u, 1, 255, 267, 40));
    hintBox_->setReadOnly(true);
    hintBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    hintBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Made last, so it lies above the status lines it touches.
    toolBar_ = buildToolBar(client_, [this](int32_t id) { command(id); });
    // Placed in pixels rather than dialog units, from kToolBarLeft to the right edge of the client
    // area.
    toolBar_->setGeometry(kToolBarLeft, 0, client_->width() - kToolBarLeft, kToolBarHeight);
}

bool MainWindow::OnInitDialog() {
    // The window's engine starts with width 30, time-out 60, the computer
    // first as Black, Black to move; the stored choices may change that.
    move(0, 0);
    timer_.start();
    gameSeconds = 1;

    // setPlainText replaces any earlier content; the greeting is then appended through appendLog,
    // which strips "\r" in the same way.
    log_->setPlainText(QString::fromUtf8(kFirstLogText).remove(QLatin1Char('\r')));
    appendLog(QString::fromUtf8(kGreeting));

    // The book and the stored choices are loaded before the first new game, so that game already
    // uses them.
    buildProgramBook(engine_.book(), reporter_);
    loadNewGameChoices(engine_);

    // The update is given postCommand rather than command, so the commands it issues run on the
    // window thread whichever thread it calls from.
    UpdateContext context{hintLabel_, [this](int32_t id) { postCommand(id); }, reporter_};
    // On false, start-up stops before the hint label is attached and before any game begins.
    if (!update_.start(context)) return false;

    hintLabel_.Attach(hintControl_);
    command(ID_NEW, kSkipNewGameDialog);
    return true;
}

QWidget* MainWindow::clientArea() const {
    return client_;
}

// The window passes itself as the engine's WindowServices, so a command can open dialogs, read
// files or reset the clock through it.
void MainWindow::command(int32_t id, int32_t extra) {
    onCommand(engine_, *this, id, extra);
}

// Queued to this object's event loop and run later on the window thread; the lambda captures this,
// so it relies on the window still existing.
void MainWindow::postCommand(int32_t id, int32_t extra) {
    QMetaObject::invokeMethod(
        this, [this, id, extra] { command(id, extra); }, Qt::QueuedConnection);
}

void MainWindow::bringToFront() {
    showNormal();
    raise();
    activateWindow();
}

// The order is clock, snapshot, status lines, engine tick; the lines show the state from before
// the engine's tick.
void MainWindow::timerTick() {
    ++gameSeconds;
    const ViewSnapshot view = engine_.view();
    status1_->setText(reportText(utf8(turnStatusText(view.turn, view.stepCount, gameSeconds))));
    status2_->setText(reportText(utf8(infoStatusText(view.forbiddenMoves ? 1 : 0))));
    engine_.tick();
}

bool MainWindow::newGameDialog() {
    NewGameDialog dialog(engine_, this);
    return dialog.exec() == NewGameDialog::kOk;
}

void MainWindow::helpDialog() {
    HelpDialog dialog(this);
    dialog.exec();
}

void MainWindow::aboutDialog() {
    AboutDialog dialog(this);
    dialog.exec();
}

void MainWindow::endProgram() {
    close();
}

void MainWindow::forceUpdateCheck() {
    update_.forceCheck();
}

void MainWindow::resetGameClock() {
    gameSeconds = 0;
}

// chooseRecordTarget compares the chosen filter with this text to pick ".psq", so both use the
// same translation.
QString MainWindow::psqFilter() {
    return QCoreApplication::translate("Records", "Gomocup 棋谱 (*.psq)");
}

QString MainWindow::textFilter() {
    return QCoreApplication::translate("Records", "文本棋谱 (*.txt)");
}

// The filter argument selects the first offered type and receives the one the user picked.
QString MainWindow::showFileDialog(QWidget* owner, bool save, QString& filter) {
    const QString filters = psqFilter() + QStringLiteral(";;") + textFilter() +
                            QStringLiteral(";;") +
                            QCoreApplication::translate("Records", "所有文件 (*)");
    if (save)
        return QFileDialog::getSaveFileName(
            owner, QCoreApplication::translate("Records", "保存棋谱"), QString(), filters, &filter);
    return QFileDialog::getOpenFileName(owner, QCoreApplication::translate("Records", "打开棋谱"),
                                        QString(), filters, &filter);
}

// Returns nullopt when cancelled, a file with readError set when opening or reading fails, and
// otherwise the text. recordFilter_ changes only when a path was chosen.
std::optional<RecordFile> MainWindow::readRecordFile() {
    QString filter = recordFilter_.isEmpty() ? psqFilter() : recordFilter_;
    const QString path = fileDialogFn_(this, false, filter);
    if (path.isEmpty()) return std::nullopt;
    recordFilter_ = filter;
    // The name keeps the platform's separators; text and readError start empty.
    RecordFile file{QDir::toNativeSeparators(path).toStdString(), {}, {}};
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        file.readError = in.errorString().toStdString();
        return file;
    }
    // One byte more than a record may have, so that a larger file is told apart.
    const QByteArray bytes = in.read(static_cast<qint64>(kRecordTextLimit) + 1);
    if (in.error() != QFileDevice::NoError) {
        file.readError = in.errorString().toStdString();
        return file;
    }
    // The bytes are copied unchanged, with no decoding; with a limit of N, a larger file yields N
    // + 1 bytes, which the caller can tell apart from a full record.
    file.text.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    return file;
}

// A name without an extension gets ".psq" only when the psq filter was chosen; any other filter,
// including all files, gives ".txt", so "game" becomes "game.txt".
std::optional<RecordTarget> MainWindow::chooseRecordTarget() {
    QString filter = recordFilter_.isEmpty() ? psqFilter() : recordFilter_;
    QString path = fileDialogFn_(this, true, filter);
    if (path.isEmpty()) return std::nullopt;
    recordFilter_ = filter;
    // A name without an extension takes the one of the chosen file type.
    if (QFileInfo(path).suffix().isEmpty())
        path += filter == psqFilter() ? QStringLiteral(".psq") : QStringLiteral(".txt");
    // The record format is derived from the final name, extension included.
    const std::string name = QDir::toNativeSeparators(path).toStdString();
    return RecordTarget{name, recordFormatFor(name)};
}

// An empty string means success; otherwise the writer's reason.
std::string MainWindow::writeRecordFile(const std::string& name, const std::string& text) {
    // Through the one writer: a failure never leaves half a record.
    std::string why;
    return writeFileAtomically(name, text, why) ? std::string() : why;
}

std::string MainWindow::clipboardText() {
    return QGuiApplication::clipboard()->text().toStdString();
}

void MainWindow::setClipboardText(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void MainWindow::appendLog(const QString& text) {
    log_->AppendLog(text);
}

void MainWindow::repaintBoard() {
    client_->update();
}

// Text passes through reportText first; it is compared before being set, so an unchanged hint does
// not reset the box's content and scroll position.
void MainWindow::setHint(const QString& text) {
    const QString plain = reportText(text);
    if (hintBox_->toPlainText() != plain) hintBox_->setPlainText(plain);
}

// Both the text and the caption pass through reportText before reaching the box function.
void MainWindow::messageBox(const QString& text, const QString& caption, bool infoIcon) {
    messageBoxFn_(this, reportText(text), reportText(caption), infoIcon);
}

void MainWindow::beep() {
    QApplication::beep();
}

// Every other key goes to the base class unchanged.
void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Enter and Escape never close the window.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: event->accept(); return;
    default: QMainWindow::keyPressEvent(event);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    // Also leaves the loop of a message box that may be open, so that the
    // program ends at once.
    QCoreApplication::exit(0);
}

// Each repaint draws the engine's current view, then lets the update show its fund hint on the
// hint label.
void MainWindow::paintClient(QPainter& painter) {
    paintBoard(painter, engine_.view(), boardFont_);
    update_.showFundHint(hintLabel_);
}

// Only left and right presses count; a press that clickPoint does not map to a board point is
// ignored.
void MainWindow::boardPress(Qt::MouseButton button, QPoint pos) {
    if (button != Qt::LeftButton && button != Qt::RightButton) return;
    const std::optional<BoardPoint> point = clickPoint(pos.x(), pos.y());
    if (!point) return;
    if (button == Qt::LeftButton)
        onBoardLeftClick(engine_, point->x, point->y);
    else
        onBoardRightClick(engine_, point->x, point->y);
}

// The read-out clears when the pointer leaves the area readoutPoint accepts; otherwise it shows
// the column letter and row character followed by a space.
void MainWindow::mouseOverBoard(QPoint pos) {
    const std::optional<BoardPoint> point = readoutPoint(pos.x(), pos.y());
    if (!point) {
        readout_->clear();
        return;
    }
    readout_->setText(utf8(format("%c%c ", columnLetter(static_cast<int8_t>(point->x)),
                                  rowChar(static_cast<int8_t>(point->y)))));
}

} // namespace zellmar::ui
