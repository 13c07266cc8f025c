#include "shell/UserMaintenance.h"

#include "core/ProgramState.h"
#include "schema/UpgradeRun.h"

namespace UserMaintenance {
namespace {

QVariant nullIfEmpty(const QVariant& v)
{
    if (platform::IsNull(v) || v.toString().isEmpty())
        return QVariant();
    return v;
}

}  // namespace

platform::Connection& OwnConnection() { return core::OwnConn(); }

QString LockRowName() { return UpgradeRun::UpgradeLockUserName(); }

QStringList ListUserCodes(platform::Connection& conn)
{
    platform::Recordset rs = conn.Query(QStringLiteral("select * from username order by uname"));
    QStringList codes;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
        codes << rs.Field(QStringLiteral("uname")).toString();
    return codes;
}

std::optional<UserRow> FindUser(platform::Connection& conn, const QString& code)
{
    platform::Recordset rs = conn.Query(QStringLiteral("select * from username where uname=?"), {code});
    if (rs.IsEOF())
        return std::nullopt;
    UserRow row;
    row.uname = rs.Field(QStringLiteral("uname")).toString();
    row.password = rs.Field(QStringLiteral("Password"));
    row.ulevel = rs.Field(QStringLiteral("ulevel"));
    row.stored = true;
    return row;
}

int StoreUser(platform::Connection& conn, const UserRow& row)
{
    const QVariant password = nullIfEmpty(row.password);
    const QVariant level = nullIfEmpty(row.ulevel);
    if (row.stored)
        return conn.Execute(QStringLiteral("update username set Password=?, ulevel=? where uname=?"),
                            {password, level, row.uname});
    return conn.Execute(QStringLiteral("insert into username (uname, Password, ulevel) values (?, ?, ?)"),
                        {row.uname, password, level});
}

int DeleteUser(platform::Connection& conn, const QString& code)
{
    return conn.Execute(QStringLiteral("delete from username where uname=?"), {code});
}

DeleteRefusal DeleteRefusalFor(const QString& code, const QString& loggedInUser)
{
    if (code.compare(kAdmin, Qt::CaseInsensitive) == 0)
        return DeleteRefusal::Admin;
    if (!loggedInUser.isEmpty() && code.compare(loggedInUser, Qt::CaseInsensitive) == 0)
        return DeleteRefusal::LoggedIn;
    if (code.compare(LockRowName(), Qt::CaseInsensitive) == 0)
        return DeleteRefusal::LockRow;
    return DeleteRefusal::None;
}

QString DeleteRefusalText(DeleteRefusal refusal, const QString& code)
{
    switch (refusal) {
    case DeleteRefusal::None: return QString();
    case DeleteRefusal::Admin: return QStringLiteral(u"ไม่สามารถลบรหัสผู้ใช้ ADMIN ได้");
    case DeleteRefusal::LoggedIn:
        return QStringLiteral(u"ไม่สามารถลบรหัสผู้ใช้ ") + code + QStringLiteral(u" ได้ เนื่องจากกำลังใช้งานโปรแกรมอยู่");
    case DeleteRefusal::LockRow:
        return QStringLiteral(u"ไม่สามารถลบรหัสผู้ใช้ ") + code
               + QStringLiteral(u" ได้ เนื่องจากเป็นรหัสที่ใช้ระหว่าง Update database");
    }
    return QString();
}

NewPasswordCheck CheckNewPassword(const QString& newPassword, const QString& confirmation)
{
    if (newPassword.isEmpty() || confirmation.isEmpty())
        return NewPasswordCheck::Empty;
    return newPassword == confirmation ? NewPasswordCheck::Ok : NewPasswordCheck::Mismatch;
}

int SetPassword(platform::Connection& conn, const QString& user, const QString& password)
{
    return conn.Execute(QStringLiteral("update username set password=? where uname=?"), {password, user});
}

qint64 ColourValue(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return qint64(rgb.red()) + 256 * qint64(rgb.green()) + 65536 * qint64(rgb.blue());
}

int SetUserColour(platform::Connection& conn, const QString& user, qint64 colour)
{
    return conn.Execute(QStringLiteral("update username set usercolor=? where uname=?"), {colour, user});
}

}  // namespace UserMaintenance
