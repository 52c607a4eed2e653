#pragma once

#include <QString>

class QCoreApplication;

// The window's language: Chinese, the texts as written, or English from the
// compiled translation. The log's lines are the same in both.
namespace zellmar::ui {

enum class Language { Chinese, English };

// ZELLMAR_LANG "zh" or "en" decides; otherwise the locale of messages (the
// first of LC_ALL, LC_MESSAGES and LANG that is set): "zh…" is Chinese,
// anything else, "C" and none included, English.
Language chooseLanguage(const QString& zellmarLang, const QString& lcAll, const QString& lcMessages,
                        const QString& lang);

// The choice for this process's environment.
Language languageFromEnvironment();

// Installs the English translation into the application (for English; Chinese
// needs none). False when the translation cannot be loaded.
bool installTranslation(QCoreApplication& app, Language language);

} // namespace zellmar::ui
