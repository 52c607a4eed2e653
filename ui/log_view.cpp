#include "ui/log_view.h"

#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>

namespace zellmar::ui {

LogView::LogView(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // A constant text width, so that the count of wrapped lines does not
    // change when the scroll bar appears.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int LogView::lineCount() const {
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document()->documentLayout());
    int lines = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        if (layout) layout->ensureBlockLayout(b);
        lines += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    }
    return lines;
}

void LogView::AppendLog(const QString& text) {
    QTextCursor cursor(document());
    if (lineCount() > kMaxLines) {
        const int length = document()->characterCount() - 1; // without the closing separator
        cursor.setPosition(0);
        cursor.setPosition(length / 10, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    // A "\r" would start a paragraph of its own; the line end is the "\n".
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(plain);
    setTextCursor(cursor);
    ensureCursorVisible();
}

} // namespace zellmar::ui
