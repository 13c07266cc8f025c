#pragma once
// Waiting on the workstation's steady clock (platform::Clock::steadyMs): a thread that waits for
// its next turn waits until that clock has moved on, or until it is woken for what it waits for.
// A test that moves the clock on (Clock::advanceSteady) ends such a wait as that much time passing
// would; the program's own clock is never moved, and its waits are the plain waits of the thread.
#include <QtGlobal>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace platform {

// Waits with `lock` held on the mutex of `wake` until `done` (looked at whenever `wake` is
// notified) or until the steady clock reads `untilMs`: true when `done`.
bool WaitSteadyUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, qint64 untilMs,
                     const std::function<bool()>& done);

}  // namespace platform
