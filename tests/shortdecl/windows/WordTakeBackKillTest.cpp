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

// The files a word left due, written as the send window writes them after the word.
void writeTheWordsFiles()
{
    SendReceive::Context context;
    SendReceive::WriteDues(context, kX);
}

}  // namespace

KILL_CHILD(WordTakeBack)
{
    testing_support::WordChild(folder, takeBackMarkerFolder(folder), [] { takeBackOnTheRow(); });
}

// The files a word left due, with a pause at each row changed: the moment after the word's copy is
// written and before that is recorded is otherwise too short for the kills to find.
KILL_CHILD(WordsFiles)
{
    testing_support::WordChild(
        folder, takeBackMarkerFolder(folder), [] { writeTheWordsFiles(); }, 3);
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

// ---------------------------------------------------------------------------- the file a word's file replaces

// The wrong word given at the moment the first acceptance's files were named: the word's copy is
// written under the same name, the copy it replaces kept first ("kept" beside it) and put back by the
// take-back. A child that does the keep (the word's files written) or the put-back (the take-back) is
// killed at random moments; after the kill and the next Send/Receive the customer's copy is whole,
// the first acceptance's or the word's, never half; there is one copy under its name and at most one
// kept (in the folder "kept", under a name no reader takes for a document), never a second or a part
// left; and the first acceptance's copy is never lost: the take-back
// (done again where the kill stopped it) ends with it in place, as it was. The customer's copy
// alone: the amended declaration's PDF is kept and put back by the same road.
class KeptFileKillTest : public AnswersWithCopies {
protected:
    void SetUp() override
    {
        AnswersWithCopies::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(secondAcceptanceHeld(1));
        core::state().mConnExport->Execute(QStringLiteral("update company set SENDPDF=0"));
        ASSERT_EQ(copies().size(), 1);
        name = copies().first();
        first = content(copyPath());
        ASSERT_FALSE(first.isEmpty());
        platform::Clock::set(TestEnv::defaultNow());  // the moment the first copy was named by
    }
    QString copyPath() const { return xmlFolder + QLatin1Char('/') + name; }
    QString keptPath() const { return xmlFolder + QStringLiteral("/kept/") + keptName(); }
    QString keptName() const { return name + QStringLiteral(".kept"); }
    static QByteArray content(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Every name in the customer's folder and its kept folder, hidden ones too (a part left by a
    // write cut short among them).
    QStringList namesThere() const
    {
        QStringList names;
        for (const QString& n : QDir(xmlFolder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
            names << n;
        for (const QString& n :
             QDir(xmlFolder + QStringLiteral("/kept")).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
            names << QStringLiteral("kept/") + n;
        return names;
    }
    // The wrong word (the second document's, where it was the first's delivered again) given as the
    // send window gives it, its files not yet written.
    void wrongWord()
    {
        for (const OutboxRows::Row& row : OutboxRows::Queued(own()))
            if (row.transno == kX && row.held) {
                ASSERT_TRUE(OutboxRows::PlaceHeldAnswer(own(), row, 2, QStringLiteral("CLERK")).placed);
                ASSERT_EQ(status(), QStringLiteral("A"));
                ASSERT_EQ(dues(), 1);
                return;
            }
        FAIL() << "no answer held";
    }
    int dues()
    {
        return own().Query(QStringLiteral("select count(*) from RESPONSE_DUE where REFNO=?"), {kX}).Field(0).toInt();
    }
    // The word's copy written, the first one kept.
    void expectTheWordsCopy()
    {
        EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
        EXPECT_EQ(copiedWeights(), QList<double>{kEditedWeight}) << "the word's copy";
        EXPECT_TRUE(content(keptPath()) == first) << "the first copy kept whole";
        EXPECT_EQ(namesThere(), (QStringList{name, QStringLiteral("kept/") + keptName()}));
        EXPECT_EQ(dues(), 0);
    }
    // The word taken back: the first copy in its place, as it was, nothing kept; the declaration
    // accepted still (customs' acceptance of document 1 is final, whatever was sent since).
    void expectTheFirstCopyBack()
    {
        EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
        EXPECT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held);
        EXPECT_TRUE(content(copyPath()) == first) << "the first copy, as it was";
        EXPECT_EQ(namesThere(), QStringList{name});
        EXPECT_FALSE(QFileInfo::exists(xmlFolder + QStringLiteral("/kept"))) << "the folder that held it is gone";
        EXPECT_EQ(dues(), 0);
    }
    // What the customer's copy under its name is at a kill: the first one (1), the word's (2), or
    // neither whole (0). A partial file beside it ("<name>.part", a write cut short) is not the copy;
    // the next run replaces it (namesThere then holds none).
    int whichCopy()
    {
        const QByteArray now = content(copyPath());
        if (now == first)
            return 1;
        const QByteArray end = first.trimmed().right(24);
        return now.trimmed().endsWith(end) && weightsIn(copyPath()).value(kEditedLine - 1) == kEditedWeight ? 2 : 0;
    }
    // At a kill: the customer's copy is one of the two whole, and a kept copy is the first one whole.
    void expectWholeAtTheKill(int at, bool keptThere)
    {
        EXPECT_NE(at, 0) << "the customer's copy is half written";
        if (keptThere) {
            EXPECT_TRUE(content(keptPath()) == first) << "the kept copy is half written";
        }
    }
    QString name;
    QByteArray first;
};

TEST_F(KeptFileKillTest, AKilledKeepLeavesTheCopyWholeAndTheFirstOneKept)
{
    ASSERT_NO_FATAL_FAILURE(wrongWord());
    const int span = testing_support::KillDelaySpanMs(
        "WordsFiles",
        [&] {
            writeTheWordsFiles();
            return dues() == 0;
        },
        1.0, 10);
    ASSERT_NO_FATAL_FAILURE(expectTheWordsCopy());
    ASSERT_TRUE(takeBackOnTheRow());
    ASSERT_NO_FATAL_FAILURE(expectTheFirstCopyBack());
    ASSERT_NO_FATAL_FAILURE(wrongWord());
    testing_support::KillMoments seen;
    testing_support::KillPhase keeping{"inside the keep (the first copy kept, the word's not yet written)", 0, 2};
    testing_support::KillPhase written{"after the word's copy was written, before it was recorded", 0, 1};
    testing_support::RunKillRoundsUntilPhasesSeen(
        "WordsFiles", folder(), 30, span, seen, {&keeping, &written}, [&](int) {
            const bool inside = testing_support::WriteMarker::InsideWrite(takeBackMarkerFolder(folder()));
            const int at = whichCopy();
            const bool keptThere = QFileInfo::exists(keptPath());
            SCOPED_TRACE(QStringLiteral("at the kill: copy %1, kept %2, dues %3, inside %4, names %5")
                             .arg(at)
                             .arg(keptThere)
                             .arg(dues())
                             .arg(inside)
                             .arg(namesThere().join(u' '))
                             .toStdString());
            expectWholeAtTheKill(at, keptThere);
            EXPECT_FALSE(at == 2 && !keptThere) << "the first copy was replaced before it was kept";
            const bool keep = inside && at == 1 && keptThere;
            keeping.kills += keep ? 1 : 0;
            written.kills += inside && at == 2 && dues() > 0 ? 1 : 0;
            seen.inside += inside ? 1 : 0;
            seen.finished += !inside && dues() == 0 ? 1 : 0;
            sendReceive();
            expectTheWordsCopy();
            ASSERT_TRUE(takeBackOnTheRow());
            expectTheFirstCopyBack();
            wrongWord();
        });
    std::printf("kept file kill test, the keep: %d kills inside (%d inside the keep, %d after the copy was written), "
                "%d after\n",
                seen.inside, keeping.kills, written.kills, seen.finished);
    std::fflush(stdout);
}

TEST_F(KeptFileKillTest, AKilledPutBackLeavesTheCopyWholeAndNeverLosesTheFirst)
{
    ASSERT_NO_FATAL_FAILURE(wrongWord());
    writeTheWordsFiles();
    ASSERT_NO_FATAL_FAILURE(expectTheWordsCopy());
    const int span = testing_support::KillDelaySpanMs(
        "WordTakeBack", [&] { return takeBackOnTheRow(); }, 1.0, 10);
    ASSERT_NO_FATAL_FAILURE(expectTheFirstCopyBack());
    ASSERT_NO_FATAL_FAILURE(wrongWord());
    writeTheWordsFiles();
    const auto toPutBack = [&] {
        return own()
            .Query(QStringLiteral("select count(*) from SENT_FILE where TRANSNO=? and SEQ=-2"), {kX})
            .Field(0)
            .toInt();
    };
    testing_support::KillMoments seen;
    testing_support::KillPhase puttingBack{"inside the put-back (marked to be put back, not yet recorded so)", 0, 2};
    int whole = 0, never = 0;
    testing_support::RunKillRoundsUntilPhasesSeen("WordTakeBack", folder(), 30, span, seen, {&puttingBack}, [&](int) {
        const bool inside = testing_support::WriteMarker::InsideWrite(takeBackMarkerFolder(folder()));
        const int at = whichCopy();
        const bool keptThere = QFileInfo::exists(keptPath());
        const int marked = toPutBack();
        SCOPED_TRACE(QStringLiteral("at the kill: copy %1, kept %2, marked %3, inside %4, names %5")
                         .arg(at)
                         .arg(keptThere)
                         .arg(marked)
                         .arg(inside)
                         .arg(namesThere().join(u' '))
                         .toStdString());
        expectWholeAtTheKill(at, keptThere);
        EXPECT_TRUE(at == 1 || keptThere) << "the first copy is lost";
        puttingBack.kills += inside && marked > 0 ? 1 : 0;
        seen.inside += inside ? 1 : 0;
        // Taken back: the answer held again (the status stays accepted either way).
        const auto takenBack = [&] {
            return SentDocuments::HeldAnswer(own(), kX).kind == SentDocuments::Answer::Kind::Held;
        };
        seen.finished += !inside && marked == 0 && takenBack() ? 1 : 0;
        sendReceive();
        if (takenBack()) {
            ++whole;
            expectTheFirstCopyBack();
        } else {
            ++never;
            EXPECT_EQ(marked, 0) << "a take-back stored with its put-back due was lost";
            expectTheWordsCopy();
            ASSERT_TRUE(takeBackOnTheRow());
            expectTheFirstCopyBack();
        }
        wrongWord();
        writeTheWordsFiles();
    });
    std::printf("kept file kill test, the put-back: %d kills inside (%d inside the put-back), %d after; whole %d "
                "times, never %d times\n",
                seen.inside, puttingBack.kills, seen.finished, whole, never);
    std::fflush(stdout);
}

}  // namespace
