/*
 * Assembles database connection strings as plain text and opens one connection directly. Most of
 * the public functions fill a Form with the names in which they differ and pass it to build, which
 * gets the server from GetServerName and picks the layout by the dialect's kind. GetConnStr4 and
 * OpenDataBase go around build and compose their own strings. Server, credentials and flags are
 * read again at each call, so a change in core::state() shows in the next string. OpenDataBase
 * also leaves its connection in that shared state.
 */
#include "core/MyFuncConn.h"

#include "core/ProgramState.h"
#include "core/mdINIBas.h"
#include "platform/Db.h"
#include "platform/ExitHook.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/UserSettings.h"

#include <memory>

namespace MyFunc {
namespace {

using platform::DbKind;

// Ends in "DBQ=" so that accessForm can append the full database path directly; whatever follows
// the path has to begin with a semicolon.
const QString kAccessStart =
    QStringLiteral("Provider=MSDASQL.1;Persist Security Info=False;DSN=MS Access Database;DBQ=");
const QString kAccessEnding = QStringLiteral(";DriverId=25;FIL=MS Access;MaxBufferSize=2048;PageTimeout=5;UID=admin;");
// Has to stay below kAccessEnding: objects at namespace scope are initialised in the order of
// their definition within a source file.
const QString kAccessEndingOwn = kAccessEnding + QStringLiteral("Password=;");

// How one function writes its string where the kinds differ.
struct Form {
    // Catalog on SQL Server, file name on Access and SQLite, not used on Oracle. The callers fill
    // Form by position, so reordering the fields would silently swap names or flags.
    QString database;
    QString oracleUser;      // the schema named as user id on "ORACLE"
    QString oracleProvider;  // empty: mOracleProvider
    bool accessPasswordItem = false;
    // Takes effect only on SQL Server, and only while bWindowsAuth is set too.
    bool honourWindowsAuth = false;
};

// mServerName, else the per-user fallback.
QString configuredServer()
{
    const QString server = core::state().mServerName;
    if (!server.isEmpty())
        return server;
    return platform::GetSetting(QStringLiteral("DIZOZADEZ"), QStringLiteral("DATABASE"), QStringLiteral("SERVER_NAME"));
}

// The file-based kinds can do without a server name, because folderOf then falls back to the
// program folder.
bool needsServer(DbKind kind) { return kind == DbKind::MsSql || kind == DbKind::Oracle; }

void showServerMissing()
{
    platform::MsgBox(QStringLiteral("ต้องกำหนด Server Name ในข้อ Set up ก่อน"), platform::mb::OKOnly);
}

QString folderOf(const QString& server) { return server.isEmpty() ? platform::ProgramFolder() : server; }

QString sqlServerForm(const QString& server, const QString& database)
{
    const core::ProgramState& s = core::state();
    return QStringLiteral("Provider=SQLOLEDB;Data Source=") + server + QStringLiteral(";Initial Catalog=") + database
           + QStringLiteral(";User ID=") + s.mDBUserID + QStringLiteral(";Password=") + s.mDBPassword
           + QLatin1Char(';');
}

QString accessForm(const QString& server, const QString& database, bool passwordItem)
{
    const QString folder = folderOf(server);
    // DBQ needs exactly one separator before the name, while DefaultDir keeps the folder as
    // configured: "D:\data" and "OWN" give "DBQ=D:\data\OWN;DefaultDir=D:\data".
    const QString withSeparator = folder.endsWith(QLatin1Char('\\')) ? folder : folder + QLatin1Char('\\');
    return kAccessStart + withSeparator + database + QStringLiteral(";DefaultDir=") + folder
           + (passwordItem ? kAccessEndingOwn : kAccessEnding);
}

QString sqliteForm(const QString& server, const QString& database)
{
    QString folder = folderOf(server);
    // Strips repeated separators, so "/data//" and "OWN" give "/data/OWN.db". The size test keeps
    // a lone "/" from becoming an empty folder.
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return QStringLiteral("Provider=SQLite;Data Source=") + folder + QLatin1Char('/') + database
           + QStringLiteral(".db");
}

QString build(const Form& form)
{
    const QString server = GetServerName();
    const core::ProgramState& s = core::state();
    const DbKind kind = core::dialect().kind();
    if (kind == DbKind::MsSql) {
        // GetServerName has already shown the message, so the caller just gets the empty text.
        if (server.isEmpty())
            return QString();
        // Tested before the normal form so that neither user id nor password enters the string.
        if (form.honourWindowsAuth && s.bWindowsAuth)
            return QStringLiteral("Provider=SQLOLEDB;Data Source=") + server + QStringLiteral(";Initial Catalog=")
                   + form.database + QStringLiteral(";Integrated Security=SSPI;");
        return sqlServerForm(server, form.database);
    }
    if (kind == DbKind::Access)
        return accessForm(server, form.database, form.accessPasswordItem);
    if (kind == DbKind::Oracle) {
        const QString provider = form.oracleProvider.isEmpty() ? s.mOracleProvider : form.oracleProvider;
        return QStringLiteral("Provider=") + provider + QStringLiteral(";Persist Security Info=False;Data Source=")
               + server + QStringLiteral(";User ID=") + form.oracleUser + QStringLiteral(";Password=") + s.mDBPassword
               + QLatin1Char(';');
    }
    if (kind == DbKind::Sqlite)
        return sqliteForm(server, form.database);
    return QString();
}

}  // namespace

QString GetServerName()
{
    const QString server = configuredServer();
    if (server.isEmpty() && needsServer(core::dialect().kind())) {
        showServerMissing();
        return QString();
    }
    // May still be empty for Access and SQLite.
    return server;
}

QString GetConnStr()
{
    const QString db = core::state().mDatabaseOwn;
    // The database name doubles as the Oracle user id, since the schema there carries the same
    // name.
    return build({db, db, QString(), true, false});
}

QString GetConnStr2()
{
    const QString db = core::state().mDatabaseExport;
    return build({db, db, QString(), false, false});
}

QString GetConnStr3()
{
    return build({QStringLiteral("CUST_REF"), QStringLiteral("WSUSXITPN"), QString(), false, false});
}

QString GetConnStr4()
{
    const QString server = GetServerName();
    const QString database = mdINIBas::GetPrivateProfileString(
        QStringLiteral("E_CON"), QStringLiteral("RU2000DATABASENAME"), QStringLiteral("RAR_AD"),
        platform::ProgramFolder() + QStringLiteral("/mirkav.ini"));
    if (database.isEmpty())
        return QString();
    return sqlServerForm(server, database);
}

QString GetConnStr5()
{
    const QString db = core::state().mDatabaseContainer;
    return build({db, db, QString(), false, false});
}

QString GetConnStrWexil()
{
    const QString db = core::state().mDatabaseOwn;
    return build({db, db, QStringLiteral("ORAOLEDB.ORACLE.1"), false, true});
}

void OpenDataBase()
{
    core::ProgramState& s = core::state();
    try {
        const QString folder = configuredServer();
        if (folder.isEmpty() && needsServer(core::dialect().kind()))
            showServerMissing();
        QString connStr;
        // Only SQLite is told apart; every other kind opens the file through Jet.
        if (core::dialect().is(DbKind::Sqlite))
            connStr = sqliteForm(folder, s.mDatabaseContainer);
        else
            connStr = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + folder + QLatin1Char('\\')
                      + s.mDatabaseContainer + QStringLiteral(".MDB;Persist Security Info=False");
        // Replaced before Open runs, so the state already holds the new object if opening throws.
        s.mConnGoodsJet = std::make_shared<platform::Connection>();
        s.mConnGoodsJet->Open(connStr, QString(), QString());
    } catch (const platform::Error& e) {
        // The message has to come before EndProgram, which is the last step. Only platform::Error
        // is handled here; other exceptions pass on to the caller.
        platform::MsgBox(QStringLiteral("Error : ") + QString::number(e.number()) + QLatin1Char(' ') + e.description(),
                         platform::mb::OKOnly);
        platform::EndProgram();
    }
}

}  // namespace MyFunc
