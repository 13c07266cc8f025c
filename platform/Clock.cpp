#include "platform/Clock.h"

#include <QElapsedTimer>
#include <atomic>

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

}  // namespace platform
