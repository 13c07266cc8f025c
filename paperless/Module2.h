#pragma once
// Starting the VAN's send/receive program and waiting until it ends.
#include <QString>
#include <functional>

namespace Module2 {

// Starts the program (path, command line, working folder) and returns when it has ended; window
// events keep running meanwhile. True when it was started and has ended (whatever its exit code),
// false when it could not be started (no message). `started` is called once it has started, before
// the wait.
bool LaunchAppSyncCmdLine(const QString& program, const QString& commandLine, const QString& workingFolder,
                          const std::function<void()>& started = {});
// Why LaunchAppSyncCmdLine could not start a program, in Thai with its file.
QString StartFailure(const QString& program);
// Why a program cannot be started, where that can be seen before trying (no such file, a folder, a
// file without the right to run it, a bare name found nowhere on the search path), in Thai as
// StartFailure tells it; "" when it may start.
QString CannotStart(const QString& program);

}  // namespace Module2
