// The editor shows a declaration as it stands. On the demo (DEMO000000001 queued, line 2 at the
// stored weight as first sent, 6,111 as corrected): "click ไม่ส่ง" in the send window frees the
// declaration the editor shows, which can be edited at once without a new search, while an edit not
// yet saved stays on screen when the send window queues its declaration; a declaration customs
// accepted with figures other than those stored says so and shows the figures accepted; the edit
// reason says "sent" only of a declaration that went.
#include "shortdecl/windows/HandOverFixture.h"

#include "decl/HandOver.h"
#include "decl/QueueRules.h"
#include "decl/SentDocuments.h"
#include "decl/ShortStatus.h"
#include "platform/Clock.h"

#include <QLabel>

namespace {

namespace mb = platform::mb;
using namespace handover_test;

class EditorFollowsStoredStatus : public OwnAnswersOnTheDemo {
protected:
    // The editor showing X, as a search leaves it.
    frmShort& editorOnX()
    {
        editor = std::make_unique<frmShort>();
        editor->Form_Load();
        editor->Form_Activate();
        editor->mTransno = kX;
        EXPECT_TRUE(editor->GetData());
        editor->mChanged = false;
        return *editor;
    }
    QString voyage()
    {
        return own().Query(QStringLiteral("select VOY from short_hdr where TRANSNO=?"), {kX}).Field(0).toString();
    }
};

// "click ไม่ส่ง" as the send run's message says: the editor shows the status the window left and the
// declaration can be edited and saved. The user then edits without saving and puts it back into the
// Outbox from the send window: the edit stays on screen, and its save says that the status changed.
TEST_F(EditorFollowsStoredStatus, AfterDontSendTheDeclarationIsEditableWithoutASearch)
{
    frmShort& e = editorOnX();
    ASSERT_EQ(status(), QStringLiteral("O"));
    ASSERT_TRUE(e.mLocked);
    std::unique_ptr<frmSend> window = openSendWindow();
    ASSERT_GE(rowOf(window->OutboxArray()), 0);
    window->TDBGrid1->setCurrentCell(rowOf(window->OutboxArray()), 0);
    window->TDBGrid1_ButtonClick(4);
    ASSERT_TRUE(shortdecl::IsStatus(status(), shortdecl::Status::NotSent)) << status().toStdString();

    EXPECT_FALSE(e.mLocked) << "still shown read-only";
    EXPECT_FALSE(e.Text4->isReadOnly());
    EXPECT_EQ(e.Label4->text(), QueueRules::ForStatus(status()).caption);
    prompter->clear();
    e.Text4->setText(QStringLiteral("V-123"));
    e.mChanged = true;
    EXPECT_TRUE(e.SaveRecord()) << told().toStdString();
    EXPECT_EQ(voyage(), QStringLiteral("V-123"));

    // An unsaved edit when the send window queues it.
    e.Text4->setText(QStringLiteral("V-456"));
    e.mChanged = true;
    ASSERT_GE(rowOf(window->NotSentArray()), 0);
    window->TDBGrid2->setCurrentCell(rowOf(window->NotSentArray()), 0);
    window->TDBGrid2_ButtonClick(4);
    ASSERT_EQ(status(), QStringLiteral("O"));
    EXPECT_EQ(e.Text4->text(), QStringLiteral("V-456")) << "the unsaved edit was thrown away";
    EXPECT_TRUE(e.mChanged);
    prompter->clear();
    EXPECT_FALSE(e.SaveRecord());
    EXPECT_TRUE(told().contains(QStringLiteral(u"เปลี่ยนสถานะเป็น"))) << told().toStdString();
    EXPECT_EQ(voyage(), QStringLiteral("V-123"));
    EXPECT_TRUE(e.mLocked);
}

// Two documents sent (the stored weight, then 6,111); customs' acceptance held between them and
// the user's word places it. On the first document, FINISHED on figures other than those stored: the
// editor says so and shows the figure accepted, until New. On the second, the stored figures: it
// says nothing.
class AcceptedFigures : public EditorFollowsStoredStatus, public testing::WithParamInterface<bool> {};

TEST_P(AcceptedFigures, TheEditorSaysWhenCustomsAcceptedOtherFiguresThanThoseShown)
{
    const bool first = GetParam();
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    correctTheWeight();
    platform::Clock::set(platform::Clock::now().addSecs(60));
    ASSERT_TRUE(shortdecl::HandOver::SetStatus(own(), kX, QStringLiteral("W"), shortdecl::Status::Outbox).changed());
    sendReceive();
    ASSERT_EQ(sentDocuments().size(), 2) << told().toStdString();
    answer(true, 1, QStringLiteral("2026-12-12T11:00:00"));
    sendReceive();
    ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).awaiting.size(), 2) << told().toStdString();
    ASSERT_TRUE(placeHeldAnswer({first ? mb::No : mb::Yes}));
    ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    ASSERT_EQ(storedWeight(), kEditedWeight);
    ASSERT_EQ(writtenBackWeight(), first ? sentWeight : kEditedWeight);

    frmShort& e = editorOnX();
    EXPECT_EQ(e.lblAccepted->isHidden(), !first) << e.lblAccepted->text().toStdString();
    if (!first)
        return;
    const QString text = e.lblAccepted->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral(u"กรมศุลฯ ตอบรับข้อมูลที่ส่งไปเมื่อ ") + handedOf(1))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(u"รายการที่ 2 น้ำหนักสุทธิ ")
                              + SentDocuments::FigureShown(QString::number(sentWeight, 'g', 15), 5)))
        << text.toStdString();
    EXPECT_FALSE(text.contains(SentDocuments::FigureShown(QString::number(kEditedWeight, 'g', 15), 5)))
        << text.toStdString();
    // New (also where an import starts): a new declaration has no figures accepted.
    e.SSCommand5_Click();
    EXPECT_EQ(e.mTransno, QStringLiteral("New"));
    EXPECT_TRUE(e.lblAccepted->isHidden()) << e.lblAccepted->text().toStdString();
    EXPECT_TRUE(e.lblAccepted->text().isEmpty()) << e.lblAccepted->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Placed, AcceptedFigures, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? "OnTheFirstDocument" : "OnTheStoredFigures";
});

// The edit reason of the queued demo, never sent, has no note that it was sent; once sent, it has.
TEST_F(EditorFollowsStoredStatus, TheEditReasonSaysSentOnlyOfADeclarationThatWent)
{
    for (const bool sent : {false, true}) {
        SCOPED_TRACE(sent);
        if (sent) {
            sendReceive();
            ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
        }
        frmShort& e = editorOnX();
        int asked = 0;
        bool noted = false;
        ui::SetModalHook([&](QDialog& d) {
            if (auto* reason = qobject_cast<frmChangeTran*>(&d)) {
                ++asked;
                auto* note = reason->findChild<QLabel*>(QStringLiteral("Label1"));
                noted = note && !note->isHidden();
            }
            return int(QDialog::Rejected);
        });
        prompter->clear();
        e.SSCommand13_Click();
        ui::SetModalHook({});
        ASSERT_EQ(asked, 1) << told().toStdString();
        EXPECT_EQ(noted, sent);
    }
}

}  // namespace
