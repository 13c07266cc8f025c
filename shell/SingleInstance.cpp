#include "shell/SingleInstance.h"

#include "platform/ProgramFolder.h"

#include <QLockFile>
#include <memory>

namespace shell {
namespace {
// Destroyed when the process ends normally, which removes the lock file. A lock left by a copy
// that crashed names a process that no longer runs, and QLockFile takes it over.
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
}  // namespace

QString InstanceLockPath()
{
    return platform::ProgramFolder() + QLatin1Char('/') + platform::ExeName() + QStringLiteral(".lock");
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
