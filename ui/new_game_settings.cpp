/*
 * Reads and writes the new-game choices in the user-scope native QSettings store, one key per
 * choice. Loading reads each key on its own and calls the matching engine setter only for a known
 * first-mover word, a known engine name, or an integer inside the dialog's limits; anything else
 * is skipped. Saving writes all five values, forces them out with sync and reports a failure
 * through the engine's reporter instead of returning an error.
 */
#include "ui/new_game_settings.h"

#include <QSettings>

#include "core/report.h"
#include "engine/engine.h"
#include "engine/engine_kind.h"
#include "ui/dialogs.h"

namespace zellmar::ui {

namespace {

constexpr const char* kOrganisation = "zellmar"; // the update's settings file
constexpr const char* kApplication = "zellmar";
constexpr const char* kFirstKey = "newGame/first";
constexpr const char* kForbidKey = "newGame/forbid";
constexpr const char* kEngineKey = "newGame/engine";
constexpr const char* kWidthKey = "newGame/width";
constexpr const char* kKillTimeKey = "newGame/killTime";
constexpr const char* kComputerFirst = "computer";
constexpr const char* kPlayerFirst = "player";

QSettings openSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication);
}

// The stored number, when there is one within [lo, hi].
template <typename Set>
void readNumber(const QSettings& settings, const char* key, int lo, int hi, Set set) {
    // toInt leaves ok false for a missing or non-numeric value, so such a key never reaches set; a
    // stored width above kMaxWidth is skipped as well.
    bool ok = false;
    const int value = settings.value(key).toInt(&ok);
    if (ok && value >= lo && value <= hi) set(value);
}

} // namespace

void loadNewGameChoices(Engine& engine) {
    const QSettings settings = openSettings();
    const QString first = settings.value(kFirstKey).toString();
    // Any other string, including a missing key, leaves the engine's first mover as it is.
    if (first == QLatin1String(kComputerFirst)) engine.setFirstNext('C');
    if (first == QLatin1String(kPlayerFirst)) engine.setFirstNext('P');
    readNumber(settings, kForbidKey, 0, 1, [&](int v) { engine.setForbidNext(v); });
    if (const auto kind = engineKindNamed(settings.value(kEngineKey).toString().toStdString()))
        engine.setEngineKind(*kind);
    readNumber(settings, kWidthKey, NewGameDialog::kMinWidth, NewGameDialog::kMaxWidth,
               [&](int v) { engine.setWidth(v); });
    readNumber(settings, kKillTimeKey, NewGameDialog::kMinKillTime, NewGameDialog::kMaxKillTime,
               [&](int v) { engine.setTimeOut(v); });
}

void saveNewGameChoices(const Engine& engine) {
    QSettings settings = openSettings();
    // Any first mover other than 'P' is stored as the computer.
    settings.setValue(kFirstKey,
                      QLatin1String(engine.firstNext() == 'P' ? kPlayerFirst : kComputerFirst));
    // Stored as 0 or 1, which is exactly the range loadNewGameChoices accepts.
    settings.setValue(kForbidKey, engine.forbidNext() != 0 ? 1 : 0);
    settings.setValue(kEngineKey, QLatin1String(engineKindName(engine.engineKind())));
    settings.setValue(kWidthKey, engine.width());
    settings.setValue(kKillTimeKey, engine.timeOut());
    settings.sync();
    if (settings.status() != QSettings::NoError)
        engine.reporter().note("NewGameDialog:新局设置未能保存");
}

} // namespace zellmar::ui
