// The user's word on an answer held between two documents (the Outbox's choice, in a child process)
// is killed (SIGKILL) at random moments. Whatever moment the kill hit, the next Send/Receive leaves
// status, the export declaration's figures, the activity row and the amended declaration's PDF in
// agreement: either the word stands with all of them (A, 6,111, one row, one PDF) or it never was
// (W, 7,200, no row, no PDF, the answer still held). The rounds go on until kills have landed inside
// the choice's writes and after the choice ended: in one test inside its unit of the own database,
// in the other with its export part due (every round of either checks all).
#include "shortdecl/windows/HandOverFixture.h"

#include "paperless/OutboxRows.h"
#include "platform/Clock.h"
#include "support/DatabaseWrites.h"
#include "support/KillRun.h"
#include "support/KillSpan.h"
#include "support/SendKillChild.h"

#include <QDir>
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

// The marker of the whole choice (its reads too), apart from the one of its writes.
QString choiceMarkerFolder(const QString& folder) { return folder + QStringLiteral("/choice"); }

// The file that gives the child its pause at each row the export database changes (milliseconds;
// none: no pause).
QString exportPauseFileOf(const QString& folder) { return folder + QStringLiteral("/exportpause"); }

// The pause at each row the export database changes, in the rounds that go on until kills left the
// export part due: that part is a few statements long, too short for random kills to find it often
// enough on a loaded machine.
constexpr int kExportPauseMs = 5;

}  // namespace

// With a pause at each row changed: the unit that records the word is a few statements long, too
// short for random kills to find it often enough (a longer pause leaves too few kills for the moment
// after it, the export part due).
KILL_CHILD(HeldAnswerChoice)
{
    QFile exportPause(exportPauseFileOf(folder));
    const int pause = exportPause.open(QIODevice::ReadOnly) ? exportPause.readAll().trimmed().toInt() : 0;
    testing_support::WordChild(
        folder, choiceMarkerFolder(folder), [] { placeOnTheSecond(); }, 1, pause);
}

namespace {

// The phase of the choice whose kills a test's rounds go on until they saw: each is a test of its own,
// so that neither needs the kills of both (on a loaded machine each ends in half the time).
enum class Phase { TheWordsUnit, ItsExportPartDue };

class HeldAnswerKillTest : public AnswersOnTheDemo, public ::testing::WithParamInterface<Phase> {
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
        // The files made are removed below: their records with them.
        own().Execute(QStringLiteral("delete from SENT_FILE where TRANSNO=?"), {kX});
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

TEST_P(HeldAnswerKillTest, AKilledChoiceEndsAgreedAfterTheNextPress)
{
    const bool exportPhase = GetParam() == Phase::ItsExportPartDue;
    const int exportPauseMs = exportPhase ? kExportPauseMs : 0;
    QFile exportPause(exportPauseFileOf(folder()));
    ASSERT_TRUE(exportPause.open(QIODevice::WriteOnly));
    exportPause.write(QByteArray::number(exportPauseMs));
    exportPause.close();
    // The span of the kills: the choice as long as it took here (the rounds draw their kills where
    // the choice's writes are when they find none there).
    const int span = testing_support::KillDelaySpanMs(
        "HeldAnswerChoice", [&] { return placeOnTheSecond().placed; }, 1.0, 10);
    reset();
    // Inside: kills inside a write of the choice, as the marker of the own database's writes or the
    // state the kill left proves it; finished: kills after the choice ended. The phases the test is
    // for: kills inside the choice's unit of the own database (its word and status taken back), and
    // kills that left its export part due (the word stored, what it writes back written by the
    // next press).
    testing_support::KillMoments seen;
    testing_support::KillPhase unit{"inside the choice's unit that records the word", 0, 3};
    testing_support::KillPhase exportDue{"that left the choice's export part due", 0, 5};
    int stood = 0, never = 0;
    quint64 unitsStored = 0;  // the most units of the own database a child saw stored
    testing_support::RunKillRoundsUntilPhasesSeen(
        "HeldAnswerChoice", folder(), 20, span, seen,
        exportPhase ? std::initializer_list<testing_support::KillPhase*>{&exportDue}
                    : std::initializer_list<testing_support::KillPhase*>{&unit},
        [&](int) {
            const bool inUnit = testing_support::WriteMarker::InsideWrite(folder());
            const bool due =
                status() == QStringLiteral("A")
                && !own().Query(QStringLiteral("select * from RESPONSE_DUE where REFNO=? and KIND='E'"), {kX}).IsEOF();
            const bool choiceEnded = testing_support::WriteMarker::WritesEnded(choiceMarkerFolder(folder())) > 0;
            unitsStored = std::max(unitsStored, testing_support::WriteMarker::WritesEnded(folder()));
            // A unit of the own database under way and the word not stored: the unit that records it
            // (a kill just after a commit was stored finds the marker before its end).
            const bool wordUnit = inUnit && status() == QStringLiteral("W");
            unit.kills += wordUnit ? 1 : 0;
            exportDue.kills += due ? 1 : 0;
            seen.inside += inUnit || due ? 1 : 0;
            seen.finished += !inUnit && !due && choiceEnded ? 1 : 0;
            SCOPED_TRACE(QStringLiteral("at the kill: status %1, weight %2, dues %3, in the unit %4, choice ended %5")
                             .arg(status())
                             .arg(writtenBackWeight())
                             .arg(own().Query(QStringLiteral("select count(*) from RESPONSE_DUE")).Field(0).toInt())
                             .arg(inUnit)
                             .arg(choiceEnded)
                             .toStdString());
            sendReceive();
            if (status() == QStringLiteral("A")) {
                ++stood;
                EXPECT_FALSE(wordUnit) << "a word taken back by the kill stood";
                EXPECT_EQ(writtenBackWeight(), kEditedWeight) << told().toStdString();
                EXPECT_EQ(activity(), QStringList{QStringLiteral("9809")});
                EXPECT_EQ(pdfs().size(), 1) << told().toStdString();
                EXPECT_EQ(own().Query(QStringLiteral("select count(*) from RESPONSE_DUE")).Field(0).toInt(), 0);
            } else {
                ++never;
                EXPECT_FALSE(due) << "a word stored with its export part due was lost";
                EXPECT_EQ(status(), QStringLiteral("W"));
                EXPECT_EQ(writtenBackWeight(), exportWeight);
                EXPECT_TRUE(activity().isEmpty());
                EXPECT_TRUE(pdfs().isEmpty());
                EXPECT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held)
                    << "the answer is still offered";
            }
            reset();
        });
    std::printf(
        "held answer kill test: %d kills inside the choice's writes (%d in the unit of its word, %d with its export "
        "part due), %d after it; the word stood %d times, never was %d times\n",
        seen.inside, unit.kills, exportDue.kills, seen.finished, stood, never);
    std::fflush(stdout);
    EXPECT_GT(unitsStored, 0u) << "the marker of the own database's writes saw none";
}

INSTANTIATE_TEST_SUITE_P(Phases, HeldAnswerKillTest, ::testing::Values(Phase::TheWordsUnit, Phase::ItsExportPartDue),
                         [](const ::testing::TestParamInfo<Phase>& info) {
                             return info.param == Phase::TheWordsUnit ? "TheWordsUnit" : "ItsExportPartDue";
                         });

}  // namespace
