// The main window's load (export database per kind, settings, connections, goods-control-list and
// calendar checks, 3PL switch), its first activation, its menus and toolbar, and the shutdown.
#include "platform/WriteCheck.h"
#include "paperless/windows/frmEDISetup.h"
#include "paperless/windows/frmSend.h"
#include <QMdiSubWindow>
#include "core/ProgramState.h"
#include "decl/VanSettings.h"
#include "platform/BusyWait.h"
#include "platform/Clock.h"
#include "platform/ExitHook.h"
#include "platform/UserSettings.h"
#include "refdownload/windows/frmGetRef.h"
#include "ui/LoadedWindows.h"
#include "shell/windows/MDIForm1.h"
#include "masterdata/windows/frm3PL.h"
#include "masterdata/windows/frmCompany.h"
#include "masterdata/windows/frmRFPKG.h"
#include "masterdata/windows/frmRFUNT.h"
#include "shell/MainWindowChecks.h"
#include "shell/SingleInstance.h"
#include "shell/StartupSettings.h"
#include "shell/windows/frmLogin.h"
#include "shell/windows/frmSetup.h"
#include "schema/UpgradeRun.h"
#include "shortdecl/windows/frmShort.h"
#include "ui/frmWait.h"
#include "support/TestDatabases.h"
#include "ui/ModalDialog.h"

#include <QAction>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QGuiApplication>
#include <QLabel>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QWindow>
#include <QScreen>
#include <QThread>
#include <QToolBar>

namespace {

using platform::ProgramExit;
namespace mb = platform::mb;

// The tests compare prompts with this whole text, so a change to the window's wording must be made
// here too. In the load, OK at this question opens the settings dialog and tries again, while
// Cancel ends the program.
const QString kServerQuestion = QStringLiteral("ไม่สามารถติดต่อ Server ได้, กรุณาใส่ชื่อ Server name ที่ถูกต้องด้วย");

// Each test gets a window that is built but not yet loaded. A test therefore changes the
// databases, the ini file or the program state first and then calls MDIForm_Load itself, because
// the load reads them.
class MainWindowTest : public testing_support::DbEnv {
protected:
    void SetUp() override
    {
        DbEnv::SetUp();
        // The settings dialog is counted; the other modal windows are noted and closed at once.
        ui::SetModalHook([this](QDialog& d) {
            // Rejected makes the caller go on as after a cancelled dialog. The object name in
            // shownDialogs proves that a command ran its window modally; windows shown modeless do
            // not pass here and have to be looked up in another way.
            if (!qobject_cast<frmSetup*>(&d)) {
                shownDialogs << d.objectName();
                return int(QDialog::Rejected);
            }
            // The count shows how often OK was answered at the server question. onSetup runs while
            // the caller still waits for the dialog, so a test can repair its surroundings there,
            // just as a user would by changing the settings.
            ++setupShown;
            if (onSetup)
                onSetup();
            return d.result();
        });
        window = std::make_unique<MDIForm1>();
        // Replacing the editor command lets tests count its calls without building the real
        // editor. A test that needs the real one makes its own MDIForm1, as the editor and backup
        // test does.
        window->showEditor = [this] { ++editorShown; };
    }
    void TearDown() override
    {
        // The window goes before the databases, since it can hold a recordset on them (rsGeneral)
        // and child windows of its own.
        window.reset();
        // The load takes the instance lock. A lock left behind would spoil a later test in the
        // same process: SecondCopyEndsTheLoadSilently must be able to take that lock file itself.
        shell::ReleaseInstanceLock();
        DbEnv::TearDown();
    }

    // Writes the switch into the export database, which the load copies to bSendControl and to the
    // 3PL menu item. It has to run before MDIForm_Load to have an effect on that load.
    void setSendControl(int value) { exportDb().Execute(QStringLiteral("update consedi set SENDCONTROL=?"), {value}); }
    // Adds to the ini file and keeps its present content, such as the database settings. The lines
    // should begin with a line break, so that a section header does not end up behind the last
    // existing line.
    void appendIni(const QByteArray& lines)
    {
        writeFile(QStringLiteral("mirkav.ini"), readFile(QStringLiteral("mirkav.ini")) + lines);
    }

    std::unique_ptr<MDIForm1> window;
    int setupShown = 0;
    int editorShown = 0;
    // Optional; an empty function means that the settings dialog changes nothing.
    std::function<void()> onSetup;
};

// ---------------------------------------------------------------------------- load

TEST_F(MainWindowTest, LoadOpensTheConnectionsAndSetsTheState)
{
    // Keeping a copy holds on to the former connection through the load, so the later comparison
    // is between two different objects and not with a reused address.
    const auto oldExport = core::state().mConnExport;
    setSendControl(1);
    // A width of 1024 is stored on purpose: the checks below still expect the size of the primary
    // screen's available area, so the stored resolution must not decide mScreenWidth.
    platform::SaveSetting(QStringLiteral("ZAZIDADI"), QStringLiteral("SCREEN"), QStringLiteral("RESOLUTION"),
                          QStringLiteral("1024"));
    window->MDIForm_Load();

    const auto& s = core::state();
    EXPECT_TRUE(prompter->prompts.isEmpty()) << qPrintable(prompter->texts().join('\n'));
    EXPECT_EQ(s.mExportMark, "OTH");
    EXPECT_EQ(s.mAppPath, folder() + "/");
    EXPECT_EQ(s.mCustVariant, "OTH");
    EXPECT_EQ(s.mCustVariantZAR, "ZAR");
    EXPECT_EQ(window->windowTitle(), "SHORT DECLARATION version 4.0.46    User name : ADMIN");
    for (const auto& conn : {s.mConnExport, s.mConnRef, s.mConnGoods}) {
        ASSERT_TRUE(conn);
        EXPECT_TRUE(conn->IsOpen());
    }
    EXPECT_NE(s.mConnExport, oldExport);  // opened anew
    EXPECT_TRUE(s.bSendControl);
    EXPECT_TRUE(window->mnu3PL->isVisible());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(s.mScreenWidth, area.width());
    EXPECT_EQ(s.mScreenHeight, area.height());
    EXPECT_TRUE(window->mnuBackup->isVisible());
    // Loading alone does not count as activation. The version check and the opening of the editor
    // belong to MDIForm_Activate, which this test does not call.
    EXPECT_FALSE(window->Activated());
    EXPECT_EQ(window->FirstChildMark(), "");
}

TEST_F(MainWindowTest, MainSettingsFollowTheirRules)
{
    // Each case gives the ini lines to add after the database section and a check on the resulting
    // state. A new setting needs its default in the first case and a case for each spelling that
    // is treated differently.
    const struct {
        const char* name;
        QByteArray lines;
        std::function<void(const core::ProgramState&)> check;
    } cases[] = {
        {"defaults", "",
         [](const core::ProgramState& s) {
             // With no line for them in the ini file, some switches start off and others on, for
             // example bPrintOriPur off but bPrintPermitControl on. Swapping a default would
             // silently change installations that never wrote the key.
             EXPECT_FALSE(s.bGetSettingDB);
             EXPECT_FALSE(s.bZODProj);
             EXPECT_EQ(s.mUseExportRU2000, "N");
             EXPECT_EQ(s.mCheckLog, "Y");
             EXPECT_EQ(s.mAutoPDFProgram, "PDFCreator");
             EXPECT_EQ(s.mFontName1, "Cordia New");
             EXPECT_FALSE(s.bCounterService);
             EXPECT_EQ(s.mForwardCharge, "Forwarding");
             EXPECT_FALSE(s.bPrintDeclareDate);
             EXPECT_EQ(s.mPrintInvDate, "Y");
             EXPECT_TRUE(s.bPrintPermitControl);
             EXPECT_FALSE(s.bPrintOriPur);
             EXPECT_TRUE(s.bPrintInvNoDetail);
             EXPECT_FALSE(s.bUseEExpress);
             EXPECT_EQ(s.mGetInvoice, 0);
             EXPECT_FALSE(s.bSkipSchemaCheck);
             EXPECT_EQ(s.mCustomsSchemaHost, "www.customs.go.th");
         }},
        {"customs schema host", "[WEXIL]\r\nCUSTOMSSCHEMAHOST= schemas.example.test \r\n",
         [](const core::ProgramState& s) { EXPECT_EQ(s.mCustomsSchemaHost, "schemas.example.test"); }},
        {"lower-case n counts as on", "[EXPORT]\r\nCOUNTERSERVICE=n\r\nPRINTPERMITCONTROL=n\r\n",
         [](const core::ProgramState& s) {
             // The comparison is with the capital N. COUNTERSERVICE is off when the key is
             // missing, yet the value n turns it on, because n is not N.
             EXPECT_TRUE(s.bCounterService);
             EXPECT_TRUE(s.bPrintPermitControl);
         }},
        {"exact N is off", "[EXPORT]\r\nPRINTPERMITCONTROL=N\r\nPRINTINVNODETAIL=N\r\nUSEEEXPRESS=Y\r\n",
         [](const core::ProgramState& s) {
             EXPECT_FALSE(s.bPrintPermitControl);
             EXPECT_FALSE(s.bPrintInvNoDetail);
             EXPECT_TRUE(s.bUseEExpress);
         }},
        {"lower-case y counts as off", "[EXPORT]\r\nGetSettingDB=y\r\n[E_CON]\r\nSCGPROJ=y\r\nUSEEXPORTRU2000=y\r\n",
         [](const core::ProgramState& s) {
             // These two switches want a capital Y, so y leaves them off. mUseExportRU2000 keeps
             // the text itself, and the decision falls later, at the connection, where y again
             // does not count (see SecondExportSystemOnlyForExactY).
             EXPECT_FALSE(s.bGetSettingDB);
             EXPECT_FALSE(s.bZODProj);
             EXPECT_EQ(s.mUseExportRU2000, "y");  // as stored
         }},
        {"texts as stored",
         "[EXPORT]\r\nAUTOPDF_PROGRAM=pdfFactory\r\nFONTNAME1=Angsana New\r\n"
         "FORWARD_CHARGE=Freight\r\nPRINTINVDATE=n\r\n[WEXIL]\r\nCHECKLOG=y\r\n",
         [](const core::ProgramState& s) {
             EXPECT_EQ(s.mAutoPDFProgram, "pdfFactory");
             EXPECT_EQ(s.mFontName1, "Angsana New");
             EXPECT_EQ(s.mForwardCharge, "Freight");
             EXPECT_EQ(s.mPrintInvDate, "n");
             EXPECT_EQ(s.mCheckLog, "y");
         }},
        {"GETINVOICE 2.5", "[EXPORT]\r\nGETINVOICE=2.5\r\n",
         [](const core::ProgramState& s) { EXPECT_EQ(s.mGetInvoice, 2); }},
        {"GETINVOICE 3.5", "[EXPORT]\r\nGETINVOICE=3.5\r\n",
         [](const core::ProgramState& s) { EXPECT_EQ(s.mGetInvoice, 4); }},
        {"GETINVOICE letters", "[EXPORT]\r\nGETINVOICE=two\r\n",
         [](const core::ProgramState& s) { EXPECT_EQ(s.mGetInvoice, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset a value read in one case could survive into the next and hide a
        // missing default.
        core::ResetState();
        // Set to true beforehand so that the defaults case proves something: it expects false,
        // which can only come from LoadMainSettings writing the field, not from leaving it alone.
        core::state().bSkipSchemaCheck = true;
        // The file is written anew and not appended to, so keys of the case before are gone.
        writeFile(QStringLiteral("mirkav.ini"), "[DATABASE]\r\nFORMAT=SQLITE\r\n" + c.lines);
        shell::LoadMainSettings(shell::SettingsFilePath());
        c.check(core::state());
    }
}

TEST_F(MainWindowTest, WithoutAConsediRowTheVanIsTheStoredChoice)
{
    // The setting is stored first but has no effect as long as consedi has a row: the van is then
    // the row's CQFDZ/PDR. After the delete the same call falls back to the stored VORNA/NETBAY.
    platform::SaveSetting(QStringLiteral("ZAZIDADI"), QStringLiteral("EDI"), QStringLiteral("NEWVAN"),
                          QStringLiteral("VORNA/NETBAY"));
    window->MDIForm_Load();
    EXPECT_EQ(VanSettings::CurrentVan(core::OwnConn()), "CQFDZ/PDR");  // the consedi row's
    core::OwnConn().Execute(QStringLiteral("delete from consedi"));
    EXPECT_EQ(VanSettings::CurrentVan(core::OwnConn()), "VORNA/NETBAY");
}

TEST_F(MainWindowTest, ThreePlMenuFollowsTheExportSwitch)
{
    // The menu item is visible by design, so value 0 proves that the load hides it, and value 1
    // that it stays or becomes visible. Each value gets a window of its own, so the second does
    // not inherit the first one's menu state.
    for (int value : {0, 1}) {
        SCOPED_TRACE(value);
        setSendControl(value);
        MDIForm1 w;
        w.MDIForm_Load();
        EXPECT_EQ(core::state().bSendControl, value != 0);
        EXPECT_EQ(w.mnu3PL->isVisible(), value != 0);
    }
}

// ---------------------------------------------------------------------------- export database per kind

TEST_F(MainWindowTest, EmbeddedExportDatabaseMissingEndsTheProgram)
{
    // The connection is let go before its file is removed, because Windows refuses to delete a
    // file that is still open.
    core::state().mConnExport.reset();
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("ZIZEDUVIV.db"))));
    // The end of the program arrives as a ProgramExit exception, so the test can catch it and then
    // look at the prompts and the state that the load left behind.
    EXPECT_THROW(window->MDIForm_Load(), ProgramExit);
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->prompts[0].text, "ไม่พบ SQLite database : " + folder() + "/ZIZEDUVIV.db ไม่สามารถทำงานต่อไปได้");
    EXPECT_EQ(prompter->prompts[0].icon(), mb::Critical);
    // The mark tells how far the load came: it stays at NO EXPORT when the export database is not
    // found and is OTH once the existence check has passed or does not apply.
    EXPECT_EQ(core::state().mExportMark, "NO EXPORT");
}

TEST_F(MainWindowTest, AccessLooksForTheMdbFile)
{
    core::state().mDBFormat = QStringLiteral("MS ACCESS");
    EXPECT_THROW(window->MDIForm_Load(), ProgramExit);
    ASSERT_EQ(prompter->prompts.size(), 1);
    // The Access message names the path without the .MDB ending, while the SQLite message above
    // includes .db. Both texts are compared whole.
    EXPECT_EQ(prompter->prompts[0].text, "ไม่พบ ACCESS database : " + folder() + "/ZIZEDUVIV ไม่สามารถทำงานต่อไปได้");
    EXPECT_TRUE(window->mnuBackup->isVisible());

    // With the file there the check passes; the Access connection itself cannot open here.
    prompter->clear();
    // An empty file is enough, since the check asks whether the file exists and not what it holds.
    // The load then gets as far as the connection, and the failure there shows as the server
    // question instead of the missing-database message.
    writeFile(QStringLiteral("ZIZEDUVIV.MDB"), "");
    prompter->answer(mb::Cancel);
    EXPECT_THROW(window->MDIForm_Load(), ProgramExit);
    EXPECT_EQ(core::state().mExportMark, "OTH");
    EXPECT_EQ(prompter->texts(), QStringList({kServerQuestion}));
    EXPECT_EQ(setupShown, 0);
}

TEST_F(MainWindowTest, SqlServerExportDatabaseMissingEndsTheProgram)
{
    auto& s = core::state();
    s.mDBFormat = QStringLiteral("MS SQL");
    s.mServerName = QStringLiteral("SRV1");
    // The own connection cannot answer the catalog queries: the database counts as missing.
    EXPECT_THROW(window->MDIForm_Load(), ProgramExit);
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->prompts[0].text, "ไม่พบ SQL database 'ZIZEDUVIV' บน server SRV1 ไม่สามารถทำงานต่อไปได้");
    EXPECT_EQ(prompter->prompts[0].icon(), mb::Critical);
    // Backup and its separator are already hidden although the load ended at the missing database.
    // With SQLite and Access the item stays visible, also when the Access file is missing.
    EXPECT_FALSE(window->mnuBackup->isVisible());
    EXPECT_FALSE(window->mnuSep1d->isVisible());
}

TEST_F(MainWindowTest, SqlServerListsAndRoleMembers)
{
    // Builds a recordset by hand in the shape of the server's answer, so the reading of the rows
    // can be tested without a SQL Server.
    auto list = [](QVector<QVariantList> rows) {
        return platform::Recordset({QStringLiteral("DATABASE_NAME"), QStringLiteral("DATABASE_SIZE")}, rows);
    };
    // The names from the server are upper-cased before the comparison: zizeduviv in the list
    // becomes ZIZEDUVIV and matches the configured name.
    EXPECT_TRUE(shell::DatabaseListNames(list({{"master", 1}, {"zizeduviv", 2}}), QStringLiteral("ZIZEDUVIV")));
    // The configured name is not upper-cased: a lower-case configuration never matches the list.
    EXPECT_FALSE(shell::DatabaseListNames(list({{"zizeduviv", 2}}), QStringLiteral("zizeduviv")));
    // A null name is passed over as no match and does not stop the search or fail.
    EXPECT_FALSE(shell::DatabaseListNames(list({{QVariant(), 2}, {"OTHER", 3}}), QStringLiteral("ZIZEDUVIV")));

    auto members = [](QVector<QVariantList> rows) {
        return platform::Recordset({QStringLiteral("DbRole"), QStringLiteral("MemberName")}, rows);
    };
    EXPECT_TRUE(shell::RoleMembersHoldDbo(members({{"db_owner", "DBO"}})));
    // Membership is judged by the member's name, so a row for the role db_owner is not enough: sa
    // and a null name both leave the answer false.
    EXPECT_FALSE(shell::RoleMembersHoldDbo(members({{"db_owner", "sa"}, {"db_owner", QVariant()}})));

    // Queries that fail count as not found.
    EXPECT_FALSE(shell::SqlServerHasDatabase(own(), QStringLiteral("ZIZEDUVIV")));
}

TEST_F(MainWindowTest, OracleHasNoExistenceCheckAndNoBackup)
{
    core::state().mDBFormat = QStringLiteral("ORACLE");
    core::state().mServerName = QStringLiteral("ORCL");
    // Answers are queued before the load, because the prompts come up and are answered inside that
    // call.
    prompter->answer(mb::Cancel);  // the Oracle connections cannot open here
    EXPECT_THROW(window->MDIForm_Load(), ProgramExit);
    // The mark OTH together with the server question as the single prompt shows that the load went
    // straight to the connections, without a message about a missing database.
    EXPECT_EQ(core::state().mExportMark, "OTH");
    EXPECT_EQ(prompter->texts(), QStringList({kServerQuestion}));
    EXPECT_FALSE(window->mnuBackup->isVisible());
    EXPECT_FALSE(window->mnuSep1d->isVisible());
}

TEST_F(MainWindowTest, UnknownKindAsksUntilCancelled)
{
    core::state().mDBFormat = QStringLiteral("DBASE");
    // The OK opens the settings dialog, which changes nothing here, so the second try meets the
    // same unknown kind and asks again. The Cancel then ends the load: two questions, but one
    // dialog.
    prompter->answer(mb::OK);
    prompter->answer(mb::Cancel);
    EXPECT_THROW(window->MDIForm_Load(), ProgramExit);
    EXPECT_EQ(prompter->texts(), QStringList({kServerQuestion, kServerQuestion}));
    EXPECT_EQ(setupShown, 1);
}

// ---------------------------------------------------------------------------- connections and checks

TEST_F(MainWindowTest, FailedConnectionOffersTheSettingsAndLoadsAgain)
{
    const QString goodsFile = path(QStringLiteral("GOODSCTL.db"));
    const QString aside = path(QStringLiteral("aside.db"));
    ASSERT_TRUE(QFile::rename(goodsFile, aside));
    // The file returns while the settings dialog counts as open, so the repeated load finds it.
    // The lambda holds the two local paths by reference, which is sound because it is called
    // inside this test's MDIForm_Load.
    onSetup = [&] { QFile::rename(aside, goodsFile); };
    prompter->answer(mb::OK);
    window->MDIForm_Load();
    EXPECT_EQ(setupShown, 1);
    EXPECT_EQ(prompter->texts(), QStringList({kServerQuestion}));
    EXPECT_TRUE(core::state().mConnGoods->IsOpen());
    // The title shows that after the repair the load ran through to its end and did not just
    // reopen the one connection.
    EXPECT_EQ(window->windowTitle(), "SHORT DECLARATION version 4.0.46    User name : ADMIN");
}

TEST_F(MainWindowTest, CancelAtTheConnectionQuestionEndsTheProgram)
{
    QFile::remove(path(QStringLiteral("CUST_REF.db")));
    prompter->answer(mb::Cancel);
    EXPECT_THROW(window->MDIForm_Load(), ProgramExit);
    EXPECT_EQ(setupShown, 0);
}

TEST_F(MainWindowTest, SecondExportSystemOnlyForExactY)
{
    // The leading line break puts the section header on a line of its own, whatever the file ended
    // with.
    appendIni("\r\n[E_CON]\r\nUSEEXPORTRU2000=y\r\n");
    window->MDIForm_Load();  // the ordinary export database
    EXPECT_TRUE(prompter->prompts.isEmpty());

    // The load reads the ini file again each time, so the same window picks up the change from y
    // to Y. The replacement touches each "=y" in the file, not just this key.
    writeFile(QStringLiteral("mirkav.ini"), readFile(QStringLiteral("mirkav.ini")).replace("=y", "=Y"));
    prompter->answer(mb::Cancel);  // the second system is a SQL Server database, not reachable here
    EXPECT_THROW(window->MDIForm_Load(), ProgramExit);
    EXPECT_EQ(prompter->texts(), QStringList({kServerQuestion}));
}

TEST_F(MainWindowTest, GoodsListVersionBelowThreeIsReportedAndTheLoadGoesOn)
{
    const struct {
        QVariant version;
        // The limit is 3 itself: null and 2 bring the message, 3 and 4.5 do not. A null version
        // counts as too old, not as an error in the database.
        bool message;
    } cases[] = {{QVariant(), true}, {2, true}, {3, false}, {4.5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.version.toString()));
        prompter->clear();
        goods().Execute(QStringLiteral("update consedi set Version=?"), {c.version});
        MDIForm1 w;
        w.MDIForm_Load();
        EXPECT_EQ(prompter->texts(), c.message ? QStringList({"Database Goods Control List ไม่ถูกต้อง"}) : QStringList());
        // The title is checked in each case, with and without the message, to show that an old
        // goods list is reported but does not stop the load.
        EXPECT_TRUE(w.windowTitle().endsWith("User name : ADMIN"));
    }
}

TEST_F(MainWindowTest, GoodsListWithoutSettingsRowTakesTheConnectionPath)
{
    // A missing row is treated differently from a null version: it counts like a failed connection
    // and brings the server question, where Cancel ends the program.
    goods().Execute(QStringLiteral("delete from consedi"));
    prompter->answer(mb::Cancel);
    EXPECT_THROW(window->MDIForm_Load(), ProgramExit);
    EXPECT_EQ(prompter->texts(), QStringList({kServerQuestion}));
}

TEST_F(MainWindowTest, NoGoodsListDatabaseConfigured)
{
    // With no database name configured the load leaves the goods connection out. The connection is
    // cleared first, so a null pointer afterwards shows that the load made none, and the missing
    // file brings no question.
    core::state().mDatabaseContainer.clear();
    core::state().mConnGoods.reset();
    QFile::remove(path(QStringLiteral("GOODSCTL.db")));
    window->MDIForm_Load();
    EXPECT_TRUE(prompter->prompts.isEmpty());
    EXPECT_FALSE(core::state().mConnGoods);
}

TEST_F(MainWindowTest, CalendarOutsideTheRangeStopsTheLoadEarly)
{
    // The years 1999 to 2500 pass, both ends included. The range catches a calendar set to the
    // Buddhist era, which runs 543 years ahead: the year 2020 appears there as 2563 and is
    // refused.
    const struct {
        QDate day;
        bool inRange;
    } days[] = {{QDate(1998, 12, 31), false},
                {QDate(1999, 1, 1), true},
                {QDate(2500, 12, 31), true},
                {QDate(2501, 1, 1), false},
                {QDate(2563, 6, 1), false}};
    for (const auto& d : days)
        EXPECT_EQ(shell::CalendarYearInRange(d.day), d.inRange) << qPrintable(d.day.toString());

    // With the switch at 0 a complete load would hide the 3PL item. That it is still visible below
    // proves that the load stopped before it came to this step.
    setSendControl(0);
    platform::Clock::set(QDateTime(QDate(2563, 6, 1), QTime(9, 0)));
    window->MDIForm_Load();
    EXPECT_EQ(prompter->texts(), QStringList({"ต้องกำหนด วันที่ให้เป็น ค.ศ. ให้ไปกำหนดใน Control Panel, Regional Setting"}));
    EXPECT_FALSE(core::state().bSendControl);
    EXPECT_TRUE(window->mnu3PL->isVisible());  // keeps its design state
    EXPECT_TRUE(window->windowTitle().endsWith("User name : ADMIN"));
}

TEST_F(MainWindowTest, SecondCopyEndsTheLoadSilently)
{
    // This lock object plays the other running copy. It has to live until the load has been tried,
    // since QLockFile gives the lock up when it is destroyed; the timeout 0 means that it does not
    // wait.
    QLockFile other(shell::InstanceLockPath());
    ASSERT_TRUE(other.tryLock(0));
    EXPECT_THROW(window->MDIForm_Load(), ProgramExit);
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

// ---------------------------------------------------------------------------- first activation

TEST_F(MainWindowTest, FirstActivationChecksTheVersionOnceAndOpensTheEditorOnce)
{
    // The cases sit around the program's own structure version: 4.04 and 4.048 are older and bring
    // the upgrade question, the equal version brings nothing, and 4.1 is newer. A null version
    // also brings nothing. When kStructureVersion is raised to 4.1 or more, the newer case needs a
    // higher number.
    const struct {
        QVariant stored;
        bool asks;
        bool newer = false;  // a later program's structure: told, nothing asked
    } cases[] = {
        {4.04, true}, {4.048, true}, {UpgradeSteps::kStructureVersion, false}, {4.1, false, true}, {QVariant(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.stored.toString()));
        {
            // The test stands for the workstation that changed the structure: its write is not this
            // program's.
            const platform::UncheckedWrites another(own());
            own().Execute(QStringLiteral("update consedi set version=?"), {c.stored});
        }
        prompter->clear();
        prompter->answer(mb::No);  // no upgrade
        prompter->answer(mb::No);  // and no script
        MDIForm1 w;
        int editors = 0;
        w.showEditor = [&] { ++editors; };
        w.MDIForm_Load();
        w.MDIForm_Activate();
        // StructureVersion is the version this program works with, not the one stored in the
        // database, so it is the same in each case.
        EXPECT_DOUBLE_EQ(w.StructureVersion, UpgradeSteps::kStructureVersion);
        if (c.asks) {
            ASSERT_FALSE(prompter->prompts.isEmpty());
            EXPECT_EQ(prompter->prompts[0].text, QStringLiteral("Update database structure version %1 to %2?")
                                                     .arg(UpgradeRun::FormatVersion(c.stored.toDouble()),
                                                          UpgradeRun::FormatVersion(UpgradeSteps::kStructureVersion)));
        } else if (c.newer) {
            ASSERT_EQ(prompter->prompts.size(), 1) << qPrintable(prompter->texts().join('\n'));
            EXPECT_EQ(prompter->prompts[0].text, *UpgradeRun::NewerStructureText(c.stored, false));
            EXPECT_TRUE(prompter->prompts[0].text.contains(QStringLiteral(u"กรุณา Update โปรแกรมในเครื่องนี้")));
            // The newer version must stay in the database. Writing the program's own number over
            // 4.1 would make the structure look older than it is.
            EXPECT_DOUBLE_EQ(own().Query(QStringLiteral("select version from consedi")).Field(0).toDouble(), 4.1);
        } else {
            EXPECT_TRUE(prompter->prompts.isEmpty());
        }
        // The editor opens whether the upgrade was refused, not needed, or impossible because the
        // structure is newer.
        EXPECT_EQ(editors, 1);
        EXPECT_TRUE(w.Activated());

        prompter->clear();
        w.MDIForm_Activate();  // later activations: no check, no second editor
        EXPECT_TRUE(prompter->prompts.isEmpty());
        EXPECT_EQ(editors, 1);
    }
}

TEST_F(MainWindowTest, ActivationUnloadsTheLoginWindow)
{
    auto* login = new frmLogin;
    // The activation may destroy the login window or merely unload it. QPointer turns null if the
    // object is gone, and deleting null does nothing, so the clean-up at the end fits both.
    QPointer<frmLogin> watch(login);
    window->MDIForm_Load();
    window->MDIForm_Activate();
    EXPECT_EQ(frmLogin::Loaded(), nullptr);
    delete watch.data();
}

TEST_F(MainWindowTest, UnreadableVersionIsReportedAndStartsNoUpgrade)
{
    // Renaming the table makes the version query fail in the activation. The load before it still
    // passes without a prompt, since the one prompt counted below carries the activation's error
    // text.
    own().Execute(QStringLiteral("alter table consedi rename to consedi_old"));
    window->MDIForm_Load();
    window->MDIForm_Activate();
    // One report, and no upgrade run on a version nobody could read.
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->prompts[0].title, "Error");
    EXPECT_TRUE(prompter->prompts[0].text.contains("(Form) MDIForm1::Sub MDIForm_Activate (Line #: 10100)"));
    EXPECT_EQ(editorShown, 1);
    EXPECT_TRUE(window->Activated());
}

TEST_F(MainWindowTest, UpgradeMenuAsksFirst)
{
    own().Execute(QStringLiteral("update consedi set version=4.04"));
    prompter->answer(mb::No);
    prompter->answer(mb::No);
    window->mnuUpdDB->trigger();
    ASSERT_FALSE(prompter->prompts.isEmpty());
    // Versions are shown with three decimals, so the stored 4.04 reads 4.040 in the question.
    EXPECT_EQ(prompter->prompts[0].text, QStringLiteral("Update database structure version 4.040 to %1?")
                                             .arg(UpgradeRun::FormatVersion(UpgradeSteps::kStructureVersion)));
    // A refused upgrade must leave the main window usable, since the upgrade run can disable it
    // through the hook tested below.
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(MainWindowTest, UpgradeHooksDriveTheWindow)
{
    // The upgrade run works on the window through these functions. The test calls them directly,
    // without a run, to see that each one reaches this window.
    UpgradeRun::WindowHooks hooks = window->UpgradeHooks();
    hooks.setMainWindowEnabled(false);
    EXPECT_FALSE(window->isEnabled());
    hooks.setMainWindowEnabled(true);
    EXPECT_TRUE(window->isEnabled());

    hooks.showWait();
    // The wait window exists between showWait and unloadWait; before and after that WaitWindow
    // gives null.
    ASSERT_NE(window->WaitWindow(), nullptr);
    EXPECT_EQ(window->WaitWindow()->Label1->text(), "กำลังปรับปรุงฐานข้อมูล ...  โปรดรอจนกว่าจะทำเสร็จ");
    hooks.unloadWait();
    EXPECT_EQ(window->WaitWindow(), nullptr);

    // An open recordset on consedi is the case that matters: it reads a table which an upgrade may
    // have to change, so the hook must close it and leave the optional empty.
    window->rsGeneral = own().Query(QStringLiteral("select * from consedi"));
    hooks.closeGeneralRecordset();
    EXPECT_FALSE(window->rsGeneral.has_value());
}

// ---------------------------------------------------------------------------- menus and toolbar

TEST_F(MainWindowTest, MenusCarryTheirCaptionsAndSwitches)
{
    const struct {
        const char* name;
        const char* caption;
        bool enabled;
    } items[] = {
        {"mnuCompany", "แฟ้มรหัสบริษัท", true},
        {"mnuUsername", "แฟ้มรหัสผู้ใช้โปรแกรม", true},
        {"mnu3PL", "แฟ้ม 3PL", true},
        {"mnuEDISetup", "Paperless Setup", true},
        {"mnuBackup", "สำรองข้อมูล", true},
        {"mnuUpdDB", "Update database structure", true},
        {"mnuSaveCSV", "บันทึก Excel file", true},
        {"mnuExit", "E&xit", true},
        {"mnuRfunt", "แฟ้มรหัสหน่วยนับ", true},
        {"mnuRFARS", "แฟ้มรหัสสถานที่", false},
        {"mnuRFCurr", "แฟ้มรหัสสกุลเงิน", false},
        {"mnuRFDCT", "แฟ้มชนิดใบขน", false},
        {"mnuRFICC", "รหัสประเทศตามมาตรฐาน ISO", false},
        {"mnuRFVSL", "แฟ้มชื่อเรือ", false},
        {"mnuRfIPC", "แฟ้มท่า", false},
        {"mnuRfPKG", "แฟ้มรหัสหน่วยหีบห่อ", true},
        {"mnuECont", "E-Container report", false},
        {"mnuTransReport", "&Transaction Short Report", true},
        {"mnuDownloadCust", "Download ข้อมูลจากกรมศุลฯ", true},
        {"mnuAbout", "เกี่ยวกับ", true},
    };
    for (const auto& i : items) {
        SCOPED_TRACE(i.name);
        // The actions are found by object name, so the names are fixed as firmly as the captions:
        // renaming one in the window fails here even if the menu looks the same.
        auto* action = window->findChild<QAction*>(QLatin1String(i.name));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromUtf8(i.caption));
        EXPECT_EQ(action->isEnabled(), i.enabled);
    }
    QStringList top;
    for (QAction* a : window->menuBar()->actions())
        top << a->text();
    EXPECT_EQ(top, QStringList({"&File", "แฟ้มข้อมูลกรมศุลฯ", "พิมพ์รายงาน", "Download", "Help"}));
    QStringList file;
    for (QAction* a : window->mnuFile->actions())
        file << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    // Order and separators are part of the check. A separator appears as "-", so an item moved to
    // another group is noticed too.
    EXPECT_EQ(file, QStringList({"mnuCompany", "mnuUsername", "mnu3PL", "-", "mnuEDISetup", "-", "mnuBackup", "-",
                                 "mnuUpdDB", "-", "mnuSaveCSV", "-", "mnuExit"}));

    QStringList buttons;
    for (QAction* a : window->Toolbar1->actions())
        buttons << a->objectName() + QLatin1Char('=') + a->text();
    // The object names B1 to B4 are the keys that Toolbar1_ButtonClick takes, which ties each
    // caption to the command run for it.
    EXPECT_EQ(buttons, QStringList({"B1=Short declaration", "B2=ส่ง/รับข้อมูล XML", "B3=ดูสถานะข้อมูล", "B4=แฟ้มบริษัท"}));
}

TEST_F(MainWindowTest, OnlyAdminOpensTheUserFile)
{
    // The user name is compared exactly: Admin is refused like any other user, and ADMIN alone
    // gets in.
    for (const char* user : {"CLERK", "Admin"}) {
        prompter->clear();
        core::state().mUserName = QLatin1String(user);
        window->mnuUsername_Click();
        ASSERT_EQ(prompter->prompts.size(), 1) << user;
        EXPECT_EQ(prompter->prompts[0].text, "ผู้ใช้ ADMIN เท่านั้นที่มีสิทธิปรับปรุงแฟ้มรหัสผู้ใช้โปรแกรม");
        EXPECT_EQ(prompter->prompts[0].icon(), mb::Critical);
    }
    EXPECT_TRUE(shownDialogs.isEmpty());
    prompter->clear();
    core::state().mUserName = QStringLiteral("ADMIN");
    window->mnuUsername_Click();
    EXPECT_TRUE(prompter->prompts.isEmpty());
    EXPECT_EQ(shownDialogs, QStringList{QStringLiteral("frmUser")});
}

TEST_F(MainWindowTest, AToolbarKeyWithoutButtonOpensNothing)
{
    window->Toolbar1_ButtonClick(QStringLiteral("B9"));
    EXPECT_TRUE(prompter->prompts.isEmpty());
    EXPECT_TRUE(shownDialogs.isEmpty());
    EXPECT_TRUE(window->mdiArea->subWindowList().isEmpty());
}

TEST_F(MainWindowTest, ReportAndListExportItemsOpenTheirWindows)
{
    window->mnuTransReport->trigger();
    EXPECT_EQ(shownDialogs, QStringList{QStringLiteral("frmTransReport")});
    // The list export opens modeless, so the modal hook does not note it. It is looked for among
    // the visible top-level windows and closed at the end, so it does not stay open for the next
    // test.
    window->mnuSaveCSV->trigger();
    QWidget* list = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmSaveCSV") && w->isVisible())
            list = w;
    ASSERT_NE(list, nullptr);
    list->close();
}

TEST_F(MainWindowTest, MasterFilesOpenFromTheirCommands)
{
    // B4 runs the customer file modally, the menu item shows the same window modeless.
    window->Toolbar1_ButtonClick(QStringLiteral("B4"));
    EXPECT_EQ(shownDialogs, QStringList{QStringLiteral("frmCompany")});
    window->mnuCompany->trigger();
    auto* company = window->findChild<frmCompany*>(QStringLiteral("frmCompany"));
    ASSERT_NE(company, nullptr);
    EXPECT_TRUE(company->isVisible());
    // Both ways use one window: the object that B4 ran modally is not joined by a second one when
    // the menu item is chosen.
    EXPECT_EQ(window->findChildren<frmCompany*>().size(), 1);
    window->mnu3PL->trigger();
    window->mnu3PL->trigger();
    ASSERT_NE(frm3PL::Loaded(), nullptr);
    EXPECT_TRUE(frm3PL::Loaded()->isVisible());
    // Two triggers in a row must show the loaded 3PL window again and not create another.
    EXPECT_EQ(window->findChildren<frm3PL*>().size(), 1);
    window->mnuRfunt->trigger();
    window->mnuRfPKG->trigger();
    ASSERT_NE(frmRFUNT::Loaded(), nullptr);
    ASSERT_NE(frmRFPKG::Loaded(), nullptr);
    EXPECT_EQ(frmRFUNT::Loaded()->windowTitle(), QStringLiteral(u"แฟ้มรหัสหน่วยสินค้า"));
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(MainWindowTest, StatusBrowserOpensAnewFromB3)
{
    window->Toolbar1_ButtonClick(QStringLiteral("B3"));
    ASSERT_EQ(window->mdiArea->subWindowList().size(), 1);
    auto* first = window->mdiArea->subWindowList().first()->widget();
    EXPECT_EQ(first->objectName(), QStringLiteral("frmBrCont"));
    QPointer<QWidget> firstAlive = first;
    window->Toolbar1_ButtonClick(QStringLiteral("B3"));
    // The old browser is removed by a deferred delete, which normally waits for the event loop.
    // Delivering those events here makes the deletion happen now; otherwise the pointer check
    // would depend on timing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(firstAlive.isNull());
    ASSERT_EQ(window->mdiArea->subWindowList().size(), 1);
    EXPECT_EQ(window->mdiArea->subWindowList().first()->widget()->objectName(), QStringLiteral("frmBrCont"));
}

TEST_F(MainWindowTest, EditorBackupAndAboutOpenFromTheirCommands)
{
    const int before = editorShown;
    window->Toolbar1_ButtonClick(QStringLiteral("B1"));
    EXPECT_EQ(editorShown, before + 1);

    // A new frame's editor command opens the editor in its MDI area.
    {
        // This frame keeps its own showEditor, unlike the fixture's window. The inner block
        // destroys it, with the editor in its MDI area, before the remaining commands are tried.
        MDIForm1 other;
        other.showEditor();
        ASSERT_NE(frmShort::Loaded(), nullptr);
        EXPECT_EQ(other.mdiArea->subWindowList().size(), 1);
    }

    window->mnuBackup->trigger();
    EXPECT_EQ(shownDialogs, QStringList{QStringLiteral("frmBackup")});

    window->mnuAbout->trigger();
    bool aboutShown = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        aboutShown = aboutShown || (w->objectName() == QLatin1String("frmAbout") && w->isVisible());
    EXPECT_TRUE(aboutShown);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmAbout"))
            w->close();
}

// ---------------------------------------------------------------------------- shutdown

// A child window that records when it closes, and may refuse.
class RecordingChild : public QWidget {
public:
    // The log is held by reference and written on close, so the list must still exist whenever the
    // child can be closed. With refuse set, the attempt is logged as well, which lets a test tell
    // "asked and refused" from "not visited".
    RecordingChild(const QString& name, QStringList& log, bool refuse = false) : mLog(log), mRefuse(refuse)
    {
        setObjectName(name);
    }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        mLog << objectName();
        if (mRefuse)
            e->ignore();
        else
            e->accept();
    }

private:
    QStringList& mLog;
    bool mRefuse;
};

TEST_F(MainWindowTest, ClosingUnloadsTheOtherWindowsNewestFirst)
{
    QStringList closed;
    window->ShowChild(new RecordingChild(QStringLiteral("frmShort"), closed));
    window->ShowChild(new RecordingChild(QStringLiteral("frmSend"), closed, /*refuse=*/true));
    auto* modeless = new RecordingChild(QStringLiteral("frmCompany"), closed);
    ui::AddLoadedWindow(modeless);
    // The main window is put on the list last, so a newest-first pass meets it first and has to
    // skip it. Otherwise the window would be closed from within its own closing.
    ui::AddLoadedWindow(window.get());

    bool cancel = false;
    window->MDIForm_QueryUnload(cancel, 0);
    // The order of loading was frmShort, frmSend, frmCompany, and the closing runs backwards. The
    // refusal by frmSend in the middle does not keep frmShort from being closed.
    EXPECT_EQ(closed, QStringList({"frmCompany", "frmSend", "frmShort"}));
    // The send window refused and stays; the main window was not unloaded by its own visit.
    QStringList left;
    for (QWidget* w : ui::LoadedWindows())
        left << ui::WindowName(w);
    EXPECT_TRUE(left.contains("frmSend"));
    EXPECT_TRUE(left.contains("MDIForm1"));
    EXPECT_FALSE(left.contains("frmCompany"));
    // A further pass over the windows that are left reports no error, although frmSend is still
    // among them.
    EXPECT_EQ(window->sfFormsUnload(window.get()), "");
    // This child was made without a parent and not handed to ShowChild, so the test has to delete
    // it.
    delete modeless;
}

// The main window's close, as the window system sends it.
struct CloseOf : MDIForm1 {
    // closeEvent is protected. Naming it through a derived struct makes it reachable, and the
    // member pointer can then be used on a plain MDIForm1, so no CloseOf object is ever made.
    static void close(MDIForm1& w, QCloseEvent* e) { (w.*(&CloseOf::closeEvent))(e); }
};

// While a send run works (the VAN program perhaps still at work), closing the program or Exit asks
// first: No keeps the program, its windows and the run; Yes ends it. Without a run neither asks.
TEST_F(MainWindowTest, EndingTheProgramDuringASendRunAsksFirst)
{
    QStringList closed;
    window->ShowChild(new RecordingChild(QStringLiteral("frmShort"), closed));
    frmSend* send = frmSend::Instance();
    // The flag alone makes the window count as busy, so no real send has to be started. It must be
    // cleared again before the case without a run.
    send->mRunning = true;
    const QString question = frmSend::EndDuringRunQuestion();

    prompter->answer(mb::No);
    QCloseEvent refused;
    CloseOf::close(*window, &refused);
    // A new QCloseEvent starts out accepted, so a false value here means that the window actively
    // refused the close.
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_TRUE(closed.isEmpty()) << "no window unloaded";
    prompter->answer(mb::No);
    window->mnuExit_Click();
    EXPECT_EQ(prompter->texts(), (QStringList{question, question}));
    ASSERT_EQ(prompter->prompts.size(), 2);
    EXPECT_EQ(prompter->prompts[0].style & mb::ButtonsMask, mb::YesNo);
    // The second button is No, so pressing Enter without reading keeps the run going.
    EXPECT_EQ(prompter->prompts[0].style & mb::DefaultMask, mb::DefaultButton2) << "No unless the user says so";

    prompter->answer(mb::Yes);
    QCloseEvent accepted;
    // After Yes the close event does not simply return accepted: it ends the program through the
    // same exception as Exit.
    EXPECT_THROW(CloseOf::close(*window, &accepted), ProgramExit);
    prompter->answer(mb::Yes);
    EXPECT_THROW(window->mnuExit_Click(), ProgramExit);

    send->mRunning = false;
    prompter->clear();
    EXPECT_THROW(window->mnuExit_Click(), ProgramExit);
    EXPECT_TRUE(prompter->texts().isEmpty());
    delete send;
}

// A close that arrives while a piece of work waits in the middle of its writes (the event loop
// turns inside its open transaction) asks nothing then: the question would stay on screen while the
// work holds the database. Once the work has ended the close comes again and asks.
TEST_F(MainWindowTest, ACloseDuringAWaitingUnitAsksOnceTheUnitEnded)
{
    frmSend* send = frmSend::Instance();
    send->mRunning = true;
    // The answer is queued now for the question that comes later. No is needed, since Yes would
    // end the program from inside the event processing below.
    prompter->answer(mb::No);
    own().BeginTrans();
    {
        // Together with the open transaction this marks the state of a unit that lets events
        // through while it waits. Its block ends before the rollback, in the order in which a real
        // unit would finish.
        const platform::EventTurn turn;
        QCloseEvent inside;
        CloseOf::close(*window, &inside);
        EXPECT_FALSE(inside.isAccepted());
        EXPECT_TRUE(prompter->texts().isEmpty()) << "asked while the unit held the database";
    }
    own().RollbackTrans();
    QElapsedTimer waited;
    waited.start();
    // The repeated close comes through the event loop, so events are processed until the question
    // appears. The limit of 10 seconds turns a close that does not return into a failed check
    // instead of an endless loop.
    while (prompter->texts().isEmpty() && waited.elapsed() < 10000) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    EXPECT_EQ(prompter->texts(), QStringList{frmSend::EndDuringRunQuestion()});
    send->mRunning = false;
    delete send;
}

TEST_F(MainWindowTest, ExitEndsAtOnceWithoutUnloading)
{
    QStringList closed;
    window->ShowChild(new RecordingChild(QStringLiteral("frmShort"), closed));
    // Exit differs from closing the window here: it ends the program without visiting the child
    // windows, so none of them can refuse or log a close.
    EXPECT_THROW(window->mnuExit_Click(), ProgramExit);
    EXPECT_TRUE(closed.isEmpty());
}

}  // namespace

namespace {

// The reference download is a window of its own, owned by the main window: it stays in front of
// the main window, also when the user clicks the main window during an import (whose input the
// import refuses), so its progress and its cancel command stay in sight.
TEST_F(MainWindowTest, DownloadMenuOpensTheReferenceDownloadOnce)
{
    // Asking for the id forces the creation of the native window. Without it windowHandle() would
    // be null for a window not yet shown, and there would be nothing to compare the download
    // window's transient parent with.
    window->winId();  // the main window's window in the window system
    ASSERT_NE(window->windowHandle(), nullptr);
    window->mnuDownloadCust->trigger();
    QPointer<frmGetRef> first = frmGetRef::Loaded();
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isWindow());
    EXPECT_EQ(first->window(), first.data());
    // Having a parent and being a window at the same time is the point: the parent gives the
    // ownership, while isWindow() shows that it is not embedded in the main window.
    EXPECT_EQ(first->parentWidget(), window.get());
    ASSERT_NE(first->windowHandle(), nullptr);
    EXPECT_EQ(first->windowHandle()->transientParent(), window->windowHandle())
        << "the window system keeps the window in front of the main window";
    window->mnuDownloadCust_Click();
    // Choosing the command a second time must come back to the loaded window, so a running import
    // cannot be joined by a second one.
    EXPECT_EQ(frmGetRef::Loaded(), first.data());
    delete first.data();
}

}  // namespace

TEST_F(MainWindowTest, SendWindowAndPaperlessSetupAreReached)
{
    window->Toolbar1_ButtonClick(QStringLiteral("B2"));
    frmSend* send = frmSend::Loaded();
    ASSERT_NE(send, nullptr);
    // isHidden() is asked and not isVisible(), because this test does not show the main window,
    // and a child of a window that is not shown counts as not visible even after its own show.
    EXPECT_FALSE(send->isHidden());
    // A QMdiSubWindow as parent proves that the send window was placed in the main window's MDI
    // area and not opened on its own.
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(send->parentWidget()), nullptr);
    window->Toolbar1_ButtonClick(QStringLiteral("B2"));  // a loaded window is shown again
    EXPECT_EQ(frmSend::Loaded(), send);

    window->mnuEDISetup->trigger();
    auto* setup = window->findChild<frmEDISetup*>(QStringLiteral("frmEDISetup"));
    ASSERT_NE(setup, nullptr);
    EXPECT_FALSE(setup->isHidden());
    EXPECT_EQ(setup->windowTitle(), QStringLiteral("Paperless Setup"));
}
