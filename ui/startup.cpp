#include "ui/startup.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "ui/icons.h"
#include "ui/language.h"
#include "ui/main_window.h"
#include "ui/single_instance.h"
#include "ui/update_hooks.h"

namespace zellmar::ui {

void endProcess(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

void runZellmar(int& argc, char** argv, UpdateHooks& update) {
    QApplication app(argc, argv);
    app.setWindowIcon(programIcon());
    // The menu entry's name, so that a Wayland desktop finds its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zellmar.Zellmar"));
    if (!installTranslation(app, languageFromEnvironment()))
        std::fputs("zellmar: the English translation is missing; the window stays Chinese\n",
                   stderr);

    update.handOver(QApplication::arguments());

    // A second start shows the first window and ends without one. Should two
    // starts race for the name, the loser also hands over to the winner.
    if (askRunningInstanceToShow()) endProcess(0);
    InstanceServer instance;
    if (!instance.listen()) endProcess(askRunningInstanceToShow() ? 0 : 1);

    // Never destroyed: jobs may still report to it until the process ends.
    auto* window = new MainWindow(&update);
    QObject::connect(&instance, &InstanceServer::showRequested, window, &MainWindow::bringToFront);
    if (!window->OnInitDialog()) endProcess(1);
    window->show();
    window->raise();
    window->activateWindow();
    endProcess(app.exec());
}

} // namespace zellmar::ui
