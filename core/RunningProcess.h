#pragma once
// Whether a process of this computer still runs, and this computer's name: what tells that the
// writer of a leftover or the holder of a lock is gone.
#include <QString>
#include <QtGlobal>

namespace core {

// True when a process with this id runs on this computer (also one of another user). False for
// an id of no process, and for ids below 1.
bool ProcessRuns(qint64 pid);

// This computer's name, as the other workstations of a shared folder or database see it.
QString ThisWorkstation();

}  // namespace core
