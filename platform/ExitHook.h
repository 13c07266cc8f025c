#pragma once
// "Cancel ends the program": every place that ends the program at once goes through here,
// so tests can replace the ending with an exception.
#include <functional>
#include <stdexcept>

namespace platform {

// Thrown by the hook that tests install.
struct ProgramExit : std::runtime_error {
    explicit ProgramExit(int exitCode) : std::runtime_error("program ended"), code(exitCode) {}
    int code;
};

using ExitHook = std::function<void(int)>;

// Ends the program at once: no window is asked, nothing is saved.
[[noreturn]] void EndProgram(int code = 0);
// Installs a replacement; returns the previous one. An empty hook restores the default.
ExitHook SetExitHook(ExitHook hook);

}  // namespace platform
