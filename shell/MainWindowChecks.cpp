/*
 * Answers yes-or-no questions about the databases, the date and the menu, and builds the texts
 * that go with them. The database kind steers most of the answers: for file-based kinds a path is
 * built and looked up on disk, while for SQL Server the rows of two stored procedures are examined
 * over the own connection. The functions keep no state between calls; what they need comes in as
 * arguments.
 */
#include "shell/MainWindowChecks.h"

#include "core/MyFuncSql.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace shell {

QString ExportDatabaseFile(const QString& dbFormat, const QString& serverName, const QString& exportName)
{
    QString suffix;
    if (platform::KindOfFormat(dbFormat) == platform::DbKind::Access)
        suffix = QStringLiteral(".MDB");
    else if (platform::KindOfFormat(dbFormat) == platform::DbKind::Sqlite)
        suffix = QStringLiteral(".db");
    else
        return QString();
    // Separators are unified before joining, so on Windows "D:\data" and "EXP" give
    // "D:/data/EXP.MDB" for MS ACCESS.
    return QDir::fromNativeSeparators(serverName) + QLatin1Char('/') + exportName + suffix;
}

bool ExportDatabaseFilePresent(const QString& dbFormat, const QString& serverName, const QString& exportName)
{
    if (platform::KindOfFormat(dbFormat) == platform::DbKind::Oracle)
        return true;
    const QString file = ExportDatabaseFile(dbFormat, serverName, exportName);
    // An empty path means the kind keeps no database file, so there is nothing to look for on the
    // disk.
    if (file.isEmpty())
        return false;
    if (QFileInfo(file).isFile())
        return true;
    // Access files copied from Windows often carry the extension in lower case.
    if (platform::KindOfFormat(dbFormat) == platform::DbKind::Access) {
        // Only the last four characters change, which are the ".MDB" added by ExportDatabaseFile:
        // "/data/EXP.MDB" is tried again as "/data/EXP.mdb". The case of the folder and the name
        // stays as configured.
        QString lower = file;
        lower.replace(lower.size() - 4, 4, QStringLiteral(".mdb"));
        return QFileInfo(lower).isFile();
    }
    return false;
}

bool DatabaseListNames(platform::Recordset rows, const QString& exportName)
{
    for (; !rows.IsEOF(); rows.MoveNext()) {
        const QVariant name = rows.Field(QStringLiteral("database_name"));
        // Only the listed name is upper-cased: a listed "Export" matches a configured "EXPORT".
        // The configured name must therefore arrive in upper case.
        if (!platform::IsNull(name) && name.toString().toUpper() == exportName)
            return true;
    }
    return false;
}

bool RoleMembersHoldDbo(platform::Recordset rows)
{
    for (; !rows.IsEOF(); rows.MoveNext()) {
        if (MyFunc::dfStr(rows.Field(QStringLiteral("MemberName"))).compare(QLatin1String("dbo"), Qt::CaseInsensitive)
            == 0)
            return true;
    }
    return false;
}

bool SqlServerHasDatabase(platform::Connection& own, const QString& exportName)
{
    // Each query has its own try block, so a failing sp_databases does not keep the role members
    // from being asked.
    try {
        if (DatabaseListNames(own.Query(QStringLiteral("sp_databases")), exportName))
            return true;
    } catch (const platform::Error&) {
        // the role members may still show it
    }
    try {
        // The database name is configuration, but it still goes in as a quoted identifier.
        QString quoted = exportName;
        // Doubling the closing bracket keeps it part of the name: "A]B" becomes "[A]]B]" once the
        // outer brackets are added.
        quoted.replace(QLatin1Char(']'), QStringLiteral("]]"));
        // The procedure is called through the export database's own name, so a database the server
        // cannot reach makes the query fail and ends in the catch below.
        return RoleMembersHoldDbo(own.Query(QLatin1Char('[') + quoted + QStringLiteral("].dbo.sp_helprolemember")));
    } catch (const platform::Error&) {
        return false;
    }
}

QString MissingExportMessage(const QString& dbFormat, const QString& serverName, const QString& exportName)
{
    if (platform::KindOfFormat(dbFormat) == platform::DbKind::MsSql)
        return QStringLiteral("ไม่พบ SQL database '") + exportName + QStringLiteral("' บน server ") + serverName
               + QStringLiteral(" ไม่สามารถทำงานต่อไปได้");
    if (platform::KindOfFormat(dbFormat) == platform::DbKind::Access)
        return QStringLiteral("ไม่พบ ACCESS database : ")
               + QDir::toNativeSeparators(QDir::fromNativeSeparators(serverName) + QLatin1Char('/') + exportName)
               + QStringLiteral(" ไม่สามารถทำงานต่อไปได้");
    if (platform::KindOfFormat(dbFormat) == platform::DbKind::Sqlite)
        return QStringLiteral("ไม่พบ SQLite database : ")
               + QDir::toNativeSeparators(ExportDatabaseFile(dbFormat, serverName, exportName))
               + QStringLiteral(" ไม่สามารถทำงานต่อไปได้");
    // ORACLE ends here with no text, in line with ExportDatabaseFilePresent, which reports that
    // kind as present without looking.
    return QString();
}

bool BackupMenuShown(const QString& dbFormat)
{
    // The test excludes the two server kinds instead of naming the file kinds, so an unrecognised
    // kind keeps the menu item too.
    return platform::KindOfFormat(dbFormat) != platform::DbKind::MsSql
           && platform::KindOfFormat(dbFormat) != platform::DbKind::Oracle;
}

bool GoodsListVersionOk(platform::Connection& goods)
{
    auto rs = goods.Query(QStringLiteral("select * from consedi"));
    const QVariant version = MyFunc::dfNumber(rs.Field(QStringLiteral("Version")));
    return version.toDouble() >= 3;
}

bool CalendarYearInRange(const QDate& today)
{
    // The first four digits of the formatted date are the year: "20240515" gives 2024, which
    // passes. A Buddhist-era year such as 2567 lies above the limit, and an invalid date formats
    // as empty text, reads as 0 and is refused.
    const int year = today.toString(QStringLiteral("yyyyMMdd")).left(4).toInt();
    return year >= 1999 && year <= 2500;
}

QString MainCaption(const QString& userName)
{
    // The revision is padded to two digits, so 5 shows as "05". The user name is appended after
    // the last arg call, so a "%1" inside it is not taken for a placeholder.
    return QStringLiteral("SHORT DECLARATION version %1.%2.%3    User name : ")
               .arg(platform::kVersionMajor)
               .arg(platform::kVersionMinor)
               .arg(platform::kVersionRevision, 2, 10, QLatin1Char('0'))
           + userName;
}

QString ServerQuestion() { return QStringLiteral("ไม่สามารถติดต่อ Server ได้, กรุณาใส่ชื่อ Server name ที่ถูกต้องด้วย"); }

QString GoodsListWrongMessage() { return QStringLiteral("Database Goods Control List ไม่ถูกต้อง"); }

QString CalendarMessage()
{
    return QStringLiteral("ต้องกำหนด วันที่ให้เป็น ค.ศ. ให้ไปกำหนดใน Control Panel, Regional Setting");
}

QString AdminOnlyMessage() { return QStringLiteral("ผู้ใช้ ADMIN เท่านั้นที่มีสิทธิปรับปรุงแฟ้มรหัสผู้ใช้โปรแกรม"); }

}  // namespace shell
