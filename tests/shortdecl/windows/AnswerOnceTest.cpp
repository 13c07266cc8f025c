// An answer counts once, for the document it can answer. On the demo (DEMO000000001 sent with its
// line 2 at the stored weight, then edited to 6,111 and queued again), answer files are put into
// the VAN's inbound folder and Send/Receive pressed after each: an answer delivered again moves
// nothing; a schema-error rejection recorded in the XML error viewer answers the document it
// rejects; a declaration sent before the figures of documents were kept gets its document at the
// structure upgrade; an answer that cannot be told from that of another document awaiting (one sent
// before figures were kept, or sent again while the first waited) writes nothing back and leaves the
// declaration waiting for the answer that settles it; no
// clock, zone or stamp form keeps an acceptance from the only document awaiting one, and the
// grouping of answers into readings changes nothing.
#include "shortdecl/windows/HandOverFixture.h"

#include "paperless/windows/frmViewError.h"
#include "platform/Clock.h"
#include "schema/DemoData.h"
#include "schema/EmbeddedSchema.h"
#include "schema/UpgradeRun.h"
#include "support/LandedStructure.h"
#include "support/ResponseDocuments.h"

#include <optional>
#include <time.h>

namespace {

namespace mb = platform::mb;
using namespace handover_test;

// The test's clock stands still at 10:30:15 (documents are handed over then unless a test moves it).
const QString kFirstAnswered = QStringLiteral("2026-12-12T11:00:00");
const QString kSecondAnswered = QStringLiteral("2026-12-12T12:30:00");

class AnswerOnce : public AnswersOnTheDemo {
protected:
    // B edits line 2 to 6,111 (or weight), saves and queues it again.
    void editAndQueue(double weight = kEditedWeight)
    {
        editInB();
        if (HasFatalFailure())
            return;
        editor->arShortDet[kEditedLine - 1][shortdecl::kWeight] = weight;
        prompter->clear();
        prompter->answer(mb::OK);   // the lines left as they were are named first
        prompter->answer(mb::Yes);  // queued again
        editor->SSCommand2_Click();
        ASSERT_EQ(storedWeight(), weight);
        ASSERT_EQ(status(), QStringLiteral("O")) << told().toStdString();
        editor.reset();
    }
    int responses()
    {
        return own().Query(QStringLiteral("select count(*) from response where REFNO=?"), {kX}).Field(0).toInt();
    }
    // What a program that kept no figures of documents leaves of a sent declaration.
    void forgetTheKeptFigures()
    {
        own().Execute(QStringLiteral("delete from SENT_DOC_DET"));
        own().Execute(QStringLiteral("delete from SENT_DOC"));
        own().Execute(QStringLiteral("update consedi set version=4.047"));
    }
    void upgrade()
    {
        prompter->clear();
        prompter->answer(mb::Yes);
        UpgradeRun::mnuUpdDB_Click();
        ASSERT_EQ(prompter->lastText(), UpgradeRun::DoneText()) << told().toStdString();
    }
};

// ---------------------------------------------------------------------------- delivered again

enum class Again { FirstAcceptance, FirstAcceptanceThenSecondRejection, FirstRejection };

class AnswerDeliveredAgain : public AnswerOnce, public testing::WithParamInterface<Again> {};

TEST_P(AnswerDeliveredAgain, MovesNothing)
{
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    editAndQueue();
    if (HasFatalFailure())
        return;
    sendReceive();
    ASSERT_EQ(sentDocuments().size(), 2);
    ASSERT_EQ(status(), QStringLiteral("W"));

    // Both documents await: the first answer may be either's and writes nothing back.
    const bool accepted = GetParam() != Again::FirstRejection;
    const double firstWrittenBack = exportWeight;
    for (int copy = 1; copy <= 2; ++copy) {
        SCOPED_TRACE(copy);
        answer(accepted, 1, kFirstAnswered);
        sendReceive();
        EXPECT_EQ(status(), QStringLiteral("W")) << "the second document waits for its own answer";
        EXPECT_EQ(writtenBackWeight(), firstWrittenBack) << "customs never answered the second document";
        // Held: neither document's yet.
        EXPECT_TRUE(platform::IsNull(answerOf(1)));
        EXPECT_TRUE(platform::IsNull(answerOf(2)));
        EXPECT_EQ(responses(), copy) << "each copy leaves its response row";
    }
    EXPECT_TRUE(told().contains(QStringLiteral(u"ได้รับซ้ำกับที่บันทึกไว้แล้ว"))) << told().toStdString();

    if (GetParam() != Again::FirstAcceptanceThenSecondRejection)
        return;
    answer(false, 2, kSecondAnswered);
    sendReceive();
    // The next answer settles both in order: the first document's acceptance writes back its figures
    // and stands against the rejection of the second.
    EXPECT_EQ(status(), QStringLiteral("A"));
    EXPECT_EQ(answerOf(2).toString(), QStringLiteral("SDCR"));
    EXPECT_EQ(writtenBackWeight(), sentWeight);
}

INSTANTIATE_TEST_SUITE_P(Answers, AnswerDeliveredAgain,
                         testing::Values(Again::FirstAcceptance, Again::FirstAcceptanceThenSecondRejection,
                                         Again::FirstRejection),
                         [](const testing::TestParamInfo<Again>& info) {
                             switch (info.param) {
                             case Again::FirstAcceptance: return "FirstAcceptance";
                             case Again::FirstAcceptanceThenSecondRejection:
                                 return "FirstAcceptanceThenSecondRejection";
                             case Again::FirstRejection: return "FirstRejection";
                             }
                             return "";
                         });

// ---------------------------------------------------------------------------- schema error

TEST_F(AnswerOnce, ASchemaErrorRecordedInTheErrorViewerRejectsTheDocumentSent)
{
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    arrives(QStringLiteral("SchemaError.txt"),
            "<Errors><DocumentDetails><ReferenceNo>" + kX.toLatin1()
                + "</ReferenceNo><ErrorDescription>cvc-complex-type.2.4.a: Invalid content</ErrorDescription>"
                  "<ErrorDate>2026-12-12 11:00:00</ErrorDate></DocumentDetails></Errors>");
    {
        frmViewError viewer;
        viewer.SetFolder(demo + QStringLiteral("/van/in"));
        viewer.File1_Click(QStringLiteral("SchemaError.txt"));
        prompter->clear();
        prompter->answer(mb::Yes);
        viewer.Command1_Click();
    }
    ASSERT_EQ(status(), QStringLiteral("E")) << told().toStdString();
    EXPECT_EQ(answerOf(1).toString(), QStringLiteral("SDCR"));

    // Corrected and queued again, the second document goes and is accepted.
    own().Execute(QStringLiteral("update short_det set WEIGHT=? where TRANSNO=? and DECLINE=?"),
                  {kEditedWeight, kX, kEditedLine});
    own().Execute(QStringLiteral("update short_hdr set STATUS='O' where TRANSNO=?"), {kX});
    sendReceive();
    ASSERT_EQ(kept(), 2);
    ASSERT_EQ(status(), QStringLiteral("W"));
    answer(true, 2, kSecondAnswered);
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A"));
    EXPECT_EQ(answerOf(1).toString(), QStringLiteral("SDCR")) << "the rejected document stays rejected";
    EXPECT_EQ(answerOf(2).toString(), QStringLiteral("SDCA"));
    EXPECT_EQ(writtenBackWeight(), kEditedWeight);
}

// ---------------------------------------------------------------------------- sent before figures were kept

enum class InFlight { EditedAndSentAfter, EditedAndQueuedAfter, EditedAndQueuedBefore, EditedAndQueuedBeforeThenSent };

class InFlightAtTheUpgrade : public AnswerOnce, public testing::WithParamInterface<InFlight> {
protected:
    std::optional<QStringList> listReadBefore;  // of a Send/Receive that read its list before X was queued again
};

TEST_P(InFlightAtTheUpgrade, TheFirstAnswerIsThatOfTheFiguresSentFirst)
{
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    forgetTheKeptFigures();
    const InFlight flight = GetParam();
    const bool queuedBefore =
        flight == InFlight::EditedAndQueuedBefore || flight == InFlight::EditedAndQueuedBeforeThenSent;
    if (queuedBefore) {
        if (flight == InFlight::EditedAndQueuedBefore)
            listReadBefore = queuedNow();
        editAndQueue();
        if (HasFatalFailure())
            return;
        upgrade();
        EXPECT_EQ(kept(), 0) << "the figures that went are not known any more";
    } else {
        upgrade();
        EXPECT_EQ(kept(), 1);
        // A Send/Receive that read its list before the queueing reads the answer without sending X
        // again.
        if (flight == InFlight::EditedAndQueuedAfter)
            listReadBefore = queuedNow();
        editAndQueue();
    }
    if (HasFatalFailure())
        return;
    // The customer takes the amended declaration's PDF and the XML copy.
    const QString xmlFolder = demo + QStringLiteral("/xmlcopy");
    customerTakesCopies(xmlFolder);
    if (!listReadBefore) {
        // The next document goes an hour after the first answer was made.
        platform::Clock::set(QDateTime(QDate(2026, 12, 12), QTime(12, 0)));
        sendReceive();
        ASSERT_EQ(status(), QStringLiteral("W"));
    }

    answer(true, 1, kFirstAnswered);
    prompter->clear();
    if (listReadBefore)
        sendReceiveListReadBefore(*listReadBefore);
    else
        openSendWindow()->SSCommand2_Click();
    switch (flight) {
    case InFlight::EditedAndSentAfter:
        // Both documents await: the answer may be either's and writes nothing back.
        EXPECT_EQ(status(), QStringLiteral("W"));
        EXPECT_EQ(writtenBackWeight(), exportWeight);
        EXPECT_TRUE(told().contains(QStringLiteral(u"อาจเป็นผลของ"))) << told().toStdString();
        break;
    case InFlight::EditedAndQueuedAfter:
        // Customs accepted what went: the declaration is accepted and what was queued never goes.
        EXPECT_EQ(status(), QStringLiteral("A"));
        EXPECT_EQ(writtenBackWeight(), sentWeight);
        EXPECT_TRUE(queuedNow().isEmpty());
        return;
    case InFlight::EditedAndQueuedBefore:
        // The figures that went are not known: nothing is written back; the declaration is
        // accepted all the same, and the new figures never go.
        EXPECT_EQ(status(), QStringLiteral("A"));
        EXPECT_EQ(writtenBackWeight(), exportWeight);
        EXPECT_TRUE(queuedNow().isEmpty());
        EXPECT_TRUE(told().contains(QStringLiteral(u"ข้อมูลที่ส่งไปก่อนหน้านั้นซึ่งไม่ได้เก็บไว้ แล้ว สถานะจึงเป็นตอบรับ")))
            << told().toStdString();
        // Nothing written back: no amended declaration's PDF or copy claims otherwise.
        EXPECT_TRUE(QDir(demo + QStringLiteral("/pdf")).entryList({QStringLiteral("*.PDF")}, QDir::Files).isEmpty());
        EXPECT_TRUE(QDir(xmlFolder).entryList(QDir::Files).isEmpty());
        return;
    case InFlight::EditedAndQueuedBeforeThenSent:
        // The only kept document went after one that went unkept: which of the two it answers
        // cannot be told. Held between the two, it writes nothing back and leaves the
        // declaration waiting; the next answer settles it.
        EXPECT_EQ(status(), QStringLiteral("W"));
        EXPECT_EQ(writtenBackWeight(), exportWeight);
        EXPECT_TRUE(platform::IsNull(answerOf(2)));
        EXPECT_TRUE(told().contains(QStringLiteral(u"อาจเป็นผลของข้อมูลที่ส่งไปก่อนหน้านั้นซึ่งไม่ได้เก็บไว้")))
            << told().toStdString();
        EXPECT_FALSE(told().contains(QStringLiteral(u"แล้วส่งข้อมูลไปอีกครั้ง"))) << told().toStdString();
        break;
    }
    EXPECT_EQ(responses(), 1);

    answer(true, 2, kSecondAnswered);
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A"));
    EXPECT_EQ(writtenBackWeight(), kEditedWeight);
}

INSTANTIATE_TEST_SUITE_P(Upgrade, InFlightAtTheUpgrade,
                         testing::Values(InFlight::EditedAndSentAfter, InFlight::EditedAndQueuedAfter,
                                         InFlight::EditedAndQueuedBefore, InFlight::EditedAndQueuedBeforeThenSent),
                         [](const testing::TestParamInfo<InFlight>& info) {
                             switch (info.param) {
                             case InFlight::EditedAndSentAfter: return "EditedAndSentAfter";
                             case InFlight::EditedAndQueuedAfter: return "EditedAndQueuedAfter";
                             case InFlight::EditedAndQueuedBefore: return "EditedAndQueuedBefore";
                             case InFlight::EditedAndQueuedBeforeThenSent: return "EditedAndQueuedBeforeThenSent";
                             }
                             return "";
                         });

// ---------------------------------------------------------------------------- whatever the clocks

// The document goes at 10:30:15 Thai time (03:30:15 UTC) and customs accepts it at 10:32; the
// workstation that hands it over shows its own clock, in its own zone, and keeps it so.
enum class StampForm { Local, WithOffset, Utc };

struct ClockCase {
    const char* name;
    const char* zone;  // the workstation's zone (TZ)
    QTime shows;       // what its clock shows at the hand-over of 10:30:15
    StampForm form;    // how customs' time stamps are written
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

// Customs' time stamp of a moment of Thai time on 12 December 2026, in the case's form.
QString StampOf(StampForm form, QTime thai)
{
    const QString day = QStringLiteral("2026-12-12T");
    switch (form) {
    case StampForm::Local: return day + thai.toString(QStringLiteral("HH:mm:ss"));
    case StampForm::WithOffset: return day + thai.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("+07:00");
    case StampForm::Utc: return day + thai.addSecs(-7 * 3600).toString(QStringLiteral("HH:mm:ss")) + QLatin1Char('Z');
    }
    return QString();
}

class AcceptedWhateverTheClocks : public AnswerOnce, public testing::WithParamInterface<ClockCase> {
protected:
    void SetUp() override
    {
        mZone = qgetenv("TZ");
        mHadZone = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", GetParam().zone);
        tzset();
        AnswerOnce::SetUp();
    }
    void TearDown() override
    {
        AnswerOnce::TearDown();
        if (mHadZone)
            qputenv("TZ", mZone);
        else
            qunsetenv("TZ");
        tzset();
    }
    // The workstation's clock at a moment of Thai time: off by as much as at the first hand-over.
    void clockAt(QTime thai)
    {
        const qint64 off = QTime(10, 30, 15).secsTo(GetParam().shows);
        platform::Clock::set(QDateTime(QDate(2026, 12, 12), thai.addSecs(int(off))));
    }
    QString stamp(QTime thai) const { return StampOf(GetParam().form, thai); }
    QByteArray mZone;
    bool mHadZone = false;
};

TEST_P(AcceptedWhateverTheClocks, TheAcceptanceAppliesToTheOnlyDocument)
{
    clockAt(QTime(10, 30, 15));
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    answer(true, 1, stamp(QTime(10, 32)));
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(answerOf(1).toString(), QStringLiteral("SDCA"));
    EXPECT_EQ(writtenBackWeight(), sentWeight);
    EXPECT_FALSE(told().contains(QStringLiteral(u"ก่อนส่งข้อมูลเมื่อ"))) << told().toStdString();
}

// The clock stays as it is through a rejection and the next send. Customs rejects the first
// document two minutes after it went (and sends a second rejection of it, made a minute later,
// that the VAN delivers only after the next answer), accepts the corrected one two minutes after
// it went: the declaration ends accepted with that document's figures, the late rejection of the
// first moves nothing, no answer is doubted or asks for the declaration again, and nothing more
// goes.
TEST_P(AcceptedWhateverTheClocks, ARejectionThenTheNextDocumentsAcceptanceEndAccepted)
{
    core::state().bZODProj = true;
    clockAt(QTime(10, 30, 15));
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    answer(false, 1, stamp(QTime(10, 32)));
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("E")) << told().toStdString();

    clockAt(QTime(10, 50, 15));
    editAndQueue();
    if (HasFatalFailure())
        return;
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    ASSERT_EQ(kept(), 2);
    answer(true, 2, stamp(QTime(10, 52)));
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(answerOf(2).toString(), QStringLiteral("SDCA"));
    EXPECT_EQ(writtenBackWeight(), kEditedWeight);

    clockAt(QTime(10, 55, 15));
    arrives(QStringLiteral("ebxml_SHORTDCLRES_%1_SDCR_late.xml").arg(kX),
            testing_support::RejectionDocument(kX, stamp(QTime(10, 33))));
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), kEditedWeight);
    EXPECT_EQ(responses(), 3);
    // One activity row for each answer of the document that was the last gone when it was read: the
    // late rejection came while the second document awaited, second of customs' answers by their
    // stamps, and tells its row as reading every answer at once in customs' order does.
    QStringList rows = activity();
    rows.sort();
    EXPECT_EQ(rows, QStringList({QStringLiteral("9801"), QStringLiteral("9801"), QStringLiteral("9809")}));

    EXPECT_FALSE(told().contains(QStringLiteral(u"ก่อนส่งข้อมูลเมื่อ"))) << told().toStdString();
    EXPECT_FALSE(told().contains(QStringLiteral(u"ส่งข้อมูลไปอีกครั้ง"))) << told().toStdString();
    sendReceive();
    EXPECT_EQ(kept(), 2) << "nothing more goes";
    EXPECT_EQ(sentDocuments().size(), 2);
    EXPECT_EQ(status(), QStringLiteral("A"));
}

const char* const kThai = "<+07>-7";
INSTANTIATE_TEST_SUITE_P(
    Clocks, AcceptedWhateverTheClocks,
    testing::Values(ClockCase{"ClockFifteenMinutesFast", kThai, QTime(10, 45, 15), StampForm::Local},
                    ClockCase{"ClockFifteenMinutesSlow", kThai, QTime(10, 15, 15), StampForm::Local},
                    ClockCase{"StampWithItsOffset", kThai, QTime(10, 45, 15), StampForm::WithOffset},
                    ClockCase{"StampInUtc", kThai, QTime(10, 45, 15), StampForm::Utc},
                    // A workstation set to UTC whose clock was put to Thai time by hand.
                    ClockCase{"WorkstationInUtcCustomsInThaiTime", "UTC0", QTime(10, 30, 15), StampForm::WithOffset}),
    [](const testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------- two documents awaiting

// X goes, its figures are then forgotten (a program that kept none), it is edited and queued again
// and the structure upgraded: the document that went is not kept. The corrected one goes from a
// clock 15 minutes fast, and customs answers two minutes after: no clock tells which of the two
// documents awaiting it answers, so the first answer may be either one's. It never shows an acceptance as a
// rejection, writes nothing back, asks for no second send and leaves the declaration waiting; the
// next answer is the kept document's and settles it.
struct BothAwaitCase {
    const char* name;
    bool firstAccepted;
    bool secondAccepted;
};

void PrintTo(const BothAwaitCase& c, std::ostream* os) { *os << c.name; }

class TwoDocumentsAwaiting : public AnswerOnce, public testing::WithParamInterface<BothAwaitCase> {};

TEST_P(TwoDocumentsAwaiting, ClocksThatDisagreeNeitherRejectNorAskAgain)
{
    core::state().bZODProj = true;
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    forgetTheKeptFigures();
    editAndQueue();
    if (HasFatalFailure())
        return;
    upgrade();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(kept(), 0);
    platform::Clock::set(QDateTime(QDate(2026, 12, 12), QTime(11, 5, 15)));  // 10:50:15, 15 minutes fast
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    ASSERT_EQ(kept(), 1);

    answer(GetParam().firstAccepted, 1, QStringLiteral("2026-12-12T10:52:00"));
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), exportWeight);
    EXPECT_EQ(responses(), 1);
    EXPECT_TRUE(activity().isEmpty()) << activity().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(told().contains(QStringLiteral(u"อาจเป็นผลของข้อมูลที่ส่งไปก่อนหน้านั้นซึ่งไม่ได้เก็บไว้"))) << told().toStdString();
    EXPECT_FALSE(told().contains(QStringLiteral(u"แล้วส่งข้อมูลไปอีกครั้ง"))) << told().toStdString();
    if (GetParam().firstAccepted) {
        EXPECT_TRUE(told().contains(QStringLiteral(u"กรุณาอย่าส่งข้อมูลไปอีกครั้ง"))) << told().toStdString();
    }

    const bool accepted = GetParam().secondAccepted;
    answer(accepted, 2, QStringLiteral("2026-12-12T10:53:00"));
    sendReceive();
    // Customs' acceptance of the first document stands against its rejection of the second; the
    // first document's figures were not kept, so none are written back for it.
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), accepted ? kEditedWeight : exportWeight);
    EXPECT_EQ(activity(), QStringList({QStringLiteral("9809")}));
    EXPECT_EQ(sentDocuments().size(), 2) << "nothing more went";
}

INSTANTIATE_TEST_SUITE_P(Clocks, TwoDocumentsAwaiting,
                         testing::Values(BothAwaitCase{"AcceptedThenAccepted", true, true},
                                         BothAwaitCase{"RejectedThenAccepted", false, true},
                                         BothAwaitCase{"AcceptedThenRejected", true, false}),
                         [](const testing::TestParamInfo<BothAwaitCase>& info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------- one moment, two answers

// Customs' rejection and acceptance of the only document carry one time stamp: the acceptance
// stands, read in one reading (one file holding both, in either order) or in two, in either order.
enum class Grouping {
    OneFileAcceptanceFirst,
    OneFileRejectionFirst,
    TwoReadingsRejectionFirst,
    TwoReadingsAcceptanceFirst
};

class OneMomentTwoAnswers : public AnswerOnce, public testing::WithParamInterface<Grouping> {
protected:
    // One response file holding an acceptance and a rejection of X, made at stamp.
    QByteArray bothInOneFile(bool acceptanceFirst, const QString& stamp)
    {
        const QByteArray accept = "\t<DocumentControl>\r\n\t\t<ReferenceNumber>" + kX.toLatin1()
                                  + "</ReferenceNumber>\r\n\t\t<MessageType>SDCA</MessageType>\r\n\t\t<Timestamp>"
                                  + stamp.toLatin1()
                                  + "</Timestamp>\r\n\t</DocumentControl>\r\n\t<ShortDeclarationAccept>\r\n"
                                    "\t\t<DeclarationNumber>"
                                  + decNo().toLatin1()
                                  + "</DeclarationNumber>\r\n\t\t<Message>SHORT DECLARATION ACCEPTED</Message>\r\n"
                                    "\t</ShortDeclarationAccept>\r\n";
        const QByteArray reject = "\t<DocumentControl>\r\n\t\t<ReferenceNumber>" + kX.toLatin1()
                                  + "</ReferenceNumber>\r\n\t\t<MessageType>SDCR</MessageType>\r\n"
                                    "\t\t<ResponseDetail>\r\n\t\t\t<ShortDeclarationReject>\r\n\t\t\t\t<Timestamp>"
                                  + stamp.toLatin1()
                                  + "</Timestamp>\r\n\t\t\t\t<ErrorCode>SD0001</ErrorCode>\r\n"
                                    "\t\t\t</ShortDeclarationReject>\r\n\t\t</ResponseDetail>\r\n"
                                    "\t</DocumentControl>\r\n";
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ShortDeclarationResponse>\r\n"
               + (acceptanceFirst ? accept + reject : reject + accept) + "</ShortDeclarationResponse>\r\n";
    }
};

TEST_P(OneMomentTwoAnswers, EndAcceptedWhateverTheGrouping)
{
    core::state().bZODProj = true;
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    const QString stamp = QStringLiteral("2026-12-12T10:32:00");
    switch (GetParam()) {
    case Grouping::OneFileAcceptanceFirst:
    case Grouping::OneFileRejectionFirst:
        arrives(QStringLiteral("ebxml_SHORTDCLRES_%1_SDCA_1.xml").arg(kX),
                bothInOneFile(GetParam() == Grouping::OneFileAcceptanceFirst, stamp));
        sendReceive();
        break;
    case Grouping::TwoReadingsRejectionFirst:
    case Grouping::TwoReadingsAcceptanceFirst: {
        const bool first = GetParam() == Grouping::TwoReadingsAcceptanceFirst;
        answer(first, 1, stamp);
        sendReceive();
        answer(!first, 1, stamp);
        sendReceive();
        break;
    }
    }
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(answerOf(1).toString(), QStringLiteral("SDCA"));
    EXPECT_EQ(writtenBackWeight(), sentWeight);
    EXPECT_EQ(responses(), 2);
    // Each answer tells its activity row once, whatever the grouping, in the order read: a rejection
    // read after its acceptance was told comes after it.
    QStringList rows = activity();
    const bool acceptanceReadFirst =
        GetParam() == Grouping::TwoReadingsAcceptanceFirst || GetParam() == Grouping::OneFileAcceptanceFirst;
    EXPECT_EQ(rows, acceptanceReadFirst ? QStringList({QStringLiteral("9809"), QStringLiteral("9801")})
                                        : QStringList({QStringLiteral("9801"), QStringLiteral("9809")}))
        << rows.join(QLatin1Char(' ')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Answers, OneMomentTwoAnswers,
                         testing::Values(Grouping::OneFileAcceptanceFirst, Grouping::OneFileRejectionFirst,
                                         Grouping::TwoReadingsRejectionFirst, Grouping::TwoReadingsAcceptanceFirst),
                         [](const testing::TestParamInfo<Grouping>& info) {
                             switch (info.param) {
                             case Grouping::OneFileAcceptanceFirst: return "OneFileAcceptanceFirst";
                             case Grouping::OneFileRejectionFirst: return "OneFileRejectionFirst";
                             case Grouping::TwoReadingsRejectionFirst: return "TwoReadingsRejectionFirst";
                             case Grouping::TwoReadingsAcceptanceFirst: return "TwoReadingsAcceptanceFirst";
                             }
                             return "";
                         });

// Sent with a clock 15 minutes fast and accepted; the clock put right, edited, queued, sent and
// accepted twice more: every acceptance writes back the figures of the document it answers, and
// the declaration ends accepted with the last one's.
TEST_F(AnswerOnce, ThreeSendsFromAClockPutRightEndAcceptedWithTheLastFigures)
{
    constexpr double kThirdWeight = 6222;
    platform::Clock::set(QDateTime(QDate(2026, 12, 12), QTime(10, 45, 15)));
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    answer(true, 1, QStringLiteral("2026-12-12T10:32:00"));
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), sentWeight);

    const struct {
        QTime sent;
        double weight;
        const char* stamp;
    } sends[] = {{QTime(11, 0), kEditedWeight, "2026-12-12T11:02:00"},
                 {QTime(11, 30), kThirdWeight, "2026-12-12T11:32:00"}};
    int n = 1;
    for (const auto& next : sends) {
        SCOPED_TRACE(++n);
        platform::Clock::set(QDateTime(QDate(2026, 12, 12), next.sent));
        editAndQueue(next.weight);
        if (HasFatalFailure())
            return;
        sendReceive();
        // Customs' acceptance is final: the document sent since leaves the declaration accepted.
        ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
        answer(true, n, QString::fromLatin1(next.stamp));
        sendReceive();
        EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
        EXPECT_EQ(answerOf(n).toString(), QStringLiteral("SDCA"));
        EXPECT_EQ(writtenBackWeight(), next.weight);
    }
    EXPECT_EQ(kept(), 3);
}

// A rejection recorded by a program that kept no answer stamps, delivered again after the next
// document's acceptance kept its stamp, is a repeat: the declaration stays accepted.
TEST_F(AnswerOnce, AnAnswerRecordedBeforeStampsWereKeptStaysARepeat)
{
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    answer(false, 1, kFirstAnswered);
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("E")) << told().toStdString();
    own().Execute(QStringLiteral("update SENT_DOC set ANSWERSTAMP=null where TRANSNO=?"), {kX});

    // Corrected and queued again, the second document goes at 11:05 and is accepted.
    own().Execute(QStringLiteral("update short_det set WEIGHT=? where TRANSNO=? and DECLINE=?"),
                  {kEditedWeight, kX, kEditedLine});
    own().Execute(QStringLiteral("update short_hdr set STATUS='O' where TRANSNO=?"), {kX});
    platform::Clock::set(QDateTime(QDate(2026, 12, 12), QTime(11, 5)));
    sendReceive();
    ASSERT_EQ(kept(), 2);
    answer(true, 2, QStringLiteral("2026-12-12T11:20:00.500"));
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();

    answer(false, 1, kFirstAnswered);
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(answerOf(2).toString(), QStringLiteral("SDCA"));
    EXPECT_EQ(writtenBackWeight(), kEditedWeight);
    EXPECT_TRUE(told().contains(QStringLiteral(u"ได้รับซ้ำกับที่บันทึกไว้แล้ว"))) << told().toStdString();
}

// ---------------------------------------------------------------------------- an upgraded demo

// The demo's own database in the structure 4.048 was released with first (a kept document has no
// state), as every site that ran that program has it: upgraded, its declaration is sent and the
// acceptance read, with the figures the document carried written back.
class AnswerOnALandedDemo : public AnswerOnce {
protected:
    void madeDemo(const QString& folder) override
    {
        testing_support::RemakeInLandedStructure(EmbeddedSchema::DatabaseFile(folder, DemoData::kOwnName),
                                                 QStringLiteral("4.048-6a434ba"), QStringLiteral("own"));
    }
};

TEST_F(AnswerOnALandedDemo, UpgradedItReadsTheAcceptance)
{
    ASSERT_FALSE(own().HasColumn(QStringLiteral("SENT_DOC"), QStringLiteral("STATE")));
    ASSERT_EQ(own().Query(QStringLiteral("select version from consedi")).Field(0).toDouble(), 4.048);
    upgrade();
    if (HasFatalFailure())
        return;
    own().Execute(QStringLiteral("update short_det set WEIGHT=? where TRANSNO=? and DECLINE=?"),
                  {kEditedWeight, kX, kEditedLine});
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();

    answer(true, 1, kFirstAnswered);
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(answerOf(1).toString(), QStringLiteral("SDCA"));
    EXPECT_EQ(writtenBackWeight(), kEditedWeight);
    EXPECT_EQ(responses(), 1);
    EXPECT_EQ(QDir(demo + QStringLiteral("/van/in")).entryList(QDir::Files), QStringList());
}

}  // namespace
