// Which document customs answered, told without any workstation clock. On the demo (DEMO000000001,
// its line 2 at the stored weight; corrected to 6,111 where a test says), answer files are put into
// the VAN's inbound folder and Send/Receive pressed: a document the user released (the site's own
// VAN program took it and no day log told of it) keeps its figures and its answer is its own, never
// the next document's, and settles the declaration when nothing went after it; two answers of one
// moment of customs' clock end as in one reading whatever was sent between them; where two
// documents await (the declaration sent again while it waited), an answer writes nothing back and
// tells no activity until the next answer settles both in order or the user says from the Outbox
// which document customs received.
#include "shortdecl/windows/HandOverFixture.h"

#include "decl/HandOver.h"
#include "decl/SentDocuments.h"
#include "platform/Clock.h"
#include "shortdecl/windows/MessageShots.h"
#include "support/ResponseDocuments.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

namespace mb = platform::mb;
using namespace handover_test;

class AnswerOfWhichDocument : public OwnAnswersOnTheDemo {
protected:
    QString outFolder() { return shortdecl::HandOver::OutFolder(own()); }
    QStringList inOutFolder()
    {
        return QDir(outFolder())
            .entryList({QStringLiteral("ebxml_SHORTDCL_") + kX + QStringLiteral("_*")}, QDir::Files);
    }
    // The site's own VAN program takes the document from the out folder, and no day log ever tells
    // of it; once every log was read, the user releases it.
    void sentTakenAndReleased()
    {
        own().Execute(QStringLiteral("update vorna set SEND_RCV=NULL"));
        sendReceive();
        const QStringList docs = inOutFolder();
        ASSERT_EQ(docs.size(), 1) << told().toStdString();
        ASSERT_TRUE(QDir().mkpath(demo + QStringLiteral("/van/sent")));
        ASSERT_TRUE(QFile::rename(outFolder() + QLatin1Char('/') + docs.first(),
                                  demo + QStringLiteral("/van/sent/") + docs.first()));
        sendReceive();
        sendReceive();
        ASSERT_EQ(shortdecl::HandOver::ReleaseTaken(own(), kX, docs.first(), QStringLiteral("CLERK")).outcome,
                  shortdecl::HandOver::Release::Outcome::Released)
            << told().toStdString();
        ASSERT_EQ(status(), QStringLiteral("O"));
    }
};

// Released, corrected and sent again at once (the new document still lies in the out folder, where
// the site's program may have read it already): customs' acceptance may be of either document, so it
// writes nothing back and the user is told of both; the next answer settles it.
TEST_F(AnswerOfWhichDocument, TheAnswerOfAReleasedDocumentOrTheNextIsHeld)
{
    sentTakenAndReleased();
    if (HasFatalFailure())
        return;
    correctTheWeight();
    sendReceive();
    ASSERT_EQ(inOutFolder().size(), 1) << "the new document waits in the out folder";

    answer(true, 1, QStringLiteral("2026-12-12T11:00:00.787"));
    sendReceive();
    EXPECT_EQ(writtenBackWeight(), exportWeight) << "no figures written back while either may be customs'";
    EXPECT_TRUE(platform::IsNull(answerOf(1)));
    // Customs' stamp in the form of the documents' moments beside it.
    EXPECT_TRUE(told().contains(QStringLiteral(u"ผลตอบรับของกรมศุลฯ ลงเวลา 12/12/2026 11:00:00 อาจเป็นผลของข้อมูลที่ส่งไปเมื่อ ")
                                + handedOf(1) + QStringLiteral(u" หรือของข้อมูลที่ส่งไปเมื่อ ") + handedOf(2)))
        << told().toStdString();
    EXPECT_FALSE(told().contains(QStringLiteral("2026-12-12T11:00:00"))) << told().toStdString();
    message_shots::Save(QStringLiteral("held-notice"), prompter->texts());
    EXPECT_EQ(status(), QStringLiteral("O")) << "the new document waits to go";
    EXPECT_TRUE(activity().isEmpty()) << activity().join(QLatin1Char(' ')).toStdString();

    // Customs answers the new document: both are known, in order.
    answer(true, 2, QStringLiteral("2026-12-12T12:00:00"));
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), kEditedWeight);
    EXPECT_EQ(answerOf(1).toString(), QStringLiteral("SDCA"));
    EXPECT_EQ(answerOf(2).toString(), QStringLiteral("SDCA"));
    EXPECT_EQ(activity(), QStringList{QStringLiteral("9809")});
}

// Released, and customs' acceptance of it read with nothing sent since: the declaration is settled.
TEST_F(AnswerOfWhichDocument, TheAcceptanceOfAReleasedDocumentSettlesTheDeclaration)
{
    sentTakenAndReleased();
    if (HasFatalFailure())
        return;
    answer(true, 1, QStringLiteral("2026-12-12T11:00:00"));
    prompter->clear();
    sendReceiveListReadBefore({});
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), sentWeight);
    EXPECT_EQ(answerOf(1).toString(), QStringLiteral("SDCA"));
    EXPECT_EQ(activity(), QStringList{QStringLiteral("9809")});
}

// Released and still queued, customs' acceptance of the released document in the inbound folder:
// one press reads it before it puts anything in place. The declaration is settled with the released
// document's figures and its amended PDF, and no second document goes to customs.
TEST_F(AnswerOfWhichDocument, APressThatReadsTheAcceptanceOfAReleasedDocumentDoesNotSendItAgain)
{
    sentTakenAndReleased();
    if (HasFatalFailure())
        return;
    core::state().mAutoPDFProgram = QStringLiteral("PDFCreator");
    answer(true, 1, QStringLiteral("2026-12-12T11:00:00"));
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_TRUE(inOutFolder().isEmpty()) << "a second document was put in the out folder: "
                                         << inOutFolder().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(own().Query(QStringLiteral("select count(*) from SENT_DOC where TRANSNO=?"), {kX}).Field(0).toInt(), 1);
    EXPECT_EQ(writtenBackWeight(), sentWeight);
    EXPECT_EQ(QDir(demo + QStringLiteral("/pdf")).entryList({QStringLiteral("*.PDF")}, QDir::Files).size(), 1)
        << told().toStdString();
}

// Customs rejected and accepted the first document in one second (10:05). The rejection is read,
// the user corrects the declaration and sends it again, then the acceptance is read: it is the first
// document's, as in one reading.
TEST_F(AnswerOfWhichDocument, TwoAnswersOfOneMomentEndAsInOneReading)
{
    const QString moment = QStringLiteral("2026-12-12T10:05:00");
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    answer(false, 1, moment);
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("E")) << told().toStdString();
    correctTheWeight();
    own().Execute(QStringLiteral("update short_hdr set STATUS='O' where TRANSNO=?"), {kX});
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W"));
    ASSERT_EQ(sentDocuments().size(), 2);

    answer(true, 1, moment);
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), sentWeight) << "customs accepted the first document, not the second";
    EXPECT_EQ(answerOf(1).toString(), QStringLiteral("SDCA"));
    EXPECT_TRUE(platform::IsNull(answerOf(2)));
}

// Sent again while it waited (the status browser's "ไป OUTBOX" after a correction): two documents
// await. Customs' first answer may be either's: nothing is written back, the declaration stays
// waiting, no activity row tells a status it does not have, and the user is told which documents
// it may belong to. Then either the next answer settles both in order, or the user says from the
// Outbox that customs received only the second document.
enum class Settled { ByTheNextAcceptance, ByTheNextRejection, ByTheUser };

class TwoDocumentsAwait : public AnswerOfWhichDocument, public testing::WithParamInterface<Settled> {};

TEST_P(TwoDocumentsAwait, AnAnswerIsWrittenBackOnlyWhereItsDocumentIsKnown)
{
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    correctTheWeight();
    ASSERT_TRUE(shortdecl::HandOver::SetStatus(own(), kX, QStringLiteral("W"), shortdecl::Status::Outbox).changed());
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W"));
    ASSERT_EQ(sentDocuments().size(), 2);

    // Customs answers the second document only (the first never reached it); its stamp names its
    // offset from UTC in one case, which changes neither the receive time nor the answer's row.
    answer(true, 1,
           GetParam() == Settled::ByTheUser ? QStringLiteral("2026-12-12T11:00:00+03:00")
                                            : QStringLiteral("2026-12-12T11:00:00"));
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("W"));
    EXPECT_EQ(writtenBackWeight(), exportWeight) << "no figures of the first document written back";
    EXPECT_TRUE(activity().isEmpty()) << activity().join(QLatin1Char(' ')).toStdString();
    const QString texts = told();
    EXPECT_TRUE(texts.contains(QStringLiteral(u"อาจเป็นผลของข้อมูลที่ส่งไปเมื่อ ") + handedOf(1)
                               + QStringLiteral(u" หรือของข้อมูลที่ส่งไปเมื่อ ") + handedOf(2)))
        << texts.toStdString();

    // The Outbox offers the way forward.
    std::unique_ptr<frmSend> window = openSendWindow();
    const int r = rowOf(window->OutboxArray());
    ASSERT_GE(r, 0) << "the Outbox shows the declaration";
    EXPECT_TRUE(window->OutboxArray()[r].held);
    EXPECT_TRUE(queuedNow().isEmpty()) << "not to send";
    auto* button = qobject_cast<QPushButton*>(window->TDBGrid1->cellWidget(r, 4));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), OutboxRows::HeldCaption());

    switch (GetParam()) {
    case Settled::ByTheNextAcceptance:
    case Settled::ByTheNextRejection: {
        const bool accepted = GetParam() == Settled::ByTheNextAcceptance;
        answer(accepted, 2, QStringLiteral("2026-12-12T12:00:00"));
        sendReceive();
        // Both answered in order, with the figures of the document customs accepted; customs'
        // acceptance of the first stands against the rejection of the second.
        EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
        EXPECT_EQ(writtenBackWeight(), accepted ? kEditedWeight : sentWeight);
        EXPECT_EQ(answerOf(1).toString(), QStringLiteral("SDCA"));
        EXPECT_EQ(answerOf(2).toString(), accepted ? QStringLiteral("SDCA") : QStringLiteral("SDCR"));
        EXPECT_EQ(activity(), QStringList{QStringLiteral("9809")});
        break;
    }
    case Settled::ByTheUser: {
        prompter->clear();
        prompter->answer(mb::Cancel);
        button->click();
        EXPECT_EQ(status(), QStringLiteral("W")) << "nothing changes when the user does not know";
        window->SetData();
        button = qobject_cast<QPushButton*>(window->TDBGrid1->cellWidget(r, 4));
        ASSERT_NE(button, nullptr);
        prompter->answer(mb::Yes);  // customs received only the second document
        button->click();
        EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
        EXPECT_EQ(writtenBackWeight(), kEditedWeight) << "the figures of the document customs accepted";
        EXPECT_TRUE(platform::IsNull(answerOf(1)));
        EXPECT_EQ(answerOf(2).toString(), QStringLiteral("SDCA"));
        EXPECT_EQ(activity(), QStringList{QStringLiteral("9809")});
        // The receive date and time as reading the answer gives them (and the activity row above, whose
        // status comes from the answer's message).
        const platform::Recordset received =
            own().Query(QStringLiteral("select RCVDATE,RCVTIME from short_hdr where TRANSNO=?"), {kX});
        EXPECT_EQ(received.Field(0).toDate(), QDate(2026, 12, 12));
        EXPECT_EQ(received.Field(1).toString(), QStringLiteral("11:00:00"));
        const platform::Recordset logged =
            own().Query(QStringLiteral("select DESCR,USERNAME from LOG1 where TRANSNO=? order by ITEM desc"), {kX});
        ASSERT_FALSE(logged.IsEOF());
        EXPECT_TRUE(logged.Field(0).toString().contains(shortdecl::HandOver::Workstation()));
        // Settled: listed only for the word, which the user may take back until the next answer.
        const int listed = rowOf(window->OutboxArray());
        ASSERT_GE(listed, 0) << "the word can be taken back from the Outbox";
        EXPECT_FALSE(window->OutboxArray()[listed].held);
        EXPECT_FALSE(window->OutboxArray()[listed].words.isEmpty());
        EXPECT_TRUE(queuedNow().isEmpty()) << "a row listed for its word is not sent";
        break;
    }
    }
}

// The notice of an answer held while two documents await is headed as answering figures other than
// those stored only where a document carries other figures: sent again unchanged, both carry the
// stored ones, and the heading says which document it is that is not known. The parameter: the
// declaration was corrected before it was sent again.
class HeldNoticeHeading : public AnswerOfWhichDocument, public testing::WithParamInterface<bool> {};

TEST_P(HeldNoticeHeading, IsOtherFiguresOnlyWhereTheyDiffer)
{
    const bool corrected = GetParam();
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    if (corrected)
        correctTheWeight();
    ASSERT_TRUE(shortdecl::HandOver::SetStatus(own(), kX, QStringLiteral("W"), shortdecl::Status::Outbox).changed());
    sendReceive();
    ASSERT_EQ(sentDocuments().size(), 2);

    answer(true, 1, QStringLiteral("2026-12-12T11:00:00"));
    prompter->clear();
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W"));
    const QString texts = told();
    ASSERT_TRUE(texts.contains(QStringLiteral(u"อาจเป็นผลของข้อมูลที่ส่งไปเมื่อ "))) << texts.toStdString();
    EXPECT_EQ(texts.contains(QStringLiteral(u"ผลตอบกลับจากกรมศุลฯ ของข้อมูลที่ต่างจากที่บันทึกไว้ตอนนี้")), corrected)
        << texts.toStdString();
    EXPECT_EQ(texts.contains(QStringLiteral(u"ผลตอบกลับจากกรมศุลฯ ที่ยังไม่ทราบว่าเป็นผลของข้อมูลที่ส่งครั้งใด")), !corrected)
        << texts.toStdString();
}

// Sent three times unchanged while it waited: customs' one acceptance may be any document's, and
// the Outbox offers one window that lists them.
class ThreeDocumentsAwait : public AnswerOfWhichDocument {
protected:
    // Sent three times, then accepted; `weights`: line 2's net weight in the second and third
    // documents (none: each as first sent).
    void threeSentAndAccepted(const QList<double>& weights = {})
    {
        sendReceive();
        ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
        for (int again = 0; again < 2; ++again) {
            if (!weights.isEmpty())
                own().Execute(QStringLiteral("update short_det set WEIGHT=? where TRANSNO=? and DECLINE=?"),
                              {weights.value(again), kX, kEditedLine});
            platform::Clock::set(platform::Clock::now().addSecs(60));  // each document its own moment
            ASSERT_TRUE(
                shortdecl::HandOver::SetStatus(own(), kX, QStringLiteral("W"), shortdecl::Status::Outbox).changed());
            sendReceive();
        }
        ASSERT_EQ(sentDocuments().size(), 3);
        answer(true, 1, QStringLiteral("2026-12-12T11:00:00"));
        sendReceive();
        ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    }
    // The user answers the Outbox's questions about the held answer.
    QStringList place(const QList<int>& answers)
    {
        std::unique_ptr<frmSend> window = openSendWindow();
        const int r = rowOf(window->OutboxArray());
        EXPECT_GE(r, 0);
        auto* button = r < 0 ? nullptr : qobject_cast<QPushButton*>(window->TDBGrid1->cellWidget(r, 4));
        EXPECT_NE(button, nullptr);
        if (!button)
            return {};
        answerTheChoice(answers);
        prompter->clear();
        for (const int a : answers)
            prompter->answer(a);
        button->click();
        return prompter->texts();
    }
};

// The choice among three documents is one window: each document with when it went and its figures,
// and what choosing it does (the status, the figures written back, the PDF and the copy, the
// documents no longer awaited). Cancel chooses nothing and asks nothing more: the answer still
// waits.
TEST_F(ThreeDocumentsAwait, OneWindowListsTheDocumentsAndCancelChoosesNothing)
{
    threeSentAndAccepted();
    const QStringList texts = place({mb::No, mb::No, mb::No});
    EXPECT_TRUE(texts.isEmpty()) << "no box a document: " << texts.join(u'|').toStdString();
    ASSERT_EQ(choiceRows.size(), 3);
    // Within a 1024x768 screen, with room for its frame and the task bar.
    EXPECT_LE(choiceSize.width(), 1000);
    EXPECT_LE(choiceSize.height(), 680);
    for (int seq = 1; seq <= 3; ++seq) {
        EXPECT_TRUE(choiceRows.at(seq - 1).startsWith(QStringLiteral(u"ข้อมูลที่ส่งไปเมื่อ ") + handedOf(seq)))
            << choiceRows.at(seq - 1).toStdString();
        EXPECT_TRUE(choiceRows.at(seq - 1).contains(QStringLiteral(u"จำนวนหีบห่อรวม")))
            << choiceRows.at(seq - 1).toStdString();
    }
    EXPECT_EQ(status(), QStringLiteral("W"));
    EXPECT_EQ(writtenBackWeight(), exportWeight);
    // The second document chosen: the window says what that does before it is done.
    place({mb::No, mb::Yes});
    EXPECT_TRUE(choiceFollows.contains(QStringLiteral(u"สถานะเปลี่ยนเป็นตอบรับ (A)"))) << choiceFollows.toStdString();
    EXPECT_TRUE(choiceFollows.contains(QStringLiteral(u"ใบขนขาออกถูกปรับตามตัวเลขของข้อมูลที่ส่งไปเมื่อ ") + handedOf(2)))
        << choiceFollows.toStdString();
    EXPECT_TRUE(choiceFollows.contains(QStringLiteral(u"ข้อมูลที่ส่งไปเมื่อ ") + handedOf(1)
                                       + QStringLiteral(u" ยังรอผลของตัวเองจากกรมศุลฯ")))
        << choiceFollows.toStdString();
    EXPECT_EQ(status(), QStringLiteral("A"));
    EXPECT_EQ(answerOf(2).toString(), QStringLiteral("SDCA"));
}

// Three documents apart only in line 2's net weight: the window, drawn as a 1024x768 screen holds
// it, shows in every row first that weight, whole, and after it the totals the documents share.
TEST_F(ThreeDocumentsAwait, EveryRowShowsFirstAndWholeTheFigureTheDocumentsDifferIn)
{
    ASSERT_NO_FATAL_FAILURE(threeSentAndAccepted({kEditedWeight, kEditedWeight + 111}));
    QStringList unseen;
    onChoice = [&](frmHeldAnswer& window) {
        for (int r = 0; r < window.TDBGrid1->rowCount(); ++r) {
            auto* figures = qobject_cast<QLabel*>(window.TDBGrid1->cellWidget(r, 1));
            if (!figures) {
                unseen << QStringLiteral("row %1: no figures drawn whole").arg(r);
                continue;
            }
            // Every line of its figures within the label, and the label within the list.
            const QFontMetrics fm(figures->font());
            for (const QString& line : figures->text().split(QLatin1Char('\n')))
                if (fm.horizontalAdvance(line) > figures->contentsRect().width())
                    unseen << QStringLiteral("row %1 cut: ").arg(r) + line;
            if (figures->height() < figures->sizeHint().height()
                || !window.TDBGrid1->viewport()->rect().contains(figures->geometry()) || !figures->isVisible())
                unseen << QStringLiteral("row %1 not all in view").arg(r);
        }
        // As first drawn, then with each row chosen in turn: every row's figures stand out from what
        // is drawn under them, and what the choice does is shown whole above the buttons.
        const auto asDrawn = [&](const QString& when) {
            for (int r = 0; r < window.TDBGrid1->rowCount(); ++r) {
                auto* figures = qobject_cast<QLabel*>(window.TDBGrid1->cellWidget(r, 1));
                if (!figures)
                    continue;
                const QImage drawn =
                    window.grab(QRect(figures->mapTo(&window, QPoint(0, 0)), figures->size())).toImage();
                int darkest = 255, lightest = 0;
                for (int y = 0; y < drawn.height(); ++y)
                    for (int x = 0; x < drawn.width(); ++x) {
                        const int grey = qGray(drawn.pixel(x, y));
                        darkest = std::min(darkest, grey);
                        lightest = std::max(lightest, grey);
                    }
                if (lightest - darkest < 128)
                    unseen << when + QStringLiteral(": row %1's figures do not stand out").arg(r);
            }
            const QLabel* follows = window.lblFollows;
            if (follows->height() < follows->heightForWidth(follows->width())
                || follows->geometry().bottom() >= window.OKButton->geometry().top())
                unseen << when + QStringLiteral(": what the choice does is cut: ") + follows->text();
        };
        asDrawn(QStringLiteral("first drawn"));
        for (int r = 0; r < window.TDBGrid1->rowCount(); ++r) {
            window.TDBGrid1->setCurrentCell(r, 0);
            QApplication::processEvents();
            asDrawn(QStringLiteral("row %1 chosen").arg(r));
        }
    };
    const QStringList texts = place({mb::No, mb::No, mb::No});
    ASSERT_EQ(choiceRows.size(), 3) << texts.join(u'|').toStdString();
    EXPECT_LE(choiceSize.width(), 1000);
    EXPECT_LE(choiceSize.height(), 680);
    EXPECT_TRUE(unseen.isEmpty()) << unseen.join(u'|').toStdString();
    const double weights[] = {sentWeight, kEditedWeight, kEditedWeight + 111};
    for (int seq = 1; seq <= 3; ++seq) {
        const QStringList shown = choiceRows.at(seq - 1).section(u'|', 1).split(u'\n');
        ASSERT_GE(shown.size(), 2) << choiceRows.at(seq - 1).toStdString();
        EXPECT_EQ(shown.first(), QStringLiteral(u"รายการที่ 2 น้ำหนักสุทธิ ")
                                     + SentDocuments::FigureShown(QString::number(weights[seq - 1], 'g', 15), 5));
        EXPECT_TRUE(shown.last().startsWith(QStringLiteral(u"น้ำหนักรวม "))) << shown.last().toStdString();
        EXPECT_TRUE(shown.last().contains(QStringLiteral(u"จำนวนหีบห่อรวม "))) << shown.last().toStdString();
    }
}

// The user says the acceptance is the second document's; customs' rejection two minutes later shows
// two documents reached it. The answers leave room for the word (the rejection is of the third
// document): the acceptance stays the second's, and the
// rejection is told with what it did not change. The first document is not taken for the acceptance
// by a guess, and nothing is asked again; the notice never says the figures differ from the stored
// ones (they are the same), nor that the answers share a moment, nor that a document waits when none
// does.
TEST_F(ThreeDocumentsAwait, AWordCustomsLaterAnswerLeavesRoomForStands)
{
    threeSentAndAccepted();
    const QStringList placed = place({mb::No, mb::Yes});
    ASSERT_EQ(status(), QStringLiteral("A")) << placed.join(u'|').toStdString();

    answer(false, 2, QStringLiteral("2026-12-12T11:02:00"));
    sendReceive();
    const QString texts = told();
    EXPECT_EQ(status(), QStringLiteral("A")) << texts.toStdString();
    EXPECT_EQ(answerOf(2).toString(), QStringLiteral("SDCA"));
    EXPECT_EQ(answerOf(3).toString(), QStringLiteral("SDCR"));
    EXPECT_TRUE(platform::IsNull(answerOf(1)));
    EXPECT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::None);
    std::unique_ptr<frmSend> window = openSendWindow();
    EXPECT_EQ(rowOf(window->OutboxArray()), -1) << "nothing waits";
    EXPECT_FALSE(texts.contains(QStringLiteral(u"ต่างจากที่บันทึกไว้"))) << texts.toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral(u"ลงเวลาเดียวกับ"))) << texts.toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral(u"รอผลของตัวเอง"))) << texts.toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral(u"อาจเป็นผลของ"))) << texts.toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral(u"กรมศุลฯ ปฏิเสธข้อมูลที่ส่งไปเมื่อ ") + handedOf(3)
                               + QStringLiteral(u" (ผลลงเวลา 12/12/2026 11:02:00)")))
        << texts.toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral(u"แต่กรมศุลฯ ตอบรับข้อมูลที่ส่งไปเมื่อ ") + handedOf(2))) << texts.toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral(u"สถานะจึงยังเป็นตอบรับ (A)"))) << texts.toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral(u"ปฏิเสธ (E)"))) << texts.toStdString();
    message_shots::Save(QStringLiteral("word-stands-rejection-told"), prompter->texts(), mb::OKOnly | mb::Exclamation);
}

INSTANTIATE_TEST_SUITE_P(SentAgain, HeldNoticeHeading, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? "Corrected" : "Unchanged";
});

INSTANTIATE_TEST_SUITE_P(Settling, TwoDocumentsAwait,
                         testing::Values(Settled::ByTheNextAcceptance, Settled::ByTheNextRejection, Settled::ByTheUser),
                         [](const testing::TestParamInfo<Settled>& info) {
                             switch (info.param) {
                             case Settled::ByTheNextAcceptance: return "ByTheNextAcceptance";
                             case Settled::ByTheNextRejection: return "ByTheNextRejection";
                             case Settled::ByTheUser: return "ByTheUser";
                             }
                             return "";
                         });

}  // namespace
