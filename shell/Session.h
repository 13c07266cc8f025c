#pragma once
// Opening a session: the settings file "mirkav.ini" read into the program-wide state and the four
// databases opened on it. The login window does the first part (its settings and the own database,
// with its questions between the steps), the main window the second (its settings and the other
// three databases); the headless road and the tests open a whole session in one call. Everything
// the session holds is set here, so that every road runs with the same state; the windows and the
// send run read it from core::state().
#include <QString>

namespace platform {
class Connection;
}

namespace shell {

// The login's part. Reads [DATABASE] and [WEXIL] (LoadDatabaseSettings) from iniPath.
void ReadLoginSettings(const QString& iniPath);
// Opens the own database on connStr (MyFunc::GetConnStr() of the settings read) as
// core::state().mConnOwn, then sets the gross-weight mode ("GROSSWGT"). Throws platform::Error
// when it does not open; mConnOwn is then a connection that is not open.
void OpenOwnDatabase(const QString& connStr);

// The main window's part. Reads [EXPORT], [E_CON] and [WEXIL] (LoadMainSettings) from iniPath and
// opens the export database (the RU2000 form when USEEXPORTRU2000 is "Y"), the customs reference
// database and, when a container database is named, the goods-control-list database, then sets the
// 3PL switch bSendControl from SENDCONTROL of the export database's consedi, and remembers the
// structure version the own database stores beside this program's (mStructureDatabase,
// mStructureProgram: a database a later program updated is only read and printed). Throws
// platform::Error when a value does not fit or a database does not open.
void OpenWorkDatabases(const QString& iniPath);

// The login window's check before it writes through `conn` (a connection to the own database), the
// work databases not opened yet: reads the structure the database stores and keeps it in
// core::state() beside this program's (as OpenWorkDatabases does); where it is newer, tells the user
// so (core::RefuseNewerStructure) and returns true: nothing may be written.
bool RefuseNewerStructure(platform::Connection& conn);

struct SessionStart {
    QString folder;        // the program folder, where "mirkav.ini" and (for SQLite) the databases stand
    QString userName;      // the user the session runs for
    QString settingsFile;  // the settings read; empty: <folder>/mirkav.ini
};

// A whole session on a fresh program-wide state: both parts above on the settings file, the user
// name and mAppPath (the folder with a trailing "/"). Throws platform::Error when the settings give
// no connection to the own database or a database does not open.
void OpenSession(const SessionStart& start);

}  // namespace shell
