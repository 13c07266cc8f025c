#include "platform/Clock.h"
#include "platform/SteadyWait.h"

#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <chrono>

namespace platform {
namespace {
QDateTime& frozen()
{
    static QDateTime value;
    return value;
}
std::atomic<qint64> steadyAdvance{0};
}  // namespace

QDateTime Clock::now() { return frozen().isValid() ? frozen() : QDateTime::currentDateTime(); }

void Clock::set(const QDateTime& moment) { frozen() = moment; }

void Clock::reset() { frozen() = QDateTime(); }

qint64 Clock::steadyMs()
{
    static const QElapsedTimer since = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return since.elapsed() + steadyAdvance.load();
}

void Clock::advanceSteady(qint64 ms) { steadyAdvance += qMax<qint64>(ms, 0); }

bool WaitSteadyUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, qint64 untilMs,
                     const std::function<bool()>& done)
{
    for (;;) {
        if (done())
            return true;
        const qint64 left = untilMs - Clock::steadyMs();
        if (left <= 0)
            return false;
        // Once a test has moved the clock on, its moves are looked for every few milliseconds;
        // otherwise the thread sleeps the whole time left.
        const qint64 slice = steadyAdvance.load() > 0 ? std::min<qint64>(left, 5) : left;
        wake.wait_for(lock, std::chrono::milliseconds(slice));
    }
}

}  // namespace platform
