#pragma once
// One running copy per program folder: a lock file in the program folder held for the whole run.
#include <QString>

namespace shell {

// The lock file's path: the program folder followed by the executable's name and ".lock".
QString InstanceLockPath();

// True when another copy of the program holds the lock. The first call that finds the lock free
// takes it for this process; later calls of the same process then answer false.
bool AnotherCopyRunning();

// Gives the lock up (tests, and the end of the program).
void ReleaseInstanceLock();

}  // namespace shell
