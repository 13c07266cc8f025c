// Whatever road led to them (a reading, a word, a take-back, the same word again), the answers and the
// words that stand give a declaration's status, the figures written back and the files: one amended
// declaration's PDF and one customer's copy of the figures written back, never a second set of them,
// none of figures no acceptance stands for; a rejection the word places on a document a later send
// followed, which awaits its own answer, leaves the declaration waiting, and customs' acceptance, final,
// leaves it accepted whatever was sent since. On the demo (DEMO000000001,
// line 2 at 6,000 as first sent, 6,111 and 6,222.5 as corrected), its customer taking the files.
#include "shortdecl/windows/HandOverFixture.h"

#include "decl/WordTakeBack.h"
#include "paperless/OutboxRows.h"
#include "platform/Clock.h"
#include "support/ResponseDocuments.h"

#include <QPushButton>

namespace {

namespace mb = platform::mb;
using namespace handover_test;

class EveryRoadEndsAlike : public AnswersWithCopies {
protected:
    static constexpr double kThirdWeight = 6222.5;
    // The PDFs and the copies in the customer's folders, each count.
    QString files() { return QStringLiteral("%1 PDF, copies %2").arg(pdfs().size()).arg(copies().size()); }
    // The answers kept, as read back (told when a question is not where it should be).
    std::string answersKept()
    {
        QStringList s;
        for (platform::Recordset rs = own().Query(
                 QStringLiteral(
                     "select MSGTYPE,STAMP,BOUND,TOLD,USERWORD from SENT_ANSWER where TRANSNO=? order by ANSWERNO"),
                 {kX});
             !rs.IsEOF(); rs.MoveNext())
            s << QStringLiteral("%1 %2 bound %3 told %4 word %5")
                     .arg(rs.Field(0).toString(), rs.Field(1).toString(), rs.Field(2).toString(),
                          rs.Field(3).toString(), rs.Field(4).toString());
        return s.join(QStringLiteral(" | ")).toStdString();
    }
    // One PDF and one copy of `weight`, as filesAndFigures() tells it.
    static std::string oneSet(double weight)
    {
        return QStringLiteral("1 PDF, copies 1 [%1]").arg(QString::number(weight)).toStdString();
    }
    std::string filesAndFigures()
    {
        QStringList weights;
        for (const double w : copiedWeights())
            weights << QString::number(w);
        return (files() + QStringLiteral(" [") + weights.join(u',') + QLatin1Char(']')).toStdString();
    }
    // Documents 1 and 2 (6,111) went, X queued again (6,222.5); customs' rejection of document 2 lies
    // in the inbound folder when the next press, at 10:37, hands document 3 over: held.
    void rejectionOfTheSecondHeldAsTheThirdGoes()
    {
        ASSERT_NO_FATAL_FAILURE(twoDocuments());
        ASSERT_NO_FATAL_FAILURE(queuedWith(kThirdWeight));
        answer(false, 2, QStringLiteral("2026-12-12T10:36:00+07:00"));
        platform::Clock::set(QDateTime(QDate(2026, 12, 12), QTime(10, 37, 0)));
        sendReceive();
        ASSERT_EQ(kept(), 3) << told().toStdString();
        ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held) << told().toStdString();
    }
};

// Customs' acceptance of document 2 (to the second) placed truly; customs' acceptance of document 1
// stamped with the day alone then held: the wrong word (document 2), its take-back and the true word
// leave one PDF and one copy of document 2's figures, the acceptance that stands.
TEST_F(EveryRoadEndsAlike, NoSecondSetForFiguresWrittenBackAlready)
{
    ASSERT_NO_FATAL_FAILURE(twoDocuments());
    answer(true, 2, QStringLiteral("2026-12-12T10:37"));
    sendReceive();
    ASSERT_TRUE(wordOn(2));  // true
    ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    ASSERT_EQ(writtenBackWeight(), kEditedWeight);
    ASSERT_EQ(filesAndFigures(), oneSet(kEditedWeight));
    platform::Clock::set(platform::Clock::now().addSecs(5 * 60));  // new files would have other names
    acceptedOnTheDay(1);
    sendReceive();
    ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held)
        << told().toStdString() << answersKept();
    ASSERT_TRUE(wordOn(2));  // wrong
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), kEditedWeight);
    EXPECT_EQ(filesAndFigures(), oneSet(kEditedWeight)) << "the word wrote no other figures back";
    ASSERT_TRUE(takeBackOn(QStringLiteral("SDCA")));
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held) << "asked again";
    EXPECT_EQ(filesAndFigures(), oneSet(kEditedWeight));
    ASSERT_TRUE(wordOn(1));  // true
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), kEditedWeight);
    EXPECT_EQ(filesAndFigures(), oneSet(kEditedWeight));
    sendReceive();
    EXPECT_EQ(filesAndFigures(), oneSet(kEditedWeight));
    EXPECT_EQ(own().Query(QStringLiteral("select count(*) from RESPONSE_DUE")).Field(0).toInt(), 0);
}

// Document 1 accepted (the day alone, its files), document 2 (6,111) sent; a second acceptance of the
// day, document 1's delivered again, placed on document 2 (wrong): 6,111 and its files. Customs'
// rejection of document 2 read later contradicts the word: while the acceptance is asked again, the
// figures customs accepted (document 1's) stand written back and no file of 6,111 is left; the true
// word leaves document 1's figures and its one set of files.
TEST_F(EveryRoadEndsAlike, AContradictedWordLeavesNoFiguresCustomsNeverAccepted)
{
    secondAcceptanceHeld(1);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(placeHeldAnswer({mb::Yes}));  // the second document's: wrong
    ASSERT_EQ(writtenBackWeight(), kEditedWeight) << told().toStdString();
    ASSERT_EQ(copiedWeights(), (QList<double>{sentWeight, kEditedWeight}));
    platform::Clock::set(platform::Clock::now().addSecs(5 * 60));
    answer(false, 2, QStringLiteral("2026-12-12T14:00:00"));
    sendReceive();
    ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held)
        << "asked again: " << told().toStdString();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), sentWeight) << "the figures customs accepted, while the word is asked again";
    EXPECT_EQ(filesAndFigures(), oneSet(sentWeight)) << told().toStdString();
    platform::Clock::set(platform::Clock::now().addSecs(5 * 60));
    ASSERT_TRUE(placeHeldAnswer({mb::No}));  // document 1's delivered again: true
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), sentWeight);
    EXPECT_EQ(filesAndFigures(), oneSet(sentWeight)) << told().toStdString();
    sendReceive();
    EXPECT_EQ(filesAndFigures(), oneSet(sentWeight)) << told().toStdString();
    EXPECT_EQ(own().Query(QStringLiteral("select count(*) from RESPONSE_DUE")).Field(0).toInt(), 0);
}

// Three documents; customs' rejection and acceptance stamped to one minute, both held. The word on the
// acceptance (document 3) writes its figures back while the rejection keeps the status unknown: what
// its question says of the PDF and the copy is what follows; the word on the rejection then makes them
// once.
TEST_F(EveryRoadEndsAlike, TheWordsQuestionSaysTheFilesThatFollow)
{
    ASSERT_NO_FATAL_FAILURE(threeDocuments(kThirdWeight));
    answer(false, 1, QStringLiteral("2026-12-12T11:00"));
    answer(true, 2, QStringLiteral("2026-12-12T11:00"));
    sendReceive();
    ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).doc.answer, QStringLiteral("SDCA")) << told().toStdString();
    ASSERT_TRUE(wordOn(3));
    const bool promised = choiceFollows.contains(QStringLiteral(u"และทำ PDF"));
    EXPECT_EQ(writtenBackWeight(), kThirdWeight) << told().toStdString();
    EXPECT_EQ(filesAndFigures(), promised ? oneSet(kThirdWeight) : std::string("0 PDF, copies 0 []"))
        << choiceFollows.toStdString();
    ASSERT_TRUE(wordOn(1));  // the rejection
    EXPECT_EQ(writtenBackWeight(), kThirdWeight);
    EXPECT_EQ(filesAndFigures(), oneSet(kThirdWeight)) << told().toStdString();
    EXPECT_EQ(own().Query(QStringLiteral("select count(*) from RESPONSE_DUE")).Field(0).toInt(), 0);
}

// Document 1 accepted (its PDF and copy); documents 2 (6,111) and 3 (6,222.5) sent; customs' two
// acceptances read after document 3 went, one stamped to the second, then one with an empty stamp:
// which is which is held, but document 3 is accepted either way and its
// figures are written back. They have their PDF and copy at once, beside document 1's; the word then makes no second
// set.
TEST_F(EveryRoadEndsAlike, FiguresWrittenBackWhileTheirAcceptanceIsHeldHaveTheirFiles)
{
    sendReceive();
    answer(true, 1, QStringLiteral("2026-12-12T10:31:00"));
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    ASSERT_EQ(filesAndFigures(), oneSet(sentWeight));
    ASSERT_NO_FATAL_FAILURE(twoMoreDocuments(kThirdWeight));
    platform::Clock::set(platform::Clock::now().addSecs(5 * 60));
    answer(true, 2, QStringLiteral("2026-12-12T10:44:15"));
    sendReceive();
    ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held) << answersKept();
    // (Its message is its own: it is not document 1's delivered again.)
    arrives(QStringLiteral("ebxml_SHORTDCLRES_%1_SDCA_3.xml").arg(kX),
            testing_support::AcceptanceDocument(kX, decNo(), QString())
                .replace("SHORT DECLARATION ACCEPTED", "SHORT DECLARATION ACCEPTED AGAIN"));
    sendReceive();
    ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held) << answersKept();
    ASSERT_EQ(writtenBackWeight(), kThirdWeight) << told().toStdString();
    EXPECT_EQ(filesAndFigures(), QStringLiteral("2 PDF, copies 2 [%1,%2]")
                                     .arg(QString::number(sentWeight), QString::number(kThirdWeight))
                                     .toStdString())
        << told().toStdString();
    platform::Clock::set(platform::Clock::now().addSecs(5 * 60));
    ASSERT_TRUE(wordOn(3));
    EXPECT_EQ(writtenBackWeight(), kThirdWeight);
    sendReceive();
    EXPECT_EQ(filesAndFigures(), QStringLiteral("2 PDF, copies 2 [%1,%2]")
                                     .arg(QString::number(sentWeight), QString::number(kThirdWeight))
                                     .toStdString())
        << "no second set: " << told().toStdString();
}

// Three documents went before any answer; customs' acceptances of document 1 and of document 3,
// each to the second, are read together: each held among the documents it may be of, the
// declaration waiting. The true word on the first tells document 1 accepted; taken back, no
// acceptance's document is known again and the declaration waits, as the answers alone leave it.
TEST_F(EveryRoadEndsAlike, AWordTakenBackLeavesNoAcceptanceOnlyItTold)
{
    ASSERT_NO_FATAL_FAILURE(threeDocuments(kThirdWeight));
    answer(true, 1, QStringLiteral("2026-12-12T11:00:00"));
    answer(true, 3, QStringLiteral("2026-12-12T11:00:30"));
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString() << answersKept();
    ASSERT_TRUE(wordOn(1)) << answersKept();
    ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString() << answersKept();
    ASSERT_TRUE(takeBackOn(QStringLiteral("SDCA")));
    ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held) << "asked again";
    EXPECT_EQ(status(), QStringLiteral("W")) << told().toStdString() << answersKept();
    EXPECT_TRUE(told().contains(QStringLiteral(u"สถานะกลับเป็น รอรับผล")))
        << "its question told it: " << told().toStdString();
}

// Documents 1 and 2 (6,111) went, X queued again (6,222.5); customs' rejection of document 2 lies in
// the inbound folder when the next press hands document 3 over: held. The true word places it on
// document 2, which is not the last that went: document 3 awaits its own answer, the declaration waits
// and nothing is told the export system.
TEST_F(EveryRoadEndsAlike, NoAnswerWhileALaterDocumentAwaits)
{
    ASSERT_NO_FATAL_FAILURE(rejectionOfTheSecondHeldAsTheThirdGoes());
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    ASSERT_TRUE(wordOn(2));  // true
    EXPECT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    EXPECT_TRUE(activity().isEmpty()) << activity().join(u' ').toStdString();
    EXPECT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::None);
}

// The same road with no word: customs' rejection of document 1, to the second and earlier, read
// after document 3 went, tells that the held one is document 2's. Document 3 awaits its own answer:
// the declaration waits and nothing is told the export system until that answer gives the status.
class TheAnswerReadLater : public EveryRoadEndsAlike, public testing::WithParamInterface<bool> {};

TEST_P(TheAnswerReadLater, LeavesTheDeclarationWaitingWhileALaterDocumentAwaits)
{
    ASSERT_NO_FATAL_FAILURE(rejectionOfTheSecondHeldAsTheThirdGoes());
    answer(false, 1, QStringLiteral("2026-12-12T10:35:30+07:00"));
    sendReceive();
    ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::None) << answersKept();
    EXPECT_EQ(status(), QStringLiteral("W")) << answersKept();
    EXPECT_TRUE(activity().isEmpty()) << activity().join(u' ').toStdString();

    // Document 3's own answer gives the status, with its activity row.
    const bool accepted = GetParam();
    answer(accepted, 3, QStringLiteral("2026-12-12T10:40:00+07:00"));
    sendReceive();
    EXPECT_EQ(status(), accepted ? QStringLiteral("A") : QStringLiteral("E")) << answersKept();
    EXPECT_EQ(activity().size(), 1) << activity().join(u' ').toStdString();
    EXPECT_EQ(activity().value(0) == QLatin1String("9801"), !accepted) << activity().join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(ThirdDocument, TheAnswerReadLater, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Accepted" : "Rejected"; });

// Document 1 accepted (the day alone), document 2 sent; the same file delivered again is held, and
// the wrong word places it on document 2. The file delivered once more is weighed by the answers
// alone, as a declaration given the word only afterwards weighs it: kept and asked (it may be document
// 2's acceptance), not dropped as a repeat on the account of a word the user may take back.
TEST_F(EveryRoadEndsAlike, AFileDeliveredAgainIsNotDroppedOnAWordsAccount)
{
    secondAcceptanceHeld(1);
    if (HasFatalFailure())
        return;
    const auto answersKeptCount = [this] {
        return own().Query(QStringLiteral("select count(*) from SENT_ANSWER where TRANSNO=?"), {kX}).Field(0).toInt();
    };
    ASSERT_EQ(answersKeptCount(), 2) << answersKept();
    ASSERT_TRUE(wordOn(2));  // wrong
    platform::Clock::set(platform::Clock::now().addSecs(5 * 60));
    acceptedOnTheDay(1);
    sendReceive();
    EXPECT_EQ(answersKeptCount(), 3) << answersKept();
    EXPECT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held) << answersKept();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
}

// Customs' acceptance is final: document 1 accepted, X corrected (6,111) and document 2 sent; the
// declaration stays accepted while document 2 awaits its answer, as a fresh declaration given the
// same acceptance after the send stands. Customs' rejection of document 2 changes nothing: accepted,
// document 1's figures, one PDF and one copy of them; customs' acceptance of it then moves the figures,
// with that acceptance's own PDF and copy beside the first.
TEST_F(EveryRoadEndsAlike, AnAcceptanceStandsWhateverWasSentSince)
{
    sendReceive();
    answer(true, 1, QStringLiteral("2026-12-12T10:32:00"));
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    ASSERT_NO_FATAL_FAILURE(queuedWith(kEditedWeight));
    platform::Clock::set(platform::Clock::now().addSecs(5 * 60));
    sendReceive();
    ASSERT_EQ(kept(), 2) << told().toStdString();
    EXPECT_EQ(status(), QStringLiteral("A")) << "document 2 awaits its answer; customs' acceptance stands";
    EXPECT_EQ(writtenBackWeight(), sentWeight);

    struct Step {
        bool accepted;
        const char* stamp;
        double figures;
        std::string files;
    };
    const Step answers[] = {
        {false, "2026-12-12T10:50:00", sentWeight, oneSet(sentWeight)},
        {true, "2026-12-12T10:55:00", kEditedWeight,
         QStringLiteral("2 PDF, copies 2 [%1,%2]").arg(sentWeight).arg(kEditedWeight).toStdString()}};
    for (const Step& a : answers) {
        SCOPED_TRACE(a.accepted ? "customs' acceptance of document 2" : "customs' rejection of document 2");
        answer(a.accepted, 2, QString::fromLatin1(a.stamp));
        sendReceive();
        EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
        EXPECT_EQ(writtenBackWeight(), a.figures);
        EXPECT_EQ(filesAndFigures(), a.files);
        EXPECT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::None);
    }
}

// Customs' rejection of document 1 read while it was the last that went; documents 2 (6,111) and 3
// (6,222.5) sent; customs' rejection of document 2 stamped to the second and customs' acceptance of
// document 3 stamped with that minute alone (of one second with the rejection, or later). Whether the
// acceptance is placed (the true word, document 3) before the rejection is read, or both are read in
// one press and the word given then, the rejection is held between documents 2 and 3 and customs'
// acceptance of document 3, final, stands: accepted, 6,222.5 written back with one PDF and one copy.
// The true word on the rejection changes none of it.
class AnAcceptanceKnownStands : public EveryRoadEndsAlike, public testing::WithParamInterface<bool> {};

TEST_P(AnAcceptanceKnownStands, WhileAnotherAnswerIsHeld)
{
    const bool placedFirst = GetParam();
    sendReceive();
    answer(false, 1, QStringLiteral("2026-12-12T10:30:30"));
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("E")) << told().toStdString();
    ASSERT_NO_FATAL_FAILURE(twoMoreDocuments(kThirdWeight));
    platform::Clock::set(platform::Clock::now().addSecs(5 * 60));
    answer(true, 3, QStringLiteral("2026-12-12T10:45"));
    if (placedFirst) {
        sendReceive();
        ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).doc.answer, QStringLiteral("SDCA")) << answersKept();
        ASSERT_TRUE(wordOn(3));
        ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    }
    answer(false, 2, QStringLiteral("2026-12-12T10:45:00"));
    sendReceive();
    if (!placedFirst) {
        ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).doc.answer, QStringLiteral("SDCA")) << answersKept();
        ASSERT_TRUE(wordOn(3));
    }
    const SentDocuments::Answer held = SentDocuments::HeldAnswer(own(), kX);
    ASSERT_EQ(held.kind, SentDocuments::Answer::Kind::Held) << answersKept();
    EXPECT_EQ(held.doc.answer, QStringLiteral("SDCR")) << answersKept();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString() << answersKept();
    EXPECT_EQ(writtenBackWeight(), kThirdWeight) << told().toStdString();
    EXPECT_EQ(filesAndFigures(), oneSet(kThirdWeight)) << told().toStdString();
    ASSERT_TRUE(wordOn(2));  // true
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), kThirdWeight);
    EXPECT_EQ(filesAndFigures(), oneSet(kThirdWeight)) << told().toStdString();
    EXPECT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::None) << answersKept();
}

INSTANTIATE_TEST_SUITE_P(Road, AnAcceptanceKnownStands, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? "PlacedBeforeTheRejectionIsRead" : "ReadInOnePress";
});

// Customs' answer held between documents 1 and 2; the true word (document 2); X queued again
// (6,222.5) and document 3 sent: waiting (accepted still, where the answer is customs' acceptance).
// The word taken back and given again lands where giving it once landed, document 3 awaiting its
// answer.
class TheWordAgain : public EveryRoadEndsAlike, public testing::WithParamInterface<bool> {};

TEST_P(TheWordAgain, LandsWhereGivingItOnceLands)
{
    const bool accepted = GetParam();
    ASSERT_NO_FATAL_FAILURE(twoDocuments());
    answer(accepted, 2, QStringLiteral("2026-12-12T10:35:49"));
    sendReceive();
    ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held) << told().toStdString();
    ASSERT_TRUE(wordOn(2));  // true
    ASSERT_EQ(status(), accepted ? QStringLiteral("A") : QStringLiteral("E")) << told().toStdString();
    const QStringList rows = activity();
    ASSERT_NO_FATAL_FAILURE(queuedWith(kThirdWeight));
    platform::Clock::set(platform::Clock::now().addSecs(5 * 60));
    sendReceive();
    ASSERT_EQ(kept(), 3) << told().toStdString();
    const QString once = status();
    const double figuresOnce = writtenBackWeight();
    const std::string filesOnce = filesAndFigures();
    // Document 3 awaits its answer: a rejection leaves the declaration waiting for it, customs'
    // acceptance, final, leaves it accepted.
    EXPECT_EQ(once, accepted ? QStringLiteral("A") : QStringLiteral("W")) << "document 3 awaits its answer";

    ASSERT_TRUE(takeBackOn(accepted ? QStringLiteral("SDCA") : QStringLiteral("SDCR")));
    EXPECT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held) << "asked again";
    ASSERT_TRUE(wordOn(2));  // true, again
    EXPECT_EQ(status(), once) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), figuresOnce);
    EXPECT_EQ(filesAndFigures(), filesOnce);
    EXPECT_EQ(activity(), rows) << "the rows the export system was sent stay, none more";
    sendReceive();
    EXPECT_EQ(status(), once) << told().toStdString();
    EXPECT_EQ(kept(), 3);
}

INSTANTIATE_TEST_SUITE_P(Answer, TheWordAgain, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? "Acceptance" : "Rejection";
});

}  // namespace
