/*
 * Builds up a working session in the program-wide state: settings first, then the own database,
 * then the export, reference and optional goods connections, and last the structure versions that
 * are watched. Each stage reads what earlier ones left in core::state(), so the order matters. A
 * failure to open a connection leaves as an exception, whereas an unreadable structure version
 * merely counts as 0.
 */
#include "shell/Session.h"

#include "core/MyFuncConn.h"
#include "core/MyFuncRef.h"
#include "core/NewerStructure.h"
#include "core/ProgramState.h"
#include "platform/Db.h"
#include "platform/Error.h"
#include "schema/UpgradeSteps.h"
#include "shell/StartupSettings.h"

#include <QDir>

namespace shell {
namespace {

// The pointer is returned only after Open has succeeded, so when Open throws, the state member it
// was meant for keeps its former value.
platform::ConnectionPtr opened(const QString& connStr)
{
    auto conn = std::make_shared<platform::Connection>();
    conn->Open(connStr);
    return conn;
}

// The structure version the own database stores (consedi.version); 0 when it cannot be read.
double storedStructure(platform::Connection& own)
{
    try {
        bool ok = false;
        const double version =
            own.Query(QStringLiteral("select version from consedi")).Field(QStringLiteral("version")).toDouble(&ok);
        // A Null or non-numeric version clears ok and gives 0, the same answer as a failed query.
        return ok ? version : 0;
    } catch (const platform::Error&) {
        return 0;
    }
}

}  // namespace

void ReadLoginSettings(const QString& iniPath) { LoadDatabaseSettings(iniPath); }

void OpenOwnDatabase(const QString& connStr)
{
    auto& s = core::state();
    s.mConnOwn = std::make_shared<platform::Connection>();
    s.mConnOwn->Open(connStr, QString(), QString());
    s.mGrossWgtMode = QStringLiteral("GROSSWGT");
}

void OpenWorkDatabases(const QString& iniPath)
{
    auto& s = core::state();
    // Must come before the connections below, which depend on settings held in the state.
    LoadMainSettings(iniPath);
    s.mConnExport = opened(s.mUseExportRU2000 == QLatin1String("Y") ? MyFunc::GetConnStr4() : MyFunc::GetConnStr2());
    s.mConnRef = opened(MyFunc::GetConnStr3());
    if (!s.mDatabaseContainer.isEmpty())
        s.mConnGoods = opened(MyFunc::GetConnStr5());
    // Asks the export database, so that connection has to be open by now.
    s.bSendControl = MyFunc::GetSendControl(*s.mConnExport) != 0;
    s.mStructureProgram = UpgradeSteps::kStructureVersion;
    s.mStructureDatabase = s.mConnOwn ? storedStructure(*s.mConnOwn) : 0;
    // Comes last so that both structure versions are set before the watch begins.
    core::WatchStructure();
}

bool RefuseNewerStructure(platform::Connection& conn)
{
    auto& s = core::state();
    s.mStructureProgram = UpgradeSteps::kStructureVersion;
    // A version of 0 means unreadable and does not overwrite the value already in the state, so
    // the check then runs on the earlier one.
    if (const double stored = storedStructure(conn); stored > 0)
        s.mStructureDatabase = stored;
    return core::RefuseNewerStructure();
}

void OpenSession(const SessionStart& start)
{
    const QString folder = QDir::cleanPath(start.folder);
    const QString iniPath = start.settingsFile.isEmpty() ? folder + QStringLiteral("/mirkav.ini") : start.settingsFile;
    // Clears the state before anything is loaded; a later reset would discard the settings just
    // read.
    core::ResetState();
    auto& s = core::state();
    ReadLoginSettings(iniPath);
    const QString connStr = MyFunc::GetConnStr();
    // Stops before a connection is attempted, and names the settings file that was used.
    if (connStr.isEmpty())
        throw platform::Error(platform::err::PathNotFound,
                              QStringLiteral("No database connection in %1").arg(QDir::toNativeSeparators(iniPath)));
    OpenOwnDatabase(connStr);
    s.mUserName = start.userName;
    s.mAppPath = folder + QLatin1Char('/');
    OpenWorkDatabases(iniPath);
}

}  // namespace shell
