// The user's word says which document one answer is of, and nothing more: every held answer settles
// once it is answered truly, a true word is asked once and undoes no other, and what the question
// says follows is what follows. On the demo (DEMO000000001, line 2 at the stored weight as first
// sent, 6,111 as corrected), documents put back into the Outbox and sent again; customs' answers
// come in files whose names carry no second, their stamps naming the day alone (or their second).
#include "shortdecl/windows/HandOverFixture.h"

#include "decl/HandOver.h"
#include "decl/SentDocuments.h"
#include "platform/Clock.h"
#include "support/ResponseDocuments.h"

#include <QPushButton>

namespace {

namespace mb = platform::mb;
using namespace handover_test;

const QString kDay = QStringLiteral("2026-12-12");

class TrueWords : public AnswersWithCopies {
protected:
    qsizetype pdfs()
    {
        return QDir(demo + QStringLiteral("/pdf")).entryList({QStringLiteral("*.PDF")}, QDir::Files).size();
    }
    qsizetype xmlCopies() { return QDir(xmlFolder).entryList(QDir::Files).size(); }
    // The next document sent at `at` (put back into the Outbox from the status it stands in first,
    // where one went before).
    void sentAt(const QTime& at, bool corrected = false)
    {
        const QString before = status();
        if (!sentDocuments().isEmpty() || before != QStringLiteral("O")) {
            ASSERT_TRUE(shortdecl::HandOver::SetStatus(own(), kX, before, shortdecl::Status::Outbox).changed())
                << before.toStdString();
        }
        if (corrected)
            correctTheWeight();
        platform::Clock::set(QDateTime(QDate(2026, 12, 12), at));
        const qsizetype went = sentDocuments().size();
        sendReceive();
        ASSERT_EQ(sentDocuments().size(), went + 1) << told().toStdString();
    }
    // The weight of line 2 that document seq carried.
    double weightOf(int seq)
    {
        return own()
            .Query(QStringLiteral("select WEIGHT from SENT_DOC_DET where TRANSNO=? and SEQ=? and DECLINE=?"),
                   {kX, seq, kEditedLine})
            .Field(0)
            .toDouble();
    }
    // The line of what the question said the answer given does ("เมื่อกด Yes : …").
    static QString followsOf(const QString& question, const QString& button)
    {
        const QString head = QStringLiteral(u"เมื่อกด %1 : ").arg(button);
        const qsizetype at = question.indexOf(head);
        if (at < 0)
            return QString();
        const qsizetype end = question.indexOf(QLatin1Char('\n'), at);
        return question.mid(at + head.size(), end < 0 ? -1 : end - at - head.size()).trimmed();
    }
    // What was said to follow, against the state after: the status and the figures written back.
    void followsAsSaid(const QString& follows, const QString& statusBefore, double weightBefore)
    {
        SCOPED_TRACE(follows.toStdString());
        ASSERT_FALSE(follows.isEmpty()) << told().toStdString();
        const QString now = status();
        const auto named = [](const QString& letter) {
            return letter == QStringLiteral("A")   ? QStringLiteral(u"ตอบรับ (A)")
                   : letter == QStringLiteral("E") ? QStringLiteral(u"ปฏิเสธ (E)")
                   : letter == QStringLiteral("W") ? QStringLiteral(u"รอผลจากกรมศุลฯ")
                                                   : letter;
        };
        if (now == statusBefore) {
            EXPECT_TRUE(follows.contains(QStringLiteral(u"สถานะไม่เปลี่ยน"))
                        || follows.contains(QStringLiteral(u"สถานะยังเป็น") + named(now)))
                << now.toStdString();
        } else {
            EXPECT_TRUE(follows.contains(QStringLiteral(u"สถานะเปลี่ยนเป็น") + named(now))) << now.toStdString();
        }
        const double weight = writtenBackWeight();
        if (follows.contains(QStringLiteral(u"ใบขนขาออกถูกปรับตามตัวเลขของ"))) {
            int seq = 0;
            for (int s = 1; s <= sentDocuments().size(); ++s)
                if (follows.contains(QStringLiteral(u"ใบขนขาออกถูกปรับตามตัวเลขของข้อมูลที่ส่งไปเมื่อ ") + handedOf(s)))
                    seq = s;
            ASSERT_NE(seq, 0);
            EXPECT_EQ(weight, weightOf(seq));
        } else {
            EXPECT_EQ(weight, weightBefore);
        }
    }
    // The user's word that the held answer offered is document seq's, given as its question or its
    // window has it; what the question said follows checked against the state after. False when
    // nothing is held.
    bool wordFor(int seq)
    {
        const SentDocuments::Answer held = SentDocuments::HeldAnswer(own(), kX);
        if (held.kind != SentDocuments::Answer::Kind::Held)
            return false;
        int at = -1;
        for (int i = 0; i < held.awaiting.size(); ++i)
            if (held.awaiting.at(i).seq == seq)
                at = i;
        EXPECT_GE(at, 0) << "the true document is offered";
        if (at < 0)
            return false;
        QList<int> answers;
        if (held.awaiting.size() == 2) {
            answers << (at == 1 ? mb::Yes : mb::No);
        } else {
            for (int i = 0; i < at; ++i)
                answers << mb::No;
            answers << mb::Yes;
        }
        answerTheChoice(answers);
        choiceFollows.clear();
        std::unique_ptr<frmSend> window = openSendWindow();
        QPushButton* button = heldButton(*window);
        EXPECT_NE(button, nullptr) << "the held answer is offered on its row";
        if (!button)
            return false;
        const QString statusBefore = status();
        const double weightBefore = writtenBackWeight();
        prompter->clear();
        for (const int answer : answers)
            prompter->answer(answer);
        button->click();
        ++words;
        const QString question = prompter->prompts.isEmpty() ? QString() : prompter->prompts.first().text;
        const QString follows = held.awaiting.size() == 2
                                    ? followsOf(question, at == 1 ? QStringLiteral("Yes") : QStringLiteral("No"))
                                    : choiceFollows;
        followsAsSaid(follows, statusBefore, weightBefore);
        return true;
    }
    // Every answer held now answered truly (`truth`: the document of an answer by its message type and
    // stamp), each held answer asked once.
    void everyHeldAnswered(const std::function<int(const SentDocuments::Answer&)>& truth)
    {
        QSet<QString> asked;
        for (int guard = 0; guard < 20; ++guard) {
            const SentDocuments::Answer held = SentDocuments::HeldAnswer(own(), kX);
            if (held.kind != SentDocuments::Answer::Kind::Held)
                return;
            const QString which = held.doc.answer + QLatin1Char('|') + held.doc.answerStamp;
            ASSERT_FALSE(asked.contains(which)) << "asked again: " << which.toStdString() << "\n"
                                                << told().toStdString();
            asked.insert(which);
            ASSERT_TRUE(wordFor(truth(held)));
        }
        FAIL() << "the questions never end";
    }
    // At the end: accepted with the figures of document `accepted`, one PDF and one copy for each
    // acceptance customs made (`acceptances`), nothing held, nothing asked when the send window opens
    // again.
    void endsAccepted(int accepted, int acceptances = 1)
    {
        EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
        EXPECT_EQ(writtenBackWeight(), weightOf(accepted));
        EXPECT_EQ(pdfs(), acceptances);
        EXPECT_EQ(xmlCopies(), acceptances);
        EXPECT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::None);
        EXPECT_FALSE(placeHeldAnswer({mb::Yes})) << "nothing is asked again";
    }
    // Document 1 sent and accepted (day alone): A; document 2, corrected, sent and accepted (day
    // alone), read.
    void twoAcceptancesOfTheDay()
    {
        ASSERT_NO_FATAL_FAILURE(sentAt(QTime(10, 31, 15)));
        answer(true, 1, kDay);
        sendReceive();
        ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
        ASSERT_NO_FATAL_FAILURE(sentAt(QTime(10, 33, 15), true));
        answer(true, 2, kDay);
        sendReceive();
    }
    int words = 0;
};

// Day-alone stamps: customs' acceptance of document 1, held and placed on it (A with its figures);
// customs' rejection of document 2 (a duplicate), placed on it. Document 1 keeps customs' acceptance.
TEST_F(TrueWords, DayAloneAcceptanceThenDuplicateRejection)
{
    ASSERT_NO_FATAL_FAILURE(sentAt(QTime(10, 31, 15)));
    ASSERT_NO_FATAL_FAILURE(sentAt(QTime(10, 33, 15), true));
    answer(true, 1, kDay);
    sendReceive();
    ASSERT_NO_FATAL_FAILURE(everyHeldAnswered([](const SentDocuments::Answer&) { return 1; }));
    ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    ASSERT_EQ(writtenBackWeight(), weightOf(1));
    answer(false, 2, kDay);
    sendReceive();
    ASSERT_NO_FATAL_FAILURE(everyHeldAnswered(
        [](const SentDocuments::Answer& held) { return held.doc.answer == QLatin1String("SDCA") ? 1 : 2; }));
    endsAccepted(1);
}

// Every word true: document 1 accepted (day alone); document 2 accepted (day alone, its own answer,
// not the first delivered again); document 3 rejected (to the second). Customs accepted document 2
// (each acceptance made its PDF and copy when it was told).
TEST_F(TrueWords, AllWordsTrueEndAccepted)
{
    ASSERT_NO_FATAL_FAILURE(twoAcceptancesOfTheDay());
    ASSERT_NO_FATAL_FAILURE(everyHeldAnswered([](const SentDocuments::Answer&) { return 2; }));
    ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    ASSERT_EQ(writtenBackWeight(), kEditedWeight);
    ASSERT_NO_FATAL_FAILURE(sentAt(QTime(14, 0, 0)));
    answer(false, 3, QStringLiteral("2026-12-12T15:00:00"));
    sendReceive();
    ASSERT_NO_FATAL_FAILURE(everyHeldAnswered(
        [](const SentDocuments::Answer& held) { return held.doc.answer == QLatin1String("SDCR") ? 3 : 2; }));
    endsAccepted(2, 2);
}

// Customs' acceptance of document 1 stamped to its second and a duplicate rejection of document 2
// stamped with its day alone, read together and both held; each answered truly, the acceptance
// offered first.
TEST_F(TrueWords, AcceptanceWithSecondsAndDayAloneRejection)
{
    ASSERT_NO_FATAL_FAILURE(sentAt(QTime(10, 31, 15)));
    ASSERT_NO_FATAL_FAILURE(sentAt(QTime(10, 33, 15), true));
    answer(true, 1, QStringLiteral("20261212103331"));
    answer(false, 2, kDay);
    sendReceive();
    const SentDocuments::Answer first = SentDocuments::HeldAnswer(own(), kX);
    ASSERT_EQ(first.kind, SentDocuments::Answer::Kind::Held) << told().toStdString();
    EXPECT_EQ(first.doc.answer, QStringLiteral("SDCA")) << "the acceptance is offered first";
    ASSERT_NO_FATAL_FAILURE(everyHeldAnswered(
        [](const SentDocuments::Answer& held) { return held.doc.answer == QLatin1String("SDCA") ? 1 : 2; }));
    endsAccepted(1);
}

// Rejections of one day, each of a document sent again after the one before was rejected, each held
// answer answered truly: the declaration ends rejected by the last, nothing held, however many.
class AnswersOfOneDayEachAWord : public TrueWords, public testing::WithParamInterface<int> {};

TEST_P(AnswersOfOneDayEachAWord, EndAsCustomsAnswered)
{
    const int n = GetParam();
    for (int k = 1; k <= n; ++k) {
        SCOPED_TRACE(k);
        ASSERT_NO_FATAL_FAILURE(sentAt(QTime(9, 0, 0).addSecs(600 * k), k > 1));
        answer(false, k, kDay);
        sendReceive();
        // The answer read now is the last document's (every earlier one has its word).
        ASSERT_NO_FATAL_FAILURE(everyHeldAnswered([k](const SentDocuments::Answer&) { return k; }));
        ASSERT_EQ(status(), QStringLiteral("E")) << told().toStdString();
        ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::None);
        ASSERT_LE(words, k) << "each answer asked once at most";
    }
    EXPECT_FALSE(queuedNow().contains(kX));
}

INSTANTIATE_TEST_SUITE_P(SevenAndTen, AnswersOfOneDayEachAWord, testing::Values(7, 10));

// Stamps of the day alone: customs' acceptance of document 1 read (A with its figures, its PDF and
// copy); document 2 corrected to 6,111 and sent; the acceptance of document 1 delivered again in the
// same file is held, and the user says "later" (document 2's): accepted with 6,111, a second PDF and
// copy. Customs' rejection of document 2 (14:00:00), read next, shows the acceptance was document
// 1's delivered again: the word is told with the rejection that overrules it, every answer left to
// ask is answered truly, and the declaration ends accepted with document 1's figures, which the
// newest copy carries; nothing is asked again.
TEST_F(TrueWords, TheFilesFollowTheAcceptanceDeliveredAgainWhenAWordIsOverruled)
{
    ASSERT_NO_FATAL_FAILURE(sentAt(QTime(10, 31, 15)));
    answer(true, 1, kDay);
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    ASSERT_NO_FATAL_FAILURE(sentAt(QTime(11, 30, 15), true));
    // Customs' acceptance is final: the document sent since leaves the declaration accepted.
    ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    answer(true, 1, kDay);  // delivered again: the same file
    sendReceive();
    const SentDocuments::Answer held = SentDocuments::HeldAnswer(own(), kX);
    ASSERT_EQ(held.kind, SentDocuments::Answer::Kind::Held) << told().toStdString();
    ASSERT_EQ(held.againOf, 1);
    ASSERT_TRUE(wordFor(2));  // "later": wrong
    ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    ASSERT_EQ(writtenBackWeight(), kEditedWeight);
    ASSERT_EQ(pdfs(), 2) << told().toStdString();

    platform::Clock::set(QDateTime(QDate(2026, 12, 12), QTime(14, 30, 0)));
    answer(false, 2, QStringLiteral("2026-12-12T14:00:00"));
    sendReceive();
    // Each answer held answered truly: the acceptance is asked of again (document 1's, delivered again).
    bool acceptanceAskedAgain = false;
    ASSERT_NO_FATAL_FAILURE(everyHeldAnswered([&](const SentDocuments::Answer& held) {
        const bool acceptance = held.doc.answer == QLatin1String("SDCA");
        acceptanceAskedAgain = acceptanceAskedAgain || acceptance;
        return acceptance ? 1 : 2;
    }));
    EXPECT_TRUE(acceptanceAskedAgain) << told().toStdString();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), weightOf(1)) << "the figures customs accepted";
    const QStringList copies = QDir(xmlFolder).entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(copies.isEmpty());
    EXPECT_EQ(weightsIn(xmlFolder + QLatin1Char('/') + copies.last()).value(kEditedLine - 1), weightOf(1))
        << "the newest copy carries them";
    EXPECT_EQ(pdfs(), xmlCopies());
    EXPECT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::None);
    EXPECT_FALSE(placeHeldAnswer({mb::Yes})) << "nothing is asked again";
    EXPECT_EQ(own().Query(QStringLiteral("select count(*) from RESPONSE_DUE")).Field(0).toInt(), 0);

    // The next press changes nothing.
    const qsizetype files = pdfs();
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), weightOf(1));
    EXPECT_EQ(pdfs(), files);
}

// The "again or later" question answered "again" (customs' acceptance of document 1 delivered again):
// document 2 awaits its own answer, the declaration accepted still (customs' acceptance is final), and
// the question said what followed.
TEST_F(TrueWords, AgainSaysWhatFollows)
{
    ASSERT_NO_FATAL_FAILURE(twoAcceptancesOfTheDay());
    const SentDocuments::Answer held = SentDocuments::HeldAnswer(own(), kX);
    ASSERT_EQ(held.kind, SentDocuments::Answer::Kind::Held) << told().toStdString();
    ASSERT_EQ(held.againOf, 1);
    ASSERT_TRUE(wordFor(1));
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::None);
}

// Customs' rejection of document 2, stamped with nothing or with its minute alone, is held between
// documents 1 and 2; the declaration is put back into the Outbox, and the user's true word (document
// 2) leaves it there. Documents 3 and 4 go at the next presses; the same rejection
// delivered again under another file name is that one answer and changes nothing: the declaration
// waits for the answers of documents 3 and 4. Customs' acceptance of document 3 (no stamp), held between the
// two, placed by the user's true word, ends it accepted with document 3's figures.
class RejectedWhileLaterDocumentsAwait : public TrueWords, public testing::WithParamInterface<const char*> {};

TEST_P(RejectedWhileLaterDocumentsAwait, TheDeclarationWaitsForThem)
{
    const QString stamp = QString::fromLatin1(GetParam());
    ASSERT_NO_FATAL_FAILURE(sentAt(QTime(10, 31, 15)));
    ASSERT_NO_FATAL_FAILURE(sentAt(QTime(10, 33, 15), true));
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    platform::Clock::set(QDateTime(QDate(2026, 12, 12), QTime(10, 38, 0)));
    answer(false, 2, stamp);
    sendReceive();
    ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held) << told().toStdString();
    ASSERT_TRUE(shortdecl::HandOver::SetStatus(own(), kX, QStringLiteral("W"), shortdecl::Status::Outbox).changed());
    ASSERT_TRUE(wordFor(2));
    ASSERT_EQ(status(), QStringLiteral("O")) << told().toStdString();

    // Documents 3 and 4 go.
    platform::Clock::set(QDateTime(QDate(2026, 12, 12), QTime(10, 40, 0)));
    sendReceive();
    ASSERT_EQ(sentDocuments().size(), 3) << told().toStdString();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    ASSERT_NO_FATAL_FAILURE(sentAt(QTime(10, 45, 0)));
    ASSERT_EQ(sentDocuments().size(), 4) << told().toStdString();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    EXPECT_TRUE(activity().isEmpty()) << activity().join(u' ').toStdString();

    // The same rejection delivered again under another file name.
    platform::Clock::set(QDateTime(QDate(2026, 12, 12), QTime(10, 50, 0)));
    arrives(QStringLiteral("ebxml_SHORTDCLRES_%1_SDCR_2_again.xml").arg(kX),
            testing_support::RejectionDocument(kX, stamp));
    sendReceive();
    ASSERT_NO_FATAL_FAILURE(everyHeldAnswered([](const SentDocuments::Answer&) { return 2; }));
    EXPECT_EQ(status(), QStringLiteral("W")) << "documents 3 and 4 await their answers\n" << told().toStdString();
    EXPECT_TRUE(activity().isEmpty()) << "one answer, telling nothing: " << activity().join(u' ').toStdString();
    for (int press = 0; press < 2; ++press) {
        sendReceive();
        EXPECT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    }

    // Customs' acceptance of document 3.
    platform::Clock::set(QDateTime(QDate(2026, 12, 12), QTime(11, 0, 0)));
    answer(true, 3, QString());
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("W")) << "held between documents 3 and 4\n" << told().toStdString();
    ASSERT_NO_FATAL_FAILURE(everyHeldAnswered(
        [](const SentDocuments::Answer& held) { return held.doc.answer == QLatin1String("SDCA") ? 3 : 2; }));
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), weightOf(3));
    // The rejection, placed while the declaration stood in the Outbox again, told the export system
    // nothing; the acceptance its row.
    EXPECT_EQ(activity(), QStringList{QStringLiteral("9809")});
    EXPECT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::None);
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Stamps, RejectedWhileLaterDocumentsAwait, testing::Values("", "2026-12-12T10:36"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(*info.param ? "Minute" : "Empty");
                         });

// Customs' rejection of document 1, its stamp empty: E. Put back into the Outbox, document 2 goes;
// the same rejection file delivered again is held, and the user's true word says it is document 1's,
// delivered again. Customs' rejection of document 2, its stamp empty too, in a file whose name carries
// its second or none, may be that one again or document 2's own: it is never told as received again,
// but held and asked; the true word (document 2) ends it rejected, nothing held.
class RejectionAfterOneDeliveredAgain : public TrueWords, public testing::WithParamInterface<const char*> {};

TEST_P(RejectionAfterOneDeliveredAgain, IsWeighedNotSwallowed)
{
    ASSERT_NO_FATAL_FAILURE(sentAt(QTime(10, 31, 15)));
    answer(false, 1, QString());
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("E")) << told().toStdString();
    ASSERT_NO_FATAL_FAILURE(sentAt(QTime(10, 33, 15), true));
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    answer(false, 1, QString());  // delivered again: the same file
    sendReceive();
    const SentDocuments::Answer again = SentDocuments::HeldAnswer(own(), kX);
    ASSERT_EQ(again.kind, SentDocuments::Answer::Kind::Held) << told().toStdString();
    ASSERT_EQ(again.againOf, 1);
    ASSERT_TRUE(wordFor(1));
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::None);

    // Customs' rejection of document 2.
    platform::Clock::set(QDateTime(QDate(2026, 12, 12), QTime(10, 40, 0)));
    arrives(QString::fromLatin1(GetParam()).arg(kX), testing_support::RejectionDocument(kX, QString()));
    sendReceive();
    EXPECT_FALSE(told().contains(QStringLiteral(u"ได้รับซ้ำกับที่บันทึกไว้แล้ว"))) << told().toStdString();
    const SentDocuments::Answer held = SentDocuments::HeldAnswer(own(), kX);
    ASSERT_EQ(held.kind, SentDocuments::Answer::Kind::Held) << "the same answer again or document 2's\n"
                                                            << told().toStdString();
    EXPECT_EQ(held.againOf, 1);
    ASSERT_TRUE(wordFor(2));
    EXPECT_EQ(status(), QStringLiteral("E")) << told().toStdString();
    EXPECT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::None);
    EXPECT_FALSE(placeHeldAnswer({mb::Yes})) << "nothing is asked again";
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("E")) << told().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Names, RejectionAfterOneDeliveredAgain,
                         testing::Values("ebxml_SHORTDCLRES_%1_SDCR_2_R_20261212103456_1.xml",
                                         "ebxml_SHORTDCLRES_%1_SDCR_2.xml"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.index == 0 ? "NameWithItsSecond" : "NameWithoutASecond");
                         });

// Documents 1 to 3 sent; customs' acceptance of document 1, stamped to its second, read after
// document 3 went and placed on it by the user's true word: accepted with its figures. Customs'
// acceptance of document 3, its stamp naming the day alone (or nothing), in a file whose name
// carries no second, may be the first delivered again or document 2's or 3's: never told as received
// again, but held and asked; the true word ends it accepted with document 3's figures.
class AcceptanceOfTheLastAfterOneToTheSecond : public TrueWords, public testing::WithParamInterface<const char*> {};

TEST_P(AcceptanceOfTheLastAfterOneToTheSecond, IsWeighedNotSwallowed)
{
    const QString first = QStringLiteral("2026-12-12T10:31:58");
    ASSERT_NO_FATAL_FAILURE(sentAt(QTime(10, 31, 15)));
    ASSERT_NO_FATAL_FAILURE(sentAt(QTime(10, 33, 15), true));
    ASSERT_NO_FATAL_FAILURE(sentAt(QTime(10, 35, 15)));
    answer(true, 1, first);
    platform::Clock::set(QDateTime(QDate(2026, 12, 12), QTime(10, 40, 0)));
    sendReceive();
    ASSERT_NO_FATAL_FAILURE(everyHeldAnswered([](const SentDocuments::Answer&) { return 1; }));
    ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    ASSERT_EQ(writtenBackWeight(), weightOf(1));

    platform::Clock::set(QDateTime(QDate(2026, 12, 12), QTime(10, 50, 0)));
    answer(true, 3, QString::fromLatin1(GetParam()));
    sendReceive();
    EXPECT_FALSE(told().contains(QStringLiteral(u"ได้รับซ้ำกับที่บันทึกไว้แล้ว"))) << told().toStdString();
    ASSERT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::Held)
        << "the first again or document 2's or 3's\n"
        << told().toStdString();
    ASSERT_NO_FATAL_FAILURE(
        everyHeldAnswered([&](const SentDocuments::Answer& held) { return held.doc.answerStamp == first ? 1 : 3; }));
    endsAccepted(3, 2);
}

INSTANTIATE_TEST_SUITE_P(Stamps, AcceptanceOfTheLastAfterOneToTheSecond, testing::Values("2026-12-12", ""),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(*info.param ? "DayAlone" : "Empty");
                         });

}  // namespace
