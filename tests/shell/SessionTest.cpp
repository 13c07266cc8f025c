// The session opener that the login and main window, the headless road and the tests share.
#include "core/ProgramState.h"
#include "platform/Error.h"
#include "schema/DemoData.h"
#include "shell/Session.h"
#include "support/TestDatabases.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <gtest/gtest.h>

namespace {

// Each test gets its own databases and settings in a temporary folder, and each test calls
// OpenSession itself, so it can first change the settings or the state.
class SessionTest : public testing_support::TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        testing_support::CreateTestDatabases(folder());
    }
    // The program state is shared by the whole process and holds the connections OpenSession made.
    // It is reset before the base tear-down, so neither connections nor settings reach the next
    // test.
    void TearDown() override
    {
        core::ResetState();
        TestEnv::TearDown();
    }
    void appendSettings(const QByteArray& lines)
    {
        // The destructor closes the file on return, so the added lines are written out before the
        // test opens its session. Appending keeps the database settings that stand before them.
        QFile ini(path(QStringLiteral("mirkav.ini")));
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write(lines);
    }
};

// At the start, the temporary a stopped rewrite of the settings on this workstation left is
// removed; another workstation's stays (its writer may be writing it from the shared folder).
TEST_F(SessionTest, TheStartRemovesTheTemporaryOfAStoppedSettingsRewrite)
{
    // A process that has already ended supplies a number belonging to no running writer, which is
    // how a stopped rewrite looks from its file name.
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForStarted());
    // Read while the process object still knows it: QProcess gives 0 once the process has
    // finished.
    const qint64 pid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    // The dot is encoded as well, because dots separate the parts of the file name: a host
    // "pc1.office" becomes "pc1%2Eoffice".
    const QString here = QString::fromLatin1(QSysInfo::machineHostName().toUtf8().toPercentEncoding(QByteArray(), "."));
    const QString left = QStringLiteral("mirkav.ini.wexil-rewrite-%1.%2.0123abcd.tmp").arg(here).arg(pid);
    // The process number is the same as in the first name, so only the workstation part can decide
    // which file stays.
    const QString other = QStringLiteral("mirkav.ini.wexil-rewrite-other-ws.%1.0123abcd.tmp").arg(pid);
    for (const QString& name : {left, other})
        writeFile(name, "[DATABASE]\r\nPASSWORD=enciphered\r\n");
    shell::OpenSession({folder(), QStringLiteral("CLERK")});
    EXPECT_FALSE(QFileInfo::exists(path(left)));
    EXPECT_TRUE(QFileInfo::exists(path(other)));
}

TEST_F(SessionTest, OpensTheSettingsTheFourDatabasesAndTheUserOnAFreshState)
{
    // A value from before the opening, which must be gone afterwards: the check below expects the
    // default "Y".
    core::state().mCheckLog = QStringLiteral("left over");
    // One key for each of the two parts of the settings, so a session that read only one of them
    // would fail a check below.
    appendSettings("[WEXIL]\r\nSENDDCLA=Y\r\n[EXPORT]\r\nAUTOPDF_PROGRAM=Other\r\n");
    shell::OpenSession({folder(), QStringLiteral("CLERK")});
    const core::ProgramState& s = core::state();
    EXPECT_EQ(s.mDBFormat, QStringLiteral("SQLITE"));
    EXPECT_EQ(s.mDatabaseOwn, DemoData::kOwnName);
    EXPECT_EQ(s.mDatabaseExport, DemoData::kExportName);
    EXPECT_EQ(s.mDatabaseContainer, DemoData::kGoodsName);
    EXPECT_EQ(s.mUserName, QStringLiteral("CLERK"));
    EXPECT_EQ(s.mAppPath, folder() + QLatin1Char('/'));
    EXPECT_TRUE(s.bSendDcla) << "the login's part of the settings";
    EXPECT_EQ(s.mAutoPDFProgram, QStringLiteral("Other")) << "the main window's part";
    EXPECT_EQ(s.mCheckLog, QStringLiteral("Y")) << "a fresh state, then the default";
    for (const platform::ConnectionPtr& c : {s.mConnOwn, s.mConnExport, s.mConnRef, s.mConnGoods}) {
        ASSERT_TRUE(c);
        EXPECT_TRUE(c->IsOpen());
    }
    // An open connection could still be to the wrong file, so a row of the own database is read
    // through it.
    EXPECT_EQ(s.mConnOwn->Query(QStringLiteral("select count(*) from username where uname='ADMIN'")).Field(0).toInt(),
              1);
}

// The 3PL switch and the gross-weight mode are the session's too: every road (the program, the
// headless road, the tests) runs with what the export database says.
TEST_F(SessionTest, SetsThe3plSwitchFromTheExportDatabaseAndTheGrossWeightMode)
{
    // The order counts, since each case starts from the rows the one before it left: after the
    // delete an update would touch no row, so the last case inserts. Its 2 shows that a value
    // other than 1 also turns the switch on.
    const struct {
        const char* what;
        const char* update;
        bool on;
    } cases[] = {
        {"switch on", "update consedi set SENDCONTROL=1", true},
        {"switch off", "update consedi set SENDCONTROL=0", false},
        {"no value", "update consedi set SENDCONTROL=null", false},
        {"no settings row", "delete from consedi", false},
        {"switch on again", "insert into consedi (SENDCONTROL) values (2)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first opening only supplies the export connection for the statement. The switch is
        // read at opening, so the second one is what picks up the change.
        shell::OpenSession({folder(), QStringLiteral("ADMIN")});
        core::state().mConnExport->Execute(QString::fromLatin1(c.update));
        shell::OpenSession({folder(), QStringLiteral("ADMIN")});
        EXPECT_EQ(core::state().bSendControl, c.on);
        EXPECT_EQ(core::state().mGrossWgtMode, QStringLiteral("GROSSWGT"));
    }
    // The demo's export database has the switch on.
    DemoData::CreateDemoFolder(path(QStringLiteral("demo")), QString());
    shell::OpenSession({path(QStringLiteral("demo")), QStringLiteral("ADMIN")});
    EXPECT_TRUE(core::state().bSendControl);
}

TEST_F(SessionTest, WithoutAContainerDatabaseTheGoodsListStaysClosed)
{
    // The settings name the own and export databases but no container database. The session must
    // still open, leaving the goods connection a null pointer rather than a closed connection.
    writeFile(
        QStringLiteral("mirkav.ini"),
        QStringLiteral("[DATABASE]\r\nSERVERNAME=%1\r\nFORMAT=SQLITE\r\nDATABASEWEXIL=%2\r\nDATABASEEXPORT=%3\r\n")
            .arg(folder(), DemoData::kOwnName, DemoData::kExportName)
            .toUtf8());
    shell::OpenSession({folder(), QStringLiteral("ADMIN")});
    EXPECT_TRUE(core::state().mConnExport->IsOpen());
    EXPECT_FALSE(core::state().mConnGoods);
}

TEST_F(SessionTest, ADatabaseThatDoesNotOpenIsAnError)
{
    const struct {
        const char* name;
        // Must begin with exactly "[DATABASE]\r\n", 12 bytes, which the loop cuts off with mid(12)
        // so that the rest follows SERVERNAME under a single section header.
        QByteArray settings;
    } cases[] = {
        {"no database kind", "[DATABASE]\r\nFORMAT=NONE\r\n"},
        {"own database missing", "[DATABASE]\r\nFORMAT=SQLITE\r\nDATABASEWEXIL=NOWHERE\r\n"},
    };
    for (const auto& c : cases) {
        writeFile(QStringLiteral("mirkav.ini"),
                  QByteArray("[DATABASE]\r\nSERVERNAME=") + folder().toUtf8() + "\r\n" + c.settings.mid(12));
        EXPECT_THROW(shell::OpenSession({folder(), QStringLiteral("ADMIN")}), platform::Error) << c.name;
    }
}

}  // namespace
