#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <functional>

#include "core/report.h"
#include "engine/engine.h"

// Helpers shared by the window tests.
namespace zellmar::ui::testing {

// Runs the window thread's events until the condition holds or the time is up.
inline bool spinUntil(const std::function<bool()>& condition, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms) return false;
        QTest::qWait(5);
    }
    return true;
}

// Jobs report through the window thread, so their end is awaited while it
// keeps handling events.
inline bool waitForIdleJobs(Engine& engine) {
    return spinUntil([&] { return engine.jobsInFlight() == 0 && !engine.computing(); });
}

// The start-up game with an empty view, without starting a job: the computer
// first as Black, the rule off, width 30 and time-out 60.
inline void freshGame(Engine& engine) {
    engine.setWidth(30);
    engine.setTimeOut(60);
    engine.setFirstNext('C');
    engine.setForbidNext(0);
    engine.jobSeconds() = 0;
    engine.progressRequest() = 0;
    engine.game().reset('C', false);
    engine.game().publish();
}

// A mouse event delivered straight to the widget, as the window system
// would deliver it (moves included, also those outside while a button is held).
inline void sendMouse(QWidget* w, QEvent::Type type, QPoint pos,
                      Qt::MouseButton button = Qt::NoButton,
                      Qt::MouseButtons buttons = Qt::NoButton) {
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

inline void click(QWidget* w, QPoint pos, Qt::MouseButton button) {
    sendMouse(w, QEvent::MouseButtonPress, pos, button, button);
    sendMouse(w, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}

inline QImage grabImage(QWidget* w) {
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace zellmar::ui::testing
