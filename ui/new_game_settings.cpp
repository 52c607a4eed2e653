#include "ui/new_game_settings.h"

#include <QSettings>

#include "core/game_record.h"
#include "core/report.h"
#include "ui/dialogs.h"

namespace zellmar::ui {

namespace {

constexpr const char* kOrganisation = "zellmar"; // the update's settings file
constexpr const char* kApplication = "zellmar";
constexpr const char* kFirstKey = "newGame/first";
constexpr const char* kForbidKey = "newGame/forbid";
constexpr const char* kWidthKey = "newGame/width";
constexpr const char* kKillTimeKey = "newGame/killTime";
constexpr const char* kComputerFirst = "computer";
constexpr const char* kPlayerFirst = "player";

QSettings openSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication);
}

// Field is a plain or an atomic 32-bit integer of the game record.
template <typename Field>
void readNumber(const QSettings& settings, const char* key, int lo, int hi, Field& field) {
    bool ok = false;
    const int value = settings.value(key).toInt(&ok);
    if (ok && value >= lo && value <= hi) field = value;
}

} // namespace

void loadNewGameChoices() {
    const QSettings settings = openSettings();
    const QString first = settings.value(kFirstKey).toString();
    if (first == QLatin1String(kComputerFirst)) _5.firstNext = 'C';
    if (first == QLatin1String(kPlayerFirst)) _5.firstNext = 'P';
    readNumber(settings, kForbidKey, 0, 1, _5.forbidNext);
    readNumber(settings, kWidthKey, NewGameDialog::kMinWidth, NewGameDialog::kMaxWidth, _5.width);
    readNumber(settings, kKillTimeKey, NewGameDialog::kMinKillTime, NewGameDialog::kMaxKillTime,
               _5.killTime);
}

void saveNewGameChoices() {
    QSettings settings = openSettings();
    settings.setValue(kFirstKey,
                      QLatin1String(_5.firstNext == 'P' ? kPlayerFirst : kComputerFirst));
    settings.setValue(kForbidKey, _5.forbidNext != 0 ? 1 : 0);
    settings.setValue(kWidthKey, _5.width.load());
    settings.setValue(kKillTimeKey, _5.killTime.load());
    settings.sync();
    if (settings.status() != QSettings::NoError) AppendLog("NewGameDialog:新局设置未能保存\r\n");
}

} // namespace zellmar::ui
