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

// Documents whose reaching customs is in doubt: taken back from the out folder (each weighed with and
// without it) or given as such. The places weighed stay under the rule's bound, and one place weighs
// no more choices of the documents in doubt than its own bound allows (a step for each group in each);
// past either bound the rule guesses nothing and weighs no more: the answers stay held among the
// documents they may be of, the status untold, at once (past the documents taken back, one order
// with the user's words alone, none of the places of the documents taken back; one place, none of
// its choices, past the documents in doubt). Below them, answers
// stamped to the second settle each on its document. A change that lifts either bound (the places,
// or the choices of documents in doubt, grow with 2 to the documents) fails here.
constexpr qint64 kMostPlaces = 4096;
constexpr qint64 kMostChoicesInDoubt = 256;

struct InDoubt {
    const char* name;
    bool takenBack;  // taken back from the out folder (else given as doubtful)
    QVector<int> sizes;
    int placedUpTo;     // the most documents whose answers are placed
    qint64 placesPast;  // the places weighed past the bound
};

void PrintTo(const InDoubt& s, std::ostream* os) { *os << s.name; }

const InDoubt kInDoubt[] = {
    // Past eight taken back, a place has more than eight in doubt (held, not sized here: each of
    // those takes long to weigh); past eleven (2^12 places of them) none is weighed, only the one
    // order of the user's words alone, so that true words settle the declaration.
    {"EveryDocumentTakenBack", true, {2, 3, 4, 5, 6, 7, 8, 12, 13, 16}, 8, 1},
    {"EveryDocumentInDoubt", false, {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 16}, 8, 1},
};

class WeighingCostInDoubt : public testing::TestWithParam<InDoubt> {};

TEST_P(WeighingCostInDoubt, StaysUnderTheBoundsAndGuessesNothingPastThem)
{
    const InDoubt& set = GetParam();
    const QDateTime first(kDay, QTime(8, 0), QTimeZone::utc());
    for (const int n : set.sizes) {
        SCOPED_TRACE(n);
        QVector<Doc> docs;
        QVector<Answer> answers;
        // Each document rejected by customs an hour after the one before, read after it went.
        for (int k = 1; k <= n; ++k) {
            docs << Doc{k, !set.takenBack, set.takenBack};
            answers << toTheSecond(false, first.addSecs(3600 * k), k);
        }
        AnswerRule::Weighing w;
        const AnswerRule::Assignment a = AnswerRule::Assign(docs, answers, &w);
        EXPECT_LE(w.orders, kMostPlaces) << "places weighed";
        EXPECT_LE(w.steps, w.orders * (kMostChoicesInDoubt + 1) * (n + 1) + 4 * (n + 1)) << "steps taken";
        ASSERT_EQ(a.groups.size(), n);
        if (n <= set.placedUpTo) {
            for (int k = 1; k <= n; ++k)
                EXPECT_EQ(a.groups.at(k - 1).doc(), k) << "answer " << k;
            EXPECT_EQ(a.heldGroup, -1);
            EXPECT_FALSE(a.statusUnknown);
            continue;
        }
        EXPECT_EQ(w.orders, set.placesPast) << "places weighed past the bound";
        EXPECT_LE(w.steps, 4 * (n + 1)) << "steps taken past the bound";
        EXPECT_TRUE(a.statusUnknown) << "nothing guessed";
        EXPECT_EQ(a.figuresDoc, 0);
        for (int k = 2; k <= n; ++k)
            EXPECT_TRUE(a.groups.at(k - 1).held()) << "answer " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, WeighingCostInDoubt, testing::ValuesIn(kInDoubt),
                         [](const testing::TestParamInfo<InDoubt>& info) { return std::string(info.param.name); });

}  // namespace
