/*
 * Works out the program's folder and name, with fallbacks for when the environment variable or the
 * application object is absent.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

QString ProgramFolder()
{
    QString folder = qEnvironmentVariable("WEXIL_HOME");
    if (folder.isEmpty() && QCoreApplication::instance())
        folder = QCoreApplication::applicationDirPath();
    if (folder.isEmpty())
        folder = QDir::currentPath();
    folder = QDir::cleanPath(folder);
    // The size test leaves a root "/" whole instead of emptying it.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QString ExeName()
{
    if (QCoreApplication::instance()) {
        const QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        // An executable named test_rows yields WEXIL, like a call made before the application
        // object exists.
        if (!base.isEmpty() && !base.startsWith(QLatin1String("test_")))
            return base;
    }
    return QStringLiteral("WEXIL");
}

QString ProgramTitle() { return QStringLiteral("WEXIL"); }

}  // namespace platform
