#pragma once

#include <QDialog>

#include <functional>
#include <optional>

#include "ui/link_label.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The three small modal dialogs of the main window: new game, help, about.
namespace zellmar {
class Engine;
}

namespace zellmar::ui {

// How a dialog shows its error boxes (text, caption, OK, error icon); tests
// put their own in to read them.
using ErrorBoxFn =
    std::function<void(QWidget* parent, const QString& text, const QString& caption)>;
void showErrorBox(QWidget* parent, const QString& text, const QString& caption);

// "%d" of at most the first seven characters; no value when there is no number.
std::optional<int> scanNumber(const QString& text);

// Sets the search width and the time-out, checking their ranges on OK, and,
// below the classic controls and above the buttons, who moves first (the
// player first plays Black) and the forbidden-move rule for Black, both for
// the games that follow, and the engine of the computer's moves.
// Result 1 when everything passed and is stored, also in the settings file
// for the next run; 2 on Cancel or the close box, nothing stored.
class NewGameDialog : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;
    static constexpr int kMinWidth = 15, kMaxWidth = 50;
    static constexpr int kMinKillTime = 30, kMaxKillTime = 300;

    explicit NewGameDialog(Engine& engine, QWidget* parent = nullptr,
                           ErrorBoxFn errorBox = showErrorBox);

    QLineEdit* widthEdit() const { return width_; }
    QLineEdit* killTimeEdit() const { return killTime_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QRadioButton* computerFirstButton() const { return computerFirst_; }
    QRadioButton* playerFirstButton() const { return playerFirst_; }
    QRadioButton* ruleOffButton() const { return ruleOff_; }
    QRadioButton* ruleOnButton() const { return ruleOn_; }
    QRadioButton* strongEngineButton() const { return strongEngine_; }
    QRadioButton* classicEngineButton() const { return classicEngine_; }

    void accept() override;
    void reject() override { done(kCancel); }

  private:
    Engine& engine_;
    ErrorBoxFn errorBox_;
    QLineEdit* width_;
    QLineEdit* killTime_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QRadioButton* computerFirst_;
    QRadioButton* playerFirst_;
    QRadioButton* ruleOff_;
    QRadioButton* ruleOn_;
    QRadioButton* strongEngine_;
    QRadioButton* classicEngine_;
};

// One line about the program. Result 1 by its button, 2 by Escape or the close box.
class HelpDialog : public QDialog {
    Q_OBJECT
  public:
    explicit HelpDialog(QWidget* parent = nullptr);
    QPlainTextEdit* textBox() const { return text_; }
    void accept() override { done(1); }
    void reject() override { done(2); }

  private:
    QPlainTextEdit* text_;
};

// What the about dialog's home-page link opens: the README of the working
// directory (a source tree) when there is one, else the README installed with
// the program (its documentation directory, `docFromProgram` relative to the
// program's directory), else the README of the working directory after all.
QString homePageTarget(const QString& workingDir, const QString& programDir,
                       const QString& docFromProgram);

// Version, contact lines and the home-page link. Result 0 however it closes.
class AboutDialog : public QDialog {
    Q_OBJECT
  public:
    explicit AboutDialog(QWidget* parent = nullptr,
                         LinkLabel::Opener opener = LinkLabel::openWithDesktop);
    QPlainTextEdit* textBox() const { return text_; }
    LinkLabel& homePageLink() { return link_; }
    QPushButton* okButton() const { return ok_; }
    void accept() override { finish(); }
    void reject() override { finish(); }

  private:
    void finish();
    QPlainTextEdit* text_;
    LinkLabel link_;
    QPushButton* ok_;
};

} // namespace zellmar::ui
