#include "core/RunningProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>
#include <limits>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <unistd.h>
#endif

namespace core {

#ifdef Q_OS_WIN
namespace {
// The creation time of a process of this computer, in 100 ns steps since 1601-01-01 UTC; 0 when it
// cannot be read.
quint64 CreationSteps(qint64 pid)
{
    if (pid <= 0 || pid > qint64(std::numeric_limits<DWORD>::max()))
        return 0;
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process)
        return 0;
    FILETIME created{}, exited{}, kernel{}, user{};
    quint64 steps = 0;
    if (::GetProcessTimes(process, &created, &exited, &kernel, &user))
        steps = (quint64(created.dwHighDateTime) << 32) | created.dwLowDateTime;
    ::CloseHandle(process);
    return steps;
}
}  // namespace
#endif

bool ProcessRuns(qint64 pid)
{
    if (pid <= 0)
        return false;
#ifdef Q_OS_WIN
    if (pid > qint64(std::numeric_limits<DWORD>::max()))
        return false;
    HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process)
        return ::GetLastError() == ERROR_ACCESS_DENIED;  // a process of another user
    // Signalled once it has ended (an exit code of 259 would pass for STILL_ACTIVE).
    const bool runs = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    ::CloseHandle(process);
    return runs;
#else
    if (pid > qint64(std::numeric_limits<pid_t>::max()))
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#endif
}

QString ProcessStart(qint64 pid)
{
    if (pid <= 0)
        return QString();
#ifdef Q_OS_WIN
    const quint64 steps = CreationSteps(pid);
    return steps ? QString::number(steps) : QString();
#else
    // Field 22 of /proc/<pid>/stat: the start time in clock ticks since the boot, after the
    // command name in parentheses (which may hold blanks and parentheses itself).
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return QString();
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // fields[0] is field 3 (the state): field 22 is fields[19].
    if (fields.size() < 20)
        return QString();
    bool ok = false;
    const qulonglong ticks = fields.at(19).toULongLong(&ok);
    if (!ok)
        return QString();
    // The boot is part of the start: ticks count again from zero after a restart.
    QFile boot(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    const QString bootId =
        boot.open(QIODevice::ReadOnly) ? QString::fromLatin1(boot.readAll().trimmed().left(8)) : QString();
    return bootId.isEmpty() ? QString::number(ticks) : bootId + QLatin1Char(':') + QString::number(ticks);
#endif
}

QString OwnProcessStart()
{
    static const QString start = ProcessStart(QCoreApplication::applicationPid());
    return start;
}

QDateTime ProcessStartedAt(qint64 pid)
{
#ifdef Q_OS_WIN
    constexpr quint64 kTo1970 = 116444736000000000ULL;
    const quint64 steps = CreationSteps(pid);
    return steps > kTo1970 ? QDateTime::fromMSecsSinceEpoch(qint64((steps - kTo1970) / 10000)) : QDateTime();
#else
    const QString start = ProcessStart(pid);
    if (start.isEmpty())
        return QDateTime();
    const qulonglong ticks = start.section(QLatin1Char(':'), -1).toULongLong();
    QFile stat(QStringLiteral("/proc/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return QDateTime();
    for (const QByteArray& line : stat.readAll().split('\n'))
        if (line.startsWith("btime ")) {
            const long perSecond = ::sysconf(_SC_CLK_TCK);
            if (perSecond <= 0)
                return QDateTime();
            const qint64 boot = line.mid(6).trimmed().toLongLong();
            return QDateTime::fromMSecsSinceEpoch(boot * 1000 + qint64(ticks) * 1000 / perSecond);
        }
    return QDateTime();
#endif
}

bool ProcessRuns(qint64 pid, const QString& started)
{
    if (!ProcessRuns(pid))
        return false;
    if (started.isEmpty())
        return true;
    const QString now = ProcessStart(pid);
    // A process of another user may not tell its start time: then the id alone.
    return now.isEmpty() || now == started;
}

QString ThisWorkstation() { return QSysInfo::machineHostName(); }

}  // namespace core
