#include "shell/DatabaseSettings.h"

#include "core/ProgramState.h"
#include "core/mdINIBas.h"
#include "core/modAES.h"
#include "platform/UserSettings.h"
#include "shell/StartupSettings.h"

namespace shell {
namespace {
const QString kSection = QStringLiteral("DATABASE");
const QString kServerName = QStringLiteral("SERVERNAME");
const QString kFormat = QStringLiteral("FORMAT");
const QString kUserId = QStringLiteral("USERID");
const QString kPassword = QStringLiteral("PASSWORD");

QString perUserServer() { return platform::GetSetting(QStringLiteral("ZAZIDADI"), kSection, QStringLiteral("SERVER_NAME")); }
}  // namespace

QString FormatOfOption(platform::DbKind kind) { return platform::FormatOfKind(kind); }

platform::DbKind OptionOfFormat(const QString& dbFormat) { return platform::KindOfFormat(dbFormat); }

QString ServerLabelOf(platform::DbKind kind)
{
    switch (kind) {
    case platform::DbKind::Oracle: return QStringLiteral("Service name");
    case platform::DbKind::Access: return QStringLiteral(u"ชื่อ directory ที่เก็บไฟล์ .MDB");
    case platform::DbKind::Sqlite: return QStringLiteral(u"ชื่อ directory ที่เก็บไฟล์ .db");
    case platform::DbKind::MsSql:
    case platform::DbKind::Unknown: break;
    }
    return QStringLiteral("Server name");
}

QString InitialServerText(const core::ProgramState& state)
{
    if (state.mServerName.isEmpty())
        return perUserServer();
    return mdINIBas::GetPrivateProfileString(kSection, kServerName, QString(), SettingsFilePath());
}

void WriteDatabaseSettings(const DatabaseSettings& settings)
{
    const QString file = SettingsFilePath();
    platform::SaveSetting(QStringLiteral("ZAZIDADI"), kSection, QStringLiteral("SERVER_NAME"), settings.server);

    for (const QString& key : {kServerName, kFormat, kUserId, kPassword})
        mdINIBas::RemovePrivateProfileString(kSection, key, file);

    mdINIBas::WritePrivateProfileString(kSection, kServerName, settings.server, file);
    const QString format = FormatOfOption(settings.kind);
    if (!format.isEmpty())
        mdINIBas::WritePrivateProfileString(kSection, kFormat, format, file);

    const QString passPhrase = modAES::CredentialPassPhrase();
    const QString userId = modAES::Encrypt(settings.userId, passPhrase);
    if (!userId.isEmpty())
        mdINIBas::WritePrivateProfileString(kSection, kUserId, userId, file);
    const QString password = modAES::Encrypt(settings.password, passPhrase);
    if (!password.isEmpty())
        mdINIBas::WritePrivateProfileString(kSection, kPassword, password, file);
}

}  // namespace shell
