#pragma once
// One running copy per workstation and user: a lock file in the program folder, named by the
// workstation and the user, held for the whole run. The workstations of an office may start the
// program from one shared program folder; each holds its own lock there.
#include <QString>
#include <functional>

namespace shell {

// The lock file's path: the program folder, the executable's name, the workstation's and the
// user's names (percent-encoded, dots too) and ".lock": "<folder>/WEXIL.<workstation>.<user>.lock".
QString InstanceLockPath();

// True when another copy of the program of this workstation and user holds the lock. The first
// call that finds the lock free takes it for this process; later calls of the same process then
// answer false.
bool AnotherCopyRunning();

// Gives the lock up (tests, and the end of the program).
void ReleaseInstanceLock();

// This workstation's name as the lock names it (core::ThisWorkstation unless replaced by tests,
// which stand in for another workstation).
extern std::function<QString()> InstanceWorkstation;

}  // namespace shell
