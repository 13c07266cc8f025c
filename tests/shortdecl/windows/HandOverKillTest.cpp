// Workstation A's Send/Receive (a child process) is killed (SIGKILL) at a random moment; then
// workstation B, whose windows show the Outbox as it stood before A's run, edits the queued
// declaration and saves it queued again, clicks "don't send" or "send" on its stale row, or moves
// it out of the Outbox from a fresh list, and presses Send/Receive itself, taking over the lock
// A left. Whatever moment the kill hit: the declaration went to the VAN at most once, what B
// changed stands only where nothing was handed over (a change that did not stand was told), and
// the figures stored are the figures of the document sent. The rounds go on until kills have
// landed while the declaration was handed over and not judged, and after A's run had ended.
#include "shortdecl/windows/HandOverFixture.h"

#include "paperless/OutboxRows.h"
#include "paperless/SendRun.h"
#include "platform/Clock.h"
#include "support/KillRun.h"
#include "support/KillSpan.h"
#include "support/SendKillChild.h"

#include <QThread>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

using namespace handover_test;

namespace {

using testing_support::ClientIdle;
using testing_support::TakeOverPrompter;

namespace mb = platform::mb;

}  // namespace

// Workstation A: one Send/Receive of the demo Outbox, bracketed as the write the kill must land in.
KILL_CHILD(HandOverRunA)
{
    // The day of the test's frozen clock, which the stand-in VAN client logs under.
    platform::Clock::set(testing_support::TestEnv::defaultNow());
    testing_support::OpenTestDatabases(folder + QStringLiteral("/demo"));
    platform::SetPrompter(std::make_shared<TakeOverPrompter>());
    core::state().mCheckLog = QStringLiteral("Y");
    testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
    testing_support::WriteMarker marker(folder);
    testing_support::ReadyThenWrite(marker, [] { SendRun::Run({kX}, QString(), {}); });
}

namespace {

class HandOverKillTest : public TwoWorkstationsOnTheDemo, public testing::WithParamInterface<Change> {
protected:
    void SetUp() override
    {
        TwoWorkstationsOnTheDemo::SetUp();
        // No responses: the rounds look at the hand-over alone.
        vanAnswersNothing();
        original = storedWeight();
    }

    // Back to the start of a round: X queued with its original figures, nothing sent or held.
    void reset()
    {
        ui::SetModalHook({});
        editor.reset();
        b.reset();
        fresh.reset();
        own().Execute(QStringLiteral("update short_hdr set STATUS='O', SENDDATE=null, SENDTIME=null where TRANSNO=?"),
                      {kX});
        own().Execute(QStringLiteral("update short_det set WEIGHT=? where TRANSNO=? and DECLINE=?"),
                      {original, kX, kEditedLine});
        for (const char* table : {"tblLogSent", "SEND_PENDING", "SEND_LOCK"})
            own().Execute(QStringLiteral("delete from ") + QLatin1String(table));
        for (const char* sub : {"van/out", "van/sent", "van/log", "van/in"}) {
            QDir dir(demo + QLatin1Char('/') + QLatin1String(sub));
            for (const QString& name : dir.entryList(QDir::Files))
                dir.remove(name);
        }
    }

    // B's windows as they stand before A's run.
    void staleView()
    {
        switch (GetParam()) {
        case Change::EditSavedAndQueued: editInB(); break;
        case Change::DontSendStaleRow: b = openSendWindow(); break;
        case Change::SendStaleRow:
            own().Execute(QStringLiteral("update short_hdr set STATUS='N' where TRANSNO=?"), {kX});
            b = openSendWindow();
            own().Execute(QStringLiteral("update short_hdr set STATUS='O' where TRANSNO=?"), {kX});
            break;
        case Change::MoveOutFreshList: break;
        }
    }

    // B's change after the kill.
    void act()
    {
        if (GetParam() == Change::DontSendStaleRow) {
            ASSERT_GE(rowOf(b->OutboxArray()), 0);
        }
        if (GetParam() == Change::SendStaleRow) {
            ASSERT_GE(rowOf(b->NotSentArray()), 0);
        }
        bChanges(GetParam());
    }

    // Whether B's change stands (as B asked it) right after B made it.
    bool stands(const QString& statusBefore)
    {
        switch (GetParam()) {
        case Change::EditSavedAndQueued: return storedWeight() == kEditedWeight;
        case Change::DontSendStaleRow: return status() == QStringLiteral("N");
        case Change::SendStaleRow: return false;  // X was queued elsewhere: B's stale row is refused
        case Change::MoveOutFreshList:
            return statusBefore != QStringLiteral("O") || status() == QStringLiteral("N");  // nothing to move
        }
        return false;
    }

    double original = 0;
};

TEST_P(HandOverKillTest, AKilledRunLeavesEachDeclarationHandedOverOnceAndEveryRefusalTold)
{
    const QString clientFolder = demo + QStringLiteral("/van/client");
    // The span of the kills: one run of A measured here, and half as long again, so that some kills
    // come after A's run ended (the rounds widen or narrow it when no round saw a moment they need).
    reset();
    const int span = testing_support::KillDelaySpanMs(
        "HandOverRunA",
        [&] {
            SendRun::Run({kX}, QString(), {});
            return status() == QStringLiteral("W");
        },
        1.5, 20);
    reset();
    staleView();
    prompter->clear();
    // Inside: kills inside A's run; finished: kills after it ended; and the phase the test is for,
    // kills while X is handed over and not judged (its hand-over mark names a document).
    testing_support::KillMoments seen;
    testing_support::KillPhase handedOver{"while the declaration is handed over and not judged"};
    int stood = 0, refused = 0, sentRounds = 0;
    testing_support::RunKillRoundsUntilPhasesSeen("HandOverRunA", folder(), 16, span, seen, {&handedOver}, [&](int) {
        {
            const ClientIdle idle(clientFolder);
        }
        const bool insideAtKill = testing_support::WriteMarker::InsideWrite(folder());
        seen.inside += insideAtKill ? 1 : 0;
        seen.finished += !insideAtKill && testing_support::WriteMarker::WritesEnded(folder()) > 0 ? 1 : 0;
        const bool markedAtKill =
            !own().Query(QStringLiteral("select * from SEND_PENDING where FILENAME is not null")).IsEOF();
        handedOver.kills += insideAtKill && markedAtKill ? 1 : 0;

        const QStringList outAtKill = QDir(demo + QStringLiteral("/van/out")).entryList(QDir::Files);
        const QStringList sentAtKill = sentDocuments();
        QStringList marksAtKill;
        for (platform::Recordset rs = own().Query(QStringLiteral("select TRANSNO,FILENAME from SEND_PENDING"));
             !rs.IsEOF(); rs.MoveNext())
            marksAtKill << rs.Field(0).toString() + QLatin1Char(':') + rs.Field(1).toString();
        SCOPED_TRACE(QStringLiteral("at the kill: status %1, out [%2], sent [%3], marks [%4], lock %5")
                         .arg(status(), outAtKill.join(u','), sentAtKill.join(u','), marksAtKill.join(u','),
                              own().Query(QStringLiteral("select * from SEND_LOCK")).IsEOF() ? "free" : "held")
                         .toStdString());
        // B acts on its stale view.
        prompter->clear();
        const QString statusBefore = status();
        act();
        if (HasFatalFailure())
            return;
        const QStringList told = prompter->texts().filter(kX);
        const bool stood_ = stands(statusBefore);
        stood += stood_ ? 1 : 0;
        if (!stood_) {
            ++refused;
            EXPECT_FALSE(told.isEmpty()) << "a change that did not stand was not told: "
                                         << prompter->texts().join(u'|').toStdString();
        }
        if (markedAtKill && GetParam() != Change::SendStaleRow) {
            EXPECT_FALSE(stood_) << "a change reached a declaration handed over by the killed run";
        }

        // B presses Send/Receive, taking over the lock A left.
        prompter->clear();
        prompter->answer(mb::Yes);
        QStringList list;
        for (const OutboxRows::Row& row : OutboxRows::Queued(own()))
            list << row.transno;
        SendRun::Run(list, QString(), {});
        {
            const ClientIdle idle(clientFolder);
        }

        const QStringList sent = sentDocuments();
        const QString now = status();
        EXPECT_LE(sent.size(), 1) << "handed to the VAN twice";
        EXPECT_TRUE(own().Query(QStringLiteral("select * from SEND_PENDING")).IsEOF()) << "a hold left behind";
        if (now == QStringLiteral("W")) {
            ++sentRounds;
            EXPECT_EQ(sent.size(), 1);
            EXPECT_EQ(own().Query(QStringLiteral("select count(*) from tblLogSent")).Field(0).toInt(), 1);
            if (!sent.isEmpty()) {
                const QList<double> weights = documentWeights(sent.last());
                EXPECT_EQ(weights.value(kEditedLine - 1), storedWeight())
                    << "the figures stored are not the figures sent";
            }
        } else {
            EXPECT_EQ(sent.size(), 0) << "sent, yet status " << now.toStdString();
            EXPECT_EQ(now, QStringLiteral("N")) << "left in the Outbox after B's Send/Receive";
        }
        if (GetParam() == Change::EditSavedAndQueued) {
            EXPECT_EQ(storedWeight(), stood_ ? kEditedWeight : original) << "an edit lost";
        }
        if (stood_ && (GetParam() == Change::DontSendStaleRow || GetParam() == Change::MoveOutFreshList)
            && statusBefore == QStringLiteral("O")) {
            EXPECT_EQ(now, QStringLiteral("N")) << "moved out of the Outbox and sent";
        }

        reset();
        staleView();
        prompter->clear();
    });
    std::printf("hand-over kill test: %d kills inside A's run, %d while X was handed over, %d after the run; B's "
                "change stood %d times and was refused %d times; %d rounds ended sent\n",
                seen.inside, handedOver.kills, seen.finished, stood, refused, sentRounds);
    std::fflush(stdout);
}

INSTANTIATE_TEST_SUITE_P(Table, HandOverKillTest,
                         testing::Values(Change::EditSavedAndQueued, Change::DontSendStaleRow, Change::SendStaleRow,
                                         Change::MoveOutFreshList),
                         [](const testing::TestParamInfo<Change>& info) {
                             switch (info.param) {
                             case Change::EditSavedAndQueued: return std::string("EditSavedAndQueued");
                             case Change::DontSendStaleRow: return std::string("DontSendStaleRow");
                             case Change::SendStaleRow: return std::string("SendStaleRow");
                             case Change::MoveOutFreshList: return std::string("MoveOutFreshList");
                             }
                             return std::string();
                         });

}  // namespace
