// Another workstation holds the database (a transaction of its own connection) for longer than a
// statement waits, from each moment of a Send/Receive on and at a status change of the send
// window: the user is told in Thai that another workstation writes and to press again, never the error
// report; the window's timers fire while it waits; a run stops with nothing half done, and the next
// Send/Receive sends and records every declaration.
#include "paperless/PaperlessFixture.h"
#include "core/ProgramState.h"
#include "decl/SentDocuments.h"
#include "paperless/SendHandOver.h"
#include "paperless/SendRunTestKnobs.h"
#include "paperless/ShortDocument.h"
#include "paperless/windows/frmSend.h"
#include "platform/Clock.h"
#include "support/BusyHolder.h"
#include "shortdecl/windows/MessageShots.h"
#include "support/windows/WaitCursorWatch.h"

#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSet>
#include <QPushButton>
#include <QTableWidget>
#include <cstdio>

#include <functional>
#include <memory>

namespace {

using paperless_test::PaperlessEnv;

constexpr int kDeclarations = 2;

using paperless_test::refOf;

class BusyDatabaseTest : public PaperlessEnv {
protected:
    void SetUp() override
    {
        PaperlessEnv::SetUp();
        useStandInVan(QStringLiteral(WEXIL_VAN_CLIENT), QStringLiteral("RESPONSE=SDCA\r\n"));
        core::state().mCheckLog = QStringLiteral("N");
        testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
        for (int i = 1; i <= kDeclarations; ++i) {
            addDeclaration(refOf(i), {{QStringLiteral("DECNO"), QStringLiteral("A0011691200123")},
                                      {QStringLiteral("CMCODE"), QStringLiteral("CUST01")}});
            addLine(refOf(i), 1, {{QStringLiteral("WEIGHT"), 1}});
        }
        other = std::make_unique<testing_support::BusyHolder>(
            own().ConnectionString(), [this](platform::Connection& c, const QString& sql) { beforeStatement(c, sql); });
    }
    void TearDown() override
    {
        other.reset();
        window.reset();
        PaperlessEnv::TearDown();
    }
    // The moments: each statement this workstation sends on its own database outside a
    // transaction, where the other one can take the whole database before it; or (inside) each
    // statement inside a unit of work, its commit included, where the other one takes what the
    // database still gives: the whole of it before the unit's first write, else a read of its own
    // that keeps the unit's commit from going through (the database is in rollback-journal mode).
    // Inside, the moments of a unit are of two kinds: up to its first write (the other takes the
    // whole database, and that write meets it) and after it (the other reads, and the commit meets
    // it); one moment of each kind of each unit is held, the first the other can take.
    void beforeStatement(platform::Connection& c, const QString& sql)
    {
        if (&c != &own() || !testing_support::OnMainThread())
            return;
        noteUnit(c, sql);
        if (c.InTransaction() != inside || other->holding())
            return;
        const int kind = unitNo * 2 + (unitWroteBefore ? 1 : 0);
        if (firstRun && inside)
            kinds.insert(kind);
        if (moment++ == holdAt) {
            if (inside && heldKinds.contains(kind)) {
                ++holdAt;  // a moment of its kind was held: the next one
                return;
            }
            heldInUnit = c.InTransaction();
            heldUnitWrote = unitWrote;
            const bool held = inside
                                  ? other->hold("BEGIN IMMEDIATE") || other->hold(testing_support::BusyHolder::kReading)
                                  : other->hold("BEGIN EXCLUSIVE");
            if (!held) {
                ++holdAt;  // this workstation reads at this moment: the next one
                return;
            }
            heldKinds.insert(kind);
            if (window) {
                sendEnabledAtHold = window->SSCommand2->isEnabled();
                barAtHold = !window->prgRun->isHidden();
                // For a person to look at: WEXIL_WINDOW_SHOTS names a folder for pictures of the window.
                if (const QString shots = qEnvironmentVariable("WEXIL_WINDOW_SHOTS"); !shots.isEmpty())
                    for (const QSize size : {QSize(1024, 768), QSize(1280, 800)}) {
                        window->resize(size);
                        window->grab().save(QStringLiteral("%1/send-busy-%2.png").arg(shots).arg(size.width()));
                    }
            }
        }
    }
    static std::unique_ptr<frmSend> open()
    {
        auto w = std::make_unique<frmSend>();
        w->Form_Load();
        w->Form_Activate();
        return w;
    }
    // Follows the units of this workstation's connection: a unit ends with its COMMIT (the next
    // unit's BEGIN passes no hook) or with a statement outside a transaction (its ROLLBACK among
    // them). Whether the unit of the held moment writes, before the moment or after it.
    void noteUnit(const platform::Connection& c, const QString& sql)
    {
        static const QRegularExpression write(
            QStringLiteral(
                "^\\s*(insert|update|delete|replace|create|drop|alter)\\b|^\\s*with\\b.*\\b(insert|update|delete)\\b"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        if (!c.InTransaction() || unitEnded) {
            unitWrote = false;
            heldInUnit = false;
            unitEnded = false;
            unitOpen = false;
        }
        unitWroteBefore = unitWrote;
        if (!c.InTransaction())
            return;
        if (!unitOpen)
            ++unitNo;
        unitOpen = true;
        if (write.match(sql).hasMatch()) {
            unitWrote = true;
            if (heldInUnit)
                heldUnitWrote = true;
        }
        unitEnded = sql.trimmed().compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0;
    }
    int count(const QString& sql) { return own().Query(sql).Field(0).toInt(); }
    // The busy boxes the user was shown.
    QStringList busyBoxes() const
    {
        const QString first =
            testing_support::BusyText(QStringLiteral(u"เครื่องอื่น")).section(QStringLiteral("\r\n"), 0, 0);
        QStringList boxes;
        for (const QString& text : prompter->texts())
            if (text.startsWith(first))
                boxes << text;
        return boxes;
    }
    // What a busy box says the stopped Send/Receive left is true of each Ref. No. it names: one
    // told sent is sent, every other is still in the Outbox, and one told not sent has no document
    // in the out folder.
    void leftAsTold(const QString& box)
    {
        const QStringList lines = box.split(QStringLiteral("\r\n"));
        ASSERT_GE(lines.size(), 3) << "the box does not say what the Send/Receive left: " << box.toStdString();
        const QStringList inOut = filesIn(QStringLiteral("van/out"), QStringLiteral("ebxml_*"));
        for (const QString& line : lines.mid(1, lines.size() - 2)) {
            SCOPED_TRACE(line.toStdString());
            const bool sent = line.startsWith(QStringLiteral(u"ส่งข้อมูลแล้ว"));
            const bool notSent =
                line.contains(QStringLiteral(u"หยุดก่อนส่งเอกสารใด")) || line.startsWith(QStringLiteral(u"ยังไม่ได้ส่ง"));
            for (const QString& refNo : line.section(QStringLiteral(" : "), -1).split(QStringLiteral(", "))) {
                const QString status = hdr(refNo, QStringLiteral("STATUS")).toString();
                if (sent)
                    EXPECT_TRUE(status == QLatin1String("W") || status == QLatin1String("A")) << status.toStdString();
                else
                    EXPECT_EQ(status, QStringLiteral("O")) << refNo.toStdString();
                if (notSent) {
                    for (const QString& file : inOut)
                        EXPECT_FALSE(file.contains(refNo) && !file.endsWith(QLatin1String(".part")))
                            << file.toStdString();
                }
            }
        }
        const QString kind = lines.at(1).section(QStringLiteral(" : "), 0, 0);
        if (!shotKinds.contains(kind)) {
            shotKinds << kind;
            message_shots::Save(QStringLiteral("send-busy-box-%1").arg(shotKinds.size()), {box},
                                platform::mb::OKOnly | platform::mb::Exclamation);
        }
    }
    // Sends/receives once with the other workstation holding from each moment in turn: of the
    // moments of a whole run, every `parts`-th from the `part`-th on, so that a test of each part
    // ends well within its time on a busy machine.
    void everyMoment(int part = 0, int parts = 1);
    // What the user was shown that is an error report or a provider's text.
    QStringList rawErrors() const
    {
        QStringList raw;
        for (const QString& text : prompter->texts())
            if (text.startsWith(QLatin1String("Error ")) || text.contains(QLatin1String("locked")))
                raw << text;
        return raw;
    }

    // What an earlier run left before each Send/Receive held at a moment (nothing when not set).
    std::function<void()> leftBefore;
    std::unique_ptr<testing_support::BusyHolder> other;  // the other workstation
    int moment = 0;
    int holdAt = -1;
    bool inside = false;           // the moments are the statements inside a unit
    bool unitWrote = false;        // the unit now open wrote
    bool unitEnded = false;        // the last statement was a unit's COMMIT
    bool heldInUnit = false;       // the held moment is in the unit now open
    bool heldUnitWrote = false;    // the unit of the held moment wrote
    bool unitOpen = false;         // a unit is open (its statements seen)
    int unitNo = 0;                // the units of the run so far
    bool unitWroteBefore = false;  // the unit now open wrote before the statement
    bool firstRun = false;         // the first run, held nowhere
    QSet<int> kinds;               // the kinds of the moments of that run (inside units)
    QSet<int> heldKinds;           // the kinds held
    std::unique_ptr<frmSend> window;
    bool sendEnabledAtHold = true;  // the Send/Receive button when the other workstation took the database
    bool barAtHold = false;         // the working bar then
    QStringList shotKinds;          // the kinds of busy boxes drawn for a person to look at
};

void BusyDatabaseTest::everyMoment(int part, int parts)
{
    holdAt = -1;
    if (leftBefore)
        leftBefore();
    window = open();
    moment = 0;
    unitNo = 0;
    kinds.clear();
    heldKinds.clear();
    firstRun = true;
    window->SSCommand2_Click();
    firstRun = false;
    ASSERT_EQ(count(QStringLiteral("select count(*) from short_hdr where STATUS='A'")), kDeclarations);
    const int moments = moment;
    EXPECT_GT(moments, 10);
    if (moments <= 10)
        return;
    int held = 0, told = 0, wrote = 0, wroteAndWent = 0;
    int tried = 0;
    for (int at = 0; at < moments; ++at) {
        if (at % parts != part)
            continue;
        ++tried;
        SCOPED_TRACE(at);
        own().Execute(QStringLiteral("update short_hdr set STATUS='O'"));
        if (leftBefore)
            leftBefore();
        window->SetData();
        prompter->clear();
        moment = 0;
        unitNo = 0;
        holdAt = at;
        heldUnitWrote = false;
        window->SSCommand2_Click();
        if (holdAt != at)
            at = holdAt;  // the moments passed over
        if (moment <= holdAt)
            break;  // the run ended before
        ++held;
        const QStringList boxes = busyBoxes();
        const qsizetype busy = boxes.size();
        if (inside && other->holding()) {
            // A unit that only read ends without waiting for the other's read; one that wrote cannot
            // commit past it.
            EXPECT_FALSE(heldUnitWrote) << "a unit that wrote committed while the other workstation read";
            other->letGo();
        } else {
            EXPECT_FALSE(other->holding()) << "nothing waited for the other workstation";
            EXPECT_TRUE(other->firedWhileWaiting()) << "the window's timer did not fire while the run waited";
        }
        // Told once (the run stops there), or a step that can do without the database at that
        // moment went on and the run finished.
        EXPECT_LE(busy, 1);
        // A unit that wrote met the other workstation at its commit: told, or the run finished whole
        // after it (its step tried again once the other let go).
        if (inside && heldUnitWrote && busy == 0) {
            ++wroteAndWent;
            EXPECT_EQ(count(QStringLiteral("select count(*) from short_hdr where STATUS='A'")), kDeclarations)
                << "a unit that wrote gave up untold and the run ended short: "
                << prompter->texts().join('|').toStdString();
            EXPECT_EQ(count(QStringLiteral("select count(*) from SEND_PENDING")), 0);
        }
        if (inside && heldUnitWrote)
            ++wrote;
        if (busy == 1) {
            ++told;
            leftAsTold(boxes.first());
            EXPECT_FALSE(prompter->texts().contains(QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว")))
                << "told that nothing was done, then that all was: " << prompter->texts().join('|').toStdString();
        } else
            EXPECT_TRUE(prompter->texts().contains(QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว")))
                << "the run stopped without a word: " << prompter->texts().join('|').toStdString();
        EXPECT_EQ(rawErrors(), QStringList());
        // Nothing half done: a mark is of a declaration still in the Outbox, a document in the out
        // folder is one a mark names.
        EXPECT_EQ(count(QStringLiteral("select count(*) from SEND_PENDING p join short_hdr h on h.TRANSNO=p.TRANSNO "
                                       "where h.STATUS<>'O'")),
                  0);
        for (const QString& file : filesIn(QStringLiteral("van/out"), QStringLiteral("ebxml_*")))
            EXPECT_EQ(own()
                          .Query(QStringLiteral("select count(*) from SEND_PENDING where FILENAME=?"),
                                 {file.endsWith(QLatin1String(".part")) ? file.chopped(5) : file})
                          .Field(0)
                          .toInt(),
                      1)
                << file.toStdString();

        // The next Send/Receive, on a free database, goes on from there.
        holdAt = -1;
        prompter->clear();
        window->SetData();
        window->SSCommand2_Click();
        EXPECT_EQ(count(QStringLiteral("select count(*) from short_hdr where STATUS='A'")), kDeclarations)
            << prompter->texts().join('|').toStdString();
        EXPECT_EQ(count(QStringLiteral("select count(*) from SEND_PENDING")), 0);
        EXPECT_EQ(rawErrors(), QStringList());
    }
    std::printf("%d moments of a run (%d kinds inside units), %d of them tried (every %d from the %d on): %d held, %d "
                "told\n",
                moments, int(kinds.size()), tried, parts, part, held, told);
    if (inside) {
        // A moment of most kinds held.
        EXPECT_EQ(held, heldKinds.size());
        EXPECT_GT(held, kinds.size() / 2);
        // Most moments are in units that write (each one told, or its run whole after it).
        std::printf("%d in units that wrote, %d of them went on to the end\n", wrote, wroteAndWent);
        EXPECT_GT(wrote, held / 2);
        EXPECT_GT(told, 0);
    } else {
        EXPECT_GT(held, moments / parts / 2);
        EXPECT_GT(told, held / 2);
    }
}

TEST_F(BusyDatabaseTest, AtEachMomentOfASendReceiveTheUserIsToldWhoWritesAndTheNextRunSendsAll_EvenMoments)
{
    everyMoment(0, 2);
}

TEST_F(BusyDatabaseTest, AtEachMomentOfASendReceiveTheUserIsToldWhoWritesAndTheNextRunSendsAll_OddMoments)
{
    everyMoment(1, 2);
}

// A busy moment inside a unit of work: a statement of the unit or its commit meets the other
// workstation (another process) and gives up; the unit leaves nothing half done, the user is told
// once, and the next Send/Receive sends and records every declaration.
TEST_F(BusyDatabaseTest, AtEachStatementInsideAUnitAndAtItsCommitNothingIsHalfDone)
{
    inside = true;
    everyMoment();
}

// A loaded machine cuts batches short by their time: each document is a batch of its own and goes in
// place in a unit of its own, and so do the documents a stopped run stored, which the next run puts
// in place. At every moment, outside units and inside them, a stopped run tells as not sent only
// declarations of which no whole document lies in the out folder (one it stored stays a partial
// document under its mark, which the next run puts in place and hands over).
struct OneToABatchCase {
    const char* name;
    bool inUnits;
    bool stored;              // a run that stopped stored both documents beside their names, under their marks
    int part = 0, parts = 1;  // the part of the run's moments tried (everyMoment)
};

class WithADocumentToABatchTest : public BusyDatabaseTest, public testing::WithParamInterface<OneToABatchCase> {};

TEST_P(WithADocumentToABatchTest, AStoppedRunTellsNoDocumentInTheOutFolderAsNotSent)
{
    struct OneToABatch {
        OneToABatch() { SendRun::SetMostPerBatch(1); }
        ~OneToABatch() { SendRun::SetMostPerBatch(0); }
    } oneToABatch;
    const OneToABatchCase& c = GetParam();
    holdAt = -1;
    own().Execute(QStringLiteral("update short_hdr set STATUS='O'"));
    inside = c.inUnits;
    leftBefore = {};
    if (c.stored)
        leftBefore = [this] {
            own().Execute(QStringLiteral("delete from SEND_PENDING"));
            for (const QString& name : filesIn(QStringLiteral("van/out"), QStringLiteral("ebxml_*")))
                QFile::remove(path(QStringLiteral("van/out/")) + name);
            // A minute on: a name of its own, none a run before used.
            platform::Clock::set(platform::Clock::now().addSecs(60));
            const QDateTime stamp = platform::Clock::now();
            for (int i = 1; i <= kDeclarations; ++i) {
                const ShortDocument::Result written = ShortDocument::Write(own(), path(QStringLiteral("van/out")),
                                                                           refOf(i), std::nullopt, false, stamp, false);
                ASSERT_EQ(written.outcome, ShortDocument::Result::Written);
                SendHandOver::AddPending(own(),
                                         {refOf(i), written.fileName, QDateTime(stamp.date(), QTime(0, 0)),
                                          stamp.toString(QStringLiteral("hh:mm:ss")),
                                          stamp.toString(QStringLiteral("yyyyMMdd")), QString(), written.fileName});
                SentDocuments::Keep(own(), refOf(i), written.fileName, stamp);
            }
        };
    everyMoment(c.part, c.parts);
    leftBefore = {};
}

// Each case a test of its own: every case sends and receives once for each moment of a run (outside
// units, the even moments and the odd ones each a test).
INSTANTIATE_TEST_SUITE_P(
    BusyDatabaseTest, WithADocumentToABatchTest,
    testing::Values(OneToABatchCase{"OutsideUnits_EvenMoments", false, false, 0, 2},
                    OneToABatchCase{"OutsideUnits_OddMoments", false, false, 1, 2},
                    OneToABatchCase{"InsideUnits", true, false},
                    // Inside units the stored documents' units meet the other workstation only where
                    // they can wait for it: no box, so the moments outside them are the ones to look at.
                    OneToABatchCase{"OutsideUnitsDocumentsAStoppedRunStored_EvenMoments", false, true, 0, 2},
                    OneToABatchCase{"OutsideUnitsDocumentsAStoppedRunStored_OddMoments", false, true, 1, 2}),
    [](const testing::TestParamInfo<OneToABatchCase>& info) { return std::string(info.param.name); });

// The lists are read again before anything goes: a database the other workstation keeps too long
// then is told once, and the Send/Receive stops there (nothing written, nothing sent, no word
// that it was done); the window shows it is working from the click on, and its PDF line no longer
// tells of the Send/Receive before.
TEST_F(BusyDatabaseTest, ABusyDatabaseWhileTheListsAreReadStopsTheSendReceiveBeforeItStarts)
{
    window = open();
    // What an earlier Send/Receive wrote.
    window->PdfSaved(QStringLiteral("C:/PDF/EARLIER.PDF"));
    window->PdfWarnings({QStringLiteral(u"ABCD000000001: ค่าถูกตัด")});
    prompter->clear();
    moment = 0;
    holdAt = 0;  // the first statement of the click
    window->SSCommand2_Click();
    ASSERT_GT(moment, 0);
    EXPECT_FALSE(other->holding());
    // Nothing was sent, and the declarations are still in the Outbox: the box says so.
    EXPECT_EQ(prompter->texts(), QStringList{testing_support::BusyText(
                                     QStringLiteral(u"เครื่องอื่น"),
                                     QStringLiteral(u"การส่ง/รับ ข้อมูลครั้งนี้หยุดก่อนส่งเอกสารใด รายการยังอยู่ใน Outbox : ")
                                         + refOf(1) + QStringLiteral(", ") + refOf(2))});
    message_shots::Save(QStringLiteral("send-busy-lists"), prompter->texts(),
                        platform::mb::OKOnly | platform::mb::Exclamation);
    EXPECT_FALSE(sendEnabledAtHold) << "the window took input while the lists were read";
    EXPECT_TRUE(barAtHold) << "no sign of work while the lists were read";
    EXPECT_EQ(count(QStringLiteral("select count(*) from short_hdr where STATUS='O'")), kDeclarations);
    EXPECT_EQ(count(QStringLiteral("select count(*) from SEND_PENDING")), 0);
    EXPECT_EQ(filesIn(QStringLiteral("van/out"), QStringLiteral("ebxml_*")), QStringList());
    EXPECT_TRUE(window->SSCommand2->isEnabled()) << "the window stayed disabled";
    EXPECT_TRUE(window->prgRun->isHidden());
    // The PDF line tells nothing of the earlier Send/Receive.
    EXPECT_EQ(window->lblPdf->text(), QString());
    EXPECT_EQ(window->lblPdf->toolTip(), QString());
    EXPECT_TRUE(window->cmdPdfWarnings->isHidden());
    EXPECT_TRUE(window->PdfSummary().isEmpty());
}

// The workstation that holds the send lock is not named: the write that kept the database can be
// another's (here: the other workstation's, while WS-B holds the lock), and nothing tells whose.
TEST_F(BusyDatabaseTest, AStatusChangeOnABusyDatabaseNamesNoWorkstationItCannotKnowWrites)
{
    struct Case {
        const char* how;
        bool lockRow;      // WS-B holds the send lock
        bool letGoAtTell;  // the other workstation lets go once the change gave up waiting
    };
    const Case cases[] = {
        {"BEGIN IMMEDIATE", true, false},
        {"BEGIN EXCLUSIVE", true, true},
        {"BEGIN EXCLUSIVE", true, false},
        {"BEGIN IMMEDIATE", false, false},
    };
    window = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how + std::string(c.lockRow ? " WS-B" : "") + (c.letGoAtTell ? " let go" : ""));
        own().Execute(QStringLiteral("delete from SEND_LOCK"));
        if (c.lockRow)
            own().Execute(QStringLiteral("insert into SEND_LOCK (LOCKNAME,WORKSTATION,PID,STARTED,BEAT,RUNID) "
                                         "values ('SEND','WS-B',1,?,?,'run-b')"),
                          {platform::Clock::now(), platform::Clock::now()});
        prompter->clear();
        window->TDBGrid1->setCurrentCell(0, 0);
        other->letGoAtGiveUp(c.letGoAtTell);
        ASSERT_TRUE(other->hold(c.how));
        window->TDBGrid1_ButtonClick(4);
        if (other->holding())
            other->letGo();
        EXPECT_TRUE(other->firedWhileWaiting());
        EXPECT_EQ(prompter->texts(), QStringList{testing_support::BusyText(QStringLiteral(u"เครื่องอื่น"))});
        EXPECT_EQ(hdr(refOf(1), QStringLiteral("STATUS")).toString(), QStringLiteral("O"));
    }
}

// A status change that waits for the other workstation shows that the program works: the wait
// cursor while it waits, none over the message that tells it gave up, none after.
TEST_F(BusyDatabaseTest, AStatusChangeShowsTheWaitCursorWhileItWaits)
{
    window = open();
    auto boxes = std::make_shared<testing_support::CursorAtBoxesPrompter>();
    platform::SetPrompter(boxes);
    testing_support::WaitCursorWatch watch;
    ASSERT_TRUE(other->hold("BEGIN EXCLUSIVE"));
    window->TDBGrid1->setCurrentCell(0, 0);
    window->TDBGrid1_ButtonClick(4);
    if (other->holding())
        other->letGo();
    platform::SetPrompter(prompter);
    EXPECT_GT(watch.waited, 0);
    EXPECT_EQ(watch.shown, watch.waited) << "no sign of work while the change waited";
    EXPECT_EQ(boxes->texts(), QStringList{testing_support::BusyText(QStringLiteral(u"เครื่องอื่น"))});
    EXPECT_EQ(boxes->waitCursorAtBoxes, QList<bool>{false}) << "the wait cursor over the message";
    EXPECT_FALSE(testing_support::WaitCursorShows());
    EXPECT_EQ(hdr(refOf(1), QStringLiteral("STATUS")).toString(), QStringLiteral("O"));
}

}  // namespace
