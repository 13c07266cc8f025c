#pragma once
// Starting an outside program and waiting for it while the windows stay responsive.
#include <QString>
#include <functional>

namespace platform {

// Starts the program in the working folder (an empty command line passes no argument) and waits
// until it has ended, running pending events meanwhile; there is no time limit. Its output is
// discarded and its exit code not read. False when the program could not be started. `started`, when
// given, is called once the program has started, before the wait.
bool RunAndWait(const QString& program, const QString& commandLine, const QString& workingFolder,
                const std::function<void()>& started = {});

}  // namespace platform
