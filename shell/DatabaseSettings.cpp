/*
 * Moves the connection settings between a dialog's values and two stores, the per-user settings
 * and the DATABASE section of the settings file. Reading picks one of the stores by the server
 * name in the program state. Writing checks the values first, then updates the per-user store and
 * last the file; on the way the kind becomes its FORMAT text and the user id and password pass
 * through modAES.
 */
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

QString perUserServer()
{
    return platform::GetSetting(QStringLiteral("ZAZIDADI"), kSection, QStringLiteral("SERVER_NAME"));
}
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
    // The state's server name only decides which store is read; it is not itself returned, even
    // when it differs from the file.
    if (state.mServerName.isEmpty())
        return perUserServer();
    return mdINIBas::GetPrivateProfileString(kSection, kServerName, QString(), SettingsFilePath());
}

bool HasLineBreak(const DatabaseSettings& settings)
{
    // The kind needs no test because it is an enum value, not text. A server of "A", a line break
    // and "FORMAT=B" would otherwise spread over two lines of the section.
    for (const QString* v : {&settings.server, &settings.userId, &settings.password})
        if (v->contains(QLatin1Char('\r')) || v->contains(QLatin1Char('\n')))
            return true;
    return false;
}

QString LineBreakMessage()
{
    return QStringLiteral(u"ชื่อ Server, User ID และ Password ต้องไม่มีการขึ้นบรรทัดใหม่ ข้อมูลไม่ได้ถูกบันทึก");
}

bool WriteDatabaseSettings(const DatabaseSettings& settings)
{
    if (HasLineBreak(settings))
        return false;
    const QString file = SettingsFilePath();
    platform::SaveSetting(QStringLiteral("ZAZIDADI"), kSection, QStringLiteral("SERVER_NAME"), settings.server);

    // The four keys go out and come back in one rewrite of the file.
    QList<QPair<QString, QString>> entries{{kServerName, settings.server}};
    const QString format = FormatOfOption(settings.kind);
    if (!format.isEmpty())
        entries.append({kFormat, format});
    const QString passPhrase = modAES::CredentialPassPhrase();
    const QString userId = modAES::Encrypt(settings.userId, passPhrase);
    if (!userId.isEmpty())
        entries.append({kUserId, userId});
    const QString password = modAES::Encrypt(settings.password, passPhrase);
    if (!password.isEmpty())
        entries.append({kPassword, password});
    // The list of keys to remove is fixed, whatever entries holds, so a value left out above also
    // loses its old line. Going from ORACLE to Unknown, for example, drops FORMAT instead of
    // keeping the former choice.
    mdINIBas::ReplacePrivateProfileKeys(kSection, {kServerName, kFormat, kUserId, kPassword}, entries, file);
    return true;
}

}  // namespace shell
