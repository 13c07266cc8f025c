#pragma once
// Whether a process of this computer still runs, and this computer's name: what tells that the
// writer of a leftover or the holder of a lock is gone.
#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace core {

// True when a process with this id runs on this computer (also one of another user). False for
// an id of no process, and for ids below 1.
bool ProcessRuns(qint64 pid);
// The same, and the process is the one that started at `started` (ProcessStart of it when it ran):
// an id the system gave to another process since counts as gone. An empty `started` compares
// the id alone.
bool ProcessRuns(qint64 pid, const QString& started);

// The start time of a running process of this computer, as a text that only compares for equality
// (the system's own count); "" when the system does not tell it.
QString ProcessStart(qint64 pid);
// The start time of this process.
QString OwnProcessStart();
// The moment a running process of this computer started (to the second or better); invalid when
// the system does not tell it.
QDateTime ProcessStartedAt(qint64 pid);

// This computer's name, as the other workstations of a shared folder or database see it.
QString ThisWorkstation();

}  // namespace core
