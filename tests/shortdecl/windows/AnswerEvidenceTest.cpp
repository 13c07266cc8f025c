// An answer of customs is evidence that its document reached customs, whatever the hand-over's marks
// say, and the user's word on an answer held among documents takes the road of an answer read. On
// the demo (DEMO000000001, line 2 at 6,000 as first sent, 6,111 as corrected; the export declaration
// at 7,200 before any answer): a document still in the out folder when customs answers it, one
// withdrawn while the site's program may have read it, a corrected one lying in the out folder while
// the first waits, three documents awaiting, a wrong word contradicted by customs, and the user's
// word on a busy export database.
#include "shortdecl/windows/HandOverFixture.h"

#include "decl/HandOver.h"
#include "paperless/OutboxRows.h"
#include "support/BusyHolder.h"
#include "support/ResponseDocuments.h"

#include <QPushButton>

namespace {

namespace mb = platform::mb;
using namespace handover_test;

class AnswerEvidence : public OwnAnswersOnTheDemo {
protected:
    void sendAgainWhileItWaits()
    {
        ASSERT_TRUE(shortdecl::HandOver::SetStatus(own(), kX, status(), shortdecl::Status::Outbox).changed());
        sendReceive();
    }
    // The first document sent, then n - 1 more, corrected and sent again while it waited.
    void documentsSentWhileWaiting(int n)
    {
        sendReceive();
        correctTheWeight();
        for (int k = 2; k <= n; ++k)
            sendAgainWhileItWaits();
    }
    // The site runs the VAN's program by itself: documents wait in the out folder.
    void sitesOwnProgram() { own().Execute(QStringLiteral("update vorna set SEND_RCV=NULL")); }
    QStringList inOutFolder()
    {
        return QDir(shortdecl::HandOver::OutFolder(own()))
            .entryList({QStringLiteral("ebxml_SHORTDCL_") + kX + QStringLiteral("_*")}, QDir::Files);
    }
    // The site's program takes what lies in the out folder.
    void programTakesTheDocuments()
    {
        ASSERT_TRUE(QDir().mkpath(demo + QStringLiteral("/van/sent")));
        for (const QString& doc : inOutFolder())
            ASSERT_TRUE(QFile::rename(shortdecl::HandOver::OutFolder(own()) + QLatin1Char('/') + doc,
                                      demo + QStringLiteral("/van/sent/") + doc));
    }
    bool offeredForRelease()
    {
        std::unique_ptr<frmSend> window = openSendWindow();
        const int r = rowOf(window->OutboxArray());
        return r >= 0 && window->OutboxArray()[r].releasable;
    }
};

// The configured VAN program takes the document and writes no log line yet, and customs' acceptance
// comes back in the same press: the document reached customs. The declaration is settled with its
// figures and the press's end does not invite its release.
TEST_F(AnswerEvidence, AnAcceptanceInThePressThatTookTheDocumentWithoutALogLineSettlesIt)
{
    QFile ini(demo + QStringLiteral("/van/client/van-client.ini"));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("MODE=no-log\r\nRESPONSE=SDCA\r\n");
    ini.close();
    sendReceive();
    ASSERT_EQ(sentDocuments().size(), 1);
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), sentWeight);
    EXPECT_FALSE(told().contains(QStringLiteral(u"ปลดรายการ"))) << told().toStdString();
    EXPECT_FALSE(told().contains(QStringLiteral(u"แก้ไขภายหลัง"))) << told().toStdString();
    EXPECT_FALSE(offeredForRelease());
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_FALSE(told().contains(QStringLiteral(u"ปลดรายการ"))) << told().toStdString();
    EXPECT_EQ(sentDocuments().size(), 1) << "sent once";
}

// The site's program uploads the document and deletes it later: customs' acceptance comes while the
// file still lies in the out folder. It is that document's: settled, written back, never released
// nor sent again.
TEST_F(AnswerEvidence, AnAcceptanceOfADocumentStillInTheOutFolderSettlesIt)
{
    sitesOwnProgram();
    sendReceive();
    ASSERT_EQ(inOutFolder().size(), 1);
    answer(true, 1, QStringLiteral("2026-12-12T11:00:00"));
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), sentWeight);
    EXPECT_FALSE(told().contains(QStringLiteral(u"ซึ่งไม่ได้เก็บไว้"))) << told().toStdString();
    EXPECT_EQ(activity(), QStringList{QStringLiteral("9809")});
    programTakesTheDocuments();
    sendReceive();
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_FALSE(offeredForRelease());
    EXPECT_TRUE(queuedNow().isEmpty());
    EXPECT_EQ(sentDocuments().size(), 1) << "sent once";
}

// The first document waits for its answer; the corrected one lies in the out folder, where the
// site's program may have read it already. Customs' acceptance may be of either: the first
// document's figures are not written back for it.
TEST_F(AnswerEvidence, AnAcceptanceWhileACorrectedDocumentLiesInTheOutFolderIsHeld)
{
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    correctTheWeight();
    sitesOwnProgram();
    sendAgainWhileItWaits();
    ASSERT_EQ(inOutFolder().size(), 1);
    answer(true, 2, QStringLiteral("2026-12-12T11:00:00"));
    sendReceive();
    EXPECT_NE(writtenBackWeight(), sentWeight) << "not the first document's figures";
    EXPECT_EQ(writtenBackWeight(), exportWeight);
    std::unique_ptr<frmSend> window = openSendWindow();
    EXPECT_NE(heldButton(*window), nullptr) << "the Outbox offers the choice";
    EXPECT_TRUE(queuedNow().isEmpty()) << "not sent again while the answer is held";
    // The first document's answer follows: both are known, in customs' order.
    answer(false, 1, QStringLiteral("2026-12-12T10:00:00"));
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), kEditedWeight);
}

// "ไม่ส่ง" withdraws the document from the out folder while the site's program may already read it
// there: customs' acceptance of it writes back the figures it carried, not the corrected ones.
TEST_F(AnswerEvidence, AWithdrawnDocumentCustomsAcceptedKeepsItsFigures)
{
    sitesOwnProgram();
    sendReceive();
    ASSERT_EQ(inOutFolder().size(), 1);
    ASSERT_TRUE(OutboxRows::SetStatus(own(), kX, shortdecl::Status::NotSent).changed());
    ASSERT_TRUE(inOutFolder().isEmpty());
    correctTheWeight();
    answer(true, 1, QStringLiteral("2026-12-12T11:00:00"));
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), sentWeight) << "the figures customs accepted";
}

// Three documents await and customs answers one: the Outbox offers the choice among the three in
// one window; the word takes the road of an answer read.
TEST_F(AnswerEvidence, TheUserChoosesAmongThreeDocuments)
{
    // The word writes the amended declaration's PDF at once.
    core::state().mAutoPDFProgram = QStringLiteral("PDFCreator");
    documentsSentWhileWaiting(3);
    ASSERT_EQ(sentDocuments().size(), 3);
    answer(true, 1, QStringLiteral("2026-12-12T11:00:00"));
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("W"));
    std::unique_ptr<frmSend> window = openSendWindow();
    QPushButton* button = heldButton(*window);
    ASSERT_NE(button, nullptr) << "the Outbox shows the declaration with its choice";
    EXPECT_EQ(window->OutboxArray()[rowOf(window->OutboxArray())].held->awaiting.size(), 3);
    answerTheChoice({mb::No, mb::Yes});  // the second, in the window that lists the three
    prompter->clear();
    button->click();
    // One window, then what was done.
    ASSERT_EQ(prompter->texts().size(), 1) << told().toStdString();
    EXPECT_EQ(choiceRows.size(), 3);
    EXPECT_TRUE(prompter->texts().last().contains(QStringLiteral(u"ตามที่เลือกแล้ว"))) << told().toStdString();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), kEditedWeight);
    EXPECT_EQ(answerOf(2).toString(), QStringLiteral("SDCA"));
    EXPECT_EQ(activity(), QStringList{QStringLiteral("9809")});
}

// Three documents await and customs answers two: neither answer can be told as one document's, yet
// nothing waits for ever: the Outbox shows the row and its choice.
TEST_F(AnswerEvidence, TwoAnswersOfThreeDocumentsAreOfferedToTheUser)
{
    documentsSentWhileWaiting(3);
    answer(true, 1, QStringLiteral("2026-12-12T10:00:00"));
    answer(false, 2, QStringLiteral("2026-12-12T11:00:00"));
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("W"));
    EXPECT_EQ(writtenBackWeight(), exportWeight);
    std::unique_ptr<frmSend> window = openSendWindow();
    QPushButton* button = heldButton(*window);
    ASSERT_NE(button, nullptr);
    // The acceptance may be of any of the three (the third answered twice, the others' answers still
    // to come): the window lists the three and the user says the second.
    answerTheChoice({mb::No, mb::Yes});
    button->click();
    EXPECT_EQ(choiceRows.size(), 3);
    // The rejection is then the third's, after customs accepted the second: the acceptance stands.
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), kEditedWeight) << "the figures customs accepted";
}

// A wrong word: the user says only the first document reached customs; customs' acceptance of the
// second comes later and is written back with the second's figures.
TEST_F(AnswerEvidence, AWrongWordIsContradictedByCustomsLaterAnswer)
{
    documentsSentWhileWaiting(2);
    answer(true, 1, QStringLiteral("2026-12-12T10:00:00"));
    sendReceive();
    std::unique_ptr<frmSend> window = openSendWindow();
    QPushButton* button = heldButton(*window);
    ASSERT_NE(button, nullptr);
    prompter->clear();
    prompter->answer(mb::No);  // only the first reached customs
    button->click();
    ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    ASSERT_EQ(writtenBackWeight(), sentWeight);
    answer(true, 2, QStringLiteral("2026-12-12T11:00:00"));
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), kEditedWeight) << "the second document's figures";
    EXPECT_EQ(answerOf(2).toString(), QStringLiteral("SDCA"));
    EXPECT_EQ(activity(), (QStringList{QStringLiteral("9809"), QStringLiteral("9809")}));
}

// The user's word while another workstation writes into the export database: the word and the
// status are recorded, the user is told that the next Send/Receive writes the figures, and it does,
// with the activity row and the amended declaration's PDF.
TEST_F(AnswerEvidence, TheWordOnABusyExportDatabaseIsWrittenByTheNextPress)
{
    core::state().bSendDcla = true;
    core::state().mAutoPDFProgram = QStringLiteral("PDFCreator");
    const QString pdfs = demo + QStringLiteral("/pdf");
    const auto pdfCount = [&] { return QDir(pdfs).entryList({QStringLiteral("*.PDF")}, QDir::Files).size(); };
    documentsSentWhileWaiting(2);
    answer(true, 1, QStringLiteral("2026-12-12T11:00:00"));
    sendReceive();
    const qsizetype before = pdfCount();
    std::unique_ptr<frmSend> window = openSendWindow();
    QPushButton* button = heldButton(*window);
    ASSERT_NE(button, nullptr);
    {
        testing_support::BusyHolder other(core::state().mConnExport->ConnectionString());
        ASSERT_TRUE(other.hold("BEGIN IMMEDIATE"));
        prompter->clear();
        prompter->answer(mb::Yes);
        button->click();
    }
    EXPECT_TRUE(told().contains(OutboxRows::ExportLeftText(kX))) << told().toStdString();
    EXPECT_EQ(status(), QStringLiteral("A"));
    EXPECT_EQ(writtenBackWeight(), exportWeight) << "written by the next press";
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), kEditedWeight);
    EXPECT_EQ(activity(), QStringList{QStringLiteral("9809")});
    EXPECT_EQ(pdfCount(), before + 1) << told().toStdString();
    EXPECT_EQ(own().Query(QStringLiteral("select count(*) from RESPONSE_DUE")).Field(0).toInt(), 0);
}

}  // namespace
