#pragma once
// What the about box shows: the version line with the build date and the own database's
// structure version, and where the databases of the configured kind are.
#include "platform/Db.h"

#include <QDateTime>
#include <QString>

namespace AboutInfo {

// The connection lines of a database kind (Label3, Label4, Label6, Label7 of the about box);
// a kind other than "MS ACCESS", "MS SQL", "ORACLE" and "SQLITE" fills none.
struct DatabaseLines {
    QString Label3, Label4, Label6, Label7;
};
DatabaseLines DatabaseLinesFor(const QString& kind, const QString& server, const QString& ownName,
                               const QString& exportName, const QString& containerName);

// The running program's own file (without an application object: the executable's name in the
// program folder).
QString ProgramFilePath();
// A file's last-modified moment, or the clock's now when it is not there.
QDateTime FileDateOrNow(const QString& path);
// The program file's last-modified moment (FileDateOrNow of ProgramFilePath).
QDateTime BuildDate();
// dd/mm/yyyy hh:mm:ss on the 12-hour clock followed by the system's morning or afternoon text.
QString BuildDateText(const QDateTime& moment);
// "Version 4.0.0.46     (build date ...)     (DBVersion 4.045)".
QString VersionLine(int major, int minor, int revision, const QString& buildDate, const QString& dbVersion);
// The structure version of the own database ("select version from consedi"), written "#.000";
// Null reads as 0 (".000").
QString StructureVersionText(platform::Connection& conn);
// "Database language : " language "_" territory "." character set, from the rows of
// "select * from nls_database_parameters" (columns Parameter and Value, in any order).
QString LanguageLine(platform::Recordset& rows);

}  // namespace AboutInfo
