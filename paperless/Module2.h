#pragma once
// Starting the VAN's send/receive program and waiting until it ends.
#include <QString>

namespace Module2 {

// Starts the program (path, command line, working folder) and returns when it has ended; window
// events keep running meanwhile. True when it was started and has ended (whatever its exit code),
// false when it could not be started (no message).
bool LaunchAppSyncCmdLine(const QString& program, const QString& commandLine, const QString& workingFolder);

}  // namespace Module2
