#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One instance per user: the first one listens on a local socket named after
// the user; a later start asks it to show its window and ends.
namespace zellmar::ui {

// The socket name of this user's instance.
QString instanceName();

// True when an instance answers on the name.
bool anotherInstanceRunning(const QString& name = instanceName());

// Waits, without a time limit, until no instance answers on the name (the
// hand-over of an update waits so for the old executable to end).
void waitUntilNoOtherInstance(const QString& name = instanceName());

// Asks the running instance to bring its window to the front; false when none answers.
bool askRunningInstanceToShow(const QString& name = instanceName());

class InstanceServer : public QObject {
    Q_OBJECT
  public:
    explicit InstanceServer(QObject* parent = nullptr);
    // Takes the name; false when another instance holds it. A name left
    // behind by an instance that died is taken over.
    bool listen(const QString& name = instanceName());

  signals:
    void showRequested();

  private:
    QLocalServer* server_;
};

} // namespace zellmar::ui
