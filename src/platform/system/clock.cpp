#include "platform/system/clock.h"

#include <QElapsedTimer>

namespace Platform {

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

qint64 SystemClock::monotonicMs() const
{
    // one monotonic start for the process: every system clock measures from it
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t.elapsed();
}

VirtualClock::VirtualClock(QDateTime start) : start_(std::move(start)) {}

void VirtualClock::setNow(const QDateTime &t)
{
    // monotonic time never goes back; the wall clock moves to t
    start_ = t.addMSecs(-elapsed_);
}

namespace {
// the one injectable clock every read of the time goes through (tests put a virtual one in)
SystemClock g_system;
Clock *g_clock = &g_system;
} // namespace

Clock &clock() { return *g_clock; }

void setClock(Clock *c) { g_clock = c ? c : &g_system; }

} // namespace Platform
