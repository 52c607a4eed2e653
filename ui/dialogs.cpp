/*
 * Builds the three modal dialogs from templates given in dialog units. applyTemplate sets the
 * title, font and fixed size, and returns the units that every placing helper needs. The new-game
 * dialog starts from the engine's current values. It writes them back only in accept, after both
 * numbers pass their ranges, and then saves them. The about dialog attaches a LinkLabel to its
 * visit label and detaches it in finish, however the dialog closes.
 */
#include "ui/dialogs.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include <cstdio>
#include <tuple>
#include <utility>

#include "engine/engine.h"
#include "ui/dialog_units.h"
#include "ui/icons.h"
#include "ui/new_game_settings.h"
#include "ui/product_info.h"

namespace zellmar::ui {

namespace {

// Seven characters hold at most 9,999,999, so the scanned value always fits an int.
constexpr int kNumberChars = 7;

struct Template {
    const char* title;
    int width, height; // dialog units
    const char* font;
    int points;
};

// Taller than the classic 111 units: the choices of who moves first, of the
// rule and of the engine stand between the classic settings and the buttons.
constexpr Template kNewGameTemplate{QT_TRANSLATE_NOOP("Dialog", "新局"), 247, 155, "MS Sans Serif",
                                    8};
constexpr Template kHelpTemplate{QT_TRANSLATE_NOOP("Dialog", "帮助"), 187, 100,
                                 "Microsoft Sans Serif", 8};
constexpr Template kAboutTemplate{QT_TRANSLATE_NOOP("Dialog", "关于"), 210, 120, "MS Sans Serif",
                                  8};

constexpr const char* kHelpText =
    QT_TRANSLATE_NOOP("Dialog", "    Zellmar是一个计算机执黑必胜的五子棋小程序。\r\n");

// The dialogs' texts are translated in the context "Dialog".
QString dialogText(const char* text) {
    return QCoreApplication::translate("Dialog", text);
}

// Title, font and fixed size of a dialog; gives the units to place its controls.
DialogUnits applyTemplate(QDialog& dialog, const Template& t) {
    dialog.setWindowTitle(dialogText(t.title));
    dialog.setFont(dialogFont(QString::fromUtf8(t.font), t.points));
    const DialogUnits u = dialogUnits(dialog.font());
    dialog.setFixedSize(dialogSize(u, t.width, t.height));
    // Removes the context-help button from the title bar.
    dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowContextHelpButtonHint);
    return u;
}

// Returns the widget with its own type, so callers can go on using it as a QLabel, QLineEdit and
// so on.
template <class W> W* place(W* widget, DialogUnits u, int x, int y, int w, int h) {
    widget->setGeometry(dialogRect(u, x, y, w, h));
    return widget;
}

QLabel* text(QWidget* parent, DialogUnits u, int x, int y, int w, int h, const char* s) {
    return place(new QLabel(dialogText(s), parent), u, x, y, w, h);
}

QLineEdit* digitsEdit(QWidget* parent, DialogUnits u, int x, int y, int w, int h, int value) {
    auto* edit = place(new QLineEdit(QString::number(value), parent), u, x, y, w, h);
    // The pattern admits the empty string, so an empty field still reaches accept, where
    // scanNumber gives no value and the range error shows.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

// Two exclusive choices on one row, the first one checked when `first` holds.
std::pair<QRadioButton*, QRadioButton*> choicePair(QWidget* parent, DialogUnits u, int y,
                                                   const char* label, const char* a, const char* b,
                                                   bool first) {
    text(parent, u, 11, y + 2, 50, 8, label);
    // Without a group, all radio buttons that share the dialog as parent would exclude one
    // another. One group per row keeps the three rows independent.
    auto* group = new QButtonGroup(parent);
    auto* one = place(new QRadioButton(dialogText(a), parent), u, 64, y, 60, 12);
    auto* other = place(new QRadioButton(dialogText(b), parent), u, 130, y, 100, 12);
    group->addButton(one);
    group->addButton(other);
    (first ? one : other)->setChecked(true);
    return {one, other};
}

QPlainTextEdit* readOnlyText(QWidget* parent, DialogUnits u, int x, int y, int w, int h,
                             const QString& content) {
    auto* edit = place(new QPlainTextEdit(parent), u, x, y, w, h);
    edit->setReadOnly(true);
    QString plain = content;
    // Each \r\n line ending becomes a single newline.
    plain.remove(QLatin1Char('\r'));
    edit->setPlainText(plain);
    return edit;
}

QPushButton* button(QWidget* parent, DialogUnits u, int x, int y, int w, int h, const char* s,
                    bool isDefault) {
    auto* b = place(new QPushButton(dialogText(s), parent), u, x, y, w, h);
    // Only OK is default and auto-default, so Enter presses OK even while Cancel has the focus.
    b->setDefault(isDefault);
    b->setAutoDefault(isDefault);
    return b;
}

} // namespace

void showErrorBox(QWidget* parent, const QString& text, const QString& caption) {
    // exec blocks until the box is closed.
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

std::optional<int> scanNumber(const QString& text) {
    const QByteArray bytes = text.left(kNumberChars).toUtf8();
    int value = 0;
    // %d skips leading white space and stops at the first non-digit: " 20x" gives 20, "x20" gives
    // no value.
    if (std::sscanf(bytes.constData(), "%d", &value) != 1) return std::nullopt;
    return value;
}

NewGameDialog::NewGameDialog(Engine& engine, QWidget* parent, ErrorBoxFn errorBox)
    : QDialog(parent), engine_(engine), errorBox_(std::move(errorBox)) {
    // The units must exist before any control is placed, since every position below is scaled by
    // them.
    const DialogUnits u = applyTemplate(*this, kNewGameTemplate);
    text(this, u, 12, 16, 197, 8, QT_TRANSLATE_NOOP("Dialog", "五子棋乃黑棋先行"));
    text(this, u, 11, 27, 220, 8,
         QT_TRANSLATE_NOOP("Dialog", "玩家在程序中使用右击下子或回退可自行布子和选择黑白"));
    width_ = digitsEdit(this, u, 11, 47, 20, 12, engine.width());
    text(this, u, 34, 49, 191, 8,
         QT_TRANSLATE_NOOP("Dialog", "计算宽度15～50（宽度小计算快，宽度大计算准确）"));
    killTime_ = digitsEdit(this, u, 11, 63, 19, 12, engine.timeOut());
    text(this, u, 33, 64, 195, 8,
         QT_TRANSLATE_NOOP("Dialog", "超时杀子时间30～300秒（时间越长计算准确）"));
    placeEtchedLine(this, u, 5, 79, 235);
    // Any firstNext other than 'P' checks the computer button.
    std::tie(computerFirst_, playerFirst_) =
        choicePair(this, u, 84, QT_TRANSLATE_NOOP("Dialog", "执黑先行:"),
                   QT_TRANSLATE_NOOP("Dialog", "计算机"), QT_TRANSLATE_NOOP("Dialog", "玩家"),
                   engine.firstNext() != 'P');
    // A forbidNext of 0 checks Off; any other value checks On.
    std::tie(ruleOff_, ruleOn_) = choicePair(
        this, u, 98, QT_TRANSLATE_NOOP("Dialog", "黑棋禁手:"), QT_TRANSLATE_NOOP("Dialog", "关"),
        QT_TRANSLATE_NOOP("Dialog", "开"), engine.forbidNext() == 0);
    std::tie(strongEngine_, classicEngine_) =
        choicePair(this, u, 112, QT_TRANSLATE_NOOP("Dialog", "计算机引擎:"),
                   QT_TRANSLATE_NOOP("Dialog", "强力"), QT_TRANSLATE_NOOP("Dialog", "经典"),
                   engine.engineKind() == EngineKind::Strong);
    placeEtchedLine(this, u, 5, 127, 235);
    ok_ = button(this, u, 8, 134, 50, 14, "OK", true);
    cancel_ = button(this, u, 91, 135, 50, 14, "CANCEL", false);
    connect(ok_, &QPushButton::clicked, this, &NewGameDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &NewGameDialog::reject);
}

void NewGameDialog::accept() {
    // The width is checked, and refused, before the time-out is read.
    const std::optional<int> width = scanNumber(width_->text());
    // A width of 14 or 51 is refused, while 15 and 50 pass. The dialog stays open because done is
    // not called.
    if (!width || *width > kMaxWidth || *width < kMinWidth) {
        errorBox_(this, dialogText(QT_TRANSLATE_NOOP("Dialog", "宽度设置超出范围")),
                  dialogText(QT_TRANSLATE_NOOP("Dialog", "错误")));
        return;
    }
    const std::optional<int> killTime = scanNumber(killTime_->text());
    if (!killTime || *killTime > kMaxKillTime || *killTime < kMinKillTime) {
        errorBox_(this, dialogText(QT_TRANSLATE_NOOP("Dialog", "超时杀子时间超出范围")),
                  dialogText(QT_TRANSLATE_NOOP("Dialog", "错误")));
        return;
    }
    // The engine is changed only after both checks pass, so a refused OK leaves every setting as
    // it was.
    engine_.setWidth(*width);
    engine_.setTimeOut(*killTime);
    engine_.setFirstNext(playerFirst_->isChecked() ? 'P' : 'C');
    engine_.setForbidNext(ruleOn_->isChecked() ? 1 : 0);
    engine_.setEngineKind(classicEngine_->isChecked() ? EngineKind::Classic : EngineKind::Strong);
    // Saved after the engine holds the new values, so the settings file gets exactly what the
    // engine now uses.
    saveNewGameChoices(engine_);
    done(kOk);
}

HelpDialog::HelpDialog(QWidget* parent) : QDialog(parent) {
    const DialogUnits u = applyTemplate(*this, kHelpTemplate);
    text_ = readOnlyText(this, u, 7, 8, 154, 57, dialogText(kHelpText));
    QPushButton* ok = button(this, u, 119, 75, 50, 14, "OK", true);
    connect(ok, &QPushButton::clicked, this, &HelpDialog::accept);
}

AboutDialog::AboutDialog(QWidget* parent, LinkLabel::Opener opener)
    : QDialog(parent), link_(std::move(opener)) {
    const DialogUnits u = applyTemplate(*this, kAboutTemplate);
    auto* icon = place(new QLabel(this), u, 15, 12, 21, 23);
    // Takes the 32-pixel image of the icon, one of the three sizes programIcon draws.
    icon->setPixmap(programIcon().pixmap(32, 32));
    icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    QString lines;
    // The about lines are translated in the context "About", not "Dialog". Each gets a \r\n
    // ending, which readOnlyText turns into a newline.
    for (const char* line : kAboutLines)
        lines += QCoreApplication::translate("About", line) + QStringLiteral("\r\n");
    text_ = readOnlyText(this, u, 52, 12, 150, 73, lines);

    QLabel* visit = text(this, u, 53, 93, 38, 11, QT_TRANSLATE_NOOP("Dialog", "访问主页"));
    // The link's text is the label's own translated text. Its target is worked out once, when the
    // dialog is built, and redraw is requested.
    link_.Attach(visit);
    link_.SetLink(visit->text().toStdString(),
                  homePageTarget(QDir::currentPath(), QCoreApplication::applicationDirPath(),
                                 QStringLiteral(ZELLMAR_DOC_FROM_BIN))
                      .toStdString(),
                  true);

    ok_ = button(this, u, 147, 92, 46, 14, QT_TRANSLATE_NOOP("Dialog", "确定"), true);
    connect(ok_, &QPushButton::clicked, this, &AboutDialog::accept);
}

QString homePageTarget(const QString& workingDir, const QString& programDir,
                       const QString& docFromProgram) {
    const QString home = QString::fromUtf8(kHomePage);
    // A README in the working directory wins, and its bare name is returned.
    if (QFileInfo::exists(QDir(workingDir).filePath(home))) return home;
    const QFileInfo installed(QDir(programDir).filePath(docFromProgram + QLatin1Char('/') + home));
    // canonicalFilePath resolves any ".." in docFromProgram. When neither file exists, the bare
    // name comes back, which openWithDesktop resolves against the working directory.
    return installed.exists() ? installed.canonicalFilePath() : home;
}

void AboutDialog::finish() {
    // Detaching before done gives the label back its cursor and mouse tracking and removes the
    // event filter.
    link_.Detach();
    done(0);
}

} // namespace zellmar::ui
