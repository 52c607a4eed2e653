// A headless stand-in for the window's start-up, for the end-to-end upgrade
// test: the hand-over, the single-instance check (a local socket named by
// $ZELLMAR_TEST_INSTANCE), the update record, the own build identity and the
// update thread. Its log goes to $ZELLMAR_TEST_LOG_DIR/<executable name>.log.
// It ends when the Exit command is posted, or after the update thread's first
// cycle with "started normally".
#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaObject>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <unistd.h>

#include "core/report.h"
#include "update/build_identity.h"
#include "update/handover.h"
#include "update/instance_probe.h"
#include "update/update_thread.h"

namespace {

constexpr int kWatchdogMs = 60000;

class FileLog final : public zellmar::Reporter {
  public:
    explicit FileLog(const std::string& path) : file_(std::fopen(path.c_str(), "ab")) {}
    void appendLog(std::string_view text) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!file_) return;
        std::fwrite(text.data(), 1, text.size(), file_);
        std::fflush(file_);
    }
    void repaintBoard() override {}
    void setHint(std::string_view) override {}
    void messageBox(std::string_view text, std::string_view caption, bool) override {
        appendLog("box " + std::string(caption) + " " + std::string(text));
    }
    void beep() override {}

  private:
    std::mutex mutex_;
    std::FILE* file_;
};

class HostWindow final : public zellmar::UpdateWindow {
  public:
    explicit HostWindow(zellmar::Reporter& log) : log_(log) {}
    void setHintLink(std::string_view, std::string_view) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (ending_) return;
        ending_ = true;
        log_.appendLog("started normally\r\n");
        quit();
    }
    void postExitCommand() override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (ending_) return;
        ending_ = true;
        log_.appendLog("WM_USER_EXIT:退出\r\n");
        quit();
    }
    void openUrl(const std::string& url) override { log_.appendLog("open " + url + "\r\n"); }

  private:
    static void quit() {
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
    }
    zellmar::Reporter& log_;
    std::mutex mutex_;
    bool ending_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const char* instance = std::getenv("ZELLMAR_TEST_INSTANCE");
    const char* logDir = std::getenv("ZELLMAR_TEST_LOG_DIR");
    if (!instance || !logDir) return 2;
    const std::string own = zellmar::runningExecutablePath();
    FileLog log(std::string(logDir) + "/" + own.substr(own.rfind('/') + 1) + ".log");

    const auto otherInstance = [name = std::string(instance)] {
        return zellmar::instanceListening(name);
    };
    if (zellmar::runHandover(argc, argv, otherInstance)) log.appendLog("handover done\r\n");
    if (otherInstance()) {
        log.appendLog("another instance runs\r\n");
        return 3;
    }
    QLocalServer::removeServer(instance);
    QLocalServer mark;
    if (!mark.listen(instance)) return 4;
    QObject::connect(&mark, &QLocalServer::newConnection, [&mark] {
        while (QLocalSocket* probe = mark.nextPendingConnection()) probe->deleteLater();
    });

    HostWindow window(log);
    zellmar::UpdateState update;
    update.setLog(&log);
    if (!zellmar::startUpdateSubsystem(update, window)) ::_exit(1);
    QTimer::singleShot(kWatchdogMs, [&log] {
        log.appendLog("watchdog\r\n");
        ::_exit(5);
    });
    app.exec();
    // The update thread is still running; end without tearing anything down under it.
    ::_exit(0);
}
