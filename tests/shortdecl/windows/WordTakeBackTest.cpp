// A wrong word on an answer held among documents is taken back from the send window's row while no
// answer was read since: the answer is held again, and the status, the export declaration's figures,
// the amended declaration's PDF and the customer's XML copy go back to where they stood before the
// word; the right word then ends the declaration as customs answered. On the demo (DEMO000000001,
// line 2 at the stored weight as first sent, 6,111 as corrected; the export declaration's declared
// figures before any acceptance):
// - customs accepts both documents with stamps of the day alone in files whose names carry no
//   second: the second acceptance may be the first delivered again; the user says "again" where it
//   was the second document's, or "later" where it was the first's delivered again;
// - customs' only acceptance is held between two documents (stamped to the second); the user says
//   the second document where it was the first's: the declared figures come back, the files go.
// Once an answer was read after the word, or the word changed since the row was shown, the take-back
// is refused, in Thai, and nothing changes.
#include "shortdecl/windows/HandOverFixture.h"

#include "decl/WordTakeBack.h"
#include "paperless/OutboxRows.h"
#include "platform/BusyWait.h"
#include "platform/Clock.h"
#include "schema/UpgradeSteps.h"
#include "shell/windows/MDIForm1.h"
#include "support/KindRules.h"
#include "support/KindStandIn.h"
#include "support/ResponseDocuments.h"
#include "support/windows/ProgramFontEnv.h"

#include <QApplication>
#include <QDirIterator>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QMutex>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableWidget>

namespace {

namespace mb = platform::mb;
using namespace handover_test;

class TakeBackTheWord : public AnswersWithCopies {
protected:
    // The row of X in a send window, with the button of its cell.
    static QPushButton* rowButton(frmSend& window)
    {
        const int r = rowOf(window.OutboxArray());
        return r < 0 ? nullptr : cellButton(*window.TDBGrid1, r, QStringLiteral("takeBack%1"));
    }
    // "ยกเลิกการเลือกผล" pressed on X's row of `window` (a fresh one without), the user answering
    // `answer` to its question; false when the row offers no take-back.
    bool takeBack(frmSend* window = nullptr, int answer = mb::Yes)
    {
        std::unique_ptr<frmSend> fresh;
        if (!window) {
            fresh = openSendWindow();
            window = fresh.get();
        }
        QPushButton* button = rowButton(*window);
        if (!button || button->text() != WordTakeBack::Caption())
            return false;
        prompter->clear();
        prompter->answer(answer);
        button->click();
        return true;
    }
    // Documents 1, 2 (6,111) and 3 (6,222.5) handed over five minutes apart; customs' rejection
    // stamped 11:00 and acceptance stamped 11:05 read in one press.
    void rejectionAndAcceptanceHeldAmongThree()
    {
        ASSERT_NO_FATAL_FAILURE(threeDocuments(kThirdWeight));
        answer(false, 1, QStringLiteral("2026-12-12T11:00:00"));
        answer(true, 2, QStringLiteral("2026-12-12T11:05:00"));
        sendReceive();
    }
    int wordsGiven()
    {
        return own()
            .Query(QStringLiteral("select count(*) from SENT_ANSWER where TRANSNO=? and USERWORD>0"), {kX})
            .Field(0)
            .toInt();
    }
    static constexpr double kThirdWeight = 6222.5;
};

// ---------------------------------------------------------------------------- the two wrong words

// "Again" where it was customs' acceptance of document 2: the declaration stays accepted (customs'
// acceptance of document 1 is final, whatever was sent since) with document 1's figures and nothing
// is asked. Taken back, the answer is held again; the right word ends it accepted
// with document 2's figures, its PDF and copy.
TEST_F(TakeBackTheWord, AgainWhereItWasTheSecondDocumentsAcceptance)
{
    secondAcceptanceHeld(2);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(placeHeldAnswer({mb::No}));  // the first one's, delivered again: wrong
    ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    ASSERT_EQ(writtenBackWeight(), sentWeight);
    // The word's box says it can be taken back until the next answer is read.
    EXPECT_TRUE(told().contains(QStringLiteral(u"หากเลือกผิด กดปุ่ม \"ยกเลิกการเลือกผล\" ในรายการนี้เพื่อยกเลิกได้ "
                                               u"จนกว่าจะได้รับผลถัดไปของกรมศุลฯ")))
        << told().toStdString();
    EXPECT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::None);
    EXPECT_TRUE(queuedNow().isEmpty()) << "a row listed for its word is not sent";

    ASSERT_TRUE(takeBack());
    const QString question = prompter->prompts.isEmpty() ? QString() : prompter->prompts.first().text;
    EXPECT_TRUE(
        question.startsWith(QStringLiteral(u"ยกเลิกการเลือกผลตอบรับของกรมศุลฯ ลงเวลา 12/12/2026 ของ Ref. No. ") + kX))
        << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral(u"ใบขนขาออกไม่เปลี่ยน"))) << question.toStdString();
    EXPECT_EQ(prompter->prompts.value(0).buttons(), mb::YesNo);
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), sentWeight);
    EXPECT_TRUE(told().contains(QStringLiteral(u"ยกเลิกการเลือกผลตอบรับของกรมศุลฯ ลงเวลา 12/12/2026 ของ Ref. No. ") + kX
                                + QStringLiteral(u" แล้ว")))
        << told().toStdString();
    const SentDocuments::Answer held = SentDocuments::HeldAnswer(own(), kX);
    ASSERT_EQ(held.kind, SentDocuments::Answer::Kind::Held) << "asked again";
    EXPECT_EQ(held.againOf, 1);
    EXPECT_FALSE(takeBack()) << "nothing left to take back";

    ASSERT_TRUE(placeHeldAnswer({mb::Yes}));  // customs' acceptance of document 2: right
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), kEditedWeight);
    EXPECT_EQ(pdfs().size(), 2) << told().toStdString();
    EXPECT_EQ(copiedWeights(), (QList<double>{sentWeight, kEditedWeight})) << "each acceptance's copy";
    EXPECT_EQ(activity(), (QStringList{QStringLiteral("9809"), QStringLiteral("9809")}));
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::None);
    EXPECT_EQ(own().Query(QStringLiteral("select count(*) from RESPONSE_DUE")).Field(0).toInt(), 0);
}

// "Later" where it was document 1's acceptance delivered again: accepted with document 2's figures,
// which customs never accepted, with their PDF and copy. Taken back, the answer is held again, the
// declaration stays accepted (the status does not move back: customs' acceptance of document 1 is
// final) with document 1's figures and only document 1's PDF and copy are left; the right word keeps
// them.
TEST_F(TakeBackTheWord, LaterWhereItWasTheFirstDocumentsAcceptanceDeliveredAgain)
{
    secondAcceptanceHeld(1);
    if (HasFatalFailure())
        return;
    const QStringList firstFiles = pdfs() + copies();
    ASSERT_TRUE(placeHeldAnswer({mb::Yes}));  // the second document's: wrong
    ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    ASSERT_EQ(writtenBackWeight(), kEditedWeight);
    ASSERT_EQ(pdfs().size(), 2) << told().toStdString();
    ASSERT_EQ(copiedWeights(), (QList<double>{sentWeight, kEditedWeight}));

    ASSERT_TRUE(takeBack());
    const QString question = prompter->prompts.isEmpty() ? QString() : prompter->prompts.first().text;
    EXPECT_FALSE(question.contains(QStringLiteral(u"สถานะกลับเป็น"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral(u"ใบขนขาออกถูกปรับกลับตามตัวเลขของข้อมูลที่ส่งไปเมื่อ ") + handedOf(1)))
        << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral(u"ที่ทำตามการเลือกนี้ (ตามตัวเลขของข้อมูลที่ส่งไปเมื่อ ") + handedOf(2)
                                  + QStringLiteral(u") ถูกลบ")))
        << question.toStdString();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), sentWeight) << "the figures customs accepted";
    EXPECT_EQ(pdfs() + copies(), firstFiles) << "only the first acceptance's files are left";
    EXPECT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held) << "asked again";

    ASSERT_TRUE(placeHeldAnswer({mb::No}));  // the first one's, delivered again: right
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), sentWeight);
    EXPECT_EQ(pdfs() + copies(), firstFiles);
    sendReceive();
    EXPECT_EQ(writtenBackWeight(), sentWeight);
    EXPECT_EQ(pdfs() + copies(), firstFiles);
    EXPECT_EQ(own().Query(QStringLiteral("select count(*) from RESPONSE_DUE")).Field(0).toInt(), 0);
    // Customs' acceptance of document 2, read later, is told and written as any.
    answer(true, 2, QStringLiteral("2026-12-12T13:00:00"));
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), kEditedWeight);
}

// The only acceptance placed on document 2 where it was document 1's: taken back, the export
// declaration holds its declared figures again and the PDF and copy the word made are gone; the
// right word writes document 1's.
TEST_F(TakeBackTheWord, TheOnlyAcceptanceTakenBackLeavesTheDeclaredFigures)
{
    onlyAcceptanceHeld();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(placeHeldAnswer({mb::Yes}));  // the second document: wrong
    ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    ASSERT_EQ(writtenBackWeight(), kEditedWeight);
    ASSERT_EQ(pdfs().size(), 1);
    ASSERT_EQ(copies().size(), 1);

    ASSERT_TRUE(takeBack());
    const QString question = prompter->prompts.isEmpty() ? QString() : prompter->prompts.first().text;
    EXPECT_TRUE(question.contains(QStringLiteral(u"ใบขนขาออกกลับเป็นตัวเลขที่สำแดงไว้ก่อนถูกปรับ"))) << told().toStdString();
    EXPECT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), exportWeight) << "the declared figures";
    EXPECT_TRUE(pdfs().isEmpty()) << pdfs().join(u' ').toStdString();
    EXPECT_TRUE(copies().isEmpty()) << copies().join(u' ').toStdString();
    EXPECT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held);

    ASSERT_TRUE(placeHeldAnswer({mb::No}));  // document 1: right
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), sentWeight);
    EXPECT_EQ(pdfs().size(), 1);
    EXPECT_EQ(copiedWeights(), QList<double>{sentWeight});
    EXPECT_EQ(own().Query(QStringLiteral("select count(*) from RESPONSE_DUE")).Field(0).toInt(), 0);
}

// The word given on the send window's row writes the amended declaration's PDF, which the window's
// PDF line names; the take-back on the same window removes it, and the line no longer names it.
TEST_F(TakeBackTheWord, ThePdfLineNamesNoPdfTheTakeBackRemoved)
{
    ASSERT_NO_FATAL_FAILURE(onlyAcceptanceHeld());
    std::unique_ptr<frmSend> window = openSendWindow();
    QPushButton* held = heldButton(*window);
    ASSERT_NE(held, nullptr);
    prompter->clear();
    prompter->answer(mb::Yes);  // the second document: wrong
    held->click();
    ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    ASSERT_EQ(pdfs().size(), 1);
    const QString pdf = pdfs().first();
    ASSERT_TRUE(window->lblPdf->text().contains(pdf)) << window->lblPdf->text().toStdString();

    ASSERT_TRUE(takeBack(window.get()));
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    ASSERT_TRUE(pdfs().isEmpty()) << pdfs().join(u' ').toStdString();
    EXPECT_FALSE(window->lblPdf->text().contains(pdf)) << window->lblPdf->text().toStdString();
    EXPECT_FALSE(window->lblPdf->toolTip().contains(pdf)) << window->lblPdf->toolTip().toStdString();
    for (const QString& row : window->PdfSummary())
        EXPECT_FALSE(row.contains(pdf)) << row.toStdString();
}

// ---------------------------------------------------------------------------- one word of several, what the user did
// since

// A word given while the declaration was queued again, then its next document sent: taken back, the
// status stays as the send left it (waiting), not the one before the word (in the Outbox), and the
// word given again sends nothing more. Three documents go, as the user asked. The word on customs'
// rejection is the true one (document 1: it tells nothing while document 2 waits) or the wrong one
// (document 2: the rejection is recorded as told by it, though no activity row goes while the
// declaration is queued, so its take-back untells it and weighs the status).
class SentSinceTheWord : public TakeBackTheWord, public testing::WithParamInterface<int> {};

TEST_P(SentSinceTheWord, WhatTheUserSentSinceTheWordStaysSent)
{
    const int seq = GetParam();
    ASSERT_NO_FATAL_FAILURE(twoDocuments());
    answer(false, 1, QStringLiteral("2026-12-12T11:00:00"));
    sendReceive();
    ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held);
    ASSERT_NO_FATAL_FAILURE(queuedWith(kThirdWeight));
    ASSERT_TRUE(wordOn(seq));
    ASSERT_EQ(status(), QStringLiteral("O")) << told().toStdString();
    sendReceive();
    ASSERT_EQ(kept(), 3) << told().toStdString();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    ASSERT_EQ(own()
                  .Query(QStringLiteral("select count(*) from SENT_ANSWER where TRANSNO=? and TOLD=1"), {kX})
                  .Field(0)
                  .toInt(),
              seq == 2 ? 1 : 0)
        << "what the word told";

    ASSERT_TRUE(takeBackOn(QStringLiteral("SDCR")));
    EXPECT_FALSE(asked.contains(QStringLiteral(u"สถานะกลับเป็น"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral(u"สถานะไม่เปลี่ยน"))) << asked.toStdString();
    EXPECT_EQ(status(), QStringLiteral("W")) << "what the user sent stays sent";
    ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held) << "asked again";
    ASSERT_TRUE(wordOn(seq));
    sendReceive();
    EXPECT_EQ(kept(), 3) << "a document nobody asked for went";
    EXPECT_EQ(status(), QStringLiteral("W"));
}

INSTANTIATE_TEST_SUITE_P(WordOn, SentSinceTheWord, testing::Values(1, 2), [](const testing::TestParamInfo<int>& info) {
    return info.param == 1 ? "TheTrueDocument" : "TheWrongDocument";
});

// The word that rejected the declaration (customs' rejection, held between two documents, placed on
// the second), then the declaration queued again by the user: taken back, the rejection is told no
// more, and the status stays as the user left it (in the Outbox), not the one before the word
// (waiting); once the answer is placed again, the press sends the document the user queued.
TEST_F(TakeBackTheWord, WhatTheUserQueuedSinceTheWordStaysQueued)
{
    ASSERT_NO_FATAL_FAILURE(twoDocuments());
    answer(false, 1, QStringLiteral("2026-12-12T11:00:00"));
    sendReceive();
    ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held);
    ASSERT_TRUE(wordOn(2));  // customs' rejection of document 2
    ASSERT_EQ(status(), QStringLiteral("E")) << told().toStdString();
    ASSERT_EQ(activity().size(), 1) << "the word told the rejection";
    ASSERT_NO_FATAL_FAILURE(queuedWith(kThirdWeight));
    ASSERT_EQ(status(), QStringLiteral("O"));

    ASSERT_TRUE(takeBackOn(QStringLiteral("SDCR")));
    EXPECT_TRUE(asked.contains(QStringLiteral(u"สถานะไม่เปลี่ยน"))) << asked.toStdString();
    EXPECT_EQ(status(), QStringLiteral("O")) << "what the user queued stays queued";
    EXPECT_EQ(own()
                  .Query(QStringLiteral("select count(*) from SENT_ANSWER where TRANSNO=? and TOLD=1"), {kX})
                  .Field(0)
                  .toInt(),
              0)
        << "the rejection is told no more";
    ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held) << "asked again";
    ASSERT_TRUE(wordOn(2));
    EXPECT_EQ(status(), QStringLiteral("O")) << told().toStdString();
    sendReceive();
    EXPECT_EQ(kept(), 3) << told().toStdString();
    EXPECT_EQ(status(), QStringLiteral("W")) << told().toStdString();
}

// Customs' rejection and acceptance of three documents both held: a wrong word on the acceptance,
// then the true word on the rejection. The row offers the take-back while the rejection is held;
// taking back the word on the acceptance takes back that word alone: the declaration waits with its
// declared figures and no files, as before it; the word on the rejection stands. The true word on the
// acceptance then ends it as customs answered.
TEST_F(TakeBackTheWord, OfTwoWordsTheOneNamedGoesAlone)
{
    ASSERT_NO_FATAL_FAILURE(rejectionAndAcceptanceHeldAmongThree());
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).doc.answer, QStringLiteral("SDCA"));
    ASSERT_TRUE(wordOn(3));  // the acceptance: wrong
    ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    ASSERT_EQ(writtenBackWeight(), kThirdWeight);
    ASSERT_EQ(pdfs().size(), 1) << told().toStdString();
    ASSERT_EQ(copies().size(), 1);
    {
        std::unique_ptr<frmSend> window = openSendWindow();
        const int r = rowOf(window->OutboxArray());
        ASSERT_GE(r, 0);
        EXPECT_TRUE(window->OutboxArray()[r].held) << "the rejection is held";
        EXPECT_NE(rowButton(*window), nullptr) << "the take-back is offered while another answer is held";
    }
    ASSERT_TRUE(wordOn(1));  // the rejection: true
    ASSERT_EQ(wordsGiven(), 2);

    ASSERT_TRUE(takeBackOn(QStringLiteral("SDCA")));
    EXPECT_TRUE(asked.startsWith(QStringLiteral(u"ยกเลิกการเลือกผลตอบรับของกรมศุลฯ"))) << asked.toStdString();
    EXPECT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), exportWeight) << "the declared figures";
    EXPECT_TRUE(pdfs().isEmpty()) << pdfs().join(u' ').toStdString();
    EXPECT_TRUE(copies().isEmpty()) << copies().join(u' ').toStdString();
    const SentDocuments::Answer held = SentDocuments::HeldAnswer(own(), kX);
    EXPECT_EQ(held.kind, SentDocuments::Answer::Kind::Held);
    EXPECT_EQ(held.doc.answer, QStringLiteral("SDCA")) << "the acceptance is asked again";
    EXPECT_EQ(wordsGiven(), 1) << "the word on the rejection stands";

    ASSERT_TRUE(wordOn(2));  // the acceptance: true
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), kEditedWeight);
    EXPECT_EQ(pdfs().size(), 1);
    EXPECT_EQ(copiedWeights(), QList<double>{kEditedWeight});
}

// The same three documents, a wrong word on the acceptance: the row offers the rejection's choice and
// the take-back, and, once the declaration is queued again, "click ไม่ส่ง" too. In the main window
// maximized on a screen of 1024x768 and of 1280x800, each button the row offers shows whole inside the
// list, which does not scroll sideways; "click ไม่ส่ง" takes the declaration out of the Outbox.
TEST_F(TakeBackTheWord, EveryButtonOfTheRowShowsWholeAt1024x768)
{
    ASSERT_NO_FATAL_FAILURE(rejectionAndAcceptanceHeldAmongThree());
    ASSERT_TRUE(wordOn(3));  // the acceptance: wrong
    ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    testing_support::InProgramFont font;
    std::unique_ptr<MDIForm1> main;
    const auto closeAll = qScopeGuard([&] {
        delete frmSend::Loaded();
        main.reset();
    });
    const struct {
        QSize screen;
        bool queued;  // the declaration queued again since the word
    } cases[] = {
        {{1024, 768}, false},
        {{1280, 800}, false},
        {{1024, 768}, true},
        {{1280, 800}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2%3")
                         .arg(c.screen.width())
                         .arg(c.screen.height())
                         .arg(c.queued ? QStringLiteral(", queued") : QString())
                         .toStdString());
        if (c.queued && status() != QStringLiteral("O")) {
            ASSERT_TRUE(shortdecl::HandOver::SetStatus(own(), kX, status(), shortdecl::Status::Outbox).changed());
        }
        delete frmSend::Loaded();
        main = std::make_unique<MDIForm1>();
        main->resize(c.screen.width(), c.screen.height() - 70);
        main->show();
        QApplication::setActiveWindow(main.get());
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        main->Toolbar1_ButtonClick(QStringLiteral("B2"));
        frmSend* window = frmSend::Loaded();
        ASSERT_NE(window, nullptr);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        QTableWidget& grid = *window->TDBGrid1;
        const int r = rowOf(window->OutboxArray());
        ASSERT_GE(r, 0);
        QStringList names = {QStringLiteral("held%1"), QStringLiteral("takeBack%1")};
        if (c.queued)
            names << QStringLiteral("button%1");
        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString());
            QPushButton* button = cellButton(grid, r, name);
            ASSERT_NE(button, nullptr) << "offered";
            EXPECT_TRUE(button->isVisible());
            const QRect at(button->mapTo(grid.viewport(), QPoint(0, 0)), button->size());
            EXPECT_TRUE(grid.viewport()->rect().contains(at))
                << button->text().toStdString() << " at " << at.left() << ".." << at.right() << " of "
                << grid.viewport()->width();
            EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()))
                << button->text().toStdString();
            EXPECT_GE(button->height(), button->fontMetrics().height()) << button->text().toStdString();
        }
        EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0) << "the list scrolls sideways";
        if (const QString shots = qEnvironmentVariable("WEXIL_WINDOW_SHOTS"); !shots.isEmpty()) {
            const QString suffix =
                QStringLiteral("%1%2").arg(c.screen.width()).arg(c.queued ? QStringLiteral("-queued") : QString());
            main->grab().save(QStringLiteral("%1/send-window-row-%2.png").arg(shots, suffix));
            // On a display with a window manager: the whole screen, the main window in its frame.
            if (QGuiApplication::platformName() == QLatin1String("xcb"))
                QGuiApplication::primaryScreen()->grabWindow(0).save(
                    QStringLiteral("%1/send-window-row-%2-screen.png").arg(shots, suffix));
            // The editor behind it, brought to the front.
            for (QMdiSubWindow* frame : main->mdiArea->subWindowList())
                if (qobject_cast<frmShort*>(frame->widget()))
                    main->mdiArea->setActiveSubWindow(frame);
            QApplication::processEvents();
            main->grab().save(QStringLiteral("%1/editor-behind-send-window-%2.png").arg(shots, suffix));
        }
        if (c.queued && c.screen.width() == 1280) {
            // "click ไม่ส่ง" beside the word: out of the Outbox, the word still to take back.
            prompter->clear();
            cellButton(grid, r, QStringLiteral("button%1"))->click();
            EXPECT_EQ(status(), shortdecl::ToLetter(shortdecl::Status::NotSent)) << told().toStdString();
            EXPECT_EQ(wordsGiven(), 1);
        }
    }
}

// Two words, a wrong one on customs' acceptance, then the true one on the rejection, taken back one by
// one in either order: each take-back undoes its word alone. The word given last taken back leaves
// everything as the first word alone left it (status, figures written back, answers told and held,
// the customer's files and those kept); given again, as with both; then the first word taken back
// while the last stands, and the last taken back after it, leave everything as before both words.
TEST_F(TakeBackTheWord, TwoWordsTakenBackInEitherOrderEachUndoesItsOwnAlone)
{
    ASSERT_NO_FATAL_FAILURE(rejectionAndAcceptanceHeldAmongThree());
    const auto state = [&] {
        QStringList s{status(), QString::number(writtenBackWeight())};
        for (platform::Recordset rs = own().Query(
                 QStringLiteral("select MSGTYPE,TOLD,USERWORD from SENT_ANSWER where TRANSNO=? order by ANSWERNO"),
                 {kX});
             !rs.IsEOF(); rs.MoveNext())
            s << QStringLiteral("%1 told %2 word %3")
                     .arg(rs.Field(0).toString(), QString::number(rs.Field(1).toInt()),
                          QString::number(rs.Field(2).toInt()));
        const SentDocuments::Answer held = SentDocuments::HeldAnswer(own(), kX);
        s << QStringLiteral("held ") + (held.kind == SentDocuments::Answer::Kind::Held ? held.doc.answer : QString());
        for (const QString& folder : {demo + QStringLiteral("/pdf"), demo + QStringLiteral("/pdf/kept"), xmlFolder,
                                      xmlFolder + QStringLiteral("/kept")})
            for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
                QFile f(folder + QLatin1Char('/') + name);
                s << folder.mid(demo.size()) + QLatin1Char('/') + name + QLatin1Char(' ')
                         + QString::number(qHash(name.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive)
                                                         && f.open(QIODevice::ReadOnly)
                                                     ? f.readAll()
                                                     : QByteArray()));
            }
        return s.join(QStringLiteral(" | ")).toStdString();
    };
    const std::string none = state();
    ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).doc.answer, QStringLiteral("SDCA")) << none;
    ASSERT_TRUE(wordOn(3));  // the acceptance: wrong
    const std::string wrongAlone = state();
    ASSERT_EQ(status(), QStringLiteral("A")) << wrongAlone;
    ASSERT_TRUE(wordOn(1));  // the rejection: true
    const std::string both = state();
    ASSERT_EQ(wordsGiven(), 2);

    // The last given first.
    ASSERT_TRUE(takeBackOn(QStringLiteral("SDCR")));
    EXPECT_EQ(state(), wrongAlone) << "as the first word alone left it";
    ASSERT_TRUE(wordOn(1));
    EXPECT_EQ(state(), both);
    // The first given first, while the last stands; then the last.
    ASSERT_TRUE(takeBackOn(QStringLiteral("SDCA")));
    EXPECT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), exportWeight) << "the declared figures: the wrong word's are gone";
    EXPECT_EQ(wordsGiven(), 1);
    ASSERT_TRUE(takeBackOn(QStringLiteral("SDCR")));
    EXPECT_EQ(state(), none) << "as before both words";
    EXPECT_EQ(wordsGiven(), 0);
}

// Customs' rejection and acceptance stamped to one minute, both answered truly one after the other:
// taking back the word on the rejection takes back that word alone. The declaration is as the word on
// the acceptance left it (waiting, the rejection held, its figures written back, nothing told: the
// rejection may still be of its document), and the word on the acceptance stands; the true
// word on the rejection again ends it accepted with its figures and files.
TEST_F(TakeBackTheWord, AWordGivenAfterAnotherIsNotTakenBackWithIt)
{
    ASSERT_NO_FATAL_FAILURE(twoDocuments());
    answer(false, 1, QStringLiteral("2026-12-12T11:00"));
    answer(true, 2, QStringLiteral("2026-12-12T11:00"));
    sendReceive();
    ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).doc.answer, QStringLiteral("SDCA")) << told().toStdString();
    ASSERT_TRUE(wordOn(2));  // the acceptance: true
    ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).doc.answer, QStringLiteral("SDCR")) << told().toStdString();
    const QString statusOfTheFirst = status();
    const double weightOfTheFirst = writtenBackWeight();
    ASSERT_TRUE(wordOn(1));  // the rejection: true
    ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    ASSERT_EQ(writtenBackWeight(), kEditedWeight);
    ASSERT_EQ(pdfs().size(), 1);

    ASSERT_TRUE(takeBackOn(QStringLiteral("SDCR")));
    EXPECT_TRUE(asked.startsWith(QStringLiteral(u"ยกเลิกการเลือกผลปฏิเสธของกรมศุลฯ"))) << asked.toStdString();
    EXPECT_EQ(status(), statusOfTheFirst) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), weightOfTheFirst);
    EXPECT_EQ(weightOfTheFirst, kEditedWeight) << "the word on the acceptance wrote its figures back";
    EXPECT_EQ(own()
                  .Query(QStringLiteral("select MSGTYPE from SENT_ANSWER where TRANSNO=? and USERWORD>0"), {kX})
                  .Field(0)
                  .toString(),
              QStringLiteral("SDCA"))
        << "the word on the acceptance stands";
    EXPECT_EQ(SentDocuments::HeldAnswer(own(), kX).doc.answer, QStringLiteral("SDCR")) << "the rejection asked again";

    ASSERT_TRUE(wordOn(1));  // the rejection: true
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), kEditedWeight);
    EXPECT_EQ(pdfs().size(), 1);
    EXPECT_EQ(copiedWeights(), QList<double>{kEditedWeight});
}

// Document 1 accepted (no stamp), document 2 sent again and customs' rejection of it (no stamp) held:
// the wrong word (document 1) taken back, the true word ends the declaration as it alone would:
// accepted with document 1's figures.
TEST_F(TakeBackTheWord, AfterAWrongWordTakenBackTheTrueWordEndsAsAlone)
{
    sendReceive();
    answer(true, 1, QString());
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    ASSERT_NO_FATAL_FAILURE(queuedWith(kEditedWeight));
    platform::Clock::set(platform::Clock::now().addSecs(5 * 60));
    sendReceive();
    ASSERT_EQ(kept(), 2);
    answer(false, 2, QString());
    sendReceive();
    ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held) << told().toStdString();
    ASSERT_TRUE(wordOn(1));  // wrong
    ASSERT_TRUE(takeBackOn(QStringLiteral("SDCR")));
    // Customs' acceptance of document 1 is final, whatever was sent since.
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held);
    ASSERT_TRUE(wordOn(2));  // true
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), sentWeight);
    EXPECT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::None);
}

// The wrong word given at the moment the first acceptance's files were made: its PDF and copy are
// written under the same names, replacing them. Taken back, the files before the word are there again,
// whole and as they were; the true word keeps them.
TEST_F(TakeBackTheWord, FilesTheWordReplacedUnderTheirNamesComeBack)
{
    secondAcceptanceHeld(1);
    if (HasFatalFailure())
        return;
    const QStringList firstFiles = pdfs() + copies();
    ASSERT_EQ(firstFiles.size(), 2);
    const auto contents = [&] {
        QList<QByteArray> bytes;
        for (const QString& pdf : pdfs()) {
            QFile f(demo + QStringLiteral("/pdf/") + pdf);
            bytes << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        }
        for (const QString& copy : copies()) {
            QFile f(xmlFolder + QLatin1Char('/') + copy);
            bytes << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        }
        return bytes;
    };
    const QList<QByteArray> firstContents = contents();
    platform::Clock::set(TestEnv::defaultNow());  // the moment the first files were named by
    ASSERT_TRUE(placeHeldAnswer({mb::Yes}));      // the second document's: wrong
    ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    ASSERT_EQ(writtenBackWeight(), kEditedWeight);
    ASSERT_EQ(pdfs() + copies(), firstFiles) << "written under the same names";
    ASSERT_EQ(copiedWeights(), QList<double>{kEditedWeight});

    ASSERT_TRUE(takeBack());
    const QString question = prompter->prompts.isEmpty() ? QString() : prompter->prompts.first().text;
    EXPECT_TRUE(question.contains(QStringLiteral(u"กลับเป็นไฟล์เดิมก่อนการเลือก"))) << question.toStdString();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), sentWeight);
    EXPECT_EQ(pdfs() + copies(), firstFiles);
    EXPECT_EQ(copiedWeights(), QList<double>{sentWeight});
    EXPECT_TRUE(contents() == firstContents) << "the files before the word, as they were";
    EXPECT_TRUE(QDir(demo + QStringLiteral("/pdf/kept")).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(xmlFolder + QStringLiteral("/kept")).entryList(QDir::Files).isEmpty());

    ASSERT_TRUE(placeHeldAnswer({mb::No}));  // the first one's, delivered again: right
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_TRUE(contents() == firstContents);
    EXPECT_EQ(own().Query(QStringLiteral("select count(*) from RESPONSE_DUE")).Field(0).toInt(), 0);
}

// The rejection of document 2 held between documents 1 and 2 while the declaration stands in the
// Outbox again: the word (document 2) settles it told without a row; taken back, it is untold again,
// as it was before the word, and the word given again settles it so.
TEST_F(TakeBackTheWord, ARejectionAWordSettledInTheOutboxIsUntoldWithIt)
{
    ASSERT_NO_FATAL_FAILURE(twoDocuments());
    answer(false, 2, QString());
    sendReceive();
    ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held) << told().toStdString();
    ASSERT_TRUE(shortdecl::HandOver::SetStatus(own(), kX, QStringLiteral("W"), shortdecl::Status::Outbox).changed());
    const auto toldFlags = [&] {
        QString flags;
        for (platform::Recordset rs =
                 own().Query(QStringLiteral("select TOLD from SENT_ANSWER where TRANSNO=? order by ANSWERNO"), {kX});
             !rs.IsEOF(); rs.MoveNext())
            flags += rs.Field(0).toInt() == 1 ? QLatin1Char('1') : QLatin1Char('0');
        return flags;
    };
    const QString before = toldFlags();
    ASSERT_EQ(before, QStringLiteral("0"));
    ASSERT_TRUE(wordOn(2));
    ASSERT_EQ(status(), QStringLiteral("O")) << told().toStdString();
    ASSERT_EQ(toldFlags(), QStringLiteral("1")) << "settled told without a row";
    ASSERT_TRUE(takeBackOn(QStringLiteral("SDCR")));
    EXPECT_EQ(toldFlags(), before) << "untold with the word";
    EXPECT_EQ(status(), QStringLiteral("O")) << told().toStdString();
    ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held);
    ASSERT_TRUE(wordOn(2));
    EXPECT_EQ(status(), QStringLiteral("O")) << told().toStdString();
    EXPECT_EQ(toldFlags(), QStringLiteral("1"));
    EXPECT_TRUE(activity().isEmpty()) << activity().join(u' ').toStdString();
}

// An answer read after the word leaves it no more to take back: the press that read it tells the user
// which word, why, and what to do, and the row no longer offers its take-back.
TEST_F(TakeBackTheWord, AnAnswerReadAfterTheWordTellsItCanBeTakenBackNoMore)
{
    onlyAcceptanceHeld();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(placeHeldAnswer({mb::Yes}));  // the second document
    ASSERT_EQ(status(), QStringLiteral("A"));
    answer(false, 1, QStringLiteral("2026-12-12T12:00:00"));
    sendReceive();
    const QStringList texts = prompter->texts().filter(QStringLiteral(u"ยกเลิกไม่ได้แล้ว"));
    ASSERT_EQ(texts.size(), 1) << told().toStdString();
    EXPECT_TRUE(texts.first().contains(QStringLiteral(u"Ref.no. ") + kX)) << texts.first().toStdString();
    EXPECT_TRUE(texts.first().contains(QStringLiteral(u"การเลือกผลตอบรับของกรมศุลฯ ลงเวลา 12/12/2026 11:00:00")))
        << texts.first().toStdString();
    EXPECT_TRUE(texts.first().contains(QStringLiteral(u"เพราะได้รับผลใหม่ของกรมศุลฯ หลังการเลือก")))
        << texts.first().toStdString();
    EXPECT_TRUE(texts.first().contains(QStringLiteral(u"กรุณา"))) << texts.first().toStdString();
    EXPECT_FALSE(takeBack()) << "the row offers no take-back";
    // Told once: the next press reads nothing new and says nothing of it.
    sendReceive();
    EXPECT_TRUE(prompter->texts().filter(QStringLiteral(u"ยกเลิกไม่ได้แล้ว")).isEmpty()) << told().toStdString();
}

// ---------------------------------------------------------------------------- the copies kept for a word

// Who kept the copies a word's files replaced: this program, or an earlier one (in the folder "kept"
// of the customer's folder, under the copy's own name).
enum class KeptBy { ThisProgram, EarlierProgram };

class KeptCopies : public TakeBackTheWord, public testing::WithParamInterface<KeptBy> {
protected:
    // Every name under the customer's XML and PDF folders, sub-folders and what they hold included
    // (a folder ends with "/").
    QStringList everythingThere() const
    {
        QStringList names;
        for (const QString& folder : {xmlFolder, demo + QStringLiteral("/pdf")})
            for (QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                 QDirIterator::Subdirectories);
                 it.hasNext();) {
                const QString path = it.next();
                names << path.mid(demo.size()) + (it.fileInfo().isDir() ? QStringLiteral("/") : QString());
            }
        names.sort();
        return names;
    }
    // The customer's documents alone: the copies and the PDFs in their folders.
    QStringList documentsAlone()
    {
        QStringList names;
        for (const QString& pdf : pdfs())
            names << QStringLiteral("/pdf/") + pdf;
        for (const QString& copy : copies())
            names << xmlFolder.mid(demo.size()) + QLatin1Char('/') + copy;
        names.sort();
        return names;
    }
    // The contents of the customer's documents.
    QList<QByteArray> contents()
    {
        QList<QByteArray> bytes;
        for (const QString& name : documentsAlone()) {
            QFile f(demo + name);
            bytes << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        }
        return bytes;
    }
    // The wrong word (the second document's) given at the moment the first acceptance's files were
    // named: its files replace them, the first ones kept.
    void wrongWordReplacingTheFiles()
    {
        platform::Clock::set(TestEnv::defaultNow());
        ASSERT_TRUE(placeHeldAnswer({mb::Yes}));
        ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
        ASSERT_EQ(copiedWeights(), QList<double>{kEditedWeight});
        QStringList documents;
        for (const QString& name : everythingThere())
            if (name.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive)
                || name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
                documents << name;
        EXPECT_EQ(documents, documentsAlone()) << "a kept copy a reader of the folders takes for a document: "
                                               << everythingThere().join(u' ').toStdString();
        if (GetParam() == KeptBy::EarlierProgram) {
            // Where the earlier program kept them, the records as it left them.
            for (const QString& name : everythingThere()) {
                if (name.endsWith(QStringLiteral(".kept"))) {
                    ASSERT_TRUE(QFile::rename(demo + name, demo + name.chopped(5))) << name.toStdString();
                }
            }
            ASSERT_EQ(everythingThere().filter(QRegularExpression(QStringLiteral("/kept/[^/]+\\.(xml|PDF)$"))).size(),
                      2)
                << everythingThere().join(u' ').toStdString();
        }
    }
};

// The kept copies are no document under the customer's folders; the take-back puts them back and
// leaves nothing kept; kept again for the word given again, they are gone at the press that reads
// customs' next answer, with the folder that held them.
TEST_P(KeptCopies, AreNoDocumentsAndGoWhenTheWordCanNoLongerBeTakenBack)
{
    secondAcceptanceHeld(1);
    if (HasFatalFailure())
        return;
    const QStringList firstFiles = documentsAlone();
    ASSERT_EQ(firstFiles.size(), 2);
    const QList<QByteArray> firstContents = contents();
    ASSERT_NO_FATAL_FAILURE(wrongWordReplacingTheFiles());

    ASSERT_TRUE(takeBack());
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_TRUE(contents() == firstContents) << "the files before the word, as they were";
    EXPECT_EQ(everythingThere(), firstFiles) << "nothing kept";

    ASSERT_NO_FATAL_FAILURE(wrongWordReplacingTheFiles());
    answer(true, 2, QStringLiteral("2026-12-12T13:00:00"));
    sendReceive();
    EXPECT_FALSE(takeBack()) << "the word can no longer be taken back";
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(everythingThere(), documentsAlone()) << "nothing kept once customs' next answer is read";
    EXPECT_EQ(own().Query(QStringLiteral("select count(*) from SENT_FILE where KEPTREAD is not null")).Field(0).toInt(),
              0);
}

INSTANTIATE_TEST_SUITE_P(KeptBy, KeptCopies, testing::Values(KeptBy::ThisProgram, KeptBy::EarlierProgram),
                         [](const testing::TestParamInfo<KeptBy>& info) {
                             return std::string(info.param == KeptBy::ThisProgram ? "ThisProgram" : "EarlierProgram");
                         });

// ---------------------------------------------------------------------------- a word an earlier program wrote

// Who wrote the word: this program, or an earlier one that kept less with it.
enum class Writer {
    ThisProgram,
    NoToldWord,  // kept with the last answer read, the status and the figures, but not what it told
    NoWordRead,  // kept with nothing but the document (USERWORD)
    // Standing when the structure step that marks the words recording what they told ran: given by
    // the program before it (what it told recorded, the word unmarked), or by an earlier program
    // after the step before it (nothing recorded).
    ToldWordBeforeTheStep,
    NoToldWordBeforeTheStep,
};

std::string WriterName(const testing::TestParamInfo<Writer>& info)
{
    switch (info.param) {
    case Writer::ThisProgram: return "ThisProgram";
    case Writer::NoToldWord: return "NoToldWord";
    case Writer::ToldWordBeforeTheStep: return "ToldWordBeforeTheStep";
    case Writer::NoToldWordBeforeTheStep: return "NoToldWordBeforeTheStep";
    case Writer::NoWordRead: return "NoWordRead";
    }
    return "Unknown";
}

class EarlierWord : public TakeBackTheWord, public testing::WithParamInterface<Writer> {
protected:
    // The word on X's held answer for document `seq`, its rows then as the writer leaves them.
    bool wordAsWritten(int seq)
    {
        if (!wordOn(seq))
            return false;
        if (GetParam() == Writer::NoToldWord || GetParam() == Writer::NoToldWordBeforeTheStep)
            own().Execute(QStringLiteral("update SENT_ANSWER set TOLDWORD=null,TOLDKEPT=null where TRANSNO=?"), {kX});
        if (GetParam() == Writer::ToldWordBeforeTheStep)
            own().Execute(QStringLiteral("update SENT_ANSWER set TOLDKEPT=null where TRANSNO=?"), {kX});
        if (GetParam() == Writer::ToldWordBeforeTheStep || GetParam() == Writer::NoToldWordBeforeTheStep) {
            // The last step's statements that fill what it added, as the upgrade runs them.
            const UpgradeSteps::Step last = UpgradeSteps::Steps(UpgradeSteps::Kind::Sqlite).last();
            int filled = 0;
            for (const UpgradeSteps::Action& a : last.actions)
                if (a.type == UpgradeSteps::Action::Sql && a.sql.startsWith(QStringLiteral("update SENT_ANSWER"))) {
                    own().Execute(a.sql);
                    ++filled;
                }
            if (filled != 1)
                return false;
        }
        if (GetParam() == Writer::NoWordRead)
            own().Execute(QStringLiteral("update SENT_ANSWER set TOLDWORD=null,TOLDKEPT=null,WORDREAD=null,"
                                         "WORDSTATUS=null,WORDFIGURES=null where TRANSNO=?"),
                          {kX});
        return true;
    }
    int toldCount()
    {
        return own()
            .Query(QStringLiteral("select count(*) from SENT_ANSWER where TRANSNO=? and TOLD=1"), {kX})
            .Field(0)
            .toInt();
    }
};

class EarlierWordTakenBack : public EarlierWord {};

// Customs' rejection of document 1 held between documents 1 and 2; the wrong word (document 2's, the
// last one: rejected) taken back and the true word given: each ends as this program's own word ends.
TEST_P(EarlierWordTakenBack, EndsAsThisProgramsOwnWord)
{
    ASSERT_NO_FATAL_FAILURE(twoDocuments());
    answer(false, 1, QStringLiteral("2026-12-12T11:00:00"));
    sendReceive();
    ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held) << told().toStdString();
    ASSERT_TRUE(wordAsWritten(2));  // wrong
    ASSERT_EQ(status(), QStringLiteral("E")) << told().toStdString();

    ASSERT_TRUE(takeBackOn(QStringLiteral("SDCR")));
    EXPECT_TRUE(asked.contains(QStringLiteral(u"สถานะกลับเป็น"))) << asked.toStdString();
    EXPECT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    EXPECT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held) << "asked again";
    EXPECT_EQ(toldCount(), 0) << "the rejection the word told is untold";
    EXPECT_EQ(writtenBackWeight(), exportWeight);
    EXPECT_EQ(pdfs(), QStringList());
    EXPECT_EQ(copies(), QStringList());

    ASSERT_TRUE(wordOn(1));  // true: document 2 awaits its answer
    EXPECT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    EXPECT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::None);
    EXPECT_EQ(toldCount(), 0) << "what the user sent stays sent";
    EXPECT_EQ(writtenBackWeight(), exportWeight);
}

// Customs' only acceptance held between documents 1 and 2; the wrong word (document 2's: A, 6,111,
// its PDF and copy) taken back: W, the declared figures, no files; the true word then gives document
// 1's acceptance (A, 6,000, its PDF and copy), whoever wrote the wrong word.
TEST_P(EarlierWordTakenBack, TheAcceptanceEndsAsThisProgramsOwnWord)
{
    onlyAcceptanceHeld();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(wordAsWritten(2));  // wrong
    ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    ASSERT_EQ(writtenBackWeight(), kEditedWeight);
    ASSERT_EQ(copiedWeights(), QList<double>{kEditedWeight});

    ASSERT_TRUE(takeBackOn(QStringLiteral("SDCA")));
    EXPECT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    EXPECT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held) << "asked again";
    EXPECT_EQ(toldCount(), 0) << "the acceptance the word told is untold";
    EXPECT_EQ(writtenBackWeight(), exportWeight);
    EXPECT_EQ(pdfs(), QStringList());
    EXPECT_EQ(copies(), QStringList());

    ASSERT_TRUE(wordOn(1));  // true
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(toldCount(), 1);
    EXPECT_EQ(writtenBackWeight(), sentWeight);
    EXPECT_EQ(pdfs().size(), 1);
    EXPECT_EQ(copiedWeights(), QList<double>{sentWeight});
}

INSTANTIATE_TEST_SUITE_P(Writers, EarlierWordTakenBack,
                         testing::Values(Writer::ThisProgram, Writer::NoToldWord, Writer::ToldWordBeforeTheStep,
                                         Writer::NoToldWordBeforeTheStep),
                         WriterName);

class EarlierWordWeighed : public EarlierWord {};

// Customs' only acceptance held between documents 1 and 2, the wrong word (document 2's: 6,111); then
// customs' rejection of document 2 is read: it goes against the word, which is set aside, and the
// acceptance is document 1's (accepted, 6,000), whoever wrote the word.
TEST_P(EarlierWordWeighed, ARejectionReadAfterItGoesAgainstIt)
{
    onlyAcceptanceHeld();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(wordAsWritten(2));  // wrong
    ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    ASSERT_EQ(writtenBackWeight(), kEditedWeight);
    answer(false, 2, QStringLiteral("2026-12-12T12:00:00"));
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), sentWeight) << told().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Writers, EarlierWordWeighed, testing::Values(Writer::ThisProgram, Writer::NoWordRead),
                         WriterName);

// ---------------------------------------------------------------------------- refused

// A row shown before an answer was read, or before the word was taken back from another window: the
// take-back is refused with what, why and what to do, and nothing changes.
enum class Since { AnswerRead, TakenBackElsewhere };

class Refused : public TakeBackTheWord, public testing::WithParamInterface<Since> {};

TEST_P(Refused, NothingChanges)
{
    onlyAcceptanceHeld();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(placeHeldAnswer({mb::Yes}));  // the second document
    ASSERT_EQ(status(), QStringLiteral("A"));
    std::unique_ptr<frmSend> shown = openSendWindow();
    ASSERT_NE(rowButton(*shown), nullptr);
    ASSERT_EQ(rowButton(*shown)->text(), WordTakeBack::Caption());
    if (GetParam() == Since::AnswerRead) {
        // Customs' rejection of document 1, read since: the word stands on it.
        answer(false, 1, QStringLiteral("2026-12-12T12:00:00"));
        sendReceive();
        EXPECT_FALSE(takeBack()) << "a fresh window offers no take-back";
    } else {
        ASSERT_TRUE(takeBack());
        ASSERT_EQ(status(), QStringLiteral("W"));
    }
    const QString statusBefore = status();
    const double weightBefore = writtenBackWeight();
    const QStringList filesBefore = pdfs() + copies();
    ASSERT_TRUE(takeBack(shown.get()));
    ASSERT_EQ(prompter->prompts.size(), 2) << told().toStdString();
    const QString refusal = prompter->prompts.last().text;
    EXPECT_TRUE(
        refusal.startsWith(QStringLiteral(u"ยกเลิกการเลือกผลของ Ref. No. ") + kX + QStringLiteral(u" ไม่ได้ เพราะ")))
        << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(GetParam() == Since::AnswerRead ? QStringLiteral(u"ได้รับผลของกรมศุลฯ ภายหลังการเลือกแล้ว")
                                                                 : QStringLiteral(u"การเลือกผลนี้เปลี่ยนไปแล้ว")))
        << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral(u"กรุณา"))) << refusal.toStdString();
    EXPECT_EQ(status(), statusBefore);
    EXPECT_EQ(writtenBackWeight(), weightBefore);
    EXPECT_EQ(pdfs() + copies(), filesBefore);
    EXPECT_EQ(own()
                  .Query(QStringLiteral("select count(*) from SENT_ANSWER where TRANSNO=? and USERWORD>0"), {kX})
                  .Field(0)
                  .toInt(),
              GetParam() == Since::AnswerRead ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Since, Refused, testing::Values(Since::AnswerRead, Since::TakenBackElsewhere),
                         [](const testing::TestParamInfo<Since>& info) {
                             return info.param == Since::AnswerRead ? "AnAnswerRead" : "TakenBackElsewhere";
                         });

// ---------------------------------------------------------------------------- the server kinds

std::string KindName(const testing::TestParamInfo<platform::DbKind>& info)
{
    return platform::FormatOfKind(info.param).remove(QLatin1Char(' ')).toStdString();
}

// The word, its take-back and the right word on a server kind's connections (the stand-in drivers run
// each statement on the demo's files): every statement keeps the kind's rules and the declaration
// ends as on the embedded kind.
class TakeBackKinds : public TakeBackTheWord, public testing::WithParamInterface<platform::DbKind> {
protected:
    void SetUp() override
    {
        TakeBackTheWord::SetUp();
        if (HasFatalFailure())
            return;
        // The customer's copy only: the amended declaration's PDF reads the export declaration by
        // statements of its own, not the word's.
        core::state().mConnExport->Execute(QStringLiteral("update company set SENDPDF=0"));
        ReopenAsKind(GetParam());
    }
    void TearDown() override
    {
        platform::SetStatementHooks({}, {});
        TakeBackTheWord::TearDown();
    }
    testing_support::KindStandIn standIn;
};

TEST_P(TakeBackKinds, EveryStatementKeepsTheKindsRules)
{
    onlyAcceptanceHeld();
    if (HasFatalFailure())
        return;
    QMutex mutex;
    QStringList statements, others;
    platform::SetStatementHooks(
        [&](platform::Connection& conn, const QString& sql) {
            const QMutexLocker lock(&mutex);
            if (conn.Kind() != GetParam())
                others << sql;
            else if (!statements.contains(sql))
                statements << sql;
        },
        {});
    ASSERT_TRUE(placeHeldAnswer({mb::Yes}));
    ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    ASSERT_TRUE(takeBack());
    EXPECT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), exportWeight);
    EXPECT_TRUE(pdfs().isEmpty());
    ASSERT_TRUE(placeHeldAnswer({mb::No}));
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), sentWeight);
    platform::SetStatementHooks({}, {});
    for (const char* sent :
         {"set USERWORD=?,WORDREAD=?,WORDSTATUS=?,WORDFIGURES=?,TOLDKEPT=1", "set FORMERWORD=USERWORD",
          "TOLDKEPT=null,FORMERWORD=null", "select FORMERWORD,FORMERREAD", "insert into SENT_FILE",
          "delete from SENT_FILE", "a.WORDREAD is not null", "update ddec set Weight=Weight1",
          "update short_hdr set status=? where transno=? and status=?", "set TOLDWORD=?", "TOLD=1 and TOLDWORD=?",
          "set TOLD=0,TOLDWORD=null"})
        EXPECT_FALSE(statements.filter(QLatin1String(sent), Qt::CaseInsensitive).isEmpty()) << sent;
    EXPECT_EQ(others.join(QLatin1Char('\n')).toStdString(), "") << "sent on a connection of another kind";
    QStringList faults;
    for (const QString& sql : std::as_const(statements))
        for (const QString& f : testing_support::KindFaults(GetParam(), sql))
            faults << QStringLiteral("%1\n    %2").arg(f, sql);
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(ServerKinds, TakeBackKinds,
                         testing::Values(platform::DbKind::MsSql, platform::DbKind::Oracle, platform::DbKind::Access),
                         KindName);

}  // namespace
