// The take-back of a wrong word (customs' only acceptance, held between two documents, placed on the
// second: accepted with 6,111, its PDF and copy) runs in a child process killed (SIGKILL) at random
// moments. Whatever moment the kill hit, the next Send/Receive leaves status, the export
// declaration's figures, the PDF and the copy in agreement: either the take-back was whole (W, the
// declared figures, no PDF or copy, the answer held again) or it never was (A, 6,111, one PDF and
// one copy, nothing held). The rounds go on until kills have landed inside the take-back's unit, with
// its export part or its files' removal left due, and after it ended.
#include "shortdecl/windows/HandOverFixture.h"

#include "decl/WordTakeBack.h"
#include "paperless/OutboxRows.h"
#include "platform/Clock.h"
#include "support/DatabaseWrites.h"
#include "support/KillRun.h"
#include "support/KillSpan.h"
#include "support/SendKillChild.h"

#include <QDir>
#include <cstdio>

using namespace handover_test;

namespace {

// The take-back of the word on X's row as the send window does it: then the files due.
bool takeBackOnTheRow()
{
    for (const OutboxRows::Row& row : OutboxRows::Queued(*core::state().mConnOwn))
        if (row.transno == kX && !row.words.isEmpty()) {
            const OutboxRows::TakenBack taken =
                OutboxRows::TakeBackWord(*core::state().mConnOwn, row, row.words.first(), QStringLiteral("CLERK"));
            SendReceive::Context context;
            SendReceive::WriteDues(context, kX);
            return taken.taken;
        }
    return false;
}

QString takeBackMarkerFolder(const QString& folder) { return folder + QStringLiteral("/takeback"); }

}  // namespace

KILL_CHILD(WordTakeBack)
{
    testing_support::WordChild(folder, takeBackMarkerFolder(folder), [] { takeBackOnTheRow(); });
}

namespace {

class WordTakeBackKillTest : public AnswersWithCopies {
protected:
    void SetUp() override
    {
        AnswersWithCopies::SetUp();
        ASSERT_NO_FATAL_FAILURE(onlyAcceptanceHeld());
        wrongWord();
    }
    int dues(const char* kind)
    {
        return own()
            .Query(QStringLiteral("select count(*) from RESPONSE_DUE where REFNO=? and KIND=?"),
                   {kX, QLatin1String(kind)})
            .Field(0)
            .toInt();
    }
    int toRemove() { return int(WordTakeBack::MarkedForRemoval(own(), kX).size()); }
    // The wrong word: customs received the second document; its files written.
    void wrongWord()
    {
        ASSERT_TRUE(placeHeldAnswer({platform::mb::Yes}));
        sendReceive();
        ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
        ASSERT_EQ(writtenBackWeight(), kEditedWeight);
        ASSERT_EQ(pdfs().size(), 1) << told().toStdString();
        ASSERT_EQ(copies().size(), 1);
    }
};

TEST_F(WordTakeBackKillTest, AKilledTakeBackEndsAgreedAfterTheNextPress)
{
    const int span = testing_support::KillDelaySpanMs(
        "WordTakeBack", [&] { return takeBackOnTheRow(); }, 1.0, 10);
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    wrongWord();
    if (HasFatalFailure())
        return;
    testing_support::KillMoments seen;
    testing_support::KillPhase unit{"inside the take-back's unit", 0, 2};
    testing_support::KillPhase left{"that left the take-back's export part or its files' removal due", 0, 2};
    int whole = 0, never = 0;
    testing_support::RunKillRoundsUntilPhasesSeen("WordTakeBack", folder(), 30, span, seen, {&unit, &left}, [&](int) {
        const bool inUnit = testing_support::WriteMarker::InsideWrite(folder());
        const bool due = status() == QStringLiteral("W") && (dues("E") > 0 || toRemove() > 0);
        const bool ended = testing_support::WriteMarker::WritesEnded(takeBackMarkerFolder(folder())) > 0;
        const bool unitUnderWay = inUnit && status() == QStringLiteral("A");
        unit.kills += unitUnderWay ? 1 : 0;
        left.kills += due ? 1 : 0;
        seen.inside += inUnit || due ? 1 : 0;
        seen.finished += !inUnit && !due && ended ? 1 : 0;
        SCOPED_TRACE(QStringLiteral("at the kill: status %1, weight %2, dues %3/%4, in the unit %5, ended %6")
                         .arg(status())
                         .arg(writtenBackWeight())
                         .arg(dues("E"))
                         .arg(toRemove())
                         .arg(inUnit)
                         .arg(ended)
                         .toStdString());
        sendReceive();
        if (status() == QStringLiteral("W")) {
            ++whole;
            EXPECT_FALSE(unitUnderWay) << "a take-back the kill cut short stood";
            EXPECT_EQ(writtenBackWeight(), exportWeight) << told().toStdString();
            EXPECT_TRUE(pdfs().isEmpty()) << pdfs().join(u' ').toStdString();
            EXPECT_TRUE(copies().isEmpty()) << copies().join(u' ').toStdString();
            EXPECT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held);
            EXPECT_EQ(own().Query(QStringLiteral("select count(*) from RESPONSE_DUE")).Field(0).toInt(), 0);
            wrongWord();
        } else {
            ++never;
            EXPECT_FALSE(due) << "a take-back stored with its parts due was lost";
            EXPECT_EQ(status(), QStringLiteral("A"));
            EXPECT_EQ(writtenBackWeight(), kEditedWeight);
            EXPECT_EQ(pdfs().size(), 1);
            EXPECT_EQ(copies().size(), 1);
            EXPECT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::None);
        }
    });
    std::printf("word take-back kill test: %d kills inside the take-back (%d in its unit, %d with its parts due), %d "
                "after it; whole %d times, never %d times\n",
                seen.inside, unit.kills, left.kills, seen.finished, whole, never);
    std::fflush(stdout);
}

}  // namespace
