#include "platform/ExitHook.h"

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
