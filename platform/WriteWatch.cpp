/*
 * Keeps two process-wide callbacks in function-local statics, made on first use; Set() replaces
 * both, and Begun() and Ended() each call their own unless it is empty.
 */
#include "platform/WriteWatch.h"

namespace platform::WriteWatch {
namespace {

std::function<void()>& BegunHook()
{
    static std::function<void()> hook;
    return hook;
}

std::function<void()>& EndedHook()
{
    static std::function<void()> hook;
    return hook;
}

}  // namespace

void Set(std::function<void()> begun, std::function<void()> ended)
{
    BegunHook() = std::move(begun);
    EndedHook() = std::move(ended);
}

void Begun()
{
    if (BegunHook())
        BegunHook()();
}

void Ended()
{
    if (EndedHook())
        EndedHook()();
}

}  // namespace platform::WriteWatch
