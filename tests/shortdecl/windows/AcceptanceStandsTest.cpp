// An acceptance that becomes a declaration's standing answer ends it accepted, whatever status it
// stood in, and writes at once what it owes: the export declaration's figures, the activity row, the
// amended declaration's PDF and the customer's XML copy. On the demo (DEMO000000001, line 2 at the
// stored weight as first sent, 6,111 as corrected; the export declaration untouched before any
// answer): a declaration put back into the Outbox after its document went, with or without
// correcting it; a document withdrawn from the out folder by a press whose VAN program could not
// start, which the site's own program had read; and an acceptance held between two documents that
// a later rejection, or the user's word, settles (also one carried over by the structure upgrade).
#include "shortdecl/windows/HandOverFixture.h"
#include "shortdecl/windows/MessageShots.h"

#include "decl/HandOver.h"
#include "decl/SentDocuments.h"
#include "paperless/OutboxRows.h"
#include "paperless/StatusBrowser.h"
#include "paperless/windows/frmBrCont.h"
#include "paperless/windows/frmViewError.h"
#include "platform/Clock.h"
#include "schema/UpgradeRun.h"
#include "shortdecl/windows/MessageShots.h"
#include "support/ResponseDocuments.h"

#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

namespace {

namespace mb = platform::mb;
using namespace handover_test;

const QString kAccepted = QStringLiteral("2026-12-12T11:00:00");

class AcceptanceStands : public OwnAnswersOnTheDemo {
protected:
    QString outFolder() { return shortdecl::HandOver::OutFolder(own()); }
    QStringList inOutFolder()
    {
        return QDir(outFolder())
            .entryList({QStringLiteral("ebxml_SHORTDCL_") + kX + QStringLiteral("_*")}, QDir::Files);
    }
    // Sent, put back into the Outbox from the status browser and corrected; customs' answer of the
    // document it has is read by the next press.
    void putBackCorrectedAndAnswered(bool accepted)
    {
        sendReceive();
        int icon = 0;
        ASSERT_EQ(StatusBrowser::SendToOutbox(kX, QStringLiteral("W"), &icon, nullptr), QString());
        correctTheWeight();
        answer(accepted, 1, kAccepted);
        sendReceive();
    }
    // The next document goes at another time than the one before (the notices tell them apart by it).
    static void aFewMinutesLater() { platform::Clock::set(platform::Clock::now().addSecs(5 * 60)); }
    // Nothing customs accepted goes again: no document written since the first, none waiting.
    void sentOnce()
    {
        EXPECT_EQ(kept(), 1) << told().toStdString();
        EXPECT_TRUE(inOutFolder().isEmpty()) << inOutFolder().join(u' ').toStdString();
        EXPECT_TRUE(queuedNow().isEmpty());
        EXPECT_LE(sentDocuments().size(), 1);
    }
};

// ---------------------------------------------------------------------------- put back into the Outbox

enum class Correction { None, Corrected };

class PutBackIntoTheOutbox : public AcceptanceStands, public testing::WithParamInterface<Correction> {};

// Sent (W), put back into the Outbox from the status browser, customs' acceptance of the document it
// has arrives before the next press: that press reads it first and ends the declaration accepted
// with that document's figures; neither it nor the next hands a second document over.
TEST_P(PutBackIntoTheOutbox, TheAcceptanceEndsItAcceptedAndNothingGoesAgain)
{
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    ASSERT_EQ(sentDocuments().size(), 1);
    int icon = 0;
    ASSERT_EQ(StatusBrowser::SendToOutbox(kX, QStringLiteral("W"), &icon, nullptr), QString());
    ASSERT_EQ(status(), QStringLiteral("O"));
    if (GetParam() == Correction::Corrected)
        correctTheWeight();
    answer(true, 1, kAccepted);
    sendReceive();
    message_shots::Save(
        QStringLiteral("put-back-accepted-")
            + (GetParam() == Correction::Corrected ? QStringLiteral("corrected") : QStringLiteral("as-sent")),
        prompter->prompts);
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), sentWeight) << "the figures customs accepted";
    EXPECT_EQ(activity(), QStringList{QStringLiteral("9809")});
    sentOnce();
    const QString texts = told();
    EXPECT_TRUE(texts.contains(QStringLiteral(u"กรมศุลฯ ตอบรับข้อมูลที่ส่งไปเมื่อ ") + handedOf(1) + QStringLiteral(u" แล้ว")))
        << texts.toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral(u"ข้อมูลที่นำเข้า Outbox ภายหลังจึงไม่ได้ถูกส่ง"))) << texts.toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral(u"สถานะจึงไม่เปลี่ยน"))) << texts.toStdString();
    // The figures in the windows' number form.
    const QString differs = QStringLiteral(u"รายการที่ %1 น้ำหนักสุทธิ 6,111.000 (กรมศุลฯ รับ %2)")
                                .arg(kEditedLine)
                                .arg(QLocale(QLocale::English).toString(sentWeight, 'f', 3));
    if (GetParam() == Correction::Corrected) {
        EXPECT_TRUE(texts.contains(differs)) << texts.toStdString();
        // What became of the correction, and what to do.
        EXPECT_TRUE(texts.contains(QStringLiteral(u"ข้อมูลที่แก้ไขนั้นไม่ได้ถูกส่งและกรมศุลฯ ไม่ได้รับ"))) << texts.toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral(u"กรุณาตรวจสอบกับกรมศุลฯ ก่อน"))) << texts.toStdString();
        message_shots::Save(QStringLiteral("accepted-figures-differ"), prompter->texts());
    } else
        EXPECT_FALSE(texts.contains(QStringLiteral(u"ต่างจากที่กรมศุลฯ รับ"))) << texts.toStdString();

    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), sentWeight);
    EXPECT_EQ(activity(), QStringList{QStringLiteral("9809")});
    sentOnce();
}

INSTANTIATE_TEST_SUITE_P(Correction, PutBackIntoTheOutbox, testing::Values(Correction::None, Correction::Corrected),
                         [](const testing::TestParamInfo<Correction>& info) {
                             return info.param == Correction::None ? "AsSent" : "Corrected";
                         });

// ---------------------------------------------------------------------------- taken back by a run

// No VAN program here: the document waits in the out folder, where the site's own program reads it.
// The site then sets a VAN program that cannot start: that press takes the waiting document back.
// Customs accepts the document the site's program had sent; the next press, with a working VAN
// program, ends the declaration accepted with its figures and hands no second document over.
TEST_F(AcceptanceStands, TheAcceptanceOfADocumentTakenBackByARunEndsItAccepted)
{
    const QString program = own().Query(QStringLiteral("select SEND_RCV from vorna")).Field(0).toString();
    ASSERT_FALSE(program.trimmed().isEmpty());
    own().Execute(QStringLiteral("update vorna set SEND_RCV=NULL"));
    sendReceive();
    const QStringList waiting = inOutFolder();
    ASSERT_EQ(waiting.size(), 1) << told().toStdString();
    // The site's program reads it where it lies.
    ASSERT_TRUE(QDir().mkpath(demo + QStringLiteral("/van/sent")));
    ASSERT_TRUE(QFile::copy(outFolder() + QLatin1Char('/') + waiting.first(),
                            demo + QStringLiteral("/van/sent/") + waiting.first()));
    own().Execute(QStringLiteral("update vorna set SEND_RCV=?"), {path(QStringLiteral("no-such-van-program.exe"))});
    sendReceive();
    ASSERT_TRUE(inOutFolder().isEmpty()) << "taken back: " << told().toStdString();
    ASSERT_EQ(
        own().Query(QStringLiteral("select STATE from SENT_DOC where TRANSNO=? and SEQ=1"), {kX}).Field(0).toString(),
        SentDocuments::WithdrawnLetter());
    ASSERT_EQ(status(), QStringLiteral("O"));

    answer(true, 1, kAccepted);
    own().Execute(QStringLiteral("update vorna set SEND_RCV=?"), {program});
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), sentWeight);
    EXPECT_EQ(activity(), QStringList{QStringLiteral("9809")});
    sentOnce();
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    sentOnce();
    EXPECT_EQ(sentDocuments(), QStringList{waiting.first()}) << "the site's program's copy only";
}

// ---------------------------------------------------------------------------- what an acceptance owes

enum class Carried { No, ByTheUpgrade };
enum class SettledBy { TheEarlierRejection, TheUsersWord };

struct Owed {
    Carried carried;
    SettledBy by;
};

// The customer takes the amended declaration's PDF and the XML copy.
class OwesFiles : public AcceptanceStands {
protected:
    void SetUp() override
    {
        AcceptanceStands::SetUp();
        xmlFolder = demo + QStringLiteral("/xmlcopy");
        customerTakesCopies(xmlFolder);
    }
    qsizetype pdfs()
    {
        return QDir(demo + QStringLiteral("/pdf")).entryList({QStringLiteral("*.PDF")}, QDir::Files).size();
    }
    qsizetype xmlCopies() { return QDir(xmlFolder).entryList(QDir::Files).size(); }
    // Sent again while it waited (corrected first when `corrected`); customs' acceptance, read next,
    // is held between the two documents.
    void acceptanceHeldBetweenTwo(bool corrected)
    {
        sendReceive();
        if (corrected)
            correctTheWeight();
        ASSERT_TRUE(
            shortdecl::HandOver::SetStatus(own(), kX, QStringLiteral("W"), shortdecl::Status::Outbox).changed());
        aFewMinutesLater();
        sendReceive();
        ASSERT_EQ(sentDocuments().size(), 2);
        answer(true, 1, kAccepted);
        sendReceive();
        ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
        ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held) << told().toStdString();
    }
    // The net weight of the edited line in the customer's XML copy (0: no single copy).
    double copiedWeight()
    {
        const QStringList copies = QDir(xmlFolder).entryList(QDir::Files);
        if (copies.size() != 1)
            return 0;
        QFile f(xmlFolder + QLatin1Char('/') + copies.first());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        static const QRegularExpression net(QStringLiteral("<NetWeight>\\s*<Weight>([^<]*)</Weight>"));
        QList<double> weights;
        for (auto it = net.globalMatch(QString::fromUtf8(f.readAll())); it.hasNext();)
            weights << it.next().captured(1).toDouble();
        return weights.value(kEditedLine - 1);
    }
    // What the program of structure 4.049 kept of an answer held between two documents: the answer
    // on the first document with the state "H", no table of answers.
    void asTheLandedStructureKeptIt()
    {
        own().Execute(QStringLiteral("update SENT_DOC set ANSWER='SDCA',ANSWERSTAMP=?,STATE='H' where TRANSNO=? and "
                                     "SEQ=1"),
                      {kAccepted, kX});
        own().Execute(QStringLiteral("drop table SENT_ANSWER"));
        own().Execute(QStringLiteral("update consedi set version=4.049"));
        prompter->clear();
        prompter->answer(mb::Yes);
        UpgradeRun::mnuUpdDB_Click();
        ASSERT_EQ(prompter->lastText(), UpgradeRun::DoneText()) << told().toStdString();
        const platform::Recordset carried =
            own().Query(QStringLiteral("select ITEM from SENT_ANSWER where TRANSNO=?"), {kX});
        ASSERT_FALSE(carried.IsEOF());
        ASSERT_TRUE(platform::IsNull(carried.Field(0))) << "carried over without its response row";
    }
    QString xmlFolder;
};

class AcceptanceOwes : public OwesFiles, public testing::WithParamInterface<Owed> {};

// Two documents await (the second corrected and sent while the first waited); customs' acceptance
// at 11:00 is held between them. The rejection of the first document at 10:00, read next, or the
// user's word that the second reached customs settles it: the declaration ends accepted with the
// second document's figures, one activity row, the amended declaration's PDF and the customer's
// XML copy, all written at once.
TEST_P(AcceptanceOwes, TheAcceptanceThatStandsWritesWhatItOwesAtOnce)
{
    acceptanceHeldBetweenTwo(true);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(pdfs(), 0);
    ASSERT_EQ(xmlCopies(), 0);
    if (GetParam().carried == Carried::ByTheUpgrade) {
        asTheLandedStructureKeptIt();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held);
    }

    if (GetParam().by == SettledBy::TheEarlierRejection) {
        answer(false, 1, QStringLiteral("2026-12-12T10:00:00"));
        sendReceive();
    } else {
        std::unique_ptr<frmSend> window = openSendWindow();
        const int r = rowOf(window->OutboxArray());
        ASSERT_GE(r, 0);
        ASSERT_TRUE(window->OutboxArray()[r].held.has_value());
        auto* button = qobject_cast<QPushButton*>(window->TDBGrid1->cellWidget(r, 4));
        ASSERT_NE(button, nullptr);
        prompter->clear();
        prompter->answer(mb::Yes);  // the second document
        button->click();
    }
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), kEditedWeight);
    EXPECT_EQ(activity(), QStringList{QStringLiteral("9809")});
    EXPECT_EQ(pdfs(), 1) << told().toStdString();
    EXPECT_EQ(xmlCopies(), 1) << told().toStdString();
    EXPECT_EQ(own().Query(QStringLiteral("select count(*) from RESPONSE_DUE")).Field(0).toInt(), 0);

    // Nothing is written twice by the next press.
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(activity(), QStringList{QStringLiteral("9809")});
    EXPECT_EQ(pdfs(), 1);
    EXPECT_EQ(xmlCopies(), 1);
}

INSTANTIATE_TEST_SUITE_P(Roads, AcceptanceOwes,
                         testing::Values(Owed{Carried::No, SettledBy::TheEarlierRejection},
                                         Owed{Carried::No, SettledBy::TheUsersWord},
                                         Owed{Carried::ByTheUpgrade, SettledBy::TheEarlierRejection},
                                         Owed{Carried::ByTheUpgrade, SettledBy::TheUsersWord}),
                         [](const testing::TestParamInfo<Owed>& info) {
                             return std::string(info.param.carried == Carried::No ? "Read" : "CarriedOver")
                                    + (info.param.by == SettledBy::TheEarlierRejection ? "_SettledByTheEarlierRejection"
                                                                                       : "_SettledByTheUsersWord");
                         });

// ---------------------------------------------------------------------------- customs' acceptance is final

// How the two answers are read: in one press or in two, the acceptance's file first or last.
struct Reading {
    const char* name;
    bool onePress;
    bool rejectionFirst;
};

void PrintTo(const Reading& reading, std::ostream* os) { *os << reading.name; }

class AcceptanceIsFinal : public OwesFiles, public testing::WithParamInterface<Reading> {
protected:
    // An answer in a file whose name puts it at `place` among the files of one folder.
    void answerAt(int place, bool accepted, int n, const QString& stamp)
    {
        arrives(QStringLiteral("ebxml_SHORTDCLRES_%1_%2_%3_%4.xml")
                    .arg(kX)
                    .arg(place)
                    .arg(accepted ? QStringLiteral("SDCA") : QStringLiteral("SDCR"))
                    .arg(n),
                accepted ? testing_support::AcceptanceDocument(kX, decNo(), stamp)
                         : testing_support::RejectionDocument(kX, stamp));
    }
    // Sent, put back into the Outbox from the status browser, corrected, sent again.
    void twoDocumentsAwait()
    {
        sendReceive();
        ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
        int icon = 0;
        ASSERT_EQ(StatusBrowser::SendToOutbox(kX, QStringLiteral("W"), &icon, nullptr), QString());
        correctTheWeight();
        aFewMinutesLater();
        sendReceive();
        ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
        ASSERT_EQ(sentDocuments().size(), 2);
    }
    void acceptedAsSent()
    {
        EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
        EXPECT_EQ(writtenBackWeight(), sentWeight) << "the figures customs accepted";
        EXPECT_EQ(activity(), QStringList{QStringLiteral("9809")});
        EXPECT_EQ(pdfs(), 1) << told().toStdString();
        EXPECT_EQ(xmlCopies(), 1) << told().toStdString();
        EXPECT_EQ(copiedWeight(), sentWeight) << "the copy carries the figures customs accepted";
        EXPECT_EQ(sentDocuments().size(), 2) << "nothing handed over again";
        EXPECT_TRUE(queuedNow().isEmpty());
    }
};

// Customs accepts document 1 at 11:00 and rejects document 2 (a duplicate of a declaration it
// accepted) at 12:00: the declaration stays accepted with document 1's figures, its PDF and copy
// made once, the rejection told, and no later press hands a third document over.
TEST_P(AcceptanceIsFinal, ALaterRejectionOfAnotherDocumentChangesNothing)
{
    twoDocumentsAwait();
    if (HasFatalFailure())
        return;
    const Reading reading = GetParam();
    const auto acceptance = [&](int place) { answerAt(place, true, 1, QStringLiteral("2026-12-12T11:00:00")); };
    const auto rejection = [&](int place) { answerAt(place, false, 2, QStringLiteral("2026-12-12T12:00:00")); };
    QString texts;
    QList<testing_support::Prompt> first;  // the first of two presses
    if (reading.onePress) {
        reading.rejectionFirst ? (rejection(1), acceptance(2)) : (acceptance(1), rejection(2));
        sendReceive();
        texts = told();
        // One box of the press: no held notice a later file of it settled.
        EXPECT_FALSE(texts.contains(QStringLiteral(u"อาจเป็นผลของ"))) << texts.toStdString();
    } else {
        reading.rejectionFirst ? rejection(1) : acceptance(1);
        sendReceive();
        first = prompter->prompts;
        reading.rejectionFirst ? acceptance(2) : rejection(2);
        sendReceive();
        texts = told();
    }
    const QString shots = QStringLiteral("acceptance-is-final-") + QLatin1String(reading.name);
    message_shots::Save(shots, first + prompter->prompts);
    acceptedAsSent();
    EXPECT_TRUE(texts.contains(QStringLiteral(u"กรมศุลฯ ปฏิเสธข้อมูลที่ส่งไปเมื่อ ") + handedOf(2))) << texts.toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral(u"แต่กรมศุลฯ ตอบรับข้อมูลที่ส่งไปเมื่อ ") + handedOf(1))) << texts.toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral(u"สถานะจึงยังเป็นตอบรับ (A)"))) << texts.toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral(u"สถานะจึงไม่เปลี่ยน"))) << texts.toStdString();
    for (int press = 0; press < 2; ++press) {
        sendReceive();
        acceptedAsSent();
    }
}

INSTANTIATE_TEST_SUITE_P(Readings, AcceptanceIsFinal,
                         testing::Values(Reading{"OnePress_AcceptanceFirst", true, false},
                                         Reading{"OnePress_RejectionFirst", true, true},
                                         Reading{"TwoPresses_AcceptanceFirst", false, false},
                                         Reading{"TwoPresses_RejectionFirst", false, true}),
                         [](const testing::TestParamInfo<Reading>& info) { return std::string(info.param.name); });

// A document an earlier version of the program marked "never reached" (the user's word then) is
// weighed as any other, and what an answer tells says nothing of that mark: neither where customs'
// acceptance of another document outranks its rejection, nor where its own answer settles it.
class EarlierProgramsMark : public AcceptanceIsFinal {
protected:
    void calledNeverReached(int seq)
    {
        own().Execute(QStringLiteral("update SENT_DOC set STATE=? where TRANSNO=? and SEQ=?"),
                      {SentDocuments::NeverReachedLetter(), kX, seq});
    }
};

TEST_F(EarlierProgramsMark, IsNotToldWhereTheAcceptanceOfAnotherDocumentStands)
{
    twoDocumentsAwait();
    if (HasFatalFailure())
        return;
    calledNeverReached(2);
    answerAt(1, true, 1, QStringLiteral("2026-12-12T11:00:00"));
    sendReceive();
    answerAt(2, false, 2, QStringLiteral("2026-12-12T12:00:00"));
    sendReceive();
    const QString texts = told();
    acceptedAsSent();
    EXPECT_TRUE(texts.contains(QStringLiteral(u"กรมศุลฯ ปฏิเสธข้อมูลที่ส่งไปเมื่อ ") + handedOf(2))) << texts.toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral(u"ไม่ถึงกรมศุลฯ"))) << texts.toStdString();
}

TEST_F(EarlierProgramsMark, IsNotToldWhereItsOwnAnswerSettlesIt)
{
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    calledNeverReached(1);
    answer(true, 1, kAccepted);
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), sentWeight);
    EXPECT_FALSE(told().contains(QStringLiteral(u"ไม่ถึงกรมศุลฯ"))) << told().toStdString();
}

// "ไป OUTBOX" on an accepted declaration cautions first that customs accepted the document sent at
// that time with its figures and would get another one, No by default; No keeps it accepted.
TEST_F(AcceptanceStands, TheOutboxButtonOnAnAcceptedDeclarationCautionsFirst)
{
    sendReceive();
    answer(true, 1, kAccepted);
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    correctTheWeight();
    for (const int word : {mb::No, mb::Yes}) {
        const QList<testing_support::Prompt> shown = outboxButton(word);
        ASSERT_EQ(shown.size(), 1) << told().toStdString();
        if (word == mb::No)
            message_shots::Save(QStringLiteral("outbox-caution-accepted"), shown);
        const QString caution = prompter->lastText();
        EXPECT_TRUE(
            caution.contains(QStringLiteral(u"กรมศุลฯ ตอบรับข้อมูลที่ส่งไปเมื่อ ") + handedOf(1) + QStringLiteral(u" แล้ว")))
            << caution.toStdString();
        EXPECT_TRUE(caution.contains(
            QStringLiteral(u"ข้อมูลที่บันทึกไว้ตอนนี้ต่างจากที่กรมศุลฯ รับ : รายการที่ 2 น้ำหนักสุทธิ 6,111.000 (กรมศุลฯ รับ 6,000.000)")))
            << caution.toStdString();
        EXPECT_TRUE(caution.contains(QStringLiteral(u"จะได้รับใบขนนี้เป็นครั้งที่ 2"))) << caution.toStdString();
        EXPECT_EQ(prompter->prompts.last().buttons(), mb::YesNo);
        EXPECT_EQ(platform::DefaultAnswerOf(prompter->prompts.last().style), mb::No);
        EXPECT_EQ(status(), word == mb::Yes ? QStringLiteral("O") : QStringLiteral("A"));
    }
}

// Sent, put back into the Outbox and corrected; customs rejects the document it has: the press
// tells the rejection before its end says the correction was held back because of it.
TEST_F(AcceptanceStands, ARejectionOfTheDocumentPutBackIsTold)
{
    putBackCorrectedAndAnswered(false);
    const QString texts = told();
    EXPECT_EQ(status(), QStringLiteral("O")) << texts.toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral(u"กรมศุลฯ ปฏิเสธข้อมูลที่ส่งไปเมื่อ ") + handedOf(1))) << texts.toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral(u"ข้อมูลที่นำเข้า Outbox ภายหลังยังอยู่ใน Outbox"))) << texts.toStdString();
    message_shots::Save(QStringLiteral("put-back-rejected"), prompter->prompts);
}

// The caution before "ไป OUTBOX" on a declaration that waits counts the documents that went: with
// two of them, customs may get it three times.
TEST_F(AcceptanceStands, TheWaitingCautionCountsTheDocumentsThatWent)
{
    sendReceive();
    EXPECT_TRUE(StatusBrowser::WaitingCaution(kX, QStringLiteral("W")).contains(QStringLiteral(u"ใบขนนี้สองครั้ง")));
    ASSERT_TRUE(shortdecl::HandOver::SetStatus(own(), kX, QStringLiteral("W"), shortdecl::Status::Outbox).changed());
    sendReceive();
    ASSERT_EQ(sentDocuments().size(), 2);
    const QString caution = StatusBrowser::WaitingCaution(kX, QStringLiteral("W"));
    EXPECT_TRUE(caution.contains(QStringLiteral(u"ใบขนนี้สามครั้ง"))) << caution.toStdString();
    EXPECT_FALSE(caution.contains(QStringLiteral(u"สองครั้ง"))) << caution.toStdString();
    // The box "ไป OUTBOX" shows; No leaves the declaration waiting.
    const QList<testing_support::Prompt> shown = outboxButton(mb::No);
    ASSERT_EQ(shown.size(), 1) << told().toStdString();
    EXPECT_EQ(shown.first().text, caution);
    EXPECT_EQ(status(), QStringLiteral("W"));
    message_shots::Save(QStringLiteral("outbox-caution-waiting-two-sent"), shown);
}

// The text of the newest amended declaration's PDF (its name carries the moment it was made), as
// pdftotext reads it back.
QString newestPdfText(const QString& folder)
{
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.PDF")}, QDir::Files, QDir::Name);
    if (names.isEmpty())
        return QString();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                          folder + QLatin1Char('/') + names.last(), QStringLiteral("-")});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Two documents await (the second corrected to 6,111), one acceptance; the user says it is the
// first document's (6,000). The word says nothing of the second: customs' answer of it, read later,
// is that document's own answer, told as such with what it changed (an acceptance writes its figures
// back, with a new PDF and copy), and nothing is asked again.
class AnswerAfterTheWord : public OwesFiles, public testing::WithParamInterface<bool> {};

TEST_P(AnswerAfterTheWord, IsToldWithWhatItChanged)
{
    const bool accepted = GetParam();
    acceptanceHeldBetweenTwo(true);  // the second corrected to 6,111
    if (HasFatalFailure())
        return;
    {
        std::unique_ptr<frmSend> window = openSendWindow();
        const int r = rowOf(window->OutboxArray());
        ASSERT_GE(r, 0);
        auto* button = qobject_cast<QPushButton*>(window->TDBGrid1->cellWidget(r, 4));
        ASSERT_NE(button, nullptr);
        prompter->clear();
        prompter->answer(mb::No);  // the first document
        button->click();
    }
    ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    ASSERT_EQ(pdfs(), 1);
    ASSERT_EQ(writtenBackWeight(), sentWeight);
    const QStringList rows = activity();

    aFewMinutesLater();  // the files made now are told apart by the moment in their names
    answer(accepted, 2, QStringLiteral("2026-12-12T12:00:00"));
    sendReceive();
    const QString texts = told();
    message_shots::Save(QStringLiteral("answer-after-the-word-")
                            + (accepted ? QStringLiteral("acceptance") : QStringLiteral("rejection")),
                        prompter->prompts);
    EXPECT_EQ(status(), QStringLiteral("A")) << texts.toStdString();
    // The figures of customs' latest acceptance.
    EXPECT_EQ(writtenBackWeight(), accepted ? kEditedWeight : sentWeight) << texts.toStdString();
    // The word is neither overruled nor asked again.
    EXPECT_FALSE(texts.contains(QStringLiteral(u"ผู้ใช้เลือกไว้ว่า"))) << texts.toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral(u"จึงถามอีกครั้ง"))) << texts.toStdString();
    EXPECT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::None) << texts.toStdString();
    EXPECT_EQ(own().Query(QStringLiteral("select count(*) from RESPONSE_DUE")).Field(0).toInt(), 0);
    if (accepted) {
        // The second document's acceptance is told as its own (an activity row).
        EXPECT_EQ(activity(), rows + QStringList{QStringLiteral("9809")}) << texts.toStdString();
        EXPECT_EQ(pdfs(), 2) << texts.toStdString();
        EXPECT_EQ(xmlCopies(), 2) << texts.toStdString();
        const QString pdf = newestPdfText(demo + QStringLiteral("/pdf"));
        EXPECT_TRUE(pdf.contains(QLocale(QLocale::English).toString(kEditedWeight, 'f', 3))) << pdf.toStdString();
        const QStringList copies = QDir(xmlFolder).entryList(QDir::Files, QDir::Name);
        EXPECT_EQ(weightsIn(xmlFolder + QLatin1Char('/') + copies.value(1)).value(kEditedLine - 1), kEditedWeight);
    } else {
        EXPECT_TRUE(texts.contains(QStringLiteral(u"กรมศุลฯ ปฏิเสธข้อมูลที่ส่งไปเมื่อ ") + handedOf(2)
                                   + QStringLiteral(u" (ผลลงเวลา 12/12/2026 12:00:00) แต่กรมศุลฯ ตอบรับข้อมูลที่ส่งไปเมื่อ ")
                                   + handedOf(1) + QStringLiteral(u" ไว้แล้ว")))
            << texts.toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral(u"สถานะจึงยังเป็นตอบรับ (A)"))) << texts.toStdString();
        EXPECT_EQ(pdfs(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Answer, AnswerAfterTheWord, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? "Acceptance" : "Rejection";
});

// Two documents await (the second corrected to 6,111); customs' acceptance is held between them and
// the user says customs received the second: accepted with 6,111, its PDF and copy. Customs'
// rejection of the second, read later, shows customs received both: the acceptance is the first
// document's. The export declaration takes the first document's figures, and so do a new amended
// declaration's PDF and a new XML copy; those of 6,111, which customs did not accept, are removed
// (one acceptance, one set of files); the user is told the files made before carry figures customs
// did not accept.
TEST_F(OwesFiles, TheFilesFollowTheAcceptanceWhenAWordIsOverruled)
{
    acceptanceHeldBetweenTwo(true);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(placeHeldAnswer({mb::Yes}));  // the second document
    ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    ASSERT_EQ(writtenBackWeight(), kEditedWeight);
    ASSERT_EQ(pdfs(), 1) << told().toStdString();
    ASSERT_EQ(copiedWeight(), kEditedWeight);
    const QString edited = QLocale(QLocale::English).toString(kEditedWeight, 'f', 3);
    const QString sent = QLocale(QLocale::English).toString(sentWeight, 'f', 3);
    ASSERT_TRUE(newestPdfText(demo + QStringLiteral("/pdf")).contains(edited))
        << newestPdfText(demo + QStringLiteral("/pdf")).toStdString();

    aFewMinutesLater();
    answer(false, 2, QStringLiteral("2026-12-12T12:00:00"));
    sendReceive();
    const QString texts = told();
    EXPECT_EQ(status(), QStringLiteral("A")) << texts.toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral(u"แทนที่จะเป็นตามที่ผู้ใช้เลือก"))) << texts.toStdString();
    // The word is told with the answer that overrules it, and nothing is left to ask.
    EXPECT_TRUE(texts.contains(QStringLiteral(u"ผู้ใช้เลือกไว้ว่าผลตอบรับของกรมศุลฯ ลงเวลา"))) << texts.toStdString();
    EXPECT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::None) << texts.toStdString();
    EXPECT_EQ(writtenBackWeight(), sentWeight) << "the figures customs accepted";
    // One PDF and one copy, of them.
    EXPECT_EQ(pdfs(), 1) << texts.toStdString();
    const QString pdf = newestPdfText(demo + QStringLiteral("/pdf"));
    EXPECT_TRUE(pdf.contains(sent)) << pdf.toStdString();
    EXPECT_FALSE(pdf.contains(edited)) << pdf.toStdString();
    const QStringList copies = QDir(xmlFolder).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(copies.size(), 1) << texts.toStdString();
    EXPECT_EQ(weightsIn(xmlFolder + QLatin1Char('/') + copies.last()).value(kEditedLine - 1), sentWeight);
    EXPECT_EQ(own().Query(QStringLiteral("select count(*) from RESPONSE_DUE")).Field(0).toInt(), 0);
    // Told: which document customs accepted, and that the files made before do not carry its figures.
    EXPECT_TRUE(texts.contains(QStringLiteral(u"ผลตอบรับของกรมศุลฯ เป็นผลของข้อมูลที่ส่งไปเมื่อ ") + handedOf(1)
                               + QStringLiteral(u" ไม่ใช่ของข้อมูลที่ส่งไปเมื่อ ") + handedOf(2)))
        << texts.toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral(u"PDF ของใบขนที่ปรับแล้วและสำเนา XML ของลูกค้า ที่ทำไว้ก่อนหน้านี้")))
        << texts.toStdString();
    message_shots::Save(QStringLiteral("files-follow-the-acceptance"), prompter->prompts);

    // Nothing is written again by the next press.
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(pdfs(), 1);
    EXPECT_EQ(QDir(xmlFolder).entryList(QDir::Files).size(), 1);
}

// One workstation still runs the program of the structure before, which keeps a document's lines
// without their number. This program reads customs' rejection of the first document; that program
// corrects line 2, queues the declaration again and sends it; this program reads customs'
// acceptance of it: the declaration ends accepted with the corrected figures, the amended
// declaration's PDF and the customer's XML copy are written once, and the user is told the figures
// were written back.
TEST_F(OwesFiles, ADocumentKeptWithoutItsNumberOfLinesIsAKeptDocument)
{
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    answer(false, 1, QStringLiteral("2026-12-12T10:00:00"));
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("E")) << told().toStdString();
    correctTheWeight();
    ASSERT_TRUE(shortdecl::HandOver::SetStatus(own(), kX, QStringLiteral("E"), shortdecl::Status::Outbox).changed());
    aFewMinutesLater();
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    ASSERT_EQ(kept(), 2);
    // Kept as that program keeps it: the lines, no number of them.
    own().Execute(QStringLiteral("update SENT_DOC set LINES=NULL where TRANSNO=? and SEQ=2"), {kX});
    ASSERT_GT(own()
                  .Query(QStringLiteral("select count(*) from SENT_DOC_DET where TRANSNO=? and SEQ=2"), {kX})
                  .Field(0)
                  .toInt(),
              0);

    answer(true, 2, kAccepted);
    sendReceive();
    const QString texts = told();
    EXPECT_EQ(status(), QStringLiteral("A")) << texts.toStdString();
    EXPECT_EQ(writtenBackWeight(), kEditedWeight);
    EXPECT_EQ(pdfs(), 1) << texts.toStdString();
    EXPECT_EQ(xmlCopies(), 1) << texts.toStdString();
    EXPECT_EQ(copiedWeight(), kEditedWeight);
    ASSERT_FALSE(activity().isEmpty());
    EXPECT_EQ(activity().last(), QStringLiteral("9809"));
    EXPECT_FALSE(texts.contains(QStringLiteral(u"ไม่ได้เก็บ"))) << texts.toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral(u"ไม่ถูกปรับ"))) << texts.toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral(u"สถานะจึงไม่เปลี่ยน"))) << texts.toStdString();
    EXPECT_EQ(own().Query(QStringLiteral("select count(*) from RESPONSE_DUE")).Field(0).toInt(), 0);

    // The next press writes nothing again and tells nothing of figures not kept.
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(pdfs(), 1);
    EXPECT_EQ(xmlCopies(), 1);
    EXPECT_FALSE(told().contains(QStringLiteral(u"ไม่ได้เก็บ"))) << told().toStdString();
}

// Every road that reads a kept document, the documents kept as the program of the structure before
// keeps them (their lines, without the number of them): each takes them for kept documents. What
// the declaration ends with (status, the figures written back, the amended declaration's PDFs and
// the customer's XML copies) is that of documents kept by this program, and nothing the user is
// told says their figures were not kept or not written back.
enum class KeptRoad {
    ReadingFromTheRest,   // customs' acceptance read after the answers before it came to rest
    ReadingWhole,         // the same, the answers settled whole
    TheUsersWord,         // an acceptance held between two documents, placed by the user's word
    TheEarlierRejection,  // the same, settled by customs' earlier rejection of the first document
    AcceptanceStands,     // a rejection of another document after customs' acceptance stands
    QueuedAgain,          // customs' acceptance read while the declaration stands in the Outbox again
};

struct KeptRoadCase {
    KeptRoad road;
    const char* name;
    bool edited;  // the figures written back are the corrected ones (else those first sent)
    int files;    // the amended declaration's PDFs and the XML copies made
};

void PrintTo(const KeptRoadCase& c, std::ostream* os) { *os << c.name; }

class KeptWithoutTheirNumber : public OwesFiles, public testing::WithParamInterface<KeptRoadCase> {
protected:
    // The documents kept so far, as the program of the structure before keeps them.
    void keptWithoutTheirNumber()
    {
        own().Execute(QStringLiteral("update SENT_DOC set LINES=NULL where TRANSNO=?"), {kX});
    }
    void placeTheWord(int answer)
    {
        std::unique_ptr<frmSend> window = openSendWindow();
        const int r = rowOf(window->OutboxArray());
        ASSERT_GE(r, 0);
        ASSERT_TRUE(window->OutboxArray()[r].held.has_value());
        // The question names each document by the moment it went, never as one not kept.
        EXPECT_FALSE(
            SentDocuments::DescribedAwaiting(*window->OutboxArray()[r].held).contains(QStringLiteral(u"ไม่ได้เก็บ")));
        auto* button = qobject_cast<QPushButton*>(window->TDBGrid1->cellWidget(r, 4));
        ASSERT_NE(button, nullptr);
        prompter->clear();
        prompter->answer(answer);
        button->click();
    }
};

TEST_P(KeptWithoutTheirNumber, EveryRoadTakesThemForKeptDocuments)
{
    QStringList texts;
    const auto press = [&] {
        sendReceive();
        texts << prompter->texts();
    };
    switch (GetParam().road) {
    case KeptRoad::ReadingFromTheRest:
    case KeptRoad::ReadingWhole:
        sendReceive();
        answer(false, 1, QStringLiteral("2026-12-12T10:00:00"));
        sendReceive();
        ASSERT_EQ(status(), QStringLiteral("E")) << told().toStdString();
        correctTheWeight();
        ASSERT_TRUE(
            shortdecl::HandOver::SetStatus(own(), kX, QStringLiteral("E"), shortdecl::Status::Outbox).changed());
        aFewMinutesLater();
        sendReceive();
        ASSERT_EQ(kept(), 2);
        keptWithoutTheirNumber();
        if (GetParam().road == KeptRoad::ReadingWhole)
            own().Execute(QStringLiteral("delete from SENT_SETTLED where TRANSNO=?"), {kX});
        answer(true, 2, kAccepted);
        press();
        break;
    case KeptRoad::TheUsersWord:
    case KeptRoad::TheEarlierRejection:
        acceptanceHeldBetweenTwo(true);
        if (HasFatalFailure())
            return;
        keptWithoutTheirNumber();
        if (GetParam().road == KeptRoad::TheUsersWord) {
            placeTheWord(mb::Yes);  // the second document
            if (HasFatalFailure())
                return;
            texts << prompter->texts();
        } else {
            answer(false, 1, QStringLiteral("2026-12-12T10:00:00"));
            press();
        }
        break;
    case KeptRoad::AcceptanceStands:
        acceptanceHeldBetweenTwo(true);
        if (HasFatalFailure())
            return;
        keptWithoutTheirNumber();
        placeTheWord(mb::No);  // the first document only
        if (HasFatalFailure())
            return;
        texts << prompter->texts();
        answer(false, 2, QStringLiteral("2026-12-12T12:00:00"));
        press();
        EXPECT_TRUE(
            texts.join(u'|').contains(QStringLiteral(u"สถานะจึงยังเป็นตอบรับ (A) และใบขนขาออกถือตามข้อมูลที่กรมศุลฯ ตอบรับนั้น")))
            << texts.join(u'|').toStdString();
        break;
    case KeptRoad::QueuedAgain: {
        sendReceive();
        keptWithoutTheirNumber();
        int icon = 0;
        ASSERT_EQ(StatusBrowser::SendToOutbox(kX, QStringLiteral("W"), &icon, nullptr), QString());
        correctTheWeight();
        answer(true, 1, kAccepted);
        press();
        EXPECT_TRUE(texts.join(u'|').contains(QStringLiteral(u"และใบขนขาออกถูกปรับตามข้อมูลที่กรมศุลฯ รับนั้น")))
            << texts.join(u'|').toStdString();
        break;
    }
    }
    const QString all = texts.join(QStringLiteral("\n----\n"));
    EXPECT_EQ(status(), QStringLiteral("A")) << all.toStdString();
    EXPECT_EQ(writtenBackWeight(), GetParam().edited ? kEditedWeight : sentWeight) << all.toStdString();
    EXPECT_EQ(pdfs(), GetParam().files) << all.toStdString();
    EXPECT_EQ(xmlCopies(), GetParam().files) << all.toStdString();
    if (GetParam().files == 1) {
        EXPECT_EQ(copiedWeight(), GetParam().edited ? kEditedWeight : sentWeight);
    }
    EXPECT_FALSE(all.contains(QStringLiteral(u"ไม่ได้เก็บ"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral(u"ไม่ถูกปรับ"))) << all.toStdString();
    EXPECT_EQ(own().Query(QStringLiteral("select count(*) from RESPONSE_DUE")).Field(0).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Roads, KeptWithoutTheirNumber,
                         testing::Values(KeptRoadCase{KeptRoad::ReadingFromTheRest, "ReadingFromTheRest", true, 1},
                                         KeptRoadCase{KeptRoad::ReadingWhole, "ReadingWhole", true, 1},
                                         KeptRoadCase{KeptRoad::TheUsersWord, "TheUsersWord", true, 1},
                                         KeptRoadCase{KeptRoad::TheEarlierRejection, "TheEarlierRejection", true, 1},
                                         KeptRoadCase{KeptRoad::AcceptanceStands, "AcceptanceStands", false, 1},
                                         KeptRoadCase{KeptRoad::QueuedAgain, "QueuedAgain", false, 1}),
                         [](const testing::TestParamInfo<KeptRoadCase>& info) { return std::string(info.param.name); });

// Put back into the Outbox and corrected; customs accepts the document it has: the customer's XML
// copy carries the figures customs accepted, as the export declaration does.
TEST_F(OwesFiles, TheCopyOfAQueuedAgainAcceptanceCarriesTheAcceptedFigures)
{
    putBackCorrectedAndAnswered(true);
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), sentWeight);
    EXPECT_EQ(xmlCopies(), 1) << told().toStdString();
    EXPECT_EQ(copiedWeight(), sentWeight);
    EXPECT_EQ(storedWeight(), kEditedWeight) << "the short declaration keeps the correction";
}

}  // namespace

namespace {

// An acceptance held between two documents; the user puts the declaration back into the Outbox
// (the caution's Yes) and corrects it again; the press sends nothing while the answer is held. The
// user's word that customs received the second document is applied whole: accepted, the second
// document's figures written back, its activity row, the amended declaration's PDF and the
// customer's copy with those figures; what was queued since never goes, and nothing is asked again.
TEST_F(OwesFiles, TheWordIsAppliedWholeWhateverStatusTheDeclarationStandsIn)
{
    acceptanceHeldBetweenTwo(true);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(outboxButton(mb::Yes).size(), 1) << told().toStdString();
    ASSERT_EQ(status(), QStringLiteral("O"));
    own().Execute(QStringLiteral("update short_det set WEIGHT=? where TRANSNO=? and DECLINE=?"),
                  {kEditedWeight + 0.5, kX, kEditedLine});
    sendReceive();
    ASSERT_EQ(sentDocuments().size(), 2) << told().toStdString();
    ASSERT_EQ(status(), QStringLiteral("O")) << told().toStdString();

    ASSERT_TRUE(placeHeldAnswer({mb::Yes}));  // the second document
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), kEditedWeight);
    EXPECT_EQ(activity(), QStringList{QStringLiteral("9809")});
    EXPECT_EQ(pdfs(), 1) << told().toStdString();
    EXPECT_EQ(xmlCopies(), 1) << told().toStdString();
    EXPECT_EQ(copiedWeight(), kEditedWeight);
    EXPECT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::None);
    EXPECT_FALSE(placeHeldAnswer({mb::Yes})) << "nothing is asked again";
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(sentDocuments().size(), 2) << "what was queued since never goes";
    EXPECT_EQ(activity(), QStringList{QStringLiteral("9809")});
    EXPECT_EQ(pdfs(), 1);
}

// The user knowingly puts the declaration back into the Outbox (the caution's Yes) and corrects it;
// the press that would send it reads an answer that changes nothing: customs' acceptance delivered
// again, or an answer held between the documents that went. The document goes in that press.
enum class ReadAtThePress { DeliveredAgain, Held };

class KnowinglyQueued : public AcceptanceStands, public testing::WithParamInterface<ReadAtThePress> {};

TEST_P(KnowinglyQueued, AnAnswerThatChangesNothingNeverHoldsTheSend)
{
    sendReceive();
    if (GetParam() == ReadAtThePress::DeliveredAgain) {
        answer(true, 1, kAccepted);
        sendReceive();
        ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    } else {
        aFewMinutesLater();
        ASSERT_TRUE(
            shortdecl::HandOver::SetStatus(own(), kX, QStringLiteral("W"), shortdecl::Status::Outbox).changed());
        sendReceive();
        ASSERT_EQ(sentDocuments().size(), 2);
    }
    const qsizetype before = sentDocuments().size();
    ASSERT_EQ(outboxButton(mb::Yes).size(), 1) << told().toStdString();
    ASSERT_EQ(status(), QStringLiteral("O"));
    correctTheWeight();
    aFewMinutesLater();
    answer(true, 1, kAccepted);  // the same file again, or the first answer of the two documents
    sendReceive();
    EXPECT_EQ(sentDocuments().size(), before + 1) << told().toStdString();
    // Customs' acceptance is final: the document sent since leaves an accepted declaration accepted.
    EXPECT_EQ(status(), GetParam() == ReadAtThePress::DeliveredAgain ? QStringLiteral("A") : QStringLiteral("W"))
        << told().toStdString();
    EXPECT_EQ(documentWeights(sentDocuments().last()).value(kEditedLine - 1), kEditedWeight);
    if (GetParam() == ReadAtThePress::Held) {
        // The held answer's notice says what the press does: it sends the declaration queued.
        const QString texts = told();
        EXPECT_TRUE(texts.contains(QStringLiteral(u"อาจเป็นผลของ"))) << texts.toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral(u"จะถูกส่งใน ส่ง/รับ ข้อมูล รอบนี้"))) << texts.toStdString();
        EXPECT_FALSE(texts.contains(QStringLiteral(u"จะไม่ถูกส่งจนกว่าจะทราบ"))) << texts.toStdString();
        EXPECT_FALSE(texts.contains(QStringLiteral(u"กรุณาอย่าส่งข้อมูลไปอีกครั้ง"))) << texts.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, KnowinglyQueued,
                         testing::Values(ReadAtThePress::DeliveredAgain, ReadAtThePress::Held),
                         [](const testing::TestParamInfo<ReadAtThePress>& info) {
                             return info.param == ReadAtThePress::Held ? "Held" : "DeliveredAgain";
                         });

}  // namespace

namespace {

// Customs' schema-error rejection recorded from the error viewer, or the user's word on an answer
// held between two documents, settles an acceptance: when the figures written back move to another
// document's and the amended declaration's PDF and the customer's copy are made anew, the box that
// road shows says which document customs accepted and that the files made before carry figures it
// did not accept; when nothing moves, it says nothing of it.
enum class FilesRoad { SchemaError, TheUsersWord };

struct FilesCase {
    const char* name;
    FilesRoad road;
    bool moved;
};

void PrintTo(const FilesCase& c, std::ostream* os) { *os << c.name; }

class FilesFollowOnEveryRoad : public OwesFiles, public testing::WithParamInterface<FilesCase> {
protected:
    // The schema-error file of X's document dated `date`, recorded from the error viewer; the boxes
    // the viewer showed.
    QStringList schemaError(const QString& date)
    {
        arrives(QStringLiteral("SchemaError.txt"),
                "<Errors><DocumentDetails><ReferenceNo>" + kX.toLatin1()
                    + "</ReferenceNo><ErrorDescription>cvc-complex-type.2.4.a: Invalid content</ErrorDescription>"
                      "<ErrorDate>"
                    + date.toLatin1() + "</ErrorDate></DocumentDetails></Errors>");
        frmViewError viewer;
        viewer.SetFolder(demo + QStringLiteral("/van/in"));
        viewer.File1_Click(QStringLiteral("SchemaError.txt"));
        prompter->clear();
        prompter->answer(mb::Yes);
        viewer.Command1_Click();
        return prompter->texts();
    }
};

TEST_P(FilesFollowOnEveryRoad, TheBoxTellsTheFilesMadeAnewWhenTheAcceptanceMoved)
{
    acceptanceHeldBetweenTwo(true);
    if (HasFatalFailure())
        return;
    QStringList boxes;
    const int files = 1;  // the amended declaration's PDFs and the customer's copies left
    if (GetParam().road == FilesRoad::SchemaError) {
        if (GetParam().moved) {
            // The user says customs received the second document, then puts the declaration back into
            // the Outbox; its rejection shows customs received both, the acceptance the first's.
            ASSERT_TRUE(placeHeldAnswer({mb::Yes}));
            ASSERT_EQ(writtenBackWeight(), kEditedWeight) << told().toStdString();
            ASSERT_EQ(pdfs(), 1) << told().toStdString();
            // Errors are recorded only against a declaration not accepted: put back into the Outbox.
            ASSERT_EQ(outboxButton(mb::Yes).size(), 1) << told().toStdString();
            ASSERT_EQ(status(), QStringLiteral("O"));
            aFewMinutesLater();
            boxes = schemaError(QStringLiteral("2026-12-12 12:00:00"));
            // Those of the figures customs did not accept are removed: one set, of those it accepted.
        } else {
            // The first document's rejection, made before the acceptance: the acceptance is the second's.
            boxes = schemaError(QStringLiteral("2026-12-12 10:00:00"));
        }
        // The files are made by the next press.
        sendReceive();
    } else {
        ASSERT_TRUE(placeHeldAnswer({mb::Yes}));  // the second document
        boxes = prompter->texts();
    }
    const QString all = boxes.join(QStringLiteral("\n----\n"));
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    // Nothing queued went, nothing is held.
    EXPECT_EQ(sentDocuments().size(), 2) << told().toStdString();
    EXPECT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::None) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), GetParam().moved ? sentWeight : kEditedWeight) << all.toStdString();
    EXPECT_EQ(pdfs(), files) << told().toStdString();
    EXPECT_EQ(xmlCopies(), files) << told().toStdString();
    const QString accepted = GetParam().moved ? handedOf(1) : handedOf(2);
    const QString before = GetParam().moved ? handedOf(2) : handedOf(1);
    const QString notice =
        QStringLiteral(u"Ref.no. %1 : ผลตอบรับของกรมศุลฯ เป็นผลของข้อมูลที่ส่งไปเมื่อ %2 ไม่ใช่ของข้อมูลที่ส่งไปเมื่อ %3")
            .arg(kX, accepted, before);
    const QString madeBefore = QStringLiteral(u"PDF ของใบขนที่ปรับแล้วและสำเนา XML ของลูกค้า ที่ทำไว้ก่อนหน้านี้");
    EXPECT_EQ(all.contains(notice), GetParam().moved) << all.toStdString();
    EXPECT_EQ(all.contains(madeBefore), GetParam().moved) << all.toStdString();
    if (GetParam().moved) {
        // Told once, whole, in one box.
        EXPECT_EQ(boxes.filter(notice).size(), 1) << all.toStdString();
        EXPECT_TRUE(boxes.filter(notice).value(0).contains(madeBefore)) << all.toStdString();
        message_shots::Save(QStringLiteral("files-follow-on-the-road"), boxes.filter(notice),
                            mb::OKOnly | mb::Information);
    }
    EXPECT_EQ(own().Query(QStringLiteral("select count(*) from RESPONSE_DUE")).Field(0).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Roads, FilesFollowOnEveryRoad,
                         testing::Values(FilesCase{"SchemaError_Moved", FilesRoad::SchemaError, true},
                                         FilesCase{"SchemaError_NotMoved", FilesRoad::SchemaError, false},
                                         FilesCase{"TheUsersWord_NotMoved", FilesRoad::TheUsersWord, false}),
                         [](const testing::TestParamInfo<FilesCase>& info) { return std::string(info.param.name); });

}  // namespace
