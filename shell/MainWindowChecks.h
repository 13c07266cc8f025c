#pragma once
// The main window's start-up checks, apart from the window: the export database's presence per
// database kind, the goods-control-list structure, the calendar and the caption.
#include "platform/Db.h"

#include <QDate>
#include <QString>

namespace shell {

// The export database's file for the kinds that keep their databases as files in the server
// folder: "<server>/<name>.MDB" on MS ACCESS, "<server>/<name>.db" on SQLITE; empty otherwise.
QString ExportDatabaseFile(const QString& dbFormat, const QString& serverName, const QString& exportName);

// Whether the export database is there before any connection to it is opened: the file on
// MS ACCESS and SQLITE; no check (present) on ORACLE; not present on MS SQL (the server's
// catalog decides, SqlServerHasDatabase) and on any other kind.
bool ExportDatabaseFilePresent(const QString& dbFormat, const QString& serverName, const QString& exportName);

// SQL Server: the export database counts as present when "sp_databases" lists it (the listed name
// upper-cased equals the configured name) or when its role members hold "dbo". A query that fails
// counts as not found.
bool SqlServerHasDatabase(platform::Connection& own, const QString& exportName);
// The two tests on the rows of those queries: a listed database_name (not Null) that, upper-cased,
// equals the configured name as it stands; a MemberName equal to "dbo" without regard to case.
bool DatabaseListNames(platform::Recordset rows, const QString& exportName);
bool RoleMembersHoldDbo(platform::Recordset rows);

// The critical message for a missing export database; empty for kinds that have none.
QString MissingExportMessage(const QString& dbFormat, const QString& serverName, const QString& exportName);

// Whether the backup menu item (and its separator) stays shown for a database kind.
bool BackupMenuShown(const QString& dbFormat);

// The goods-control-list structure version, first row of its consedi ("Version", Null as 0), is
// at least 3. Throws platform::Error when the query fails or gives no row.
bool GoodsListVersionOk(platform::Connection& goods);

// The year of a date, as the main window's calendar check reads it.
bool CalendarYearInRange(const QDate& today);

// The main window's caption: its design caption, the program's version and the user.
QString MainCaption(const QString& userName);

// Messages of the main window's load.
QString ServerQuestion();
QString GoodsListWrongMessage();
QString CalendarMessage();
QString AdminOnlyMessage();

}  // namespace shell
