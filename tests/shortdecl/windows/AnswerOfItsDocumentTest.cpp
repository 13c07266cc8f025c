// Customs answers a document, not the declaration as it stands when the answer comes. The demo
// declaration goes out with its line 2 at the stored weight and its answer does not come yet; B
// edits the line (6,111) and saves it, answering No or Yes to queueing it again (and, for Yes, A
// presses Send/Receive in a window opened before B queued it). The acceptance of the first
// document then arrives: the export declaration gets the figures that document carried, never the
// ones saved later. Not queued, the newer figures go when the user sends them again, and their own
// answer later writes them back. Queued again, the declaration ends accepted: a press reads the
// answer before it puts the newer document in place, the answer is the first document's, and the
// newer document never goes (customs accepted the declaration already).
#include "shortdecl/windows/HandOverFixture.h"

#include "decl/QueueRules.h"
#include "support/ResponseDocuments.h"

namespace {

namespace mb = platform::mb;
using namespace handover_test;

enum class Answer { No, Yes, YesStaleSendWindow };

class AnswerOfItsDocumentTest : public TwoWorkstationsOnTheDemo, public testing::WithParamInterface<Answer> {
protected:
    void SetUp() override
    {
        TwoWorkstationsOnTheDemo::SetUp();
        // The VAN takes the documents; customs' answers come later, one by one, as the test says.
        vanAnswersNothing();
    }
    void acceptanceArrives(int n)
    {
        const QString decno =
            own().Query(QStringLiteral("select DECNO from short_hdr where TRANSNO=?"), {kX}).Field(0).toString();
        QFile f(demo + QStringLiteral("/van/in/ebxml_SHORTDCLRES_%1_SDCA_%2.xml").arg(kX).arg(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Made after the documents were handed over (the test's clock stands still at 10:30:15).
        f.write(testing_support::AcceptanceDocument(kX, decno, QStringLiteral("2026-12-12T1%1:00:00").arg(n)));
    }
    void sendReceive(frmSend& w)
    {
        prompter->clear();
        w.SSCommand2_Click();
    }
    QString told() const { return prompter->texts().join(QStringLiteral("\n----\n")); }
};

TEST_P(AnswerOfItsDocumentTest, TheAcceptanceWritesBackTheFiguresOfTheDocumentItAnswers)
{
    const Answer answer = GetParam();
    const double sentWeight = storedWeight();
    ASSERT_NE(sentWeight, kEditedWeight);

    a = openSendWindow();
    sendReceive(*a);
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    ASSERT_EQ(sentDocuments().size(), 1);
    EXPECT_EQ(documentWeights(sentDocuments().first()).value(kEditedLine - 1), sentWeight);

    // B edits the sent declaration; a Send/Receive of A reads its list before B queues it again.
    QStringList listReadBefore;
    if (answer == Answer::YesStaleSendWindow)
        listReadBefore = queuedNow();
    editInB();
    if (HasFatalFailure())
        return;
    prompter->clear();
    prompter->answer(mb::OK);  // the lines left as they were are named first
    prompter->answer(answer == Answer::No ? mb::No : mb::Yes);
    editor->SSCommand2_Click();
    ASSERT_EQ(storedWeight(), kEditedWeight);
    if (answer == Answer::No) {
        // Told at the save that the new figures reach customs only when sent again.
        EXPECT_TRUE(prompter->texts().contains(QueueRules::NotResentText())) << told().toStdString();
        EXPECT_EQ(status(), QStringLiteral("W"));
    } else {
        EXPECT_EQ(status(), QStringLiteral("O"));
    }

    acceptanceArrives(1);
    switch (answer) {
    case Answer::No: {
        sendReceive(*openSendWindow());
        EXPECT_EQ(status(), QStringLiteral("A"));
        EXPECT_EQ(writtenBackWeight(), sentWeight) << "customs accepted the figures sent, not the ones saved later";
        const QString texts = told();
        EXPECT_TRUE(texts.contains(QStringLiteral(u"ข้อมูลใหม่จะถึงกรมศุลฯ เมื่อส่งอีกครั้งเท่านั้น"))) << texts.toStdString();
        return;
    }
    case Answer::Yes:
    case Answer::YesStaleSendWindow:
        // The press reads the earlier answer before it puts any document in place, and does not send
        // X in it (a run whose list was read before has not X in its list either).
        prompter->clear();
        if (answer == Answer::Yes)
            sendReceive(*openSendWindow());
        else
            sendReceiveListReadBefore(listReadBefore);
        EXPECT_EQ(sentDocuments().size(), 1);
        EXPECT_EQ(status(), QStringLiteral("A")) << "accepted: it leaves the Outbox";
        EXPECT_EQ(writtenBackWeight(), sentWeight);
        EXPECT_TRUE(told().contains(QStringLiteral(u"ข้อมูลที่นำเข้า Outbox ภายหลังจึงไม่ได้ถูกส่ง"))) << told().toStdString();
        sendReceive(*openSendWindow());
        EXPECT_EQ(sentDocuments().size(), 1) << "nothing customs accepted goes again";
        EXPECT_EQ(status(), QStringLiteral("A"));
        EXPECT_EQ(writtenBackWeight(), sentWeight);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, AnswerOfItsDocumentTest,
                         testing::Values(Answer::No, Answer::Yes, Answer::YesStaleSendWindow),
                         [](const testing::TestParamInfo<Answer>& info) {
                             switch (info.param) {
                             case Answer::No: return "No";
                             case Answer::Yes: return "Yes";
                             case Answer::YesStaleSendWindow: return "YesStaleSendWindow";
                             }
                             return "";
                         });

}  // namespace
