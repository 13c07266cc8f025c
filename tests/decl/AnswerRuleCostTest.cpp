// What weighing customs' answers costs, counted (AnswerRule::Weighing): for generated answer sets of
// one span (stamps naming the day alone) and of many, with and without the user's words, the places
// weighed and the steps taken stay under a bound that grows no faster than a low power of the
// answers, and every answer is placed as customs' order gives it. A change that lets the weighing
// grow with the orders of the answers (the spans left unweighed before listing, a step taken that no
// order can follow, answers of spans that never meet joined as one) fails here.
#include "decl/AnswerRule.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

namespace {

using AnswerRule::Answer;
using AnswerRule::Doc;

// Every document of its own, handed over in turn.
QVector<Doc> documents(int n)
{
    QVector<Doc> docs;
    for (int seq = 1; seq <= n; ++seq)
        docs << Doc{seq, false, false};
    return docs;
}

// An answer whose stamp names the day alone, read when document `bound` was the last handed over.
Answer ofTheDay(bool accepted, const QDate& day, int bound, int word = 0)
{
    Answer a;
    a.msgType = accepted ? QStringLiteral("SDCA") : QStringLiteral("SDCR");
    a.day = day;
    a.bound = bound;
    a.word = word;
    return a;
}

// An answer stamped to its second.
Answer toTheSecond(bool accepted, const QDateTime& made, int bound)
{
    Answer a;
    a.msgType = accepted ? QStringLiteral("SDCA") : QStringLiteral("SDCR");
    a.made = made;
    a.bound = bound;
    return a;
}

const QDate kDay(2026, 12, 12);

// A bound a low power of the answers: n² places weighed, n³ steps (with a margin for the few
// answers whose orders are listed in full).
qint64 placesBound(int n) { return 8LL * n * n; }
qint64 stepsBound(int n) { return 16LL * n * n * n; }

struct Set {
    const char* name;
    // The answers of n documents, each read after its document went.
    std::function<QVector<Answer>(int n)> answers;
    // The document each answer is of once weighed (0: the rule holds it, or places none).
    std::function<int(int k)> doc;
    int from, to;  // the sizes generated
};

void PrintTo(const Set& s, std::ostream* os) { *os << s.name; }

const Set kSets[] = {
    // One day, every answer but the first placed by the user's word: one order fits them.
    {"OneDayWithWords",
     [](int n) {
         QVector<Answer> a;
         for (int k = 1; k <= n; ++k)
             a << ofTheDay(false, kDay, k, k == 1 ? 0 : k);
         return a;
     },
     [](int k) { return k; }, 2, 20},
    // The same, each with the first one's message: each may be the first delivered again, where no
    // word places it on a document handed over since.
    {"OneDayWithWordsEachMaybeTheFirstAgain",
     [](int n) {
         QVector<Answer> a;
         for (int k = 1; k <= n; ++k) {
             a << ofTheDay(false, kDay, k, k == 1 ? 0 : k);
             a.last().again = k == 1 ? -1 : 0;
         }
         return a;
     },
     [](int k) { return k; }, 2, 20},
    // One day, no word, more answers than the orders weighed allow (7! > 4,096): the orders are not
    // listed at all, every answer held (the words will place them).
    {"OneDayWithoutWordsPastTheLimit",
     [](int n) {
         QVector<Answer> a;
         for (int k = 1; k <= n; ++k)
             a << ofTheDay(false, kDay, k);
         return a;
     },
     [](int) { return -1; }, 7, 14},
    // Each answer of a day of its own: one order.
    {"DayEach",
     [](int n) {
         QVector<Answer> a;
         for (int k = 1; k <= n; ++k)
             a << ofTheDay(false, kDay.addDays(k), k);
         return a;
     },
     [](int k) { return k; }, 2, 20},
    // Acceptances and rejections in turn, each of a day of its own: no two are one answer.
    {"AcceptedAndRejectedDayEach",
     [](int n) {
         QVector<Answer> a;
         for (int k = 1; k <= n; ++k)
             a << ofTheDay(k % 2 == 0, kDay.addDays(k), k);
         return a;
     },
     [](int k) { return k; }, 2, 16},
    // Answers stamped to the second with answers of a day alone between them, each day its own.
    {"SecondsAndDaysInTurn",
     [](int n) {
         QVector<Answer> a;
         for (int k = 1; k <= n; ++k)
             a << (k % 2 == 0 ? toTheSecond(k % 4 == 0, QDateTime(kDay.addDays(k), QTime(12, 0), QTimeZone::utc()), k)
                              : ofTheDay(k % 4 == 1, kDay.addDays(k), k));
         return a;
     },
     [](int k) { return k; }, 2, 16},
};

class WeighingCost : public testing::TestWithParam<Set> {};

TEST_P(WeighingCost, GrowsNoFasterThanALowPowerOfTheAnswers)
{
    const Set& set = GetParam();
    for (int n = set.from; n <= set.to; ++n) {
        SCOPED_TRACE(n);
        AnswerRule::Weighing w;
        const AnswerRule::Assignment a = AnswerRule::Assign(documents(n), set.answers(n), &w);
        EXPECT_LE(w.orders, placesBound(n)) << "places weighed";
        EXPECT_LE(w.steps, stepsBound(n)) << "steps taken";
        for (int k = 1; k <= n; ++k) {
            const int expected = set.doc(k);
            if (expected < 0)
                continue;
            for (const AnswerRule::Group& g : a.groups)
                if (g.answers.contains(k - 1)) {
                    EXPECT_EQ(g.doc(), expected) << "answer " << k;
                }
        }
        if (set.doc(1) >= 0) {
            EXPECT_EQ(a.heldGroup, -1);
            EXPECT_FALSE(a.statusUnknown);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, WeighingCost, testing::ValuesIn(kSets),
                         [](const testing::TestParamInfo<Set>& info) { return std::string(info.param.name); });

// Without the user's words, answers of one day are held (the rule does not guess); once each has its
// word the declaration settles by them, at any number, in one order.
TEST(WeighingCost, EveryAnswerWithItsWordSettlesPastTheLimit)
{
    for (const int n : {7, 10, 20}) {
        SCOPED_TRACE(n);
        QVector<Answer> answers;
        for (int k = 1; k <= n; ++k)
            answers << ofTheDay(false, kDay, k, k);
        AnswerRule::Weighing w;
        const AnswerRule::Assignment a = AnswerRule::Assign(documents(n), answers, &w);
        EXPECT_EQ(w.orders, 1);
        ASSERT_EQ(a.groups.size(), n);
        EXPECT_EQ(a.heldGroup, -1);
        EXPECT_FALSE(a.statusUnknown);
        ASSERT_GE(a.statusGroup, 0);
        EXPECT_EQ(a.groups.at(a.statusGroup).doc(), n);
    }
}

}  // namespace
