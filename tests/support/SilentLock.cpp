/*
 * Looks at the send lock once and, when there is one, advances the steady clock by its staleIn
 * seconds, given in milliseconds.
 */
#include "support/SilentLock.h"

#include "decl/HandOver.h"
#include "platform/Clock.h"

namespace testing_support {

void WatchLockGoSilent(platform::Connection& own)
{
    if (const std::optional<shortdecl::HandOver::LockRow> lock = shortdecl::HandOver::ReadLock(own))
        platform::Clock::advanceSteady(qint64(lock->age.staleIn) * 1000);
}

}  // namespace testing_support
