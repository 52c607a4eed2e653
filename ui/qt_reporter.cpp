/*
 * Converts each engine report from UTF-8 to a QString and makes the matching ReportSink call on
 * the thread that owns the reporter: directly when already on it, otherwise through a blocking
 * queued call.
 */
#include "ui/qt_reporter.h"

#include <QThread>

namespace zellmar::ui {

namespace {

QString fromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

QtReporter::QtReporter(ReportSink& sink, QObject* parent) : QObject(parent), sink_(sink) {}

template <class Work> void QtReporter::onWindowThread(Work&& work) {
    // thread() is the thread that created the reporter, the window thread.
    if (QThread::currentThread() == thread()) {
        work();
        return;
    }
    // Once the window has closed nobody answers; the process ends meanwhile.
    QMetaObject::invokeMethod(this, std::forward<Work>(work), Qt::BlockingQueuedConnection);
}

void QtReporter::appendLog(std::string_view text) {
    const QString t = fromUtf8(text);
    // Capturing the text by reference holds in both branches, since the call returns only after
    // the sink has run.
    onWindowThread([this, &t] { sink_.appendLog(t); });
}

void QtReporter::repaintBoard() {
    onWindowThread([this] { sink_.repaintBoard(); });
}

void QtReporter::setHint(std::string_view text) {
    const QString t = fromUtf8(text);
    onWindowThread([this, &t] { sink_.setHint(t); });
}

void QtReporter::messageBox(std::string_view text, std::string_view caption, bool infoIcon) {
    const QString t = fromUtf8(text);
    const QString c = fromUtf8(caption);
    onWindowThread([this, &t, &c, infoIcon] { sink_.messageBox(t, c, infoIcon); });
}

void QtReporter::beep() {
    onWindowThread([this] { sink_.beep(); });
}

} // namespace zellmar::ui
