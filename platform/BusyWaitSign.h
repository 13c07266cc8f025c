#pragma once
// What the program shows while a statement of its main thread waits for another workstation's
// write (platform/BusyWait.h): the windows keep drawing meanwhile, and the user sees that the
// program works, not that it hangs.
#include <functional>

namespace platform {

// `sign` is called with true when a statement of the main thread starts to wait for another
// writer, and with false when that statement stops waiting (it went through, or it gave up before
// the user is told). Empty: nothing is shown.
void SetBusyWaitSign(std::function<void(bool waiting)> sign);

}  // namespace platform
