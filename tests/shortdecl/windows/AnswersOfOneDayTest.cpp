// Two answers of one day stay two. On the demo (DEMO000000001, line 2 at the stored weight as first
// sent, 6,111 as corrected), customs answers the first document with a stamp that names no second;
// the declaration is put back into the Outbox, corrected and sent again, and customs answers the
// second document with the same stamp form on the same day, in a file of its own with the same fixed
// message. Where the files' names carry customs' second, the second answer is the second document's:
// accepted, the declaration ends A with 6,111 written back. Where nothing tells the two apart, the
// second answer is recorded and held, the user is told, and the user's word says which it is: the
// same answer delivered again, or customs' answer to the document sent since. An answer kept without
// its response row (carried over by the structure upgrade) is the same as none.
#include "shortdecl/windows/HandOverFixture.h"

#include "decl/HandOver.h"
#include "decl/SentDocuments.h"
#include "platform/Clock.h"
#include "support/ResponseDocuments.h"

namespace {

namespace mb = platform::mb;
using namespace handover_test;

// The stamp forms that name no second: the first answer's and the second's.
struct OneDay {
    const char* name;
    const char* first;
    const char* second;
    QTime firstAt;  // customs' second of each, as a file's name carries it
    QTime secondAt;
};

const OneDay kForms[] = {
    {"DayAlone", "2026-12-12", "2026-12-12", QTime(10, 32, 10), QTime(11, 40, 30)},
    {"Empty", "", "", QTime(10, 32, 10), QTime(11, 40, 30)},
    {"DayFirst", "12/12/2026", "12/12/2026", QTime(10, 32, 10), QTime(11, 40, 30)},
    {"MinutesBothInOneMinute", "2026-12-12T10:32", "2026-12-12T10:32", QTime(10, 32, 10), QTime(10, 32, 50)},
};

// How the second answer's file comes, and what the user says of it.
enum class Second { NamedWithItsSecond, UnnamedAnswerToTheSecond, UnnamedDeliveredAgain };

struct Case {
    OneDay form;
    bool accepted;  // both answers acceptances, else both rejections
    Second second;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.form.name << (c.accepted ? " accepted" : " rejected") << " " << int(c.second);
}

class AnswersOfOneDay : public OwnAnswersOnTheDemo, public testing::WithParamInterface<Case> {
protected:
    // Customs' answer of document n stamped `stamp`, in a file whose name carries customs' second `at`
    // (eight fields, the seventh its digits) or, without `at`, a name that carries none.
    void answerNamed(bool accepted, int n, const QString& stamp, std::optional<QTime> at)
    {
        const QString type = accepted ? QStringLiteral("SDCA") : QStringLiteral("SDCR");
        const QString name =
            at ? QStringLiteral("ebxml_SHORTDCLRES_%1_%2_%3_R_%4_1.xml")
                     .arg(kX, type)
                     .arg(n)
                     .arg(QDateTime(QDate(2026, 12, 12), *at).toString(QStringLiteral("yyyyMMddHHmmss")))
               : QStringLiteral("ebxml_SHORTDCLRES_%1_%2_%3.xml").arg(kX, type).arg(n);
        arrives(name, accepted ? testing_support::AcceptanceDocument(kX, decNo(), stamp)
                               : testing_support::RejectionDocument(kX, stamp));
    }
    // Put back into the Outbox after customs' first answer, corrected, and sent again an hour later.
    void correctedAndSentAgain(const QString& shown)
    {
        ASSERT_TRUE(shortdecl::HandOver::SetStatus(own(), kX, shown, shortdecl::Status::Outbox).changed());
        correctTheWeight();
        platform::Clock::set(QDateTime(QDate(2026, 12, 12), QTime(11, 30, 15)));
        sendReceive();
        ASSERT_EQ(kept(), 2) << told().toStdString();
        // Customs' acceptance is final: what the user sent since leaves the declaration accepted.
        ASSERT_EQ(status(), shown == QLatin1String("A") ? shown : QStringLiteral("W")) << told().toStdString();
    }
};

TEST_P(AnswersOfOneDay, StayTwo)
{
    const Case c = GetParam();
    const bool named = c.second == Second::NamedWithItsSecond;
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    answerNamed(c.accepted, 1, QString::fromLatin1(c.form.first),
                named ? std::optional<QTime>(c.form.firstAt) : std::nullopt);
    sendReceive();
    const QString first = c.accepted ? QStringLiteral("A") : QStringLiteral("E");
    ASSERT_EQ(status(), first) << told().toStdString();
    if (c.accepted) {
        ASSERT_EQ(writtenBackWeight(), sentWeight);
    }
    correctedAndSentAgain(first);
    if (HasFatalFailure())
        return;

    answerNamed(c.accepted, 2, QString::fromLatin1(c.form.second),
                named ? std::optional<QTime>(c.form.secondAt) : std::nullopt);
    sendReceive();
    const QString texts = told();
    EXPECT_FALSE(texts.contains(QStringLiteral(u"ได้รับซ้ำกับที่บันทึกไว้แล้ว"))) << texts.toStdString();
    if (named) {
        // The names tell them apart: the second answer is the second document's.
        EXPECT_EQ(status(), first) << texts.toStdString();
        EXPECT_EQ(answerOf(2).toString(), c.accepted ? QStringLiteral("SDCA") : QStringLiteral("SDCR"));
        EXPECT_EQ(writtenBackWeight(), c.accepted ? kEditedWeight : exportWeight);
        return;
    }
    // Nothing tells them apart: recorded, held, and told (an acceptance known stays).
    const QString sent = c.accepted ? first : QStringLiteral("W");
    EXPECT_EQ(status(), sent) << texts.toStdString();
    EXPECT_EQ(writtenBackWeight(), c.accepted ? sentWeight : exportWeight);
    const SentDocuments::Answer held = SentDocuments::HeldAnswer(own(), kX);
    ASSERT_EQ(held.kind, SentDocuments::Answer::Kind::Held) << texts.toStdString();
    EXPECT_EQ(held.againOf, 1);
    EXPECT_TRUE(texts.contains(QStringLiteral(u"จึงไม่ทราบว่าเป็นผลเดิมที่ได้รับซ้ำ หรือเป็นผลของข้อมูลที่ส่งไปเมื่อ ") + handedOf(2)))
        << texts.toStdString();

    // The user's word: Yes, customs' answer to the document sent at that time; No, the same answer
    // delivered again.
    const bool toTheSecond = c.second == Second::UnnamedAnswerToTheSecond;
    ASSERT_TRUE(placeHeldAnswer({toTheSecond ? mb::Yes : mb::No}));
    const QString question = prompter->prompts.isEmpty() ? QString() : prompter->prompts.first().text;
    EXPECT_TRUE(question.contains(QStringLiteral(u"หากเป็นผลเดิมของข้อมูลที่ส่งไปเมื่อ ") + handedOf(1)
                                  + QStringLiteral(u" ที่ได้รับซ้ำ กด No")))
        << question.toStdString();
    if (toTheSecond) {
        EXPECT_EQ(status(), first) << told().toStdString();
        EXPECT_EQ(answerOf(2).toString(), c.accepted ? QStringLiteral("SDCA") : QStringLiteral("SDCR"));
        EXPECT_EQ(writtenBackWeight(), c.accepted ? kEditedWeight : exportWeight);
    } else {
        // The second document still awaits customs' answer.
        EXPECT_EQ(status(), sent) << told().toStdString();
        EXPECT_TRUE(platform::IsNull(answerOf(2)));
        EXPECT_EQ(writtenBackWeight(), c.accepted ? sentWeight : exportWeight);
    }
    EXPECT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::None);
}

std::vector<Case> cases()
{
    std::vector<Case> all;
    for (const OneDay& form : kForms)
        for (const Second second :
             {Second::NamedWithItsSecond, Second::UnnamedAnswerToTheSecond, Second::UnnamedDeliveredAgain})
            all.push_back({form, true, second});
    // Two rejections with empty stamps.
    for (const Second second :
         {Second::NamedWithItsSecond, Second::UnnamedAnswerToTheSecond, Second::UnnamedDeliveredAgain})
        all.push_back({kForms[1], false, second});
    return all;
}

std::string caseName(const Case& c)
{
    std::string name = std::string(c.form.name) + (c.accepted ? "Acceptances" : "Rejections");
    switch (c.second) {
    case Second::NamedWithItsSecond: return name + "NamedWithItsSecond";
    case Second::UnnamedAnswerToTheSecond: return name + "AnswerToTheSecond";
    case Second::UnnamedDeliveredAgain: return name + "DeliveredAgain";
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Forms, AnswersOfOneDay, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& info) { return caseName(info.param); });

// The first acceptance kept without its response row (as the structure upgrade carries an answer
// over): the second document's acceptance, stamped with the day alone in a file whose name carries
// no second, is the second document's.
TEST_F(AnswersOfOneDay, AnAnswerWithoutItsResponseRowMatchesNothing)
{
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    answerNamed(true, 1, QStringLiteral("2026-12-12"), std::nullopt);
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    own().Execute(QStringLiteral("update SENT_ANSWER set ITEM=null where TRANSNO=?"), {kX});
    own().Execute(QStringLiteral("delete from response where REFNO=?"), {kX});
    correctedAndSentAgain(QStringLiteral("A"));
    if (HasFatalFailure())
        return;
    answerNamed(true, 2, QStringLiteral("2026-12-12"), std::nullopt);
    sendReceive();
    EXPECT_FALSE(told().contains(QStringLiteral(u"ได้รับซ้ำกับที่บันทึกไว้แล้ว"))) << told().toStdString();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(answerOf(2).toString(), QStringLiteral("SDCA"));
    EXPECT_EQ(writtenBackWeight(), kEditedWeight);
}

}  // namespace
