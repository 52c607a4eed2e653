/*
 * Chooses the window's language from the environment and installs the English translator. Chinese
 * needs nothing, because the texts in the code are already Chinese.
 */
#include "ui/language.h"

#include <QCoreApplication>
#include <QTranslator>

namespace zellmar::ui {

namespace {

constexpr const char* kEnglishTranslation = ":/i18n/zellmar_en.qm";

} // namespace

Language chooseLanguage(const QString& zellmarLang, const QString& lcAll, const QString& lcMessages,
                        const QString& lang) {
    if (zellmarLang == QLatin1String("zh")) return Language::Chinese;
    if (zellmarLang == QLatin1String("en")) return Language::English;
    // Takes the first non-empty variable, so an empty LC_ALL falls through. "zh_CN.UTF-8" gives
    // Chinese; "en_US.UTF-8" and an empty locale give English.
    const QString& locale = !lcAll.isEmpty() ? lcAll : !lcMessages.isEmpty() ? lcMessages : lang;
    return locale.startsWith(QLatin1String("zh")) ? Language::Chinese : Language::English;
}

Language languageFromEnvironment() {
    const auto env = [](const char* name) { return qEnvironmentVariable(name); };
    return chooseLanguage(env("ZELLMAR_LANG"), env("LC_ALL"), env("LC_MESSAGES"), env("LANG"));
}

bool installTranslation(QCoreApplication& app, Language language) {
    if (language == Language::Chinese) return true;
    // The translator is parented to the application, so it lives as long as the application does.
    // It is deleted at once when loading fails, since it was never installed.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QString::fromLatin1(kEnglishTranslation))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace zellmar::ui
