#pragma once

#include <QObject>
#include <QString>

#include "core/report.h"

// The engine's Reporter for the window. Calls on the window thread are
// carried out at once; calls from worker threads are handed to the window
// thread and wait there until done, so the texts of one thread arrive in
// order, a job's message box blocks that job only, and the window thread
// itself never waits for a worker.
namespace zellmar::ui {

// What the window does for each report; runs on the window thread only.
class ReportSink {
  public:
    virtual ~ReportSink() = default;
    virtual void appendLog(const QString& text) = 0;
    virtual void repaintBoard() = 0;
    virtual void setHint(const QString& text) = 0;
    virtual void messageBox(const QString& text, const QString& caption, bool infoIcon) = 0;
    virtual void beep() = 0;
};

class QtReporter final : public QObject, public Reporter {
    Q_OBJECT
  public:
    // Belongs to the thread that creates it: that is the window thread.
    explicit QtReporter(ReportSink& sink, QObject* parent = nullptr);

    void appendLog(std::string_view text) override;
    void repaintBoard() override;
    void setHint(std::string_view text) override;
    void messageBox(std::string_view text, std::string_view caption, bool infoIcon) override;
    void beep() override;

  private:
    template <class Work> void onWindowThread(Work&& work);

    ReportSink& sink_;
};

} // namespace zellmar::ui
