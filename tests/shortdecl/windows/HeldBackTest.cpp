// A declaration whose answer is held among its documents is not sent while it holds it, and says
// so: put into the Outbox, the caution before "ไป OUTBOX" tells the held answer that holds it back,
// and the press of Send/Receive tells which declaration it leaves, why, and the button of its row
// that releases it; it says it is done only when all that was asked went. On the demo
// (DEMO000000001): document 1 rejected (its stamp the day alone), put back, corrected and sent
// again; customs' rejection of document 2, of the same day and text, is held (it may be document
// 1's delivered again).
#include "shortdecl/windows/HandOverFixture.h"

#include "decl/HandOver.h"
#include "decl/SentDocuments.h"
#include "paperless/OutboxRows.h"
#include "platform/Clock.h"
#include "shortdecl/windows/MessageShots.h"
#include "support/windows/WindowShots.h"

namespace {

namespace mb = platform::mb;
using namespace handover_test;

const QString kDay = QStringLiteral("2026-12-12");
const QString kDone = QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว");

class HeldBack : public OwnAnswersOnTheDemo {
protected:
    // Document 1 rejected; put back, corrected and sent again; its rejection of the same day and
    // text held between the two documents.
    void rejectionHeld()
    {
        sendReceive();
        ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
        answer(false, 1, kDay);
        sendReceive();
        ASSERT_EQ(status(), QStringLiteral("E")) << told().toStdString();
        ASSERT_TRUE(
            shortdecl::HandOver::SetStatus(own(), kX, QStringLiteral("E"), shortdecl::Status::Outbox).changed());
        correctTheWeight();
        platform::Clock::set(QDateTime(QDate(2026, 12, 12), QTime(11, 30, 15)));
        sendReceive();
        ASSERT_EQ(kept(), 2) << told().toStdString();
        ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
        answer(false, 2, kDay);
        sendReceive();
        ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
        held = SentDocuments::HeldAnswer(own(), kX);
        ASSERT_EQ(held.kind, SentDocuments::Answer::Kind::Held) << told().toStdString();
    }
    SentDocuments::Answer held;
};

TEST_F(HeldBack, APressTellsWhatItLeavesWhyAndTheWordThatReleasesIt)
{
    rejectionHeld();
    if (HasFatalFailure())
        return;
    const QString button = QStringLiteral(u"\"%1\"").arg(OutboxRows::HeldCaption());

    // "ไป OUTBOX": the caution says the held answer holds the declaration back, and what releases it.
    const QList<testing_support::Prompt> caution = outboxButton(mb::Yes);
    ASSERT_EQ(caution.size(), 1) << told().toStdString();
    const QString cautioned = caution.first().text;
    EXPECT_TRUE(cautioned.contains(shortdecl::HandOver::HeldAnswerText(kX, held))) << cautioned.toStdString();
    EXPECT_TRUE(cautioned.contains(QStringLiteral(u"รายการที่ไป OUTBOX จะยังไม่ถูกส่ง"))) << cautioned.toStdString();
    EXPECT_TRUE(cautioned.contains(button)) << cautioned.toStdString();
    EXPECT_EQ(platform::DefaultAnswerOf(caution.first().style), mb::No);
    ASSERT_EQ(status(), QStringLiteral("O"));
    message_shots::Save(QStringLiteral("held-back-caution"), caution);
    {
        std::unique_ptr<frmSend> window = openSendWindow();
        testing_support::SaveWindowShots(*window, QStringLiteral("held-back-send-window"));
    }

    // Send/Receive: nothing goes, and the press tells which declaration it left, why, and the
    // button that releases it; it does not say it is done.
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        sendReceive();
        const QString texts = told();
        EXPECT_EQ(kept(), 2) << texts.toStdString();
        EXPECT_EQ(sentDocuments().size(), 2);
        EXPECT_EQ(status(), QStringLiteral("O"));
        EXPECT_FALSE(texts.contains(kDone)) << texts.toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral(u"ไม่ได้ส่ง %1 ในรอบนี้").arg(kX))) << texts.toStdString();
        EXPECT_TRUE(texts.contains(shortdecl::HandOver::HeldAnswerText(kX, held))) << texts.toStdString();
        EXPECT_TRUE(texts.contains(button)) << texts.toStdString();
        if (press == 0)
            message_shots::Save(QStringLiteral("held-back-end"), prompter->prompts);
    }

    // The word releases it: customs rejected document 2, which leaves it queued; the next press sends
    // document 3 and says it is done.
    ASSERT_TRUE(placeHeldAnswer({mb::Yes}));
    ASSERT_EQ(status(), QStringLiteral("O")) << told().toStdString();
    {
        std::unique_ptr<frmSend> window = openSendWindow();
        testing_support::SaveWindowShots(*window, QStringLiteral("word-send-window"));
    }
    sendReceive();
    EXPECT_EQ(kept(), 3) << told().toStdString();
    EXPECT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    ASSERT_FALSE(prompter->prompts.isEmpty());
    EXPECT_EQ(prompter->prompts.last().text, kDone) << told().toStdString();
}

// A declaration holding such an answer is cautioned the same before "ไป OUTBOX" whatever its status:
// here moved out of the Outbox again (not sent, N), which has no caution of its own.
TEST_F(HeldBack, TheCautionTellsTheHeldAnswerWhateverTheStatus)
{
    rejectionHeld();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(outboxButton(mb::Yes).size(), 1) << told().toStdString();
    ASSERT_TRUE(OutboxRows::SetStatus(own(), kX, shortdecl::Status::NotSent).changed());
    ASSERT_EQ(status(), QStringLiteral("N"));
    const QList<testing_support::Prompt> caution = outboxButton(mb::No);
    ASSERT_EQ(caution.size(), 1) << told().toStdString();
    EXPECT_TRUE(caution.first().text.contains(shortdecl::HandOver::HeldAnswerText(kX, held)))
        << caution.first().text.toStdString();
    EXPECT_EQ(status(), QStringLiteral("N")) << "No leaves it as it stood";
}

}  // namespace
