/*
 * Builds the databases a test works on and opens them as a session. The schema is created once in
 * a process-wide template folder, CreateTestDatabases copies its files into a test's folder, and
 * OpenTestDatabases opens a session on a folder that already holds its databases and mirkav.ini.
 * The open session lives in core::state(), which the fixtures' connection accessors and the
 * functions that change stored data or switches read, so those may run only between opening and
 * CloseTestDatabases. The demo fixtures take their folder from DemoData instead of the templates
 * but open it the same way.
 */
#include "support/TestDatabases.h"

#include "core/ProgramState.h"
#include "core/mdINIBas.h"
#include "schema/DemoData.h"
#include "schema/EmbeddedSchema.h"
#include "shell/Session.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace testing_support {
namespace {

// CreateTestDatabases copies one file for each name here and throws when a template is missing, so
// the list must match what EmbeddedSchema::CreateAll makes in templateFolder.
QStringList databaseNames()
{
    return {DemoData::kOwnName, DemoData::kExportName, EmbeddedSchema::kCustRefName, DemoData::kGoodsName};
}

// The four databases created from the schema once per test run; each test gets copies.
const QString& templateFolder()
{
    // Static, so the templates last until the process ends and the returned reference stays valid.
    static QTemporaryDir dir;
    static bool created = false;
    if (!created) {
        EmbeddedSchema::CreateAll(dir.path(), DemoData::kOwnName, DemoData::kExportName, DemoData::kGoodsName);
        // Set only after CreateAll has returned: if it throws, the next call tries again instead
        // of handing out a half-made folder.
        created = true;
    }
    static const QString path = dir.path();
    return path;
}

// The switches the tests run with, where the settings file does not name them: every switch of
// the main window's part off or empty (a test that needs one sets it). They go into a copy of the
// settings file of this process's own that the session opener reads; the file itself stays as the
// test wrote it (tests add sections of their own, and processes of a test share it).
void writeTestSwitches(const QString& ini)
{
    static const char* const switches[][3] = {
        {"EXPORT", "GetSettingDB", "N"},       {"E_CON", "SCGPROJ", "N"},
        {"E_CON", "USEEXPORTRU2000", ""},      {"WEXIL", "CHECKLOG", ""},
        {"EXPORT", "AUTOPDF_PROGRAM", ""},     {"EXPORT", "FONTNAME1", ""},
        {"EXPORT", "COUNTERSERVICE", "N"},     {"EXPORT", "FORWARD_CHARGE", ""},
        {"EXPORT", "PRINTDECLAREDATE", "N"},   {"EXPORT", "PRINTINVDATE", ""},
        {"EXPORT", "PRINTPERMITCONTROL", "N"}, {"EXPORT", "PRINTORIPUR", "N"},
        {"EXPORT", "PRINTINVNODETAIL", "N"},   {"EXPORT", "USEEEXPRESS", "N"},
        {"EXPORT", "GETINVOICE", "0"},
    };
    // Used as the default of the read below, this marker tells a missing key from one that is
    // present but empty. Only a missing key gets the test value, so a switch the test wrote as
    // empty stays as it is.
    const QString absent = QStringLiteral("\x01absent");
    for (const auto& [section, key, value] : switches) {
        if (mdINIBas::GetPrivateProfileString(QLatin1String(section), QLatin1String(key), absent, ini) == absent)
            mdINIBas::WritePrivateProfileString(QLatin1String(section), QLatin1String(key), QLatin1String(value), ini);
    }
}

}  // namespace

void CreateTestDatabases(const QString& folder)
{
    DemoData::WriteSettingsFile(folder);
    const QString& from = templateFolder();
    for (const QString& name : databaseNames()) {
        const QString target = EmbeddedSchema::DatabaseFile(folder, name);
        // QFile::copy does not overwrite, so a database left from an earlier call has to go first.
        // Calling this again on a folder therefore resets its data.
        QFile::remove(target);
        if (!QFile::copy(EmbeddedSchema::DatabaseFile(from, name), target))
            throw platform::Error(platform::err::PathNotFound, QStringLiteral("Cannot create %1").arg(target));
        // QFile::copy carries over the permissions of its source; the test needs to write to its
        // copy.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
}

void OpenTestDatabases(const QString& folder)
{
    // Lives only for this call: the settings copy is deleted on return, once OpenSession is done.
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("mirkav.ini"));
    if (!dir.isValid() || !QFile::copy(folder + QStringLiteral("/mirkav.ini"), ini))
        throw platform::Error(platform::err::FileNotFound,
                              QStringLiteral("Cannot copy the settings of %1").arg(folder));
    // The copy may come from a read-only file, and the switches and SERVERNAME are written into it
    // next.
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
    writeTestSwitches(ini);
    // The databases of this folder, also where its settings file was copied from another folder.
    mdINIBas::WritePrivateProfileString(QStringLiteral("DATABASE"), QStringLiteral("SERVERNAME"),
                                        QDir::toNativeSeparators(QDir(folder).absolutePath()), ini);
    // The program folder is the test's own, while the settings path names the temporary copy.
    shell::OpenSession({folder, QStringLiteral("ADMIN"), ini});
}

void CloseTestDatabases() { core::ResetState(); }

void InsertRow(platform::Connection& conn, const QString& table, const QStringList& names, const QVariantList& values)
{
    // One placeholder per column: names A and B give "(A,B) values (?,?)". The values must have
    // the same count and order as the names, which go into the SQL text as they are.
    const QStringList marks(names.size(), QStringLiteral("?"));
    conn.Execute(QStringLiteral("insert into %1 (%2) values (%3)")
                     .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                 values);
}

void Insert(platform::Connection& conn, const char* table, Columns columns)
{
    QStringList names;
    QVariantList values;
    for (const auto& [name, value] : columns) {
        names << QLatin1String(name);
        values << value;
    }
    InsertRow(conn, QLatin1String(table), names, values);
}

void DbEnv::SetUp()
{
    TestEnv::SetUp();
    // An exception from either step becomes a fatal failure of the set-up, so the test body does
    // not run on a half-opened session.
    ASSERT_NO_THROW({
        CreateTestDatabases(folder());
        OpenTestDatabases(folder());
    });
}

void DbEnv::TearDown()
{
    // Goes first because TestEnv::TearDown deletes the folder that holds the open database files.
    CloseTestDatabases();
    TestEnv::TearDown();
}

void LengthenDeclaration(platform::Connection& db, const QString& refno, int invoices, const QStringList& memo)
{
    platform::Transaction tx(db);
    // Item numbers start at 1000 and the invoice number is padded to four digits: i=7 gives item
    // 1007 and LF-2612/M0007. With a count of 0 no line is added, but the memo is still replaced.
    for (int i = 0; i < invoices; ++i)
        db.Execute(QStringLiteral("insert into inv_det (refno, decl, item, invno, invcurr, invexch) "
                                  "values (?, 99, ?, ?, 'USD', 33.825)"),
                   {refno, 1000 + i, QStringLiteral("LF-2612/M%1").arg(i, 4, 10, QLatin1Char('0'))});
    db.Execute(QStringLiteral("update inv_hdr set invmemo=? where refno=?"),
               {memo.join(QStringLiteral("\r\n")), refno});
    tx.Commit();
}

void SetStoredVan(const QVariant& van)
{
    // There is no where clause, so every row of consedi gets the value; an empty table stays
    // empty.
    core::OwnConn().Execute(QStringLiteral("update consedi set VANCODE=?"), {van});
}

QString OpenQueuedDemo(const QString& folder, const QString& vanClient,
                       const std::function<void(const QString&)>& beforeOpening)
{
    DemoData::CreateDemoFolder(folder, vanClient);
    // Runs before the log date is appended below, so a van-client.ini changed here still receives
    // that line.
    if (beforeOpening)
        beforeOpening(folder);
    QFile ini(folder + QStringLiteral("/van/client/van-client.ini"));
    // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning void.
    // The date written next is the day of TestEnv::defaultNow() and has to change along with it.
    EXPECT_TRUE(ini.open(QIODevice::Append));
    ini.write("LOG_DATE=20261212\r\n");
    ini.close();
    OpenTestDatabases(folder);
    // The stored VAN and the status change need the open own connection, so they follow
    // OpenTestDatabases.
    core::ProgramState& s = core::state();
    s.mCheckLog = QStringLiteral("Y");
    SetStoredVan(QStringLiteral("CQFDZ/PDR"));
    s.mConnOwn->Execute(QStringLiteral("update short_hdr set status='O' where transno='DEMO000000001'"));
    return folder;
}

void DemoEnv::SetUp()
{
    TestEnv::SetUp();
    ASSERT_NO_THROW({
        DemoData::CreateDemoFolder(path(QStringLiteral("demo")));
        OpenTestDatabases(path(QStringLiteral("demo")));
    });
}

void DemoPrintEnv::SetUp()
{
    DemoEnv::SetUp();
    // Set straight into the state after the session is open, because writeTestSwitches leaves
    // FONTNAME1 and AUTOPDF_PROGRAM empty where the settings do not name them.
    core::state().mFontName1 = QStringLiteral("Cordia New");
    core::state().mAutoPDFProgram = QStringLiteral("PDFCreator");
    core::state().bPrintOwnConn = true;
}

void DemoEnv::TearDown()
{
    CloseTestDatabases();
    TestEnv::TearDown();
}

// These four dereference the session's connections, so a reference from them must not be used
// after CloseTestDatabases.
platform::Connection& DbEnv::own() { return *core::state().mConnOwn; }
platform::Connection& DbEnv::exportDb() { return *core::state().mConnExport; }
platform::Connection& DbEnv::ref() { return *core::state().mConnRef; }
platform::Connection& DbEnv::goods() { return *core::state().mConnGoods; }

}  // namespace testing_support
