// Two send windows on one Outbox (two workstations, one database): a window whose list another
// workstation has sent meanwhile hands none of it over again, says so, and reads its lists again
// after every run, also one the send lock refused.
#include "paperless/PaperlessFixture.h"
#include "core/ProgramState.h"
#include "paperless/windows/frmSend.h"
#include "platform/Clock.h"
#include "paperless/SendHandOver.h"
#include "paperless/SendRun.h"
#include "decl/HandOver.h"
#include "support/KillRun.h"
#include "support/SendKillChild.h"
#include "support/SilentLock.h"
#include "schema/DemoData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressBar>
#include <QThread>
#include <QTableWidget>

#include <cstdio>
#include <memory>

namespace {

constexpr int kDeclarations = 12;
// Workstation A's name: its process runs on this machine under a name of its own.
const char* const kStationA = "WSA-OFFICE2";

}  // namespace

// Workstation A: another process, with its own connection, sends the twelve declarations.
KILL_CHILD(WorkstationASends)
{
    testing_support::OpenTestDatabases(folder);
    platform::Clock::set(testing_support::TestEnv::defaultNow());  // the day the stand-in VAN logs
    platform::SetPrompter(std::make_shared<testing_support::TakeOverPrompter>());
    core::state().mCheckLog = QStringLiteral("Y");
    testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
    QStringList outbox;
    for (int i = 1; i <= kDeclarations; ++i)
        outbox << paperless_test::refOf(i);
    SendRun::Steps steps;
    steps.setRunning = [](bool) {};
    steps.receiveResponses = [](SendHandOver::RunHold&, SendRun::Reading) { return SendRun::ResponsesRead{}; };
    std::printf("station:%s\nready\n", qPrintable(shortdecl::HandOver::Workstation()));
    std::fflush(stdout);
    const bool ran = SendRun::Run(outbox, QString(), steps).ran;
    std::fputs(ran ? "ran\nended\n" : "refused\nended\n", stdout);
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}

namespace {

using paperless_test::PaperlessEnv;

using paperless_test::refOf;

class TwoWorkstationsTest : public PaperlessEnv {
protected:
    void SetUp() override
    {
        PaperlessEnv::SetUp();
        for (const char* sub : {"van/out", "van/in", "van/log", "van/control"})
            makeDir(QLatin1String(sub));
        const QString client = DemoData::InstallVanClient(folder(), QStringLiteral(WEXIL_VAN_CLIENT));
        writeFile(QStringLiteral("van/client/van-client.ini"),
                  (QStringLiteral("OUT_PATH=") + path(QStringLiteral("van/out")) + QStringLiteral("\r\nLOG_PATH=")
                   + path(QStringLiteral("van/log")) + QStringLiteral("\r\nIN_PATH=") + path(QStringLiteral("van/in"))
                   + QStringLiteral("\r\nSENT_PATH=") + path(QStringLiteral("van/sent"))
                   + QStringLiteral("\r\nLOG_DATE=20261212\r\n"))
                      .toUtf8());
        own().Execute(QStringLiteral("update consedi set VANCODE='CQFDZ/PDR'"));
        own().Execute(QStringLiteral("update vorna set PROFILE='ABCD', EDI_USERID='EDIUSER', OUT_PATH=?, IN_PATH=?, "
                                     "LOG_PATH=?, CONTROLPATH=?, SEND_RCV=? where rec_no=1"),
                      {path(QStringLiteral("van/out")), path(QStringLiteral("van/in")), path(QStringLiteral("van/log")),
                       path(QStringLiteral("van/control")), client});
        core::state().mCheckLog = QStringLiteral("Y");
        testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
        for (int i = 1; i <= kDeclarations; ++i) {
            addDeclaration(refOf(i), {{QStringLiteral("DECNO"), QStringLiteral("A0011691200123")},
                                      {QStringLiteral("CMCODE"), QStringLiteral("CUST01")}});
            addLine(refOf(i), 1, {{QStringLiteral("WEIGHT"), 1}});
        }
    }
    void TearDown() override
    {
        testing_support::EndChild(aProcess, path(QStringLiteral("van/client")));
        a.reset();
        b.reset();
        PaperlessEnv::TearDown();
    }
    // A send window as a workstation opens it: its lists read on its first activation.
    static std::unique_ptr<frmSend> open()
    {
        auto w = std::make_unique<frmSend>();
        w->Form_Load();
        w->Form_Activate();
        return w;
    }
    int sentDocuments(const QString& ref)
    {
        return int(
            filesIn(QStringLiteral("van/sent"), QStringLiteral("ebxml_SHORTDCL_") + ref + QStringLiteral("_*")).size());
    }
    int logRows(const QString& ref)
    {
        return own().Query(QStringLiteral("select count(*) from tblLogSent where transno=?"), {ref}).Field(0).toInt();
    }
    void expectEachHandedOverOnce()
    {
        for (int i = 1; i <= kDeclarations; ++i) {
            SCOPED_TRACE(refOf(i).toStdString());
            EXPECT_EQ(hdr(refOf(i), QStringLiteral("STATUS")).toString(), QStringLiteral("W"));
            EXPECT_EQ(sentDocuments(refOf(i)), 1) << "handed to the VAN twice";
            EXPECT_EQ(logRows(refOf(i)), 1);
        }
    }

    std::unique_ptr<frmSend> a, b;
    QProcess aProcess;  // workstation A as another process
};

// While A's run holds the queued declarations (handed over, the VAN program about to take them),
// B's Outbox lists them as being sent by A's workstation: no button to take them out of the
// Outbox, the workstation named, the hold told in the tooltip. Once A's run has judged them they
// leave B's Outbox. A is another process with its own connection (a copy of this program): B knows
// of its run only what the database tells, and it runs under its own workstation's name. A's VAN
// program waits to start until B has looked.
TEST_F(TwoWorkstationsTest, BsOutboxShowsWhatAsRunHoldsAsBeingSentByItsWorkstation)
{
#ifdef WEXIL_OTHER_WORKSTATION
    const QString otherWorkstation = QStringLiteral(WEXIL_OTHER_WORKSTATION);
#else
    const QString otherWorkstation;
#endif
    // Without the library that names A's workstation, A would be this one: nothing here is tested.
    ASSERT_FALSE(otherWorkstation.isEmpty()) << "the library that gives A another workstation's name was not built";
    ASSERT_TRUE(QFileInfo(otherWorkstation).isFile())
        << "no library that gives A another workstation's name: " << otherWorkstation.toStdString();
    ASSERT_NE(shortdecl::HandOver::Workstation().compare(QLatin1String(kStationA), Qt::CaseInsensitive), 0);
    b = open();
    ASSERT_EQ(b->TDBGrid1->rowCount(), kDeclarations);
    ASSERT_NE(b->TDBGrid1->cellWidget(0, 4), nullptr) << "a queued declaration can be taken out";
    auto vanWaits = std::make_unique<testing_support::ClientIdle>(path(QStringLiteral("van/client")));
    qputenv("LD_PRELOAD", QFile::encodeName(otherWorkstation));
    qputenv("WEXIL_WORKSTATION", kStationA);
    const bool started = testing_support::StartKillChild(aProcess, "WorkstationASends", folder());
    qunsetenv("LD_PRELOAD");
    qunsetenv("WEXIL_WORKSTATION");
    ASSERT_TRUE(started) << aProcess.readAllStandardError().toStdString();
    const auto lockRow = [&] {
        return own().Query(QStringLiteral("select WORKSTATION,PID from SEND_LOCK where LOCKNAME='SEND'"));
    };
    // A has handed every document over: each marked and in the out folder, its lock held.
    QElapsedTimer waited;
    waited.start();
    while (own().Query(QStringLiteral("select count(*) from SEND_PENDING")).Field(0).toInt() < kDeclarations
           || filesIn(QStringLiteral("van/out"), QStringLiteral("ebxml_*.xml")).size() < kDeclarations
           || lockRow().IsEOF()) {
        ASSERT_LT(waited.elapsed(), 120000) << "A never handed its documents over";
        ASSERT_EQ(aProcess.state(), QProcess::Running) << aProcess.readAllStandardError().toStdString();
        QThread::msleep(20);
    }
    QString station;
    {
        const platform::Recordset lock = lockRow();
        EXPECT_NE(lock.Field(1).toLongLong(), QCoreApplication::applicationPid()) << "the lock is this process's";
        station = lock.Field(0).toString();
    }
    EXPECT_EQ(station.toStdString(), kStationA) << "A's run holds the lock under another workstation's name";
    b->SetData();
    ASSERT_EQ(b->TDBGrid1->rowCount(), kDeclarations);
    for (int r = 0; r < kDeclarations; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(b->TDBGrid1->item(r, 4)->text(), QStringLiteral(u"กำลังส่งจากเครื่อง ") + station);
        EXPECT_EQ(b->TDBGrid1->cellWidget(r, 4), nullptr) << "nothing to withdraw";
        EXPECT_TRUE(b->TDBGrid1->item(r, 4)->toolTip().contains(QStringLiteral(u"กำลังถูกส่งจากเครื่อง ") + station))
            << b->TDBGrid1->item(r, 4)->toolTip().toStdString();
    }
    // The caption shows whole in its column.
    const QString caption = b->TDBGrid1->item(0, 4)->text();
    EXPECT_GE(b->TDBGrid1->columnWidth(4), b->TDBGrid1->fontMetrics().horizontalAdvance(caption));

    // A's VAN program goes, and A's run judges its documents and ends.
    vanWaits.reset();
    QString said;
    waited.restart();
    while (!said.contains(QLatin1String("ended")) && waited.elapsed() < 120000
           && aProcess.state() == QProcess::Running) {
        aProcess.waitForReadyRead(200);
        said += QString::fromUtf8(aProcess.readAllStandardOutput());
    }
    ASSERT_TRUE(said.contains(QLatin1String("ended")))
        << said.toStdString() << aProcess.readAllStandardError().toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("ran"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("station:%1\n").arg(QLatin1String(kStationA))))
        << "A did not call itself by its own name: " << said.toStdString();
    expectEachHandedOverOnce();
    b->SetData();
    EXPECT_EQ(b->TDBGrid1->rowCount(), 0);
}

// A run that stopped before it judged what it holds (its workstation silent past its stale time)
// leaves the declarations shown as such, naming its workstation.
TEST_F(TwoWorkstationsTest, BsOutboxShowsWhatAStoppedRunHoldsAsStopped)
{
    const QDateTime old = platform::Clock::now().addSecs(-600);
    // Its stale time is far longer than a look of the window takes on a loaded machine: the first
    // look counts it alive, and only the watch below makes it silent for that long.
    own().Execute(QStringLiteral("insert into SEND_LOCK (LOCKNAME,WORKSTATION,PID,STARTED,BEAT,RUNID,STALESECONDS) "
                                 "values ('SEND','WSA',1,?,?,'THEIRS',600)"),
                  {old, old});
    SendHandOver::AddPending(
        own(), {refOf(1), QStringLiteral("ebxml_x.xml"), QDateTime(), QString(), QString(), QString(), QString()});
    b = open();
    ASSERT_EQ(b->TDBGrid1->rowCount(), kDeclarations);
    EXPECT_EQ(b->TDBGrid1->item(0, 4)->text(), QStringLiteral(u"กำลังส่งจากเครื่อง WSA"));
    EXPECT_EQ(b->TDBGrid1->cellWidget(0, 4), nullptr);
    EXPECT_NE(b->TDBGrid1->cellWidget(1, 4), nullptr) << "the others are B's to move";
    testing_support::WatchLockGoSilent(own());
    b->SetData();
    EXPECT_EQ(b->TDBGrid1->item(0, 4)->text(), QStringLiteral(u"ส่งจากเครื่อง WSA หยุดก่อนทราบผล"));
    EXPECT_TRUE(b->TDBGrid1->item(0, 4)->toolTip().contains(QStringLiteral(u"กรุณากด ส่ง/รับ ข้อมูล")));
}

// B opened its window while the twelve were queued, and presses after A's run has ended. A's
// window counts the moment its VAN program starts, once: every document handed over and none taken
// yet, its bar shown busy.
TEST_F(TwoWorkstationsTest, TheSecondWindowPressedAfterTheFirstRunHandsNothingOverAgain)
{
    a = open();
    b = open();
    ASSERT_EQ(b->OutboxArray().size(), kDeclarations);
    int looked = 0;
    QObject::connect(&a->mRun, &SendReceive::Context::documentsProgress, [&](int done, int total) {
        if (done != 0 || total != 0)
            return;  // (0 of 0: every document handed over, the VAN program starts)
        ++looked;
        EXPECT_EQ(own().Query(QStringLiteral("select count(*) from SEND_PENDING")).Field(0).toInt(), kDeclarations);
        EXPECT_EQ(filesIn(QStringLiteral("van/out"), QStringLiteral("ebxml_*.xml")).size(), kDeclarations);
        EXPECT_TRUE(filesIn(QStringLiteral("van/sent")).isEmpty()) << "the VAN program had started";
        EXPECT_FALSE(a->prgRun->isHidden());
        EXPECT_EQ(a->prgRun->maximum(), 0) << "the bar is not busy";
    });
    a->SSCommand2_Click();
    EXPECT_EQ(looked, 1) << "the run counted the moment its VAN program starts";
    expectEachHandedOverOnce();
    EXPECT_TRUE(a->OutboxArray().isEmpty());

    prompter->clear();
    b->SSCommand2_Click();
    expectEachHandedOverOnce();
    EXPECT_EQ(prompter->texts(),
              (QStringList{QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว"), frmSend::SentElsewhereText(kDeclarations)}));
    EXPECT_EQ(prompter->prompts.last().icon(), platform::mb::Information);
    EXPECT_TRUE(b->OutboxArray().isEmpty());
    EXPECT_EQ(b->TDBGrid1->rowCount(), 0);
}

// Part of B's list was sent by A, part is still queued, and one was taken out of the Outbox:
// B sends the queued ones only and counts what A sent.
TEST_F(TwoWorkstationsTest, OnlyWhatIsStillQueuedGoesAndWhatWasSentIsCounted)
{
    b = open();
    own().Execute(QStringLiteral("update short_hdr set STATUS='W' where transno in (?,?,?)"),
                  {refOf(1), refOf(2), refOf(3)});
    own().Execute(QStringLiteral("update short_hdr set STATUS='N' where transno=?"), {refOf(4)});
    b->SSCommand2_Click();
    EXPECT_EQ(prompter->texts().last(), frmSend::SentElsewhereText(3));
    for (int i = 1; i <= kDeclarations; ++i) {
        SCOPED_TRACE(refOf(i).toStdString());
        EXPECT_EQ(sentDocuments(refOf(i)), i <= 4 ? 0 : 1);
        EXPECT_EQ(hdr(refOf(i), QStringLiteral("STATUS")).toString(), i <= 3   ? QStringLiteral("W")
                                                                      : i == 4 ? QStringLiteral("N")
                                                                               : QStringLiteral("W"));
    }
}

// A press the send lock refuses reads the lists again: what A sent meanwhile leaves B's Outbox.
TEST_F(TwoWorkstationsTest, ARunTheLockRefusedReadsTheListsAgain)
{
    b = open();
    // A's run is under way: it holds the lock and has recorded the first six as sent.
    own().Execute(QStringLiteral("insert into SEND_LOCK (LOCKNAME,WORKSTATION,PID,STARTED) values ('SEND',?,?,?)"),
                  {QStringLiteral("OTHER-PC"), 4242, platform::Clock::now().addSecs(-30)});
    for (int i = 1; i <= 6; ++i)
        own().Execute(QStringLiteral("update short_hdr set STATUS='W' where transno=?"), {refOf(i)});
    b->SSCommand2_Click();
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->lastText().startsWith(QStringLiteral(u"มีการส่งข้อมูลจากเครื่อง OTHER-PC อยู่")));
    EXPECT_EQ(b->OutboxArray().size(), kDeclarations - 6);
    EXPECT_EQ(b->TDBGrid1->rowCount(), kDeclarations - 6);
    EXPECT_TRUE(filesIn(QStringLiteral("van/sent")).isEmpty());
}

// Without a VAN program the site's own takes the documents. A run that finds a waiting document
// sent by the day log records it itself: the window does not call that another workstation's send.
TEST_F(TwoWorkstationsTest, ADocumentTheRunFoundSentIsNotCalledAnotherWorkstationsSend)
{
    own().Execute(QStringLiteral("update vorna set SEND_RCV=NULL where rec_no=1"));
    a = open();
    a->SSCommand2_Click();
    const QStringList waiting = filesIn(QStringLiteral("van/out"), QStringLiteral("ebxml_SHORTDCL_*"));
    ASSERT_EQ(waiting.size(), kDeclarations);
    ASSERT_EQ(a->OutboxArray().size(), kDeclarations) << "waiting documents stay in the Outbox";
    makeDir(QStringLiteral("van/sent"));
    QByteArray log;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(QFile::rename(path(QStringLiteral("van/out/")) + waiting[i],
                                  path(QStringLiteral("van/sent/")) + waiting[i]));
        log += (QStringLiteral("10:31:00 - SendFile ") + waiting[i] + QStringLiteral(" Success\r\n")).toUtf8();
    }
    writeFile(QStringLiteral("van/log/20261212.log"), log);

    prompter->clear();
    a->SSCommand2_Click();
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(hdr(refOf(i), QStringLiteral("STATUS")).toString(), QStringLiteral("W"));
    EXPECT_FALSE(prompter->texts().contains(frmSend::SentElsewhereText(3)));
    EXPECT_EQ(
        prompter->texts(),
        QStringList{QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว\r\nมีเอกสาร %1 ฉบับรอโปรแกรมส่งข้อมูลของ VAN รับไปจาก Outbound")
                        .arg(kDeclarations - 3)});
    EXPECT_EQ(a->OutboxArray().size(), kDeclarations - 3);
}

}  // namespace
