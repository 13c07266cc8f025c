#include "paperless/Module2.h"

#include "platform/Process.h"

namespace Module2 {

bool LaunchAppSyncCmdLine(const QString& program, const QString& commandLine, const QString& workingFolder,
                          const std::function<void()>& started)
{
    QString path = program;
    QString folder = workingFolder;
#ifndef Q_OS_WIN
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
#endif
    return platform::RunAndWait(path, commandLine, folder, started);
}

}  // namespace Module2
