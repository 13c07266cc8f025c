/*
 * Reads and writes the rows of the users table through a connection the caller passes in, and
 * answers the questions the user windows ask before they write. A row travels as a UserRow:
 * FindUser marks it stored, and StoreUser chooses between update and insert by that mark.
 * DeleteRefusalFor gives the reason against a deletion and DeleteRefusalText its message, but
 * DeleteUser does not ask them itself, so the caller must do so first. Storing and deleting a row
 * stop with an exception when the database has a newer structure than this program.
 */
#include "shell/UserMaintenance.h"

#include "core/NewerStructure.h"
#include "core/ProgramState.h"
#include "schema/UpgradeRun.h"

namespace UserMaintenance {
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
    // The code is bound, not joined into the text, so a quote in it cannot change the statement.
    // Only the first row found is used.
    platform::Recordset rs = conn.Query(QStringLiteral("select * from username where uname=?"), {code});
    if (rs.IsEOF())
        return std::nullopt;
    UserRow row;
    row.uname = rs.Field(QStringLiteral("uname")).toString();
    // Kept as a QVariant so that Null, a user without a password, stays distinct from a text; the
    // same holds for the level.
    row.password = rs.Field(QStringLiteral("Password"));
    row.ulevel = rs.Field(QStringLiteral("ulevel"));
    row.stored = true;
    return row;
}

int StoreUser(platform::Connection& conn, const UserRow& row)
{
    // Stands before the statement, so that nothing is written when it throws.
    core::ThrowIfNewerStructure();
    // An emptied field goes to the table as Null and not as an empty text, which keeps one form
    // for "no password" and "no level".
    const QVariant password = platform::NullIfEmpty(row.password);
    const QVariant level = platform::NullIfEmpty(row.ulevel);
    // The update finds its row by uname and never changes that column, so a changed code in a
    // stored row would address another user's row or none.
    if (row.stored)
        return conn.Execute(QStringLiteral("update username set Password=?, ulevel=? where uname=?"),
                            {password, level, row.uname});
    return conn.Execute(QStringLiteral("insert into username (uname, Password, ulevel) values (?, ?, ?)"),
                        {row.uname, password, level});
}

int DeleteUser(platform::Connection& conn, const QString& code)
{
    core::ThrowIfNewerStructure();
    return conn.Execute(QStringLiteral("delete from username where uname=?"), {code});
}

// The order of the tests decides which reason is told: ADMIN logged in and deleting "admin" gets
// Admin, not LoggedIn. Codes are compared without regard to case.
DeleteRefusal DeleteRefusalFor(const QString& code, const QString& loggedInUser)
{
    if (code.compare(kAdmin, Qt::CaseInsensitive) == 0)
        return DeleteRefusal::Admin;
    // With no user logged in this test is skipped, so an empty code is not taken for the current
    // user.
    if (!loggedInUser.isEmpty() && code.compare(loggedInUser, Qt::CaseInsensitive) == 0)
        return DeleteRefusal::LoggedIn;
    // A lock row left by a run that was cancelled or ended by a crash can only be cleared here:
    // by ADMIN, and not while a run of this program holds it.
    if (UpgradeRun::IsUpgradeLockUser(code)
        && (UpgradeRun::Running() || loggedInUser.compare(kAdmin, Qt::CaseInsensitive) != 0))
        return DeleteRefusal::LockRow;
    return DeleteRefusal::None;
}

bool IsLockRow(const QString& code) { return UpgradeRun::IsUpgradeLockUser(code); }

QString DeleteLockRowQuestion(const QString& code)
{
    return QStringLiteral(u"รหัส ") + code
           + QStringLiteral(u" ไม่ใช่ผู้ใช้โปรแกรม แต่เป็นรายการล็อกที่การ Update database structure สร้างไว้ระหว่างทำงาน "
                            u"เพื่อไม่ให้เครื่องอื่นทำ Update database พร้อมกัน รายการนี้ค้างอยู่เมื่อการ Update "
                            u"ถูกยกเลิกหรือโปรแกรมหยุดทำงานกลางคัน\n"
                            u"ถ้าไม่มีเครื่องใดกำลังทำ Update database อยู่ ต้องการลบรายการล็อกนี้หรือไม่ ?");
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
    // Every enumerator returns inside the switch; this covers a value outside the enumeration.
    return QString();
}

NewPasswordCheck CheckNewPassword(const QString& newPassword, const QString& confirmation)
{
    // Tested before the comparison, since two empty texts are equal and would otherwise pass as
    // Ok. The comparison below respects case.
    if (newPassword.isEmpty() || confirmation.isEmpty())
        return NewPasswordCheck::Empty;
    return newPassword == confirmation ? NewPasswordCheck::Ok : NewPasswordCheck::Mismatch;
}

int SetPassword(platform::Connection& conn, const QString& user, const QString& password)
{
    // The text is bound as it stands and an empty one is not turned into Null here;
    // CheckNewPassword answers Empty for that case beforehand.
    return conn.Execute(QStringLiteral("update username set password=? where uname=?"), {password, user});
}

qint64 ColourValue(const QColor& colour)
{
    // A colour may be held in another model, such as HSV, so it is brought to RGB first. Red 10,
    // green 20 and blue 30 give 10 + 5120 + 1966080 = 1971210; the largest value, white, is
    // 16777215.
    const QColor rgb = colour.toRgb();
    return qint64(rgb.red()) + 256 * qint64(rgb.green()) + 65536 * qint64(rgb.blue());
}

int SetUserColour(platform::Connection& conn, const QString& user, qint64 colour)
{
    return conn.Execute(QStringLiteral("update username set usercolor=? where uname=?"), {colour, user});
}

}  // namespace UserMaintenance
