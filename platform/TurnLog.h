#pragma once
// The program's own record of a turn of the event loop inside an open transaction that is not the
// work's own turn (platform::SetUnmarkedTurnHook): a box or a window shown inside a unit of work,
// where what another window does would join the work. Such a turn is a fault of the program; the
// user is not asked anything about it, it is written to the log for whoever looks after the site.
#include <QString>

namespace platform {

// Installs the hook on this thread's event loop (after the application object exists): each such
// turn appends a line with the time (platform::Clock's) to `logFile` and to standard error; turns
// that follow within five seconds of a written line (on the steady clock) are counted and told
// with the next one. Where `logFile` cannot be written (a program folder its users may not write
// in), the line goes to the file of that name in the user's own folder (UserLogFile).
void LogUnmarkedTurns(const QString& logFile);
// The log the program writes: "<program folder>/<executable's name>.log".
QString ProgramLogFile();
// Where the lines of a log go when its own file cannot be written: the file of the same name in
// the user's application data folder (on Windows "%LOCALAPPDATA%\<program>", elsewhere
// "~/.local/share/<program>").
QString UserLogFile(const QString& logFile);

}  // namespace platform
