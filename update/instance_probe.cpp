#include "update/instance_probe.h"

#include <QLocalSocket>
#include <QString>

namespace zellmar {

namespace {
// A local connection is accepted or refused at once; this only bounds a
// listener too busy to take it.
constexpr int kConnectWaitMs = 1000;
} // namespace

bool instanceListening(const std::string& name) {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(name));
    const bool listening = socket.waitForConnected(kConnectWaitMs);
    socket.abort();
    return listening;
}

} // namespace zellmar
