#include "platform/ExitHook.h"

#include "platform/Heartbeat.h"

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
    // No heartbeat thread uses its connection while the program ends.
    Heartbeat::StopAll();
    if (current())
        current()(code);
    // The default, or a hook that returned: the process ends here.
    std::exit(code);
}

ExitHook SetExitHook(ExitHook hook)
{
    ExitHook old = std::move(current());
    current() = std::move(hook);
    return old;
}

}  // namespace platform
