/*
 * Composes the lines of text that describe the program and its databases: names or paths, build
 * date, version and language. The build date is the modification time of the program's file, found
 * by ProgramFilePath and read by FileDateOrNow. VersionLine takes the date and the structure
 * version as finished text, the form in which BuildDateText and StructureVersionText return them.
 * Database access is limited to the query in StructureVersionText and the recordset a caller hands
 * to LanguageLine.
 */
#include "shell/AboutInfo.h"

#include "core/MyFuncSql.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "schema/UpgradeRun.h"

#include <QDir>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

namespace AboutInfo {

// The kind decides which labels are filled; the others keep their defaults, and an unknown kind
// fills none. For MS ACCESS, server D:\data and own name wex give "Database : D:\data\wex.MDB".
DatabaseLines DatabaseLinesFor(const QString& kind, const QString& server, const QString& ownName,
                               const QString& exportName, const QString& containerName)
{
    DatabaseLines l;
    if (platform::KindOfFormat(kind) == platform::DbKind::Access) {
        const QString folder = server + QLatin1Char('\\');
        l.Label3 = QStringLiteral("Database : ") + folder + ownName + QStringLiteral(".MDB");
        l.Label6 = QStringLiteral("Goods Control List Database  : ") + folder + containerName + QStringLiteral(".MDB");
        l.Label7 = QStringLiteral("Export Database : ") + folder + exportName + QStringLiteral(".MDB");
    } else if (platform::KindOfFormat(kind) == platform::DbKind::Sqlite) {
        // The files the connection strings open: <folder>/<name>.db, the program folder when no
        // server folder is configured.
        const QString folder = server.isEmpty() ? platform::ProgramFolder() : server;
        auto file = [&](const QString& name) {
            // The path is joined with a slash and then converted, so Windows shows backslashes
            // throughout.
            return QDir::toNativeSeparators(folder + QLatin1Char('/') + name + QStringLiteral(".db"));
        };
        l.Label3 = QStringLiteral("Database : ") + file(ownName);
        l.Label6 = QStringLiteral("Goods Control List Database  : ") + file(containerName);
        l.Label7 = QStringLiteral("Export Database : ") + file(exportName);
    } else if (platform::KindOfFormat(kind) == platform::DbKind::MsSql
               || platform::KindOfFormat(kind) == platform::DbKind::Oracle) {
        // For the server kinds this label shows the server or data source, and the own database's
        // name moves to Label4.
        l.Label3 = (platform::KindOfFormat(kind) == platform::DbKind::MsSql ? QStringLiteral("SQL Server name : ")
                                                                            : QStringLiteral("DataSource name : "))
                   + server;
        l.Label4 = QStringLiteral("Database name : ") + ownName;
        l.Label6 = QStringLiteral("Goods Control List Database name : ") + containerName;
        l.Label7 = QStringLiteral("Export Database name : ") + exportName;
    }
    return l;
}

QString ProgramFilePath()
{
    // The running program's own file: the program folder may be set apart from it (WEXIL_HOME).
    if (QCoreApplication::instance()) {
        // Qt can give this path only while an application object exists, hence the test above.
        // Without one, or with an empty answer, the path is put together from folder, name and
        // extension.
        const QString running = QCoreApplication::applicationFilePath();
        if (!running.isEmpty())
            return running;
    }
#ifdef Q_OS_WIN
    const QString extension = QStringLiteral(".exe");
#else
    const QString extension;
#endif
    return platform::ProgramFolder() + QLatin1Char('/') + platform::ExeName() + extension;
}

QDateTime FileDateOrNow(const QString& path)
{
    const QFileInfo file(path);
    // isFile() is false for a missing path and for a folder, so both yield the current time.
    if (file.isFile())
        return file.lastModified();
    return platform::Clock::now();
}

QDateTime BuildDate() { return FileDateOrNow(ProgramFilePath()); }

QString BuildDateText(const QDateTime& moment)
{
    // With AP in the pattern, hh counts twelve hours: 15:04:05 is shown as 03:04:05 with the
    // system locale's afternoon mark.
    return QLocale::system().toString(moment, QStringLiteral("dd/MM/yyyy hh:mm:ss AP"));
}

QString VersionLine(int major, int minor, int revision, const QString& buildDate, const QString& dbVersion)
{
    return QStringLiteral("Version %1.%2.0.%3").arg(major).arg(minor).arg(revision)
           + QStringLiteral("     (build date ") + buildDate + QLatin1Char(')') + QStringLiteral("     (DBVersion ")
           + dbVersion + QLatin1Char(')');
}

QString StructureVersionText(platform::Connection& conn)
{
    // An error thrown by the query is not caught here and reaches the caller.
    platform::Recordset rs = conn.Query(QStringLiteral("select version from consedi"));
    return UpgradeRun::FormatVersion(MyFunc::dfNumber(rs.Field(QStringLiteral("version"))).toDouble());
}

// Expects one parameter per row. AMERICAN, AMERICA and AL32UTF8 give "AMERICAN_AMERICA.AL32UTF8"
// after the heading, the layout of ORACLE's NLS_LANG. A parameter that is absent leaves its part
// empty while the separators stay.
QString LanguageLine(platform::Recordset& rows)
{
    QString language, territory, characterSet;
    // Starts from the first row wherever the caller left the recordset, and leaves it at the end.
    for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext()) {
        const QString parameter = MyFunc::dfStr(rows.Field(QStringLiteral("Parameter")));
        const QString value = MyFunc::dfStr(rows.Field(QStringLiteral("Value")));
        if (parameter == QLatin1String("NLS_LANGUAGE"))
            language = value;
        else if (parameter == QLatin1String("NLS_TERRITORY"))
            territory = value;
        else if (parameter == QLatin1String("NLS_CHARACTERSET"))
            characterSet = value;
    }
    return QStringLiteral("Database language : ") + language + QLatin1Char('_') + territory + QLatin1Char('.')
           + characterSet;
}

}  // namespace AboutInfo
