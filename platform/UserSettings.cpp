#include "platform/UserSettings.h"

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

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QLatin1String(kOrganisation), appName);
    s.setValue(path(section, key), value);
    s.sync();
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QLatin1String(kOrganisation), appName);
    s.remove(path(section, key));
    s.sync();
}

}  // namespace platform
