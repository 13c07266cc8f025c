#include "platform/Clock.h"

namespace platform {
namespace {
QDateTime& frozen()
{
    static QDateTime value;
    return value;
}
}  // namespace

QDateTime Clock::now() { return frozen().isValid() ? frozen() : QDateTime::currentDateTime(); }

void Clock::set(const QDateTime& moment) { frozen() = moment; }

void Clock::reset() { frozen() = QDateTime(); }

}  // namespace platform
