#include "ui/single_instance.h"

#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace zellmar::ui {

namespace {

constexpr int kConnectMs = 1000;
constexpr int kAnswerMs = 2000;
constexpr int kPollMs = 200;
constexpr char kShowRequest[] = "show\n";
constexpr char kShowAnswer[] = "ok\n";

} // namespace

QString instanceName() {
    return QStringLiteral("zellmar-%1").arg(getuid());
}

bool anotherInstanceRunning(const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    const bool running = socket.waitForConnected(kConnectMs);
    socket.abort();
    return running;
}

void waitUntilNoOtherInstance(const QString& name) {
    while (anotherInstanceRunning(name)) QThread::msleep(kPollMs);
}

bool askRunningInstanceToShow(const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kConnectMs)) return false;
    socket.write(kShowRequest);
    socket.waitForBytesWritten(kAnswerMs);
    // Wait for the answer, so that the request is taken before this process ends.
    socket.waitForReadyRead(kAnswerMs);
    socket.disconnectFromServer();
    return true;
}

InstanceServer::InstanceServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine()) return;
                if (socket->readLine() == kShowRequest) {
                    socket->write(kShowAnswer);
                    socket->flush();
                    emit showRequested();
                }
            });
        }
    });
}

bool InstanceServer::listen(const QString& name) {
    // Only the owner may connect to the socket (its file takes the umask);
    // an access option would make Qt replace the file of a running instance.
    if (anotherInstanceRunning(name)) return false;
    if (server_->listen(name)) return true;
    if (server_->serverError() != QAbstractSocket::AddressInUseError ||
        anotherInstanceRunning(name))
        return false;
    QLocalServer::removeServer(name);
    return server_->listen(name);
}

} // namespace zellmar::ui
