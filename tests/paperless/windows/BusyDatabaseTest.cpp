// Another workstation holds the database (a transaction of its own connection) for longer than a
// statement waits, from each moment of a Send/Receive on and at a status change of the send
// window: the user is told in Thai which workstation writes and to press again, never the error
// report; the window's timers fire while it waits; a run stops with nothing half done, and the next
// Send/Receive sends and records every declaration.
#include "paperless/PaperlessFixture.h"
#include "core/ProgramState.h"
#include "paperless/windows/frmSend.h"
#include "platform/Clock.h"
#include "support/BusyHolder.h"

#include <QTableWidget>
#include <cstdio>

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
            own().ConnectionString(), [this](platform::Connection& c, const QString&) { beforeStatement(c); });
    }
    void TearDown() override
    {
        other.reset();
        window.reset();
        PaperlessEnv::TearDown();
    }
    // The moments: each statement this workstation sends on its own database outside a
    // transaction, where the other one can take the whole database before it.
    void beforeStatement(platform::Connection& c)
    {
        if (&c != &own() || c.InTransaction() || !testing_support::OnMainThread() || other->holding())
            return;
        if (moment++ == holdAt && !other->hold("BEGIN EXCLUSIVE"))
            ++holdAt;  // this workstation reads at this moment: the next one
    }
    static std::unique_ptr<frmSend> open()
    {
        auto w = std::make_unique<frmSend>();
        w->Form_Load();
        w->Form_Activate();
        return w;
    }
    int count(const QString& sql) { return own().Query(sql).Field(0).toInt(); }
    // What the user was shown that is an error report or a provider's text.
    QStringList rawErrors() const
    {
        QStringList raw;
        for (const QString& text : prompter->texts())
            if (text.startsWith(QLatin1String("Error ")) || text.contains(QLatin1String("locked")))
                raw << text;
        return raw;
    }

    std::unique_ptr<testing_support::BusyHolder> other;  // the other workstation
    int moment = 0;
    int holdAt = -1;
    std::unique_ptr<frmSend> window;
};

TEST_F(BusyDatabaseTest, AtEachMomentOfASendReceiveTheUserIsToldWhoWritesAndTheNextRunSendsAll)
{
    window = open();
    moment = 0;
    window->SSCommand2_Click();
    ASSERT_EQ(count(QStringLiteral("select count(*) from short_hdr where STATUS='A'")), kDeclarations);
    const int moments = moment;
    ASSERT_GT(moments, 10);
    int held = 0, told = 0;
    for (int at = 0; at < moments; ++at) {
        SCOPED_TRACE(at);
        own().Execute(QStringLiteral("update short_hdr set STATUS='O'"));
        window->SetData();
        prompter->clear();
        moment = 0;
        holdAt = at;
        window->SSCommand2_Click();
        if (holdAt != at)
            at = holdAt;  // the moments passed over
        if (moment <= holdAt)
            break;  // the run ended before
        ++held;
        EXPECT_FALSE(other->holding()) << "nothing waited for the other workstation";
        EXPECT_TRUE(other->firedWhileWaiting()) << "the window's timer did not fire while the run waited";
        // Told once (the run stops there), or a step that can do without the database at that
        // moment went on and the run finished.
        const qsizetype busy = prompter->texts().count(testing_support::BusyText(QStringLiteral(u"เครื่องอื่น")));
        EXPECT_LE(busy, 1);
        if (busy == 1)
            ++told;
        else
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
    std::printf("%d moments of a run, %d held, %d told\n", moments, held, told);
    EXPECT_GT(held, moments / 2);
    EXPECT_GT(told, held / 2);
}

TEST_F(BusyDatabaseTest, AStatusChangeOnABusyDatabaseNamesTheWorkstationThatWrites)
{
    struct Case {
        const char* how;
        bool lockRow;      // WS-B holds the send lock
        bool letGoAtTell;  // the other workstation lets go once the change gave up waiting
        QString station;
    };
    const Case cases[] = {
        {"BEGIN IMMEDIATE", true, false, QStringLiteral(u"เครื่อง WS-B")},
        {"BEGIN EXCLUSIVE", true, true, QStringLiteral(u"เครื่อง WS-B")},
        {"BEGIN EXCLUSIVE", true, false, QStringLiteral(u"เครื่องอื่น")},  // nobody can read who it is
        {"BEGIN IMMEDIATE", false, false, QStringLiteral(u"เครื่องอื่น")},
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
        EXPECT_EQ(prompter->texts(), QStringList{testing_support::BusyText(c.station)});
        EXPECT_EQ(hdr(refOf(1), QStringLiteral("STATUS")).toString(), QStringLiteral("O"));
    }
}

}  // namespace
