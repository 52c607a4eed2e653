#pragma once

#include <QMainWindow>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "control/commands.h"
#include "engine/engine.h"
#include "ui/dialog_units.h"
#include "ui/link_label.h"
#include "ui/qt_reporter.h"
#include "ui/update_hooks.h"

class QLabel;
class QPlainTextEdit;
class QToolBar;

// The program's one window: the board painted on the left of the client
// area, the toolbar, status lines and log on the right, the coordinate
// read-out, the hint label and the hint box below. It paints the board view
// snapshot and hands every command and click to the engine.
namespace zellmar::ui {

class LogView;

class MainWindow : public QMainWindow, public WindowServices, public ReportSink {
    Q_OBJECT
  public:
    static constexpr int kTimerMs = 1000;
    static constexpr int kClientWidthDu = 345;
    static constexpr int kClientHeightDu = 305;

    // Engine message boxes: text, caption, OK, the information icon or none.
    using MessageBoxFn = std::function<void(QWidget* owner, const QString& text,
                                            const QString& caption, bool infoIcon)>;
    static void showMessageBox(QWidget* owner, const QString& text, const QString& caption,
                               bool infoIcon);

    // Record files: the path to open, or to save to (empty when cancelled);
    // `filter` names the file type offered first and comes back as the one chosen.
    using FileDialogFn = std::function<QString(QWidget* owner, bool save, QString& filter)>;
    static QString showFileDialog(QWidget* owner, bool save, QString& filter);
    static QString psqFilter();
    static QString textFilter();

    // `update` joins the online update to start-up, painting and the Update
    // command and must outlive the window; without it they do nothing.
    explicit MainWindow(UpdateHooks* update = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Start-up inside the window, before it is first shown: the game record,
    // the clock, the log, the book, the update's start, the hint label and
    // the first game, whose job places Black's stone on H8. False when the
    // update's start asks to end the process.
    bool OnInitDialog();

    // A menu, toolbar or internal command, on the window thread.
    void command(int32_t id, int32_t extra = 0);
    // The same from any thread; carried out later on the window thread.
    void postCommand(int32_t id, int32_t extra = 0);
    // Another start asked for this window.
    void bringToFront();
    // One tick of the one-second timer.
    void timerTick();

    // WindowServices
    bool newGameDialog() override;
    void helpDialog() override;
    void aboutDialog() override;
    void endProgram() override;
    void forceUpdateCheck() override;
    void resetGameClock() override;
    std::optional<RecordFile> readRecordFile() override;
    std::optional<RecordTarget> chooseRecordTarget() override;
    std::string writeRecordFile(const std::string& name, const std::string& text) override;
    std::string clipboardText() override;
    void setClipboardText(const std::string& text) override;

    // ReportSink
    void appendLog(const QString& text) override;
    void repaintBoard() override;
    void setHint(const QString& text) override;
    void messageBox(const QString& text, const QString& caption, bool infoIcon) override;
    void beep() override;

    void setMessageBoxFn(MessageBoxFn fn) { messageBoxFn_ = std::move(fn); }
    void setFileDialogFn(FileDialogFn fn) { fileDialogFn_ = std::move(fn); }

    QWidget* clientArea() const;
    LogView* logView() const { return log_; }
    QLabel* firstStatusLine() const { return status1_; }
    QLabel* secondStatusLine() const { return status2_; }
    QLabel* pointReadout() const { return readout_; }
    QLabel* hintLabelControl() const { return hintControl_; }
    LinkLabel& hintLabel() { return hintLabel_; }
    QPlainTextEdit* hintBox() const { return hintBox_; }
    QToolBar* toolBar() const { return toolBar_; }
    DialogUnits units() const { return units_; }
    QtReporter& qtReporter() { return reporter_; }
    Engine& engine() { return engine_; }

    // Seconds of the current game; the status line shows them.
    int32_t gameSeconds = 0;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    class ClientArea;
    friend class ClientArea;

    void paintClient(QPainter& painter);
    void boardPress(Qt::MouseButton button, QPoint pos);
    void mouseOverBoard(QPoint pos);
    void buildControls();

    DialogUnits units_{};
    QFont boardFont_;
    ClientArea* client_ = nullptr;
    LogView* log_ = nullptr;
    QLabel* status1_ = nullptr;
    QLabel* status2_ = nullptr;
    QLabel* readout_ = nullptr;
    QLabel* hintControl_ = nullptr;
    QPlainTextEdit* hintBox_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    LinkLabel hintLabel_; // its link comes from the update server
    QTimer timer_;
    QtReporter reporter_;
    // After the reporter, so that jobs still running report to a live window
    // while the engine waits for them.
    Engine engine_;
    MessageBoxFn messageBoxFn_ = showMessageBox;
    FileDialogFn fileDialogFn_ = showFileDialog;
    QString recordFilter_; // the file type chosen last
    UpdateHooks noUpdate_;
    UpdateHooks& update_;
};

} // namespace zellmar::ui
