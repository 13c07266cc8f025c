#include "platform/Process.h"

#include "platform/BusyWait.h"

#include <QProcess>

namespace platform {

bool RunAndWait(const QString& program, const QString& commandLine, const QString& workingFolder,
                const std::function<void()>& started)
{
    QProcess process;
    process.setProgram(program);
    if (!commandLine.isEmpty())
        process.setArguments(QProcess::splitCommand(commandLine));
    process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1))
        return false;
    if (started)
        started();
    // The windows run while the program runs, in the turns every piece of work makes: what they
    // write is not part of a transaction open meanwhile.
    TurnEventsUntil([&process] { return process.state() == QProcess::NotRunning; });
    return true;
}

}  // namespace platform
