// The send run: log judging, profile screening, folder refusals, and whole runs with the stand-in
// VAN client program.
#include "paperless/PaperlessFixture.h"
#include "core/ProgramState.h"
#include "core/mdINIBas.h"
#include "decl/HandOver.h"
#include "decl/SentDocuments.h"
#include "paperless/OutboxRows.h"
#include "paperless/SendHandOver.h"
#include "paperless/SendChecks.h"
#include "paperless/SendLogs.h"
#include "paperless/SendRun.h"
#include "paperless/SendTexts.h"
#include "paperless/UnitOfWork.h"
#include "decl/UnreadFigures.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/WriteCheck.h"
#include "schema/DemoData.h"
#include "schema/UpgradeSteps.h"
#include "support/SilentLock.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

using paperless_test::PaperlessEnv;
using SendRun::WrittenDoc;

const QString kDoc1 = QStringLiteral("ebxml_SHORTDCL_ABCD000000001_20261212103015.xml");
const QString kDoc2 = QStringLiteral("ebxml_SHORTDCL_ABCD000000002_20261212103015.xml");

QString line(const QString& step, const QString& doc, const QString& result)
{
    return QStringLiteral("10:30:00 - ") + step + QLatin1Char(' ') + doc + QLatin1Char(' ') + result;
}

// ---- log judging ---------------------------------------------------------------------------

TEST(JudgeLog, TableOfLogs)
{
    const QString sendFail1 = QStringLiteral(u"การส่งไฟล์ล้มเหลวให้ทำการส่ง Ref No. ABCD000000001 อีกครั้ง");
    struct Case {
        const char* what;
        QStringList lines;
        bool sent1, sent2;
        QString failures;
    };
    const Case cases[] = {
        {"both sent",
         {line("Sign file ", kDoc1, "Success"), line("SendFile", kDoc1, "Success"), line("SendFile", kDoc2, "Success")},
         true,
         true,
         QString()},
        {"no line", {}, false, false, QString()},
        {"failed then sent",
         {line("SendFile", kDoc1, "Failed"), line("SendFile", kDoc1, "Success")},
         true,
         false,
         sendFail1},
        {"sign and compress failures",
         {line("Sign file ", kDoc1, "Failed"), line("Compressed", kDoc2, "Failed")},
         false,
         false,
         QStringLiteral(u"การลงลายเซ็นต์ล้มเหลว ให้ทำการส่ง Ref No. ABCD000000001 อีกครั้ง\r\n"
                        u"การบีบอัดไฟล์ล้มเหลว ให้ตรวจสอบโปรแกรมสำหรับ บีบอัดไฟล์ แล้วทำการส่ง Ref No. ABCD000000002 อีกครั้ง")},
        {"two failures name one document twice",
         {line("SendFile", kDoc1, "Failed"), line("SendFile", kDoc1, "Failed")},
         false,
         false,
         sendFail1 + QStringLiteral("\r\n") + sendFail1},
        {"case counts",
         {line("sendfile", kDoc1, "Success"), line("SendFile", kDoc2.toUpper(), "Success")},
         false,
         false,
         QString()},
        {"step not at character 12",
         {QStringLiteral("10:30 - SendFile ") + kDoc1 + QStringLiteral(" Success")},
         false,
         false,
         QString()},
        {"sent stays sent",
         {line("SendFile", kDoc1, "Success"), line("SendFile", kDoc1, "Failed")},
         true,
         false,
         sendFail1},
        {"other steps and endings",
         {line("Connect", kDoc1, "Failed"), line("SendFile", kDoc1, "Pending")},
         false,
         false,
         QString()},
    };
    for (const Case& c : cases) {
        QVector<WrittenDoc> docs{{QStringLiteral("ABCD000000001"), kDoc1, {}, {}, false},
                                 {QStringLiteral("ABCD000000002"), kDoc2, {}, {}, false}};
        EXPECT_EQ(SendRun::JudgeLog(c.lines, docs), c.failures) << c.what;
        EXPECT_EQ(docs[0].sent, c.sent1) << c.what;
        EXPECT_EQ(docs[1].sent, c.sent2) << c.what;
        // A document is failed when a failure names it.
        EXPECT_EQ(docs[0].failed, c.failures.contains(QStringLiteral("ABCD000000001"))) << c.what;
        EXPECT_EQ(docs[1].failed, c.failures.contains(QStringLiteral("ABCD000000002"))) << c.what;
    }
}

TEST(JudgeLog, SendLogRowsCountEverySendFileLineWithoutCase)
{
    const QVector<WrittenDoc> docs{{QStringLiteral("ABCD000000001"), kDoc1, {}, {}, false},
                                   {QStringLiteral("ABCD000000002"), kDoc2, {}, {}, false}};
    const QStringList lines{line("Sign file ", kDoc1, "Success"), line("SendFile", kDoc1, "Failed"),
                            QStringLiteral("x sendfile ") + kDoc1.toUpper() + QStringLiteral(" Success")};
    const QHash<QString, int> counts = SendRun::SendFileLineCounts(lines, docs);
    EXPECT_EQ(counts.value(kDoc1.toLower()), 2);
    EXPECT_EQ(counts.value(kDoc2.toLower()), 0);
}

TEST(ProfileScreening, ForeignRefNosInOrder)
{
    const QStringList outbox{QStringLiteral("ABCD000000001"), QStringLiteral("XYZW000000001"),
                             QStringLiteral("abcd000000002"), QStringLiteral("ABCD000000003")};
    EXPECT_EQ(SendRun::ForeignRefNos(outbox, QStringLiteral("ABCD")),
              (QStringList{QStringLiteral("XYZW000000001"), QStringLiteral("abcd000000002")}));
    EXPECT_EQ(SendRun::ForeignRefNos(outbox, QStringLiteral("ABC")).size(), 4);
}

// ---- whole runs ----------------------------------------------------------------------------

class SendRunTest : public PaperlessEnv {
protected:
    void SetUp() override
    {
        PaperlessEnv::SetUp();
        for (const char* sub : {"van/out", "van/in", "van/log", "van/control"})
            makeDir(QLatin1String(sub));
        mClient = DemoData::InstallVanClient(folder(), QStringLiteral(WEXIL_VAN_CLIENT));
        setClient({});
        own().Execute(QStringLiteral("update consedi set VANCODE='CQFDZ/PDR'"));
        own().Execute(QStringLiteral("update vorna set PROFILE='ABCD', EDI_USERID='EDIUSER', OUT_PATH=?, IN_PATH=?, "
                                     "LOG_PATH=?, CONTROLPATH=?, SEND_RCV=? where rec_no=1"),
                      {path(QStringLiteral("van/out")), path(QStringLiteral("van/in")), path(QStringLiteral("van/log")),
                       path(QStringLiteral("van/control")), mClient});
        core::state().mCheckLog = QStringLiteral("Y");
        testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
        for (const char* ref : {"ABCD000000001", "ABCD000000002"}) {
            addDeclaration(QLatin1String(ref), {{QStringLiteral("DECNO"), QStringLiteral("A0011691200123")},
                                                {QStringLiteral("CMCODE"), QStringLiteral("CUST01")}});
            addLine(QLatin1String(ref), 1, {{QStringLiteral("WEIGHT"), 1}});
        }
    }
    // The stand-in's settings for the next run, over the test's folders and day.
    void setClient(const QStringList& extra)
    {
        QStringList lines{QStringLiteral("OUT_PATH=") + path(QStringLiteral("van/out")),
                          QStringLiteral("LOG_PATH=") + path(QStringLiteral("van/log")),
                          QStringLiteral("IN_PATH=") + path(QStringLiteral("van/in")),
                          QStringLiteral("SENT_PATH=") + path(QStringLiteral("van/sent")),
                          QStringLiteral("LOG_DATE=20261212")};
        lines << extra;
        writeFile(QStringLiteral("van/client/van-client.ini"), lines.join(QStringLiteral("\r\n")).toUtf8());
    }
    void run(const QStringList& outbox = {QStringLiteral("ABCD000000001"), QStringLiteral("ABCD000000002")},
             const QString& archive = QString())
    {
        SendRun::Steps hooks;
        hooks.setRunning = [this](bool on) { running << on; };
        hooks.receiveResponses = [this](SendHandOver::RunHold&, SendRun::Reading reading) {
            readings << reading;
            return SendRun::ResponsesRead{};
        };
        hooks.progress = [this](int done, int total) {
            if (total > 0)
                counts << QStringLiteral("%1/%2").arg(done).arg(total);
        };
        result = SendRun::Run(outbox, archive, hooks);
    }
    QString status(const QString& ref) { return hdr(ref, QStringLiteral("STATUS")).toString(); }
    int logRows(const QString& ref)
    {
        return own().Query(QStringLiteral("select * from tblLogSent where transno=?"), {ref}).RecordCount();
    }

    QString mClient;
    QList<bool> running;
    QStringList counts;  // the documents written, as the run counted them ("done/total")
    QList<SendRun::Reading> readings;
    SendRun::RunResult result;
};

TEST_F(SendRunTest, AllSucceed)
{
    run();
    EXPECT_EQ(status(QStringLiteral("ABCD000000001")), QStringLiteral("W"));
    EXPECT_EQ(status(QStringLiteral("ABCD000000002")), QStringLiteral("W"));
    EXPECT_EQ(hdr(QStringLiteral("ABCD000000001"), QStringLiteral("SENDTIME")).toString(), QStringLiteral("10:30:15"));
    EXPECT_EQ(hdr(QStringLiteral("ABCD000000001"), QStringLiteral("SENDDATE")).toDateTime(),
              QDateTime(QDate(2026, 12, 12), QTime(0, 0)));
    EXPECT_EQ(hdr(QStringLiteral("ABCD000000001"), QStringLiteral("EDI_USERID")).toString(), QStringLiteral("EDIUSER"));
    EXPECT_EQ(logRows(QStringLiteral("ABCD000000001")), 1);
    EXPECT_EQ(logRows(QStringLiteral("ABCD000000002")), 1);
    const platform::Recordset log =
        own().Query(QStringLiteral("select * from tblLogSent where transno='ABCD000000001'"));
    EXPECT_EQ(log.Field(QStringLiteral("FILENAME")).toString(), kDoc1);
    EXPECT_EQ(log.Field(QStringLiteral("REMARK")).toString(), QString());
    EXPECT_EQ(filesIn(QStringLiteral("van/sent")), (QStringList{kDoc1, kDoc2}));
    EXPECT_TRUE(filesIn(QStringLiteral("van/out")).isEmpty());
    EXPECT_EQ(prompter->texts(), QStringList{QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว")});
    EXPECT_EQ(running, (QList<bool>{true, false}));
    EXPECT_EQ(readings, (QList<SendRun::Reading>{SendRun::Reading::BeforeProgram, SendRun::Reading::AfterProgram}));
    EXPECT_TRUE(result.ran);
    EXPECT_EQ(result.sentMeanwhile, 0);
}

// The same list a second time (a window that did not read its list again): what the first run
// sent is read as sent once the second holds the lock, and goes neither to the VAN nor into the
// send log again.
TEST_F(SendRunTest, AListSentMeanwhileIsNotHandedOverAgain)
{
    run();
    run();
    EXPECT_EQ(result.sentMeanwhile, 2);
    EXPECT_EQ(filesIn(QStringLiteral("van/sent")), (QStringList{kDoc1, kDoc2}));
    EXPECT_EQ(logRows(QStringLiteral("ABCD000000001")), 1);
    EXPECT_EQ(logRows(QStringLiteral("ABCD000000002")), 1);
    EXPECT_EQ(status(QStringLiteral("ABCD000000001")), QStringLiteral("W"));
}

TEST_F(SendRunTest, EachFurtherDeclarationRunsTenStatements)
{
    // Its header and lines read, the EDI user id stored, its mark added with the figures the
    // document carries (their last number read, header and lines kept), and once sent: the mark
    // removed, status W and the send-log row added with its item number. A declaration without a
    // mark when the run begins gets its mark without a removal first; the checks that the run still
    // holds the send lock are those of the batch that writes it and of the unit that puts it in
    // place, shared with the other documents.
    addDeclaration(QStringLiteral("ABCD000000003"));
    addLine(QStringLiteral("ABCD000000003"), 1, {{QStringLiteral("WEIGHT"), 1}});
    const auto statements = [&](const QStringList& outbox) {
        const long long before = own().RunCount();
        run(outbox);
        return own().RunCount() - before;
    };
    const long long one = statements({QStringLiteral("ABCD000000001")});
    const long long two = statements({QStringLiteral("ABCD000000002"), QStringLiteral("ABCD000000003")});
    EXPECT_EQ(status(QStringLiteral("ABCD000000003")), QStringLiteral("W"));
    EXPECT_EQ(two - one, 10);
}

TEST_F(SendRunTest, OneFailsAndStaysInTheOutbox)
{
    setClient({QStringLiteral("MODE=fail-send"), QStringLiteral("FAIL_REFS=ABCD000000002")});
    run();
    EXPECT_EQ(status(QStringLiteral("ABCD000000001")), QStringLiteral("W"));
    EXPECT_EQ(status(QStringLiteral("ABCD000000002")), QStringLiteral("O"));
    EXPECT_TRUE(filesIn(QStringLiteral("van/out")).isEmpty());  // the unsent document is removed
    EXPECT_EQ(logRows(QStringLiteral("ABCD000000002")), 0);
    ASSERT_EQ(prompter->prompts.size(), 2);
    EXPECT_EQ(prompter->prompts[0].text, QStringLiteral(u"มีปัญหาที่ ref.no. ดังนี้\r\n"
                                                        u"การส่งไฟล์ล้มเหลวให้ทำการส่ง Ref No. ABCD000000002 อีกครั้ง"));
    EXPECT_EQ(prompter->prompts[0].icon(), platform::mb::Critical);
}

TEST_F(SendRunTest, NoLogWithCheckingOnSendsNothing)
{
    setClient({QStringLiteral("MODE=no-log")});
    run();
    EXPECT_EQ(status(QStringLiteral("ABCD000000001")), QStringLiteral("O"));
    EXPECT_EQ(status(QStringLiteral("ABCD000000002")), QStringLiteral("O"));
    EXPECT_EQ(prompter->prompts.first().text,
              QStringLiteral(u"ไม่พบ Log file : ") + path(QStringLiteral("van/log/20261212.log"))
                  + QStringLiteral(u"\r\nจึงตรวจผลการส่งของเอกสารเหล่านี้ไม่ได้ : ABCD000000001, ABCD000000002"));
    // The end says which did not go, why and what to do.
    EXPECT_TRUE(prompter->lastText().startsWith(QStringLiteral(u"ไม่พบ Log file ของ VAN จึงตรวจผลการส่งเอกสาร 2 ฉบับไม่ได้")))
        << prompter->lastText().toStdString();
    EXPECT_TRUE(prompter->lastText().contains(QStringLiteral(u"ABCD000000001, ABCD000000002")));
}

TEST_F(SendRunTest, NoLogWithCheckingOffSendsAllWithoutLogRows)
{
    core::state().mCheckLog = QStringLiteral("N");
    setClient({QStringLiteral("MODE=no-log")});
    run();
    EXPECT_EQ(status(QStringLiteral("ABCD000000001")), QStringLiteral("W"));
    EXPECT_EQ(status(QStringLiteral("ABCD000000002")), QStringLiteral("W"));
    EXPECT_EQ(logRows(QStringLiteral("ABCD000000001")), 0);
}

TEST_F(SendRunTest, ProgramThatCannotStartSendsNothingWhateverTheSwitch)
{
    for (const char* checkLog : {"Y", "N"}) {
        core::state().mCheckLog = QLatin1String(checkLog);
        own().Execute(QStringLiteral("update vorna set SEND_RCV=? where rec_no=1"),
                      {path(QStringLiteral("van/none/send"))});
        prompter->clear();
        run();
        EXPECT_EQ(status(QStringLiteral("ABCD000000001")), QStringLiteral("O")) << checkLog;
        EXPECT_TRUE(filesIn(QStringLiteral("van/out")).isEmpty()) << checkLog;
        // One box: the end, with the program, the Ref. Nos. it kept from going, and what to do.
        ASSERT_EQ(prompter->prompts.size(), 1) << prompter->texts().join(u'|').toStdString();
        EXPECT_TRUE(prompter->lastText().startsWith(QStringLiteral(u"ไม่ได้ส่งและรับข้อมูลกับกรมศุลฯ ในรอบนี้")))
            << prompter->lastText().toStdString();
        EXPECT_TRUE(prompter->lastText().contains(path(QStringLiteral("van/none/send")))) << checkLog;
        EXPECT_TRUE(prompter->lastText().contains(QStringLiteral(u"ไม่ได้ถูกส่ง รายการยังอยู่ใน Outbox : ABCD000000001")))
            << prompter->lastText().toStdString();
    }
}

// Without a VAN program the site runs its own, which takes the documents from the out folder by
// itself: they wait there, the declarations stay in the Outbox and remain the user's, and no
// second document is written while one waits or was taken.
TEST_F(SendRunTest, WithoutProgramDocumentsWaitAndTheirDeclarationsStayTheUsers)
{
    const QString kRef1 = QStringLiteral("ABCD000000001"), kRef2 = QStringLiteral("ABCD000000002");
    own().Execute(QStringLiteral("update vorna set SEND_RCV=NULL where rec_no=1"));
    run();
    run();
    EXPECT_EQ(status(kRef1), QStringLiteral("O"));
    EXPECT_EQ(filesIn(QStringLiteral("van/out")), (QStringList{kDoc1, kDoc2})) << "no second document";
    EXPECT_EQ(readings, (QList<SendRun::Reading>{SendRun::Reading::Only, SendRun::Reading::Only}));
    for (const QString& t : prompter->texts())
        EXPECT_FALSE(t.contains(QStringLiteral(u"ถูกส่งจาก"))) << t.toStdString();
    EXPECT_FALSE(shortdecl::HandOver::HeldBy(own(), kRef1)) << "a waiting document holds nothing";

    // Taken back from the out folder by a change: the VAN never takes the old figures.
    shortdecl::HandOver::Change change =
        shortdecl::HandOver::SetStatus(own(), kRef1, QStringLiteral("O"), shortdecl::Status::NotSent);
    EXPECT_TRUE(change.changed()) << shortdecl::HandOver::ChangeText(kRef1, change).toStdString();
    EXPECT_EQ(status(kRef1), QStringLiteral("N"));
    EXPECT_EQ(filesIn(QStringLiteral("van/out")), (QStringList{kDoc2}));
    EXPECT_TRUE(own().Query(QStringLiteral("select * from SEND_PENDING where TRANSNO=?"), {kRef1}).IsEOF());
    // The withdrawn document keeps its figures: the site's program may have read it in place.
    EXPECT_EQ(own().Query(QStringLiteral("select STATE from SENT_DOC where TRANSNO=?"), {kRef1}).Field(0).toString(),
              SentDocuments::WithdrawnLetter());

    // Once the site's VAN program has taken the document, the change is refused and told so.
    makeDir(QStringLiteral("van/sent"));
    ASSERT_TRUE(QFile::rename(path(QStringLiteral("van/out/")) + kDoc2, path(QStringLiteral("van/sent/")) + kDoc2));
    ASSERT_TRUE(shortdecl::HandOver::HeldBy(own(), kRef2));
    EXPECT_EQ(shortdecl::HandOver::HeldBy(own(), kRef2)->takenFile, kDoc2);
    change = shortdecl::HandOver::SetStatus(own(), kRef2, QStringLiteral("O"), shortdecl::Status::Deleted);
    EXPECT_EQ(change.outcome, shortdecl::HandOver::Change::Outcome::Taken);
    const QString told = shortdecl::HandOver::ChangeText(kRef2, change);
    EXPECT_TRUE(told.startsWith(QStringLiteral(u"Ref. No. ABCD000000002 ถูกโปรแกรมส่งข้อมูลของ VAN รับไปจาก Outbound แล้ว (")
                                + kDoc2))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral(u"กรุณากด ส่ง/รับ ข้อมูล"))) << told.toStdString();
    EXPECT_EQ(status(kRef2), QStringLiteral("O"));

    // Its day log shows it sent: the next run records it.
    writeFile(QStringLiteral("van/log/20261212.log"),
              (line("SendFile", kDoc2, "Success") + QStringLiteral("\r\n")).toUtf8());
    run({kRef2});
    EXPECT_EQ(status(kRef2), QStringLiteral("W"));
    EXPECT_EQ(logRows(kRef2), 1);
    EXPECT_TRUE(own().Query(QStringLiteral("select * from SEND_PENDING")).IsEOF());
}

// A withdrawal stopped half-way (the document renamed aside, its mark not yet removed) is finished
// by the next run: the old document never goes, the declaration gets a new one.
TEST_F(SendRunTest, AWithdrawalStoppedHalfWayIsFinishedByTheNextRun)
{
    own().Execute(QStringLiteral("update vorna set SEND_RCV=NULL where rec_no=1"));
    run({QStringLiteral("ABCD000000001")});
    ASSERT_EQ(filesIn(QStringLiteral("van/out")), (QStringList{kDoc1}));
    const QString out = path(QStringLiteral("van/out/"));
    ASSERT_TRUE(QFile::rename(out + kDoc1, out + kDoc1 + QStringLiteral(".withdrawn")));
    own().Execute(QStringLiteral("update SEND_PENDING set STATE='X'"));
    platform::Clock::set(platform::Clock::now().addSecs(5));
    run({QStringLiteral("ABCD000000001")});
    const QStringList left = filesIn(QStringLiteral("van/out"));
    ASSERT_EQ(left.size(), 1) << left.join(u' ').toStdString();
    EXPECT_NE(left.first(), kDoc1);
    EXPECT_EQ(own().Query(QStringLiteral("select STATE from SEND_PENDING")).Field(0).toString(), QStringLiteral("W"));
    // The withdrawn document is kept (withdrawn), the new one after it.
    EXPECT_EQ(own().Query(QStringLiteral("select count(*) from SENT_DOC")).Field(0).toInt(), 2);
    EXPECT_EQ(own().Query(QStringLiteral("select STATE from SENT_DOC where SEQ=1")).Field(0).toString(),
              SentDocuments::WithdrawnLetter());
}

// A file a withdrawal put aside while its mark was taken back with the withdrawal's transaction (the
// mark still says the document waits, or is handed over): the document never left and was never
// withdrawn. The next run puts it back in place and judges it there, never as taken by the VAN
// program, and never removes it: without a program it waits again; with one, it goes.
TEST_F(SendRunTest, AFileAsideUnderAMarkThatDoesNotSaySoGoesBackInPlace)
{
    const QString ref = QStringLiteral("ABCD000000001");
    for (const char* state : {"W", ""}) {
        SCOPED_TRACE(state);
        own().Execute(QStringLiteral("update short_hdr set STATUS='O'"));
        own().Execute(QStringLiteral("delete from SEND_PENDING"));
        own().Execute(QStringLiteral("delete from SENT_DOC"));
        own().Execute(QStringLiteral("delete from SENT_DOC_DET"));
        for (const QString& name : filesIn(QStringLiteral("van/out")))
            QFile::remove(path(QStringLiteral("van/out/")) + name);
        own().Execute(QStringLiteral("update vorna set SEND_RCV=NULL where rec_no=1"));
        prompter->clear();
        run({ref});
        const QStringList waiting = filesIn(QStringLiteral("van/out"));
        ASSERT_EQ(waiting.size(), 1) << prompter->texts().join(u'|').toStdString();
        const QString out = path(QStringLiteral("van/out/")) + waiting.first();
        ASSERT_TRUE(QFile::rename(out, out + QStringLiteral(".withdrawn")));
        own().Execute(QStringLiteral("update SEND_PENDING set STATE=?"), {platform::NullIfEmpty(QLatin1String(state))});
        platform::Clock::set(platform::Clock::now().addSecs(5));
        const bool program = *state == '\0';
        if (program)
            own().Execute(QStringLiteral("update vorna set SEND_RCV=? where rec_no=1"), {mClient});
        prompter->clear();
        run({ref});
        for (const QString& t : prompter->texts())
            EXPECT_FALSE(t.contains(QStringLiteral(u"รับไปจาก Outbound แล้ว"))) << t.toStdString();
        if (program) {
            EXPECT_EQ(status(ref), QStringLiteral("W")) << prompter->texts().join(u'|').toStdString();
            EXPECT_TRUE(filesIn(QStringLiteral("van/out")).isEmpty());
            EXPECT_EQ(filesIn(QStringLiteral("van/sent")).filter(waiting.first()).size(), 1)
                << "the same document went";
        } else {
            EXPECT_EQ(filesIn(QStringLiteral("van/out")), waiting) << "put back in place";
            EXPECT_EQ(own().Query(QStringLiteral("select STATE from SEND_PENDING")).Field(0).toString(),
                      QStringLiteral("W"));
            EXPECT_EQ(status(ref), QStringLiteral("O"));
        }
    }
}

// ---- the site's own VAN program (no program configured) ----------------------------------------

class SiteProgramTest : public SendRunTest {
protected:
    void SetUp() override
    {
        SendRunTest::SetUp();
        own().Execute(QStringLiteral("update vorna set SEND_RCV=NULL where rec_no=1"));
        makeDir(QStringLiteral("van/sent"));
    }
    // The site's program takes a document from the out folder (moves it).
    void take(const QString& doc)
    {
        ASSERT_TRUE(QFile::rename(path(QStringLiteral("van/out/")) + doc, path(QStringLiteral("van/sent/")) + doc));
    }
    // ... and logs a step of it in the day log of a day.
    void log(const QString& day, const QString& step, const QString& doc, const char* result)
    {
        const QString name = QStringLiteral("van/log/") + day + QStringLiteral(".log");
        QByteArray bytes = QFile::exists(path(name)) ? readFile(name) : QByteArray();
        bytes += (line(step, doc, QLatin1String(result)) + QStringLiteral("\r\n")).toUtf8();
        writeFile(name, bytes);
    }
    void runOn(const QDate& day, const QStringList& outbox)
    {
        platform::Clock::set(QDateTime(day, QTime(10, 30, 15)));
        run(outbox);
    }
    static QString waitingText(int count)
    {
        const QString done = QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว");
        return count == 0
                   ? done
                   : done + QStringLiteral(u"\r\nมีเอกสาร %1 ฉบับรอโปรแกรมส่งข้อมูลของ VAN รับไปจาก Outbound").arg(count);
    }
    int marks() { return own().Query(QStringLiteral("select count(*) from SEND_PENDING")).Field(0).toInt(); }

    const QString kRef1 = QStringLiteral("ABCD000000001"), kRef2 = QStringLiteral("ABCD000000002");
};

// The site's program takes the document and logs its send on the day it does it, which need not be
// the day the document was written: every day log since is read, and the run's own judgement is
// not counted as another workstation's send.
TEST_F(SiteProgramTest, ADocumentSentOnALaterDayIsRecordedByThatDaysLog)
{
    struct Case {
        int loggedAfter, runAfter;  // days after the hand-over
    };
    const Case cases[] = {{0, 0}, {1, 1}, {1, 3}, {2, 2}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "logged after " << c.loggedAfter << " run after " << c.runAfter);
        own().Execute(QStringLiteral("update short_hdr set STATUS='O', SENDDATE=NULL, SENDTIME=NULL"));
        own().Execute(QStringLiteral("delete from tblLogSent"));
        const QDate handedOver = QDate(2026, 12, 1).addDays(5 * n++);
        runOn(handedOver, {kRef1});
        const QStringList waiting = filesIn(QStringLiteral("van/out"));
        ASSERT_EQ(waiting.size(), 1) << prompter->texts().join(u'|').toStdString();
        take(waiting.first());
        log(handedOver.addDays(c.loggedAfter).toString(QStringLiteral("yyyyMMdd")), QStringLiteral("SendFile"),
            waiting.first(), "Success");
        prompter->clear();
        runOn(handedOver.addDays(c.runAfter), {kRef1});
        EXPECT_EQ(status(kRef1), QStringLiteral("W"));
        EXPECT_EQ(hdr(kRef1, QStringLiteral("SENDTIME")).toString(), QStringLiteral("10:30:15"));
        EXPECT_EQ(logRows(kRef1), 1);
        EXPECT_EQ(marks(), 0);
        EXPECT_EQ(result.sentMeanwhile, 0) << "judged by this run, not sent by another workstation";
        EXPECT_EQ(prompter->texts(), QStringList{waitingText(0)});
        EXPECT_TRUE(filesIn(QStringLiteral("van/out")).isEmpty()) << "no second document";
        for (const QString& f : filesIn(QStringLiteral("van/sent")))
            QFile::remove(path(QStringLiteral("van/sent/")) + f);
    }
}

// The send-log row of a document the site's program sent carries the declaration's number and
// exporter, as the run's own sends do (the transaction report shows them).
TEST_F(SiteProgramTest, TheSendLogRowOfAWaitingDocumentCarriesItsDeclarationNumberAndExporter)
{
    own().Execute(QStringLiteral("update short_hdr set DECNO='A0011691200999', CMCODE='CUST02' where transno=?"),
                  {kRef2});
    run();
    for (const QString& doc : {kDoc1, kDoc2}) {
        take(doc);
        log(QStringLiteral("20261212"), QStringLiteral("SendFile"), doc, "Success");
    }
    run();
    EXPECT_EQ(own().Query(QStringLiteral("select count(*) from tblLogSent")).Field(0).toInt(), 2);
    const QStringList expected[] = {{kRef1, kDoc1, QStringLiteral("A0011691200123"), QStringLiteral("CUST01")},
                                    {kRef2, kDoc2, QStringLiteral("A0011691200999"), QStringLiteral("CUST02")}};
    platform::Recordset rs =
        own().Query(QStringLiteral("select TRANSNO,FILENAME,DECNO,CMCODE from tblLogSent order by TRANSNO"));
    for (const QStringList& row : expected) {
        ASSERT_FALSE(rs.IsEOF());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(rs.Field(i).toString(), row[i]) << i;
        rs.MoveNext();
    }
}

// A step the site's program logs as failed frees the declaration (still in the Outbox, its change
// no longer refused) and is told as a failure of the send run; it is written anew only when the user
// sends it again.
TEST_F(SiteProgramTest, ALoggedFailureFreesTheDeclarationAndIsTold)
{
    struct Case {
        const char* step;
        QString told;
        int loggedAfter;
    };
    const Case cases[] = {
        {"SendFile", QStringLiteral(u"การส่งไฟล์ล้มเหลวให้ทำการส่ง Ref No. ABCD000000001 อีกครั้ง"), 0},
        {"SendFile", QStringLiteral(u"การส่งไฟล์ล้มเหลวให้ทำการส่ง Ref No. ABCD000000001 อีกครั้ง"), 1},
        {"Sign file", QStringLiteral(u"การลงลายเซ็นต์ล้มเหลว ให้ทำการส่ง Ref No. ABCD000000001 อีกครั้ง"), 0},
        {"Compressed",
         QStringLiteral(u"การบีบอัดไฟล์ล้มเหลว ให้ตรวจสอบโปรแกรมสำหรับ บีบอัดไฟล์ แล้วทำการส่ง Ref No. "
                        u"ABCD000000001 อีกครั้ง"),
         0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " after " << c.loggedAfter);
        const QDate handedOver = QDate(2026, 12, 1).addDays(3 * n++);
        prompter->clear();
        runOn(handedOver, {kRef1});
        const QStringList waiting = filesIn(QStringLiteral("van/out"));
        ASSERT_EQ(waiting.size(), 1) << prompter->texts().join(u'|').toStdString();
        take(waiting.first());
        log(handedOver.addDays(c.loggedAfter).toString(QStringLiteral("yyyyMMdd")), QLatin1String(c.step),
            waiting.first(), "Failed");
        ASSERT_TRUE(shortdecl::HandOver::HeldBy(own(), kRef1)) << "taken, not yet logged as read";

        prompter->clear();
        runOn(handedOver.addDays(1), {kRef1});
        EXPECT_EQ(status(kRef1), QStringLiteral("O"));
        EXPECT_EQ(marks(), 0);
        // The log says the document failed: it never reached customs, and its figures are not kept.
        EXPECT_TRUE(own()
                        .Query(QStringLiteral("select * from SENT_DOC where TRANSNO=? and FILENAME=?"),
                               {kRef1, waiting.first()})
                        .IsEOF());
        EXPECT_FALSE(shortdecl::HandOver::HeldBy(own(), kRef1));
        EXPECT_EQ(logRows(kRef1), 0);
        EXPECT_TRUE(filesIn(QStringLiteral("van/out")).isEmpty()) << "not written again by the run that told it";
        ASSERT_EQ(prompter->prompts.size(), 2);
        EXPECT_EQ(prompter->prompts[0].text, QStringLiteral(u"มีปัญหาที่ ref.no. ดังนี้\r\n") + c.told);
        EXPECT_EQ(prompter->prompts[0].icon(), platform::mb::Critical);
        // The declaration it was to send did not go: the end names it, with why and what to do.
        EXPECT_TRUE(prompter->prompts[1].text.startsWith(
            QStringLiteral(u"Log ของ VAN แจ้งว่าส่งเอกสาร 1 ฉบับไม่สำเร็จ (ตามที่แจ้งไว้) รายการยังอยู่ใน Outbox : ") + kRef1))
            << prompter->prompts[1].text.toStdString();
        EXPECT_TRUE(prompter->prompts[1].text.contains(QStringLiteral(u"กด ส่ง/รับ ข้อมูลอีกครั้ง")));

        // Sent again: a new document waits.
        prompter->clear();
        runOn(handedOver.addDays(2), {kRef1});
        EXPECT_EQ(filesIn(QStringLiteral("van/out")).size(), 1);
        EXPECT_EQ(prompter->texts(), QStringList{waitingText(1)});
        // The declaration changes again (its waiting document withdrawn) for the next case.
        const shortdecl::HandOver::Change change =
            shortdecl::HandOver::SetStatus(own(), kRef1, QStringLiteral("O"), shortdecl::Status::NotSent);
        ASSERT_TRUE(change.changed()) << shortdecl::HandOver::ChangeText(kRef1, change).toStdString();
        own().Execute(QStringLiteral("update short_hdr set STATUS='O' where transno=?"), {kRef1});
    }
}

// The end of a run tells how many documents wait in the out folder for the site's program: this
// run's and earlier ones; those the program has taken are told apart, waiting for their log, and
// one taken before the run that read its logs again without a word about it may be released.
TEST_F(SiteProgramTest, TheEndOfARunTellsHowManyDocumentsWait)
{
    run();
    EXPECT_EQ(prompter->texts(), QStringList{waitingText(2)});
    take(kDoc1);
    prompter->clear();
    run();
    EXPECT_EQ(prompter->texts(), QStringList{waitingText(1) + QStringLiteral("\r\n") + SendRun::TakenText({kRef1})});
    take(kDoc2);
    prompter->clear();
    run();
    EXPECT_EQ(prompter->texts(),
              QStringList{waitingText(0) + QStringLiteral("\r\n") + SendRun::TakenText({kRef1, kRef2}, {kRef1})});
}

// The run counts the documents it writes: none when every declaration of its list still has the
// document of an earlier run waiting or taken, and only the new one beside them.
TEST_F(SiteProgramTest, TheRunCountsOnlyTheDocumentsItWrites)
{
    run();
    EXPECT_EQ(counts, (QStringList{QStringLiteral("1/2"), QStringLiteral("2/2")}));
    take(filesIn(QStringLiteral("van/out"), QStringLiteral("ebxml_*")).value(0));
    counts.clear();
    run();
    EXPECT_EQ(counts, QStringList()) << "one taken, one waiting: nothing written";
    const QString ref3 = QStringLiteral("ABCD000000003");
    addDeclaration(ref3, {{QStringLiteral("DECNO"), QStringLiteral("A0011691200123")},
                          {QStringLiteral("CMCODE"), QStringLiteral("CUST01")}});
    addLine(ref3, 1, {{QStringLiteral("WEIGHT"), 1}});
    counts.clear();
    run({kRef1, kRef2, ref3});
    EXPECT_EQ(counts, QStringList{QStringLiteral("1/1")});
    EXPECT_EQ(filesIn(QStringLiteral("van/out"), QStringLiteral("ebxml_*")).size(), 2);
}

// Each taken document is told one thing at the end of a run: one a day log may still tell of
// waits for the next run, which reads the logs again; one every day log was read about is the
// user's to check and release (no log will tell of it), and is not said to wait for the logs.
TEST(TakenText, EachDocumentIsToldOneThing)
{
    const QString a = QStringLiteral("ABCD000000001"), b = QStringLiteral("ABCD000000002"),
                  c = QStringLiteral("ABCD000000003");
    const struct {
        QStringList taken, unheard;
    } cases[] = {
        {{a}, {}}, {{a}, {a}}, {{a, b}, {a}}, {{a, b, c}, {b}}, {{a, b}, {a, b}},
    };
    const QString nextRun = QStringLiteral(u"ครั้งถัดไปจะอ่าน Log");
    const QString release = QStringLiteral(u"ปลดรายการได้");
    for (const auto& k : cases) {
        SCOPED_TRACE((k.taken.join(u',') + QStringLiteral(" / ") + k.unheard.join(u',')).toStdString());
        const QString text = SendRun::TakenText(k.taken, k.unheard);
        // The sentence of each claim, and the Ref. Nos. it names (all taken when it names none).
        const auto named = [&](const QString& claim) {
            QStringList refs;
            const qsizetype at = text.indexOf(claim);
            if (at < 0)
                return refs;
            const qsizetype from = text.lastIndexOf(QStringLiteral("\r\n"), at) + 1;
            qsizetype to = text.indexOf(QStringLiteral("\r\n"), at);
            const QString sentence = text.mid(from, to < 0 ? -1 : to - from);
            for (const QString& ref : k.taken)
                if (sentence.contains(ref))
                    refs << ref;
            return refs.isEmpty() ? k.taken : refs;
        };
        for (const QString& ref : k.taken) {
            SCOPED_TRACE(ref.toStdString());
            const bool unheard = k.unheard.contains(ref);
            EXPECT_EQ(named(nextRun).contains(ref), !unheard) << text.toStdString();
            EXPECT_EQ(named(release).contains(ref), unheard) << text.toStdString();
            EXPECT_TRUE(text.section(QStringLiteral("\r\n"), 0, 0).contains(ref)) << "counted among the taken";
        }
    }
}

// A second workstation reaches the out folder by another path (another drive letter, a share name):
// its own VAN setting. It finds the documents the first one left waiting: a change withdraws one,
// and its run judges the other as still waiting (here without log checking, where a document gone
// from the out folder counts as sent).
TEST_F(SiteProgramTest, ASecondWorkstationReachingTheOutFolderByAnotherPathFindsTheWaitingDocuments)
{
    run();
    ASSERT_EQ(filesIn(QStringLiteral("van/out")), (QStringList{kDoc1, kDoc2}));
    // Workstation B: the first path does not reach the folder here; B's setting names its own.
    ASSERT_TRUE(QDir(folder()).rename(QStringLiteral("van/out"), QStringLiteral("van/share")));
    own().Execute(QStringLiteral("update vorna set OUT_PATH=? where rec_no=1"), {path(QStringLiteral("van/share"))});

    EXPECT_FALSE(shortdecl::HandOver::HeldBy(own(), kRef1)) << "waiting, not taken";
    const shortdecl::HandOver::Change change =
        shortdecl::HandOver::SetStatus(own(), kRef1, QStringLiteral("O"), shortdecl::Status::NotSent);
    EXPECT_TRUE(change.changed()) << shortdecl::HandOver::ChangeText(kRef1, change).toStdString();
    EXPECT_EQ(filesIn(QStringLiteral("van/share")), (QStringList{kDoc2}));

    core::state().mCheckLog = QStringLiteral("N");
    prompter->clear();
    run({kRef2});
    EXPECT_EQ(status(kRef2), QStringLiteral("O")) << "still waiting, not sent";
    EXPECT_EQ(filesIn(QStringLiteral("van/share")), (QStringList{kDoc2})) << "no second document";
    EXPECT_EQ(prompter->texts(), QStringList{waitingText(1)});

    // Taken by the site's program: now it is held, and B's next run records it as sent.
    ASSERT_TRUE(QFile::rename(path(QStringLiteral("van/share/")) + kDoc2, path(QStringLiteral("van/sent/")) + kDoc2));
    ASSERT_TRUE(shortdecl::HandOver::HeldBy(own(), kRef2));
    run({kRef2});
    EXPECT_EQ(status(kRef2), QStringLiteral("W"));
}

// Where a mark's document is: a name relative to the out folder is found in this workstation's
// out folder; the full path an earlier version stored stands where its file is, and is looked for
// by name in this workstation's out folder otherwise.
TEST_F(SiteProgramTest, WhereAMarksDocumentIs)
{
    using shortdecl::HandOver::DocumentPath;
    makeDir(QStringLiteral("old/out"));
    writeFile(QStringLiteral("old/out/") + kDoc1, "<x/>");
    writeFile(QStringLiteral("old/out/") + kDoc2 + QStringLiteral(".withdrawn"), "<x/>");
    const QString mine = path(QStringLiteral("van/out"));
    struct Case {
        QString stored, outFolder, found;
    };
    const Case cases[] = {
        {kDoc1, mine, mine + QLatin1Char('/') + kDoc1},
        {kDoc1, mine + QLatin1Char('/'), mine + QLatin1Char('/') + kDoc1},
        {QString(), mine, mine + QLatin1Char('/') + kDoc1},
        {QStringLiteral("../") + kDoc1, mine, mine + QLatin1Char('/') + kDoc1},
        {path(QStringLiteral("old/out/")) + kDoc1, mine, path(QStringLiteral("old/out/")) + kDoc1},
        {path(QStringLiteral("gone/out/")) + kDoc1, mine, mine + QLatin1Char('/') + kDoc1},
        {QStringLiteral("Q:\\van\\out\\") + kDoc1, mine, mine + QLatin1Char('/') + kDoc1},
        {QStringLiteral("\\\\server\\van\\out\\") + kDoc1, mine, mine + QLatin1Char('/') + kDoc1},
        {kDoc1, QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DocumentPath(c.stored, kDoc1, c.outFolder), c.found) << c.stored.toStdString();
    // A withdrawal that put the file aside finds it there.
    EXPECT_EQ(DocumentPath(path(QStringLiteral("old/out/")) + kDoc2, kDoc2, mine),
              path(QStringLiteral("old/out/")) + kDoc2);
}

// A mark an earlier version stored with the writing workstation's full path still works on that
// workstation: withdrawn while waiting, held once taken.
TEST_F(SiteProgramTest, AMarkWithAFullPathStillWorks)
{
    run();
    for (const QString& doc : {kDoc1, kDoc2})
        own().Execute(QStringLiteral("update SEND_PENDING set OUTPATH=? where FILENAME=?"),
                      {path(QStringLiteral("van/out/")) + doc, doc});
    take(kDoc2);
    EXPECT_FALSE(shortdecl::HandOver::HeldBy(own(), kRef1));
    ASSERT_TRUE(shortdecl::HandOver::HeldBy(own(), kRef2));
    const shortdecl::HandOver::Change change =
        shortdecl::HandOver::SetStatus(own(), kRef1, QStringLiteral("O"), shortdecl::Status::NotSent);
    EXPECT_TRUE(change.changed()) << shortdecl::HandOver::ChangeText(kRef1, change).toStdString();
    EXPECT_TRUE(filesIn(QStringLiteral("van/out")).isEmpty());
}

TEST_F(SendRunTest, ForeignProfileNamedOnceAndKept)
{
    addDeclaration(QStringLiteral("XYZW000000001"));
    run({QStringLiteral("ABCD000000001"), QStringLiteral("XYZW000000001")});
    EXPECT_EQ(prompter->prompts.first().text,
              QStringLiteral(u"มี Ref.no. อยู่ใน Outbox ที่จะส่งไม่ได้ เพราะไม่ตรงกับรหัส Profile:ABCD\r\nXYZW000000001"));
    EXPECT_EQ(status(QStringLiteral("ABCD000000001")), QStringLiteral("W"));
    EXPECT_EQ(status(QStringLiteral("XYZW000000001")), QStringLiteral("O"));
}

// A line whose figure a workbook cell could not give (each figure in turn, left empty and named by
// the import) keeps its declaration in the Outbox, unsent and named with its lines and figures; the
// same figure empty without the import's mark (one the export declaration never had) holds nothing.
// Once the named figures are filled in, it goes.
TEST_F(SendRunTest, ADeclarationWithAFigureNotReadStaysInTheOutboxNamed)
{
    const QString ref = QStringLiteral("ABCD000000003");
    for (const char* empty : {"QTY", "DECL_QTY", "NUM_PACK", "WEIGHT", "FOB_VF", "FOB_VB", "GROSSD_WGT"}) {
        SCOPED_TRACE(empty);
        own().Execute(QStringLiteral("delete from short_hdr where TRANSNO=?"), {ref});
        own().Execute(QStringLiteral("delete from short_det where TRANSNO=?"), {ref});
        own().Execute(QStringLiteral("delete from SHORT_UNREAD where TRANSNO=?"), {ref});
        addDeclaration(ref, {{QStringLiteral("DECNO"), QStringLiteral("A0011691200124")}});
        QVariantMap figures{
            {QStringLiteral("QTY"), 5},        {QStringLiteral("DECL_QTY"), 5}, {QStringLiteral("NUM_PACK"), 1},
            {QStringLiteral("WEIGHT"), 2},     {QStringLiteral("FOB_VF"), 10},  {QStringLiteral("FOB_VB"), 350},
            {QStringLiteral("GROSSD_WGT"), 3}, {QStringLiteral("QTY1"), 10},    {QStringLiteral("FOB1_VF"), 20},
            {QStringLiteral("FOB1_VB"), 700},  {QStringLiteral("WEIGHT1"), 4}};
        addLine(ref, 1, figures);
        figures.remove(QLatin1String(empty));
        for (int line : {2, 3, 4})
            addLine(ref, line, figures);
        for (int line : {2, 4})
            insert(QStringLiteral("SHORT_UNREAD"), {{QStringLiteral("TRANSNO"), ref},
                                                    {QStringLiteral("DECLINE"), line},
                                                    {QStringLiteral("FIGURE"), QLatin1String(empty)}});
        prompter->clear();
        run({ref});
        EXPECT_EQ(status(ref), QStringLiteral("O"));
        EXPECT_EQ(logRows(ref), 0);
        for (const QString& f : filesIn(QStringLiteral("van/sent")))
            EXPECT_FALSE(f.contains(ref)) << qPrintable(f);
        ASSERT_FALSE(prompter->texts().isEmpty());
        const QString end = prompter->texts().last();
        const QString name = UnreadFigures::FigureName(QLatin1String(empty));
        EXPECT_NE(name, QLatin1String(empty));
        EXPECT_TRUE(end.contains(QStringLiteral(u"ABCD000000003 รายการที่ 2 (%1), รายการที่ 4 (%1)\r\n").arg(name)))
            << qPrintable(end);
        EXPECT_FALSE(end.contains(QStringLiteral(u"รายการที่ 3"))) << qPrintable(end);
        EXPECT_TRUE(end.contains(QStringLiteral(u"รายการยังอยู่ใน Outbox"))) << qPrintable(end);
        EXPECT_TRUE(end.contains(QStringLiteral(u"กด \"click ไม่ส่ง\" ที่ใบขนนั้นในรายการ Outbox"))) << qPrintable(end);
        EXPECT_FALSE(end.contains(QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว"))) << qPrintable(end);
    }
    // The user fills the named figures in: the next run sends it, line 3 with its figure empty.
    own().Execute(QStringLiteral("update short_det set GROSSD_WGT=1 where TRANSNO=? and DECLINE<>3"), {ref});
    prompter->clear();
    run({ref});
    EXPECT_EQ(status(ref), QStringLiteral("W"));
    EXPECT_EQ(prompter->texts(), QStringList{QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว")});
}

TEST(EmptyFigures, TheEndTellsEachDeclarationWithItsLinesAndFigures)
{
    EXPECT_EQ(SendRun::EmptyFiguresText({}), QString());
    const QVector<SendRun::EmptyFigures> held = {
        {QStringLiteral("ABCD000000003"),
         {{2, {QStringLiteral("NUM_PACK")}}, {4, {QStringLiteral("WEIGHT"), QStringLiteral("GROSSD_WGT")}}}},
        {QStringLiteral("ABCD000000007"), {{1, {QStringLiteral("FOB_VB")}}}}};
    EXPECT_EQ(SendRun::EmptyFiguresText(held),
              QStringLiteral(u"ไม่ได้ส่ง 2 รายการในรอบนี้ เพราะตัวเลขของรายการต่อไปนี้อ่านจาก Excel file ไม่ได้ตอนรับข้อมูล "
                             u"และยังว่างอยู่ รายการยังอยู่ใน Outbox :\r\n"
                             u"ABCD000000003 รายการที่ 2 (จำนวนหีบห่อ), รายการที่ 4 (น.น.สุทธิ, Gross Weight (ACDD))\r\n"
                             u"ABCD000000007 รายการที่ 1 (ราคา FOB เงินบาท)\r\n"
                             u"วิธีแก้ไข: ในหน้าจอ รับ/ส่ง ข้อมูล กด \"click ไม่ส่ง\" ที่ใบขนนั้นในรายการ Outbox "
                             u"แล้วเปิดใบขนนั้นในหน้าจอ Short Declaration ใส่ตัวเลขในช่องที่ระบุแล้วบันทึก "
                             u"กด ส่งไป Outbox แล้วกด ส่ง/รับ ข้อมูลอีกครั้ง"));
    // A long list is cut: the rest of the lines is counted.
    SendRun::EmptyFigures many{QStringLiteral("ABCD000000009"), {}};
    for (int line = 1; line <= 25; ++line)
        many.lines.append({line, {QStringLiteral("QTY")}});
    const QString text = SendRun::EmptyFiguresText({many});
    EXPECT_TRUE(text.contains(QStringLiteral(u"รายการที่ 20 (ปริมาณตาม Invoice), และอีก 5 รายการ"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral(u"รายการที่ 21"))) << qPrintable(text);
}

TEST_F(SendRunTest, EachRunReadsTheProfileOfTheVanInUse)
{
    // A run remembers nothing of the profile an earlier run sent under: once the VAN's row has
    // lost its profile, the next run cannot tell which Ref. Nos. are its own and sends nothing.
    run({QStringLiteral("ABCD000000002")});
    ASSERT_EQ(status(QStringLiteral("ABCD000000002")), QStringLiteral("W"));
    own().Execute(QStringLiteral("update vorna set PROFILE=null where rec_no=1"));
    prompter->prompts.clear();
    run({QStringLiteral("ABCD000000001")});
    ASSERT_FALSE(prompter->prompts.isEmpty());
    EXPECT_EQ(prompter->prompts.first().text, QStringLiteral(u"ไม่สามารถตรวจสอบ VAN ได้ กรุณาตรวจสอบ Paperless Setup?"));
    EXPECT_EQ(status(QStringLiteral("ABCD000000001")), QStringLiteral("O"));
}

TEST_F(SendRunTest, FolderRefusals)
{
    struct Case {
        const char* column;
        QString text;
    };
    const Case cases[] = {
        {"IN_PATH", QStringLiteral(u"Path ที่เก็บข้อมูล Paperless Inbound ไม่ถูกต้อง : ")},
        {"OUT_PATH", QStringLiteral(u"Path ที่เก็บข้อมูล Paperless Outbound ไม่ถูกต้อง : ")},
        {"LOG_PATH", QStringLiteral(u"Path ที่เก็บ Log ไม่ถูกต้อง : ")},
    };
    for (const Case& c : cases) {
        const platform::Recordset keep = own().Query(QStringLiteral("select * from vorna where rec_no=1"));
        const QVariant old = keep.Field(QLatin1String(c.column));
        own().Execute(QStringLiteral("update vorna set %1=? where rec_no=1").arg(QLatin1String(c.column)),
                      {path(QStringLiteral("gone"))});
        prompter->clear();
        running.clear();
        run();
        ASSERT_EQ(prompter->prompts.size(), 1) << c.column;
        EXPECT_EQ(prompter->lastText(),
                  c.text + path(QStringLiteral("gone")) + QStringLiteral(u"\r\nให้ไปกำหนดใน Paperless Setup ให้ถูกต้อง"));
        EXPECT_TRUE(running.isEmpty());
        EXPECT_TRUE(filesIn(QStringLiteral("van/out")).isEmpty());
        own().Execute(QStringLiteral("update vorna set %1=? where rec_no=1").arg(QLatin1String(c.column)), {old});
    }
    // Without log checking the log folder is not asked for; an empty one means no log and no rows.
    core::state().mCheckLog = QStringLiteral("N");
    for (const char* empty : {"NULL", "''", "'   '"}) {
        own().Execute(QStringLiteral("update short_hdr set STATUS='O'"));
        own().Execute(QStringLiteral("update vorna set LOG_PATH=%1 where rec_no=1").arg(QLatin1String(empty)));
        prompter->clear();
        run();
        EXPECT_EQ(status(QStringLiteral("ABCD000000001")), QStringLiteral("W")) << empty;
        EXPECT_EQ(logRows(QStringLiteral("ABCD000000001")), 0) << empty;
    }
    EXPECT_EQ(SendRun::DayLogPath(QString(), QDate(2026, 12, 12)), QString());
    EXPECT_EQ(SendRun::DayLogPath(QStringLiteral("  "), QDate(2026, 12, 12)), QString());
    EXPECT_EQ(SendRun::DayLogPath(QStringLiteral(" C:\\LOG "), QDate(2026, 12, 12)),
              QStringLiteral("C:\\LOG/20261212.log"));
    EXPECT_EQ(SendRun::DayLogPath(QStringLiteral("/van/log/"), QDate(2026, 1, 2)),
              QStringLiteral("/van/log/20260102.log"));
}

TEST_F(SendRunTest, SettingsRefusals)
{
    own().Execute(QStringLiteral("update consedi set VANCODE='VORNA/NETBAY'"));
    own().Execute(QStringLiteral("delete from vorna where rec_no=3"));
    run();
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ไม่มีข้อมูล VAN VORNA/NETBAY ใน Table : VORNA"));
    own().Execute(QStringLiteral("delete from consedi"));
    run();
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ไม่มีข้อมูลใน Table : CONSEDI"));
    EXPECT_TRUE(running.isEmpty());
}

TEST_F(SendRunTest, ControlDocumentsWithThe3plSwitch)
{
    // The run follows the session's switch, not a value the export database took since.
    exportDb().Execute(QStringLiteral("delete from consedi"));
    exportDb().Execute(QStringLiteral("insert into consedi (SENDCONTROL) values (1)"));
    ASSERT_FALSE(core::state().bSendControl);
    run({QStringLiteral("ABCD000000002")});
    EXPECT_TRUE(filesIn(QStringLiteral("van/control")).isEmpty());
    EXPECT_EQ(status(QStringLiteral("ABCD000000002")), QStringLiteral("W"));
    // The session opened with the switch on (as the opener reads it: SessionTest).
    core::state().bSendControl = true;
    run({QStringLiteral("ABCD000000001")});
    EXPECT_EQ(filesIn(QStringLiteral("van/control")).size(), 1);
    EXPECT_EQ(status(QStringLiteral("ABCD000000001")), QStringLiteral("W"));

    own().Execute(QStringLiteral("update vorna set CONTROLPATH='' where rec_no=1"));
    prompter->clear();
    running.clear();
    run();
    EXPECT_EQ(prompter->texts(), QStringList{QStringLiteral(u"ยังไม่ได้กำหนด Path ที่เก็บข้อมูล Control Outbound")});
    EXPECT_TRUE(running.isEmpty());
}

TEST_F(SendRunTest, DocumentThatCannotBeWrittenIsNotSent)
{
    makeDir(QStringLiteral("van/out/") + kDoc2);  // a folder where the document would go
    run();
    EXPECT_EQ(status(QStringLiteral("ABCD000000001")), QStringLiteral("W"));
    EXPECT_EQ(status(QStringLiteral("ABCD000000002")), QStringLiteral("O"));
    ASSERT_EQ(prompter->prompts.size(), 2);
    EXPECT_TRUE(prompter->prompts[0].text.startsWith(
        QStringLiteral(u"มีปัญหาที่ ref.no. ดังนี้\r\nสร้าง XML ไฟล์ของ Ref No. ABCD000000002 ไม่สำเร็จ")));
}

// A document that cannot be written inside a batch is taken back alone: its hand-over and kept
// figures go, the documents before and after it in the same batch are stored and sent.
TEST_F(SendRunTest, ADocumentThatFailsInsideABatchIsTakenBackAlone)
{
    const QString third = QStringLiteral("ABCD000000003");
    addDeclaration(third, {{QStringLiteral("DECNO"), QStringLiteral("A0011691200123")},
                           {QStringLiteral("CMCODE"), QStringLiteral("CUST01")}});
    addLine(third, 1, {{QStringLiteral("WEIGHT"), 1}});
    makeDir(QStringLiteral("van/out/") + kDoc2 + QStringLiteral(".part"));  // where its document is written
    int batches = 0;
    SendRun::SetStageHook([&](const QString& stage) { batches += stage == QLatin1String("batch") ? 1 : 0; });
    run({QStringLiteral("ABCD000000001"), QStringLiteral("ABCD000000002"), third});
    SendRun::SetStageHook({});
    EXPECT_EQ(batches, 1) << "the three documents were not one batch";
    EXPECT_EQ(status(QStringLiteral("ABCD000000001")), QStringLiteral("W"));
    EXPECT_EQ(status(QStringLiteral("ABCD000000002")), QStringLiteral("O"));
    EXPECT_EQ(status(third), QStringLiteral("W"));
    EXPECT_EQ(own().Query(QStringLiteral("select count(*) from SEND_PENDING")).Field(0).toInt(), 0);
    EXPECT_EQ(
        own().Query(QStringLiteral("select count(*) from SENT_DOC where TRANSNO='ABCD000000002'")).Field(0).toInt(), 0)
        << "the failed document's kept figures stayed";
    EXPECT_EQ(filesIn(QStringLiteral("van/sent")),
              (QStringList{kDoc1, QStringLiteral("ebxml_SHORTDCL_ABCD000000003_20261212103015.xml")}));
    ASSERT_EQ(prompter->prompts.size(), 2);
    EXPECT_TRUE(prompter->prompts[0].text.startsWith(
        QStringLiteral(u"มีปัญหาที่ ref.no. ดังนี้\r\nสร้าง XML ไฟล์ของ Ref No. ABCD000000002 ไม่สำเร็จ")))
        << prompter->prompts[0].text.toStdString();
}

TEST_F(SendRunTest, StatusAndSendLogRowsTogetherOrNotAtAll)
{
    own().Execute(QStringLiteral("drop table tblLogSent"));
    run();
    // The send-log rows cannot be written: the status change is rolled back with them.
    EXPECT_EQ(status(QStringLiteral("ABCD000000001")), QStringLiteral("O"));
    EXPECT_TRUE(
        prompter->texts().join(QLatin1Char('\n')).contains(QStringLiteral("(Form) frmSend::Sub SSCommand2_Click")));
    EXPECT_EQ(running, (QList<bool>{true, false}));
}

TEST_F(SendRunTest, ArchiveCopyGoesToTheDeclarationsCustomerOnly)
{
    const QString xmlFolder = makeDir(QStringLiteral("cust01xml"));
    exportDb().Execute(QStringLiteral("insert into company (CMCODE, pathxml) values ('CUST01', ?)"), {xmlFolder});
    run({QStringLiteral("ABCD000000001")}, path(QStringLiteral("elsewhere")));
    EXPECT_EQ(filesIn(QStringLiteral("cust01xml")), QStringList{kDoc1});

    // A customer without an existing folder: told once, the run goes on without copies.
    exportDb().Execute(QStringLiteral("update company set pathxml=? where cmcode='CUST01'"),
                       {path(QStringLiteral("none"))});
    prompter->clear();
    run({QStringLiteral("ABCD000000002")}, xmlFolder);
    EXPECT_EQ(prompter->prompts.size(), 2);
    EXPECT_EQ(prompter->prompts[0].text, QStringLiteral(u"ไม่พบ Path : ") + path(QStringLiteral("none"))
                                             + QStringLiteral(u"\r\nโปรดตรวจสอบและแก้ไข"));
    EXPECT_EQ(status(QStringLiteral("ABCD000000002")), QStringLiteral("W"));
}

// The stand-in VAN client keeps a document whose name the sent folder already holds beside it,
// and its acceptance carries the document's declaration number.
TEST_F(SendRunTest, StandInClientKeepsEarlierSentDocumentsAndAnswersWithTheNumber)
{
    const struct {
        const char* what;
        QStringList earlier;
        QString moved;  // the name the document gets in the sent folder
    } cases[] = {
        {"first of its name", {}, kDoc1},
        {"one earlier", {kDoc1}, kDoc1 + QStringLiteral("~2")},
        {"two earlier", {kDoc1, kDoc1 + QStringLiteral("~2")}, kDoc1 + QStringLiteral("~3")},
    };
    setClient({QStringLiteral("RESPONSE=SDCA")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A day log naming the document would give the new one the next second's name.
        for (const char* sub : {"van/sent", "van/in", "van/log"}) {
            QDir(path(QLatin1String(sub))).removeRecursively();
            makeDir(QLatin1String(sub));
        }
        for (const QString& name : c.earlier)
            writeFile(QStringLiteral("van/sent/") + name, "<earlier/>");
        own().Execute(QStringLiteral("update short_hdr set STATUS='O'"));
        run({QStringLiteral("ABCD000000001")});
        EXPECT_EQ(status(QStringLiteral("ABCD000000001")), QStringLiteral("W"));
        QStringList expected = c.earlier;
        expected << c.moved;
        expected.sort();
        EXPECT_EQ(filesIn(QStringLiteral("van/sent")), expected);
        for (const QString& name : c.earlier)
            EXPECT_EQ(readFile(QStringLiteral("van/sent/") + name), QByteArray("<earlier/>"));
        EXPECT_TRUE(readFile(QStringLiteral("van/sent/") + c.moved).contains("<ReferenceNumber>ABCD000000001<"));
        const QStringList answers = filesIn(QStringLiteral("van/in"));
        ASSERT_EQ(answers.size(), 1);
        EXPECT_TRUE(readFile(QStringLiteral("van/in/") + answers[0])
                        .contains("<DeclarationNumber>A0011691200123</DeclarationNumber>"));
    }
}

// ---- hand-overs, partial documents and the send lock ---------------------------------------

TEST(SendHandOver, JudgingAMarkAnEarlierRunLeft)
{
    using SendHandOver::Outcome;
    struct Case {
        bool sentInLog, failedInLog, inOutFolder, checkLog;
        Outcome withProgram, sitesProgram;  // the run starts the VAN program / the site runs its own
    };
    const Case cases[] = {
        {true, false, false, true, Outcome::Sent, Outcome::Sent},
        {true, false, true, true, Outcome::HandOverAgain, Outcome::HandOverAgain},
        {false, false, true, true, Outcome::HandOverAgain, Outcome::HandOverAgain},
        {false, false, false, true, Outcome::Unknown, Outcome::Unknown},
        {false, false, true, false, Outcome::HandOverAgain, Outcome::HandOverAgain},
        {false, false, false, false, Outcome::Sent, Outcome::Sent},
        {true, false, true, false, Outcome::HandOverAgain, Outcome::HandOverAgain},
        {false, true, false, true, Outcome::NotSent, Outcome::NotSent},
        {true, true, false, true, Outcome::Sent, Outcome::Sent},
        // Failed and left in the out folder: the configured program takes it again; the site's
        // program has given its answer.
        {false, true, true, true, Outcome::HandOverAgain, Outcome::NotSent},
        {true, true, true, true, Outcome::HandOverAgain, Outcome::HandOverAgain},
        {false, true, true, false, Outcome::HandOverAgain, Outcome::HandOverAgain},
        {false, true, false, false, Outcome::Sent, Outcome::Sent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sentInLog << c.failedInLog << c.inOutFolder << c.checkLog);
        EXPECT_EQ(SendHandOver::Judge(c.sentInLog, c.failedInLog, c.inOutFolder, c.checkLog, true), c.withProgram);
        EXPECT_EQ(SendHandOver::Judge(c.sentInLog, c.failedInLog, c.inOutFolder, c.checkLog, false), c.sitesProgram);
    }
}

const QString kEarlier = QStringLiteral("ebxml_SHORTDCL_ABCD000000001_20261211093000.xml");

class SendHandOverTest : public SendRunTest {
protected:
    void addMark(const QString& ref, const QString& fileName)
    {
        SendHandOver::AddPending(own(), {ref, fileName, QDateTime(QDate(2026, 12, 11), QTime(0, 0)),
                                         QStringLiteral("09:30:00"), QStringLiteral("20261211")});
    }
    void addLock(const QString& station, qint64 pid, const QDateTime& started)
    {
        own().Execute(QStringLiteral("insert into SEND_LOCK (LOCKNAME,WORKSTATION,PID,STARTED) values ('SEND',?,?,?)"),
                      {station, pid, started});
    }
    int rows(const char* table)
    {
        return own().Query(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).Field(0).toInt();
    }
    QStringList documents(const char* sub) { return filesIn(QLatin1String(sub), QStringLiteral("ebxml_SHORTDCL_*")); }
};

TEST_F(SendHandOverTest, ARunLeavesNoMarkAndNoLock)
{
    run();
    EXPECT_EQ(status(QStringLiteral("ABCD000000001")), QStringLiteral("W"));
    EXPECT_EQ(rows("SEND_PENDING"), 0);
    EXPECT_EQ(rows("SEND_LOCK"), 0);
}

// A run stopped after the VAN client took the document: the day log tells it was sent, and the
// next run records it instead of handing a new document over.
TEST_F(SendHandOverTest, AMarkTheDayLogShowsSentIsRecordedNotSentAgain)
{
    addMark(QStringLiteral("ABCD000000001"), kEarlier);
    makeDir(QStringLiteral("van/sent"));
    writeFile(QStringLiteral("van/sent/") + kEarlier, "<x/>");
    writeFile(QStringLiteral("van/log/20261211.log"), (line("Sign file ", kEarlier, "Success") + QStringLiteral("\r\n")
                                                       + line("SendFile", kEarlier, "Success") + QStringLiteral("\r\n"))
                                                          .toUtf8());
    run();
    EXPECT_EQ(status(QStringLiteral("ABCD000000001")), QStringLiteral("W"));
    EXPECT_EQ(hdr(QStringLiteral("ABCD000000001"), QStringLiteral("SENDTIME")).toString(), QStringLiteral("09:30:00"));
    EXPECT_EQ(logRows(QStringLiteral("ABCD000000001")), 1);
    const platform::Recordset logged =
        own().Query(QStringLiteral("select DECNO,CMCODE from tblLogSent where transno='ABCD000000001'"));
    EXPECT_EQ(logged.Field(0).toString(), QStringLiteral("A0011691200123"));
    EXPECT_EQ(logged.Field(1).toString(), QStringLiteral("CUST01"));
    EXPECT_EQ(documents("van/sent"), (QStringList{kEarlier, kDoc2}));
    EXPECT_EQ(rows("SEND_PENDING"), 0);
}

// A run stopped before the client took the document: the same document goes, not a new one.
TEST_F(SendHandOverTest, AMarkWhoseDocumentWaitsHandsTheSameDocumentOver)
{
    addMark(QStringLiteral("ABCD000000001"), kEarlier);
    writeFile(QStringLiteral("van/out/") + kEarlier, "<x/>");
    run();
    EXPECT_EQ(status(QStringLiteral("ABCD000000001")), QStringLiteral("W"));
    EXPECT_EQ(documents("van/sent"), (QStringList{kEarlier, kDoc2}));
    EXPECT_TRUE(documents("van/out").isEmpty());
    EXPECT_EQ(rows("SEND_PENDING"), 0);
}

// Gone from the out folder and not in any log: the client took it and has not logged it yet. The
// declaration stays handed over (its mark waits for the log) and no new document is written.
TEST_F(SendHandOverTest, AMarkNeitherWaitingNorLoggedStaysHandedOver)
{
    setClient({QStringLiteral("MODE=fail-send"), QStringLiteral("FAIL_REFS=ABCD000000002")});
    addMark(QStringLiteral("ABCD000000001"), kEarlier);
    run({QStringLiteral("ABCD000000001")});
    EXPECT_EQ(status(QStringLiteral("ABCD000000001")), QStringLiteral("O"));
    EXPECT_TRUE(documents("van/sent").isEmpty());
    EXPECT_TRUE(documents("van/out").isEmpty());
    EXPECT_EQ(rows("SEND_PENDING"), 1);
    // The program has ended and every day log it may have used was read: the user may release it.
    EXPECT_EQ(own().Query(QStringLiteral("select STATE from SEND_PENDING")).Field(0).toString(), QStringLiteral("U"));
}

// A document the run saw in place, which the site's own VAN program takes between the run's look and
// the first unit of its withdrawal, was taken: customs may have it. The judgement stays with it
// across runs: it keeps its mark and its kept figures (answers are weighed against them), no run
// after it frees it or writes a second document, however its day log told a failure from before
// the taking, and no box tells the user to send it again; its send, once logged, settles it. Each
// road that takes a document back: this run's own document its program did not take (logged as
// failed or not), and one an earlier run left whose day log says the program could not send it,
// with the configured program and with the site's own.
TEST_F(SendHandOverTest, AFileTakenBetweenTheLookAndTheWithdrawalStaysTakenAcrossRuns)
{
    struct Case {
        const char* what;
        bool earlierRun;    // handed over by an earlier run; this run only settles it
        bool loggedFailed;  // the day log tells the document failed before it was taken
        bool sitesProgram;  // no configured VAN program: the site runs its own
    };
    const Case cases[] = {
        {"this run's own, not logged", false, false, false},
        {"this run's own, logged as failed", false, true, false},
        {"an earlier run's, logged as failed, the configured program", true, true, false},
        {"an earlier run's, logged as failed, the site's own program", true, true, true},
    };
    const QString ref = QStringLiteral("ABCD000000001");
    const QString logName = QStringLiteral("van/log/20261212.log");
    const QStringList sendAgain{
        QStringLiteral(u"การส่งไฟล์ล้มเหลวให้ทำการส่ง Ref No. %1 อีกครั้ง").arg(ref),
        QStringLiteral(u"การลงลายเซ็นต์ล้มเหลว ให้ทำการส่ง Ref No. %1 อีกครั้ง").arg(ref),
        QStringLiteral(u"การบีบอัดไฟล์ล้มเหลว ให้ตรวจสอบโปรแกรมสำหรับ บีบอัดไฟล์ แล้วทำการส่ง Ref No. %1 อีกครั้ง").arg(ref),
    };
    const auto toldToSendAgain = [&] {
        for (const QString& text : prompter->texts())
            for (const QString& again : sendAgain)
                if (text.contains(again))
                    return true;
        return false;
    };
    const auto count = [&](const char* table) {
        return own()
            .Query(QStringLiteral("select count(*) from %1 where TRANSNO=?").arg(QLatin1String(table)), {ref})
            .Field(0)
            .toInt();
    };
    const auto mark = [&] {
        const platform::Recordset rs =
            own().Query(QStringLiteral("select STATE from SEND_PENDING where TRANSNO=?"), {ref});
        return rs.IsEOF() ? QStringLiteral("<none>") : rs.Field(0).toString();
    };
    makeDir(QStringLiteral("van/elsewhere"));
    makeDir(QStringLiteral("van/sent"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* table : {"SEND_PENDING", "SENT_DOC", "SENT_DOC_DET", "tblLogSent"})
            own().Execute(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        own().Execute(QStringLiteral("update short_hdr set STATUS='O'"));
        for (const char* sub : {"van/sent", "van/log", "van/out"})
            for (const QString& name : filesIn(QLatin1String(sub)))
                QFile::remove(path(QLatin1String(sub)) + QLatin1Char('/') + name);
        // The program of the runs takes nothing (it reads another folder).
        setClient({QStringLiteral("OUT_PATH=") + path(QStringLiteral("van/elsewhere"))});
        own().Execute(QStringLiteral("update vorna set SEND_RCV=? where rec_no=1"),
                      {c.sitesProgram ? QVariant() : QVariant(mClient)});
        if (c.earlierRun) {
            addMark(ref, kEarlier);
            SentDocuments::Keep(own(), ref, kEarlier, QDateTime(QDate(2026, 12, 11), QTime(9, 30)));
            writeFile(QStringLiteral("van/out/") + kEarlier, QByteArray("<ShortDeclaration/>"));
            writeFile(QStringLiteral("van/log/20261211.log"),
                      (line("SendFile", kEarlier, "Failed") + QStringLiteral("\r\n")).toUtf8());
        }
        // Run 1: the site's own program takes the document from the out folder as the run begins to
        // take it back; this run's own is logged as failed (when the case says so) once it is there.
        int taken = 0;
        SendRun::SetStageHook([&](const QString& stage) {
            if (stage == QLatin1String("placed") && c.loggedFailed && !c.earlierRun)
                for (const QString& name : filesIn(QStringLiteral("van/out"), QStringLiteral("*.xml")))
                    writeFile(logName, (line("SendFile", name, "Failed") + QStringLiteral("\r\n")).toUtf8());
            if (stage != QLatin1String("withdrawing"))
                return;
            for (const QString& name : filesIn(QStringLiteral("van/out"), QStringLiteral("*.xml")))
                taken +=
                    QFile::rename(path(QStringLiteral("van/out/")) + name, path(QStringLiteral("van/sent/")) + name)
                        ? 1
                        : 0;
        });
        prompter->clear();
        run({ref});
        SendRun::SetStageHook({});
        ASSERT_EQ(taken, 1) << prompter->texts().join(u'|').toStdString();
        const QStringList handed = documents("van/sent");
        ASSERT_EQ(handed.size(), 1);
        EXPECT_FALSE(toldToSendAgain()) << "run 1: " << prompter->texts().join(u'|').toStdString();
        EXPECT_EQ(mark(), QStringLiteral("T")) << "run 1";

        // A run of ref; the documents it wrote.
        const auto runCountingWritten = [&] {
            int written = 0;
            SendRun::SetStageHook([&](const QString& stage) { written += stage == QLatin1String("written") ? 1 : 0; });
            prompter->clear();
            run({ref});
            SendRun::SetStageHook({});
            return written;
        };

        // Runs 2 and 3: the log still tells the failure (when it did) and the file is not in place.
        for (const int n : {2, 3}) {
            SCOPED_TRACE(n);
            const int written = runCountingWritten();
            EXPECT_EQ(written, 0);
            EXPECT_EQ(documents("van/sent"), handed) << "handed over once";
            EXPECT_TRUE(documents("van/out").isEmpty());
            EXPECT_EQ(count("SENT_DOC"), 1) << "its kept figures stay";
            EXPECT_EQ(mark(), QStringLiteral("U")) << "taken, every day log read: the user may release it";
            EXPECT_EQ(status(ref), QStringLiteral("O"));
            EXPECT_FALSE(toldToSendAgain()) << prompter->texts().join(u'|').toStdString();
        }

        // Its file comes back into the out folder (a share that was away when the run looked, a copy
        // put back). Until a run settles it the row stays taken, and its release is not offered while
        // the copy lies there.
        writeFile(QStringLiteral("van/out/") + handed.first(), readFile(QStringLiteral("van/sent/") + handed.first()));
        const auto row = [&] {
            for (const OutboxRows::Row& r : OutboxRows::Queued(own()))
                if (r.transno == ref)
                    return r;
            return OutboxRows::Row{};
        };
        EXPECT_TRUE(row().taken);
        EXPECT_FALSE(row().releasable) << "not released while its copy lies in the out folder";
        // The next run settles it: the copy is removed, neither handed over again nor taken back as
        // a document that never went; the kept document and the mark stay, no box tells a failure
        // or to send it again, and the row offers its release.
        for (const int n : {4, 5}) {
            SCOPED_TRACE(n);
            const int written = runCountingWritten();
            const QString texts = prompter->texts().join(u'|');
            EXPECT_EQ(written, 0);
            EXPECT_TRUE(documents("van/out").isEmpty()) << texts.toStdString();
            EXPECT_EQ(documents("van/sent"), handed) << "handed over once";
            EXPECT_EQ(count("SENT_DOC"), 1) << "its kept figures stay";
            EXPECT_EQ(mark(), QStringLiteral("U"));
            EXPECT_EQ(status(ref), QStringLiteral("O"));
            EXPECT_FALSE(toldToSendAgain()) << texts.toStdString();
            EXPECT_FALSE(texts.contains(QStringLiteral(u"ย้ายไฟล์ออกจาก Outbound ไม่ได้"))) << texts.toStdString();
            EXPECT_FALSE(texts.contains(QStringLiteral(u"ออกจาก Outbound ไม่เสร็จ"))) << texts.toStdString();
            EXPECT_EQ(texts.contains(SendRun::TakenCopiesText({ref})), n == 4) << texts.toStdString();
            EXPECT_TRUE(row().taken);
            EXPECT_TRUE(row().releasable) << texts.toStdString();
        }

        // Its send, logged at last, settles it.
        writeFile(logName, (c.loggedFailed && !c.earlierRun ? readFile(logName) : QByteArray())
                               + (line("SendFile", handed.first(), "Success") + QStringLiteral("\r\n")).toUtf8());
        run({ref});
        EXPECT_EQ(status(ref), QStringLiteral("W"));
        EXPECT_EQ(mark(), QStringLiteral("<none>"));
        EXPECT_EQ(documents("van/sent"), handed);
    }
}

// The day log shows that the client failed to send the document of a run that stopped: the
// declaration is free again and the failure is told; it is sent again by the next press.
TEST_F(SendHandOverTest, AMarkTheDayLogShowsFailedIsToldAndFreed)
{
    addMark(QStringLiteral("ABCD000000001"), kEarlier);
    writeFile(QStringLiteral("van/log/20261211.log"),
              (line("SendFile", kEarlier, "Failed") + QStringLiteral("\r\n")).toUtf8());
    run({QStringLiteral("ABCD000000001")});
    EXPECT_EQ(status(QStringLiteral("ABCD000000001")), QStringLiteral("O"));
    EXPECT_TRUE(documents("van/sent").isEmpty());
    EXPECT_EQ(rows("SEND_PENDING"), 0);
    EXPECT_EQ(prompter->texts().first(), QStringLiteral(u"มีปัญหาที่ ref.no. ดังนี้\r\n"
                                                        u"การส่งไฟล์ล้มเหลวให้ทำการส่ง Ref No. ABCD000000001 อีกครั้ง"));
    run({QStringLiteral("ABCD000000001")});
    EXPECT_EQ(status(QStringLiteral("ABCD000000001")), QStringLiteral("W"));
}

// A declaration whose status another road changed after its hand-over (here while the VAN program
// runs, or before an earlier run's hand-over is settled) is sent all the same, but not marked sent:
// its status, send date and time stay as that road left them and it gets no send-log row. The other
// declaration of the run is marked sent as before.
TEST_F(SendHandOverTest, ADeclarationChangedAfterItsHandOverKeepsItsNewStatus)
{
    struct Case {
        const char* what;
        bool earlierRun;  // handed over by an earlier run that stopped; this run settles it
        const char* status;
    };
    const Case cases[] = {
        {"moved out of the Outbox during the run", false, "N"},
        {"answered during the run", false, "A"},
        {"moved out of the Outbox before an earlier hand-over is settled", true, "N"},
        {"rejected before an earlier hand-over is settled", true, "E"},
    };
    const QString changed = QStringLiteral("ABCD000000001");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString letter = QLatin1String(c.status);
        own().Execute(QStringLiteral("update short_hdr set STATUS='O', SENDDATE=null, SENDTIME=null"));
        for (const char* table : {"tblLogSent", "SEND_PENDING"})
            own().Execute(QStringLiteral("delete from ") + QLatin1String(table));
        prompter->clear();
        SendRun::Steps hooks;
        if (c.earlierRun) {
            addMark(changed, kEarlier);
            writeFile(QStringLiteral("van/log/20261211.log"),
                      (line("SendFile", kEarlier, "Success") + QStringLiteral("\r\n")).toUtf8());
            own().Execute(QStringLiteral("update short_hdr set STATUS=? where TRANSNO=?"), {letter, changed});
        } else {
            // The VAN program is about to run: both documents are handed over.
            hooks.progress = [&](int, int total) {
                if (total == 0)
                    own().Execute(QStringLiteral("update short_hdr set STATUS=? where TRANSNO=?"), {letter, changed});
            };
        }
        SendRun::Run({changed, QStringLiteral("ABCD000000002")}, QString(), hooks);
        EXPECT_EQ(status(changed), letter);
        EXPECT_TRUE(hdr(changed, QStringLiteral("SENDDATE")).isNull());
        EXPECT_TRUE(hdr(changed, QStringLiteral("SENDTIME")).isNull());
        EXPECT_EQ(logRows(changed), 0);
        EXPECT_EQ(status(QStringLiteral("ABCD000000002")), QStringLiteral("W"));
        EXPECT_EQ(logRows(QStringLiteral("ABCD000000002")), 1);
        EXPECT_EQ(rows("SEND_PENDING"), 0);
        EXPECT_EQ(prompter->texts(), QStringList{QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว")});
    }
}

// Partial documents a stopped run left in the out folder: one whose mark was stored is whole and
// goes in place, one without goes. A document no mark names is not this program's and stays.
TEST_F(SendHandOverTest, LeftoversOfAStoppedRunAreRemovedAndOnlyThose)
{
    const QString partial = QStringLiteral("ebxml_SHORTDCL_ABCD000000002_20261211093000.xml.part");
    writeFile(QStringLiteral("van/out/") + partial, "<CustomsShortDecl");
    writeFile(QStringLiteral("van/out/") + kEarlier, "<x/>");  // a document no mark names
    writeFile(QStringLiteral("van/out/keep.xml.part"), "not ours");
    setClient({QStringLiteral("MODE=fail-send")});  // nothing leaves the out folder
    run({QStringLiteral("ABCD000000002")});
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("van/out/")) + partial));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("van/out/")) + kEarlier));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("van/out/keep.xml.part"))));

    // Written whole under a stored mark, not yet put in place: it goes in place and is sent.
    // (Under a name of its own: the file no mark names above still holds the other, and a partial
    // document beside a file of another is never put in place.)
    const QString marked = QStringLiteral("ebxml_SHORTDCL_ABCD000000001_20261211093001.xml");
    addMark(QStringLiteral("ABCD000000001"), marked);
    writeFile(QStringLiteral("van/out/") + marked + QStringLiteral(".part"), "<x/>");
    setClient({});
    run({QStringLiteral("ABCD000000001")});
    EXPECT_EQ(status(QStringLiteral("ABCD000000001")), QStringLiteral("W"));
    EXPECT_TRUE(documents("van/sent").contains(marked));
}

// A partial document under a stored mark that is not a whole document (cut short by a power cut
// before it reached the disk) never goes in place: its declaration is free again and the user told.
TEST_F(SendHandOverTest, AMarkedPartialDocumentCutShortIsNeverPutInPlace)
{
    const QString marked = QStringLiteral("ebxml_SHORTDCL_ABCD000000001_20261211093001.xml");
    addMark(QStringLiteral("ABCD000000001"), marked);
    writeFile(QStringLiteral("van/out/") + marked + QStringLiteral(".part"), "<CustomsShortDecl><a>1</a>");
    setClient({});
    run({});
    EXPECT_FALSE(documents("van/sent").contains(marked));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("van/out/")) + marked));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("van/out/")) + marked + QStringLiteral(".part")));
    EXPECT_EQ(rows("SEND_PENDING"), 0);
    EXPECT_EQ(status(QStringLiteral("ABCD000000001")), QStringLiteral("O"));
    ASSERT_FALSE(prompter->prompts.isEmpty());
    EXPECT_TRUE(prompter->prompts[0].text.contains(QStringLiteral(u"ไม่สมบูรณ์")))
        << prompter->prompts[0].text.toStdString();
    EXPECT_TRUE(prompter->prompts[0].text.contains(QStringLiteral("ABCD000000001")));
}

TEST_F(SendHandOverTest, ASecondWorkstationIsToldAndSendsNothing)
{
    addLock(QStringLiteral("OTHER-PC"), 4242, platform::Clock::now().addSecs(-60));
    run();
    EXPECT_EQ(status(QStringLiteral("ABCD000000001")), QStringLiteral("O"));
    EXPECT_TRUE(documents("van/out").isEmpty());
    EXPECT_TRUE(documents("van/sent").isEmpty());
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->prompts[0].text,
              QStringLiteral(u"มีการส่งข้อมูลจากเครื่อง OTHER-PC อยู่ (เริ่มเมื่อ 12/12/2026 10:29:15)\r\n"
                             u"กรุณารอให้ส่งเสร็จก่อน แล้วจึงส่ง/รับข้อมูลอีกครั้ง\r\n"
                             u"หากเครื่อง OTHER-PC ดับหรือโปรแกรมหยุดทำงานไปแล้ว กรุณากด ส่ง/รับ ข้อมูลอีกครั้งในอีก 60 วินาที "
                             u"เพื่อส่งข้อมูลจากเครื่องนี้แทน"));
    EXPECT_EQ(rows("SEND_LOCK"), 1);
    EXPECT_TRUE(running.isEmpty());
}

// A stale lock is shown and taken over only when the user agrees.
TEST_F(SendHandOverTest, AStaleLockIsTakenOverOnlyWhenTheUserAgrees)
{
    struct Case {
        const char* what;
        QString station;
        qint64 pid;
        int minutesAgo;
        int answer;
        bool sends;
    };
    const Case cases[] = {
        {"another workstation's old lock, taken", QStringLiteral("OTHER-PC"), 4242, 121, platform::mb::Yes, true},
        {"another workstation's old lock, left", QStringLiteral("OTHER-PC"), 4242, 121, platform::mb::No, false},
        {"this workstation's run is gone", SendHandOver::Lock::Workstation(), 0x7ffffffe, 1, platform::mb::Yes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        own().Execute(QStringLiteral("delete from SEND_LOCK"));
        own().Execute(QStringLiteral("update short_hdr set STATUS='O'"));
        prompter->clear();
        addLock(c.station, c.pid, platform::Clock::now().addSecs(-60 * c.minutesAgo));
        testing_support::WatchLockGoSilent(own());
        prompter->answer(c.answer);
        run({QStringLiteral("ABCD000000002")});
        ASSERT_FALSE(prompter->prompts.isEmpty());
        EXPECT_TRUE(prompter->prompts[0].text.startsWith(QStringLiteral(u"พบการส่งข้อมูลค้างจากเครื่อง ") + c.station));
        EXPECT_EQ(prompter->prompts[0].buttons(), platform::mb::YesNo);
        EXPECT_EQ(status(QStringLiteral("ABCD000000002")), c.sends ? QStringLiteral("W") : QStringLiteral("O"));
        EXPECT_EQ(rows("SEND_LOCK"), c.sends ? 0 : 1);
    }
}

// The question's default is No: a user who only presses Enter leaves the stale lock where it is.
TEST_F(SendHandOverTest, TheStaleLockQuestionDefaultsToNo)
{
    addLock(QStringLiteral("OTHER-PC"), 4242, platform::Clock::now().addSecs(-60 * 121));
    testing_support::WatchLockGoSilent(own());
    run({QStringLiteral("ABCD000000002")});  // no answer queued: the default button is pressed
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->prompts[0].style & platform::mb::DefaultMask, platform::mb::DefaultButton2);
    EXPECT_EQ(platform::DefaultAnswerOf(prompter->prompts[0].style), platform::mb::No);
    EXPECT_EQ(status(QStringLiteral("ABCD000000002")), QStringLiteral("O"));
    EXPECT_EQ(rows("SEND_LOCK"), 1);
}

// [PAPERLESS] HOLDERSTALESECONDS of mirkav.ini sets how long this workstation may see another
// workstation's run give no sign of life before its lock is stale (60 seconds when absent, not a
// number or not above 0). The times the holder wrote (its start, its last beat) are of its own
// clock and count for nothing.
TEST_F(SendHandOverTest, HolderStaleSecondsSetsHowLongALockLivesWithoutASignOfLife)
{
    struct Case {
        const char* setting;  // nullptr: not in mirkav.ini
        int secondsSeen;      // seen without a change of its sign of life
        int holderClock;      // seconds the holder's clock is ahead (behind when negative)
        bool stale;
    };
    const Case cases[] = {
        {nullptr, 55, -3600, false}, {nullptr, 60, 0, true},  {"30", 25, -7200, false},  {"30", 35, 900, true},
        {" 45 ", 44, -120, false},   {" 45 ", 50, 900, true}, {"0", 59, -3600, false},   {"0", 65, 3600, true},
        {"abc", 55, -3600, false},   {"abc", 65, 0, true},    {"600", 590, -900, false}, {"600", 610, 900, true},
    };
    const QString ini = platform::ProgramFolder() + QStringLiteral("/mirkav.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting ? c.setting : "(none)") + ", " + std::to_string(c.secondsSeen) + " s");
        mdINIBas::WritePrivateProfileString(QStringLiteral("PAPERLESS"), QStringLiteral("HOLDERSTALESECONDS"),
                                            c.setting ? QString::fromLatin1(c.setting) : QString(), ini);
        own().Execute(QStringLiteral("delete from SEND_LOCK"));
        own().Execute(QStringLiteral("update short_hdr set STATUS='O'"));
        prompter->clear();
        const QDateTime holderNow = platform::Clock::now().addSecs(c.holderClock);
        addLock(QStringLiteral("OTHER-PC"), 4242, holderNow.addSecs(-30));
        own().Execute(QStringLiteral("update SEND_LOCK set BEAT=?"), {holderNow});
        ASSERT_TRUE(shortdecl::HandOver::ReadLock(own()));  // first seen
        platform::Clock::advanceSteady(qint64(c.secondsSeen) * 1000);
        prompter->answer(platform::mb::Yes);  // taken over whenever it is asked
        run({QStringLiteral("ABCD000000002")});
        ASSERT_FALSE(prompter->prompts.isEmpty());
        EXPECT_EQ(prompter->prompts[0].text.startsWith(QStringLiteral(u"พบการส่งข้อมูลค้างจากเครื่อง OTHER-PC")), c.stale)
            << prompter->prompts[0].text.toStdString();
        EXPECT_EQ(status(QStringLiteral("ABCD000000002")), c.stale ? QStringLiteral("W") : QStringLiteral("O"));
    }
}

// Another workstation updates the database's structure while a run holds its lock, before each of
// the run's units in turn: from there on the run changes no row and no file (the VAN's folders as
// they were when the update landed; a unit that writes no row, such as the one that puts documents in
// place, is refused as well), tells the refusal once and never that it went well, and releases its
// lock. Where it had already handed over a document or changed a status, the box says so, never that
// nothing changed. A run of this program's structure afterwards sends each declaration once.
TEST_F(SendRunTest, AStructureUpdatedBeforeAnyUnitStopsEveryChangeAndTheNextRunSendsEachOnce)
{
    const QString ref1 = QStringLiteral("ABCD000000001");
    const QString ref2 = QStringLiteral("ABCD000000002");
    // The files under the VAN's folders (the stand-in's own left out), with their sizes or without.
    const auto files = [this](bool sizes) {
        QStringList out;
        for (QDirIterator it(path(QStringLiteral("van")), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            it.next();
            if (!it.filePath().contains(QStringLiteral("/van/client/")))
                out << (sizes ? QStringLiteral("%1 %2").arg(it.filePath()).arg(it.fileInfo().size()) : it.filePath());
        }
        return out;
    };
    // What the user sees: whole documents handed over (in the out folder or taken) and the statuses.
    const auto seen = [&] {
        QStringList out = files(false).filter(QRegularExpression(QStringLiteral("/van/(out/.*\\.xml|sent/.*)$")));
        for (const QString& ref : {ref1, ref2})
            out << status(ref);
        return out;
    };
    // The files and the send's rows, lock left out.
    const auto looked = [&] {
        QStringList out = files(true);
        for (const char* table : {"SEND_PENDING", "SENT_DOC", "tblLogSent", "short_hdr"})
            for (platform::Recordset rs = own().Query(QStringLiteral("select * from %1").arg(QLatin1String(table)));
                 !rs.IsEOF(); rs.MoveNext()) {
                QStringList cells;
                for (int i = 0; i < rs.FieldCount(); ++i)
                    cells << rs.Field(i).toString();
                out << QLatin1String(table) + QLatin1Char(':') + cells.join(QLatin1Char('|'));
            }
        out.sort();
        return out;
    };
    const auto fresh = [this] {
        for (const char* table : {"SEND_PENDING", "SEND_LOCK", "SENT_DOC", "SENT_DOC_DET", "tblLogSent"})
            own().Execute(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        own().Execute(QStringLiteral("update short_hdr set STATUS='O', SENDDATE=NULL, SENDTIME=NULL"));
        for (const char* sub : {"van/out", "van/in", "van/log", "van/control", "van/sent"}) {
            QDir(path(QLatin1String(sub))).removeRecursively();
            makeDir(QLatin1String(sub));
        }
    };
    // The units of a whole run.
    int units = 0;
    SendHandOver::SetBetweenStepsHook([&](platform::Connection&) { ++units; });
    run();
    const int all = units;
    ASSERT_GT(all, 2);
    platform::Connection other;
    other.Open(own().ConnectionString());
    const double newer = (UpgradeSteps::kStructureVersionMilli + 1) / 1000.0;
    for (int at = 1; at <= all; ++at) {
        SCOPED_TRACE(QStringLiteral("updated before unit %1 of %2").arg(at).arg(all).toStdString());
        fresh();
        QStringList when;
        const QStringList before = seen();
        bool changed = false;
        units = 0;
        SendHandOver::SetBetweenStepsHook([&](platform::Connection&) {
            if (++units != at)
                return;
            when = looked();
            changed = seen() != before;
            platform::UncheckedWrites update(other);
            other.Execute(QStringLiteral("update consedi set version=?"), {newer});
        });
        prompter->clear();
        run();
        SendHandOver::SetBetweenStepsHook({});
        const QStringList texts = prompter->texts();
        {
            platform::UncheckedWrites back(other);
            other.Execute(QStringLiteral("update consedi set version=?"), {UpgradeSteps::kStructureVersion});
        }
        core::state().mStructureDatabase = UpgradeSteps::kStructureVersion;
        ASSERT_FALSE(when.isEmpty());
        EXPECT_EQ(looked(), when) << texts.join(QStringLiteral("\n----\n")).toStdString();
        EXPECT_EQ(own().Query(QStringLiteral("select count(*) from SEND_LOCK")).Field(0).toInt(), 0);
        ASSERT_EQ(texts.size(), 1) << texts.join(QStringLiteral("\n----\n")).toStdString();
        EXPECT_TRUE(texts.first().contains(QStringLiteral(u"ซึ่งใหม่กว่ารุ่น"))) << texts.first().toStdString();
        EXPECT_FALSE(texts.first().contains(QStringLiteral(u"เรียบร้อยแล้ว")));
        if (changed) {
            EXPECT_FALSE(texts.first().contains(QStringLiteral(u"ไม่ได้เปลี่ยนแปลงข้อมูลใด"))) << texts.first().toStdString();
            EXPECT_TRUE(texts.first().contains(ref1)) << texts.first().toStdString();
        }
        // This program's structure again: the next run finishes what the stopped one left.
        prompter->clear();
        run();
        EXPECT_EQ(status(ref1), QStringLiteral("W")) << prompter->texts().join(u'|').toStdString();
        EXPECT_EQ(status(ref2), QStringLiteral("W"));
        EXPECT_EQ(logRows(ref1), 1);
        EXPECT_EQ(logRows(ref2), 1);
        EXPECT_EQ(filesIn(QStringLiteral("van/sent")), (QStringList{kDoc1, kDoc2}));
        EXPECT_TRUE(filesIn(QStringLiteral("van/out")).isEmpty());
    }
}

}  // namespace
