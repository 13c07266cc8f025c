#pragma once
// Time that passes while this workstation watches the send lock, without waiting for it: the
// observer's steady clock is moved on.
#include "platform/Db.h"

namespace testing_support {

// This workstation looks at the send lock (it sees its sign of life) and then sees it stay as it is
// for as long as it takes to count as silent: the steady clock moves on by the seconds a user who
// was refused is told to wait. Nothing when there is no lock.
void WatchLockGoSilent(platform::Connection& own);

}  // namespace testing_support
