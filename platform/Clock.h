#pragma once
// The one clock of the program. Tests set it so that file names, default dates,
// Buddhist-era years and send times are predictable.
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace platform {

class Clock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    static QTime time() { return now().time(); }
    // Freeze the clock at the given moment (tests).
    static void set(const QDateTime& moment);
    // Back to the system clock.
    static void reset();
};

}  // namespace platform
