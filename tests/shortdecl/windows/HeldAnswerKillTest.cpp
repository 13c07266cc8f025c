// The user's word on an answer held between two documents (the Outbox's choice, in a child process)
// is killed (SIGKILL) at random moments. Whatever moment the kill hit, the next Send/Receive leaves
// status, the export declaration's figures, the activity row and the amended declaration's PDF in
// agreement: either the word stands with all of them (A, 6,111, one row, one PDF) or it never was
// (W, 7,200, no row, no PDF, the answer still held). The rounds go on until kills have landed inside
// the choice and after it ended.
#include "shortdecl/windows/HandOverFixture.h"

#include "paperless/OutboxRows.h"
#include "platform/Clock.h"
#include "support/KillRun.h"
#include "support/KillSpan.h"
#include "support/SendKillChild.h"

#include <QRandomGenerator>
#include <QThread>
#include <cstdio>

using namespace handover_test;

namespace {

// The held row of X the Outbox shows, and the user's word on it: only the second document reached
// customs.
OutboxRows::Placed placeOnTheSecond()
{
    for (const OutboxRows::Row& row : OutboxRows::Queued(*core::state().mConnOwn))
        if (row.transno == kX && row.held)
            return OutboxRows::PlaceHeldAnswer(*core::state().mConnOwn, row, row.held->awaiting.last().seq,
                                               QStringLiteral("CLERK"));
    return {};
}

}  // namespace

KILL_CHILD(HeldAnswerChoice)
{
    platform::Clock::set(testing_support::TestEnv::defaultNow());
    testing_support::OpenTestDatabases(folder + QStringLiteral("/demo"));
    platform::SetPrompter(std::make_shared<testing_support::TakeOverPrompter>());
    testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
    core::state().bZODProj = true;
    core::state().bSendDcla = true;
    testing_support::WriteMarker marker(folder);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    marker.begin();
    placeOnTheSecond();
    marker.end();
    for (;;)
        QThread::sleep(1);
}

namespace {

class HeldAnswerKillTest : public AnswersOnTheDemo {
protected:
    void SetUp() override
    {
        AnswersOnTheDemo::SetUp();
        core::state().bZODProj = true;
        core::state().bSendDcla = true;
        core::state().mAutoPDFProgram = QStringLiteral("PDFCreator");
        // Sent, corrected and sent again while it waited; customs' acceptance may be of either.
        sendReceive();
        own().Execute(QStringLiteral("update short_det set WEIGHT=? where TRANSNO=? and DECLINE=?"),
                      {kEditedWeight, kX, kEditedLine});
        ASSERT_TRUE(
            shortdecl::HandOver::SetStatus(own(), kX, QStringLiteral("W"), shortdecl::Status::Outbox).changed());
        sendReceive();
        answer(true, 1, QStringLiteral("2026-12-12T11:00:00"));
        sendReceive();
        ASSERT_EQ(status(), QStringLiteral("W"));
        ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held);
    }
    QStringList pdfs() { return QDir(demo + QStringLiteral("/pdf")).entryList({QStringLiteral("*.PDF")}, QDir::Files); }
    // Back to the held answer: what the word and its road wrote taken back.
    void reset()
    {
        own().Execute(QStringLiteral("update SENT_ANSWER set USERWORD=0,TOLD=0,WRITTEN=0 where TRANSNO=?"), {kX});
        own().Execute(QStringLiteral("update SENT_DOC set STATE=null,ANSWER=null,ANSWERSTAMP=null where TRANSNO=?"),
                      {kX});
        own().Execute(QStringLiteral("update short_hdr set STATUS='W',RCVDATE=null,RCVTIME=null where TRANSNO=?"),
                      {kX});
        own().Execute(QStringLiteral("delete from RESPONSE_DUE"));
        platform::Connection& exp = *core::state().mConnExport;
        exp.Execute(QStringLiteral("delete from tblActivityResponse where ReferenceNo=?"), {kX});
        exp.Execute(QStringLiteral("delete from response_file"));
        const QString refno =
            exp.Query(QStringLiteral("select REFNO from HDEC where DEC_NO=?"), {decNo()}).Field(0).toString();
        exp.Execute(QStringLiteral("update ddec set Weight=? where refno=? and item=?"),
                    {exportWeight, refno, kEditedLine});
        for (const QString& pdf : pdfs())
            QFile::remove(demo + QStringLiteral("/pdf/") + pdf);
    }
};

TEST_F(HeldAnswerKillTest, AKilledChoiceEndsAgreedAfterTheNextPress)
{
    // The span of the kills: the choice as long as it took here; a child's own choice is shorter
    // (its statements prepared once), so the span narrows while too few kills land inside it.
    int span = testing_support::KillDelaySpanMs(
        "HeldAnswerChoice", [&] { return placeOnTheSecond().placed; }, 1.0, 10);
    reset();
    const quint32 seed = testing_support::KillSeed();
    std::printf("held answer kill test: seed %u (WEXIL_KILL_SEED=%u repeats its delays)\n", seed, seed);
    QRandomGenerator delays(seed);
    int inside = 0, finished = 0, stood = 0, never = 0, exportDue = 0;
    for (int batch = 0; batch < 12 && inside < 50; ++batch) {
        int insideBefore = inside;
        testing_support::RunKillRounds("HeldAnswerChoice", folder(), 20, span, 1, delays, [&](int) {
            const bool insideAtKill = testing_support::WriteMarker::InsideWrite(folder());
            inside += insideAtKill ? 1 : 0;
            finished += !insideAtKill && testing_support::WriteMarker::WritesEnded(folder()) > 0 ? 1 : 0;
            // The word recorded and its export part still due: the road's recovery is what this round tests.
            exportDue += insideAtKill && status() == QStringLiteral("A") && writtenBackWeight() == exportWeight ? 1 : 0;
            SCOPED_TRACE(QStringLiteral("at the kill: status %1, weight %2, dues %3, inside %4")
                             .arg(status())
                             .arg(writtenBackWeight())
                             .arg(own().Query(QStringLiteral("select count(*) from RESPONSE_DUE")).Field(0).toInt())
                             .arg(insideAtKill)
                             .toStdString());
            sendReceive();
            if (status() == QStringLiteral("A")) {
                ++stood;
                EXPECT_EQ(writtenBackWeight(), kEditedWeight) << told().toStdString();
                EXPECT_EQ(activity(), QStringList{QStringLiteral("9809")});
                EXPECT_EQ(pdfs().size(), 1) << told().toStdString();
                EXPECT_EQ(own().Query(QStringLiteral("select count(*) from RESPONSE_DUE")).Field(0).toInt(), 0);
            } else {
                ++never;
                EXPECT_EQ(status(), QStringLiteral("W"));
                EXPECT_EQ(writtenBackWeight(), exportWeight);
                EXPECT_TRUE(activity().isEmpty());
                EXPECT_TRUE(pdfs().isEmpty());
                EXPECT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held)
                    << "the answer is still offered";
            }
            reset();
        });
        if (HasFailure())
            break;
        // Fewer than half inside: the kills came after the child's choice; narrower next time.
        if ((inside - insideBefore) * 2 < 20)
            span = std::max(5, span * 2 / 3);
    }
    std::printf("held answer kill test: %d kills inside the choice (%d with its export part due), %d after it; the "
                "word stood %d times, never was %d times\n",
                inside, exportDue, finished, stood, never);
    std::fflush(stdout);
    EXPECT_GE(inside, 50) << "too few kills landed inside the choice";
}

}  // namespace
