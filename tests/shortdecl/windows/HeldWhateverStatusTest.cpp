// An answer held among documents is in the send window with its choice whatever status the
// declaration stands in, and the reading's notice says truly what the status is meanwhile. On the
// demo (DEMO000000001, line 2 at the stored weight as first sent, 6,111 as corrected), three
// documents sent (the declaration put back into the Outbox twice): a rejection of the third placed by
// the user's word (E), then customs' acceptance of the second read; an acceptance of the third so
// placed (A), then customs' rejection of the first read.
#include "shortdecl/windows/HandOverFixture.h"

#include "decl/HandOver.h"
#include "decl/SentDocuments.h"
#include "paperless/OutboxRows.h"
#include "platform/Clock.h"
#include "support/ResponseDocuments.h"

#include <QPushButton>

namespace {

namespace mb = platform::mb;
using namespace handover_test;

class HeldWhateverStatus : public OwnAnswersOnTheDemo {
protected:
    // Three documents, the second and third corrected, each its own moment.
    void threeSent()
    {
        sendReceive();
        ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
        correctTheWeight();
        for (int again = 0; again < 2; ++again) {
            platform::Clock::set(platform::Clock::now().addSecs(60));
            ASSERT_TRUE(
                shortdecl::HandOver::SetStatus(own(), kX, QStringLiteral("W"), shortdecl::Status::Outbox).changed());
            sendReceive();
        }
        ASSERT_EQ(sentDocuments().size(), 3);
    }
    // Customs' answer read, held among the three, and the user's word: the third document's.
    void answeredAndPlacedOnTheThird(bool accepted, const QString& stamp)
    {
        answer(accepted, 3, stamp);
        sendReceive();
        ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).awaiting.size(), 3) << told().toStdString();
        ASSERT_TRUE(placeHeldAnswer({mb::No, mb::No, mb::Yes}));
        ASSERT_EQ(status(), accepted ? QStringLiteral("A") : QStringLiteral("E")) << told().toStdString();
    }
    // The row of X in the send window's Outbox list with its choice (nullptr: not listed so).
    std::optional<OutboxRows::Row> listed()
    {
        std::unique_ptr<frmSend> window = openSendWindow();
        const int r = rowOf(window->OutboxArray());
        if (r < 0 || !window->OutboxArray()[r].held)
            return std::nullopt;
        EXPECT_NE(qobject_cast<QPushButton*>(window->TDBGrid1->cellWidget(r, 4)), nullptr);
        return window->OutboxArray()[r];
    }
};

// The status E by the user's word; customs' acceptance of the second document (made before the
// rejection) is held among the three (the third may have been accepted before it was rejected). The
// declaration stays E meanwhile, told so; the send window lists it, and the user's word places the
// acceptance: A with the second document's figures, whatever status it stood in.
TEST_F(HeldWhateverStatus, AHeldAcceptanceUnderARejectionIsListedAndPlaced)
{
    ASSERT_NO_FATAL_FAILURE(threeSent());
    ASSERT_NO_FATAL_FAILURE(answeredAndPlacedOnTheThird(false, QStringLiteral("2026-12-12T10:05:00")));
    answer(true, 2, QStringLiteral("2026-12-12T10:03:10"));
    sendReceive();
    const QString texts = told();
    ASSERT_EQ(status(), QStringLiteral("E")) << texts.toStdString();
    EXPECT_EQ(writtenBackWeight(), exportWeight);
    EXPECT_FALSE(texts.contains(QStringLiteral(u"สถานะยังคงรอผลจากกรมศุลฯ"))) << texts.toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral(u"สถานะยังเป็นปฏิเสธ (E) ตามผลที่ทราบก่อนหน้านี้"))) << texts.toStdString();
    const std::optional<OutboxRows::Row> row = listed();
    ASSERT_TRUE(row) << "the send window lists it with its choice";
    // Of the first or the second, or of the third accepted before the rejection the word placed.
    ASSERT_EQ(row->held->awaiting.size(), 3);
    EXPECT_EQ(row->held->awaiting.at(1).seq, 2);
    EXPECT_FALSE(queuedNow().contains(kX)) << "nothing sent for it";
    ASSERT_TRUE(placeHeldAnswer({mb::No, mb::Yes}));  // the second document
    EXPECT_TRUE(choiceFollows.contains(QStringLiteral(u"สถานะเปลี่ยนเป็นตอบรับ (A)"))) << choiceFollows.toStdString();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), kEditedWeight);
    EXPECT_EQ(answerOf(2).toString(), QStringLiteral("SDCA"));
    EXPECT_TRUE(prompter->lastText().contains(QStringLiteral(u"สถานะของรายการเป็น FINISHED"))) << told().toStdString();
    EXPECT_FALSE(listed()) << "nothing held any more";
}

// The status A by the user's word; customs' rejection of the first document (made before the
// acceptance) is held among the three while the declaration stays A, told so; the send window
// lists it, and the word places it: still A, the rejection told as the first document's.
TEST_F(HeldWhateverStatus, AHeldRejectionUnderAnAcceptanceIsListedAndPlaced)
{
    ASSERT_NO_FATAL_FAILURE(threeSent());
    ASSERT_NO_FATAL_FAILURE(answeredAndPlacedOnTheThird(true, QStringLiteral("2026-12-12T15:00:00")));
    ASSERT_EQ(writtenBackWeight(), kEditedWeight);
    answer(false, 1, QStringLiteral("2026-12-12T14:00:00"));
    sendReceive();
    const QString texts = told();
    ASSERT_EQ(status(), QStringLiteral("A")) << texts.toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral(u"สถานะยังคงรอผลจากกรมศุลฯ"))) << texts.toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral(u"สถานะยังเป็นตอบรับ (A) ตามผลที่ทราบก่อนหน้านี้"))) << texts.toStdString();
    const std::optional<OutboxRows::Row> row = listed();
    ASSERT_TRUE(row) << "the send window lists it with its choice";
    // Of the first or the second, or of the third rejected before the acceptance the word placed.
    ASSERT_EQ(row->held->awaiting.size(), 3);
    EXPECT_EQ(row->held->awaiting.first().seq, 1);
    ASSERT_TRUE(placeHeldAnswer({mb::Yes}));  // the first document
    EXPECT_TRUE(choiceFollows.contains(QStringLiteral(u"สถานะไม่เปลี่ยน"))) << choiceFollows.toStdString();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), kEditedWeight);
    EXPECT_EQ(answerOf(1).toString(), QStringLiteral("SDCR"));
    EXPECT_TRUE(prompter->lastText().contains(QStringLiteral(u"สถานะของรายการเป็น FINISHED"))) << told().toStdString();
    EXPECT_FALSE(listed()) << "nothing held any more";
}

}  // namespace
