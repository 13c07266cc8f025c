#pragma once
// The one clock of the program. Tests set it so that file names, default dates,
// Buddhist-era years and send times are predictable.
//
// Beside it, the workstation's steady clock: what durations on this workstation are measured by.
// It only goes forward, whatever the time of day is set to, and means nothing on another
// workstation.
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QtGlobal>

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

    // Milliseconds on the steady clock (from an arbitrary start).
    static qint64 steadyMs();
    // Moves the steady clock on (tests: time that passes without waiting for it).
    static void advanceSteady(qint64 ms);
};

}  // namespace platform
