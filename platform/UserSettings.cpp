/*
 * Reads and writes per-user string settings through QSettings, with the section as the group and
 * the application as the store's name. Each call opens the store anew, so nothing is held between
 * calls. Saving and deleting change the value in memory, clear an ownerless lock file, and then
 * sync, in that order.
 */
#include "platform/UserSettings.h"

#include <QFileInfo>
#include <QLockFile>
#include <QSettings>

namespace platform {
namespace {
constexpr auto kOrganisation = "VB and VBA Program Settings";

QString path(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }
}  // namespace

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QLatin1String(kOrganisation), appName);
    return s.value(path(section, key), defaultValue).toString();
}

QHash<QString, QString> GetSettings(const QString& appName, const QString& section, const QStringList& keys)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QLatin1String(kOrganisation), appName);
    QHash<QString, QString> values;
    values.reserve(keys.size());
    for (const QString& key : keys)
        values.insert(key, s.value(path(section, key)).toString());
    return values;
}

void FreeOwnerlessLock(const QString& lockPath)
{
    // Without a lock file there is nothing to wait for, so the usual save goes on at once.
    if (!QFileInfo::exists(lockPath))
        return;
    QLockFile lock(lockPath);
    qint64 pid = 0;
    QString host, app;
    if (lock.getLockInfo(&pid, &host, &app))
        return;  // an owner to ask: dead, its lock is taken at once anyway
    // Taken once it is two seconds old (waited for, when younger), then let go for the store.
    lock.setStaleLockTime(2000);
    // The three-second wait is longer than the two-second stale time, so even a lock made just now
    // grows old enough to be taken within it. When the lock is not obtained, it is left there and
    // the caller goes on.
    if (lock.tryLock(3000))
        lock.unlock();
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QLatin1String(kOrganisation), appName);
    s.setValue(path(section, key), value);
    // This has to come before sync, which is what takes the store's lock and would wait on an
    // ownerless one.
    FreeOwnerlessLock(s.fileName() + QStringLiteral(".lock"));
    s.sync();
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QLatin1String(kOrganisation), appName);
    s.remove(path(section, key));
    FreeOwnerlessLock(s.fileName() + QStringLiteral(".lock"));
    s.sync();
}

}  // namespace platform
