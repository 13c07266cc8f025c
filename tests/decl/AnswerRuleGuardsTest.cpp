// Two of the rule's conditions, each on its own: answers of which one may be another delivered again
// are never at rest, and an acceptance stands over a rejection of its document that the stamps let
// come before or after it.
#include "decl/AnswerRule.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

namespace {

using AnswerRule::Answer;
using AnswerRule::Doc;

const QDateTime kTen(QDate(2026, 12, 12), QTime(10, 0), QTimeZone::utc());

Answer answer(const char* type, int bound)
{
    Answer a;
    a.msgType = QString::fromLatin1(type);
    a.bound = bound;
    return a;
}

Answer toTheSecond(const char* type, const QDateTime& made, int bound)
{
    Answer a = answer(type, bound);
    a.made = made;
    return a;
}

Answer toTheMinute(const char* type, const QDateTime& minute, int bound)
{
    Answer a = answer(type, bound);
    a.minute = minute;
    return a;
}

// Two documents; customs' rejections at 10:00:05 and 10:45 read while only the first had gone, and
// after the second went one stamped to the minute 10:30 that may be the first delivered again. Both
// ways every answer is of the first document (the second is still to be answered) and the status is
// the rejection of 10:45: nothing held, nothing to tell. Still the answers are not at rest: a later
// reading weighs the one that may be delivered again both ways, as it weighs the rest; a summary of
// them would settle what follows as if it were an answer of its own.
TEST(AnswerRuleRest, AnAnswerThatMayBeAnotherDeliveredAgainIsNeverAtRest)
{
    const QVector<Doc> docs = {{1, false, false}, {2, false, false}};
    QVector<Answer> answers = {toTheSecond("SDCR", kTen.addSecs(5), 1), toTheSecond("SDCR", kTen.addSecs(45 * 60), 1),
                               toTheMinute("SDCR", kTen.addSecs(30 * 60), 2)};
    answers[2].again = 0;
    const AnswerRule::Assignment a = AnswerRule::Assign(docs, answers);
    ASSERT_EQ(a.heldGroup, -1);
    ASSERT_FALSE(a.statusUnknown);
    ASSERT_GE(a.statusGroup, 0);
    EXPECT_EQ(a.groups.at(a.statusGroup).standing, 1);
    EXPECT_EQ(a.standingOn(2), -1) << "the second document still awaits its answer";
    const AnswerRule::Applied applied{{true, true, false}, 0};
    const AnswerRule::Changes pending = AnswerRule::Apply(a, answers, applied);
    ASSERT_TRUE(pending.tell.isEmpty());
    EXPECT_EQ(AnswerRule::QuietOf(docs, answers, a, applied), std::nullopt);
    // The same answer not marked as possibly the first again: at rest once what it tells is told.
    answers[2].again = -1;
    const AnswerRule::Assignment own = AnswerRule::Assign(docs, answers);
    AnswerRule::Applied told{{false, false, false}, 0};
    for (const int t : AnswerRule::Apply(own, answers, told).tell)
        told.told[t] = true;
    EXPECT_NE(AnswerRule::QuietOf(docs, answers, own, told), std::nullopt);
}

// One document, customs' acceptance and rejection of it whose stamps leave either first (one names
// its minute or day alone, the other a moment within it): each place gives both answers the document,
// and differs only in which of the two came last. The acceptance stands, as over a rejection of its
// own second: accepted, its figures written back, nothing held or left unknown.
TEST(AnswerRuleStanding, AnAcceptanceStandsOverARejectionEitherMayPrecede)
{
    const struct {
        const char* what;
        Answer first, second;  // in the order read
    } cases[] = {
        {"a rejection to the second within the acceptance's minute", toTheSecond("SDCR", kTen.addSecs(30), 1),
         toTheMinute("SDCA", kTen, 1)},
        {"an acceptance to the second within the rejection's minute", toTheSecond("SDCA", kTen.addSecs(30), 1),
         toTheMinute("SDCR", kTen, 1)},
        {"both of one day",
         [] {
             Answer a = answer("SDCR", 1);
             a.day = kTen.date();
             return a;
         }(),
         [] {
             Answer a = answer("SDCA", 1);
             a.day = kTen.date();
             return a;
         }()},
    };
    const QVector<Doc> docs = {{1, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QVector<Answer> answers = {c.first, c.second};
        const AnswerRule::Assignment a = AnswerRule::Assign(docs, answers);
        EXPECT_FALSE(a.statusUnknown);
        EXPECT_EQ(a.heldGroup, -1);
        ASSERT_GE(a.statusGroup, 0);
        EXPECT_EQ(answers.at(a.groups.at(a.statusGroup).standing).msgType, QStringLiteral("SDCA"));
        EXPECT_EQ(a.groups.at(a.statusGroup).doc(), 1);
        EXPECT_EQ(a.figuresDoc, 1);
        const AnswerRule::Changes changes = AnswerRule::Apply(a, answers, {});
        ASSERT_TRUE(changes.accepted.has_value());
        EXPECT_TRUE(*changes.accepted);
        EXPECT_EQ(changes.writeBack, 1);
    }
}

}  // namespace
