#include "platform/Process.h"

#include "platform/BusyWait.h"

#include <QEventLoop>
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
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart || e == QProcess::Crashed)
            loop.quit();
    });
    process.start();
    if (!process.waitForStarted(-1))
        return false;
    if (started)
        started();
    // The windows run while the program runs: what they write is not part of a transaction open
    // meanwhile.
    if (process.state() != QProcess::NotRunning) {
        const EventTurn turn;
        loop.exec();
    }
    return true;
}

}  // namespace platform
