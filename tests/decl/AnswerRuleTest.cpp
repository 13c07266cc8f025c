// Which document each of customs' answers belongs to, as one rule: for one to three documents and
// acceptances, rejections, repeats and answers of one moment, every order in which the answers
// arrive ends with the status, the figures written back and the activity rows that reading them
// all at once in customs' order gives (customs' acceptance final: a rejection of another document
// leaves it accepted); and what the marks, the hand-over and the user's word change.
#include "decl/AnswerRule.h"
#include "decl/SentDocuments.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>
#include <algorithm>

namespace {

using AnswerRule::Answer;
using AnswerRule::Doc;

// An answer written as "A10" (an acceptance stamped 10:00:00) or "R11:30" (a rejection).
struct Written {
    QString type;
    QString stamp;
    QDateTime made;
    QString text;
};

Written parse(const QString& text)
{
    const QString type = text.startsWith(QLatin1Char('A')) ? QStringLiteral("SDCA") : QStringLiteral("SDCR");
    const QStringList hm = text.mid(1).split(QLatin1Char(':'));
    const QTime time(hm.at(0).toInt(), hm.size() > 1 ? hm.at(1).toInt() : 0);
    const QString stamp = QDateTime(QDate(2026, 12, 12), time).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    return {type, stamp, SentDocuments::MadeAt(stamp), text};
}

// What the declaration ends with.
struct Outcome {
    QString status;    // "A", "E", or "" (unchanged)
    int figures = 0;   // the document whose figures the export declaration holds (0: untouched)
    QStringList rows;  // the activity rows, sorted
    bool operator==(const Outcome& o) const { return status == o.status && figures == o.figures && rows == o.rows; }
};

std::string describe(const Outcome& o)
{
    return QStringLiteral("status '%1' figures of %2 rows [%3]")
        .arg(o.status)
        .arg(o.figures)
        .arg(o.rows.join(QLatin1Char(' ')))
        .toStdString();
}

// The answers read one by one in `arrival` (a repeat read again answers nothing), each applied as
// the reader applies it: the assignment made again from every answer, and what changed applied.
Outcome readInOrder(int documents, const QStringList& arrival)
{
    QVector<Doc> docs;
    for (int seq = 1; seq <= documents; ++seq)
        docs << Doc{seq, false};
    QVector<Answer> answers;
    QStringList texts;
    QVector<Written> read;
    AnswerRule::Applied applied;
    Outcome out;
    for (const QString& text : arrival) {
        const Written w = parse(text);
        // A repeat, as the reader tells it: the message type and stamp of an answer read before.
        if (std::any_of(read.begin(), read.end(), [&](const Written& r) {
                return r.type == w.type && SentDocuments::SameStamp(r.stamp, w.stamp);
            }))
            continue;
        read << w;
        texts << text;
        answers << Answer{w.type, w.made, documents, 0};
        const AnswerRule::Assignment a = AnswerRule::Assign(docs, answers);
        const AnswerRule::Changes c = AnswerRule::Apply(a, answers, applied);
        applied.told.resize(answers.size());
        for (const int t : c.tell) {
            applied.told[t] = true;
            out.rows << texts.at(t);
        }
        if (c.accepted)
            out.status = *c.accepted ? QStringLiteral("A") : QStringLiteral("E");
        if (c.writeBack != 0)
            applied.figuresDoc = out.figures = c.writeBack;
    }
    out.rows.sort();
    return out;
}

struct Case {
    const char* what;
    int documents;
    QStringList answers;  // in customs' order, a repeat as the same text again
    Outcome expected;
};

QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

TEST(AnswerRule, EveryOrderOfArrivalEndsAsReadingAllInCustomsOrder)
{
    const Case cases[] = {
        {"one acceptance", 1, {"A10"}, {"A", 1, {"A10"}}},
        {"one rejection", 1, {"R10"}, {"E", 0, {"R10"}}},
        {"rejected then accepted again", 1, {"R10", "A11"}, {"A", 1, {"A11", "R10"}}},
        {"accepted then rejected again", 1, {"A10", "R11"}, {"E", 1, {"A10", "R11"}}},
        {"an acceptance delivered twice", 1, {"A10", "A10"}, {"A", 1, {"A10"}}},
        {"one moment, the acceptance stands", 1, {"R10", "A10"}, {"A", 1, {"A10", "R10"}}},
        {"two documents: rejection then acceptance", 2, {"R10", "A11"}, {"A", 2, {"A11"}}},
        {"two documents: acceptance then rejection", 2, {"A10", "R11"}, {"A", 1, {"R11"}}},
        {"two documents: both accepted", 2, {"A10", "A11"}, {"A", 2, {"A11"}}},
        {"two documents, one answer: held", 2, {"A11"}, {"", 0, {}}},
        {"two documents, a repeat of one answer: held", 2, {"R11", "R11"}, {"", 0, {}}},
        {"two documents, one moment then the second", 2, {"R10", "A10", "A11"}, {"A", 2, {"A11"}}},
        {"two documents, one moment on the last", 2, {"A10", "R11", "A11"}, {"A", 2, {"A11", "R11"}}},
        {"two documents, three answers: the last answered again", 2, {"A10", "R11", "A12"}, {"A", 2, {"A12", "R11"}}},
        {"three documents, two answers: both held", 3, {"A10", "R11"}, {"", 0, {}}},
        {"three documents, rejected twice then accepted", 3, {"R10", "R11", "A12"}, {"A", 3, {"A12"}}},
        {"three documents, accepted then rejected twice", 3, {"A10", "R11", "R12"}, {"A", 1, {"R12"}}},
        {"three documents with a repeat", 3, {"A10", "A10", "R11", "A12"}, {"A", 3, {"A12"}}},
        {"three documents, one moment on the last", 3, {"A10", "A11", "R12", "A12"}, {"A", 3, {"A12", "R12"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList customsOrder = c.answers;
        EXPECT_EQ(readInOrder(c.documents, customsOrder), c.expected)
            << describe(readInOrder(c.documents, customsOrder)) << " against " << describe(c.expected);
        QStringList arrival = sorted(c.answers);
        // Every order of arrival, a repeat read again as often as it came: n! over the repeats'.
        int expectedOrders = 1;
        for (int k = 2; k <= c.answers.size(); ++k)
            expectedOrders *= k;
        for (const QString& text : QSet<QString>(c.answers.begin(), c.answers.end()))
            for (int k = 2; k <= c.answers.count(text); ++k)
                expectedOrders /= k;
        int orders = 0, asInCustomsOrder = 0;
        do {
            ++orders;
            const Outcome got = readInOrder(c.documents, arrival);
            asInCustomsOrder += got == c.expected ? 1 : 0;
            EXPECT_EQ(got, c.expected) << arrival.join(QLatin1Char(' ')).toStdString() << ": " << describe(got);
        } while (std::next_permutation(arrival.begin(), arrival.end()));
        EXPECT_EQ(orders, expectedOrders);
        EXPECT_EQ(asInCustomsOrder, orders);
    }
}

// An answer read after answers at rest is settled from their rest only where it follows them: an
// answer read before the last document an answer is of went is weighed with all of them, which
// give it an earlier document.
TEST(AnswerRule, AnAnswerReadBeforeTheLastAnsweredDocumentWentIsWeighedWithAll)
{
    const auto answer = [](const char* text, int bound) {
        const Written w = parse(QString::fromLatin1(text));
        return Answer{w.type, w.made, bound};
    };
    const QVector<Doc> docs{{1, false}, {2, false}};
    const QVector<Answer> before{answer("R10", 1), answer("A11", 2)};
    const AnswerRule::Assignment at = AnswerRule::Assign(docs, before);
    const std::optional<AnswerRule::Quiet> rest = AnswerRule::QuietOf(docs, before, at, {{true, true}, 2});
    ASSERT_TRUE(rest.has_value());
    ASSERT_EQ(rest->owned, 2);
    for (const int bound : {1, 2}) {
        SCOPED_TRACE(bound);
        const Answer x = answer("R12", bound);
        const AnswerRule::Assignment whole = AnswerRule::Assign(docs, before + QVector<Answer>{x});
        const std::optional<AnswerRule::Extension> e = AnswerRule::Extend(*rest, {}, x);
        if (bound < rest->owned) {
            EXPECT_EQ(whole.groups.last().doc(), 1);
            EXPECT_FALSE(e.has_value()) << "settled from the rest as of document " << e->docs.value(0);
        } else {
            EXPECT_EQ(whole.groups.last().doc(), 2);
            ASSERT_TRUE(e.has_value());
            EXPECT_EQ(e->docs, QVector<int>{2});
        }
    }
}

// What the marks, the hand-over and the user's word change.
TEST(AnswerRule, EvidenceTheHandOverAndTheWord)
{
    const auto answer = [](const char* text, int bound, int word = 0) {
        const Written w = parse(QString::fromLatin1(text));
        return Answer{w.type, w.made, bound, word};
    };
    using AnswerRule::Assign;
    {
        SCOPED_TRACE("an answer read before the second document existed is the first's");
        const auto a = Assign({{1, false}, {2, false}}, {answer("R10", 1)});
        EXPECT_EQ(a.groups.at(0).doc(), 1);
        EXPECT_TRUE(a.groups.at(0).told);
        const auto b = Assign({{1, false}, {2, false}}, {answer("R10", 1), answer("A11", 2)});
        EXPECT_EQ(b.groups.at(1).doc(), 2);
        EXPECT_EQ(b.figuresDoc, 2);
    }
    {
        SCOPED_TRACE("the same answer read when both existed: held between them");
        const auto a = Assign({{1, false}, {2, false}}, {answer("R10", 2)});
        EXPECT_TRUE(a.groups.at(0).held());
        EXPECT_EQ(a.heldGroup, 0);
        EXPECT_EQ(a.statusGroup, -1);
        EXPECT_EQ(a.groups.at(0).docs, (QVector<int>{1, 2}));
    }
    {
        SCOPED_TRACE("three documents, one answer: held among the three");
        const auto a = Assign({{1, false}, {2, false}, {3, false}}, {answer("A10", 3)});
        EXPECT_EQ(a.groups.at(0).docs, (QVector<int>{1, 2, 3}));
    }
    {
        SCOPED_TRACE("a withdrawn document that customs answered");
        const auto a = Assign({{1, true}}, {answer("A10", 1)});
        EXPECT_EQ(a.groups.at(0).doc(), 1);
        EXPECT_TRUE(a.groups.at(0).told);
        EXPECT_EQ(a.figuresDoc, 1);
    }
    {
        SCOPED_TRACE("a document never reached by the word is not taken for an answer the next one may own");
        const auto a = Assign({{1, true}, {2, false}}, {answer("A10", 2)});
        EXPECT_EQ(a.groups.at(0).doc(), 2);
    }
    {
        SCOPED_TRACE("a document taken back from the out folder may have been read: held with the next");
        const auto a = Assign({{1, false, true}, {2, false, false}}, {answer("A10", 2)});
        EXPECT_EQ(a.groups.at(0).docs, (QVector<int>{1, 2}));
        EXPECT_EQ(a.figuresDoc, 0);
        const auto b = Assign({{1, false, true}, {2, false, false}}, {answer("A10", 2), answer("R11", 2)});
        EXPECT_EQ(b.groups.at(0).doc(), 1);
        EXPECT_EQ(b.groups.at(1).doc(), 2);
        EXPECT_EQ(b.figuresDoc, 1);
        EXPECT_EQ(b.statusGroup, 0) << "customs' acceptance stands";
        const auto c = Assign({{1, false, true}}, {answer("A10", 1)});
        EXPECT_EQ(c.groups.at(0).doc(), 1) << "no other document may own it";
    }
    {
        SCOPED_TRACE("the user's word: the second document");
        const auto a = Assign({{1, true}, {2, false}}, {answer("A11", 2, 2)});
        EXPECT_EQ(a.groups.at(0).doc(), 2);
        EXPECT_FALSE(a.wordSetAside);
    }
    {
        SCOPED_TRACE("a wrong word (the first only) contradicted by the second's answer");
        const auto a = Assign({{1, false}, {2, true}}, {answer("A10", 2, 1), answer("A11", 2)});
        EXPECT_EQ(a.groups.at(0).doc(), 1);
        EXPECT_EQ(a.groups.at(1).doc(), 2);
        EXPECT_EQ(a.figuresDoc, 2);
        EXPECT_TRUE(a.groups.at(1).told);
    }
    for (const bool marked : {false, true}) {
        SCOPED_TRACE("a wrong word (the second) set aside by customs' later answer: each document its own");
        Answer placed = answer("A11", 2, 2);
        placed.wordRead = 1;  // given when the acceptance alone was read
        const auto a = Assign({{1, marked}, {2, false}}, {placed, answer("R12", 2)});
        EXPECT_EQ(a.groups.at(0).doc(), 1);
        EXPECT_EQ(a.groups.at(1).doc(), 2);
        EXPECT_EQ(a.heldGroup, -1);
        EXPECT_TRUE(a.wordSetAside);
        EXPECT_FALSE(a.statusUnknown);
        EXPECT_EQ(a.figuresDoc, 1);
        ASSERT_GE(a.statusGroup, 0);
        EXPECT_EQ(a.groups.at(a.statusGroup).doc(), 1) << "customs' acceptance stands";
    }
    {
        SCOPED_TRACE("the same word given once the later answer was read: the user's knowing word stands");
        Answer placed = answer("A11", 2, 2);
        placed.wordRead = 2;
        const auto a = Assign({{1, false}, {2, false}}, {placed, answer("R12", 2)});
        EXPECT_EQ(a.groups.at(0).doc(), 2);
        EXPECT_EQ(a.groups.at(1).doc(), 2);
        EXPECT_EQ(a.heldGroup, -1);
        EXPECT_FALSE(a.wordSetAside);
        EXPECT_EQ(a.figuresDoc, 2);
    }
    {
        SCOPED_TRACE("the word among three documents");
        const auto a = Assign({{1, false}, {2, false}, {3, false}}, {answer("A10", 3, 2)});
        EXPECT_EQ(a.groups.at(0).doc(), 2);
        EXPECT_FALSE(a.groups.at(0).told) << "the third document went after it";
    }
    {
        SCOPED_TRACE("a rejection of the third after the second was word-placed: the second stays accepted");
        const auto a = Assign({{1, false}, {2, false}, {3, false}}, {answer("A10", 3, 2), answer("R11", 3)});
        EXPECT_EQ(a.groups.at(1).doc(), 3);
        EXPECT_EQ(a.statusGroup, 0);
        EXPECT_EQ(a.figuresDoc, 2);
    }
}

}  // namespace

namespace {

// An answer as the reader keeps it: its stamp as written.
Answer stamped(const char* type, const char* stamp, int bound, int word = 0)
{
    const SentDocuments::StampRead r = SentDocuments::ReadStamp(QString::fromLatin1(stamp));
    return Answer{QString::fromLatin1(type),
                  r.minuteOnly ? QDateTime() : r.moment,
                  bound,
                  word,
                  r.moment.isValid() ? QDate() : r.date,
                  r.minuteOnly ? r.moment : QDateTime()};
}

const AnswerRule::Group* groupOf(const AnswerRule::Assignment& a, int answer)
{
    for (const AnswerRule::Group& g : a.groups)
        if (g.answers.contains(answer))
            return &g;
    return nullptr;
}

}  // namespace

// Three documents; customs accepts the second and rejects the third. The rejection, read first, is
// placed by the user's word on the third (the first two never reached customs, by the word). The
// acceptance read next shows one of those two did: which one, nothing tells. It is held between the
// two (and the third, where its stamp leaves it after the rejection), never placed on one, whatever
// form its stamp takes.
TEST(AnswerRule, AnAnswerAfterTheWordThatTheEvidenceLeavesOpenIsHeld)
{
    for (const char* acceptance : {"2026-12-12T10:03:10", "2026-12-12T10:03", "2026-12-12", ""}) {
        SCOPED_TRACE(acceptance);
        const QVector<Doc> docs{{1, true}, {2, true}, {3, false}};
        const QVector<Answer> answers{stamped("SDCR", "2026-12-12T10:06:50", 3, 3), stamped("SDCA", acceptance, 3)};
        const AnswerRule::Assignment a = AnswerRule::Assign(docs, answers);
        const AnswerRule::Group* accepted = groupOf(a, 1);
        ASSERT_NE(accepted, nullptr);
        // Of the first or the second (and, where its stamp names no minute, of the third accepted
        // after its rejection).
        EXPECT_TRUE(accepted->held());
        EXPECT_TRUE(accepted->docs.contains(1) && accepted->docs.contains(2));
        if (QByteArray(acceptance).size() > 10) {
            EXPECT_EQ(accepted->docs, (QVector<int>{1, 2}));
        }
        EXPECT_FALSE(accepted->told);
        EXPECT_EQ(a.figuresDoc, 0);
        EXPECT_TRUE(a.statusUnknown);
        EXPECT_EQ(groupOf(a, 0)->doc(), 3) << "the word's rejection stays the third's";
        AnswerRule::Applied applied;
        applied.told = {true, false};
        const AnswerRule::Changes c = AnswerRule::Apply(a, answers, applied);
        EXPECT_EQ(c.writeBack, 0);
        EXPECT_FALSE(c.accepted.has_value());
    }
}

// An answer held between two documents and placed by the user's word on the second: a later
// rejection, whatever its stamp, never holds the answer again (the user is not asked the same
// twice): it leaves room for the word, or, where it makes the second document answered twice while
// the answers leave the first its own, the word is set aside and the answer is the first's. So
// whether or not an earlier program marked the first never reached.
TEST(AnswerRule, OneWordIsAskedOnce)
{
    const char* forms[] = {"2026-12-12T10:03:10", "2026-12-12T10:03", "2026-12-12", ""};
    const char* later[] = {"2026-12-12T10:06:50", "2026-12-12T10:01:00", "2026-12-12T10:03", "2026-12-12", ""};
    for (const char* type : {"SDCA", "SDCR"})
        for (const char* held : forms)
            for (const char* rejection : later) {
                SCOPED_TRACE(std::string(type) + " '" + held + "', then a rejection '" + rejection + "'");
                const AnswerRule::Assignment before =
                    AnswerRule::Assign({{1, false}, {2, false}}, {stamped(type, held, 2)});
                ASSERT_TRUE(groupOf(before, 0)->held());
                for (const bool marked : {true, false}) {
                    Answer placed = stamped(type, held, 2, 2);
                    placed.wordRead = 1;
                    const AnswerRule::Assignment a =
                        AnswerRule::Assign({{1, marked}, {2, false}}, {placed, stamped("SDCR", rejection, 2)});
                    const AnswerRule::Group* word = groupOf(a, 0);
                    ASSERT_NE(word, nullptr);
                    EXPECT_FALSE(word->held()) << "held again among " << word->docs.size();
                    if (a.heldGroup >= 0) {
                        EXPECT_FALSE(a.groups.at(a.heldGroup).answers.contains(0));
                    }
                }
            }
}

// More documents called never reached by the user's word than are weighed one by one, and more
// answers than the other documents: which of them went is left open, never taken oldest first. An
// answer that may be of several of them is held among them (nothing written back, no status told)
// until the user's word places it; then customs' order bounds the answers after it, and the status
// waits for them.
TEST(AnswerRule, ManyDocumentsNeverReachedHoldTheirAnswers)
{
    for (const int doubtful : {9, 13}) {
        SCOPED_TRACE(doubtful);
        QVector<Doc> docs;
        for (int seq = 1; seq <= doubtful; ++seq)
            docs << Doc{seq, true};
        const int last = doubtful + 1;
        docs << Doc{last, false};
        // Customs accepted one of the documents called never reached, then rejected the last.
        QVector<Answer> answers{stamped("SDCA", "2026-12-12T10:00:00", last),
                                stamped("SDCR", "2026-12-12T10:05:00", last)};
        const AnswerRule::Assignment a = AnswerRule::Assign(docs, answers);
        const AnswerRule::Group* accepted = groupOf(a, 0);
        ASSERT_NE(accepted, nullptr);
        EXPECT_TRUE(accepted->held());
        EXPECT_TRUE(accepted->docs.contains(1) && accepted->docs.contains(doubtful)) << accepted->docs.size();
        EXPECT_FALSE(accepted->told);
        EXPECT_EQ(a.figuresDoc, 0);
        EXPECT_TRUE(a.statusUnknown);
        const AnswerRule::Changes c = AnswerRule::Apply(a, answers, {});
        EXPECT_EQ(c.writeBack, 0);
        EXPECT_FALSE(c.accepted.has_value());
        EXPECT_TRUE(c.tell.isEmpty());
        // The user's word places the acceptance; the rejection after it is of that document or a later.
        answers[0].word = 2;
        const AnswerRule::Assignment b = AnswerRule::Assign(docs, answers);
        EXPECT_EQ(groupOf(b, 0)->doc(), 2);
        EXPECT_EQ(groupOf(b, 1)->docs.first(), 2);
        EXPECT_EQ(groupOf(b, 1)->docs.last(), last);
        EXPECT_FALSE(AnswerRule::Apply(b, answers, {}).accepted.has_value()) << "a rejection still held";
        answers[1].word = last;
        const AnswerRule::Assignment w = AnswerRule::Assign(docs, answers);
        EXPECT_EQ(groupOf(w, 1)->doc(), last);
        EXPECT_EQ(w.figuresDoc, 2);
        const AnswerRule::Changes placed = AnswerRule::Apply(w, answers, {});
        EXPECT_EQ(placed.writeBack, 2);
        EXPECT_EQ(placed.accepted, std::optional<bool>(true));
    }
}

// More answers that may be others delivered again than are weighed both ways: none is taken as an
// answer of its own (told, or placed on a document customs may never have answered); each is held
// until the user's word brings those left open within reach.
TEST(AnswerRule, ManyAnswersThatMayBeDeliveredAgainAreHeld)
{
    const int repeats = 7;
    QVector<Doc> docs;
    for (int seq = 1; seq <= repeats + 1; ++seq)
        docs << Doc{seq, false};
    // Each document's rejection stamped to its minute and read while it was the last; each delivered
    // again once the last document had gone.
    QVector<Answer> answers;
    QVector<QByteArray> stamps;
    for (int k = 0; k < repeats; ++k)
        stamps << QStringLiteral("2026-12-12T10:%1").arg(k, 2, 10, QLatin1Char('0')).toLatin1();
    for (int k = 0; k < repeats; ++k)
        answers << stamped("SDCR", stamps.at(k).constData(), k + 1);
    for (int k = 0; k < repeats; ++k) {
        answers << stamped("SDCR", stamps.at(k).constData(), repeats + 1);
        answers.last().again = k;
    }
    const AnswerRule::Assignment a = AnswerRule::Assign(docs, answers);
    const AnswerRule::Changes c = AnswerRule::Apply(a, answers, {});
    for (int r = repeats; r < answers.size(); ++r) {
        SCOPED_TRACE(r);
        const AnswerRule::Group* g = groupOf(a, r);
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(g->held()) << "placed on " << g->doc();
        EXPECT_FALSE(c.tell.contains(r));
    }
    EXPECT_FALSE(c.accepted.has_value());
    EXPECT_TRUE(std::none_of(a.groups.begin(), a.groups.end(), [&](const AnswerRule::Group& g) {
        return g.doc() == repeats + 1;
    })) << "customs never answered the last document";
}

// Every held answer answered truly, as the send window's question takes it (the word on each answer
// of the held group, the rule weighed again), after each answer read: once every answer is in,
// nothing is held, the status is known and it is customs' order's. Answers stamped with their day
// alone, their minute alone or to the second, read out of customs' order.
TEST(AnswerRule, TrueWordsOnEveryHeldAnswerSettleTheDeclaration)
{
    struct Read {
        const char* type;
        int at;     // -1: the day alone; 0..59: the minute after 10:00 alone; 100 + n: n half minutes after 10:00
        int bound;  // the last document handed over when it was read
        int doc;    // the document customs answered
    };
    struct Case {
        const char* name;
        int documents;
        std::vector<Read> read;
        bool accepted;  // the status customs' order gives
        int figures;
    };
    const Case cases[] = {
        {"four rejections of one day, the last document's twice",
         3,
         {{"SDCR", -1, 1, 1}, {"SDCR", -1, 2, 2}, {"SDCR", -1, 3, 3}, {"SDCR", -1, 3, 3}},
         false,
         0},
        {"a rejection and an acceptance of one minute beside an acceptance of that minute",
         4,
         {{"SDCA", 0, 1, 1}, {"SDCA", 0, 3, 2}, {"SDCR", 1, 3, 3}, {"SDCR", 0, 4, 2}},
         true,
         2},
        {"the last document accepted, then rejected, read before the earlier documents' answers",
         3,
         {{"SDCR", 103, 3, 3}, {"SDCA", 102, 3, 3}, {"SDCR", 101, 3, 2}, {"SDCA", 100, 3, 1}},
         false,
         3},
    };
    const QDate day(2026, 12, 12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVector<Answer> answers;
        AnswerRule::Assignment a;
        for (const Read& r : c.read) {
            Answer x{QString::fromLatin1(r.type), QDateTime(), r.bound, 0};
            if (r.at < 0)
                x.day = day;
            else if (r.at < 100)
                x.minute = QDateTime(day, QTime(10, r.at));
            else
                x.made = QDateTime(day, QTime(10, 0).addSecs(30 * (r.at - 100)));
            answers << x;
            QVector<Doc> docs;
            for (int seq = 1; seq <= r.bound; ++seq)
                docs << Doc{seq};
            for (bool asked = true; asked;) {
                asked = false;
                a = AnswerRule::Assign(docs, answers);
                for (const AnswerRule::Group& g : a.groups) {
                    if (!g.held())
                        continue;
                    const int own = c.read.at(size_t(g.standing)).doc;
                    ASSERT_NE(answers.at(g.standing).word, own) << "an answer held with its true word";
                    ASSERT_TRUE(g.docs.contains(own)) << "an answer offered without its own document";
                    for (const int x2 : g.answers) {
                        answers[x2].word = c.read.at(size_t(x2)).doc;
                        answers[x2].wordRead = int(answers.size());
                    }
                    asked = true;
                    break;
                }
            }
        }
        EXPECT_LT(a.heldGroup, 0);
        ASSERT_FALSE(a.statusUnknown);
        ASSERT_GE(a.statusGroup, 0);
        EXPECT_EQ(answers.at(a.groups.at(a.statusGroup).standing).msgType == QLatin1String("SDCA"), c.accepted);
        EXPECT_EQ(a.figuresDoc, c.figures);
        for (const AnswerRule::Group& g : a.groups) {
            ASSERT_EQ(g.docs.size(), 1);
            for (const int x2 : g.answers)
                EXPECT_EQ(g.doc(), c.read.at(size_t(x2)).doc) << "answer " << x2 + 1;
        }
        // Every answer of the last document handed over when it was read is told.
        const AnswerRule::Changes told = AnswerRule::Apply(a, answers, {});
        for (int x2 = 0; x2 < answers.size(); ++x2)
            EXPECT_EQ(told.tell.contains(x2), c.read.at(size_t(x2)).doc == c.read.at(size_t(x2)).bound)
                << "answer " << x2 + 1;
    }
}

// A document handed over after every answer was read owns none of them: where the answers go is
// the same whether or not it is among the documents weighed (the reading that read them, and a
// later one that finds it handed over, agree), whatever the stamps' form.
TEST(AnswerRule, ADocumentHandedOverAfterEveryAnswerChangesNoAnswersPlace)
{
    const QVector<QVector<Answer>> cases{
        {stamped("SDCR", "2026-12-12", 3), stamped("SDCR", "2026-12-12", 3)},
        {stamped("SDCR", "2026-12-12T10:03", 3), stamped("SDCA", "2026-12-12T10:03", 3)},
        {stamped("SDCA", "2026-12-12T10:00:00", 3), stamped("SDCR", "2026-12-12T11:00:00", 3)},
        {stamped("SDCR", "", 2), stamped("SDCA", "", 3), stamped("SDCR", "", 3)},
    };
    for (qsizetype c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        const QVector<Answer>& answers = cases.at(c);
        const AnswerRule::Assignment three = AnswerRule::Assign({{1}, {2}, {3}}, answers);
        for (const int more : {4, 6}) {
            QVector<Doc> docs;
            for (int seq = 1; seq <= more; ++seq)
                docs << Doc{seq};
            const AnswerRule::Assignment after = AnswerRule::Assign(docs, answers);
            ASSERT_EQ(after.groups.size(), three.groups.size());
            for (qsizetype g = 0; g < three.groups.size(); ++g) {
                EXPECT_EQ(after.groups.at(g).answers, three.groups.at(g).answers);
                EXPECT_EQ(after.groups.at(g).docs, three.groups.at(g).docs) << "group " << g << " with " << more;
                EXPECT_EQ(after.groups.at(g).told, three.groups.at(g).told);
            }
            EXPECT_EQ(after.statusGroup, three.statusGroup);
            EXPECT_EQ(after.figuresDoc, three.figuresDoc);
            EXPECT_EQ(after.statusUnknown, three.statusUnknown);
        }
    }
}

// Many documents taken back from the out folder (a VAN program that ran and took nothing), then one
// that went: customs' acceptance, stamped to the second or with its day alone, may be of any of
// them and is held; the user's true word places it on the last, whatever the number of documents
// taken back before it: accepted with its figures, told.
TEST(AnswerRule, TheTrueWordSettlesPastTheDocumentsTakenBack)
{
    for (const int takenBack : {9, 12, 13, 20})
        for (const char* stamp : {"2026-12-12T15:00:00", "2026-12-12"}) {
            SCOPED_TRACE(std::to_string(takenBack) + " taken back, stamped '" + stamp + "'");
            QVector<Doc> docs;
            for (int seq = 1; seq <= takenBack; ++seq)
                docs << Doc{seq, false, true};
            const int last = takenBack + 1;
            docs << Doc{last};
            QVector<Answer> answers{stamped("SDCA", stamp, last)};
            const AnswerRule::Assignment before = AnswerRule::Assign(docs, answers);
            ASSERT_GE(before.heldGroup, 0);
            EXPECT_TRUE(before.groups.at(before.heldGroup).docs.contains(last));
            EXPECT_EQ(before.figuresDoc, 0);
            answers[0].word = last;
            answers[0].wordRead = 1;
            AnswerRule::Weighing w;
            const AnswerRule::Assignment a = AnswerRule::Assign(docs, answers, &w);
            EXPECT_EQ(a.heldGroup, -1);
            EXPECT_FALSE(a.statusUnknown);
            ASSERT_GE(a.statusGroup, 0);
            EXPECT_EQ(a.groups.at(a.statusGroup).doc(), last);
            EXPECT_TRUE(a.groups.at(a.statusGroup).told);
            EXPECT_EQ(a.figuresDoc, last);
            const AnswerRule::Changes c = AnswerRule::Apply(a, answers, {});
            EXPECT_EQ(c.tell, QVector<int>{0});
            EXPECT_EQ(c.writeBack, last);
            EXPECT_EQ(c.accepted, std::optional<bool>(true));
            EXPECT_LE(w.orders, 4096) << "the places weighed stay bounded";
        }
}

// Stamps of the day alone: customs' acceptance of the first document, the same acceptance read again
// once the second went, which the user says is the second's, and customs' rejection of the second
// (14:00:00) read after the word. The word fits only where the second was accepted and then rejected,
// or where the rejection read after the acceptance was made before it or in its second: the reading
// order is all that speaks against it, and it speaks as much against the first's acceptance
// delivered again. The acceptance is held between the two and asked again, nothing told meanwhile;
// the true words settle it, and a word given once the rejection was read stands.
TEST(AnswerRule, AWordCustomsLaterAnswerOverrulesIsAskedAgain)
{
    const QVector<Doc> docs{{1, false}, {2, false}};
    // The word on the acceptance read again (given when `wordRead` answers were read), and the
    // rejection's (given once every answer was read; 0: none).
    const auto answersWith = [](int word, int wordRead, int rejection) {
        QVector<Answer> answers{stamped("SDCA", "2026-12-12", 1), stamped("SDCA", "2026-12-12", 2, word),
                                stamped("SDCR", "2026-12-12T14:00:00", 2, rejection)};
        answers[1].again = 0;
        answers[1].wordRead = wordRead;
        answers[2].wordRead = rejection != 0 ? 3 : 0;
        return answers;
    };
    {
        SCOPED_TRACE("the second's, said before the rejection was read");
        const AnswerRule::Assignment a = AnswerRule::Assign(docs, answersWith(2, 2, 0));
        ASSERT_NE(groupOf(a, 1), nullptr);
        EXPECT_EQ(groupOf(a, 1)->docs, (QVector<int>{1, 2}));
        EXPECT_TRUE(a.statusUnknown);
        EXPECT_EQ(a.figuresDoc, 0);
    }
    {
        SCOPED_TRACE("the first's and the rejection the second's, said once it was read: accepted with the "
                     "first's figures");
        const AnswerRule::Assignment a = AnswerRule::Assign(docs, answersWith(1, 3, 2));
        ASSERT_NE(groupOf(a, 1), nullptr);
        EXPECT_EQ(groupOf(a, 1)->docs, QVector<int>{1});
        EXPECT_EQ(a.heldGroup, -1);
        EXPECT_FALSE(a.statusUnknown);
        EXPECT_EQ(a.figuresDoc, 1);
        ASSERT_GE(a.statusGroup, 0);
        EXPECT_EQ(a.groups.at(a.statusGroup).doc(), 1);
    }
    {
        SCOPED_TRACE("the second's, said once the rejection was read: the knowing word stands");
        const AnswerRule::Assignment a = AnswerRule::Assign(docs, answersWith(2, 3, 2));
        ASSERT_NE(groupOf(a, 1), nullptr);
        EXPECT_EQ(groupOf(a, 1)->docs, QVector<int>{2});
        EXPECT_EQ(a.heldGroup, -1);
    }
}
