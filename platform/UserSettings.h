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

}  // namespace platform
