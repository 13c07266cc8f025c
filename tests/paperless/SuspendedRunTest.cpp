// A workstation's run suspended (SIGSTOP: a laptop closed during Send/Receive) long enough for
// another workstation to take its lock over, then resumed (SIGCONT), changes nothing more: its
// document is judged once, by the run that took over; its reading records no answer a second
// time. A run suspended inside the writing of a document keeps the database busy: the other
// workstation is told in Thai that it is still writing, never a raw error, and the resumed run
// ends as it would have.
#include "paperless/PaperlessFixture.h"
#include "core/ProgramState.h"
#include "core/mdINIBas.h"
#include "decl/HandOver.h"
#include "paperless/ResponseReader.h"
#include "paperless/SendHandOver.h"
#include "paperless/SendRun.h"
#include "paperless/SendRunTestKnobs.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "schema/DemoData.h"
#include "support/BusyHolder.h"
#include "support/KillRun.h"
#include "support/ResponseDocuments.h"
#include "support/SendKillChild.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sqlite3.h>
#include <sys/types.h>

namespace {

using testing_support::Say;
using testing_support::TakeOverPrompter;

const QString kRef = QStringLiteral("ABCD000000001");
constexpr int kStaleSeconds = 2;
constexpr int kAnswers = 12;
constexpr int kPlaced = 5;
const QString kLost = QStringLiteral(u"รับการส่งข้อมูลต่อไปแล้ว");
const QString kDone = QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว");

using paperless_test::refOf;

// Tells the test the child reached a moment (`line`) and waits there until the test lets it go on.
void WaitForGo(const QString& folder, const QString& line)
{
    Say(line);
    while (!QFile::exists(folder + QStringLiteral("/go")))
        QThread::msleep(20);
}

// A reading that reports once it has read all but the last answer file, then waits for the test.
class WaitingReport : public ResponseReport {
public:
    explicit WaitingReport(const QString& folder) : mFolder(folder) {}
    void Progress(int done, int total) override
    {
        if (done != total)
            return;
        WaitForGo(mFolder, QStringLiteral("parsed %1").arg(done - 1));
    }

private:
    QString mFolder;
};

}  // namespace

KILL_CHILD(RunToBeSuspended)
{
    const auto prompter = testing_support::OpenForSendRun(folder, QStringLiteral("Y"));
    const QString mode = qEnvironmentVariable("SUSPEND_AT");
    SendRun::Steps steps;
    ResponseReader reader;
    WaitingReport report(folder);
    steps.receiveResponses = [&](SendHandOver::RunHold& hold, SendRun::Reading) {
        if (mode == QLatin1String("reading"))
            reader.RecvCusres_Short(1, QString(), report, hold);
        if (mode == QLatin1String("reading-recorded")) {
            ResponseReport plain;
            reader.RecvCusres_Short(1, QString(), plain, hold);
        }
        return SendRun::ResponsesRead{};
    };
    if (mode == QLatin1String("reading-recorded"))
        ResponseReader::SetStageHook([&](const QString& stage) {
            if (stage != QLatin1String("recorded"))
                return;
            // The test stops it here, once both databases committed its answers, before their
            // files are copied and deleted.
            WaitForGo(folder, QStringLiteral("recorded"));
        });
    if (mode == QLatin1String("writing"))
        SendRun::SetStageHook([&](const QString& stage) {
            if (stage != QLatin1String("written"))
                return;
            // The test stops it here, inside the unit of its batch, and lets it go on after.
            WaitForGo(folder, QStringLiteral("inside"));
        });
    QStringList outbox{kRef};
    bool first = true;  // outlives the run, which calls the hook that reads it
    if (mode.startsWith(QLatin1String("placing"))) {
        // Stopped after it put its first document in place (outside the unit that did it: a unit
        // for each document here).
        SendRun::SetMostPerBatch(1);
        SendRun::SetStageHook([&](const QString& stage) {
            if (stage != QLatin1String("placed") || !first)
                return;
            first = false;
            WaitForGo(folder, QStringLiteral("placed"));
        });
        outbox.clear();
        for (int i = 1; i <= kPlaced; ++i)
            outbox << refOf(i);
    }
    Say(QStringLiteral("ready"));
    // "placing-archive": with archive copies (into the customer's XML folder).
    SendRun::Run(mode.startsWith(QLatin1String("reading")) ? QStringList() : outbox,
                 mode == QLatin1String("placing-archive") ? QStringLiteral("archive") : QString(), steps);
    testing_support::EndRun(*prompter);
}

namespace {

class SuspendedRunTest : public paperless_test::PaperlessEnv {
protected:
    void SetUp() override
    {
        PaperlessEnv::SetUp();
        platform::Clock::reset();
        for (const char* sub : {"van/out", "van/in", "van/log", "van/control", "van/sent"})
            makeDir(QLatin1String(sub));
        mClient = DemoData::InstallVanClient(folder(), QStringLiteral(WEXIL_VAN_CLIENT));
        own().Execute(QStringLiteral("update consedi set VANCODE='CQFDZ/PDR'"));
        own().Execute(QStringLiteral("update vorna set PROFILE='ABCD', EDI_USERID='EDIUSER', OUT_PATH=?, IN_PATH=?, "
                                     "LOG_PATH=?, SEND_RCV=?, FILE_RES='*.xml' where rec_no=1"),
                      {path(QStringLiteral("van/out")), path(QStringLiteral("van/in")), path(QStringLiteral("van/log")),
                       mClient});
        addDeclaration(kRef, {{QStringLiteral("DECNO"), QStringLiteral("A0011691200123")},
                              {QStringLiteral("CMCODE"), QStringLiteral("CUST01")},
                              {QStringLiteral("STATUS"), QStringLiteral("O")}});
        addLine(kRef, 1, {{QStringLiteral("WEIGHT"), 1}});
        mdINIBas::WritePrivateProfileString(QStringLiteral("PAPERLESS"), QStringLiteral("HOLDERSTALESECONDS"),
                                            QString::number(kStaleSeconds),
                                            platform::ProgramFolder() + QStringLiteral("/mirkav.ini"));
        core::state().mCheckLog = QStringLiteral("Y");
        testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
    }
    void TearDown() override
    {
        testing_support::EndChild(child, path(QStringLiteral("van/client")));
        PaperlessEnv::TearDown();
    }
    void vanClient(int delayMs)
    {
        writeFile(QStringLiteral("van/client/van-client.ini"),
                  QStringLiteral("OUT_PATH=%1\r\nLOG_PATH=%2\r\nIN_PATH=%3\r\nSENT_PATH=%4\r\nRESPONSE=none\r\n"
                                 "DELAY_MS=%5\r\n")
                      .arg(path(QStringLiteral("van/out")), path(QStringLiteral("van/log")),
                           path(QStringLiteral("van/in")), path(QStringLiteral("van/sent")))
                      .arg(delayMs)
                      .toUtf8());
    }
    bool start(const char* mode)
    {
        qputenv("SUSPEND_AT", mode);
        const bool started = testing_support::StartKillChild(child, "RunToBeSuspended", folder());
        qunsetenv("SUSPEND_AT");
        return started;
    }
    // The child's next line that starts with `prefix` (waiting at most a minute).
    QString lineOf(const QString& prefix)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 60000) {
            while (child.canReadLine()) {
                const QString line = QString::fromUtf8(child.readLine()).trimmed();
                mLines << line;
                if (line.startsWith(prefix))
                    return line;
            }
            if (child.state() != QProcess::Running)
                break;
            child.waitForReadyRead(200);
        }
        return QString();
    }
    QStringList texts() const
    {
        QStringList t;
        for (const QString& line : mLines)
            if (line.startsWith(QLatin1String("text:")))
                t << line.mid(5);
        return t;
    }
    void suspend() { ASSERT_EQ(::kill(pid_t(child.processId()), SIGSTOP), 0); }
    void resume() { ASSERT_EQ(::kill(pid_t(child.processId()), SIGCONT), 0); }
    // Suspends the run at the moment its case names, not inside a beat of its heartbeat: a beat
    // caught writing its sign of life would keep the own database locked for as long as the run
    // is stopped (the more often the slower a loaded machine writes), and the other workstation
    // would rightly be told the database is busy. Resumed and stopped again until it holds nothing.
    void suspendHoldingNothing()
    {
        for (int tries = 1;; ++tries) {
            suspend();
            const int probe = lockProbe();
            if (probe == SQLITE_OK)
                return;
            ASSERT_EQ(probe, SQLITE_BUSY);
            ASSERT_LT(tries, 200) << "the run always held the database when it was stopped";
            std::printf("stopped holding the database (a beat writing); resumed and stopped again\n");
            std::fflush(stdout);
            resume();
            QThread::msleep(unsigned(10 + tries % 50));
        }
    }
    // What taking the own database for this connection alone meets at once: SQLITE_OK when no
    // other connection holds any lock on it (not even a reading one), SQLITE_BUSY otherwise.
    int lockProbe() { return testing_support::TryBegin(own().Database().databaseName(), "BEGIN EXCLUSIVE"); }
    // Waits until the suspended run's lock is stale (its heartbeat stopped with it).
    void waitStale()
    {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            const std::optional<shortdecl::HandOver::LockRow> lock = shortdecl::HandOver::ReadLock(own());
            ASSERT_TRUE(lock) << "the suspended run's lock is gone";
            if (lock->age.stale())
                return;
            ASSERT_LT(waited.elapsed(), 4 * kStaleSeconds * 1000) << "the suspended run's lock never went stale";
            QThread::msleep(50);
        }
    }
    // B, once the suspended run's lock is stale: takes it over and reads the answers waiting.
    void takeOverAndRead()
    {
        waitStale();
        if (HasFatalFailure())
            return;
        prompter->clear();
        prompter->answer(platform::mb::Yes);
        ResponseReader reader;
        ResponseReport report;
        SendRun::Steps steps;
        steps.receiveResponses = [&](SendHandOver::RunHold& hold, SendRun::Reading) {
            reader.RecvCusres_Short(1, QString(), report, hold);
            return SendRun::ResponsesRead{};
        };
        ASSERT_TRUE(SendRun::Run({}, QString(), steps).ran) << prompter->texts().join('\n').toStdString();
    }
    // What a write transaction of another connection to the own database meets at once: SQLITE_OK
    // when no other holds the write lock, SQLITE_BUSY when one does.
    int tryWrite() { return testing_support::TryWrite(own().Database().databaseName()); }
    int count(const QString& sql, const QVariantList& values = {}) { return own().Query(sql, values).Field(0).toInt(); }
    int logRows() { return count(QStringLiteral("select count(*) from tblLogSent where TRANSNO=?"), {kRef}); }
    QStringList documents(const char* sub) { return QDir(path(QLatin1String(sub))).entryList(QDir::Files); }
    // kPlaced declarations queued alone, no VAN program set (the site runs its own); their Ref. Nos.
    QStringList queueWithoutVanProgram()
    {
        own().Execute(QStringLiteral("update vorna set SEND_RCV=null where rec_no=1"));
        own().Execute(QStringLiteral("delete from short_det"));
        own().Execute(QStringLiteral("delete from short_hdr"));
        QStringList refs;
        for (int i = 1; i <= kPlaced; ++i) {
            refs << refOf(i);
            addDeclaration(refOf(i), {{QStringLiteral("DECNO"), QStringLiteral("A0011691200123")},
                                      {QStringLiteral("CMCODE"), QStringLiteral("CUST01")},
                                      {QStringLiteral("STATUS"), QStringLiteral("O")}});
            addLine(refOf(i), 1, {{QStringLiteral("WEIGHT"), 1}});
        }
        return refs;
    }

    QProcess child;
    QString mClient;
    QStringList mLines;
};

// A suspended after it handed its document to the VAN client; B takes over and records it sent;
// the user edits the declaration and queues it again; A resumes: the re-queued declaration stays
// queued with its new figures, one send-log row, the document sent once.
TEST_F(SuspendedRunTest, ARunResumedAfterATakeOverLeavesTheRequeuedDeclarationAlone)
{
    vanClient(5000);
    ASSERT_TRUE(start("van")) << child.readAllStandardError().toStdString();
    // Handed over, and the VAN client has taken the document: A waits for it.
    QElapsedTimer waited;
    waited.start();
    while (!(count(QStringLiteral("select count(*) from SEND_PENDING")) == 1 && documents("van/out").isEmpty())) {
        ASSERT_LT(waited.elapsed(), 60000) << "the run never handed its document to the VAN client";
        ASSERT_EQ(child.state(), QProcess::Running);
        QThread::msleep(20);
    }
    suspendHoldingNothing();
    if (HasFatalFailure())
        return;
    // The moment: handed over, not judged.
    ASSERT_EQ(hdr(kRef, QStringLiteral("STATUS")).toString(), QStringLiteral("O"));
    ASSERT_EQ(logRows(), 0);
    {
        const testing_support::ClientIdle idle(path(QStringLiteral("van/client")));  // the client has sent it
    }
    waitStale();
    if (HasFatalFailure())
        return;

    // B takes over and records the document sent.
    vanClient(0);
    prompter->clear();
    prompter->answer(platform::mb::Yes);
    ASSERT_TRUE(SendRun::Run({}, QString(), {}).ran) << prompter->texts().join('\n').toStdString();
    ASSERT_EQ(hdr(kRef, QStringLiteral("STATUS")).toString(), QStringLiteral("W"));
    ASSERT_EQ(logRows(), 1);
    // The user edits the declaration and queues it again.
    own().Execute(QStringLiteral("update short_det set WEIGHT=2 where TRANSNO=?"), {kRef});
    ASSERT_TRUE(shortdecl::HandOver::SetStatus(own(), kRef, QStringLiteral("W"), shortdecl::Status::Outbox).changed());

    resume();
    ASSERT_FALSE(lineOf(QStringLiteral("ended")).isEmpty()) << "the resumed run did not end";
    EXPECT_EQ(hdr(kRef, QStringLiteral("STATUS")).toString(), QStringLiteral("O")) << "the re-queued declaration moved";
    EXPECT_EQ(logRows(), 1) << "a second send-log row";
    EXPECT_EQ(documents("van/sent").size(), 1) << "sent twice: " << documents("van/sent").join(' ').toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from SEND_PENDING")), 0);
    const QStringList told = texts();
    ASSERT_FALSE(told.isEmpty());
    EXPECT_TRUE(told.last().contains(kLost)) << told.last().toStdString();
    EXPECT_TRUE(told.last().contains(kRef)) << "what became of its document: " << told.last().toStdString();
    EXPECT_FALSE(told.contains(kDone));
}

// A reading suspended after it read 11 of 12 answer files; B takes over, records all 12 and
// deletes the files; A resumes: no answer is recorded twice.
TEST_F(SuspendedRunTest, AReadingResumedAfterATakeOverRecordsNothingTwice)
{
    vanClient(0);
    own().Execute(QStringLiteral("delete from short_det"));
    own().Execute(QStringLiteral("delete from short_hdr"));
    for (int i = 1; i <= kAnswers; ++i) {
        addDeclaration(refOf(i), {{QStringLiteral("DECNO"), QStringLiteral("A0011691200123")},
                                  {QStringLiteral("CMCODE"), QStringLiteral("CUST01")},
                                  {QStringLiteral("STATUS"), QStringLiteral("W")}});
        addLine(refOf(i), 1, {{QStringLiteral("WEIGHT"), 1}});
        writeFile(QStringLiteral("van/in/answer%1.xml").arg(i, 2, 10, QLatin1Char('0')),
                  testing_support::AcceptanceDocument(refOf(i), QStringLiteral("A0011691200123")));
    }
    ASSERT_TRUE(start("reading")) << child.readAllStandardError().toStdString();
    ASSERT_EQ(lineOf(QStringLiteral("parsed")), QStringLiteral("parsed %1").arg(kAnswers - 1));
    suspendHoldingNothing();
    if (HasFatalFailure())
        return;
    // The moment: all but one read, nothing recorded.
    ASSERT_EQ(count(QStringLiteral("select count(*) from response")), 0);
    ASSERT_EQ(documents("van/in").size(), kAnswers);
    takeOverAndRead();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(count(QStringLiteral("select count(*) from response")), kAnswers);
    ASSERT_TRUE(documents("van/in").isEmpty());

    writeFile(QStringLiteral("go"), "go");
    resume();
    ASSERT_FALSE(lineOf(QStringLiteral("ended")).isEmpty()) << "the resumed run did not end";
    EXPECT_EQ(count(QStringLiteral("select count(*) from response")), kAnswers) << "answers recorded twice";
    const QStringList told = texts();
    ASSERT_FALSE(told.isEmpty());
    EXPECT_TRUE(told.last().contains(kLost)) << told.last().toStdString();
    EXPECT_FALSE(told.contains(kDone));
}

// A reading suspended once it recorded an acceptance, before it copied and deleted its file; B takes
// over, makes the file's copy and deletes it; the customer takes its copy and customs delivers the
// answer again; A resumes: it copies nothing, deletes nothing and records nothing.
TEST_F(SuspendedRunTest, AReadingResumedAfterItsRecordCopiesAndDeletesNothing)
{
    vanClient(0);
    makeDir(QStringLiteral("backup"));
    exportDb().Execute(QStringLiteral("delete from company where cmcode='CUST01'"));
    exportDb().Execute(QStringLiteral("insert into company (CMCODE, backuppath) values ('CUST01', ?)"),
                       {path(QStringLiteral("backup"))});
    own().Execute(QStringLiteral("update short_hdr set STATUS='W' where TRANSNO=?"), {kRef});
    const QByteArray answer = testing_support::AcceptanceDocument(kRef, QStringLiteral("A0011691200123"));
    writeFile(QStringLiteral("van/in/answer.xml"), answer);
    ASSERT_TRUE(start("reading-recorded")) << child.readAllStandardError().toStdString();
    ASSERT_EQ(lineOf(QStringLiteral("recorded")), QStringLiteral("recorded"));
    suspendHoldingNothing();
    if (HasFatalFailure())
        return;
    // The moment: the answer recorded, its file not yet copied or deleted.
    const auto responses = [&] { return count(QStringLiteral("select count(*) from response")); };
    ASSERT_EQ(responses(), 1);
    ASSERT_EQ(documents("van/in"), QStringList{QStringLiteral("answer.xml")});
    ASSERT_TRUE(documents("backup").isEmpty());
    takeOverAndRead();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(documents("van/in").isEmpty()) << "B deletes the file A recorded";
    ASSERT_EQ(documents("backup").size(), 1) << "B makes its copy";
    ASSERT_EQ(responses(), 1);
    for (const QString& name : documents("backup"))
        ASSERT_TRUE(QFile::remove(path(QStringLiteral("backup/")) + name));
    writeFile(QStringLiteral("van/in/answer.xml"), answer);

    writeFile(QStringLiteral("go"), "go");
    resume();
    ASSERT_FALSE(lineOf(QStringLiteral("ended")).isEmpty()) << "the resumed run did not end";
    EXPECT_EQ(documents("van/in"), QStringList{QStringLiteral("answer.xml")})
        << "the resumed reading deleted a file it did not read";
    EXPECT_TRUE(documents("backup").isEmpty()) << "the resumed reading copied a file";
    EXPECT_EQ(responses(), 1);
    EXPECT_EQ(own().Query(QStringLiteral("select STATUS from short_hdr where TRANSNO=?"), {kRef}).Field(0).toString(),
              QStringLiteral("A"));
    const QStringList told = texts();
    ASSERT_FALSE(told.isEmpty());
    EXPECT_TRUE(told.last().contains(kLost)) << told.last().toStdString();
    EXPECT_FALSE(told.contains(kDone));
}

// A suspended inside the transaction of a document it writes: B, offered the take-over, is told in
// Thai that A is still writing (no raw error) and takes nothing; A resumed ends cleanly.
TEST_F(SuspendedRunTest, ARunSuspendedInsideItsWritingIsToldAsStillWriting)
{
    vanClient(0);
    ASSERT_TRUE(start("writing")) << child.readAllStandardError().toStdString();
    ASSERT_EQ(lineOf(QStringLiteral("inside")), QStringLiteral("inside"));
    suspend();
    // The moment: inside its transaction, the database's write lock is the suspended run's.
    EXPECT_EQ(tryWrite(), SQLITE_BUSY) << "the suspended run holds no transaction";
    waitStale();
    if (HasFatalFailure())
        return;

    auto b = std::make_shared<TakeOverPrompter>();
    platform::SetPrompter(b);
    EXPECT_FALSE(SendRun::Run({kRef}, QString(), {}).ran);
    ASSERT_FALSE(b->texts.isEmpty());
    EXPECT_TRUE(b->texts.last().contains(QStringLiteral(u"ยังเขียนข้อมูลลงฐานข้อมูลอยู่"))) << b->texts.last().toStdString();
    for (const QString& text : b->texts)
        EXPECT_FALSE(text.contains(QStringLiteral("Error")) || text.contains(QStringLiteral("locked")))
            << text.toStdString();

    writeFile(QStringLiteral("go"), "go");
    resume();
    ASSERT_FALSE(lineOf(QStringLiteral("ended")).isEmpty()) << "the resumed run did not end";
    EXPECT_EQ(hdr(kRef, QStringLiteral("STATUS")).toString(), QStringLiteral("W"));
    EXPECT_EQ(logRows(), 1);
    const QStringList told = texts();
    EXPECT_TRUE(told.contains(kDone)) << told.join('\n').toStdString();
    for (const QString& text : told)
        EXPECT_FALSE(text.contains(QStringLiteral("Error"))) << text.toStdString();
}

// No VAN program here (the site runs its own). A is suspended after it put 1 of 5 documents in
// place; B takes over, puts the other 4 in place and leaves them waiting; A resumes: none of B's
// files is removed or replaced, and A changes nothing in the database.
TEST_F(SuspendedRunTest, ARunResumedAfterATakeOverRemovesNothingTheOtherPutInPlace)
{
    const QStringList refs = queueWithoutVanProgram();
    ASSERT_TRUE(start("placing")) << child.readAllStandardError().toStdString();
    ASSERT_EQ(lineOf(QStringLiteral("placed")), QStringLiteral("placed"));
    suspendHoldingNothing();
    if (HasFatalFailure())
        return;
    // The moment: 1 in place, the others whole beside their names under their marks.
    const QStringList atStop = documents("van/out");
    ASSERT_EQ(atStop.filter(QRegularExpression(QStringLiteral("\\.xml$"))).size(), 1) << atStop.join(' ').toStdString();
    ASSERT_EQ(atStop.filter(QRegularExpression(QStringLiteral("\\.xml\\.part$"))).size(), kPlaced - 1);
    ASSERT_EQ(count(QStringLiteral("select count(*) from SEND_PENDING")), kPlaced);
    waitStale();
    if (HasFatalFailure())
        return;

    // B takes over: the documents go in place and wait for the site's program.
    prompter->clear();
    prompter->answer(platform::mb::Yes);
    ASSERT_TRUE(SendRun::Run(refs, QString(), {}).ran) << prompter->texts().join('\n').toStdString();
    const auto snapshot = [&] {
        QStringList state;
        for (const QString& name : documents("van/out"))
            state << name + QLatin1Char('=') + QString::number(qHash(readFile(QStringLiteral("van/out/") + name)));
        for (platform::Recordset rs = own().Query(QStringLiteral("select TRANSNO,FILENAME,STATE,OUTPATH from "
                                                                 "SEND_PENDING order by TRANSNO"));
             !rs.IsEOF(); rs.MoveNext())
            state << QStringLiteral("mark %1 %2 %3 %4")
                         .arg(rs.Field(0).toString(), rs.Field(1).toString(), rs.Field(2).toString(),
                              rs.Field(3).toString());
        for (platform::Recordset rs =
                 own().Query(QStringLiteral("select TRANSNO,STATUS from short_hdr order by TRANSNO"));
             !rs.IsEOF(); rs.MoveNext())
            state << QStringLiteral("status %1 %2").arg(rs.Field(0).toString(), rs.Field(1).toString());
        return state;
    };
    const QStringList afterB = snapshot();
    ASSERT_EQ(documents("van/out").filter(QRegularExpression(QStringLiteral("\\.xml$"))).size(), kPlaced)
        << afterB.join('\n').toStdString();
    ASSERT_EQ(count(QStringLiteral("select count(*) from SEND_PENDING where STATE='W'")), kPlaced);

    writeFile(QStringLiteral("go"), "go");
    resume();
    ASSERT_FALSE(lineOf(QStringLiteral("ended")).isEmpty()) << "the resumed run did not end";
    EXPECT_EQ(snapshot(), afterB) << "the resumed run changed what the other workstation left";
    const QStringList told = texts();
    ASSERT_FALSE(told.isEmpty());
    EXPECT_TRUE(told.last().contains(kLost)) << told.last().toStdString();
    EXPECT_FALSE(told.contains(kDone));
}

// A is suspended after it put 1 of 5 documents in place with its archive copy; the VAN program the
// site runs takes that document; B takes over and leaves the others waiting; A resumes: it copies
// nothing into the archive folder, removes nothing, and tells no failure of a copy it had no
// business making.
TEST_F(SuspendedRunTest, ARunResumedAfterATakeOverCopiesAndRemovesNothing)
{
    const QStringList refs = queueWithoutVanProgram();
    makeDir(QStringLiteral("archive"));
    exportDb().Execute(QStringLiteral("delete from company where cmcode='CUST01'"));
    exportDb().Execute(QStringLiteral("insert into company (CMCODE, pathxml) values ('CUST01', ?)"),
                       {path(QStringLiteral("archive"))});
    ASSERT_TRUE(start("placing-archive")) << child.readAllStandardError().toStdString();
    ASSERT_EQ(lineOf(QStringLiteral("placed")), QStringLiteral("placed"));
    suspendHoldingNothing();
    if (HasFatalFailure())
        return;
    // The VAN program takes the document A put in place.
    const QStringList placed = documents("van/out").filter(QRegularExpression(QStringLiteral("\\.xml$")));
    ASSERT_EQ(placed.size(), 1) << documents("van/out").join(' ').toStdString();
    ASSERT_TRUE(QFile::rename(path(QStringLiteral("van/out/")) + placed.first(),
                              path(QStringLiteral("van/sent/")) + placed.first()));
    waitStale();
    if (HasFatalFailure())
        return;

    prompter->clear();
    prompter->answer(platform::mb::Yes);
    ASSERT_TRUE(SendRun::Run(refs, QString(), {}).ran) << prompter->texts().join('\n').toStdString();
    const auto files = [&](const char* sub) {
        QStringList state;
        for (const QString& name : documents(sub))
            state << name + QLatin1Char('=')
                         + QString::number(qHash(readFile(QLatin1String(sub) + QLatin1Char('/') + name)));
        return state;
    };
    const QStringList archiveAfterB = files("archive"), outAfterB = files("van/out");
    ASSERT_EQ(outAfterB.size(), kPlaced - 1);

    writeFile(QStringLiteral("go"), "go");
    resume();
    ASSERT_FALSE(lineOf(QStringLiteral("ended")).isEmpty()) << "the resumed run did not end";
    EXPECT_EQ(files("archive"), archiveAfterB) << "the resumed run copied into the archive folder";
    EXPECT_EQ(files("van/out"), outAfterB) << "the resumed run changed the out folder";
    const QStringList told = texts();
    ASSERT_FALSE(told.isEmpty());
    for (const QString& text : told)
        EXPECT_FALSE(text.contains(QStringLiteral(u"มีปัญหา บันทึกไฟล์"))) << text.toStdString();
    EXPECT_TRUE(told.last().contains(kLost)) << told.last().toStdString();
    EXPECT_FALSE(told.contains(kDone));
}

}  // namespace

#endif  // Q_OS_UNIX
