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

}  // namespace Module2
