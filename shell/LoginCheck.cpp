/*
 * Decides a login from the first matching row of the username table, turning away the upgrade's
 * lock name before any query runs, and supplies the login texts.
 */
#include "shell/LoginCheck.h"

#include "schema/UpgradeRun.h"

namespace shell {

bool UserPasswordPasses(platform::Connection& own, const QString& userName, const QString& password)
{
    if (UpgradeRun::IsUpgradeLockUser(userName))
        return false;
    auto rs = own.Query(QStringLiteral("select * from username where uname=?"), {userName});
    if (rs.IsEOF())
        return false;
    const QVariant stored = rs.Field(QStringLiteral("Password"));
    // Null is tested first: its text form is empty, so the comparison alone would let only an
    // empty typed password match.
    return platform::IsNull(stored) || stored.toString() == password;
}

QString EmptyUserNameMessage() { return QStringLiteral("ต้องใส่ User name ด้วย"); }
QString WrongPasswordMessage() { return QStringLiteral("Password ไม่ถูกต้อง, โปรดใส่ใหม่!"); }
QString InvalidPasswordMessage() { return QStringLiteral("Invalid Password, try again!"); }
QString SettingsFileMissingMessage() { return QStringLiteral("ไม่พบ file MIRKAV.INI ใน path ของโปรแกรม"); }

}  // namespace shell
