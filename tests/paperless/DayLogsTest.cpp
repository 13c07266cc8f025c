// The send run judges a document by every day log the VAN program may have written about it, from
// its hand-over to the moment of judging: a run across midnight and a workstation whose clock is
// some minutes off hand a declaration over once. A document the program took and no log names yet
// stays handed over until its log tells; one the log names as failed is told, whether or not the
// site's own program left it in the out folder. A document a run puts in place is judged only by
// what the logs say after it went there.
#include "paperless/PaperlessFixture.h"
#include "core/ProgramState.h"
#include "decl/HandOver.h"
#include "decl/SentDocuments.h"
#include "paperless/DocumentFile.h"
#include "paperless/SendHandOver.h"
#include "paperless/ShortDocument.h"
#include "paperless/OutboxRows.h"
#include "paperless/SendRun.h"
#include "paperless/SendTexts.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

using paperless_test::refOf;

const QDate kDay(2026, 12, 12);
const QString kDone = QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว");

QString dayName(const QDate& day) { return day.toString(QStringLiteral("yyyyMMdd")); }

class DayLogsTest : public paperless_test::PaperlessEnv {
protected:
    void SetUp() override
    {
        PaperlessEnv::SetUp();
        useStandInVan(QStringLiteral(WEXIL_VAN_CLIENT), QString());
        core::state().mCheckLog = QStringLiteral("Y");
        for (int i = 1; i <= 9; ++i) {
            const QString ref = refOf(i);
            addDeclaration(ref, {{QStringLiteral("DECNO"), QStringLiteral("A0011691200123")},
                                 {QStringLiteral("CMCODE"), QStringLiteral("CUST01")}});
            addLine(ref, 1, {{QStringLiteral("WEIGHT"), 1}});
        }
    }
    // The stand-in VAN program's settings for the next run: it logs under `logDay`.
    void setClient(const QDate& logDay, const QString& extra = QString())
    {
        writeFile(QStringLiteral("van/client/van-client.ini"),
                  QStringLiteral("OUT_PATH=%1\r\nLOG_PATH=%2\r\nIN_PATH=%3\r\nSENT_PATH=%4\r\nLOG_DATE=%5\r\n%6")
                      .arg(path(QStringLiteral("van/out")), path(QStringLiteral("van/log")),
                           path(QStringLiteral("van/in")), path(QStringLiteral("van/sent")), dayName(logDay), extra)
                      .toUtf8());
    }
    // No VAN program here: the site runs its own.
    void siteProgram() { own().Execute(QStringLiteral("update vorna set SEND_RCV=NULL where rec_no=1")); }
    void run(const QStringList& outbox, const SendRun::Steps& steps = {})
    {
        result = SendRun::Run(outbox, QString(), steps);
    }
    // The documents of a Ref. No. in a folder of the VAN.
    QStringList docs(const char* sub, const QString& ref)
    {
        return filesIn(QLatin1String(sub), QStringLiteral("ebxml_SHORTDCL_") + ref + QStringLiteral("_*"));
    }
    // The site's program takes a document from the out folder (moves it).
    void take(const QString& doc)
    {
        ASSERT_TRUE(QFile::rename(path(QStringLiteral("van/out/")) + doc, path(QStringLiteral("van/sent/")) + doc));
    }
    // A VAN program logs a step of a document in the day log of a day.
    void log(const QDate& day, const QString& step, const QString& doc, const QString& result)
    {
        const QString name = QStringLiteral("van/log/") + dayName(day) + QStringLiteral(".log");
        QByteArray bytes = QFile::exists(path(name)) ? readFile(name) : QByteArray();
        bytes += (QStringLiteral("10:30:00 - ") + step + QLatin1Char(' ') + doc + QLatin1Char(' ') + result
                  + QStringLiteral("\r\n"))
                     .toUtf8();
        writeFile(name, bytes);
    }
    QString status(const QString& ref) { return hdr(ref, QStringLiteral("STATUS")).toString(); }
    int logRows(const QString& ref)
    {
        return own().Query(QStringLiteral("select count(*) from tblLogSent where transno=?"), {ref}).Field(0).toInt();
    }
    QString mark(const QString& ref)
    {
        const platform::Recordset rs =
            own().Query(QStringLiteral("select STATE from SEND_PENDING where TRANSNO=?"), {ref});
        return rs.IsEOF() ? QStringLiteral("<none>") : rs.Field(0).toString();
    }
    bool takenInList(const QString& ref)
    {
        for (const OutboxRows::Row& row : OutboxRows::Queued(own()))
            if (row.transno == ref)
                return row.taken;
        ADD_FAILURE() << ref.toStdString() << " not in the Outbox list";
        return false;
    }

    SendRun::RunResult result;
};

// The VAN program logs the document under another day than the one the run started on: a run
// across midnight, a workstation clock some minutes behind or ahead of the VAN program's, a clock
// set back by days while the run works. The
// declaration is settled as sent by that log, and the next Send/Receive sends nothing again.
TEST_F(DayLogsTest, ARunAcrossMidnightOrWithAClockOffIsSentOnceAndSettledAsSent)
{
    struct Case {
        const char* what;
        QDateTime start;      // this workstation's clock when Send/Receive is pressed
        QDateTime atProgram;  // ... when the VAN program runs (invalid: unchanged)
        QDate logDay;         // the VAN program's day
    };
    const Case cases[] = {
        {"a run across midnight", QDateTime(kDay, QTime(23, 59, 50)), QDateTime(kDay.addDays(1), QTime(0, 0, 5)),
         kDay.addDays(1)},
        {"this workstation 15 minutes behind", QDateTime(kDay, QTime(23, 50, 0)), QDateTime(), kDay.addDays(1)},
        {"this workstation 15 minutes ahead", QDateTime(kDay.addDays(1), QTime(0, 5, 0)), QDateTime(), kDay},
        // A clock two days ahead set right while the run works (the time server reached once the
        // network is up): the VAN program logs under the day the clock says now.
        {"this workstation's clock set back two days during the run", QDateTime(kDay.addDays(2), QTime(10, 0, 0)),
         QDateTime(kDay, QTime(10, 0, 5)), kDay},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString ref = refOf(++n);
        platform::Clock::set(c.start);
        setClient(c.logDay);
        SendRun::Steps steps;
        steps.progress = [&](int, int total) {
            if (total == 0 && c.atProgram.isValid())
                platform::Clock::set(c.atProgram);
        };
        prompter->clear();
        run({ref}, steps);
        EXPECT_EQ(status(ref), QStringLiteral("W"));
        EXPECT_EQ(hdr(ref, QStringLiteral("SENDDATE")).toDateTime(), QDateTime(c.start.date(), QTime(0, 0)));
        EXPECT_EQ(logRows(ref), 1);
        EXPECT_EQ(mark(ref), QStringLiteral("<none>"));
        EXPECT_EQ(prompter->texts(), QStringList{kDone}) << "no missing log told";
        EXPECT_EQ(docs("van/sent", ref).size(), 1);

        platform::Clock::set(c.start.addSecs(60));
        run({ref});
        EXPECT_EQ(result.sentMeanwhile, 1);
        EXPECT_EQ(docs("van/sent", ref).size(), 1) << "handed to the VAN once";
        EXPECT_EQ(logRows(ref), 1);
    }
}

// The VAN program took the document but its log names it only later (here: the next day). The
// declaration stays handed over, the user is told, the next Send/Receive sends the rest but not it
// again, and the run after its log appeared settles it as sent.
TEST_F(DayLogsTest, ATakenDocumentWhoseLogIsLateStaysHandedOverUntilItsLogTells)
{
    const QString ref = refOf(1), other = refOf(2);
    setClient(kDay, QStringLiteral("MODE=no-log\r\n"));
    run({ref});
    const QStringList taken = docs("van/sent", ref);
    ASSERT_EQ(taken.size(), 1);
    EXPECT_EQ(status(ref), QStringLiteral("O"));
    EXPECT_EQ(mark(ref), QStringLiteral("U")) << "the program ended and every day log was read";
    EXPECT_TRUE(docs("van/out", ref).isEmpty());
    // No day log at all: not done; the end says so, and what became of the document.
    EXPECT_TRUE(prompter->lastText().startsWith(
        QStringLiteral(u"ไม่พบ Log file ของ VAN จึงตรวจผลการส่งเอกสาร 1 ฉบับไม่ได้ : ") + ref))
        << prompter->lastText().toStdString();
    EXPECT_TRUE(prompter->lastText().endsWith(QStringLiteral("\r\n") + SendRun::TakenText({ref}, {ref})));
    EXPECT_TRUE(takenInList(ref));
    const std::optional<shortdecl::HandOver::Sender> held = shortdecl::HandOver::HeldBy(own(), ref);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->takenFile, taken.first()) << "a change is refused: the VAN program has it";

    setClient(kDay);
    prompter->clear();
    run({ref, other});
    EXPECT_EQ(docs("van/sent", ref), taken) << "not handed over again";
    EXPECT_EQ(status(ref), QStringLiteral("O"));
    EXPECT_EQ(status(other), QStringLiteral("W"));
    EXPECT_EQ(mark(ref), QStringLiteral("U"));
    EXPECT_EQ(prompter->texts(), QStringList{kDone + QStringLiteral("\r\n") + SendRun::TakenText({ref}, {ref})});

    platform::Clock::set(QDateTime(kDay.addDays(1), QTime(9, 0)));
    log(kDay.addDays(1), QStringLiteral("SendFile"), taken.first(), QStringLiteral("Success"));
    prompter->clear();
    run({ref});
    EXPECT_EQ(status(ref), QStringLiteral("W"));
    EXPECT_EQ(hdr(ref, QStringLiteral("SENDTIME")).toString(), QStringLiteral("10:30:15")) << "its hand-over's";
    EXPECT_EQ(logRows(ref), 1);
    EXPECT_EQ(mark(ref), QStringLiteral("<none>"));
    EXPECT_EQ(docs("van/sent", ref), taken);
    EXPECT_EQ(prompter->texts(), QStringList{kDone});
}

// A taken document that customs answered before its log told (the response reader moved its status
// on) was sent: the next run settles its hand-over instead of holding the declaration for a log.
TEST_F(DayLogsTest, ATakenDocumentAnsweredBeforeItsLogToldIsSettled)
{
    const QString ref = refOf(1);
    setClient(kDay, QStringLiteral("MODE=no-log\r\n"));
    run({ref});
    ASSERT_EQ(mark(ref), QStringLiteral("U"));
    own().Execute(QStringLiteral("update short_hdr set STATUS='A' where TRANSNO=?"), {ref});
    prompter->clear();
    run({});
    EXPECT_EQ(mark(ref), QStringLiteral("<none>"));
    EXPECT_EQ(status(ref), QStringLiteral("A"));
    EXPECT_FALSE(shortdecl::HandOver::HeldBy(own(), ref));
    EXPECT_EQ(prompter->lastText(), kDone);
}

// No VAN program: the site's program logs a step of a document as failed, and may leave the
// document in the out folder. The failure is told with what to do, the document is taken back and
// the declaration is free to be sent again.
TEST_F(DayLogsTest, AFailureTheSitesProgramLogsIsToldWhetherOrNotItLeftTheDocument)
{
    struct Case {
        const char* step;
        bool left;  // the document stays in the out folder
        QString told;
    };
    const QString sendFailed = QStringLiteral(u"การส่งไฟล์ล้มเหลวให้ทำการส่ง Ref No. %1 อีกครั้ง");
    const Case cases[] = {
        {"SendFile", true, sendFailed},
        {"SendFile", false, sendFailed},
        {"Sign file", true, QStringLiteral(u"การลงลายเซ็นต์ล้มเหลว ให้ทำการส่ง Ref No. %1 อีกครั้ง")},
        {"Compressed", true,
         QStringLiteral(u"การบีบอัดไฟล์ล้มเหลว ให้ตรวจสอบโปรแกรมสำหรับ บีบอัดไฟล์ แล้วทำการส่ง Ref No. %1 อีกครั้ง")},
    };
    siteProgram();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << (c.left ? ", left" : ", taken"));
        const QString ref = refOf(++n);
        run({ref});
        const QStringList waiting = docs("van/out", ref);
        ASSERT_EQ(waiting.size(), 1);
        if (!c.left)
            take(waiting.first());
        log(kDay, QLatin1String(c.step), waiting.first(), QStringLiteral("Failed"));

        prompter->clear();
        run({ref});
        ASSERT_EQ(prompter->prompts.size(), 2);
        EXPECT_EQ(prompter->prompts[0].text, QStringLiteral(u"มีปัญหาที่ ref.no. ดังนี้\r\n") + c.told.arg(ref));
        EXPECT_EQ(prompter->prompts[0].icon(), platform::mb::Critical);
        // Nothing waits, and the declaration it was to send did not go: the end names it.
        EXPECT_TRUE(prompter->prompts[1].text.startsWith(
            QStringLiteral(u"Log ของ VAN แจ้งว่าส่งเอกสาร 1 ฉบับไม่สำเร็จ (ตามที่แจ้งไว้) รายการยังอยู่ใน Outbox : ") + ref))
            << prompter->prompts[1].text.toStdString();
        EXPECT_FALSE(prompter->prompts[1].text.contains(QStringLiteral(u"รอโปรแกรมส่งข้อมูลของ VAN"))) << "nothing waits";
        EXPECT_TRUE(docs("van/out", ref).isEmpty()) << "taken back, nothing put aside is left";
        EXPECT_EQ(mark(ref), QStringLiteral("<none>"));
        EXPECT_FALSE(shortdecl::HandOver::HeldBy(own(), ref));
        EXPECT_EQ(status(ref), QStringLiteral("O"));

        // Sent again by the next press: a new document waits.
        platform::Clock::set(platform::Clock::now().addSecs(1));
        prompter->clear();
        run({ref});
        EXPECT_EQ(docs("van/out", ref).size(), 1);
        EXPECT_NE(docs("van/out", ref), waiting);
        EXPECT_EQ(mark(ref), QStringLiteral("W"));
        // Withdrawn for the next case.
        const shortdecl::HandOver::Change change =
            shortdecl::HandOver::SetStatus(own(), ref, QStringLiteral("O"), shortdecl::Status::NotSent);
        ASSERT_TRUE(change.changed()) << shortdecl::HandOver::ChangeText(ref, change).toStdString();
    }
}

// No VAN program: the site's program took a document and will log it under the next day. Until its
// log tells, the run counts it as taken (not as waiting, not as sent) and the Outbox list shows it
// as taken, not as ready to send; the next day's log settles it.
TEST_F(DayLogsTest, ADocumentTakenWhoseLogComesTheNextDayIsCountedAndListedAsTaken)
{
    const QString ref = refOf(1), other = refOf(2);
    siteProgram();
    run({ref});
    const QStringList taken = docs("van/out", ref);
    ASSERT_EQ(taken.size(), 1);
    EXPECT_FALSE(takenInList(ref)) << "waiting, not taken";
    take(taken.first());
    EXPECT_TRUE(takenInList(ref));

    prompter->clear();
    run({ref, other});
    EXPECT_EQ(prompter->texts(),
              QStringList{kDone + QStringLiteral(u"\r\nมีเอกสาร 1 ฉบับรอโปรแกรมส่งข้อมูลของ VAN รับไปจาก Outbound\r\n")
                          + SendRun::TakenText({ref})});
    EXPECT_TRUE(takenInList(ref));
    EXPECT_FALSE(takenInList(other));
    EXPECT_EQ(status(ref), QStringLiteral("O"));
    EXPECT_EQ(docs("van/out", ref), QStringList()) << "not written again";

    platform::Clock::set(QDateTime(kDay.addDays(1), QTime(8, 0)));
    log(kDay.addDays(1), QStringLiteral("SendFile"), taken.first(), QStringLiteral("Success"));
    prompter->clear();
    run({ref});
    EXPECT_EQ(status(ref), QStringLiteral("W"));
    EXPECT_EQ(logRows(ref), 1);
    EXPECT_EQ(prompter->texts(),
              QStringList{kDone + QStringLiteral(u"\r\nมีเอกสาร 1 ฉบับรอโปรแกรมส่งข้อมูลของ VAN รับไปจาก Outbound")});
}

// A document the VAN program took that no day log ever names (a log deleted or rotated, a VAN clock
// days off) can be released by the user, but only once every day log the program may have used was
// read without a word about it: with the site's own program, by a run after the one that found it
// taken; with the configured one, once it has ended. The release is refused while a send run holds
// the lock or when the row is no longer as the window showed it, and is recorded with the
// workstation and the user. A lock a stopped run left refuses it too, and the user is told what
// frees it (a Send/Receive that takes that run over), not to wait for it.
TEST_F(DayLogsTest, ATakenDocumentNoLogNamesIsReleasedByTheUserOnlyOnceItsLogsWereRead)
{
    namespace ho = shortdecl::HandOver;
    const auto release = [&](const QString& ref, const QString& file) {
        return ho::ReleaseTaken(own(), ref, file, QStringLiteral("CLERK")).outcome;
    };
    const auto releasable = [&](const QString& ref) {
        for (const OutboxRows::Row& row : OutboxRows::Queued(own()))
            if (row.transno == ref)
                return row.releasable;
        return false;
    };
    const QString ref = refOf(1), other = refOf(2);
    siteProgram();
    run({ref});
    const QStringList doc = docs("van/out", ref);
    ASSERT_EQ(doc.size(), 1);
    EXPECT_EQ(release(ref, doc.first()), ho::Release::Outcome::NotYet) << "waiting in the out folder";
    take(doc.first());
    EXPECT_EQ(release(ref, doc.first()), ho::Release::Outcome::NotYet) << "no run has read its logs";
    run({});
    EXPECT_EQ(mark(ref), QStringLiteral("T"));
    EXPECT_EQ(release(ref, doc.first()), ho::Release::Outcome::NotYet) << "the site's program may log it yet";
    EXPECT_FALSE(releasable(ref));
    EXPECT_FALSE(ho::HeldBy(own(), ref)->releasable);
    prompter->clear();
    run({});
    EXPECT_EQ(mark(ref), QStringLiteral("U"));
    EXPECT_EQ(prompter->lastText(), kDone + QStringLiteral("\r\n") + SendRun::TakenText({ref}, {ref}));
    EXPECT_TRUE(releasable(ref));
    EXPECT_TRUE(ho::HeldBy(own(), ref)->releasable);

    // Not as the window showed it: another document name.
    EXPECT_EQ(release(ref, doc.first() + QStringLiteral("x")), ho::Release::Outcome::NotYet);
    // A send run holds the lock.
    own().Execute(
        QStringLiteral("insert into SEND_LOCK (LOCKNAME,WORKSTATION,PID,RUNID) values ('SEND','OTHERPC',1,'r')"));
    const ho::Release running = ho::ReleaseTaken(own(), ref, doc.first(), QStringLiteral("CLERK"));
    EXPECT_EQ(running.outcome, ho::Release::Outcome::Running);
    EXPECT_EQ(running.workstation, QStringLiteral("OTHERPC"));
    EXPECT_TRUE(ho::ReleaseText(ref, running).contains(QStringLiteral("OTHERPC")));
    own().Execute(QStringLiteral("delete from SEND_LOCK"));
    EXPECT_EQ(mark(ref), QStringLiteral("U"));
    // A run of this workstation that stopped without releasing the lock: its process is gone.
    ASSERT_NO_FATAL_FAILURE(leaveDeadRun());
    const ho::Release stopped = ho::ReleaseTaken(own(), ref, doc.first(), QStringLiteral("CLERK"));
    EXPECT_EQ(stopped.outcome, ho::Release::Outcome::Stopped);
    const QString told = ho::ReleaseText(ref, stopped);
    EXPECT_TRUE(told.contains(QStringLiteral(u"การส่งข้อมูลจากเครื่องนี้ หยุดไป"))) << told.toStdString();
    EXPECT_FALSE(told.contains(ho::Workstation())) << "this workstation named as another: " << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral(u"กรุณากด ส่ง/รับ ข้อมูล ที่เครื่องนี้"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral(u"กรุณารอ"))) << "told to wait for a run that never ends";
    own().Execute(QStringLiteral("delete from SEND_LOCK"));
    EXPECT_EQ(mark(ref), QStringLiteral("U"));

    EXPECT_EQ(release(ref, doc.first()), ho::Release::Outcome::Released);
    EXPECT_EQ(mark(ref), QStringLiteral("<none>"));
    EXPECT_FALSE(ho::HeldBy(own(), ref));
    EXPECT_EQ(status(ref), QStringLiteral("O")) << "in the Outbox again";
    const platform::Recordset logged =
        own().Query(QStringLiteral("select DESCR,USERNAME from LOG1 where TRANSNO=?"), {ref});
    ASSERT_FALSE(logged.IsEOF());
    EXPECT_TRUE(logged.Field(0).toString().contains(doc.first()));
    EXPECT_TRUE(logged.Field(0).toString().contains(ho::Workstation()));
    EXPECT_EQ(logged.Field(1).toString(), QStringLiteral("CLERK"));
    EXPECT_EQ(release(ref, doc.first()), ho::Release::Outcome::NotYet) << "released once";

    // The configured program: once it has ended, every log was read.
    own().Execute(QStringLiteral("update vorna set SEND_RCV=? where rec_no=1"),
                  {path(QStringLiteral("van/client/")) + QFileInfo(QStringLiteral(WEXIL_VAN_CLIENT)).fileName()});
    setClient(kDay, QStringLiteral("MODE=no-log\r\n"));
    run({other});
    const QStringList otherDoc = docs("van/sent", other);
    ASSERT_EQ(otherDoc.size(), 1);
    EXPECT_EQ(mark(other), QStringLiteral("U"));
    EXPECT_EQ(release(other, otherDoc.first()), ho::Release::Outcome::Released);
    EXPECT_EQ(status(other), QStringLiteral("O"));
}

// A run stopped before it put a document in place, and a file of another lies or went under its
// name: one the VAN program logged as failed, or an empty one still there (both what an earlier
// version of this program left while it put a document in place). The next run does not put the
// document there under that name, where the site's program would take it at once and the run
// would judge it by the line of the other file, nor replaces or removes the other file: it tells
// that the document never left, nothing failed, and a later press sends the declaration once.
TEST_F(DayLogsTest, ADocumentPutInPlaceIsJudgedOnlyByWhatTheLogsSayAfterwards)
{
    struct Case {
        const char* what;
        bool logged;  // the VAN program logged a file of the name as failed
        bool there;   // an empty file lies under the name
    };
    const Case cases[] = {
        {"a file of the name logged as failed", true, false},
        {"an empty file under the name", false, true},
    };
    siteProgram();
    // The site's program takes every document the moment it is there.
    DocumentFile::SetPlacingHook([&](const char* step, const QString& target) {
        if (qstrcmp(step, "placed") == 0)
            take(QFileInfo(target).fileName());
    });
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString ref = refOf(++n);
        const QDateTime stamp = platform::Clock::now();
        const QString logName = QStringLiteral("van/log/") + dayName(stamp.date()) + QStringLiteral(".log");
        const ShortDocument::Result written =
            ShortDocument::Write(own(), path(QStringLiteral("van/out")), ref, std::nullopt, false, stamp, false);
        ASSERT_EQ(written.outcome, ShortDocument::Result::Written);
        SendHandOver::AddPending(own(),
                                 {ref, written.fileName, QDateTime(stamp.date(), QTime(0, 0)),
                                  QStringLiteral("10:30:15"), dayName(stamp.date()), QString(), written.fileName});
        SentDocuments::Keep(own(), ref, written.fileName, stamp);
        if (c.logged)
            log(stamp.date(), QStringLiteral("SendFile"), written.fileName, QStringLiteral("Failed"));
        if (c.there)
            writeFile(QStringLiteral("van/out/") + written.fileName, QByteArray());
        QStringList told;
        for (int press = 1; press <= 4 && status(ref) != QLatin1String("W"); ++press) {
            platform::Clock::set(platform::Clock::now().addSecs(1));
            prompter->clear();
            run({ref});
            told += prompter->texts();
            // The site's program logs what it sent.
            for (const QString& doc : docs("van/sent", ref))
                if (!(QFile::exists(path(logName)) ? readFile(logName) : QByteArray()).contains(doc.toUtf8()))
                    log(stamp.date(), QStringLiteral("SendFile"), doc, QStringLiteral("Success"));
        }
        const QString all = told.join(QLatin1Char('\n'));
        EXPECT_FALSE(all.contains(QStringLiteral(u"การส่งไฟล์ล้มเหลว"))) << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral(u"เอกสารนี้ไม่ได้ถูกส่ง"))) << "told it never left: " << all.toStdString();
        EXPECT_EQ(docs("van/sent", ref).size(), 1) << "handed to the VAN program once";
        EXPECT_FALSE(docs("van/sent", ref).contains(written.fileName)) << "not under the other file's name";
        EXPECT_EQ(status(ref), QStringLiteral("W"));
        EXPECT_EQ(logRows(ref), 1);
        EXPECT_EQ(mark(ref), QStringLiteral("<none>"));
        EXPECT_EQ(docs("van/out", ref), c.there ? QStringList{written.fileName} : QStringList())
            << "the other file stays as it is, nothing of the document is left";
        if (c.there) {
            EXPECT_EQ(readFile(QStringLiteral("van/out/") + written.fileName), QByteArray());
        }
    }
    DocumentFile::SetPlacingHook({});
}

}  // namespace
