/*
 * Runs an external program to its end and words, in Thai, why it would not start. The launch
 * reports only success or failure, so the reason is worked out separately from the path and the
 * disk.
 */
#include "paperless/Module2.h"

#include "platform/Process.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Module2 {
namespace {

QString nativeProgram(const QString& program)
{
    QString path = program;
#ifndef Q_OS_WIN
    // Off Windows a backslash is an ordinary file name character: "van\send.exe" must become
    // "van/send.exe" to be found.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
#endif
    return path;
}

}  // namespace

bool LaunchAppSyncCmdLine(const QString& program, const QString& commandLine, const QString& workingFolder,
                          const std::function<void()>& started)
{
    return platform::RunAndWait(nativeProgram(program), commandLine, nativeProgram(workingFolder), started);
}

QString CannotStart(const QString& program)
{
    const QString path = nativeProgram(program);
    const QString shown = QDir::toNativeSeparators(path);
    // A bare name is looked up on the search path; QFileInfo would look in the current folder
    // instead.
    if (!path.contains(QLatin1Char('/')) && !path.contains(QLatin1Char('\\')))
        return QStandardPaths::findExecutable(path).isEmpty() ? QStringLiteral(u"ไม่พบโปรแกรม %1").arg(shown)
                                                              : QString();
    const QFileInfo file(path);
    if (!file.exists())
        return QStringLiteral(u"ไม่พบไฟล์ %1").arg(shown);
    // Tested before the execute right, which folders usually carry on Unix.
    if (file.isDir())
        return QStringLiteral(u"%1 เป็นโฟลเดอร์ ไม่ใช่โปรแกรม").arg(shown);
    if (!file.isExecutable())
        return QStringLiteral(u"ไฟล์ %1 เรียกใช้เป็นโปรแกรมไม่ได้ (ไม่มีสิทธิ์เรียกใช้)").arg(shown);
    return QString();
}

QString StartFailure(const QString& program)
{
    // Empty means no visible cause, so the general text stands in.
    const QString cannot = CannotStart(program);
    return cannot.isEmpty()
               ? QStringLiteral(u"ระบบไม่ยอมเริ่มโปรแกรม %1").arg(QDir::toNativeSeparators(nativeProgram(program)))
               : cannot;
}

}  // namespace Module2
