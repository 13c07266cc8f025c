// A file the VAN delivers again is never an answer to a later document. On the demo (DEMO000000001)
// three documents go, line 2 at 6,000, 6,111.5 and 6,222.5 (the declaration put back into the Outbox
// twice, corrected each time); customs' acceptance of the first, its Timestamp empty, comes in a file
// whose name carries customs' second and is read by the press that hands the third over: held; the
// user's word says the first document (true): accepted with 6,000, one activity row, the amended
// declaration's PDF and the customer's XML copy. The VAN then delivers the same content again, under
// a name that carries no second, or under the same name: nothing more is written back or made.
#include "shortdecl/windows/HandOverFixture.h"

#include "decl/HandOver.h"
#include "decl/SentDocuments.h"
#include "platform/Clock.h"
#include "support/ResponseDocuments.h"

namespace {

namespace mb = platform::mb;
using namespace handover_test;

const QString kNamed = QStringLiteral("ebxml_SHORTDCLRES_%1_SDCA_1_R_20261212103040_1.xml").arg(kX);
const QString kAgainNamed = QStringLiteral("ebxml_SHORTDCLRES_%1_SDCA_1_again_R_20261212103040_1.xml").arg(kX);

class AnswerUnderAnotherName : public AnswersWithCopies, public testing::WithParamInterface<bool> {
protected:
    void weighs(double weight)
    {
        own().Execute(QStringLiteral("update short_det set WEIGHT=? where TRANSNO=? and DECLINE=?"),
                      {weight, kX, kEditedLine});
    }
    // Put back into the Outbox with line 2 at `weight`, a few minutes later.
    void correctedAndQueued(double weight)
    {
        ASSERT_TRUE(
            shortdecl::HandOver::SetStatus(own(), kX, QStringLiteral("W"), shortdecl::Status::Outbox).changed());
        weighs(weight);
        platform::Clock::set(platform::Clock::now().addSecs(5 * 60));
    }
    qsizetype pdfs()
    {
        return QDir(demo + QStringLiteral("/pdf")).entryList({QStringLiteral("*.PDF")}, QDir::Files).size();
    }
    qsizetype xmlCopies() { return QDir(xmlFolder).entryList(QDir::Files).size(); }
    // Accepted with 6,000 and nothing more.
    void acceptedOnceWith6000()
    {
        EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
        EXPECT_EQ(writtenBackWeight(), 6000) << told().toStdString();
        EXPECT_EQ(pdfs(), 1) << told().toStdString();
        EXPECT_EQ(xmlCopies(), 1) << told().toStdString();
        EXPECT_EQ(activity().size(), 1) << activity().join(u',').toStdString();
        EXPECT_EQ(answerOf(1).toString(), QStringLiteral("SDCA"));
        EXPECT_TRUE(platform::IsNull(answerOf(2)));
        EXPECT_TRUE(platform::IsNull(answerOf(3)));
    }
};

TEST_P(AnswerUnderAnotherName, IsNeverPlacedOnALaterDocument)
{
    const bool anotherName = GetParam();
    weighs(6000);
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    correctedAndQueued(6111.5);
    sendReceive();
    ASSERT_EQ(sentDocuments().size(), 2);
    correctedAndQueued(6222.5);
    arrives(kNamed, testing_support::AcceptanceDocument(kX, decNo(), QString()));
    sendReceive();
    ASSERT_EQ(sentDocuments().size(), 3);
    const SentDocuments::Answer held = SentDocuments::HeldAnswer(own(), kX);
    ASSERT_EQ(held.kind, SentDocuments::Answer::Kind::Held) << told().toStdString();
    ASSERT_EQ(held.awaiting.first().seq, 1);
    ASSERT_EQ(pdfs(), 0);

    // The user's word: customs received the first document.
    ASSERT_TRUE(placeHeldAnswer({held.awaiting.size() == 2 ? int(mb::No) : int(mb::Yes)}));
    acceptedOnceWith6000();
    if (HasFailure())
        return;

    // The same content delivered again.
    arrives(anotherName ? kAgainNamed : kNamed, testing_support::AcceptanceDocument(kX, decNo(), QString()));
    sendReceive();
    acceptedOnceWith6000();
    // Never placed on another document by its name: a repeat, or held for the user's word.
    const SentDocuments::Answer again = SentDocuments::HeldAnswer(own(), kX);
    if (again.kind == SentDocuments::Answer::Kind::Held)
        EXPECT_EQ(again.againOf, 1);
    else
        EXPECT_TRUE(told().contains(QStringLiteral(u"ได้รับซ้ำกับที่บันทึกไว้แล้ว"))) << told().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Names, AnswerUnderAnotherName, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "UnderAnotherName" : "UnderTheSameName";
                         });

}  // namespace
