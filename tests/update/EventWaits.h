// Waits of the Qt tests: for a condition, with a deadline, and for the events already posted.
// The deadlines are only how long a failing test waits; a slow (sanitized) build must not fail.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTest>
#include <functional>
#include <limits>

inline bool WaitFor(const std::function<bool()>& done, int ms = 10000) { return QTest::qWaitFor(done, ms); }

// Lets every event posted so far be handled: the queued calls and messages of the program, and
// the paints it asked for (posted at low priority). A marker posted behind them at the lowest
// priority is handled last, so "nothing happened" is then known without waiting for a time.
inline bool PostedEventsHandled(int ms = 10000) {
    struct Marker : QObject {
        bool reached = false;
        bool event(QEvent* e) override {
            if (e->type() != QEvent::User) return QObject::event(e);
            reached = true;
            return true;
        }
    } marker;
    QCoreApplication::postEvent(&marker, new QEvent(QEvent::User), std::numeric_limits<int>::min());
    return WaitFor([&] { return marker.reached; }, ms);
}
