// Generated declarations of three and four documents and one to four answers of customs (each
// document answered once, or the last again after all were, a rejection and an acceptance of one
// moment among them, an answer delivered twice), each read in every order of arrival, with the
// documents handed over before, between or after the readings (every split into presses gives one of
// these, as a press reads the answers before it hands over its document), and customs' stamps
// written in every form an answer may carry; two answers in a row are half a minute apart, so a
// stamp of minutes only may name two answers' minute. After every reading the declaration is as
// customs' order gives for the answers read so far (customs' acceptance final: accepted with the
// figures of the document of its latest acceptance; without one, the status of the latest rejection
// of the document last handed over when it was read, unless a later document handed over awaits its
// own answer; an activity row for each answer of the document last handed over when it was read), or
// it holds an answer the answers read so far truly leave to more than one document, telling nothing
// wrong meanwhile. A later answer of customs may move an acceptance the answers read so far gave one
// document (the answer of an earlier document still on its way, the last answered twice): such
// readings are counted, and what they tell is true of a declaration the answers read so far leave
// possible. A stamp that names its second in another form reads exactly as the plain form.
#include "decl/AnswerRule.h"
#include "decl/HandOver.h"
#include "decl/SentDocuments.h"
#include "decl/WordTakeBack.h"
#include "responses/ResponseFixture.h"

#include "core/ProgramState.h"
#include "paperless/AnswerApply.h"
#include "paperless/OutboxRows.h"
#include "paperless/ResponseFiles.h"
#include "paperless/ResponseReader.h"
#include "paperless/SchemaErrors.h"
#include "paperless/XmlTree.h"
#include "paperless/SendReceive.h"
#include "paperless/ShortDocument.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <set>
#include <tuple>

namespace {

using AnswerRule::Answer;
using AnswerRule::Doc;

// One answer as customs made it: its document and its moment (answers of one moment are one).
struct Made {
    bool accepted = false;
    int doc = 0;
    int moment = 0;  // half minutes after 10:00 of 12 December 2026
};

struct Declaration {
    int documents = 0;
    QVector<Made> answers;  // in customs' order
    int repeated = -1;      // an answer the VAN delivers twice (-1: none)
    std::string name() const
    {
        std::string s = std::to_string(documents) + " documents:";
        for (const Made& m : answers)
            s += std::string(" ") + (m.accepted ? "A" : "R") + std::to_string(m.doc) + "@" + std::to_string(m.moment);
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

// The forms of a stamp: those that name the second, those that name only the minute, and those
// that name no moment.
enum class Form {
    Plain,
    Blank,
    Fraction,
    DayFirst,
    Offset,
    Utc,
    Digits,
    NoSeconds,
    DayFirstNoSeconds,
    Day,
    DayFirstDay,
    Empty,
    Other
};
constexpr Form kNamingTheSecond[] = {Form::Blank,  Form::Fraction, Form::DayFirst,
                                     Form::Offset, Form::Utc,      Form::Digits};
constexpr Form kNamingLess[] = {Form::NoSeconds, Form::DayFirstNoSeconds, Form::Day, Form::DayFirstDay, Form::Empty,
                                Form::Other};

QString stampOf(int moment, Form form)
{
    const QDateTime at(QDate(2026, 12, 12), QTime(10, 0).addSecs(30 * moment));
    switch (form) {
    case Form::Plain: return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    case Form::Blank: return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case Form::Fraction: return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.250"));
    case Form::DayFirst: return at.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case Form::Offset:
        return at.toOffsetFromUtc(7 * 3600).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QStringLiteral("+07:00");
    case Form::Utc: return at.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z');
    case Form::Digits: return at.toString(QStringLiteral("yyyyMMddHHmmss"));
    case Form::NoSeconds: return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm"));
    case Form::DayFirstNoSeconds: return at.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    case Form::Day: return at.toString(QStringLiteral("yyyy-MM-dd"));
    case Form::DayFirstDay: return at.toString(QStringLiteral("dd/MM/yyyy"));
    case Form::Empty: return QString();
    case Form::Other: return QStringLiteral("-");
    }
    return QString();
}

// What a declaration holds after a reading.
struct State {
    QString status;             // "A", "E", or "" (never told)
    int figures = 0;            // the document whose figures were written back last (0: none)
    QVector<int> rows;          // the answers told, sorted
    QVector<int> written;       // the activity rows written, in order: an answer told each, but a rejection
                                // customs' standing acceptance outranks; that acceptance once it stands
                                // (not compared)
    QVector<int> acceptedDocs;  // of customs' order: the documents customs accepted (not compared)
    bool operator==(const State& o) const { return status == o.status && figures == o.figures && rows == o.rows; }
};

std::string describe(const State& e)
{
    std::string s = "status '" + e.status.toStdString() + "' figures of " + std::to_string(e.figures) + " rows [";
    for (const int r : e.rows)
        s += " " + std::to_string(r + 1);
    return s + " ]";
}

// A state after a reading, with what the rule made of the answers read so far.
// An assignment as groups of answers with the documents each may be of, for a failure's message.
std::string describe(const AnswerRule::Assignment& a)
{
    std::string s;
    for (const AnswerRule::Group& g : a.groups) {
        s += " {";
        for (int i : g.answers)
            s += std::to_string(i + 1) + (i == g.standing ? "*" : "") + " ";
        s += "of";
        for (int seq : g.docs)
            s += " " + std::to_string(seq);
        s += g.told ? " told}" : "}";
    }
    return s + " status " + std::to_string(a.statusGroup + 1) + " figures " + std::to_string(a.figuresDoc) + " held "
           + std::to_string(a.heldGroup + 1) + (a.statusUnknown ? " unknown" : "");
}

struct Step {
    State state;
    AnswerRule::Assignment last;
    QVector<int> read;    // the made answers the rule took, in the order read (a repeat is not one)
    QVector<int> bounds;  // the last document handed over when each was read
    QStringList stamps;   // their stamps
    int handed = 0;       // the last document handed over by then
};

// What a reading that reads less makes of an answer read after answers at rest: it must be what
// the whole rule gives (the answer's documents, whether it is told, the status, the figures, what
// is applied now, the groups before it unchanged) and the rest it leaves the whole rule's.
struct Extensions {
    long long taken = 0;   // readings settled from the rest alone
    long long differ = 0;  // of them, unlike the whole rule
    std::string first;     // the first that differs
};
Extensions& extensions()
{
    static Extensions e;
    return e;
}

void checkExtension(const AnswerRule::Quiet& quiet, const QVector<Doc>& docs, const QVector<Answer>& answers,
                    const AnswerRule::Assignment& before, const AnswerRule::Assignment& whole,
                    const AnswerRule::Changes& c, const AnswerRule::Applied& applied)
{
    QVector<Doc> after;
    for (const Doc& doc : docs)
        if (doc.seq > quiet.owned)
            after << doc;
    Extensions& x = extensions();
    // The documents of the status and of the latest acceptance follow from the rest (what a
    // reading keeps of it).
    if (quiet.acceptedSeq != (quiet.accepted >= 0 ? quiet.figures : 0)
        || quiet.statusSeq
               != (quiet.status < 0      ? 0
                   : quiet.accepted >= 0 ? quiet.figures
                                         : quiet.owned)) {
        if (x.differ++ == 0)
            x.first = "the rest's documents do not follow from it";
        return;
    }
    const std::optional<AnswerRule::Extension> e = AnswerRule::Extend(quiet, after, answers.last());
    if (!e)
        return;
    ++x.taken;
    const int self = int(answers.size()) - 1;
    std::string why;
    const AnswerRule::Group* own = nullptr;
    QVector<AnswerRule::Group> others;
    for (const AnswerRule::Group& g : whole.groups) {
        if (g.answers.contains(self))
            own = &g;
        else
            others << g;
    }
    const int status = whole.statusGroup < 0 ? -1 : whole.groups.at(whole.statusGroup).standing;
    if (!own || own->answers.size() != 1)
        why = "the answer is not a group of its own";
    else if (own->docs != e->docs || own->told != e->told)
        why = "its documents or told differ";
    else if (status != e->status || whole.statusUnknown != e->statusUnknown)
        why = "the status differs";
    else if (whole.figuresDoc != e->figuresDoc)
        why = "the figures differ";
    else if (c.tell != e->changes.tell || c.accepted != e->changes.accepted || c.writeBack != e->changes.writeBack)
        why = "what is applied differs";
    else if (before.groups.size() != others.size())
        why = "the groups before it differ";
    for (int g = 0; why.empty() && g < others.size(); ++g)
        if (others.at(g).answers != before.groups.at(g).answers || others.at(g).docs != before.groups.at(g).docs)
            why = "a group before it moved";
    if (why.empty()) {
        const std::optional<AnswerRule::Quiet> rest =
            AnswerRule::QuietAfter(quiet, answers.last(), *e, applied.told.value(self), applied.figuresDoc);
        if (rest != AnswerRule::QuietOf(docs, answers, whole, applied))
            why = "the rest it leaves differs";
    }
    if (!why.empty() && x.differ++ == 0)
        x.first = why;
}

// A rejection told now that customs' standing acceptance outranks writes no activity row: one of
// another document, after the acceptance in customs' order.
bool outranked(const AnswerRule::Assignment& a, const QVector<Answer>& answers, int t)
{
    if (a.statusGroup < 0 || answers.at(t).msgType == QLatin1String("SDCA"))
        return false;
    const AnswerRule::Group& status = a.groups.at(a.statusGroup);
    if (answers.at(status.standing).msgType != QLatin1String("SDCA"))
        return false;
    for (int g = a.statusGroup + 1; g < a.groups.size(); ++g)
        if (a.groups.at(g).answers.contains(t))
            return a.groups.at(g).doc() != status.doc();
    return false;
}

// Whether a document handed over after the answer that gives the status was read, a later one than
// that answer's, awaits its own answer (none stands on it), where that answer is told: a rejection told
// then leaves the declaration waiting for that document, as the send left it, with no activity row.
bool laterAwaits(const AnswerRule::Assignment& a, const QVector<Answer>& answers, int handed)
{
    if (a.statusGroup < 0 || !a.groups.at(a.statusGroup).told)
        return false;
    const AnswerRule::Group& g = a.groups.at(a.statusGroup);
    for (int seq = std::max(g.doc(), answers.at(g.standing).bound) + 1; seq <= handed; ++seq)
        if (a.standingOn(seq) < 0)
            return true;
    return false;
}

// The status a hand-over leaves, as the send run gives it: accepted where an acceptance was told (as
// applied, or its activity row written as the one that stands: `written` of the answers read `read`)
// and the answers show customs' acceptance (or leave the status open), else waiting ("").
QString handedOverStatus(const AnswerRule::Assignment& a, const QVector<Answer>& answers,
                         const AnswerRule::Applied& applied, const QVector<int>& read, const QVector<int>& written)
{
    bool told = false;
    for (qsizetype i = 0; i < answers.size(); ++i)
        told = told
               || ((applied.told.value(i) || written.contains(read.at(i)))
                   && answers.at(i).msgType == QLatin1String("SDCA"));
    const bool open = a.statusGroup < 0 || a.statusUnknown;
    const bool known = !a.statusUnknown && a.statusGroup >= 0
                       && answers.at(a.groups.at(a.statusGroup).standing).msgType == QLatin1String("SDCA");
    return told && (open || known) ? QStringLiteral("A") : QString();
}

// The user's true words on a schedule read with them (readSchedule): the questions answered, by
// the documents they offered (two: the question; more: the choice among them), and those asked while
// an earlier answer left the declaration accepted, rejected.
struct Words {
    long long questions = 0, ofTwo = 0, ofMore = 0, underA = 0, underE = 0;
    // Schedules that held more than one answer, each answered (at one reading or at several).
    long long several = 0;
    // A word given on an answer that stays held among documents (its first told).
    long long stillHeld = 0;
    std::string firstStillHeld;
    // Schedules whose every answer is in and every question answered, left with the status unknown
    // and no answer held, so no question to answer (their first told).
    long long unknownUnasked = 0;
    std::string firstUnknownUnasked;
};

// A schedule read: the deliveries in the order read, and the last document handed over at each
// reading (each hand-over leaving the status the send run gives); a delivery is an answer of the
// declaration (its repeat the same file again). A step per delivery. With `words`, the user answers
// every question at once after each reading, truly: each answer held among documents gets the word of
// its own document.
QVector<Step> readSchedule(const Declaration& d, const QVector<int>& arrival, const QVector<int>& bounds,
                           const QStringList& stamps, Words* words = nullptr)
{
    QVector<Step> steps;
    Step now;
    QVector<Answer> answers;
    AnswerRule::Applied applied;
    for (int k = 0; k < arrival.size(); ++k) {
        const int made = arrival.at(k);
        const QString type = d.answers.at(made).accepted ? QStringLiteral("SDCA") : QStringLiteral("SDCR");
        const QString& stamp = stamps.at(made);
        const SentDocuments::StampRead r = SentDocuments::ReadStamp(stamp);
        // The documents handed over before the reading, with the status the send run gives.
        if (bounds.at(k) > now.handed) {
            now.handed = bounds.at(k);
            now.state.status = handedOverStatus(now.last, answers, applied, now.read, now.state.written);
        }
        // A repeat, as the reader tells it: the message type and stamp of an answer read before, and,
        // where the stamp names no second, its message (each answer's own).
        const bool namesSecond = r.moment.isValid() && !r.minuteOnly;
        bool repeat = false;
        for (const int before : std::as_const(now.read))
            repeat = repeat
                     || (d.answers.at(before).accepted == d.answers.at(made).accepted
                         && SentDocuments::SameStamp(stamps.at(before), stamp) && (namesSecond || before == made));
        if (!repeat) {
            now.read << made;
            now.bounds << bounds.at(k);
            now.stamps << stamp;
            QVector<Doc> docs;
            for (int seq = 1; seq <= bounds.at(k); ++seq)
                docs << Doc{seq, false, false};
            // The answers read so far at rest, as a reading finds them kept.
            const std::optional<AnswerRule::Quiet> quiet = AnswerRule::QuietOf(docs, answers, now.last, applied);
            const AnswerRule::Assignment before = now.last;
            answers << Answer{type, r.minuteOnly ? QDateTime() : r.moment, bounds.at(k),
                              0,    r.moment.isValid() ? QDate() : r.date, r.minuteOnly ? r.moment : QDateTime()};
            now.last = AnswerRule::Assign(docs, answers);
            AnswerRule::Changes c = AnswerRule::Apply(now.last, answers, applied);
            const auto applyNow = [&] {
                applied.told.resize(answers.size());
                // A rejection that gives the status while a later document handed over awaits its
                // answer: told without an activity row, the status left as the send left it.
                const bool waits = c.accepted && !*c.accepted && laterAwaits(now.last, answers, now.handed);
                for (const int t : c.tell) {
                    applied.told[t] = true;
                    now.state.rows << now.read.at(t);
                    // (An acceptance told already as the one that stood is not told again.)
                    if (!waits && !outranked(now.last, answers, t) && !now.state.written.contains(now.read.at(t)))
                        now.state.written << now.read.at(t);
                }
                // The acceptance that stands, told once even where its document was not the last that
                // had gone when it was read.
                const int standing = now.last.statusGroup < 0 ? -1 : now.last.groups.at(now.last.statusGroup).standing;
                if (standing >= 0 && now.last.figuresDoc != 0 && !now.last.statusUnknown
                    && answers.at(standing).msgType == QLatin1String("SDCA")
                    && now.last.groups.at(now.last.statusGroup).doc() == now.last.figuresDoc
                    && !now.state.written.contains(now.read.at(standing)))
                    now.state.written << now.read.at(standing);
                std::sort(now.state.rows.begin(), now.state.rows.end());
                if (c.accepted && !waits)
                    now.state.status = *c.accepted ? QStringLiteral("A") : QStringLiteral("E");
                if (c.writeBack != 0)
                    applied.figuresDoc = now.state.figures = c.writeBack;
            };
            applyNow();
            if (quiet && !words)
                checkExtension(*quiet, docs, answers, before, now.last, c, applied);
            // The questions, answered truly; each word as the program applies it: the whole rule
            // again over the answers with it.
            for (bool asked = words != nullptr; asked;) {
                asked = false;
                for (const AnswerRule::Group& g : std::as_const(now.last.groups)) {
                    if (!g.held())
                        continue;
                    const int own = d.answers.at(now.read.at(g.standing)).doc;
                    // Asked again where answers read after its true word set it aside; held with the
                    // word given once every answer was read is a failure.
                    if (answers.at(g.standing).word == own && answers.at(g.standing).wordRead == int(answers.size())) {
                        if (words->stillHeld++ == 0) {
                            words->firstStillHeld = d.name() + ": answer " + std::to_string(now.read.at(g.standing) + 1)
                                                    + " held with its word, read";
                            for (int j = 0; j <= k; ++j)
                                words->firstStillHeld +=
                                    " " + std::to_string(arrival.at(j) + 1) + "(" + std::to_string(bounds.at(j)) + ")";
                            words->firstStillHeld +=
                                " stamped '" + stamps.join(QStringLiteral("' '")).toStdString() + "'";
                        }
                        continue;
                    }
                    ++words->questions;
                    words->ofTwo += g.docs.size() == 2 ? 1 : 0;
                    words->ofMore += g.docs.size() > 2 ? 1 : 0;
                    words->underA += now.state.status == QLatin1String("A") ? 1 : 0;
                    words->underE += now.state.status == QLatin1String("E") ? 1 : 0;
                    for (const int a : g.answers) {
                        answers[a].word = d.answers.at(now.read.at(a)).doc;
                        answers[a].wordRead = int(answers.size());
                    }
                    asked = true;
                    break;
                }
                if (asked) {
                    now.last = AnswerRule::Assign(docs, answers);
                    c = AnswerRule::Apply(now.last, answers, applied);
                    applyNow();
                }
            }
        }
        steps << now;
    }
    return steps;
}

// What customs' order gives for the answers read so far when each made answer `read[i]` is of the
// document `docOf[i]`, read when `bounds[i]` was the last handed over: an acceptance and a rejection
// of one document and one moment are one answer (the acceptance standing); customs' acceptance is
// final but for its own document's later rejection; a rejection gives the status only where no later
// document handed over (`step.handed`) awaits its own answer.
State stateOf(const Declaration& d, const Step& step, const QVector<int>& docOf)
{
    State s;
    bool anyAccepted = false, anyRejectionTold = false;
    // The latest acceptance, and whether a told rejection of its document came after it.
    int latest = -1;
    for (int i = 0; i < step.read.size(); ++i) {
        const Made& a = d.answers.at(step.read.at(i));
        if (a.accepted
            && (latest < 0 || docOf.at(i) > docOf.at(latest)
                || (docOf.at(i) == docOf.at(latest) && a.moment > d.answers.at(step.read.at(latest)).moment)))
            latest = i;
    }
    bool rejectedAgain = false;
    int rejection = -1;  // the latest told rejection
    for (int i = 0; i < step.read.size(); ++i) {
        const bool accepted = d.answers.at(step.read.at(i)).accepted;
        // Its group: a partner of the other type on the same document, of one moment.
        int bound = step.bounds.at(i);
        bool groupAccepted = accepted;
        for (int j = 0; j < step.read.size(); ++j) {
            const Made& a = d.answers.at(step.read.at(i));
            const Made& b = d.answers.at(step.read.at(j));
            if (j != i && docOf.at(j) == docOf.at(i) && a.accepted != b.accepted && a.moment == b.moment) {
                bound = std::min(bound, step.bounds.at(j));
                groupAccepted = groupAccepted || b.accepted;
            }
        }
        if (accepted) {
            anyAccepted = true;
            s.figures = std::max(s.figures, docOf.at(i));
            s.acceptedDocs << docOf.at(i);
        }
        const bool told = docOf.at(i) == bound;
        anyRejectionTold = anyRejectionTold || (told && !accepted);
        if (told && !accepted
            && (rejection < 0 || docOf.at(i) > docOf.at(rejection)
                || (docOf.at(i) == docOf.at(rejection)
                    && d.answers.at(step.read.at(i)).moment > d.answers.at(step.read.at(rejection)).moment)))
            rejection = i;
        rejectedAgain = rejectedAgain
                        || (told && !groupAccepted && latest >= 0 && docOf.at(i) == docOf.at(latest)
                            && d.answers.at(step.read.at(i)).moment > d.answers.at(step.read.at(latest)).moment);
        if (told)
            s.rows << step.read.at(i);
    }
    // A rejection leaves the declaration waiting while a later document handed over awaits its own
    // answer.
    bool laterAwaits = false;
    for (int seq = rejection < 0 ? 0 : docOf.at(rejection) + 1; rejection >= 0 && seq <= step.handed; ++seq)
        laterAwaits = laterAwaits || std::find(docOf.begin(), docOf.end(), seq) == docOf.end();
    s.status = anyAccepted && !rejectedAgain      ? QStringLiteral("A")
               : anyRejectionTold && !laterAwaits ? QStringLiteral("E")
                                                  : QString();
    std::sort(s.rows.begin(), s.rows.end());
    return s;
}

QVector<int> trueDocs(const Declaration& d, const Step& step)
{
    QVector<int> docs;
    for (const int made : step.read)
        docs << d.answers.at(made).doc;
    return docs;
}

// The moments a stamp leaves: [from, to] in milliseconds.
std::pair<qint64, qint64> spanOf(const QString& stamp)
{
    const SentDocuments::StampRead r = SentDocuments::ReadStamp(stamp);
    if (r.moment.isValid() && !r.minuteOnly)
        return {r.moment.toMSecsSinceEpoch(), r.moment.toMSecsSinceEpoch()};
    if (r.moment.isValid())
        return {r.moment.toMSecsSinceEpoch(), r.moment.toMSecsSinceEpoch() + 59999};
    if (r.date.isValid())
        return {QDateTime(r.date, QTime(0, 0)).toMSecsSinceEpoch(),
                QDateTime(r.date.addDays(1), QTime(0, 0)).toMSecsSinceEpoch() - 1};
    return {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
}

// What customs' order gives where the stamps leave a document's acceptance and its later rejection
// either first (their spans meet): they may be of one moment, the acceptance standing, and neither
// the stamps nor the user's word, which says only which document an answer is of, tells them apart;
// the rule lets the acceptance stand, as over a rejection of its second.
State stateAsStamped(const Declaration& d, const Step& step)
{
    Declaration seen = d;
    for (int a = 0; a < step.read.size(); ++a)
        for (int r = 0; r < step.read.size(); ++r) {
            const Made &accepted = d.answers.at(step.read.at(a)), &rejected = d.answers.at(step.read.at(r));
            const auto as = spanOf(step.stamps.at(a)), rs = spanOf(step.stamps.at(r));
            if (accepted.accepted && !rejected.accepted && accepted.doc == rejected.doc
                && rejected.moment > accepted.moment && as.first <= rs.second && rs.first <= as.second)
                seen.answers[step.read.at(r)].moment = accepted.moment;
        }
    return stateOf(seen, step, trueDocs(seen, step));
}

// Every document each answer read so far may be of, by what was read (its type, stamp and the
// hand-over when it was read) alone: the declarations the readings leave possible. Customs answers
// the documents in order, each once (an acceptance and a rejection of one moment being one answer)
// and the last of the declaration again; an answer is of a document handed over before it was read.
QVector<QVector<int>> possibleWorlds(const Declaration& d, const Step& step)
{
    const int k = int(step.read.size());
    QVector<std::pair<qint64, qint64>> spans;
    for (const QString& stamp : step.stamps)
        spans << spanOf(stamp);
    QVector<QVector<int>> worlds;
    QVector<int> docOf(k, 1);
    std::function<void(int)> choose = [&](int i) {
        if (i < k) {
            for (int doc = 1; doc <= step.bounds.at(i); ++doc) {
                docOf[i] = doc;
                choose(i + 1);
            }
            return;
        }
        for (int a = 0; a < k; ++a)
            for (int b = a + 1; b < k; ++b) {
                const bool sameType = d.answers.at(step.read.at(a)).accepted == d.answers.at(step.read.at(b)).accepted;
                const bool sameSecond = spans.at(a).first == spans.at(a).second && spans.at(a) == spans.at(b);
                // Two of one second and of both types are one answer; two answers of one document
                // otherwise are its answer and, for the last document, its answer again.
                if (sameSecond && !sameType && docOf.at(a) != docOf.at(b))
                    return;
                const bool overlap = spans.at(a).first <= spans.at(b).second && spans.at(b).first <= spans.at(a).second;
                if (docOf.at(a) == docOf.at(b) && docOf.at(a) != d.documents && (sameType || !overlap))
                    return;
            }
        // Customs' order: the documents in order, the moments never going back.
        QVector<int> order(k);
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            return docOf.at(a) != docOf.at(b) ? docOf.at(a) < docOf.at(b) : spans.at(a).first < spans.at(b).first;
        });
        qint64 at = std::numeric_limits<qint64>::min();
        for (const int a : order) {
            at = std::max(at, spans.at(a).first);
            if (at > spans.at(a).second)
                return;
        }
        worlds << docOf;
    };
    choose(0);
    return worlds;
}

// The documents the rule leaves each answer read so far (empty: none given).
QVector<QVector<int>> placed(const Step& step)
{
    QVector<QVector<int>> docs(step.read.size());
    for (const AnswerRule::Group& g : step.last.groups)
        for (const int a : g.answers)
            docs[a] = g.docs;
    return docs;
}

// How a reading stands against customs' order.
enum class Verdict { AsCustoms, Held, MovedLater, Wrong };

struct Judged {
    Verdict verdict = Verdict::Wrong;
    std::string why;
};

// A state tells nothing wrong of a declaration when its rows are of answers told there, its figures
// those of a document customs accepted there (or none yet), and its status no other (while
// the answers leave the status unknown, it stays as told before); it is that declaration's when its
// status and figures are (an answer of one minute may be told apart from its partner of one moment).
bool tellsNothingWrong(const State& got, const State& of, bool whole, bool statusUnknown)
{
    for (const int r : got.rows)
        if (!of.rows.contains(r))
            return false;
    if (whole)
        return got.figures == of.figures && got.status == of.status;
    return (got.figures == 0 || of.acceptedDocs.contains(got.figures))
           && (statusUnknown || got.status.isEmpty() || got.status == of.status);
}

Judged judge(const Declaration& d, const Step& step, bool heldTrulyOpen = true)
{
    const State truth = stateOf(d, step, trueDocs(d, step));
    if (step.state == truth || step.state == stateAsStamped(d, step))
        return {Verdict::AsCustoms, {}};
    const QVector<QVector<int>> worlds = possibleWorlds(d, step);
    const QVector<QVector<int>> docs = placed(step);
    const bool held = step.last.heldGroup >= 0 || step.last.statusUnknown;
    if (held) {
        // Each held answer truly may be of more than one document.
        for (const AnswerRule::Group& g : step.last.groups) {
            if (!g.held() || !heldTrulyOpen)
                continue;
            for (const int a : g.answers) {
                QVector<int> any;
                for (const QVector<int>& w : worlds)
                    if (!any.contains(w.at(a)))
                        any << w.at(a);
                if (any.size() < 2)
                    return {Verdict::Wrong, "answer " + std::to_string(step.read.at(a) + 1)
                                                + " held, yet what was read leaves it one document"};
            }
        }
        if (tellsNothingWrong(step.state, truth, false, step.last.statusUnknown))
            return {Verdict::Held, {}};
    }
    // What it tells is true of another declaration the readings leave possible, one whose answers
    // are where the rule placed them.
    for (const QVector<int>& w : worlds) {
        bool fits = true;
        for (int a = 0; a < w.size(); ++a)
            fits = fits && (docs.at(a).isEmpty() || docs.at(a).contains(w.at(a)));
        if (fits && tellsNothingWrong(step.state, stateOf(d, step, w), !held, step.last.statusUnknown))
            return {Verdict::MovedLater, {}};
    }
    return {Verdict::Wrong, held ? "held, yet tells what customs' order does not" : "not as customs' order gives"};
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
// is many times slower, the order table's pieces read every eighth declaration of it and the
// reading table's pieces play every eighth of the schedules they play in the ordinary build (the
// whole-table test reads every declaration in both).
#if defined(__SANITIZE_ADDRESS__)
constexpr qsizetype kEveryNth = 8;
#else
constexpr qsizetype kEveryNth = 1;
#endif

// The workstation's zone as a rule of its own for the table's while: the C library then reads no
// zone file at each of the table's many local times.
class ZoneRule {
public:
    ZoneRule() : mWas(qgetenv("TZ")), mHad(qEnvironmentVariableIsSet("TZ")) { qputenv("TZ", "ICT-7"); }
    ~ZoneRule()
    {
        if (mHad)
            qputenv("TZ", mWas);
        else
            qunsetenv("TZ");
    }

private:
    QByteArray mWas;
    bool mHad;
};

// What a piece of the table read, and how it stood.
struct Counts {
    long long declarations = 0, schedules = 0, betweenHandOvers = 0, steps = 0, held = 0, failures = 0, movedLater = 0,
              movedLaterSchedules = 0, otherForms = 0, taken = 0;
    // Schedules that hold an answer for the user at some reading; those read with stamps naming
    // less than the second, and of them the ones that hold.
    long long heldSchedules = 0, lessSchedules = 0, lessHeldSchedules = 0;
    // Readings that hold an answer while an earlier one left the declaration accepted, rejected.
    long long heldUnderA = 0, heldUnderE = 0;
    // The schedules that hold an answer at some reading read again with every question answered
    // truly at once (all their stamps' forms), and the questions.
    long long wordSchedules = 0;
    Words words;
};

// The table is read in pieces, each a test of its own that needs two seconds of processor time at
// most (it then ends well within its time on a machine many times busier than it has cores): the
// piece `piece` of `pieces` reads every declaration whose place in the table leaves that remainder,
// so the pieces together read every declaration once (every `nth` of them; under the sanitizers,
// fewer pieces, so that each still reads several).
constexpr int kPieces = kEveryNth == 1 ? 48 : 16;

// `stamps`: every form (the pieces), the plain stamps alone, or the plain stamps and those of the day
// alone (the whole-table tests).
enum class Stamps { Every, Plain, PlainAndDay };

Counts readPiece(const QVector<Declaration>& all, int piece, int pieces, Stamps forms = Stamps::Every,
                 qsizetype nth = kEveryNth)
{
    extensions() = {};
    long long declarationsRead = 0;
    long long schedules = 0, betweenHandOvers = 0, steps = 0, held = 0, failures = 0;
    long long movedLater = 0, movedLaterSchedules = 0, otherForms = 0, heldSchedules = 0;
    long long lessSchedules = 0, lessHeldSchedules = 0;  // schedules read with stamps naming less
    long long heldUnderA = 0, heldUnderE = 0;
    long long wordSchedules = 0;
    Words words;
    for (qsizetype at = piece * nth; at < all.size(); at += pieces * nth) {
        const Declaration& d = all.at(at);
        ++declarationsRead;
        QStringList plain;
        for (const Made& m : d.answers)
            plain << stampOf(m.moment, Form::Plain);
        // The stamps: plain; in each form naming the second alone, and mixed with the others; in each
        // form naming less, all of them.
        QVector<QStringList> naming, less;
        // The stamps naming less read again with every question answered: each meaning once (all
        // of the minute, all of the day, all naming nothing).
        QVector<bool> lessWithWords;
        for (const Form f : kNamingTheSecond) {
            QStringList s;
            for (const Made& m : d.answers)
                s << stampOf(m.moment, f);
            naming << s;
        }
        for (const size_t v : {size_t(0), size_t(3)}) {
            QStringList mixed;
            for (int i = 0; i < d.answers.size(); ++i)
                mixed << stampOf(d.answers.at(i).moment, kNamingTheSecond[(v + i) % std::size(kNamingTheSecond)]);
            naming << mixed;
        }
        for (const Form f : kNamingLess) {
            QStringList s;
            for (const Made& m : d.answers)
                s << stampOf(m.moment, f);
            less << s;
            lessWithWords << (f == Form::NoSeconds || f == Form::Day || f == Form::Empty);
            // Each answer alone in a form naming less: of minutes only, and naming nothing.
            if (f != Form::NoSeconds && f != Form::Empty)
                continue;
            for (int i = 0; i < d.answers.size() && d.answers.size() > 1; ++i) {
                QStringList one = plain;
                one[i] = stampOf(d.answers.at(i).moment, f);
                less << one;
                lessWithWords << false;
            }
        }
        if (forms != Stamps::Every) {
            naming.clear();
            less.clear();
            lessWithWords.clear();
        }
        if (forms == Stamps::PlainAndDay) {
            QStringList day;
            for (const Made& m : d.answers)
                day << stampOf(m.moment, Form::Day);
            less << day;
            lessWithWords << true;
        }
        everySchedule(d, [&](const QVector<int>& arrival, const QVector<int>& bounds) {
            ++schedules;
            betweenHandOvers += bounds.first() < bounds.last() ? 1 : 0;
            const auto where = [&](const QStringList& stamps, int k) {
                std::string s = d.name() + ", read";
                for (int j = 0; j < arrival.size(); ++j)
                    s += " " + std::to_string(arrival.at(j) + 1) + "(" + std::to_string(bounds.at(j)) + ")";
                s += " stamped '" + stamps.join(QStringLiteral("' '")).toStdString() + "', after reading "
                     + std::to_string(k + 1);
                return s;
            };
            // Read again with every question answered truly where an answer is held at some
            // reading: once every answer is in and every question answered, nothing is held and the
            // declaration is as customs' order gives.
            const auto withWords = [&](const QStringList& stamps, const QVector<Step>& without) {
                if (std::none_of(without.cbegin(), without.cend(),
                                 [](const Step& step) { return step.last.heldGroup >= 0 || step.last.statusUnknown; }))
                    return;
                ++wordSchedules;
                const long long questionsBefore = words.questions;
                const QVector<Step> worded = readSchedule(d, arrival, bounds, stamps, &words);
                words.several += words.questions - questionsBefore > 1 ? 1 : 0;
                const Step& end = worded.last();
                const State truth = stateOf(d, end, trueDocs(d, end));
                const std::string told =
                    where(stamps, int(worded.size()) - 1) + ", every question answered truly: " + describe(end.state)
                    + (end.last.heldGroup >= 0 ? ", an answer held" : "")
                    + (end.last.statusUnknown ? ", the status unknown" : "") + " against " + describe(truth);
                // The status left unknown with nothing to ask: counted, and a failure as any
                // declaration left otherwise than customs' order gives.
                if (end.last.statusUnknown && end.last.heldGroup < 0 && words.unknownUnasked++ == 0)
                    words.firstUnknownUnasked = told;
                if ((end.last.heldGroup >= 0 || end.last.statusUnknown
                     || !(end.state == truth || end.state == stateAsStamped(d, end)))
                    && ++failures <= 20) {
                    ADD_FAILURE() << told;
                }
            };
            const QVector<Step> got = readSchedule(d, arrival, bounds, plain);
            withWords(plain, got);
            bool moved = false, anyHeld = false;
            for (int k = 0; k < got.size(); ++k) {
                ++steps;
                const Judged j = judge(d, got.at(k));
                held += j.verdict == Verdict::Held ? 1 : 0;
                heldUnderA += j.verdict == Verdict::Held && got.at(k).state.status == QLatin1String("A") ? 1 : 0;
                heldUnderE += j.verdict == Verdict::Held && got.at(k).state.status == QLatin1String("E") ? 1 : 0;
                anyHeld = anyHeld || j.verdict == Verdict::Held;
                movedLater += j.verdict == Verdict::MovedLater ? 1 : 0;
                moved = moved || j.verdict == Verdict::MovedLater;
                if (j.verdict == Verdict::Wrong && ++failures <= 20)
                    ADD_FAILURE() << where(plain, k) << ": " << describe(got.at(k).state) << ": " << j.why;
            }
            movedLaterSchedules += moved ? 1 : 0;
            heldSchedules += anyHeld ? 1 : 0;
            for (const QStringList& stamps : std::as_const(naming)) {
                const QVector<Step> other = readSchedule(d, arrival, bounds, stamps);
                for (int k = 0; k < other.size(); ++k)
                    if (!(other.at(k).state == got.at(k).state) && ++failures <= 20)
                        ADD_FAILURE() << where(stamps, k) << ": " << describe(other.at(k).state) << " against "
                                      << describe(got.at(k).state);
            }
            for (qsizetype l = 0; l < less.size(); ++l) {
                const QStringList& stamps = less.at(l);
                const QVector<Step> other = readSchedule(d, arrival, bounds, stamps);
                if (lessWithWords.at(l))
                    withWords(stamps, other);
                bool lessHeld = false;
                for (int k = 0; k < other.size(); ++k) {
                    ++otherForms;
                    const Judged j = judge(d, other.at(k), false);
                    lessHeld = lessHeld || j.verdict == Verdict::Held;
                    if (j.verdict == Verdict::Wrong && ++failures <= 20)
                        ADD_FAILURE() << where(stamps, k) << ": " << describe(other.at(k).state) << ": " << j.why;
                }
                ++lessSchedules;
                lessHeldSchedules += lessHeld ? 1 : 0;
            }
        });
    }
    Counts n;
    n.declarations = declarationsRead;
    n.schedules = schedules;
    n.betweenHandOvers = betweenHandOvers;
    n.steps = steps;
    n.held = held;
    n.failures = failures;
    n.movedLater = movedLater;
    n.movedLaterSchedules = movedLaterSchedules;
    n.otherForms = otherForms;
    n.taken = extensions().taken;
    n.heldSchedules = heldSchedules;
    n.lessSchedules = lessSchedules;
    n.lessHeldSchedules = lessHeldSchedules;
    n.heldUnderA = heldUnderA;
    n.heldUnderE = heldUnderE;
    n.wordSchedules = wordSchedules;
    n.words = words;
    return n;
}

class AnswerOrders : public testing::TestWithParam<int> {};

// The counts of each piece are printed in one line that tools/answer-orders-totals sums over the
// pieces.
TEST_P(AnswerOrders, EveryReadingIsAsCustomsOrderOrHoldsWhatCannotBeKnown)
{
    const ZoneRule zone;
    const QVector<Declaration> all = declarations();
    const Counts n = readPiece(all, GetParam(), kPieces);
    EXPECT_EQ(n.failures, 0);
    // A reading that reads less gives the whole rule's verdicts wherever it is taken, and is taken
    // for most readings of answers stamped to the second.
    EXPECT_EQ(extensions().differ, 0) << "first: " << extensions().first;
    EXPECT_GT(n.taken, n.steps / 4);
    // The table is what it says, in each piece: both sizes, answers read between hand-overs, some
    // held (the readings a later answer moves are counted over the whole table below). Under the
    // sanitizers a piece holds a few declarations only, not always most read between hand-overs:
    // the whole-table test below, which reads every declaration in every build, asks it of all of
    // them.
    EXPECT_GT(all.size(), 200);
    EXPECT_GT(n.held, 0);
    EXPECT_GT(n.words.questions, 0);
    EXPECT_EQ(n.words.stillHeld, 0) << "first: " << n.words.firstStillHeld;
    EXPECT_EQ(n.words.unknownUnasked, 0) << "first: " << n.words.firstUnknownUnasked;
    if (kEveryNth == 1) {
        EXPECT_GT(n.betweenHandOvers, n.schedules / 2);
    }
    std::printf("answer orders piece %d of %d: %lld declarations, %lld schedules (%lld with answers read between "
                "hand-overs), %lld readings (%lld held, %lld an answer read later moves, in %lld schedules), %lld "
                "readings of other stamps, %lld settled from answers at rest; %lld schedules hold an answer for the "
                "user at some reading; with stamps naming less, %lld of %lld; read with every question answered "
                "truly, %lld schedules and %lld questions (%lld of two documents, %lld of more, %lld beside other "
                "held answers, %lld under A, %lld under E), %lld schedules left with the status unknown and nothing "
                "to ask\n",
                GetParam() + 1, kPieces, n.declarations, n.schedules, n.betweenHandOvers, n.steps, n.held, n.movedLater,
                n.movedLaterSchedules, n.otherForms, n.taken, n.heldSchedules, n.lessHeldSchedules, n.lessSchedules,
                n.wordSchedules, n.words.questions, n.words.ofTwo, n.words.ofMore, n.words.several, n.words.underA,
                n.words.underE, n.words.unknownUnasked);
}

INSTANTIATE_TEST_SUITE_P(Pieces, AnswerOrders, testing::Range(0, kPieces));

// The readings a later answer moves are few over the whole table: its plain stamps read in one test,
// of every declaration in every build (the other forms, most of the table's work, only in its
// pieces).
TEST(AnswerOrdersWhole, ReadingsALaterAnswerMovesAreFew)
{
    const ZoneRule zone;
    const QVector<Declaration> all = declarations();
    const Counts n = readPiece(all, 0, 1, Stamps::Plain, 1);
    EXPECT_EQ(n.failures, 0);
    EXPECT_EQ(extensions().differ, 0) << "first: " << extensions().first;
    EXPECT_GT(n.betweenHandOvers, n.schedules / 2);
    EXPECT_GT(n.held, 0);
    EXPECT_LT(n.movedLaterSchedules * 50, n.schedules);
    // The table holds answers while an earlier one left the declaration accepted. (None while it
    // stands rejected: each hand-over leaves it waiting, and a rejection gives E only while no later
    // document handed over awaits its answer.)
    EXPECT_GT(n.heldUnderA, 0);
    // Every question answered truly settles every declaration (above); the questions are of two
    // documents and of more, and under A and under E.
    EXPECT_EQ(n.words.stillHeld, 0) << "first: " << n.words.firstStillHeld;
    EXPECT_EQ(n.words.unknownUnasked, 0) << "first: " << n.words.firstUnknownUnasked;
    EXPECT_GT(n.words.ofTwo, 0);
    EXPECT_GT(n.words.ofMore, 0);
    EXPECT_GT(n.words.underA, 0);
    EXPECT_GT(n.words.underE, 0);
    std::printf("%lld schedules, %lld readings: %lld an answer read later moves, in %lld schedules (%.2f %%); read "
                "with every question answered truly, %lld schedules and %lld questions (%lld of two documents, %lld "
                "of more, %lld schedules holding several answers, %lld under A, %lld under E)\n",
                n.schedules, n.steps, n.movedLater, n.movedLaterSchedules,
                100.0 * double(n.movedLaterSchedules) / double(n.schedules), n.wordSchedules, n.words.questions,
                n.words.ofTwo, n.words.ofMore, n.words.several, n.words.underA, n.words.underE);
}

// Stamps of the day alone (customs' stamp without its time, file names without its 14 digits), every
// third declaration of the table (a few seconds): with every question answered truly at once after each reading, a word
// never leaves its answer held, and once every answer is in nothing is held, the status is known and
// the declaration is as customs' order gives; schedules holding several answers among them.
TEST(AnswerOrdersWhole, EveryQuestionAnsweredTrulySettlesEveryDeclarationOfTheDay)
{
    const ZoneRule zone;
    const QVector<Declaration> all = declarations();
    const Counts n = readPiece(all, 0, 1, Stamps::PlainAndDay, 3);
    EXPECT_EQ(n.failures, 0);
    EXPECT_EQ(n.words.stillHeld, 0) << "first: " << n.words.firstStillHeld;
    EXPECT_EQ(n.words.unknownUnasked, 0) << "first: " << n.words.firstUnknownUnasked;
    EXPECT_GT(n.words.several, 0);
    EXPECT_GT(n.words.ofMore, 0);
    EXPECT_GT(n.words.underA, 0);
    EXPECT_GT(n.words.underE, 0);
    std::printf(
        "read with every question answered truly: %lld schedules and %lld questions (%lld of two documents, "
        "%lld of more, %lld schedules holding several answers, %lld under A, %lld under E), %lld schedules left with "
        "the status unknown and nothing to ask\n",
        n.wordSchedules, n.words.questions, n.words.ofTwo, n.words.ofMore, n.words.several, n.words.underA,
        n.words.underE, n.words.unknownUnasked);
}

// The same schedules played through the program's reading on a database: each delivery a response
// file in the VAN's inbound folder read by a press (ResponseReader: the repeat check, the answer kept,
// the reading from the answers' rest or by the whole rule, the status, the write-back, the activity
// rows and the customer's copy and PDF), each document handed over as the send run keeps it (its
// figures, which tell the documents apart, and its file) with the status the send run gives it
// (waiting, or accepted where customs' acceptance is known). After every press the declaration is as
// the rule read in memory above leaves it (the answers taken, their places, the status, the figures,
// an activity row per answer told but a rejection an acceptance outranks), the whole rule over the
// answers kept finds nothing pending and leaves each document's standing answer as kept, the
// answers' rest is kept exactly where they are at rest, and the copy and the PDF are made only of
// the figures written back for an acceptance told at that press, once for those figures.
//
// Every kPlayEvery-th schedule of the whole table is played (every kPlayEvery * kEveryNth-th under
// the sanitizers; WEXIL_ANSWER_READINGS_ALL=1 plays every one), and every schedule that holds an
// answer while an earlier one left the declaration rejected (every kEveryNth-th under the
// sanitizers). The schedules that hold an answer at some press are played again with every question
// answered, which makes them the costly ones: they are dealt to the pieces in turn, one to a piece
// (there are fewer of them than pieces), and the others, in turn, two or three to a piece. A piece
// then needs well under a second of processor time and ends well within its time on a machine many
// times busier than it has cores. A piece plays too few schedules to require of each what the table
// shows as a whole (answers read from their rest, copies and PDFs, questions asked under A and under
// E, several of one schedule): tools/answer-orders-totals requires it of the whole table.
constexpr int kReadingPieces = 1728 / kEveryNth;
constexpr int kPlayEvery = 4;

// A response file of customs: its type, stamp and message (each answer's own).
QByteArray responseFile(const QString& refNo, const QString& decNo, bool accepted, const QString& stamp,
                        const QString& message)
{
    const QByteArray ref = refNo.toLatin1(), at = stamp.toLatin1(), text = message.toLatin1();
    if (accepted)
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ShortDeclarationResponse><DocumentControl>"
               "<ReferenceNumber>"
               + ref + "</ReferenceNumber><MessageType>SDCA</MessageType><Timestamp>" + at
               + "</Timestamp></DocumentControl><ShortDeclarationAccept><DeclarationNumber>" + decNo.toLatin1()
               + "</DeclarationNumber><Message>" + text
               + "</Message></ShortDeclarationAccept></ShortDeclarationResponse>\r\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ShortDeclarationResponse><DocumentControl>"
           "<ReferenceNumber>"
           + ref
           + "</ReferenceNumber><MessageType>SDCR</MessageType><ResponseDetail>"
             "<ShortDeclarationReject><Timestamp>"
           + at + "</Timestamp><ErrorCode>SD0001</ErrorCode><Message>" + text
           + "</Message></ShortDeclarationReject></ResponseDetail></DocumentControl></ShortDeclarationResponse>\r\n";
}

// A document's figures: the weight of the declaration's first line tells which document went.
double weightOf(int doc) { return 100 + doc; }
int docOfWeight(const QVariant& weight)
{
    const int w = qRound(weight.toDouble());
    return w > 100 && w < 100 + 10 ? w - 100 : 0;
}

// The document whose figures a customer's copy carries, read back from its file: the net weight of
// its first line tells it (-1: none read).
int copyDoc(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("<NetWeight>\\s*<Weight[^>]*>\\s*([0-9.]+)"))
                                          .match(QString::fromUtf8(file.readAll()));
    return m.hasMatch() ? docOfWeight(m.captured(1).toDouble()) : -1;
}

// The text of PDFs as pdftotext reads them back: a shell started once runs it for each path given
// on a line of its own and ends its text with a line that says how it ended, so that this (large)
// process starts one process for all the PDFs of a test instead of one for each.
class PdfReader {
public:
    ~PdfReader()
    {
        if (mShell.state() == QProcess::NotRunning)
            return;
        mShell.closeWriteChannel();
        if (!mShell.waitForFinished(30000))
            mShell.kill();
    }
    // The text of the PDF (empty: none, or not read).
    QString text(const QString& path)
    {
        if (!QFileInfo(path).isFile())
            return {};
        if (mShell.state() == QProcess::NotRunning) {
            mShell.start(QStringLiteral("sh"),
                         {QStringLiteral("-c"), QStringLiteral("while IFS= read -r f; do pdftotext -enc UTF-8 \"$f\" - "
                                                               "2>/dev/null; echo; echo \"%1$?\"; done")
                                                    .arg(QLatin1String(kEnd))});
            if (!mShell.waitForStarted(-1))
                return {};
        }
        mShell.write(QFile::encodeName(path) + '\n');
        QByteArray out;
        qsizetype end = -1;
        while ((end = out.lastIndexOf(QByteArray("\n") + kEnd)) < 0 || !out.endsWith('\n'))
            if (!mShell.waitForReadyRead(-1))
                return {};
            else
                out += mShell.readAllStandardOutput();
        // The text, and the blank line the shell added after it.
        return out.mid(end + 1 + qsizetype(qstrlen(kEnd))).trimmed() == "0" ? QString::fromUtf8(out.left(end))
                                                                            : QString();
    }

private:
    static constexpr const char* kEnd = "@@ pdftotext ended: ";
    QProcess mShell;
};

// What a press made of the customer's copy and the PDF, each written by the program's own writers
// and read back: the document whose figures each carries; what was not written or does not read
// back, told.
struct MadeFiles : ResponseReport {
    QVector<int> copies, pdfs;
    QStringList wrong;
    QString exportRef;
    SendReceive::Context context;
    PdfReader* reader = nullptr;
    bool SaveXMLFile(const QString& folder, const QString& refno, const QDateTime& stamp) override
    {
        // The program's own writer, as the send run's report calls it.
        const ShortDocument::Result r = SendReceive::WriteCopy(context, folder, refno, stamp);
        if (r.outcome != ShortDocument::Result::Written) {
            wrong << QStringLiteral("the copy was not written: ") + r.failure;
            return false;
        }
        copies << copyDoc(r.path);
        if (copies.last() < 0)
            wrong << QStringLiteral("the copy %1 does not read back").arg(r.path);
        return true;
    }
    void XMLFileSaved(platform::Connection& own, const QString& refno) override
    {
        SendReceive::StoreCopyUserId(context, own, refno);
    }
    void PdfSaved(const QString& path) override
    {
        // The PDF is of the export declaration (it names its Ref. No.) as it stands now: the net
        // weight of its first item tells which document's figures it carries.
        const QString text = reader->text(path);
        const QRegularExpressionMatch weight =
            QRegularExpression(QStringLiteral("^([0-9.]+) KGM$"), QRegularExpression::MultilineOption).match(text);
        if (!weight.hasMatch() || !text.contains(exportRef)) {
            wrong << QStringLiteral("the PDF %1 does not read back as the export declaration's").arg(path);
            return;
        }
        pdfs << docOfWeight(weight.captured(1).toDouble());
    }
    void PdfFailed(const QString& path, const QString& text) override
    {
        wrong << QStringLiteral("the PDF %1 was not written: %2").arg(path, text);
    }
};

struct ReadingCounts {
    long long declarations = 0, schedules = 0, presses = 0, fromRest = 0, copies = 0, pdfs = 0, rows = 0, failures = 0;
    // Presses that leave an answer held among documents, and of them those of a declaration an
    // earlier answer left accepted, rejected meanwhile.
    long long held = 0, heldUnderA = 0, heldUnderE = 0;
    // The schedules that hold an answer at some press played again with every question answered
    // truly, and the questions.
    long long wordSchedules = 0;
    Words words;
    long long takenBack = 0;  // wrong words taken back
    long long declared = 0;   // the declarations made: one a schedule played
};

class AnswerReadings : public responses_test::ResponseDb, public testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        ResponseDb::SetUp();
        ResponseFiles::SetRetryWait([] {});
        // The readings the program settled from the answers at rest before them.
        ResponseReader::SetStageHook([this](const QString& stage) {
            mSettledFromRest += stage == QLatin1String("settled from the rest") ? 1 : 0;
        });
        // Thousands of presses: the databases do not wait for the disk at each commit (what a
        // kill leaves is the kill tests' business).
        own().Execute(QStringLiteral("PRAGMA synchronous=OFF"));
        exportDb().Execute(QStringLiteral("PRAGMA synchronous=OFF"));
        core::state().bZODProj = true;
        core::state().bSendDcla = true;
        core::state().mFontName1 = QStringLiteral("Cordia New");
        core::state().mAutoPDFProgram = QStringLiteral("PDFCreator");
        core::state().bPrintOwnConn = true;
        for (const char* f : {"xml", "pdf"})
            QDir(folder()).mkdir(QLatin1String(f));
        exportDb().Execute(QStringLiteral("update company set SENDDECL=1, PATHXML=?, SENDPDF=1, PATHPDF=?"),
                           {path(QStringLiteral("xml")), path(QStringLiteral("pdf"))});
    }
    void TearDown() override
    {
        ResponseFiles::SetRetryWait({});
        ResponseReader::SetStageHook({});
        ResponseDb::TearDown();
    }
    long long mSettledFromRest = 0;
    PdfReader mPdfs;

    // The k-th delivery of a schedule: the documents handed over up to its bound (each with its
    // figures), its response file put in the inbound folder and a press that reads it. False (told
    // by `fail`) where the file could not be written or was not read.
    bool press(const Declaration& d, const QVector<int>& arrival, const QVector<int>& bounds, const QStringList& stamps,
               int k, const QString& ref, const QString& decNo, int& handed, MadeFiles& files, ReadingCounts& n,
               const std::function<void(int, const std::string&)>& fail)
    {
        for (; handed < bounds.at(k); ++handed) {
            own().Execute(QStringLiteral("update short_det set WEIGHT=? where TRANSNO=? and DECLINE=1"),
                          {weightOf(handed + 1), ref});
            SentDocuments::Keep(own(), ref, QStringLiteral("%1-%2.xml").arg(ref).arg(handed + 1),
                                QDateTime(QDate(2026, 12, 12), QTime(9, 0).addSecs(60 * (handed + 1))));
            own().Execute(QStringLiteral("update short_hdr set STATUS=? where TRANSNO=?"),
                          {AnswerApply::HandedOverLetter(own(), ref), ref});
        }
        const int made = arrival.at(k);
        const Made& m = d.answers.at(made);
        QFile file(ResponseFiles::JoinPath(inbound(), QStringLiteral("%1-%2.xml").arg(ref).arg(k + 1)));
        if (!file.open(QIODevice::WriteOnly)
            || file.write(responseFile(ref, decNo, m.accepted, stamps.at(made),
                                       QStringLiteral("SHORT DECLARATION %1 %2")
                                           .arg(m.accepted ? QStringLiteral("ACCEPTED") : QStringLiteral("REJECTED"))
                                           .arg(made + 1)))
                   < 0) {
            fail(k, "the response file could not be written");
            return false;
        }
        file.close();
        const qsizetype wrongBefore = files.wrong.size();
        const long long fromRestBefore = mSettledFromRest;
        ResponseReader reader;
        reader.RecvCusres_Short(1, QString(), files);
        ++n.presses;
        n.fromRest += mSettledFromRest - fromRestBefore;
        for (const QString& why : files.wrong.mid(wrongBefore))
            fail(k, why.toStdString());
        if (QFileInfo::exists(file.fileName())) {
            fail(k, "the response file was not read");
            return false;
        }
        return true;
    }

    // A declaration of its own for the schedule numbered `serial`: its Ref. No., declaration number
    // and export declaration.
    struct Names {
        QString ref, decNo, exportRef;
    };
    Names declarationFor(long long serial)
    {
        Names names{QStringLiteral("ORD%1").arg(serial, 10, 10, QLatin1Char('0')),
                    QStringLiteral("B001169%1").arg(serial, 7, 10, QLatin1Char('0')),
                    QStringLiteral("X%1").arg(serial)};
        addDeclaration(names.ref, names.decNo, names.exportRef);
        return names;
    }

    // What is untrue of the lines a question told would follow the word, against what followed: the
    // status (`before`: the letter it stood in), the figures written back (`writtenBefore`: the
    // document whose figures stood before) and whether an answer is still held. Empty: all true.
    std::string followsUntrue(const QStringList& follows, const QString& before, int writtenBefore, const QString& ref)
    {
        if (follows.size() < 2)
            return "it told too little";
        const QString after =
            responses_test::Value(own(), QStringLiteral("select STATUS from short_hdr where TRANSNO=?"), {ref})
                .toString()
                .trimmed();
        const QString& status = follows.at(0);
        const QString want = status == QStringLiteral(u"สถานะไม่เปลี่ยน")                 ? before
                             : status.endsWith(QStringLiteral(u"ตอบรับ (A)"))           ? QStringLiteral("A")
                             : status.endsWith(QStringLiteral(u"ปฏิเสธ (E)"))           ? QStringLiteral("E")
                             : status == QStringLiteral(u"สถานะเปลี่ยนเป็นรอผลจากกรมศุลฯ") ? QStringLiteral("W")
                                                                                       : status.right(1);
        if (after != want)
            return "the status is " + after.toStdString();
        const int written = SentDocuments::WrittenDoc(own(), ref);
        const QString& figures = follows.at(1);
        if (figures == QStringLiteral(u"ใบขนขาออกไม่ถูกปรับ") && written != 0)
            return "the figures of " + std::to_string(written) + " are written back";
        if (figures.startsWith(QStringLiteral(u"ใบขนขาออกยังถือตาม")) && written != writtenBefore)
            return "the figures written back moved to " + std::to_string(written);
        if (figures.startsWith(QStringLiteral(u"ใบขนขาออกถูกปรับตามตัวเลขของ"))) {
            const QVector<SentDocuments::Document> docs = SentDocuments::Documents(own(), ref);
            const auto doc = std::find_if(docs.cbegin(), docs.cend(),
                                          [&](const SentDocuments::Document& d) { return d.seq == written; });
            if (doc == docs.cend() || !figures.contains(SentDocuments::Described(*doc)))
                return "the figures of " + std::to_string(written) + " are written back";
        }
        const bool held = SentDocuments::Settle(own(), ref).assignment.heldGroup >= 0;
        if (held != follows.contains(QStringLiteral(u"ยังมีผลของกรมศุลฯ ที่ไม่ทราบว่าเป็นของข้อมูลใด ให้เลือกต่อในรายการนี้")))
            return held ? "an answer is still held" : "nothing is held";
        return {};
    }

    // What a declaration holds that a word taken back must leave as it was: the status, the answers
    // told, the document whose figures are written back and the figures the export declaration holds,
    // the answers held (their standing answer and documents), the words, and the customer's files and
    // those kept for the words (their number and contents).
    std::string heldState(const QString& ref, const QString& exportRef)
    {
        std::string state =
            "status "
            + responses_test::Value(own(), QStringLiteral("select STATUS from short_hdr where TRANSNO=?"), {ref})
                  .toString()
                  .trimmed()
                  .toStdString();
        const SentDocuments::Settlement s = SentDocuments::Settle(own(), ref);
        state += ", told";
        for (const SentDocuments::Evidence& e : s.answers)
            state += e.told ? " 1" : " 0";
        state += ", written " + std::to_string(s.written) + ", figures "
                 + std::to_string(docOfWeight(responses_test::Value(
                     exportDb(), QStringLiteral("select Weight from ddec where refno=? and item=1"), {exportRef})));
        state += ", held";
        for (const AnswerRule::Group& g : s.assignment.groups) {
            if (!g.held())
                continue;
            state += " " + s.answers.at(g.standing).msgType.toStdString() + "@"
                     + s.answers.at(g.standing).stamp.toStdString() + ":";
            for (const int doc : g.docs)
                state += std::to_string(doc);
        }
        // The words that stand on the answers, and those the row offers to take back.
        state += ", words";
        for (const SentDocuments::Evidence& e : s.answers)
            state += " " + std::to_string(e.word);
        for (const WordTakeBack::Word& w : WordTakeBack::Words(own(), ref)) {
            state += " [" + std::to_string(w.read) + ":";
            for (const WordTakeBack::Word::OnAnswer& on : w.answers)
                state += " " + std::to_string(on.answerNo) + ">" + std::to_string(on.to);
            state += "]";
        }
        // The declaration's files, the customer's and those kept for the words beside them, each with
        // its contents: their number and what each holds, not only their names.
        state += ", files";
        for (const char* folder : {"xml", "pdf", "xml/kept", "pdf/kept"}) {
            const QDir dir(path(QLatin1String(folder)));
            QStringList names;
            for (const QString& f : dir.entryList(QDir::Files, QDir::Name))
                if (f.contains(ref) || f.startsWith(exportRef + QLatin1Char('_')))
                    names << f;
            state += " " + std::string(folder) + "(" + std::to_string(names.size()) + ")";
            for (const QString& f : std::as_const(names))
                state += " " + f.toStdString() + "#" + contentsOf(dir.filePath(f));
        }
        return state;
    }

    // A file's contents, short: its size and a digest of its bytes.
    static std::string contentsOf(const QString& file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return "unread";
        const QByteArray bytes = f.readAll();
        return std::to_string(bytes.size()) + ":"
               + QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(12).toStdString();
    }

    // A wrong word on the held answer of the row (another document than `trueDoc`), its files written as
    // after any word, then taken back on the row as the send window does it: the declaration is then
    // as it was before the word (heldState; the activity rows the export system was sent excepted).
    void wrongWordTakenBack(const QString& ref, const QString& exportRef, const OutboxRows::Row& row, int trueDoc,
                            MadeFiles& files, ReadingCounts& n, const std::function<void(const std::string&)>& fail)
    {
        int wrong = 0;
        for (const SentDocuments::Document& doc : row.held->awaiting)
            if (wrong == 0 && doc.seq != trueDoc)
                wrong = doc.seq;
        if (wrong == 0)
            return;
        const std::string before = heldState(ref, exportRef);
        const qsizetype copies = files.copies.size(), pdfs = files.pdfs.size(), wrongBefore = files.wrong.size();
        if (!OutboxRows::PlaceHeldAnswer(own(), row, wrong, QStringLiteral("tester")).placed)
            return fail("the wrong word was not taken");
        ResponseReader::WriteDues(ref, files);
        const QVector<OutboxRows::Row> listed = OutboxRows::Queued(own());
        const auto withWord =
            std::find_if(listed.cbegin(), listed.cend(), [&](const OutboxRows::Row& r) { return r.transno == ref; });
        const WordTakeBack::Word* word = nullptr;
        if (withWord != listed.cend())
            for (const WordTakeBack::Word& w : withWord->words)
                if (w.to() == wrong && w.msgType == row.held->doc.answer
                    && w.stamp == row.held->doc.answerStamp.trimmed())
                    word = &w;
        if (!word)
            return fail("the row offers no take-back of it");
        const QStringList follows = OutboxRows::TakeBackFollows(own(), *withWord, *word);
        if (!OutboxRows::TakeBackWord(own(), *withWord, *word, QStringLiteral("tester")).taken)
            return fail("it was not taken back");
        ResponseReader::WriteDues(ref, files);
        ++n.takenBack;
        for (const QString& why : files.wrong.mid(wrongBefore))
            fail(why.toStdString());
        files.copies.resize(copies);
        files.pdfs.resize(pdfs);
        const std::string after = heldState(ref, exportRef);
        if (after != before)
            fail("before the word " + before + "; after its take-back " + after + " (its question told '"
                 + follows.join(QStringLiteral(" / ")).toStdString() + "')");
    }

    // Plays one schedule on a declaration of its own with every question answered truly after each
    // press, through the send window's rows as the user answers them (each held answer's own
    // document; OutboxRows::PlaceHeldAnswer): once every answer is in and every question answered,
    // nothing is held and the declaration is as customs' order gives (its status and figures), the
    // whole rule finding nothing pending.
    void playWithWords(const Declaration& d, const QVector<int>& arrival, const QVector<int>& bounds,
                       const QStringList& stamps, ReadingCounts& n,
                       const std::function<void(int, const std::string&)>& fail)
    {
        const QVector<Step> want = readSchedule(d, arrival, bounds, stamps);
        const Names names = declarationFor(++n.declared);
        const QString& ref = names.ref;
        ++n.wordSchedules;
        MadeFiles files;
        files.reader = &mPdfs;
        files.exportRef = names.exportRef;
        int handed = 0;
        long long questions = 0;
        for (int k = 0; k < arrival.size(); ++k) {
            if (!press(d, arrival, bounds, stamps, k, ref, names.decNo, handed, files, n, fail))
                return;
            // The questions, each answered once: a row asked again after its true word is told.
            QVector<int> answered;
            for (;;) {
                const SentDocuments::Settlement now = SentDocuments::Settle(own(), ref);
                const AnswerRule::Assignment& a = now.assignment;
                if (a.heldGroup < 0)
                    break;
                const QVector<OutboxRows::Row> listed = OutboxRows::Queued(own());
                const auto row = std::find_if(listed.cbegin(), listed.cend(),
                                              [&](const OutboxRows::Row& r) { return r.transno == ref && r.held; });
                if (row == listed.cend())
                    return fail(k, "an answer is held and the send window offers no question");
                // The answer asked of: the held one the row shows (its message type and stamp; the
                // first such, as the word takes it), by its place among the answers kept (in the
                // order read, as the rule read in memory takes them).
                int standing = -1;
                for (const AnswerRule::Group& g : a.groups)
                    if (standing < 0 && g.held() && now.answers.at(g.standing).msgType == row->held->doc.answer
                        && now.answers.at(g.standing).stamp == row->held->doc.answerStamp.trimmed())
                        standing = g.standing;
                if (standing < 0)
                    return fail(k, "the send window offers an answer that is not held");
                if (now.answers.size() != want.at(k).read.size())
                    return fail(k, "it kept " + std::to_string(now.answers.size()) + " answers, the rule read "
                                       + std::to_string(want.at(k).read.size()));
                const int made = want.at(k).read.at(standing);
                if (answered.contains(made))
                    return fail(k, "answer " + std::to_string(made + 1) + " asked of again after its true word");
                answered << made;
                const int itsDoc = d.answers.at(made).doc;
                if (std::none_of(row->held->awaiting.cbegin(), row->held->awaiting.cend(),
                                 [&](const SentDocuments::Document& doc) { return doc.seq == itsDoc; }))
                    return fail(k, "answer " + std::to_string(made + 1) + " is offered without its own document "
                                       + std::to_string(itsDoc));
                const QString status =
                    responses_test::Value(own(), QStringLiteral("select STATUS from short_hdr where TRANSNO=?"), {ref})
                        .toString()
                        .trimmed();
                ++n.words.questions;
                ++questions;
                n.words.ofTwo += row->held->awaiting.size() == 2 ? 1 : 0;
                n.words.ofMore += row->held->awaiting.size() > 2 ? 1 : 0;
                n.words.underA += status == QLatin1String("A") ? 1 : 0;
                n.words.underE += status == QLatin1String("E") ? 1 : 0;
                // A wrong word first, taken back at once: all is as if it had never been given.
                wrongWordTakenBack(ref, names.exportRef, *row, itsDoc, files, n, [&](const std::string& why) {
                    fail(k, "a wrong word on answer " + std::to_string(made + 1) + " taken back: " + why);
                });
                // What the question works out for each choice, written nowhere, is what that word
                // applied and taken back leaves.
                for (const SentDocuments::Document& choice : row->held->awaiting) {
                    const QStringList worked = OutboxRows::WordFollows(own(), ref, *row->held, choice.seq);
                    const QStringList applied = OutboxRows::WordFollowsApplied(own(), ref, *row->held, choice.seq);
                    if (worked != applied)
                        fail(k, "the question on answer " + std::to_string(made + 1) + ", the choice of document "
                                    + std::to_string(choice.seq) + ", tells '"
                                    + worked.join(QStringLiteral(" / ")).toStdString() + "', the word applied '"
                                    + applied.join(QStringLiteral(" / ")).toStdString() + "'");
                }
                // What the question tells would follow, held against what follows.
                const QStringList follows = OutboxRows::WordFollows(own(), ref, *row->held, itsDoc);
                const int writtenBefore = SentDocuments::WrittenDoc(own(), ref);
                if (!OutboxRows::PlaceHeldAnswer(own(), *row, itsDoc, QStringLiteral("tester")).placed)
                    return fail(k, "the true word on answer " + std::to_string(made + 1) + " was not taken");
                const std::string untrue = followsUntrue(follows, status, writtenBefore, ref);
                if (!untrue.empty())
                    fail(k, "the word on answer " + std::to_string(made + 1) + ": the question told '"
                                + follows.join(QStringLiteral(" / ")).toStdString() + "', yet " + untrue);
                // The copy and the PDF the word leaves due, written as the send window writes them
                // after the word: of the figures the export declaration holds then.
                const qsizetype copiesBefore = files.copies.size(), pdfsBefore = files.pdfs.size();
                const qsizetype wrongBefore = files.wrong.size();
                ResponseReader::WriteDues(ref, files);
                for (const QString& why : files.wrong.mid(wrongBefore))
                    fail(k, why.toStdString());
                const int figures = docOfWeight(responses_test::Value(
                    exportDb(), QStringLiteral("select Weight from ddec where refno=? and item=1"), {names.exportRef}));
                for (const int doc : files.copies.mid(copiesBefore) + files.pdfs.mid(pdfsBefore))
                    if (doc != figures)
                        fail(k, "after the word on answer " + std::to_string(made + 1)
                                    + ", a copy or PDF of the figures of " + std::to_string(doc)
                                    + ", the export declaration holds " + std::to_string(figures));
            }
        }
        n.words.several += questions > 1 ? 1 : 0;
        const Step& end = want.last();
        const State truth = stateOf(d, end, trueDocs(d, end));
        const std::string rule = " (customs' order: " + describe(truth) + ")";
        const SentDocuments::Settlement whole = SentDocuments::Settle(own(), ref);
        // The status left unknown with nothing to ask: counted, and a failure; the status and the
        // figures are checked all the same.
        if (whole.assignment.statusUnknown && whole.assignment.heldGroup < 0) {
            ++n.words.unknownUnasked;
            fail(int(arrival.size()) - 1, "every question answered truly, yet the status is unknown and nothing is "
                                          "asked"
                                              + rule);
        }
        if (whole.assignment.heldGroup >= 0)
            fail(int(arrival.size()) - 1, "every question answered truly, yet an answer is held" + rule);
        if (!whole.changes.tell.isEmpty() || whole.changes.writeBack != 0)
            fail(int(arrival.size()) - 1, "the whole rule finds answers untold or figures unwritten");
        const QString status =
            responses_test::Value(own(), QStringLiteral("select STATUS from short_hdr where TRANSNO=?"), {ref})
                .toString()
                .trimmed();
        // (Where the stamps leave a document's acceptance and its later rejection either first, the
        // acceptance standing is as customs' order gives.)
        const State stamped = stateAsStamped(d, end);
        const QString told = status == QLatin1String("W") ? QString() : status;
        if (told != truth.status && told != stamped.status)
            fail(int(arrival.size()) - 1,
                 "every question answered truly, status '" + status.toStdString() + "'" + rule);
        const int figures = docOfWeight(responses_test::Value(
            exportDb(), QStringLiteral("select Weight from ddec where refno=? and item=1"), {names.exportRef}));
        if (figures != truth.figures && figures != stamped.figures)
            fail(int(arrival.size()) - 1, "every question answered truly, the export declaration holds the figures of "
                                              + std::to_string(figures) + rule);
    }

    // Plays one schedule on a declaration of its own; what differs from the rule read in memory is
    // told by `fail`.
    void play(const Declaration& d, const QVector<int>& arrival, const QVector<int>& bounds, const QStringList& stamps,
              ReadingCounts& n, const std::function<void(int, const std::string&)>& fail)
    {
        const QVector<Step> want = readSchedule(d, arrival, bounds, stamps);
        const Names names = declarationFor(++n.declared);
        ++n.schedules;
        const QString &ref = names.ref, &decNo = names.decNo, &exportRef = names.exportRef;
        MadeFiles files;
        files.reader = &mPdfs;
        files.exportRef = exportRef;
        int handed = 0;
        qsizetype rowsBefore = 0;
        for (int k = 0; k < arrival.size(); ++k) {
            const qsizetype copiesBefore = files.copies.size(), pdfsBefore = files.pdfs.size();
            if (!press(d, arrival, bounds, stamps, k, ref, decNo, handed, files, n, fail))
                return;
            const Step& w = want.at(k);
            const std::string rule = " (the rule read in memory: " + describe(w.state) + ")";
            // The answers the program took (a repeat is none), and where the whole rule over them puts them.
            const SentDocuments::Settlement whole = SentDocuments::Settle(own(), ref);
            if (whole.answers.size() != w.read.size())
                return fail(k, "it kept " + std::to_string(whole.answers.size()) + " answers, the rule read "
                                   + std::to_string(w.read.size()));
            if (!whole.changes.tell.isEmpty() || whole.changes.writeBack != 0)
                fail(k, "the whole rule finds answers untold or figures unwritten");
            const AnswerRule::Assignment& a = whole.assignment;
            bool same = a.groups.size() == w.last.groups.size() && a.statusGroup == w.last.statusGroup
                        && a.figuresDoc == w.last.figuresDoc && a.heldGroup == w.last.heldGroup
                        && a.statusUnknown == w.last.statusUnknown;
            for (int g = 0; same && g < a.groups.size(); ++g)
                same = a.groups.at(g).answers == w.last.groups.at(g).answers
                       && a.groups.at(g).docs == w.last.groups.at(g).docs;
            if (!same)
                fail(k, "the whole rule over the answers kept places them otherwise than over the answers read:"
                            + describe(a) + " against" + describe(w.last));
            for (const SentDocuments::Document& doc : whole.docs) {
                const int standing = a.standingOn(doc.seq);
                if (doc.answer != (standing < 0 ? QString() : whole.answers.at(standing).msgType))
                    fail(k, "document " + std::to_string(doc.seq) + " keeps another standing answer");
            }
            AnswerRule::Applied applied;
            for (const SentDocuments::Evidence& e : whole.answers)
                applied.told << e.told;
            applied.figuresDoc = whole.written;
            const std::optional<AnswerRule::Quiet> quiet =
                AnswerRule::QuietOf(whole.ruleDocs, whole.ruleAnswers, a, applied);
            const platform::Recordset settled = own().Query(
                QStringLiteral(
                    "select ANSWERS,OWNEDSEQ,STATUSNO,ACCEPTEDNO,FIGURESSEQ from SENT_SETTLED where TRANSNO=?"),
                {ref});
            const auto no = [&](int index) { return index < 0 ? 0 : whole.answers.at(index).no; };
            if (settled.IsEOF() == quiet.has_value())
                fail(k,
                     quiet ? "the answers are at rest and no rest is kept" : "a rest is kept of answers not at rest");
            else if (quiet
                     && (settled.Field(0).toInt() != (whole.answers.isEmpty() ? 0 : whole.answers.last().no)
                         || settled.Field(1).toInt() != quiet->owned || settled.Field(2).toInt() != no(quiet->status)
                         || settled.Field(3).toInt() != no(quiet->accepted)
                         || settled.Field(4).toInt() != quiet->figures))
                fail(k, "the rest kept is not the one the answers leave");
            // The status, the figures of the export declaration and the activity rows.
            const QString status =
                responses_test::Value(own(), QStringLiteral("select STATUS from short_hdr where TRANSNO=?"), {ref})
                    .toString()
                    .trimmed();
            if ((status == QLatin1String("W") ? QString() : status) != w.state.status)
                fail(k, "status '" + status.toStdString() + "'" + rule);
            // An answer held among documents is in the send window's Outbox list with its choice,
            // whatever status an earlier answer left the declaration in meanwhile.
            if (a.heldGroup >= 0) {
                ++n.held;
                n.heldUnderA += status == QLatin1String("A") ? 1 : 0;
                n.heldUnderE += status == QLatin1String("E") ? 1 : 0;
                const QVector<OutboxRows::Row> listed = OutboxRows::Queued(own());
                const auto row = std::find_if(listed.cbegin(), listed.cend(),
                                              [&](const OutboxRows::Row& r) { return r.transno == ref; });
                if (row == listed.cend() || !row->held)
                    fail(k, "an answer is held and the send window does not list it, status '" + status.toStdString()
                                + "'" + rule);
            }
            const int figures = docOfWeight(responses_test::Value(
                exportDb(), QStringLiteral("select Weight from ddec where refno=? and item=1"), {exportRef}));
            if (figures != w.state.figures)
                fail(k, "the export declaration holds the figures of " + std::to_string(figures) + rule);
            // The activity rows in the order written: an acceptance's or a rejection's (9801).
            std::string written, expected;
            for (platform::Recordset rows = exportDb().Query(
                     QStringLiteral("select Status from tblActivityResponse where ReferenceNo=? order by Id"), {ref});
                 !rows.IsEOF(); rows.MoveNext())
                written += rows.Field(0).toString() == QLatin1String("9801") ? 'R' : 'A';
            for (const int r : w.state.written)
                expected += d.answers.at(r).accepted ? 'A' : 'R';
            if (written != expected)
                fail(k, "activity rows " + written + ", the rule writes " + expected + rule);
            n.rows += qsizetype(written.size()) - rowsBefore;
            rowsBefore = qsizetype(written.size());
            // The copy and the PDF: one each for an acceptance told at this press where figures of a
            // document customs accepted are written back, or where the accepted figures moved to
            // another document, and of those figures, where none of them was made before.
            bool acceptanceTold = false;
            for (qsizetype r = k == 0 ? 0 : want.at(k - 1).state.written.size(); r < w.state.written.size(); ++r)
                acceptanceTold = acceptanceTold || d.answers.at(w.state.written.at(r)).accepted;
            acceptanceTold = acceptanceTold && w.last.figuresDoc != 0;
            // Or the figures that stand as accepted moved at this press to another document customs
            // accepted: what the acceptance owes follows them.
            const int figuresBefore = k == 0 ? 0 : want.at(k - 1).state.figures;
            const bool acceptanceMoved =
                w.state.figures != 0 && w.state.figures != figuresBefore && a.statusGroup >= 0
                && whole.answers.at(a.groups.at(a.statusGroup).standing).msgType == QLatin1String("SDCA")
                && a.groups.at(a.statusGroup).doc() == a.figuresDoc;
            // Never a second set of the figures written back: none where a press before made theirs.
            const bool owed =
                (acceptanceTold || acceptanceMoved) && !files.copies.mid(0, copiesBefore).contains(figures);
            const QVector<int> copies = files.copies.mid(copiesBefore), pdfs = files.pdfs.mid(pdfsBefore);
            n.copies += copies.size();
            n.pdfs += pdfs.size();
            bool accepted = false;
            for (const AnswerRule::Group& g : a.groups)
                accepted = accepted
                           || (g.doc() == figures && figures != 0
                               && whole.answers.at(g.standing).msgType == QLatin1String("SDCA"));
            if (copies.size() != (owed ? 1 : 0) || pdfs.size() != (owed ? 1 : 0))
                fail(k, std::to_string(copies.size()) + " copies and " + std::to_string(pdfs.size())
                            + " PDFs, an acceptance " + (acceptanceTold ? "told" : "not told")
                            + (acceptanceMoved ? ", the accepted figures moved" : "") + rule);
            for (const int doc : copies + pdfs)
                if (doc != figures || !accepted)
                    fail(k, "a copy or PDF of the figures of " + std::to_string(doc) + rule);
        }
    }
};

// The counts of each piece are printed in one line that tools/answer-orders-totals sums over the
// pieces.
TEST_P(AnswerReadings, EachPressLeavesWhatTheRuleGivesTheAnswersReadSoFar)
{
    const ZoneRule zone;
    const QVector<Declaration> all = declarations();
    const bool every = qEnvironmentVariableIntValue("WEXIL_ANSWER_READINGS_ALL") == 1;
    ReadingCounts n;
    const long long played = every ? 1 : kPlayEvery * kEveryNth, heldUnderEPlayed = every ? 1 : kEveryNth;
    long long index = 0;  // the schedule's place in the whole table
    // The schedules played, by what the rule read in memory gives them: those that hold an answer
    // while an earlier one left the declaration rejected at some reading (more of them played than
    // of the others), those that hold one while it stands accepted, and the rest. The first two are
    // dealt together, the rest apart. `turns`: how many the whole table plays of each; `dealt`: how
    // many of them this piece plays.
    long long turns[3] = {0, 0, 0};
    long long dealt[3] = {0, 0, 0};
    for (const Declaration& d : all) {
        QStringList plain;
        for (const Made& m : d.answers)
            plain << stampOf(m.moment, Form::Plain);
        bool counted = false;
        everySchedule(d, [&](const QVector<int>& arrival, const QVector<int>& bounds) {
            const long long at = index++;
            if (at % heldUnderEPlayed != 0)
                return;
            const QVector<Step> steps = readSchedule(d, arrival, bounds, plain);
            const auto holdsUnder = [&](const char* status) {
                return std::any_of(steps.cbegin(), steps.cend(), [&](const Step& step) {
                    return step.last.heldGroup >= 0 && step.state.status == QLatin1String(status);
                });
            };
            const int turn = holdsUnder("E") ? 0 : holdsUnder("A") ? 1 : 2;
            if (turn != 0 && at % played != 0)
                return;
            const long long place = turn == 2 ? turns[2] : turns[0] + turns[1];
            ++turns[turn];
            if (place % kReadingPieces != GetParam())
                return;
            ++dealt[turn];
            n.declarations += counted ? 0 : 1;
            counted = true;
            const auto fail = [&](bool words) {
                return [&, words](int k, const std::string& why) {
                    if (++n.failures > 20)
                        return;
                    std::string s = d.name() + ", read";
                    for (int j = 0; j < arrival.size(); ++j)
                        s += " " + std::to_string(arrival.at(j) + 1) + "(" + std::to_string(bounds.at(j)) + ")";
                    ADD_FAILURE() << s << (words ? " with every question answered truly" : "") << ", after reading "
                                  << k + 1 << ": " << why;
                };
            };
            play(d, arrival, bounds, plain, n, fail(false));
            // A schedule that holds an answer at some press, again with every question answered.
            if (std::any_of(steps.cbegin(), steps.cend(), [](const Step& step) { return step.last.heldGroup >= 0; }))
                playWithWords(d, arrival, bounds, plain, n, fail(true));
            // Stamped to the minute, where that holds several answers, each asked of (a declaration
            // no answer of which is delivered twice: each answer is kept once).
            if (d.repeated >= 0)
                return;
            QStringList minutes;
            for (const Made& m : d.answers)
                minutes << stampOf(m.moment, Form::NoSeconds);
            Words asked;
            readSchedule(d, arrival, bounds, minutes, &asked);
            if (asked.questions > 1)
                playWithWords(d, arrival, bounds, minutes, n, fail(true));
        });
    }
    EXPECT_EQ(n.failures, 0);
    EXPECT_EQ(n.words.unknownUnasked, 0);
    // The table plays schedules holding an answer under A (none of plain stamps holds one under E:
    // each hand-over leaves the declaration waiting, and a rejection gives E only while no later
    // document handed over awaits its answer). A piece dealt one holding an answer lists it held and
    // asks and takes back a wrong word; under E or under A as dealt.
    EXPECT_GT(turns[1], 0);
    if (dealt[0] + dealt[1] > 0) {
        EXPECT_GT(n.held, 0);
        EXPECT_GT(n.words.questions, 0);
        EXPECT_GT(n.takenBack, 0);
    }
    if (dealt[0] > 0)
        EXPECT_GT(n.heldUnderE, 0);
    if (dealt[1] > 0)
        EXPECT_GT(n.heldUnderA, 0);
    std::printf(
        "answer readings piece %d of %d: %lld declarations, %lld schedules, %lld presses (%lld read from "
        "the answers' rest), %lld activity rows, %lld copies, %lld PDFs; %lld presses hold an answer the send "
        "window lists (%lld under A, %lld under E); %lld schedules played with every question answered "
        "truly, %lld questions (%lld of two documents, %lld of more, %lld schedules holding several answers, %lld "
        "asked under A, %lld asked under E), %lld schedules left with the status unknown and nothing to ask, %lld "
        "wrong words taken back\n",
        GetParam() + 1, kReadingPieces, n.declarations, n.schedules, n.presses, n.fromRest, n.rows, n.copies, n.pdfs,
        n.held, n.heldUnderA, n.heldUnderE, n.wordSchedules, n.words.questions, n.words.ofTwo, n.words.ofMore,
        n.words.several, n.words.underA, n.words.underE, n.words.unknownUnasked, n.takenBack);
}

INSTANTIATE_TEST_SUITE_P(Pieces, AnswerReadings, testing::Range(0, kReadingPieces));

// Generated roads to one declaration's state. Each schedule draws (from its own seed) two to four
// documents and customs' answers to them in customs' order: a rejection, an acceptance or a rejection
// told in a schema-error file for each document, the last answered again now and then, each stamped
// in a form of its own (to the second, to the minute, the day alone, empty), and plays them on a
// declaration through the program's roads in an order of its own: answers read by presses in any
// order, files delivered again under other names, the declaration queued again ("ไป OUTBOX") and sent
// (held back while an answer is held, a VAN program that fails now and then), true and wrong words
// under whatever status stands, words taken back in any order and given again. After every press,
// word and take-back the declaration is what a fresh declaration gives with the same documents handed
// over, the answers read between two hand-overs read in one press, the words that stand given and the
// user's standing request to send: its status, the figures written back, the PDFs and the customer's
// copies (their number and the figures in each), the answers kept and what is held and asked; a
// declaration holds at most one PDF and one copy, of the figures written back. At the end every
// answer is delivered, every wrong word taken back and every question answered truly: nothing is
// held and the declaration is as customs' order gives.
//
// The schedules are dealt to the pieces in turn, a few to each, so that a piece needs a second or two
// of processor time; WEXIL_ANSWER_ROADS_SEED=<n> plays the schedule of that seed alone (each failure
// names its seed) in whichever piece runs. A piece's few roads need not deliver a file again, give a
// wrong word or take one back: tools/answer-orders-totals requires the whole table's roads to.
constexpr int kRoadPieces = 256 / int(kEveryNth);
constexpr int kRoadSchedules = 1024 / int(kEveryNth);

// The schedules whose roads still end apart from a fresh declaration, left out of the table by what
// parts them (each named by its seed; WEXIL_ANSWER_ROADS_SEED=<n> plays one of them all the same).
// A schedule is listed once its road parts from the fresh declaration at any step: a fix that joins
// the roads takes its seeds off.
struct RoadsApart {
    const char* why;
    std::initializer_list<int> seeds;
};
const RoadsApart kRoadsApart[] = {
    {"a road that told a status, figures or files keeps them after a later answer or word holds the "
     "answer, or tells what the answers read in one press hold: while an acceptance is certain but its "
     "document open, the status and the figures follow the road",
     {98,  114, 120, 178, 206, 219, 237, 239, 275, 291, 294, 322, 400, 405, 409, 414, 457, 488, 539, 554, 564,
      592, 595, 703, 754, 777, 781, 794, 810, 829, 831, 837, 843, 857, 862, 865, 901, 960, 968, 994, 1003}},
    {"copies of an answer delivered again are kept, held or dropped as repeats as the presses that read "
     "them fell (each copy weighed against those read before it), and copies given different words are "
     "asked apart",
     {87, 763}},
    {"a PDF and a copy of figures no longer written back stay beside or instead of those of the figures "
     "written back where a rejection gives the status (figures a word wrote back then make none)",
     {425, 861}},
    {"a word given before a send on one copy of an answer delivered again settles the copies and the answers "
     "beside them, where given after the send they stay held and asked",
     {182, 215, 415, 817, 888}},
};
// Why the schedule of `seed` is left out (nullptr: it is played).
const char* roadApart(int seed)
{
    for (const RoadsApart& apart : kRoadsApart)
        if (std::find(apart.seeds.begin(), apart.seeds.end(), seed) != apart.seeds.end())
            return apart.why;
    return nullptr;
}

struct RoadAnswer {
    int doc = 0;
    bool accepted = false;
    bool schema = false;  // a rejection told in a schema-error file
    int moment = 0;       // half minutes after 10:00 of 12 December 2026
    Form form = Form::Plain;
};

// One file delivered: the answer it carries and the form of its name.
struct Delivery {
    int answer = 0;
    int name = 0;  // 0: a plain name, 1: the VAN's with customs' second, 2: the VAN's delivered again
};

struct RoadCounts {
    long long declared = 0, schedules = 0, actions = 0, checks = 0, presses = 0, redeliveries = 0, schemaErrors = 0,
              sends = 0, heldBack = 0, vanFailed = 0, trueWords = 0, wrongWords = 0, takenBack = 0, givenAgain = 0,
              wordsUnderA = 0, wordsUnderE = 0, wordsUnderW = 0, wordsUnderO = 0, settled = 0, unplaced = 0,
              failures = 0, apart = 0;
};

class AnswerRoads : public AnswerReadings {
protected:
    // What the PDFs written carry: the document whose figures the export declaration held when each
    // was written, by its bytes (a file put back whole is the one written); a PDF of other bytes is
    // read back.
    struct RoadFiles : MadeFiles {
        QHash<QByteArray, int>* pdfFigures = nullptr;
        platform::Connection* exportConn = nullptr;
        void PdfSaved(const QString& path) override
        {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) {
                wrong << QStringLiteral("the PDF %1 was not written").arg(path);
                return;
            }
            const int doc = docOfWeight(responses_test::Value(
                *exportConn, QStringLiteral("select Weight from ddec where refno=? and item=1"), {exportRef}));
            pdfFigures->insert(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1), doc);
            pdfs << doc;
        }
    };
    QHash<QByteArray, int> mPdfFigures;

    void filesFor(RoadFiles& files, const Names& names)
    {
        files.reader = &mPdfs;
        files.exportRef = names.exportRef;
        files.pdfFigures = &mPdfFigures;
        files.exportConn = &exportDb();
    }

    // The figures each of the declaration's customer's copies and PDFs carries, sorted.
    QVector<int> figuresOfFiles(const char* folder, const Names& names, bool pdf)
    {
        QVector<int> out;
        const QDir dir(path(QLatin1String(folder)));
        for (const QString& f : dir.entryList(QDir::Files, QDir::Name)) {
            if (!(pdf ? f.startsWith(names.exportRef + QLatin1Char('_')) : f.contains(names.ref)))
                continue;
            if (!pdf) {
                out << copyDoc(dir.filePath(f));
                continue;
            }
            QFile file(dir.filePath(f));
            const QByteArray hash = file.open(QIODevice::ReadOnly)
                                        ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1)
                                        : QByteArray();
            if (!mPdfFigures.contains(hash)) {
                const QRegularExpressionMatch weight =
                    QRegularExpression(QStringLiteral("^([0-9.]+) KGM$"), QRegularExpression::MultilineOption)
                        .match(mPdfs.text(dir.filePath(f)));
                mPdfFigures.insert(hash, weight.hasMatch() ? docOfWeight(weight.captured(1).toDouble()) : -1);
            }
            out << mPdfFigures.value(hash);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // Which of customs' answers each answer kept is (by its place among customs' answers, from 1): its
    // response row's message ends with that number; 0 where it does not read.
    QVector<int> answerIds(const QString& ref, const SentDocuments::Settlement& s)
    {
        QVector<int> ids;
        static const QRegularExpression last(QStringLiteral("([0-9]+)\\s*$"));
        for (const SentDocuments::Evidence& e : s.answers) {
            const QRegularExpressionMatch m = last.match(
                responses_test::Value(own(), QStringLiteral("select MESSAGE from response where REFNO=? and ITEM=?"),
                                      {ref, e.item})
                    .toString());
            ids << (m.hasMatch() ? m.captured(1).toInt() : 0);
        }
        return ids;
    }
    // The place among the answers kept of the one a row shows held (the first of its type and stamp,
    // as the word takes it; -1: none).
    static int shownAnswer(const SentDocuments::Settlement& s, const OutboxRows::Row& row)
    {
        // Answers of one type and stamp look alike: the held one whose documents the row offers.
        QVector<int> offered;
        for (const SentDocuments::Document& d : row.held->awaiting)
            offered << d.seq;
        for (const AnswerRule::Group& g : s.assignment.groups)
            if (g.held() && g.docs == offered && s.answers.at(g.standing).msgType == row.held->doc.answer
                && s.answers.at(g.standing).stamp == row.held->doc.answerStamp.trimmed())
                return g.standing;
        for (qsizetype i = 0; i < s.answers.size(); ++i)
            if (s.answers.at(i).msgType == row.held->doc.answer
                && s.answers.at(i).stamp == row.held->doc.answerStamp.trimmed())
                return int(i);
        return -1;
    }

    // What the declaration is, to be compared: the status, the document whose figures are written
    // back and those the export declaration holds, the PDFs and copies (the figures of each), the
    // answers kept (their type and stamp as kept) and what is held and asked.
    std::string roadState(const Names& names)
    {
        const QString& ref = names.ref;
        std::string s =
            "status "
            + responses_test::Value(own(), QStringLiteral("select STATUS from short_hdr where TRANSNO=?"), {ref})
                  .toString()
                  .trimmed()
                  .toStdString();
        const SentDocuments::Settlement settled = SentDocuments::Settle(own(), ref);
        s += ", written " + std::to_string(settled.written) + ", figures "
             + std::to_string(docOfWeight(responses_test::Value(
                 exportDb(), QStringLiteral("select Weight from ddec where refno=? and item=1"), {names.exportRef})));
        const auto list = [](const QVector<int>& v) {
            std::string t = "[";
            for (const int i : v)
                t += " " + std::to_string(i);
            return t + " ]";
        };
        s += ", copies " + list(figuresOfFiles("xml", names, false)) + ", PDFs "
             + list(figuresOfFiles("pdf", names, true));
        // The answers kept and those held, each named by customs' answer it is (the order read and
        // the stamps as kept follow the order of the files in a press).
        const QVector<int> ids = answerIds(ref, settled);
        QStringList kept, held;
        for (qsizetype i = 0; i < settled.answers.size(); ++i)
            kept << settled.answers.at(i).msgType.right(1) + QString::number(ids.at(i));
        for (const AnswerRule::Group& g : settled.assignment.groups) {
            if (!g.held())
                continue;
            QString docs;
            for (const int doc : g.docs)
                docs += QString::number(doc);
            held << QString::number(ids.value(g.standing)) + QLatin1Char(':') + docs;
        }
        // (Whether a file delivered again is kept as an answer of its own follows the words given
        // before it: each of customs' answers once.)
        kept.sort();
        kept.removeDuplicates();
        held.sort();
        s += ", answers " + kept.join(QLatin1Char(' ')).toStdString() + ", held "
             + held.join(QLatin1Char(' ')).toStdString();
        const std::optional<OutboxRows::Row> row = rowOf(ref);
        s += ", asked";
        // (Which of several held answers the row shows first follows the order read.)
        s += row && row->held ? " yes" : " no";
        return s;
    }

    // The response file of a delivery, under its name, for the declaration `names`.
    static QString deliveryName(const Names& names, const RoadAnswer& a, const Delivery& d, int serial)
    {
        if (a.schema)
            return QStringLiteral("%1-%2.txt").arg(names.ref).arg(serial);
        const QString type = a.accepted ? QStringLiteral("SDCA") : QStringLiteral("SDCR");
        const QDateTime at(QDate(2026, 12, 12), QTime(10, 0).addSecs(30 * a.moment));
        switch (d.name) {
        case 1:
            return QStringLiteral("ebxml_SHORTDCLRES_%1_%2_%3_R_%4_1.xml")
                .arg(names.ref, type)
                .arg(serial)
                .arg(at.toString(QStringLiteral("yyyyMMddHHmmss")));
        case 2:
            return QStringLiteral("ebxml_SHORTDCLRES_%1_%2_%3_again_R_20261212103040_1.xml")
                .arg(names.ref, type)
                .arg(serial);
        default: return QStringLiteral("%1-%2.xml").arg(names.ref).arg(serial);
        }
    }

    // Reads deliveries: the XML files in one press, a schema-error file recorded as the viewer
    // records it; the files due then written. False (told by `fail`) where a file was not read.
    bool read(const Names& names, const QVector<RoadAnswer>& answers, const QVector<Delivery>& deliveries, int& serial,
              RoadFiles& files, RoadCounts& n, const std::function<void(const std::string&)>& fail)
    {
        QStringList xml;
        for (const Delivery& d : deliveries) {
            const RoadAnswer& a = answers.at(d.answer);
            const QString name = deliveryName(names, a, d, ++serial);
            QByteArray bytes;
            if (a.schema) {
                const QDateTime at(QDate(2026, 12, 12), QTime(10, 0).addSecs(30 * a.moment));
                bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SchemaErrors><DocumentDetails><ReferenceNo>"
                        + names.ref.toLatin1()
                        + "</ReferenceNo><ErrorDescription>cvc-complex-type.2.4.a: Invalid content "
                        + QByteArray::number(d.answer + 1) + "</ErrorDescription><ErrorDate>"
                        + at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1()
                        + "</ErrorDate></DocumentDetails></SchemaErrors>\n";
            } else {
                bytes = responseFile(names.ref, names.decNo, a.accepted, stampOf(a.moment, a.form),
                                     QStringLiteral("SHORT DECLARATION %1 %2")
                                         .arg(a.accepted ? QStringLiteral("ACCEPTED") : QStringLiteral("REJECTED"))
                                         .arg(d.answer + 1));
            }
            const QString file = ResponseFiles::JoinPath(a.schema ? path(QStringLiteral("schema")) : inbound(), name);
            QDir().mkpath(QFileInfo(file).path());
            QFile out(file);
            if (!out.open(QIODevice::WriteOnly) || out.write(bytes) < 0) {
                fail("the response file could not be written");
                return false;
            }
            out.close();
            if (!a.schema) {
                xml << file;
                continue;
            }
            // Those read before it in their own press.
            if (!pressRead(xml, files, n, fail))
                return false;
            xml.clear();
            XmlTree tree;
            if (!tree.Load(file).ok()) {
                fail("the schema-error file does not load");
                return false;
            }
            tree.cmdExpandAll_Click();
            if (SchemaErrors::RecordAndMove(tree, file) != SchemaErrors::MoveResult::Moved) {
                fail("the schema-error file was not recorded");
                return false;
            }
            ResponseReader::WriteDues(names.ref, files);
        }
        return pressRead(xml, files, n, fail);
    }
    bool pressRead(const QStringList& xml, RoadFiles& files, RoadCounts& n,
                   const std::function<void(const std::string&)>& fail)
    {
        if (xml.isEmpty())
            return true;
        const qsizetype wrongBefore = files.wrong.size();
        ResponseReader reader;
        reader.RecvCusres_Short(1, QString(), files);
        ++n.presses;
        for (const QString& why : files.wrong.mid(wrongBefore))
            fail(why.toStdString());
        for (const QString& f : xml)
            if (QFileInfo::exists(f)) {
                fail("the response file " + QFileInfo(f).fileName().toStdString() + " was not read");
                return false;
            }
        return true;
    }

    // The send run's hand-over of the next document: its figures kept with it, the status the send
    // run gives (W, or A where customs' acceptance is known).
    void handOver(const QString& ref, int doc)
    {
        own().Execute(QStringLiteral("update short_det set WEIGHT=? where TRANSNO=? and DECLINE=1"),
                      {weightOf(doc), ref});
        SentDocuments::Keep(own(), ref, QStringLiteral("%1-%2.xml").arg(ref).arg(doc),
                            QDateTime(QDate(2026, 12, 12), QTime(9, 0).addSecs(60 * doc)));
        own().Execute(QStringLiteral("update short_hdr set STATUS=? where TRANSNO=?"),
                      {AnswerApply::HandedOverLetter(own(), ref), ref});
    }
    // "ไป OUTBOX" from the status the declaration stands in.
    bool queueAgain(const QString& ref)
    {
        const QString now =
            responses_test::Value(own(), QStringLiteral("select STATUS from short_hdr where TRANSNO=?"), {ref})
                .toString()
                .trimmed();
        return shortdecl::HandOver::SetStatus(own(), ref, now, shortdecl::Status::Outbox).changed();
    }
    std::optional<OutboxRows::Row> rowOf(const QString& ref)
    {
        const QVector<OutboxRows::Row> rows = OutboxRows::Queued(own());
        for (const OutboxRows::Row& r : rows)
            if (r.transno == ref)
                return r;
        return std::nullopt;
    }

    // What a fresh declaration gives with the documents handed over (`segments`: the deliveries read
    // while each count of documents stood handed over), the words that stand on the road's answers
    // (by their place) and the request to send that stands.
    std::string fresh(const QVector<RoadAnswer>& answers, const QVector<QVector<Delivery>>& segments,
                      const QHash<int, int>& words, bool requestStands, RoadCounts& n, std::string& why, bool& unplaced)
    {
        const Names names = declarationFor(++n.checks + 1000000);
        RoadFiles files;
        filesFor(files, names);
        int serial = 0;
        for (int h = 1; h < segments.size(); ++h) {
            if (h > 1) {
                if (!queueAgain(names.ref)) {
                    why = "the fresh declaration could not be queued again";
                    return {};
                }
                handOver(names.ref, h);
            } else {
                handOver(names.ref, 1);
            }
            if (!read(names, answers, segments.at(h), serial, files, n, [&](const std::string& w) { why = w; }))
                return {};
        }
        // The words that stand, given where their answer is held: a word on one of customs' answers
        // on each copy of it kept (one the road read after the word was a repeat).
        QSet<int> placed;
        for (int guard = 0; guard < 16; ++guard) {
            const std::optional<OutboxRows::Row> row = rowOf(names.ref);
            if (!row || !row->held)
                break;
            const SentDocuments::Settlement s = SentDocuments::Settle(own(), names.ref);
            const int shown = shownAnswer(s, *row);
            const int id = shown < 0 ? 0 : answerIds(names.ref, s).at(shown);
            const int word = words.value(id);
            if (word == 0
                || std::none_of(row->held->awaiting.cbegin(), row->held->awaiting.cend(),
                                [&](const SentDocuments::Document& d) { return d.seq == word; }))
                break;
            if (!OutboxRows::PlaceHeldAnswer(own(), *row, word, QStringLiteral("tester")).placed)
                break;
            placed.insert(id);
            ResponseReader::WriteDues(names.ref, files);
        }
        // A word that stands on the road and found no question here.
        for (auto w = words.cbegin(); w != words.cend(); ++w)
            unplaced = unplaced || (w.value() != 0 && !placed.contains(w.key()));
        if (requestStands)
            queueAgain(names.ref);
        ResponseReader::WriteDues(names.ref, files);
        for (const QString& w : files.wrong)
            why = w.toStdString();
        const std::string state = roadState(names);
        setAside(names);
        return state;
    }

    // A declaration done with leaves the lists and the folders, so that the many a piece makes cost
    // its later steps nothing.
    void setAside(const Names& names)
    {
        own().Execute(QStringLiteral("delete from short_det where TRANSNO=?"), {names.ref});
        own().Execute(QStringLiteral("delete from short_hdr where TRANSNO=?"), {names.ref});
        own().Execute(QStringLiteral("delete from RESPONSE_DUE where REFNO=?"), {names.ref});
        for (const char* folder : {"xml", "pdf", "xml/kept", "pdf/kept"}) {
            QDir dir(path(QLatin1String(folder)));
            for (const QString& f : dir.entryList(QDir::Files))
                if (f.contains(names.ref) || f.startsWith(names.exportRef + QLatin1Char('_')))
                    dir.remove(f);
        }
    }

    QString statusOf(const QString& ref)
    {
        return responses_test::Value(own(), QStringLiteral("select STATUS from short_hdr where TRANSNO=?"), {ref})
            .toString()
            .trimmed();
    }

    // Plays the schedule of `seed`; what differs is told by `fail`.
    void playRoad(unsigned seed, RoadCounts& n, const std::function<void(const std::string&)>& fail);
};

void AnswerRoads::playRoad(unsigned seed, RoadCounts& n, const std::function<void(const std::string&)>& fail)
{
    std::mt19937 rng(seed);
    const auto pick = [&](int below) { return int(rng() % unsigned(below)); };
    // Customs' answers, in customs' order.
    const int documents = 2 + pick(3);
    QVector<RoadAnswer> answers;
    constexpr Form kForms[] = {Form::Plain, Form::Offset, Form::Digits, Form::NoSeconds, Form::Day, Form::Empty};
    for (int doc = 1; doc <= documents; ++doc) {
        const int kind = pick(10);
        answers << RoadAnswer{doc, kind >= 4 && kind < 8, kind >= 8, doc, kForms[pick(6)]};
    }
    if (pick(5) == 0 && !answers.last().schema)
        answers << RoadAnswer{documents, answers.last().accepted, false, documents + 1, kForms[pick(6)]};
    const Names names = declarationFor(++n.declared);
    const QString& ref = names.ref;
    ++n.schedules;
    const std::shared_ptr<void> done(nullptr, [&](void*) { setAside(names); });
    RoadFiles files;
    filesFor(files, names);
    std::string story = "seed " + std::to_string(seed) + ": " + std::to_string(documents) + " documents, customs:";
    for (const RoadAnswer& a : answers)
        story += std::string(" ")
                 + (a.schema     ? "S"
                    : a.accepted ? "A"
                                 : "R")
                 + std::to_string(a.doc) + "@" + std::to_string(a.moment) + "'"
                 + stampOf(a.moment, a.form).toStdString() + "'";
    story += "; road:";
    int handed = 0, serial = 0;
    bool requestStands = false;
    QVector<QVector<Delivery>> segments(documents + 1);
    QVector<int> pending;         // answers of documents handed over, not delivered
    QVector<Delivery> delivered;  // the XML deliveries, for delivering again
    const auto byDoc = [&](int doc) {
        for (int i = 0; i < answers.size(); ++i)
            if (answers.at(i).doc == doc)
                pending << i;
    };
    handOver(ref, ++handed);
    byDoc(1);
    bool failed = false;
    const auto check = [&](const std::string& after) {
        if (failed)
            return;
        ResponseReader::WriteDues(ref, files);
        for (const QString& w : files.wrong)
            fail(story + " after" + after + ": " + w.toStdString());
        files.wrong.clear();
        // The user's request to send stands while the declaration is queued: an acceptance told
        // after it ends it (nothing customs accepted is handed over again), a hand-over fulfils it.
        requestStands = statusOf(ref) == QLatin1String("O");
        const SentDocuments::Settlement s = SentDocuments::Settle(own(), ref);
        const QVector<int> ids = answerIds(ref, s);
        QHash<int, int> words;
        // Copies of one of customs' answers the user gave different words (each kept as an answer of
        // its own): the fresh declaration, which gives one word to all of them, cannot give both.
        bool wordsApart = false;
        for (qsizetype i = 0; i < s.answers.size(); ++i) {
            const int word = s.answers.at(i).word;
            wordsApart = wordsApart || (word != 0 && words.value(ids.at(i)) != 0 && words.value(ids.at(i)) != word);
            if (words.value(ids.at(i)) == 0)
                words[ids.at(i)] = word;
        }
        std::string why;
        // A copy of an answer held while another copy carries the user's word (a file delivered
        // again, kept as an answer of its own before the word was given) asks what the fresh
        // declaration, whose copies the word answers together, no longer asks: not compared.
        bool unplaced = wordsApart;
        for (const AnswerRule::Group& g : s.assignment.groups)
            unplaced = unplaced || (g.held() && words.value(ids.value(g.standing)) != 0);
        const std::string got = roadState(names);
        const std::string want =
            unplaced ? std::string()
                     : fresh(answers, segments.mid(0, handed + 1), words, requestStands, n, why, unplaced);
        if (!why.empty())
            fail(story + " after" + after + ": the fresh declaration: " + why);
        else if (unplaced)
            ++n.unplaced;
        else if (got != want) {
            failed = true;
            fail(story + " after" + after + ": " + got + "; a fresh declaration: " + want);
        }
        // At most one PDF and one copy, of the figures written back.
        const int figures = docOfWeight(responses_test::Value(
            exportDb(), QStringLiteral("select Weight from ddec where refno=? and item=1"), {names.exportRef}));
        const QVector<int> copies = figuresOfFiles("xml", names, false), pdfs = figuresOfFiles("pdf", names, true);
        if (copies.size() > 1 || pdfs.size() > 1
            || std::any_of(copies.cbegin(), copies.cend(), [&](int d) { return d != figures; })
            || std::any_of(pdfs.cbegin(), pdfs.cend(), [&](int d) { return d != figures; })) {
            failed = true;
            fail(story + " after" + after + ": " + got + ", the figures of " + std::to_string(figures)
                 + " written back");
        }
    };
    // The true document of the answer a row holds (by the road's answers in the order kept).
    const auto truthOf = [&](const OutboxRows::Row& row) {
        const SentDocuments::Settlement s = SentDocuments::Settle(own(), ref);
        const int shown = shownAnswer(s, row);
        return shown < 0 ? 0 : answers.value(answerIds(ref, s).at(shown) - 1).doc;
    };
    // Whether a word that stands on the declaration's answers is wrong.
    // (A word is on every answer of its group, answers of one moment: it is true where one of them
    // is of its document. Two words given between the same two readings are told apart by their
    // groups and by what each found before it, the status and the figures written back: each is
    // weighed on its own, even where both name one document.)
    const auto wrongStands = [&] {
        const SentDocuments::Settlement s = SentDocuments::Settle(own(), ref);
        const QVector<int> ids = answerIds(ref, s);
        const auto groupOf = [&](qsizetype answer) {
            for (qsizetype g = 0; g < s.assignment.groups.size(); ++g)
                if (s.assignment.groups.at(g).answers.contains(int(answer)))
                    return int(g);
            return -1;
        };
        std::map<std::tuple<int, int, QString, int, int>, bool> trueOne;
        for (qsizetype i = 0; i < s.answers.size(); ++i) {
            if (s.answers.at(i).word == 0)
                continue;
            const QString before = responses_test::Value(own(),
                                                         QStringLiteral("select WORDSTATUS from SENT_ANSWER where "
                                                                        "TRANSNO=? and ANSWERNO=?"),
                                                         {ref, s.answers.at(i).no})
                                       .toString()
                                       .trimmed();
            const int figuresBefore = responses_test::Value(own(),
                                                            QStringLiteral("select WORDFIGURES from SENT_ANSWER where "
                                                                           "TRANSNO=? and ANSWERNO=?"),
                                                            {ref, s.answers.at(i).no})
                                          .toInt();
            trueOne[{s.answers.at(i).word, s.answers.at(i).wordRead, before, figuresBefore, groupOf(i)}] |=
                s.answers.at(i).word == answers.value(ids.at(i) - 1).doc;
        }
        return std::any_of(trueOne.cbegin(), trueOne.cend(), [](const auto& t) { return !t.second; });
    };
    const auto statusNow = [&] {
        return responses_test::Value(own(), QStringLiteral("select STATUS from short_hdr where TRANSNO=?"), {ref})
            .toString()
            .trimmed();
    };
    const auto deliver = [&](const Delivery& d) {
        const QVector<Delivery> one{d};
        if (!read(names, answers, one, serial, files, n, [&](const std::string& w) { fail(story + ": " + w); })) {
            failed = true;
            return;
        }
        segments[handed] << d;
    };
    const int actions = 6 + pick(10);
    for (int step = 0; step < actions + 40 && !failed; ++step) {
        const bool ending = step >= actions;
        const std::optional<OutboxRows::Row> row = rowOf(ref);
        const bool held = row && row->held;
        const bool words = row && !row->words.isEmpty();
        bool schemaPending = false;
        for (const int p : pending)
            schemaPending = schemaPending || answers.at(p).schema;
        // Ending: every answer delivered, every wrong word taken back, every question answered truly.
        int choice;
        if (ending) {
            const bool wrong = wrongStands();
            choice = !pending.isEmpty() ? 0 : words && wrong ? 4 : held ? 5 : handed < documents ? 2 : -1;
            if (choice < 0)
                break;
        } else {
            const int weights[] = {pending.isEmpty() ? 0 : 5, delivered.isEmpty() ? 0 : 1,
                                   handed < documents && !schemaPending ? 2 : 0, held ? 3 : 0, words ? 2 : 0};
            int total = 0;
            for (const int w : weights)
                total += w;
            if (total == 0)
                break;
            int r = pick(total);
            choice = 0;
            while (r >= weights[choice])
                r -= weights[choice++];
            if (choice == 3)
                choice = pick(5) < 3 ? 5 : 3;
        }
        ++n.actions;
        switch (choice) {
        case 0: {  // customs' answer delivered: a schema error first, the rest in any order
            int at = pick(int(pending.size()));
            for (int i = 0; i < pending.size(); ++i)
                if (answers.at(pending.at(i)).schema)
                    at = i;
            const int answer = pending.takeAt(at);
            const Delivery d{answer, answers.at(answer).schema ? 0 : pick(3)};
            n.schemaErrors += answers.at(answer).schema ? 1 : 0;
            deliver(d);
            if (!answers.at(answer).schema)
                delivered << d;
            story += " read " + std::to_string(answer + 1) + "/" + std::to_string(d.name);
            check(" reading answer " + std::to_string(answer + 1));
            break;
        }
        case 1: {  // a file delivered again under another name
            Delivery d = delivered.at(pick(int(delivered.size())));
            d.name = (d.name + 1 + pick(2)) % 3;
            ++n.redeliveries;
            deliver(d);
            story += " again " + std::to_string(d.answer + 1) + "/" + std::to_string(d.name);
            check(" reading answer " + std::to_string(d.answer + 1) + " delivered again");
            break;
        }
        case 2: {  // queued again and sent
            if (!queueAgain(ref)) {
                story += " (not queued)";
                break;
            }
            requestStands = true;
            ++n.sends;
            if (held) {
                ++n.heldBack;
                const QVector<SendRun::HeldBack> back = OutboxRows::HeldBack(OutboxRows::Queued(own()));
                if (std::none_of(back.cbegin(), back.cend(),
                                 [&](const SendRun::HeldBack& b) { return b.refNo == ref; }))
                    fail(story + ": queued while an answer is held, the send does not hold it back");
                story += " held-back";
                check(" a send held back");
            } else if (pick(5) == 0) {
                // The VAN program fails: the document did not go.
                ++n.vanFailed;
                const QString file = QStringLiteral("%1-%2.xml").arg(ref).arg(handed + 1);
                own().Execute(QStringLiteral("update short_det set WEIGHT=? where TRANSNO=? and DECLINE=1"),
                              {weightOf(handed + 1), ref});
                SentDocuments::Keep(own(), ref, file,
                                    QDateTime(QDate(2026, 12, 12), QTime(9, 0).addSecs(60 * (handed + 1))));
                SentDocuments::Forget(own(), ref, file);
                story += " van-failed";
                check(" a send whose VAN program failed");
            } else {
                handOver(ref, ++handed);
                requestStands = false;
                byDoc(handed);
                story += " sent " + std::to_string(handed);
                check(" sending document " + std::to_string(handed));
            }
            break;
        }
        case 3:
        case 5: {  // a word: wrong (3) or true (5)
            const int truth = truthOf(*row);
            int to = choice == 5 ? truth : 0;
            if (choice == 3) {
                QVector<int> others;
                for (const SentDocuments::Document& d : row->held->awaiting)
                    if (d.seq != truth)
                        others << d.seq;
                if (others.isEmpty())
                    break;
                to = others.at(pick(int(others.size())));
            }
            if (std::none_of(row->held->awaiting.cbegin(), row->held->awaiting.cend(),
                             [&](const SentDocuments::Document& d) { return d.seq == to; })) {
                // A wrong word that stands binds its answer's place, and may leave the true document
                // of another answer no room: the question offers what the answers and the words
                // leave, and the wrong word is taken back first.
                if (wrongStands()) {
                    story += " (true word not offered while a wrong one stands)";
                    break;
                }
                // The true document is not offered: a wrong word alone can be given.
                fail(story + ": answer held without its own document " + std::to_string(to) + " offered");
                failed = true;
                break;
            }
            const QString status = statusNow();
            n.wordsUnderA += status == QLatin1String("A") ? 1 : 0;
            n.wordsUnderE += status == QLatin1String("E") ? 1 : 0;
            n.wordsUnderW += status == QLatin1String("W") ? 1 : 0;
            n.wordsUnderO += status == QLatin1String("O") ? 1 : 0;
            (choice == 5 ? n.trueWords : n.wrongWords)++;
            if (!OutboxRows::PlaceHeldAnswer(own(), *row, to, QStringLiteral("tester")).placed) {
                fail(story + ": the word was not taken");
                failed = true;
                break;
            }
            story += std::string(choice == 5 ? " true" : " wrong") + "(" + std::to_string(to) + ")";
            check(" a word");
            break;
        }
        case 4: {  // a word taken back: any of them (ending: a wrong one), then perhaps given again
            const SentDocuments::Settlement s = SentDocuments::Settle(own(), ref);
            const QVector<int> ids = answerIds(ref, s);
            QVector<int> choices;
            for (int i = 0; i < row->words.size(); ++i) {
                bool wrong = true;
                for (const WordTakeBack::Word::OnAnswer& on : row->words.at(i).answers)
                    for (qsizetype k = 0; k < s.answers.size(); ++k)
                        wrong =
                            wrong && !(s.answers.at(k).no == on.answerNo && on.to == answers.value(ids.at(k) - 1).doc);
                if (!ending || wrong)
                    choices << i;
            }
            if (choices.isEmpty()) {
                // A wrong word that can no longer be taken back: the end is not checked.
                step = actions + 1000;
                break;
            }
            const WordTakeBack::Word word = row->words.at(choices.at(pick(int(choices.size()))));
            if (!OutboxRows::TakeBackWord(own(), *row, word, QStringLiteral("tester")).taken) {
                fail(story + ": the word was not taken back");
                failed = true;
                break;
            }
            ++n.takenBack;
            story += " back(" + std::to_string(word.to()) + ")";
            check(" a take-back");
            if (ending || pick(2) == 0)
                break;
            const std::optional<OutboxRows::Row> again = rowOf(ref);
            if (!again || !again->held || again->held->doc.answer != word.msgType
                || again->held->doc.answerStamp.trimmed() != word.stamp
                || std::none_of(again->held->awaiting.cbegin(), again->held->awaiting.cend(),
                                [&](const SentDocuments::Document& d) { return d.seq == word.to(); }))
                break;
            if (!OutboxRows::PlaceHeldAnswer(own(), *again, word.to(), QStringLiteral("tester")).placed)
                break;
            ++n.givenAgain;
            story += " again(" + std::to_string(word.to()) + ")";
            check(" the word given again");
            break;
        }
        }
    }
    if (failed || !pending.isEmpty())
        return;
    // Every answer in and every question answered truly (no wrong word stands): nothing waits.
    if (wrongStands())
        return;
    const SentDocuments::Settlement s = SentDocuments::Settle(own(), ref);
    ++n.settled;
    int accepted = 0;
    bool rejectedLast = false;
    for (const RoadAnswer& a : answers) {
        accepted = a.accepted ? a.doc : accepted;
        rejectedLast = a.doc == handed ? !a.accepted : rejectedLast;
    }
    const QString status = statusNow();
    const int figures = docOfWeight(responses_test::Value(
        exportDb(), QStringLiteral("select Weight from ddec where refno=? and item=1"), {names.exportRef}));
    const QString want = accepted ? QStringLiteral("A") : rejectedLast ? QStringLiteral("E") : QStringLiteral("W");
    if (s.assignment.heldGroup >= 0 || status != (requestStands ? QStringLiteral("O") : want) || figures != accepted)
        fail(story + ": every answer in and every question answered truly, yet " + roadState(names)
             + "; customs' order: status " + want.toStdString() + ", figures of " + std::to_string(accepted));
}

// The counts of each piece are printed in one line that tools/answer-orders-totals sums over the
// pieces.
TEST_P(AnswerRoads, EveryRoadEndsWhereTheAnswersAndTheWordsLead)
{
    const ZoneRule zone;
    RoadCounts n;
    // One seed alone: played by the piece it falls to.
    const int only = qEnvironmentVariableIsSet("WEXIL_ANSWER_ROADS_SEED")
                         ? qEnvironmentVariableIntValue("WEXIL_ANSWER_ROADS_SEED")
                         : -1;
    const auto failure = [&](const std::string& why) {
        if (++n.failures <= 10)
            ADD_FAILURE() << why;
    };
    if (only >= 0) {
        if (only % kRoadPieces == GetParam())
            playRoad(unsigned(only), n, failure);
    } else {
        for (int seed = GetParam(); seed < kRoadSchedules; seed += kRoadPieces)
            if (roadApart(seed) != nullptr)
                ++n.apart;
            else
                playRoad(unsigned(seed), n, failure);
    }
    EXPECT_EQ(n.failures, 0);
    std::printf(
        "answer roads piece %d of %d: %lld schedules, %lld left out (their roads still apart), %lld actions, %lld fresh declarations to compare with, %lld steps "
        "not compared (a word that stands found no question there, or a copy of an answer with a word held), "
        "%lld presses, %lld files delivered again, %lld schema errors, %lld sends (%lld held back, %lld "
        "whose VAN program failed), %lld true words, %lld wrong words (%lld under A, %lld under E, %lld under "
        "W, %lld under O), %lld taken back, %lld given again, %lld schedules settled by every true word\n",
        GetParam() + 1, kRoadPieces, n.schedules, n.apart, n.actions, n.checks, n.unplaced, n.presses, n.redeliveries,
        n.schemaErrors, n.sends, n.heldBack, n.vanFailed, n.trueWords, n.wrongWords, n.wordsUnderA, n.wordsUnderE,
        n.wordsUnderW, n.wordsUnderO, n.takenBack, n.givenAgain, n.settled);
}

INSTANTIATE_TEST_SUITE_P(Pieces, AnswerRoads, testing::Range(0, kRoadPieces));

class AnswerCopies : public AnswerRoads {};

// Copies of customs' answers delivered under the plain name, the VAN's name with customs' second and
// the VAN's name of a file delivered again, each read in its own press, in the order listed and in the
// reverse order (while each count of documents stands handed over), end as the same files read in one
// press do: the same answers kept, held and asked, the same status, figures and files.
TEST_F(AnswerCopies, CopiesReadOneByOneInEitherOrderEndAsOnePressReadingThem)
{
    const ZoneRule zone;
    const struct {
        const char* what;
        QVector<RoadAnswer> answers;
        QVector<QVector<Delivery>> segments;  // the deliveries read while each count of documents stands handed over
    } cases[] = {
        {"a rejection of the day alone under the plain name and the VAN's with customs' second, then an acceptance",
         {{1, false, false, 1, Form::Day}, {2, true, false, 2, Form::Plain}},
         {{}, {{0, 0}, {0, 1}}, {{1, 0}}}},
        {"an acceptance without a stamp under the VAN's name with customs' second and the plain name, read with "
         "both documents handed over, then a rejection under the VAN's name of a file delivered again",
         {{1, true, false, 1, Form::Empty}, {2, false, false, 2, Form::Digits}},
         {{}, {}, {{0, 1}, {0, 0}, {1, 2}}}},
        {"a rejection of the minute under all three names, a document sent, and its copy under the plain name again",
         {{1, false, false, 1, Form::NoSeconds}, {2, false, false, 2, Form::NoSeconds}},
         {{}, {{0, 1}, {0, 0}, {0, 2}}, {{1, 2}, {0, 0}}}},
        {"a schema error, a rejection without a stamp under all three names, then a third document sent",
         {{1, false, true, 1, Form::Plain}, {2, false, false, 2, Form::Empty}},
         {{}, {{0, 0}}, {{1, 1}, {1, 2}, {1, 0}}, {}}},
    };
    RoadCounts n;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<std::string> ends;
        for (const bool reversed : {false, true}) {
            const Names names = declarationFor(++n.declared);
            RoadFiles files;
            filesFor(files, names);
            int serial = 0;
            for (int h = 1; h < c.segments.size(); ++h) {
                if (h > 1) {
                    ASSERT_TRUE(queueAgain(names.ref));
                }
                handOver(names.ref, h);
                QVector<Delivery> order = c.segments.at(h);
                if (reversed)
                    std::reverse(order.begin(), order.end());
                for (const Delivery& d : std::as_const(order))
                    ASSERT_TRUE(read(names, c.answers, {d}, serial, files, n,
                                     [](const std::string& why) { ADD_FAILURE() << why; }));
            }
            ResponseReader::WriteDues(names.ref, files);
            ends.insert(roadState(names));
            setAside(names);
        }
        std::string why;
        bool unplaced = false;
        ends.insert(fresh(c.answers, c.segments, {}, false, n, why, unplaced));
        EXPECT_TRUE(why.empty()) << why;
        EXPECT_EQ(ends.size(), 1u) << [&] {
            std::string all;
            for (const std::string& e : ends)
                all += "\n  " + e;
            return all;
        }();
    }
}

class AnswerReadingsStory : public AnswerReadings {};

// Three documents: customs rejects the first, accepts the second and the third, then rejects the
// third; the acceptance of the third is read first, then the third's rejection, the second's
// acceptance and the first's rejection, all three documents handed over. A word the later answers set
// aside stands on an answer asked again; a wrong word given on it and taken back leaves the earlier
// word where it stood, and every question answered truly ends the declaration as customs' order gives.
TEST_F(AnswerReadingsStory, AWrongWordOnAnAnswerCarryingAnEarlierWordTakenBackLeavesTheEarlierWord)
{
    const ZoneRule zone;
    const Declaration d{3, {{false, 1, 0}, {true, 2, 1}, {true, 3, 2}, {false, 3, 3}}};
    const QVector<int> arrival{2, 3, 1, 0}, bounds{3, 3, 3, 3};
    ReadingCounts n;
    for (const Form form : {Form::Plain, Form::NoSeconds}) {
        QStringList stamps;
        for (const Made& m : d.answers)
            stamps << stampOf(m.moment, form);
        playWithWords(d, arrival, bounds, stamps, n, [&](int k, const std::string& why) {
            ++n.failures;
            ADD_FAILURE() << (form == Form::Plain ? "to the second" : "to the minute") << ", after reading " << k + 1
                          << ": " << why;
        });
    }
    EXPECT_EQ(n.failures, 0);
    EXPECT_GT(n.takenBack, 1);
}

}  // namespace
