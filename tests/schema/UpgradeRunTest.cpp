// The upgrade run: its questions, the lock row, the window hooks, the completion messages, and the
// first-activation trigger.
#include "UpgradeTestEnv.h"
#include "core/RunningProcess.h"
#include "platform/ExitHook.h"
#include "platform/ProgramFolder.h"
#include "support/KillRun.h"
#include "support/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlDriver>
#include <QThread>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

using namespace upgrade_test;
namespace mb = platform::mb;

namespace {

const QString kAskScript = QStringLiteral("ต้องการ บันทึกไฟล์ script เพื่อใช้ทำการ update database หรือไม่?");
const QString kLocked = QStringLiteral("ยังไม่สามารถทำการ Update database ได้ มีอีกเครื่องกำลังทำ Update database อยู่แล้ว");
const QString kDoneScript = QStringLiteral("บันทึกไฟล์ script เพื่อใช้ทำการ update database เรียบร้อยแล้ว");

class UpgradeRunTest : public UpgradeTest {
protected:
    void SetUp() override
    {
        UpgradeTest::SetUp();
        useOldDatabases();
    }
    void takeLock() { own().Execute("insert into username (uname, Password) values ('YSYIHRFD', 'OTHR')"); }
    void writeScriptFiles()
    {
        writeFile(UpgradeRun::OwnScriptFileName(), "old own\r\n");
        writeFile(UpgradeRun::ExportScriptFileName(), "old export\r\n");
    }
};

TEST_F(UpgradeRunTest, QuestionShowsStoredAndTargetVersion)
{
    struct Case {
        QVariant stored;
        const char* shown;
    };
    const Case cases[] = {{QVariant(), ".000"}, {3.05, "3.050"}, {4.0479, "4.048"},
                          {4.048, "4.048"},     {4.05, "4.050"}, {QStringLiteral("3.0"), "3.000"}};
    for (const Case& c : cases) {
        setVersion(c.stored);
        prompter->clear();
        prompter->answer(mb::No);
        prompter->answer(mb::No);
        UpgradeRun::mnuUpdDB_Click(hooks);
        ASSERT_EQ(prompter->prompts.size(), 2);
        EXPECT_EQ(prompter->prompts[0].text, UpgradeQuestion(QLatin1String(c.shown)));
        EXPECT_EQ(prompter->prompts[0].style, mb::YesNo | mb::Information);
        EXPECT_EQ(prompter->prompts[0].title, platform::ProgramTitle());
        EXPECT_EQ(prompter->prompts[1].text, kAskScript);
        EXPECT_EQ(prompter->prompts[1].style, mb::YesNo);
    }
}

// A database a later program updated: the menu asks nothing, changes nothing (no lock, no step, no
// script file, the stored version kept) and says why and what to do; the first activation says the
// database is newer and that this workstation's program should be updated.
TEST_F(UpgradeRunTest, ADatabaseOfANewerStructureIsNeverTakenDown)
{
    const double program = UpgradeSteps::kStructureVersion;
    const QString programShown = UpgradeRun::FormatVersion(program);
    for (const double stored : {program + 0.001, 4.1, 5.0}) {
        const QString shown = UpgradeRun::FormatVersion(stored);
        SCOPED_TRACE(shown.toStdString());
        setVersion(stored);
        writeScriptFiles();
        const QStringList columnsBefore = own().Columns("short_det");
        events.clear();
        prompter->clear();
        prompter->answer(mb::Yes);  // to a question, were there one
        prompter->answer(mb::Yes);
        UpgradeRun::mnuUpdDB_Click(hooks);
        ASSERT_EQ(prompter->prompts.size(), 1) << prompter->texts().join(u'|').toStdString();
        const QString told = prompter->prompts[0].text;
        EXPECT_TRUE(told.startsWith(QStringLiteral(u"ไม่ได้ Update database structure"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral(u"โครงสร้างฐานข้อมูลเป็นรุ่น %1 ซึ่งใหม่กว่ารุ่น %2").arg(shown, programShown)))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral(u"ไม่ได้เปลี่ยนแปลงฐานข้อมูลใด ๆ"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral(u"กรุณา Update โปรแกรมในเครื่องนี้"))) << told.toStdString();
        EXPECT_EQ(prompter->prompts[0].buttons(), mb::OKOnly);
        EXPECT_FALSE(told.contains(QStringLiteral("OK."))) << told.toStdString();
        EXPECT_TRUE(events.isEmpty()) << events.join(u' ').toStdString();
        EXPECT_EQ(lockRows(), 0);
        EXPECT_EQ(UpgradeRun::FormatVersion(storedVersion().toDouble()), shown);
        EXPECT_EQ(own().Columns("short_det"), columnsBefore);
        EXPECT_EQ(readFile(UpgradeRun::OwnScriptFileName()), "old own\r\n");
        EXPECT_EQ(readFile(UpgradeRun::ExportScriptFileName()), "old export\r\n");

        prompter->clear();
        prompter->answer(mb::Yes);
        prompter->answer(mb::Yes);
        UpgradeRun::UpgradeAtFirstActivation(hooks);
        ASSERT_EQ(prompter->prompts.size(), 1) << prompter->texts().join(u'|').toStdString();
        const QString start = prompter->prompts[0].text;
        EXPECT_TRUE(start.startsWith(
            QStringLiteral(u"โครงสร้างฐานข้อมูลเป็นรุ่น %1 ซึ่งใหม่กว่ารุ่น %2 ที่โปรแกรมในเครื่องนี้ใช้").arg(shown, programShown)))
            << start.toStdString();
        EXPECT_TRUE(start.contains(QStringLiteral(u"กรุณา Update โปรแกรมในเครื่องนี้"))) << start.toStdString();
        EXPECT_TRUE(events.isEmpty()) << events.join(u' ').toStdString();
        EXPECT_EQ(UpgradeRun::FormatVersion(storedVersion().toDouble()), shown);
        EXPECT_EQ(lockRows(), 0);
    }
    // The program's own version and one below are no newer structure.
    for (const QVariant& stored : {QVariant(program), QVariant(4.048), QVariant()})
        EXPECT_FALSE(UpgradeRun::NewerStructureText(stored, true, program).has_value())
            << stored.toString().toStdString();
}

TEST_F(UpgradeRunTest, NoToBothQuestionsChangesNothing)
{
    writeScriptFiles();
    prompter->answer(mb::No);
    prompter->answer(mb::No);
    UpgradeRun::mnuUpdDB_Click(hooks);
    EXPECT_EQ(prompter->prompts.size(), 2);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(readFile(UpgradeRun::OwnScriptFileName()), "old own\r\n");
    EXPECT_EQ(readFile(UpgradeRun::ExportScriptFileName()), "old export\r\n");
    EXPECT_FALSE(own().HasColumn("short_det", "INVNO"));
    EXPECT_EQ(lockRows(), 0);
    EXPECT_DOUBLE_EQ(storedVersion().toDouble(), 3.0);
}

TEST_F(UpgradeRunTest, LockHeldElsewhereRefusesBeforeAnyChange)
{
    takeLock();
    prompter->answer(mb::Yes);
    UpgradeRun::mnuUpdDB_Click(hooks);
    ASSERT_EQ(prompter->prompts.size(), 2);
    EXPECT_EQ(prompter->prompts[1].text, kLocked);
    EXPECT_EQ(prompter->prompts[1].style, mb::OKOnly | mb::Critical);
    EXPECT_TRUE(events.isEmpty());  // the main window was never disabled
    EXPECT_FALSE(own().HasColumn("short_det", "INVNO"));
    EXPECT_DOUBLE_EQ(storedVersion().toDouble(), 3.0);
    EXPECT_EQ(lockRows(), 1);  // the other workstation's row stays
}

TEST_F(UpgradeRunTest, LockHeldElsewhereInScriptModeAfterDeletingTodaysFiles)
{
    takeLock();
    writeScriptFiles();
    answerScriptMode();
    UpgradeRun::mnuUpdDB_Click(hooks);
    EXPECT_EQ(prompter->lastText(), kLocked);
    EXPECT_FALSE(QFile::exists(ownScriptPath()));
    EXPECT_FALSE(QFile::exists(exportScriptPath()));
    EXPECT_FALSE(core::state().bUpdScript);
}

TEST_F(UpgradeRunTest, LockTakenElsewhereBetweenTestAndInsertStopsTheRun)
{
    // Another workstation inserts its row after this run found none.
    hooks.showWait = [&] {
        events << "wait";
        takeLock();
    };
    prompter->answer(mb::Yes);
    UpgradeRun::mnuUpdDB_Click(hooks);
    EXPECT_EQ(prompter->texts(), QStringList({UpgradeQuestion("3.000"), kLocked}));
    EXPECT_EQ(prompter->prompts.last().style, mb::OKOnly | mb::Critical);
    EXPECT_EQ(events, QStringList({"disable", "wait", "unwait", "enable", "focus"}));  // no step ran
    EXPECT_FALSE(own().HasColumn("short_det", "INVNO"));
    EXPECT_DOUBLE_EQ(storedVersion().toDouble(), 3.0);
    // The other workstation's row is left alone.
    EXPECT_EQ(own().Query("select Password from username where uname='YSYIHRFD'").Field(0).toString(), "OTHR");
    EXPECT_FALSE(UpgradeRun::Running());
}

TEST_F(UpgradeRunTest, RunningHoldsFromTheLockToItsRelease)
{
    QList<bool> seen;
    hooks.closeGeneralRecordset = [&] { seen << UpgradeRun::Running(); };
    EXPECT_FALSE(UpgradeRun::Running());
    prompter->answer(mb::Yes);
    UpgradeRun::mnuUpdDB_Click(hooks);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_TRUE(seen.first());
    EXPECT_FALSE(UpgradeRun::Running());
}

TEST(UpgradeLockUser, ComparedTrimmedAndWithoutCase)
{
    for (const char* name : {"YSYIHRFD", "ysyihrfd", "YSYIHRFD ", " YsYiHrFd  ", "YSYIHRFD\t"})
        EXPECT_TRUE(UpgradeRun::IsUpgradeLockUser(QLatin1String(name))) << name;
    for (const char* name : {"", "YSYIHRF", "YSYIHRFDX", "Y SYIHRFD"})
        EXPECT_FALSE(UpgradeRun::IsUpgradeLockUser(QLatin1String(name))) << name;
}

TEST_F(UpgradeRunTest, LockRowLivesWhileTheStepsRun)
{
    int lockSeen = -1;
    QString passwordSeen;
    hooks.showWait = [&] { events << "wait"; };
    hooks.closeGeneralRecordset = [&] {
        events << "closeRs";
        if (lockSeen < 0) {
            const platform::Recordset rs = own().Query("select * from username where uname='YSYIHRFD'");
            lockSeen = rs.RecordCount();
            passwordSeen = rs.IsEOF() ? QString() : rs["Password"].toString();
        }
    };
    prompter->answer(mb::Yes);
    UpgradeRun::mnuUpdDB_Click(hooks);
    EXPECT_EQ(lockSeen, 1);
    EXPECT_EQ(passwordSeen, "KBRM");
    EXPECT_EQ(lockRows(), 0);
    EXPECT_EQ(prompter->lastText(), UpgradeRun::DoneText());
    EXPECT_EQ(prompter->prompts.last().style, mb::OKOnly | mb::Information);
    // Disabled with the wait window shown, the recordset closed before the steps and at step 3.067,
    // the wait window gone before the message, then enabled with the focus.
    EXPECT_EQ(events, QStringList({"disable", "wait", "closeRs", "closeRs", "unwait", "enable", "focus"}));
}

TEST_F(UpgradeRunTest, LockPasswordComesFromTheSettingsFile)
{
    EXPECT_EQ(UpgradeRun::UpgradeLockUserName(), "YSYIHRFD");
    EXPECT_EQ(UpgradeRun::UpgradeLockPassword(), "KBRM");
    writeFile("mirkav.ini", "[DATABASE]\r\nFORMAT=SQLITE\r\nUPGRADELOCKPASSWORD=ZQXW\r\n");
    EXPECT_EQ(UpgradeRun::UpgradeLockPassword(), "ZQXW");
    writeFile("mirkav.ini", "[DATABASE]\r\nUPGRADELOCKPASSWORD=\r\n");
    EXPECT_EQ(UpgradeRun::UpgradeLockPassword(), "KBRM");
}

TEST_F(UpgradeRunTest, AtCurrentVersionYesTakesAndReleasesTheLockOnly)
{
    setVersion(UpgradeSteps::kStructureVersion);
    const QStringList columnsBefore = own().Columns("short_hdr");
    prompter->answer(mb::Yes);
    UpgradeRun::mnuUpdDB_Click(hooks);
    EXPECT_EQ(prompter->texts(), QStringList({UpgradeQuestion(CurrentVersionText()), UpgradeRun::DoneText()}));
    EXPECT_EQ(own().Columns("short_hdr"), columnsBefore);
    EXPECT_EQ(lockRows(), 0);
    EXPECT_EQ(events, QStringList({"disable", "wait", "closeRs", "unwait", "enable", "focus"}));
}

TEST_F(UpgradeRunTest, ScriptModeAtCurrentVersionDeletesTodaysFilesAndWritesNone)
{
    setVersion(UpgradeSteps::kStructureVersion);
    writeScriptFiles();
    writeFile("WEXIL_SQLSCRIPT_20261211.sql", "yesterday\r\n");
    answerScriptMode();
    UpgradeRun::mnuUpdDB_Click(hooks);
    EXPECT_EQ(prompter->lastText(), kDoneScript);
    EXPECT_EQ(prompter->prompts.last().style, mb::OKOnly);
    EXPECT_FALSE(QFile::exists(ownScriptPath()));
    EXPECT_FALSE(QFile::exists(exportScriptPath()));
    EXPECT_TRUE(QFile::exists(path("WEXIL_SQLSCRIPT_20261211.sql")));
    EXPECT_FALSE(core::state().bUpdScript);
}

TEST_F(UpgradeRunTest, UnreadableVersionIsReportedAndCountsAsZero)
{
    own().Execute("delete from consedi");
    prompter->answer(mb::OK);  // the error report
    prompter->answer(mb::No);
    prompter->answer(mb::No);
    UpgradeRun::mnuUpdDB_Click(hooks);
    ASSERT_EQ(prompter->prompts.size(), 3);
    EXPECT_EQ(prompter->prompts[0].title, "Error");
    EXPECT_TRUE(prompter->prompts[0].text.contains("(Form) MDIForm1::Sub mnuUpdDB_Click"));
    EXPECT_EQ(prompter->prompts[1].text, UpgradeQuestion(".000"));
}

TEST_F(UpgradeRunTest, CancelInTheVersionReportEndsTheProgram)
{
    own().Execute("drop table consedi");
    prompter->answer(mb::Cancel);
    EXPECT_THROW(UpgradeRun::mnuUpdDB_Click(hooks), platform::ProgramExit);
    EXPECT_EQ(prompter->prompts.size(), 1);
}

TEST_F(UpgradeRunTest, NeedsUpgradeComparesTheStoredValue)
{
    EXPECT_FALSE(UpgradeRun::NeedsUpgrade(QVariant()));
    EXPECT_FALSE(UpgradeRun::NeedsUpgrade(UpgradeSteps::kStructureVersion));
    EXPECT_FALSE(UpgradeRun::NeedsUpgrade(UpgradeSteps::kStructureVersion + 0.05));
    EXPECT_TRUE(UpgradeRun::NeedsUpgrade(4.048));
    // Rounds to the program's version, starts all the same.
    EXPECT_TRUE(UpgradeRun::NeedsUpgrade(UpgradeSteps::kStructureVersion - 0.0001));
    EXPECT_TRUE(UpgradeRun::NeedsUpgrade(3.0));
    EXPECT_TRUE(UpgradeRun::NeedsUpgrade(0));
    EXPECT_EQ(UpgradeRun::FormatVersion(0), ".000");
    EXPECT_EQ(UpgradeRun::FormatVersion(4), "4.000");
    EXPECT_EQ(UpgradeRun::FormatVersion(12.5), "12.500");
}

TEST_F(UpgradeRunTest, FirstActivationStartsOnlyBelowTheProgramVersion)
{
    struct Case {
        QVariant stored;
        bool asks;
    };
    const Case cases[] = {{QVariant(), false},
                          {UpgradeSteps::kStructureVersion, false},
                          {UpgradeSteps::kStructureVersion - 0.0001, true},
                          {4.048, true},
                          {3.0, true}};
    for (const Case& c : cases) {
        setVersion(c.stored);
        prompter->clear();
        prompter->answer(mb::No);
        prompter->answer(mb::No);
        UpgradeRun::UpgradeAtFirstActivation(hooks);
        EXPECT_EQ(prompter->prompts.size(), c.asks ? 2 : 0) << c.stored.toString().toStdString();
    }
}

TEST_F(UpgradeRunTest, FirstActivationReportsAnUnreadableVersionThenRuns)
{
    own().Execute("delete from consedi");
    prompter->answer(mb::OK);  // activation's report
    prompter->answer(mb::OK);  // the run's own report of the same read
    prompter->answer(mb::No);
    prompter->answer(mb::No);
    UpgradeRun::UpgradeAtFirstActivation(hooks);
    ASSERT_EQ(prompter->prompts.size(), 4);
    EXPECT_TRUE(prompter->prompts[0].text.contains("(Form) MDIForm1::Sub MDIForm_Activate"));
    EXPECT_TRUE(prompter->prompts[1].text.contains("(Form) MDIForm1::Sub mnuUpdDB_Click"));
    EXPECT_EQ(prompter->prompts[2].text, UpgradeQuestion(".000"));
}

TEST_F(UpgradeRunTest, AdoErrorListShowsTheConnectionsErrors)
{
    EXPECT_THROW(own().Execute("select * from no_such_table"), platform::Error);
    UpgradeRun::ShowADOError(0, QString());
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->lastText().startsWith(QString::number(own().Errors().first().number) + " - "));
    EXPECT_TRUE(prompter->lastText().contains("no such table"));
    EXPECT_EQ(prompter->prompts.last().style, mb::OKOnly);

    own().Execute("select 1");  // clears the connection's errors
    UpgradeRun::ShowADOError(13, "Type mismatch");
    EXPECT_EQ(prompter->lastText(), "13 - Type mismatch");
    prompter->clear();
    UpgradeRun::ShowADOError(-2147217842, "Operation canceled");
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

}  // namespace

// A run on the databases of its folder that is stopped after its last step, before it releases
// the lock: the test kills it once it reports ready there.
KILL_CHILD(UpgradeStoppedAfterItsSteps)
{
    core::ResetState();
    core::state().mDBFormat = QStringLiteral("SQLITE");
    core::state().mServerName = folder;
    for (auto [conn, name] :
         {std::pair{&core::state().mConnOwn, "WEXIL"}, std::pair{&core::state().mConnExport, "ZIZEDUVIV"}}) {
        *conn = std::make_shared<platform::Connection>();
        (*conn)->Open(QStringLiteral("Provider=SQLite;Data Source=%1/%2.db").arg(folder, QLatin1String(name)));
    }
    auto prompter = std::make_shared<testing_support::ScriptedPrompter>();
    prompter->answer(platform::mb::Yes);
    platform::SetPrompter(prompter);
    UpgradeRun::WindowHooks hooks;
    hooks.unloadWait = [] {
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        for (;;)
            QThread::sleep(1);
    };
    UpgradeRun::mnuUpdDB_Click(hooks);
}

namespace {

// A lock row left by a run that is gone: of this workstation, its process no longer running. The
// next run removes it, says so and goes on; a row whose run may still be working stays.
TEST_F(UpgradeRunTest, ALockLeftByAStoppedRunOfThisWorkstationIsRemovedAndTold)
{
    // The run of this version is killed after its last step: the version is current, the row stays.
    qint64 stoppedPid = 0;
    testing_support::RunKillRounds("UpgradeStoppedAfterItsSteps", folder(), 1, 0, [&](int) {
        const platform::Recordset lock = own().Query("select * from username where uname='YSYIHRFD'");
        ASSERT_FALSE(lock.IsEOF()) << "the kill did not land between the steps and the release";
        EXPECT_DOUBLE_EQ(storedVersion().toDouble(), UpgradeSteps::kStructureVersion);
        EXPECT_EQ(lock["ulevel"].toString(), UpgradeRun::UpgradeLockWorkstation());
        stoppedPid = lock["UserColor"].toLongLong();
    });
    ASSERT_GT(stoppedPid, 0);
    ASSERT_NE(stoppedPid, QCoreApplication::applicationPid());
    ASSERT_FALSE(core::ProcessRuns(stoppedPid));

    // Rows whose run may still work: each refuses the next version's run and stays.
    const double next = UpgradeSteps::kStructureVersion + 0.001;
    const QString nextQuestion = QStringLiteral("Update database structure version %1 to %2?")
                                     .arg(CurrentVersionText(), UpgradeRun::FormatVersion(next));
    QProcess running;
    running.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(running.waitForStarted());
    const QString here = UpgradeRun::UpgradeLockWorkstation();
    const QString elsewhere = here == QLatin1String("ZZZZZ") ? QStringLiteral("YYYYY") : QStringLiteral("ZZZZZ");
    const struct {
        const char* what;
        QVariant workstation;
        QVariant pid;
    } alive[] = {
        {"this workstation, its process running", here, running.processId()},
        {"another workstation", elsewhere, stoppedPid},
        {"a row that names no run", QVariant(), QVariant()},
    };
    own().Execute("update username set uname='KEPT' where uname='YSYIHRFD'");
    for (const auto& c : alive) {
        SCOPED_TRACE(c.what);
        own().Execute("insert into username (uname, Password, ulevel, UserColor) values ('YSYIHRFD', 'OTHR', ?, ?)",
                      {c.workstation, c.pid});
        prompter->clear();
        prompter->answer(mb::Yes);
        UpgradeRun::mnuUpdDB_Click(hooks, next);
        EXPECT_EQ(prompter->texts(), QStringList({nextQuestion, kLocked}));
        EXPECT_EQ(lockRows(), 1);
        own().Execute("delete from username where uname='YSYIHRFD'");
    }
    running.kill();
    running.waitForFinished();

    // Another workstation whose name gives the same tag, its run stopped here or not: the full
    // name kept beside the lock tells that it is not this workstation's, and its row stays.
    {
        // (The stopped run began on a database without the send lock's table: it kept none.)
        ASSERT_TRUE(own().Query("select * from SEND_LOCK where LOCKNAME='UPGRADE'").IsEOF());
        own().Execute("insert into SEND_LOCK (LOCKNAME, WORKSTATION, PID) values ('UPGRADE', 'ANOTHER-NAME', ?)",
                      {stoppedPid});
        own().Execute("insert into username (uname, Password, ulevel, UserColor) values ('YSYIHRFD', 'OTHR', ?, ?)",
                      {here, stoppedPid});
        prompter->clear();
        prompter->answer(mb::Yes);
        UpgradeRun::mnuUpdDB_Click(hooks, next);
        EXPECT_EQ(prompter->texts(), QStringList({nextQuestion, kLocked}));
        EXPECT_EQ(lockRows(), 1);
        own().Execute("delete from username where uname='YSYIHRFD'");
        own().Execute("delete from SEND_LOCK where LOCKNAME='UPGRADE'");
    }

    // The stopped run's row: removed, told, and the run goes on (also with the full name kept
    // beside it, as a run on a database with the send lock's table keeps it).
    own().Execute("insert into SEND_LOCK (LOCKNAME, WORKSTATION, PID, PROCSTART) values ('UPGRADE', ?, ?, 'x')",
                  {core::ThisWorkstation(), stoppedPid});
    own().Execute("update username set uname='YSYIHRFD' where uname='KEPT'");
    prompter->clear();
    prompter->answer(mb::Yes);
    UpgradeRun::mnuUpdDB_Click(hooks, next);
    ASSERT_EQ(prompter->prompts.size(), 3) << prompter->texts().join(u" | ").toStdString();
    EXPECT_EQ(prompter->prompts[1].text,
              QStringLiteral("การ Update database ครั้งก่อนบนเครื่องนี้ (process %1) หยุดไปก่อนจะปลด lock "
                             "โปรแกรมได้ปลด lock นั้นแล้ว และจะทำ Update database ต่อ")
                  .arg(stoppedPid));
    EXPECT_EQ(prompter->prompts[1].style, mb::OKOnly | mb::Information);
    EXPECT_EQ(prompter->lastText(), UpgradeRun::DoneText(next));
    EXPECT_EQ(lockRows(), 0);
    EXPECT_TRUE(own().Query("select * from SEND_LOCK where LOCKNAME='UPGRADE'").IsEOF());
}

// The lock row and the row beside it that names the workstation in full are written and removed
// together: another workstation reading at any moment of a run (a stopped run's rows removed, the
// lock taken, the lock released) finds both or neither, never the row of the short tag alone.
TEST_F(UpgradeRunTest, NoReaderSeesTheLockRowWithoutTheWorkstationBesideIt)
{
    prompter->answer(mb::Yes);
    UpgradeRun::mnuUpdDB_Click(hooks);  // to this version: the database has the send lock's table now
    ASSERT_EQ(prompter->lastText(), UpgradeRun::DoneText());
    const qint64 stoppedPid = 0x7ffffffe;
    own().Execute("insert into username (uname, Password, ulevel, UserColor) values ('YSYIHRFD', 'OTHR', ?, ?)",
                  {UpgradeRun::UpgradeLockWorkstation(), stoppedPid});
    own().Execute("insert into SEND_LOCK (LOCKNAME, WORKSTATION, PID, PROCSTART) values ('UPGRADE', ?, ?, 'x')",
                  {core::ThisWorkstation(), stoppedPid});

    // Another workstation's connection reads both rows whenever the run writes either of them.
    platform::Connection reader;
    reader.Open(own().ConnectionString());
    QStringList seen;
    std::function<void(const char*)> read = [&](const char* table) {
        if (qstricmp(table, "username") != 0 && qstricmp(table, "SEND_LOCK") != 0)
            return;
        const platform::Recordset rs = reader.Query("select (select count(*) from username where uname='YSYIHRFD'), "
                                                    "(select count(*) from SEND_LOCK where LOCKNAME='UPGRADE')");
        seen << QStringLiteral("%1 lock row, %2 beside it").arg(rs.Field(0).toInt()).arg(rs.Field(1).toInt());
    };
    sqlite3* handle = *static_cast<sqlite3* const*>(own().Database().driver()->handle().data());
    sqlite3_update_hook(
        handle,
        [](void* f, int, const char*, const char* table, sqlite3_int64) {
            (*static_cast<std::function<void(const char*)>*>(f))(table);
        },
        &read);
    prompter->clear();
    prompter->answer(mb::Yes);
    UpgradeRun::mnuUpdDB_Click(hooks);
    sqlite3_update_hook(handle, nullptr, nullptr);

    ASSERT_EQ(prompter->prompts.size(), 3) << prompter->texts().join(u" | ").toStdString();
    EXPECT_EQ(prompter->lastText(), UpgradeRun::DoneText());
    EXPECT_EQ(lockRows(), 0);
    // Removed (2 writes), taken (2), released (2).
    EXPECT_EQ(seen.size(), 6) << seen.join(u" | ").toStdString();
    for (const QString& moment : seen)
        EXPECT_TRUE(moment == "0 lock row, 0 beside it" || moment == "1 lock row, 1 beside it") << moment.toStdString();
}

}  // namespace
