// Generated declarations of three and four documents and one to four answers of customs (each
// document answered once, or the last again after all were, a rejection and an acceptance of one
// moment among them, an answer delivered twice), each read in every order of arrival, with the
// documents handed over before, between or after the readings (every split into presses gives one of
// these, as a press reads the answers before it hands over its document), and customs' stamps
// written in every form an answer may carry. Each ends as customs' order gives (the status of the
// latest answer whose document was the last handed over when it was read, the figures of the
// document of customs' latest acceptance, an activity row for each such answer), or holds what the
// answers cannot tell: then nothing that is told is wrong. A stamp that names its moment in another
// form ends exactly as the plain form.
#include "decl/AnswerRule.h"
#include "decl/SentDocuments.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <functional>
#include <numeric>

namespace {

using AnswerRule::Answer;
using AnswerRule::Doc;

// One answer as customs made it: its document and its moment (answers of one moment are one).
struct Made {
    bool accepted = false;
    int doc = 0;
    int moment = 0;  // hours after 10:00 of 12 December 2026
};

struct Declaration {
    int documents = 0;
    QVector<Made> answers;  // in customs' order
    int repeated = -1;      // an answer the VAN delivers twice (-1: none)
    std::string name() const
    {
        std::string s = std::to_string(documents) + " documents:";
        for (const Made& m : answers)
            s += std::string(" ") + (m.accepted ? "A" : "R") + std::to_string(m.doc) + "@"
                 + std::to_string(10 + m.moment);
        if (repeated >= 0)
            s += " (answer " + std::to_string(repeated + 1) + " twice)";
        return s;
    }
};

// The declarations: each document of an ascending choice answered once (a rejection, an acceptance
// or both in one moment), or every document once and the last again; at most four answers.
QVector<Declaration> declarations()
{
    QVector<Declaration> all;
    for (int n = 3; n <= 4; ++n) {
        std::function<void(Declaration, int, int)> grow = [&](Declaration d, int fromDoc, int moment) {
            if (!d.answers.isEmpty()) {
                all << d;
                if (d.answers.size() < 4) {
                    Declaration twice = d;
                    twice.repeated = int(d.answers.size()) - 1;
                    all << twice;
                }
            }
            QVector<int> answered;
            for (const Made& m : d.answers)
                if (!answered.contains(m.doc))
                    answered << m.doc;
            const bool allAnswered = answered.size() == n;
            for (int doc = fromDoc; doc <= n; ++doc)
                for (int kind = 0; kind < 3; ++kind) {
                    const int count = kind == 2 ? 2 : 1;
                    if (d.answers.size() + count > 4)
                        continue;
                    Declaration next = d;
                    if (kind != 1)
                        next.answers << Made{false, doc, moment};
                    if (kind != 0)
                        next.answers << Made{true, doc, moment};
                    grow(next, doc + 1, moment + 1);
                }
            // The last document answered again, once every document was.
            if (allAnswered)
                for (const bool accepted : {false, true}) {
                    if (d.answers.size() + 1 > 4)
                        continue;
                    Declaration next = d;
                    next.answers << Made{accepted, n, moment};
                    grow(next, n + 1, moment + 1);
                }
        };
        grow(Declaration{n, {}, -1}, 1, 0);
    }
    return all;
}

// The forms of a stamp: those that name the moment, and those that do not.
enum class Form { Plain, Blank, Fraction, NoSeconds, DayFirst, Offset, Utc, Digits, Day, DayFirstDay, Empty, Other };
constexpr Form kNamingTheMoment[] = {Form::Blank,  Form::Fraction, Form::NoSeconds, Form::DayFirst,
                                     Form::Offset, Form::Utc,      Form::Digits};
constexpr Form kNamingNoMoment[] = {Form::Day, Form::DayFirstDay, Form::Empty, Form::Other};

QString stampOf(int moment, Form form)
{
    const QDateTime at(QDate(2026, 12, 12), QTime(10 + moment, 0));
    switch (form) {
    case Form::Plain: return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    case Form::Blank: return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case Form::Fraction: return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.250"));
    case Form::NoSeconds: return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm"));
    case Form::DayFirst: return at.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case Form::Offset:
        return at.toOffsetFromUtc(7 * 3600).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QStringLiteral("+07:00");
    case Form::Utc: return at.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z');
    case Form::Digits: return at.toString(QStringLiteral("yyyyMMddHHmmss"));
    case Form::Day: return at.toString(QStringLiteral("yyyy-MM-dd"));
    case Form::DayFirstDay: return at.toString(QStringLiteral("dd/MM/yyyy"));
    case Form::Empty: return QString();
    case Form::Other: return QStringLiteral("-");
    }
    return QString();
}

// What a declaration ends with.
struct End {
    QString status;     // "A", "E", or "" (never told)
    int figures = 0;    // the document whose figures were written back last (0: none)
    QVector<int> rows;  // the answers told (an activity row each), sorted
    AnswerRule::Assignment last;
    QVector<int> read;  // the answers the rule took, in the order read (a repeat is not one)
    bool operator==(const End& o) const { return status == o.status && figures == o.figures && rows == o.rows; }
};

std::string describe(const End& e)
{
    std::string s = "status '" + e.status.toStdString() + "' figures of " + std::to_string(e.figures) + " rows [";
    for (const int r : e.rows)
        s += " " + std::to_string(r + 1);
    return s + " ]";
}

// A schedule: the deliveries in the order read, and the last document handed over at each reading.
// A delivery is an answer of the declaration (its repeat as the same answer again).
End readSchedule(const Declaration& d, const QVector<int>& arrival, const QVector<int>& bounds,
                 const QStringList& stamps)
{
    End end;
    QVector<Answer> answers;
    QVector<int> of;  // the made answer of each answer the rule takes
    AnswerRule::Applied applied;
    for (int k = 0; k < arrival.size(); ++k) {
        const int made = arrival.at(k);
        const QString type = d.answers.at(made).accepted ? QStringLiteral("SDCA") : QStringLiteral("SDCR");
        const QString& stamp = stamps.at(made);
        // A repeat, as the reader tells it: the message type and stamp of an answer read before.
        bool repeat = false;
        for (const int before : std::as_const(of))
            repeat = repeat
                     || (d.answers.at(before).accepted == d.answers.at(made).accepted
                         && SentDocuments::SameStamp(stamps.at(before), stamp));
        if (repeat)
            continue;
        of << made;
        const SentDocuments::StampRead r = SentDocuments::ReadStamp(stamp);
        answers << Answer{type, r.moment, bounds.at(k), 0, r.moment.isValid() ? QDate() : r.date};
        QVector<Doc> docs;
        for (int seq = 1; seq <= bounds.at(k); ++seq)
            docs << Doc{seq, false};
        end.last = AnswerRule::Assign(docs, answers);
        const AnswerRule::Changes c = AnswerRule::Apply(end.last, answers, applied);
        applied.told.resize(answers.size());
        for (const int t : c.tell) {
            applied.told[t] = true;
            end.rows << of.at(t);
        }
        if (c.accepted)
            end.status = *c.accepted ? QStringLiteral("A") : QStringLiteral("E");
        if (c.writeBack != 0)
            applied.figuresDoc = end.figures = c.writeBack;
    }
    std::sort(end.rows.begin(), end.rows.end());
    end.read = of;
    return end;
}

// What customs' order gives for a schedule: the answers of one moment stand as one (the acceptance
// standing); one tells the status when its document was the last handed over when it was read.
End inCustomsOrder(const Declaration& d, const QVector<int>& arrival, const QVector<int>& bounds)
{
    QVector<int> boundOf(d.answers.size(), 0);
    for (int k = int(arrival.size()) - 1; k >= 0; --k)
        boundOf[arrival.at(k)] = bounds.at(k);  // the first reading counts
    End end;
    for (int i = 0; i < d.answers.size();) {
        int j = i;
        int bound = boundOf.at(i);
        bool accepted = false;
        while (j < d.answers.size() && d.answers.at(j).moment == d.answers.at(i).moment) {
            bound = std::min(bound, boundOf.at(j));
            accepted = accepted || d.answers.at(j).accepted;
            ++j;
        }
        if (accepted)
            end.figures = d.answers.at(i).doc;
        if (d.answers.at(i).doc == bound) {
            end.status = accepted ? QStringLiteral("A") : QStringLiteral("E");
            for (int k = i; k < j; ++k)
                end.rows << k;
        }
        i = j;
    }
    return end;
}

// Nothing told is wrong: each answer placed on one document is of it, a held one may be of its own
// among those it is held between, the rows told are of answers customs' order tells; and something
// is held.
::testing::AssertionResult nothingWrong(const Declaration& d, const End& got, const End& truth)
{
    for (const AnswerRule::Group& g : got.last.groups)
        for (const int a : g.answers) {
            const int doc = d.answers.at(got.read.at(a)).doc;
            if (!g.docs.contains(doc))
                return ::testing::AssertionFailure()
                       << "answer " << got.read.at(a) + 1 << " of document " << doc << " placed elsewhere";
        }
    for (const int r : got.rows)
        if (!truth.rows.contains(r))
            return ::testing::AssertionFailure() << "answer " << r + 1 << " told";
    // While an answer is held nothing is written back: the figures stay as the answers known before
    // gave them.
    if (got.last.heldGroup < 0 && !got.last.statusUnknown) {
        ::testing::AssertionResult r = ::testing::AssertionFailure();
        r << "nothing held, yet not as customs' order gives:";
        for (const AnswerRule::Group& g : got.last.groups) {
            r << " (";
            for (const int a : g.answers)
                r << got.read.at(a) + 1;
            r << " on";
            for (const int doc : g.docs)
                r << " " << doc;
            r << (g.told ? " told)" : ")");
        }
        return r;
    }
    return ::testing::AssertionSuccess();
}

// Every order of the deliveries and every hand-over of the documents between the readings.
void everySchedule(const Declaration& d, const std::function<void(const QVector<int>&, const QVector<int>&)>& f)
{
    QVector<int> arrival(d.answers.size());
    std::iota(arrival.begin(), arrival.end(), 0);
    if (d.repeated >= 0)
        arrival << d.repeated;
    std::sort(arrival.begin(), arrival.end());
    do {
        // The last document handed over at each reading: never fewer than before, and the answer's
        // own among them.
        QVector<int> bounds(arrival.size());
        std::function<void(int, int)> handed = [&](int k, int least) {
            if (k == arrival.size()) {
                f(arrival, bounds);
                return;
            }
            for (int b = std::max(least, d.answers.at(arrival.at(k)).doc); b <= d.documents; ++b) {
                bounds[k] = b;
                handed(k + 1, b);
            }
        };
        handed(0, 1);
    } while (std::next_permutation(arrival.begin(), arrival.end()));
}

// The whole table in the ordinary build; under the sanitizers' unoptimised build, whose every step
// is many times slower, every eighth declaration of it.
#if defined(__SANITIZE_ADDRESS__)
constexpr qsizetype kEveryNth = 8;
#else
constexpr qsizetype kEveryNth = 1;
#endif

TEST(AnswerOrders, EveryScheduleEndsAsCustomsOrderOrHoldsWhatCannotBeKnown)
{
    const QVector<Declaration> all = declarations();
    long long schedules = 0, betweenHandOvers = 0, held = 0, failures = 0;
    for (qsizetype at = 0; at < all.size(); at += kEveryNth) {
        const Declaration& d = all.at(at);
        QStringList plain;
        for (const Made& m : d.answers)
            plain << stampOf(m.moment, Form::Plain);
        // The stamps: plain; in each naming form alone, and mixed with the others; in each form that
        // names no moment, all of them and each answer alone.
        QVector<QStringList> naming, none;
        for (const Form f : kNamingTheMoment) {
            QStringList s;
            for (const Made& m : d.answers)
                s << stampOf(m.moment, f);
            naming << s;
        }
        for (const size_t v : {size_t(0), size_t(3), size_t(5)}) {
            QStringList mixed;
            for (int i = 0; i < d.answers.size(); ++i)
                mixed << stampOf(d.answers.at(i).moment, kNamingTheMoment[(v + i) % std::size(kNamingTheMoment)]);
            naming << mixed;
        }
        for (const Form f : kNamingNoMoment) {
            // A stamp naming no moment cannot tell a repeat: the VAN's second delivery is another
            // answer then, of the same document.
            QStringList s;
            for (const Made& m : d.answers)
                s << stampOf(m.moment, f);
            none << s;
            for (int i = 0; i < d.answers.size() && d.answers.size() > 1; ++i) {
                QStringList one = plain;
                one[i] = stampOf(d.answers.at(i).moment, f);
                none << one;
            }
        }
        everySchedule(d, [&](const QVector<int>& arrival, const QVector<int>& bounds) {
            ++schedules;
            betweenHandOvers += bounds.first() < bounds.last() ? 1 : 0;
            const End truth = inCustomsOrder(d, arrival, bounds);
            const End got = readSchedule(d, arrival, bounds, plain);
            const auto where = [&] {
                std::string s = d.name() + ", read";
                for (int k = 0; k < arrival.size(); ++k)
                    s += " " + std::to_string(arrival.at(k) + 1) + "(" + std::to_string(bounds.at(k)) + ")";
                return s;
            };
            if (!(got == truth)) {
                ++held;
                const ::testing::AssertionResult fine = nothingWrong(d, got, truth);
                if (!fine && ++failures <= 20)
                    ADD_FAILURE() << where() << ": " << describe(got) << " against " << describe(truth) << ": "
                                  << fine.message();
            }
            for (const QStringList& stamps : std::as_const(naming)) {
                const End other = readSchedule(d, arrival, bounds, stamps);
                if (!(other == got) && ++failures <= 20)
                    ADD_FAILURE() << where() << " stamped " << stamps.join(QLatin1Char(' ')).toStdString() << ": "
                                  << describe(other) << " against " << describe(got);
            }
            for (const QStringList& stamps : std::as_const(none)) {
                const End other = readSchedule(d, arrival, bounds, stamps);
                if (other == truth)
                    continue;
                const ::testing::AssertionResult fine = nothingWrong(d, other, truth);
                if (!fine && ++failures <= 20)
                    ADD_FAILURE() << where() << " stamped '" << stamps.join(QStringLiteral("' '")).toStdString()
                                  << "': " << describe(other) << " against " << describe(truth) << ": "
                                  << fine.message();
            }
        });
    }
    EXPECT_EQ(failures, 0);
    // The table is what it says: both sizes, answers read between hand-overs, some held.
    EXPECT_GT(all.size(), 200);
    EXPECT_GT(betweenHandOvers, schedules / 2);
    EXPECT_GT(held, 0);
    std::printf("%lld declarations, %lld schedules (%lld with answers read between hand-overs), %lld held\n",
                (long long)all.size(), schedules, betweenHandOvers, held);
}

}  // namespace
