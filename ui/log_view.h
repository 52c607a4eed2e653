#pragma once

#include <QPlainTextEdit>

// The log window: read-only, word-wrapped, scrolled to its end after each
// text; it keeps itself to about 800 lines by dropping its oldest tenth.
namespace zellmar::ui {

class LogView : public QPlainTextEdit {
    Q_OBJECT
  public:
    static constexpr int kMaxLines = 800;

    explicit LogView(QWidget* parent = nullptr);

    // Appends one complete text, line ends included ("\r\n" or "\n"). When
    // the log already holds more than kMaxLines lines, the first tenth of its
    // characters goes first.
    void AppendLog(const QString& text);

    // Lines as the control shows them: wrapped lines count, and so does the
    // empty line after a final line end.
    int lineCount() const;
};

} // namespace zellmar::ui
