#pragma once
// Per-user settings store: application, section, key, string value.
// On Windows this is the registry branch "VB and VBA Program Settings"; elsewhere an INI file
// in the user's configuration folder (tests point it at a temporary folder).
#include <QHash>
#include <QString>
#include <QStringList>

namespace platform {

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
// Several keys of one section from one opening of the store (as GetSetting reads each; a key not
// there reads "").
QHash<QString, QString> GetSettings(const QString& appName, const QString& section, const QStringList& keys);
void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);
void DeleteSetting(const QString& appName, const QString& section, const QString& key);

// The store's file is written under a lock file beside it ("<file>.lock"). A program stopped after
// it made that lock and before it wrote its owner in it leaves a lock nobody can ask about, which
// the next writer would wait on for half a minute. Such a lock is removed once it is two seconds
// old (the owner is written at once after the lock is made), waited for until then; a lock with its
// owner written is left alone. SaveSetting and DeleteSetting do this before they write.
void FreeOwnerlessLock(const QString& lockPath);

}  // namespace platform
