#include "shell/SingleInstance.h"

#include "core/RunningProcess.h"
#include "platform/ProgramFolder.h"

#include <QLockFile>
#include <memory>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace shell {

std::function<QString()> InstanceWorkstation = [] { return core::ThisWorkstation(); };

namespace {
// Destroyed when the process ends normally, which removes the lock file. A lock left by a copy
// that crashed names a process of this workstation that no longer runs, and QLockFile takes it
// over.
std::unique_ptr<QLockFile>& heldLock()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}
QString& heldPath()
{
    static QString path;
    return path;
}

// The name of the user this process runs as.
QString userName()
{
#ifdef Q_OS_WIN
    constexpr DWORD kSize = 256 + 1;
    wchar_t name[kSize];
    DWORD size = kSize;
    if (::GetUserNameW(name, &size) && size > 0)
        return QString::fromWCharArray(name, int(size) - 1);
    return qEnvironmentVariable("USERNAME");
#else
    if (const struct passwd* user = ::getpwuid(::geteuid()); user && user->pw_name)
        return QString::fromLocal8Bit(user->pw_name);
    return QString::number(::geteuid());
#endif
}

// A name as a part of a file name: letters, digits, '-', '_' and '~' as they are, the rest
// percent-encoded (dots too, so the parts stay apart).
QString namePart(const QString& name)
{
    return QString::fromLatin1(name.toUtf8().toPercentEncoding(QByteArray(), "."));
}
}  // namespace

QString InstanceLockPath()
{
    return platform::ProgramFolder() + QLatin1Char('/') + platform::ExeName() + QLatin1Char('.')
           + namePart(InstanceWorkstation()) + QLatin1Char('.') + namePart(userName()) + QStringLiteral(".lock");
}

bool AnotherCopyRunning()
{
    auto& lock = heldLock();
    const QString path = InstanceLockPath();
    if (lock && lock->isLocked() && heldPath() == path)
        return false;
    auto candidate = std::make_unique<QLockFile>(path);
    candidate->setStaleLockTime(0);  // stale only when its process is gone
    if (!candidate->tryLock(0)) {
        // A lock we cannot even create (read-only folder) does not stop the program.
        return candidate->error() == QLockFile::LockFailedError;
    }
    lock = std::move(candidate);
    heldPath() = path;
    return false;
}

void ReleaseInstanceLock()
{
    heldLock().reset();
    heldPath().clear();
}

}  // namespace shell
