/*
 * Supplies UpdateWindow's default openUrl. It queues QDesktopServices::openUrl onto the
 * application object's thread, or opens the page directly when no application object exists.
 */
#include "update/update_window.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMetaObject>
#include <QString>
#include <QUrl>

namespace zellmar {

void UpdateWindow::openUrl(const std::string& url) {
    const QUrl address(QString::fromStdString(url));
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        QDesktopServices::openUrl(address);
        return;
    }
    QMetaObject::invokeMethod(
        app, [address] { QDesktopServices::openUrl(address); }, Qt::QueuedConnection);
}

} // namespace zellmar
