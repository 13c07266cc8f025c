#include "platform/ExitHook.h"

#include "platform/Heartbeat.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
ExitHook& current()
{
    static ExitHook hook;
    return hook;
}
}  // namespace

void EndProgram(int code)
{
    // No heartbeat thread uses its connection while the program ends. A thread still hanging in a beat
    // has its connection cut off; the process then ends without the destructors of the program's
    // statics, which that thread may still be using, after flushing what was written.
    const bool beatsEnded = Heartbeat::StopAll();
    if (current())
        current()(code);
    // The default, or a hook that returned: the process ends here.
    if (!beatsEnded) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    std::exit(code);
}

ExitHook SetExitHook(ExitHook hook)
{
    ExitHook old = std::move(current());
    current() = std::move(hook);
    return old;
}

}  // namespace platform
