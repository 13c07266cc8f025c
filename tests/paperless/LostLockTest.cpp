// A run that lost its send lock changes nothing more. Another workstation takes a run's lock over
// (here: the lock's row becomes another run's) at each step of the run; every statement by which
// the run hands over, judges, marks sent or records an answer then changes nothing, the run stops
// and tells the user in Thai what happened. Each workstation judges a lock by its holder's own
// stale time, and a take-over removes only the row it judged stale, telling a holder still busy
// writing in Thai.
#include "paperless/PaperlessFixture.h"
#include "core/ProgramState.h"
#include "core/mdINIBas.h"
#include "decl/HandOver.h"
#include "paperless/ResponseReader.h"
#include "paperless/SchemaErrors.h"
#include "paperless/SendHandOver.h"
#include "paperless/SendRun.h"
#include "paperless/SendRunTestKnobs.h"
#include "paperless/SendTexts.h"
#include "platform/BusyWait.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "schema/DemoData.h"
#include "support/ResponseDocuments.h"
#include "support/SendKillChild.h"
#include "support/SilentLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>

namespace {

namespace mb = platform::mb;

const QString kRef = QStringLiteral("ABCD000000001");
const QString kLost = QStringLiteral(u"รับการส่งข้อมูลต่อไปแล้ว");
const QString kDone = QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว");

QString iniPath() { return platform::ProgramFolder() + QStringLiteral("/mirkav.ini"); }

// Answers through a function of the text and style; keeps the texts.
class HookPrompter : public testing_support::TakeOverPrompter {
public:
    std::function<int(const QString&, int)> onBox;
    int msgBox(const QString& text, int style, const QString& title) override
    {
        if (!onBox)
            return TakeOverPrompter::msgBox(text, style, title);
        texts << text;
        return onBox(text, style);
    }
};

class LostLockTest : public paperless_test::PaperlessEnv {
protected:
    void SetUp() override
    {
        PaperlessEnv::SetUp();
        useStandInVan(QStringLiteral(WEXIL_VAN_CLIENT), QStringLiteral("RESPONSE=none\r\n"));
        addDeclaration(kRef, {{QStringLiteral("DECNO"), QStringLiteral("A0011691200123")},
                              {QStringLiteral("CMCODE"), QStringLiteral("CUST01")},
                              {QStringLiteral("STATUS"), QStringLiteral("O")}});
        addLine(kRef, 1, {{QStringLiteral("WEIGHT"), 1}});
        core::state().mCheckLog = QStringLiteral("Y");
        testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
        platform::Clock::reset();
    }
    void TearDown() override
    {
        const testing_support::ClientIdle idle(path(QStringLiteral("van/client")));
        PaperlessEnv::TearDown();
    }
    // Another workstation's run takes the lock over.
    // (Another workstation's write: the run's guard of this program's writes does not apply to it.)
    void takeOver()
    {
        const platform::WritesAllowed other(own());
        own().Execute(QStringLiteral("update SEND_LOCK set RUNID='OTHER-RUN', WORKSTATION='OTHER-PC'"));
    }
    // Another workstation took the run's lock over and has finished since: its lock's row is gone,
    // and what its take-over recorded of the run it took over stays.
    void takeOverAndFinish()
    {
        const platform::WritesAllowed other(own());
        const QString run =
            own().Query(QStringLiteral("select RUNID from SEND_LOCK where LOCKNAME='SEND'")).Field(0).toString();
        own().Execute(QStringLiteral("delete from SEND_LOCK"));
        own().Execute(
            QStringLiteral("insert into SEND_LOCK (LOCKNAME,WORKSTATION,PID,RUNID) values ('TAKEN','OTHER-PC',1,?)"),
            {run});
    }
    int count(const QString& sql, const QVariantList& values = {}) { return own().Query(sql, values).Field(0).toInt(); }
    int marks() { return count(QStringLiteral("select count(*) from SEND_PENDING where TRANSNO=?"), {kRef}); }
    int logRows() { return count(QStringLiteral("select count(*) from tblLogSent where TRANSNO=?"), {kRef}); }
    QString status() { return hdr(kRef, QStringLiteral("STATUS")).toString(); }
    QStringList documents(const char* sub) { return QDir(path(QLatin1String(sub))).entryList(QDir::Files); }
};

// Each write of the hand-over goes through a unit of the run's hold, which proves the lock in its
// transaction: what the unit writes is in the database while the run holds the lock, and nothing of
// it once another run holds it (the unit is not held and refuses its connection).
TEST_F(LostLockTest, EachGuardedStatementHoldsOnlyWhileItsRunHoldsTheLock)
{
    using SendHandOver::UnitOfWork;
    const SendHandOver::Pending mark{
        kRef,      QStringLiteral("ebxml_SHORTDCL_x.xml"), QDateTime(), QString(), QStringLiteral("20240115"),
        QString(), path(QStringLiteral("van/out/x.xml"))};
    const struct {
        const char* what;
        std::function<void()> before;                // the state the statement works on
        std::function<void(UnitOfWork&)> statement;  // in a unit of the run "MINE"
        std::function<bool()> changed;               // whether it changed it
    } cases[] = {
        {"hand-over (Take)", [&] { own().Execute(QStringLiteral("delete from SEND_PENDING")); },
         [&](UnitOfWork& u) { EXPECT_TRUE(SendHandOver::Take(u, mark)); }, [&] { return marks() == 1; }},
        {"not sent after all (Untake)", [&] { SendHandOver::AddPending(own(), mark); },
         [&](UnitOfWork& u) { SendHandOver::Untake(u, mark); }, [&] { return marks() == 0; }},
        {"left waiting (LeaveWaiting)", [&] { SendHandOver::AddPending(own(), mark); },
         [&](UnitOfWork& u) { SendHandOver::LeaveWaiting(u, kRef, mark.outPath); },
         [&] { return count(QStringLiteral("select count(*) from SEND_PENDING where STATE='W'")) == 1; }},
        {"held again (HoldAgain)",
         [&] {
             SendHandOver::AddPending(own(), mark);
             own().Execute(QStringLiteral("update SEND_PENDING set STATE='W'"));
         },
         [&](UnitOfWork& u) { EXPECT_TRUE(SendHandOver::HoldAgain(u, kRef)); },
         [&] { return count(QStringLiteral("select count(*) from SEND_PENDING where STATE is null")) == 1; }},
        {"the unit's own proof (Holds)", [] {},
         [&](UnitOfWork& u) {
             u.conn().Execute(QStringLiteral("update short_hdr set STATUS='W' where TRANSNO=?"), {kRef});
         },
         [&] { return status() == QLatin1String("W"); }},
    };
    for (const bool held : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (held ? ", lock held" : ", lock taken over"));
            own().Execute(QStringLiteral("delete from SEND_LOCK"));
            own().Execute(QStringLiteral("delete from SEND_PENDING"));
            own().Execute(QStringLiteral("update short_hdr set STATUS='O'"));
            own().Execute(QStringLiteral("insert into SEND_LOCK (LOCKNAME,WORKSTATION,PID,RUNID) values "
                                         "('SEND',?,1,?)"),
                          {held ? QStringLiteral("HERE") : QStringLiteral("OTHER-PC"),
                           held ? QStringLiteral("MINE") : QStringLiteral("OTHER-RUN")});
            c.before();
            SendHandOver::RunHold hold(own(), QStringLiteral("MINE"));
            {
                UnitOfWork unit(hold);
                EXPECT_EQ(unit.held(), held);
                if (unit.held()) {
                    c.statement(unit);
                    unit.commit();
                } else {
                    EXPECT_THROW(c.statement(unit), platform::Error) << "a unit not held gave its connection";
                }
            }
            EXPECT_EQ(c.changed(), held);
            EXPECT_EQ(hold.lost(), !held);
            if (!held) {
                EXPECT_EQ(hold.taker(), QStringLiteral("OTHER-PC")) << "the taker is named when the loss is found";
            }
        }
    }
}

// A whole run whose lock another workstation takes over at one of its steps: from there on it
// changes nothing, starts no VAN program, stops and tells the user.
TEST_F(LostLockTest, ARunThatLostItsLockAtAStepChangesNothingMoreAndSaysSo)
{
    enum class At { Settling, Writing, WritingTakerFinished, VanProgram, Reading };
    const struct {
        const char* what;
        At at;
    } cases[] = {
        {"settling an earlier hand-over found sent", At::Settling},
        {"writing the document", At::Writing},
        {"writing the document, the taker finished since", At::WritingTakerFinished},
        {"judging after the VAN program", At::VanProgram},
        {"reading the responses", At::Reading},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        own().Execute(QStringLiteral("delete from SEND_LOCK"));
        own().Execute(QStringLiteral("delete from SEND_PENDING"));
        own().Execute(QStringLiteral("delete from tblLogSent"));
        own().Execute(QStringLiteral("delete from response"));
        own().Execute(QStringLiteral("update short_hdr set STATUS=?"),
                      {c.at == At::Reading ? QStringLiteral("W") : QStringLiteral("O")});
        for (const char* sub : {"van/out", "van/log", "van/in", "van/sent"})
            for (const QString& name : documents(sub))
                QFile::remove(path(QLatin1String(sub)) + QLatin1Char('/') + name);
        const QString today = platform::Clock::now().toString(QStringLiteral("yyyyMMdd"));
        if (c.at == At::Settling) {
            // An earlier run handed a document over; the VAN log shows it sent.
            const QString name = QStringLiteral("ebxml_SHORTDCL_%1_20240115093000.xml").arg(kRef);
            SendHandOver::AddPending(own(), {kRef, name, platform::Clock::now(), QStringLiteral("09:30:00"), today,
                                             QString(), path(QStringLiteral("van/out/")) + name});
            writeFile(QStringLiteral("van/log/") + today + QStringLiteral(".log"),
                      QStringLiteral("09:30:01   SendFile %1 Success\r\n").arg(name).toUtf8());
        }
        if (c.at == At::Reading)
            writeFile(QStringLiteral("van/in/answer.xml"),
                      testing_support::AcceptanceDocument(kRef, QStringLiteral("A0011691200123")));
        const int marksBefore = marks();
        SendRun::Steps steps;
        steps.setRunning = [&](bool running) {
            if (running && c.at == At::Settling)
                takeOver();
        };
        steps.progress = [&](int done, int total) {
            if ((c.at == At::Writing && total > 0 && done == 1) || (c.at == At::VanProgram && total == 0))
                takeOver();
            if (c.at == At::WritingTakerFinished && total > 0 && done == 1)
                takeOverAndFinish();
        };
        ResponseReader reader;
        ResponseReport report;
        steps.receiveResponses = [&](SendHandOver::RunHold& hold, SendRun::Reading) {
            if (c.at == At::Reading)
                takeOver();
            reader.RecvCusres_Short(1, QString(), report, hold);
            return SendRun::ResponsesRead{};
        };
        prompter->clear();
        const SendRun::RunResult result =
            SendRun::Run(c.at == At::Reading ? QStringList() : QStringList{kRef}, QString(), steps);
        {
            const testing_support::ClientIdle idle(path(QStringLiteral("van/client")));
        }
        EXPECT_TRUE(result.lost);
        EXPECT_EQ(status(), c.at == At::Reading ? QStringLiteral("W") : QStringLiteral("O"))
            << "a run that lost its lock changed the status";
        EXPECT_EQ(logRows(), 0) << "a run that lost its lock wrote a send-log row";
        EXPECT_EQ(count(QStringLiteral("select count(*) from response")), 0) << "it recorded an answer";
        if (c.at == At::Settling || c.at == At::VanProgram) {
            EXPECT_EQ(marks(), 1) << "the hand-over is the taking-over run's to settle";
        }
        if (c.at == At::VanProgram) {
            EXPECT_TRUE(documents("van/sent").isEmpty()) << "its VAN program started after the take-over";
        }
        if (c.at == At::Writing || c.at == At::WritingTakerFinished) {
            EXPECT_EQ(marks(), marksBefore) << "it handed a document over";
            EXPECT_TRUE(documents("van/out").isEmpty()) << documents("van/out").join(' ').toStdString();
            EXPECT_TRUE(documents("van/sent").isEmpty()) << "its VAN program ran";
        }
        if (c.at == At::Reading) {
            EXPECT_EQ(documents("van/in"), QStringList{QStringLiteral("answer.xml")}) << "the answer file stays";
        }
        const QStringList texts = prompter->texts();
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_TRUE(texts.last().contains(kLost)) << texts.last().toStdString();
        EXPECT_TRUE(texts.last().contains(QStringLiteral(u"เครื่อง OTHER-PC"))) << texts.last().toStdString();
        EXPECT_FALSE(texts.contains(kDone));
    }
}

// A reading records a file only while it is still there: one removed after it was read (recorded
// and deleted by another reading) is not recorded again.
TEST_F(LostLockTest, AReadingRecordsOnlyFilesStillThere)
{
    own().Execute(QStringLiteral("update short_hdr set STATUS='W'"));
    writeFile(QStringLiteral("van/in/a1.xml"),
              testing_support::AcceptanceDocument(kRef, QStringLiteral("A0011691200123")));
    writeFile(QStringLiteral("van/in/a2.xml"),
              testing_support::AcceptanceDocument(kRef, QStringLiteral("A0011691200123")));
    class RemovingReport : public ResponseReport {
    public:
        QString first;
        void Progress(int done, int) override
        {
            if (done == 2)
                QFile::remove(first);  // read already; another reading records and deletes it now
        }
    } report;
    report.first = path(QStringLiteral("van/in/a1.xml"));
    ResponseReader reader;
    reader.RecvCusres_Short(1, QString(), report);
    EXPECT_EQ(count(QStringLiteral("select count(*) from response")), 1) << "a file gone was recorded";
    EXPECT_TRUE(documents("van/in").isEmpty());
}

// A reading puts a file it cannot read as XML aside into the folder's "error" folder. One whose lock
// another workstation took over as it came to the file (a laptop closed on it: by then the VAN may
// have written the rest of the file) puts nothing aside and tells nothing of the file: it is the
// new holder's to read. The user is told that the run lost its lock.
TEST_F(LostLockTest, AReadingThatLostItsLockPutsNoUnreadableFileAside)
{
    own().Execute(QStringLiteral("update short_hdr set STATUS='W'"));
    const QByteArray cut =
        testing_support::AcceptanceDocument(kRef, QStringLiteral("A0011691200123")).left(60);  // being written
    writeFile(QStringLiteral("van/in/answer.xml"), cut);
    class TakingReport : public ResponseReport {
    public:
        std::function<void()> reached;
        void Progress(int done, int) override
        {
            if (done == 1)
                reached();
        }
    } report;
    report.reached = [&] { takeOver(); };
    ResponseReader reader;
    SendRun::Steps steps;
    steps.receiveResponses = [&](SendHandOver::RunHold& hold, SendRun::Reading) {
        reader.RecvCusres_Short(1, QString(), report, hold);
        return SendRun::ResponsesRead{};
    };
    prompter->clear();
    EXPECT_TRUE(SendRun::Run({}, QString(), steps).lost);
    EXPECT_EQ(documents("van/in"), QStringList{QStringLiteral("answer.xml")});
    EXPECT_EQ(readFile(QStringLiteral("van/in/answer.xml")), cut);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("van/in/error")))) << "the lost reading put the file aside";
    const QStringList texts = prompter->texts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.last().contains(kLost)) << texts.last().toStdString();
    for (const QString& text : texts)
        EXPECT_FALSE(text.contains(QStringLiteral("XML file"))) << text.toStdString();
}

// Each workstation judges a lock by its holder's stale time: a holder that gives a sign of life
// every 10 s (stale after 40 s) is alive when seen silent for 6 s, also for a workstation whose own
// stale time is 4 s.
TEST_F(LostLockTest, ALockIsJudgedByItsHoldersOwnStaleTime)
{
    mdINIBas::WritePrivateProfileString(QStringLiteral("PAPERLESS"), QStringLiteral("HOLDERSTALESECONDS"),
                                        QStringLiteral("4"), iniPath());
    const QDateTime sixSecondsAgo = platform::Clock::now().addSecs(-6);
    own().Execute(QStringLiteral("insert into SEND_LOCK (LOCKNAME,WORKSTATION,PID,STARTED,BEAT,RUNID,STALESECONDS) "
                                 "values ('SEND','OTHER-PC',1,?,?,'THEIRS',40)"),
                  {sixSecondsAgo, sixSecondsAgo});
    SendHandOver::AddPending(
        own(), {kRef, QStringLiteral("ebxml_x.xml"), QDateTime(), QString(), QString(), QString(), QString()});
    ASSERT_TRUE(shortdecl::HandOver::ReadLock(own()));
    platform::Clock::advanceSteady(6000);
    prompter->clear();
    EXPECT_FALSE(SendRun::Run({kRef}, QString(), {}).ran);
    ASSERT_EQ(prompter->texts().size(), 1);
    EXPECT_TRUE(prompter->texts()[0].startsWith(QStringLiteral(u"มีการส่งข้อมูลจากเครื่อง OTHER-PC")))
        << "a live run was offered for take-over: " << prompter->texts()[0].toStdString();
    const std::optional<shortdecl::HandOver::Sender> sender = shortdecl::HandOver::HeldBy(own(), kRef);
    ASSERT_TRUE(sender);
    EXPECT_FALSE(sender->stopped);
    // Seen silent for its own stale time, it is stale, and the question names that time.
    platform::Clock::advanceSteady(34000);
    prompter->clear();
    prompter->answer(mb::No);
    EXPECT_FALSE(SendRun::Run({kRef}, QString(), {}).ran);
    ASSERT_FALSE(prompter->texts().isEmpty());
    EXPECT_TRUE(prompter->texts()[0].contains(QStringLiteral(u"เกิน 40 วินาที"))) << prompter->texts()[0].toStdString();
}

// A take-over removes the lock only while it is the row that was judged stale: one whose run gave
// a sign of life, or that another run took, while the user was asked stays. A holder still inside
// a write keeps the database busy: the user is told in Thai that it is still writing.
TEST_F(LostLockTest, ATakeOverRemovesOnlyTheRowItJudgedStaleAndTellsABusyHolder)
{
    const QDateTime old = platform::Clock::now().addSecs(-600);
    const struct {
        const char* what;
        const char* meanwhile;  // what changes the row while the user is asked
    } cases[] = {
        {"its run gave a sign of life", "update SEND_LOCK set BEAT=?"},
        {"another run took it", "update SEND_LOCK set RUNID='THIRD'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        own().Execute(QStringLiteral("delete from SEND_LOCK"));
        own().Execute(QStringLiteral("insert into SEND_LOCK (LOCKNAME,WORKSTATION,PID,STARTED,BEAT,RUNID,STALESECONDS) "
                                     "values ('SEND','OTHER-PC',1,?,?,'THEIRS',2)"),
                      {old, old});
        testing_support::WatchLockGoSilent(own());
        auto hook = std::make_shared<HookPrompter>();
        int asked = 0;
        hook->onBox = [&](const QString& text, int style) {
            if ((style & mb::ButtonsMask) != mb::YesNo)
                return int(mb::OK);
            if (++asked == 1) {
                const QString sql = QLatin1String(c.meanwhile);
                if (sql.contains(QLatin1Char('?')))
                    own().Execute(sql, {platform::Clock::now()});
                else
                    own().Execute(sql);
            }
            Q_UNUSED(text);
            return int(asked == 1 ? mb::Yes : mb::No);
        };
        platform::SetPrompter(hook);
        SendRun::Run({kRef}, QString(), {});
        EXPECT_EQ(count(QStringLiteral("select count(*) from SEND_LOCK where WORKSTATION='OTHER-PC'")), 1)
            << "the row changed after it was judged was removed";
    }

    // Busy: the stale holder is inside a write of its own.
    own().Execute(QStringLiteral("delete from SEND_LOCK"));
    own().Execute(QStringLiteral("insert into SEND_LOCK (LOCKNAME,WORKSTATION,PID,STARTED,BEAT,RUNID,STALESECONDS) "
                                 "values ('SEND','OTHER-PC',1,?,?,'THEIRS',2)"),
                  {old, old});
    testing_support::WatchLockGoSilent(own());
    platform::Connection holder;
    holder.Open(own().ConnectionString());
    platform::Transaction writing(holder);
    holder.Execute(QStringLiteral("update short_det set WEIGHT=2 where TRANSNO=?"), {kRef});
    auto yes = std::make_shared<testing_support::TakeOverPrompter>();
    platform::SetPrompter(yes);
    EXPECT_FALSE(SendRun::Run({kRef}, QString(), {}).ran);
    ASSERT_FALSE(yes->texts.isEmpty());
    EXPECT_TRUE(yes->texts.last().contains(QStringLiteral(u"เครื่อง OTHER-PC ยังเขียนข้อมูลลงฐานข้อมูลอยู่")))
        << yes->texts.last().toStdString();
    for (const QString& text : yes->texts)
        EXPECT_FALSE(text.contains(QStringLiteral("Error"))) << text.toStdString();
}

// A run whose lock another workstation takes over while it puts its documents in place puts no
// more in place: each goes in place in a unit of the run. What it stored stays beside its name,
// under its mark, for the run that took over.
TEST_F(LostLockTest, ARunThatLostItsLockPutsNoMoreDocumentsInPlace)
{
    const QString second = QStringLiteral("ABCD000000002");
    addDeclaration(second, {{QStringLiteral("DECNO"), QStringLiteral("A0011691200124")},
                            {QStringLiteral("CMCODE"), QStringLiteral("CUST01")},
                            {QStringLiteral("STATUS"), QStringLiteral("O")}});
    addLine(second, 1, {{QStringLiteral("WEIGHT"), 1}});
    int placed = 0;
    SendRun::SetStageHook([&](const QString& stage) {
        if (stage == QLatin1String("placed") && ++placed == 1)
            takeOver();
    });
    SendRun::SetMostPerBatch(1);  // a unit for each document put in place
    const SendRun::RunResult result = SendRun::Run({kRef, second}, QString(), {});
    SendRun::SetMostPerBatch(0);
    SendRun::SetStageHook({});
    {
        const testing_support::ClientIdle idle(path(QStringLiteral("van/client")));
    }
    EXPECT_TRUE(result.lost);
    EXPECT_EQ(placed, 1) << "it went on putting documents in place";
    const QStringList out = documents("van/out");
    EXPECT_EQ(out.filter(QRegularExpression(QStringLiteral("\\.xml$"))).size(), 1) << out.join(' ').toStdString();
    EXPECT_EQ(out.filter(QRegularExpression(QStringLiteral("\\.xml\\.part$"))).size(), 1)
        << out.join(' ').toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from SEND_PENDING")), 2) << "the marks are the taking-over run's";
    EXPECT_TRUE(documents("van/sent").isEmpty()) << "its VAN program ran";
}

// The removal of a document that did not go, in the judgement after the VAN program, happens in
// the unit that proves the lock: another workstation that tries to take the lock over at that
// moment does not get it (the lock's row is the run's until the unit ends), so no run removes what
// another run judges.
TEST_F(LostLockTest, ARemovalInTheJudgementHappensUnderTheLockItProved)
{
    // The VAN program fails to send: the document stays in the out folder and goes back to the user.
    writeFile(QStringLiteral("van/client/van-client.ini"),
              QStringLiteral("OUT_PATH=%1\r\nLOG_PATH=%2\r\nIN_PATH=%3\r\nSENT_PATH=%4\r\nRESPONSE=none\r\n"
                             "MODE=fail-send\r\n")
                  .arg(path(QStringLiteral("van/out")), path(QStringLiteral("van/log")), path(QStringLiteral("van/in")),
                       path(QStringLiteral("van/sent")))
                  .toUtf8());
    bool tried = false, tookOver = false, inHook = false;
    QStringList outAtTheMoment;
    platform::SetStatementHooks(
        [&](platform::Connection& conn, const QString& sql) {
            // The withdrawal's first look at the mark: the run has proved its lock and is about to
            // take the document back.
            if (inHook || tried || &conn != &own()
                || sql != QLatin1String("select FILENAME,STATE,OUTPATH from SEND_PENDING where TRANSNO=?"))
                return;
            inHook = true;
            tried = true;
            outAtTheMoment = documents("van/out");
            platform::Connection other;
            other.Open(own().ConnectionString());
            const platform::NoBusyWait quick(other);
            try {
                tookOver = other.Execute(QStringLiteral("update SEND_LOCK set RUNID='OTHER-RUN', "
                                                        "WORKSTATION='OTHER-PC' where LOCKNAME='SEND'"))
                           > 0;
            } catch (const platform::Error&) {
                // Busy: the run's unit holds the lock's row.
            }
            inHook = false;
        },
        {});
    SendRun::Run({kRef}, QString(), {});
    platform::SetStatementHooks({}, {});
    {
        const testing_support::ClientIdle idle(path(QStringLiteral("van/client")));
    }
    ASSERT_TRUE(tried) << "the run took no document back";
    ASSERT_EQ(outAtTheMoment.size(), 1) << outAtTheMoment.join(' ').toStdString();
    EXPECT_FALSE(tookOver) << "another workstation took the lock over between the run's proof of it and the removal";
    if (tookOver) {
        EXPECT_EQ(documents("van/out"), outAtTheMoment) << "a run that lost its lock removed a document";
    }
}

// The XML error viewer a run's reading opens records through the run's hold: once the run lost its
// lock, a schema-error rejection recorded there records nothing and moves no file; after a run that
// ended as it should, it records as a window does.
TEST_F(LostLockTest, ASchemaErrorRecordedFromALostRunsReadingRecordsNothing)
{
    const QString file = path(QStringLiteral("van/in/error.txt"));
    for (const bool lose : {true, false}) {
        SCOPED_TRACE(lose ? "the run lost its lock" : "the run ended");
        own().Execute(QStringLiteral("delete from SEND_LOCK"));
        own().Execute(QStringLiteral("delete from response"));
        own().Execute(QStringLiteral("update short_hdr set STATUS='W'"));
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(QStringLiteral(WEXIL_TEST_FIXTURES "/responses/schema-error.txt"), file));
        class ViewerReport : public ResponseReport {
        public:
            std::function<void()> opened;
            void OpenErrorViewer(const QString&) override { opened(); }
        } report;
        std::shared_ptr<SendHandOver::RunHold> viewerHold;
        ResponseReader reader;
        SendRun::Steps steps;
        steps.receiveResponses = [&](SendHandOver::RunHold& hold, SendRun::Reading) {
            report.opened = [&] {
                viewerHold = hold.shared_from_this();
                if (lose)
                    takeOver();
            };
            reader.RecvCusres_Short(1, QString(), report, hold);
            return SendRun::ResponsesRead{};
        };
        prompter->clear();
        EXPECT_EQ(SendRun::Run({}, QString(), steps).lost, lose);
        ASSERT_TRUE(viewerHold) << "the reading opened no viewer";
        // The user records the file in the viewer, shown once the run has let its lock go.
        XmlTree tree;
        ASSERT_TRUE(tree.Load(file).ok());
        tree.cmdExpandAll_Click();
        const SchemaErrors::MoveResult moved = SchemaErrors::RecordAndMove(tree, file, viewerHold.get());
        if (lose) {
            EXPECT_EQ(moved, SchemaErrors::MoveResult::Lost);
            EXPECT_EQ(status(), QStringLiteral("W")) << "a rejection was recorded after the run lost its lock";
            EXPECT_EQ(count(QStringLiteral("select count(*) from response")), 0);
            EXPECT_TRUE(QFile::exists(file)) << "the file was moved";
        } else {
            EXPECT_EQ(moved, SchemaErrors::MoveResult::Moved);
            EXPECT_EQ(status(), QStringLiteral("E"));
            EXPECT_FALSE(QFile::exists(file));
        }
    }
}

// A run whose lock was taken over names the workstation that took it, also once that one has
// finished and released the lock: the take-over recorded it.
TEST_F(LostLockTest, ALostRunNamesTheWorkstationThatTookItOverAlsoOnceThatOneHasFinished)
{
    const QDateTime old = platform::Clock::now().addSecs(-600);
    own().Execute(QStringLiteral("delete from SEND_LOCK"));
    own().Execute(QStringLiteral("insert into SEND_LOCK (LOCKNAME,WORKSTATION,PID,STARTED,BEAT,RUNID,STALESECONDS) "
                                 "values ('SEND','OTHER-PC',1,?,?,'THEIRS',2)"),
                  {old, old});
    testing_support::WatchLockGoSilent(own());
    platform::SetPrompter(std::make_shared<testing_support::TakeOverPrompter>());
    ASSERT_TRUE(SendRun::Run({kRef}, QString(), {}).ran);
    {
        const testing_support::ClientIdle idle(path(QStringLiteral("van/client")));
    }
    ASSERT_EQ(count(QStringLiteral("select count(*) from SEND_LOCK where LOCKNAME='SEND'")), 0)
        << "the taking-over run has not finished";
    // The run taken over comes back: its unit finds the lock gone and learns who took it.
    SendHandOver::RunHold theirs(own(), QStringLiteral("THEIRS"));
    {
        SendHandOver::UnitOfWork unit(theirs);
        EXPECT_FALSE(unit.held());
    }
    EXPECT_TRUE(theirs.lost());
    EXPECT_EQ(theirs.taker(), SendHandOver::Lock::Workstation());
    // On its own workstation the message names this one.
    EXPECT_TRUE(SendRun::LostText(QStringLiteral("PC-B"), {}).contains(QStringLiteral(u"เครื่อง PC-B")));
}

// The lost-run message reads as a sentence: a named workstation stands apart from the Thai after it.
TEST_F(LostLockTest, TheLostRunMessageSetsTheWorkstationsNameApart)
{
    const struct {
        QString holder;
        QString says;
    } cases[] = {
        {QStringLiteral("WSB"), QStringLiteral(u"เพราะเครื่อง WSB รับการส่งข้อมูลต่อไปแล้ว")},
        {QStringLiteral("PC-B"), QStringLiteral(u"เพราะเครื่อง PC-B รับการส่งข้อมูลต่อไปแล้ว")},
        {QString(), QStringLiteral(u"เพราะเครื่องอื่นรับการส่งข้อมูลต่อไปแล้ว")},
    };
    for (const auto& c : cases) {
        const QString text = SendRun::LostText(c.holder, {});
        EXPECT_TRUE(text.contains(c.says)) << c.holder.toStdString() << ": " << text.toStdString();
    }
}

// While a run holds its lock, a write of this program on the own connection outside the run's units
// is refused (a fault of the program, told through the error handler), except at the moments the run
// hands control to the user: a save there goes through.
TEST_F(LostLockTest, AWriteOutsideTheRunsUnitsIsRefusedExceptWhileTheUserHasControl)
{
    long planted = 0;
    SendHandOver::SetBetweenStepsHook([&](platform::Connection& conn) {
        if (planted != 0)
            return;
        try {
            conn.Execute(QStringLiteral("update short_hdr set DECNO='PLANTED' where TRANSNO=?"), {kRef});
            planted = -1;
        } catch (const platform::Error& e) {
            planted = e.number();
            throw;
        }
    });
    bool userSaved = false;
    SendRun::Steps steps;
    steps.progress = [&](int, int) {
        own().Execute(QStringLiteral("update short_det set WEIGHT=WEIGHT where TRANSNO=?"), {kRef});
        userSaved = true;
    };
    SendRun::Run({kRef}, QString(), steps);
    SendHandOver::SetBetweenStepsHook({});
    {
        const testing_support::ClientIdle idle(path(QStringLiteral("van/client")));
    }
    EXPECT_EQ(planted, platform::err::UnguardedWrite) << "the planted write was not refused";
    EXPECT_EQ(hdr(kRef, QStringLiteral("DECNO")).toString(), QStringLiteral("A0011691200123"));
    EXPECT_TRUE(userSaved);
}

}  // namespace
