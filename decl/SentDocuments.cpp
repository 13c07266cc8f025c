#include "decl/SentDocuments.h"

#include "core/GroupedNumber.h"
#include "core/MyFuncSql.h"
#include "decl/ShortStatus.h"

#include <QDataStream>
#include <QIODevice>
#include <QHash>
#include <QMutex>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTimeZone>
#include <QVector>

#include <algorithm>
#include <functional>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

namespace SentDocuments {
namespace {

const QString kLineColumnsRead = QStringLiteral(
    "d.DECLINE,d.FOB_VB,d.FOB_VF,d.NUM_PACK,d.UNIT_PACK,d.WEIGHT,d.WEIGHTU,d.QTY,d.QTY_U,d.DECL_QTY,d.DECL_QTYU,"
    "d.GROSSD_WGT,h.DECNO as HDR_DECNO,h.GROSSWGT,h.TOTNETW,h.TOTNUMPACK");

}  // namespace

void Keep(platform::Connection& own, const QString& transno, const QString& fileName, const QDateTime& handed)
{
    // With no document kept yet, a send date tells of one that went before figures were kept.
    const platform::Recordset last =
        own.Query(QStringLiteral("select max(s.SEQ),h.SENDDATE from short_hdr h left join SENT_DOC s on "
                                 "s.TRANSNO=h.TRANSNO where h.TRANSNO=? group by h.SENDDATE"),
                  {transno});
    const int kept = last.IsEOF() ? 0 : last.Field(0).toInt();
    const bool wentUnkept = kept == 0 && !last.IsEOF() && !platform::IsNull(last.Field(1));
    const int seq = kept + (wentUnkept ? 2 : 1);
    // The lines first: the document keeps their number (counted where a driver does not tell it).
    int lines = own.Execute(
        QStringLiteral("insert into SENT_DOC_DET (TRANSNO,SEQ,DECLINE,QTY,QTY_U,DECL_QTY,DECL_QTYU,NUM_PACK,"
                       "UNIT_PACK,WEIGHT,WEIGHTU,FOB_VF,FOB_VB,GROSSD_WGT) select TRANSNO,?,DECLINE,QTY,QTY_U,"
                       "DECL_QTY,DECL_QTYU,NUM_PACK,UNIT_PACK,WEIGHT,WEIGHTU,FOB_VF,FOB_VB,GROSSD_WGT "
                       "from short_det where TRANSNO=?"),
        {seq, transno});
    if (lines < 0)
        lines = own.Query(QStringLiteral("select count(*) from SENT_DOC_DET where TRANSNO=? and SEQ=?"), {transno, seq})
                    .Field(0)
                    .toInt();
    own.Execute(
        QStringLiteral("insert into SENT_DOC (TRANSNO,SEQ,FILENAME,HANDED,DECNO,GROSSWGT,TOTNETW,TOTNUMPACK,LINES) "
                       "select TRANSNO,?,?,?,DECNO,GROSSWGT,TOTNETW,TOTNUMPACK,? from short_hdr where TRANSNO=?"),
        {seq, fileName, handed, lines, transno});
}

void Forget(platform::Connection& own, const QString& transno, const QString& fileName)
{
    const platform::Recordset doc =
        own.Query(QStringLiteral("select SEQ from SENT_DOC where TRANSNO=? and FILENAME=? and ANSWER is null and "
                                 "SEQ=(select max(SEQ) from SENT_DOC where TRANSNO=?)"),
                  {transno, fileName, transno});
    if (doc.IsEOF())
        return;
    const QVariant seq = doc.Field(0);
    own.Execute(QStringLiteral("delete from SENT_DOC_DET where TRANSNO=? and SEQ=?"), {transno, seq});
    own.Execute(QStringLiteral("delete from SENT_DOC where TRANSNO=? and SEQ=?"), {transno, seq});
}

namespace {

// A time stamp as it is compared: its own digits to the last, a blank or a "T" between day and time.
QString comparable(const QString& stamp)
{
    QString text = stamp.trimmed();
    if (text.size() > 10 && text.at(10) == QLatin1Char(' '))
        text[10] = QLatin1Char('T');
    return text;
}

// True when a kept stamp names the day and second of the received answer.
bool sameSecond(const QString& kept, const QDate& date, const QTime& time)
{
    if (!date.isValid() || !time.isValid())
        return false;
    const StampRead read = ReadStamp(kept);
    return read.date == date && read.time == time;
}

// True when the declaration's response rows hold the answer already: its message type with the
// date and time of its stamp (a schema-error rejection: no message type, and its message).
bool Recorded(platform::Connection& own, const QString& transno, const Received& received)
{
    if (!received.date.isValid() || received.time.isEmpty())
        return false;
    // Without a message type: the rows of each form of none, each read by the index of the rows'
    // type and moment.
    if (received.msgType.isEmpty())
        return !own.Query(QStringLiteral("select ITEM from response where REFNO=? and MSGTYPE is null and SENDDATE=? "
                                         "and SENDTIME=? and MESSAGE=? union all select ITEM from response where "
                                         "REFNO=? and MSGTYPE='' and SENDDATE=? and SENDTIME=? and MESSAGE=?"),
                          {transno, received.date, received.time, received.message, transno, received.date,
                           received.time, received.message})
                    .IsEOF();
    return !own.Query(QStringLiteral(
                          "select ITEM from response where REFNO=? and MSGTYPE=? and SENDDATE=? and SENDTIME=?"),
                      {transno, received.msgType, received.date, received.time})
                .IsEOF();
}

// True when the response row of a kept answer holds the message of the received one (a file
// delivered again carries its message again). A kept answer without its row (one carried over by
// the structure upgrade) matches nothing: nothing says what it said.
// The message of a kept answer's response row; none where the row is gone.
std::optional<QString> messageOf(platform::Connection& own, const QString& transno, const QVariant& item)
{
    const platform::Recordset row =
        own.Query(QStringLiteral("select MESSAGE from response where REFNO=? and ITEM=?"), {transno, item});
    return row.IsEOF() ? std::nullopt : std::optional<QString>(MyFunc::dfStr(row.Field(0)).trimmed());
}

bool SameMessage(platform::Connection& own, const QString& transno, const QVariant& item, const Received& received)
{
    const std::optional<QString> kept = messageOf(own, transno, item);
    return kept && *kept == received.message.trimmed();
}

}  // namespace

QString ReleasedLetter() { return QStringLiteral("R"); }
QString NeverReachedLetter() { return QStringLiteral("N"); }

QString WithdrawnLetter() { return QStringLiteral("D"); }

void Withdrawn(platform::Connection& own, const QString& transno, const QString& fileName)
{
    // A document withdrawn may have been read or not: its declaration's answers are weighed whole.
    own.Execute(QStringLiteral("delete from SENT_SETTLED where TRANSNO=?"), {transno});
    own.Execute(QStringLiteral("update SENT_DOC set STATE=? where TRANSNO=? and FILENAME=? and ANSWER is null and "
                               "SEQ=(select max(SEQ) from SENT_DOC where TRANSNO=?)"),
                {WithdrawnLetter(), transno, fileName, transno});
}

namespace {

// A document's row (SEQ, FILENAME, HANDED, ANSWER, ANSWERSTAMP, STATE, the number of its lines).
const QString kDocColumns = QStringLiteral("s.SEQ,s.FILENAME,s.HANDED,s.ANSWER,s.ANSWERSTAMP,s.STATE,s.LINES");

// A document of the declaration from its row. It went without figures kept only when no line was
// kept for it: a row made without figures has none, and a document kept by a program that does not
// write the number of lines (Null) has them counted.
// `at`: the column of its SEQ (the others follow it as kDocColumns names them); `lines`: the number
// of its lines (the row's, or counted).
Document documentOf(const platform::Recordset& rs, int lines, int at = 0)
{
    return Document{rs.Field(at).toInt(),
                    MyFunc::dfStr(rs.Field(at + 1)),
                    platform::IsNull(rs.Field(at + 2)) ? QDateTime() : rs.Field(at + 2).toDateTime(),
                    false,
                    MyFunc::dfStr(rs.Field(at + 3)).trimmed(),
                    MyFunc::dfStr(rs.Field(at + 4)).trimmed(),
                    MyFunc::dfStr(rs.Field(at + 5)).trimmed().toUpper(),
                    lines <= 0};
}

Document documentOf(platform::Connection& own, const QString& transno, const platform::Recordset& rs)
{
    const int seq = rs.Field(0).toInt();
    int lines = rs.Field(6).toInt();
    if (platform::IsNull(rs.Field(6))) {
        const platform::Recordset kept =
            own.Query(QStringLiteral("select count(*) from SENT_DOC_DET where TRANSNO=? and SEQ=?"), {transno, seq});
        lines = kept.IsEOF() ? 0 : kept.Field(0).toInt();
    }
    return documentOf(rs, lines);
}

// A document that went unkept before the first kept one (without a row until an answer is taken
// for it).
Document unkeptBefore(int firstSeq)
{
    Document unkept;
    unkept.seq = firstSeq - 1;
    unkept.unkept = true;
    return unkept;
}

// The documents of their rows, oldest first, completed: a document that went unkept before the first
// kept one stands first, and every one but the last has a newer one.
void completeDocuments(QVector<Document>& docs)
{
    if (!docs.isEmpty() && docs.first().seq > 1)
        docs.prepend(unkeptBefore(docs.first().seq));
    for (qsizetype i = 0; i + 1 < docs.size(); ++i)
        docs[i].newer = true;
}

// The declaration's documents, oldest first: a document that went unkept before the first kept one
// stands first.
QVector<Document> documentsOf(platform::Connection& own, const QString& transno)
{
    QVector<Document> docs;
    for (platform::Recordset rs = own.Query(QStringLiteral("select ") + kDocColumns
                                                + QStringLiteral(" from SENT_DOC s where s.TRANSNO=? order by s.SEQ"),
                                            {transno});
         !rs.IsEOF(); rs.MoveNext())
        docs.append(documentOf(own, transno, rs));
    completeDocuments(docs);
    return docs;
}

QString typeOf(const QString& msgType) { return msgType.isEmpty() ? QStringLiteral("SDCR") : msgType; }

}  // namespace

bool SameStamp(const QString& kept, const QString& stamp) { return comparable(kept) == comparable(stamp); }

namespace {

bool namesSecond(const StampRead& read) { return read.moment.isValid() && !read.minuteOnly; }

// The condition that a column holds a stamp as written (kept trimmed, an empty one as Null), with a
// "T" or a blank between day and time; its values appended to `params`. A kind may compare texts
// without case or trailing blanks: the statement only narrows, SameStamp decides.
QString stampIs(const QString& column, const QString& stamp, QVariantList& params)
{
    const QString text = comparable(stamp);
    if (text.isEmpty())
        return QStringLiteral("(%1 is null or %1='')").arg(column);
    if (text.size() > 10 && text.at(10) == QLatin1Char('T')) {
        QString blank = text;
        blank[10] = QLatin1Char(' ');
        params << text << blank;
        return QStringLiteral("(%1=? or %1=?)").arg(column);
    }
    params << text;
    return QStringLiteral("%1=?").arg(column);
}

// The kept answers of a received one's type (`prefix`: the table's name in the statement). An answer
// without a message type is kept with none (Null; an empty text on the kinds that keep one apart from
// Null): compared by the words every kind knows, never against an empty value (which one kind takes
// as Null, equal to nothing).
QString ofTypeOf(const QString& prefix, const Received& received, const QString& transno, QVariantList& params)
{
    params << transno;
    if (received.msgType.isEmpty())
        return QStringLiteral("%1TRANSNO=? and (%1MSGTYPE is null or %1MSGTYPE='')").arg(prefix);
    params << received.msgType;
    return QStringLiteral("%1TRANSNO=? and %1MSGTYPE=?").arg(prefix);
}

}  // namespace

namespace {

// StampsAlike of two stamps read already (ReadStamp).
Alike alike(const QString& a, const StampRead& ra, const QString& b, const StampRead& rb)
{
    if (SameStamp(a, b))
        return namesSecond(ra) ? Alike::One : Alike::Maybe;
    if (namesSecond(ra) == namesSecond(rb))
        return Alike::Two;
    // One names its second, the other none: the second may be the one a file's name gave a stamp
    // written as the other.
    const StampRead& full = namesSecond(ra) ? ra : rb;
    const StampRead& part = namesSecond(ra) ? rb : ra;
    if ((namesSecond(ra) ? b : a).trimmed().isEmpty())
        return Alike::Maybe;
    if (!part.date.isValid() || part.date != full.date)
        return Alike::Two;
    if (part.minuteOnly && (part.time.hour() != full.time.hour() || part.time.minute() != full.time.minute()))
        return Alike::Two;
    return Alike::Maybe;
}

}  // namespace

Alike StampsAlike(const QString& a, const QString& b) { return alike(a, ReadStamp(a), b, ReadStamp(b)); }

QString WithNamedSecond(const QString& stamp, const QString& named)
{
    if (stamp.isEmpty())
        return named;
    const StampRead read = ReadStamp(stamp);
    if (!read.date.isValid() || namesSecond(read))
        return stamp;
    const StampRead name = ReadStamp(named);
    if (!name.date.isValid() || !name.time.isValid() || name.date != read.date)
        return stamp;
    if (read.minuteOnly && (name.time.hour() != read.time.hour() || name.time.minute() != read.time.minute()))
        return stamp;
    // The offset from UTC the stamp names after its minute ("Z", "+07:00"), kept with the second.
    QString offset;
    if (read.minuteOnly) {
        static const QRegularExpression zone(QStringLiteral("\\d{1,2}:\\d{2}\\s*(Z|[+-]\\d{2}(:?\\d{2})?)\\s*$"));
        const QRegularExpressionMatch m = zone.match(stamp.trimmed());
        if (m.hasMatch())
            offset = m.captured(1);
    }
    return name.date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T')
           + name.time.toString(QStringLiteral("HH:mm:ss")) + offset;
}

QString KeptStamp(platform::Connection& own, const QString& transno, const Received& received)
{
    const QString stamp = WithNamedSecond(received.stamp, received.named);
    if (SameStamp(stamp, received.stamp) || namesSecond(ReadStamp(received.stamp)))
        return stamp.trimmed();
    // The stamp took its name's second. An answer kept as customs wrote this one, of its type and
    // message, whose file's name carried none, may be this one: nothing tells the two apart, and the
    // answer is kept as written, weighed as that one delivered again and as an answer of its own.
    QVariantList params;
    const QString ofType = ofTypeOf(QString(), received, transno, params);
    const QString ofStamp = stampIs(QStringLiteral("STAMP"), received.stamp, params);
    for (platform::Recordset rs = own.Query(QStringLiteral("select STAMP,ITEM from SENT_ANSWER where ") + ofType
                                                + QStringLiteral(" and ") + ofStamp,
                                            params);
         !rs.IsEOF(); rs.MoveNext())
        if (SameStamp(MyFunc::dfStr(rs.Field(0)).trimmed(), received.stamp)
            && SameMessage(own, transno, rs.Field(1), received))
            return received.stamp.trimmed();
    return stamp.trimmed();
}

namespace {

AnswerRule::Answer ruleAnswerOf(const Evidence& e);
AnswerRule::Assignment assignmentOf(const QVector<AnswerRule::Doc>& docs, const QVector<AnswerRule::Answer>& answers,
                                    qsizetype count);

// The documents the answer `answer` (its index) may be of, as an assignment places it.
QVector<int> placeOf(const AnswerRule::Assignment& assignment, int answer)
{
    for (const AnswerRule::Group& g : assignment.groups)
        if (g.answers.contains(answer))
            return g.docs;
    return {};
}

// The message type of the answer that gives an assignment its status (empty: none).
QString statusOf(const AnswerRule::Assignment& assignment, const QVector<AnswerRule::Answer>& answers)
{
    return assignment.statusGroup < 0 || assignment.statusUnknown
               ? QString()
               : answers.at(assignment.groups.at(assignment.statusGroup).standing).msgType;
}

// The received answer weighed as an answer of its own, read now with the last document handed over
// (`lastSeq`), beside every answer kept.
struct OwnWeighing {
    bool unkept = false;  // no document's figures were kept: no rule places the answers
    Settlement settlement;
    // The one document it goes to where it leaves every other answer's place, the status and the
    // figures as they are (0: it may go to more than one, or moves something).
    int doc = 0;
    // The places customs' answers alone give the answers kept (the user's words left out).
    AnswerRule::Assignment placedByAnswers;
};

OwnWeighing weighedAsItsOwn(platform::Connection& own, const QString& transno, const Received& received, int lastSeq,
                            const QVector<int>& asWritten)
{
    OwnWeighing w;
    w.settlement = Settle(own, transno);
    const Settlement& s = w.settlement;
    w.unkept = s.docs.isEmpty();
    if (w.unkept)
        return w;
    Evidence x;
    x.msgType = typeOf(received.msgType);
    x.stamp = KeptStamp(own, transno, received);
    x.bound = lastSeq;
    const AnswerRule::Answer itsOwn = ruleAnswerOf(x);
    // The kept copies whose second their file's name gave (`asWritten`) are weighed with its stamp,
    // as they are kept once it is read (keepAs); where that moves what the answers and the words
    // give, it is no repeat: it is kept, and the declaration settled with them as customs wrote it.
    QVector<AnswerRule::Answer> written = s.ruleAnswers;
    for (int i = 0; i < s.answers.size(); ++i)
        if (asWritten.contains(s.answers.at(i).no)) {
            written[i].made = itsOwn.made;
            written[i].day = itsOwn.day;
            written[i].minute = itsOwn.minute;
        }
    if (!asWritten.isEmpty()) {
        const AnswerRule::Assignment before = assignmentOf(s.ruleDocs, written, written.size());
        for (int i = 0; i < s.answers.size(); ++i)
            if (placeOf(before, i) != placeOf(s.assignment, i))
                return w;
        if (before.figuresDoc != s.assignment.figuresDoc || before.statusUnknown != s.assignment.statusUnknown
            || statusOf(before, written) != statusOf(s.assignment, s.ruleAnswers))
            return w;
    }
    // Weighed by customs' answers alone: the user's words may be taken back, and a copy dropped as a
    // repeat on a word's strength would stay dropped after it. Where the answers leave it another
    // document's, it is kept, and the words that stand place it as they place its kin.
    QVector<AnswerRule::Answer> answers = written;
    for (AnswerRule::Answer& a : answers) {
        a.word = 0;
        a.wordRead = 0;
    }
    w.placedByAnswers = assignmentOf(s.ruleDocs, answers, answers.size());
    const AnswerRule::Assignment& without = w.placedByAnswers;
    const QVector<AnswerRule::Answer> kept = answers;
    answers.append(itsOwn);
    const AnswerRule::Assignment withIt = assignmentOf(s.ruleDocs, answers, answers.size());
    const QVector<int> place = placeOf(withIt, int(answers.size()) - 1);
    if (place.size() != 1)
        return w;
    for (int i = 0; i < kept.size(); ++i)
        if (placeOf(withIt, i) != placeOf(without, i))
            return w;
    if (withIt.figuresDoc == without.figuresDoc && withIt.statusUnknown == without.statusUnknown
        && statusOf(withIt, answers) == statusOf(without, kept))
        w.doc = place.first();
    return w;
}

// The kept answers the received one, kept naming no second (`kept`: its stamp as kept), shows kept
// with a second their file's name gave them: of its type and message, read with the same documents
// handed over (`lastSeq`, the last one now), their stamp naming a second and written as this one but
// for that second (StampsAlike: Maybe). By their numbers, with their stamps as kept.
QVector<std::pair<int, QString>> namedSecondCopies(platform::Connection& own, const QString& transno,
                                                   const Received& received, const QString& kept, int lastSeq)
{
    QVector<std::pair<int, QString>> copies;
    const StampRead read = ReadStamp(kept);
    if (namesSecond(read))
        return copies;
    QVariantList params;
    const QString ofType = ofTypeOf(QString(), received, transno, params);
    for (platform::Recordset rs =
             own.Query(QStringLiteral("select ANSWERNO,STAMP,ITEM,BOUND from SENT_ANSWER where ") + ofType, params);
         !rs.IsEOF(); rs.MoveNext()) {
        if ((platform::IsNull(rs.Field(3)) ? 0 : rs.Field(3).toInt()) != lastSeq)
            continue;
        const QString stamp = MyFunc::dfStr(rs.Field(1)).trimmed();
        const StampRead its = ReadStamp(stamp);
        if (!namesSecond(its) || alike(stamp, its, kept, read) != Alike::Maybe
            || !SameMessage(own, transno, rs.Field(2), received))
            continue;
        copies.append({rs.Field(0).toInt(), stamp});
    }
    return copies;
}

QVector<int> numbersOf(const QVector<std::pair<int, QString>>& copies)
{
    QVector<int> numbers;
    for (const auto& c : copies)
        numbers << c.first;
    return numbers;
}

// Those copies kept with the stamp `stamp`, with the standing answer each document holds of them; the
// answers' rest is weighed again whole.
void keepAs(platform::Connection& own, const QString& transno, const Received& received,
            const QVector<std::pair<int, QString>>& copies, const QString& stamp)
{
    if (copies.isEmpty())
        return;
    for (const auto& [no, was] : copies) {
        own.Execute(QStringLiteral("update SENT_ANSWER set STAMP=? where TRANSNO=? and ANSWERNO=?"),
                    {platform::NullIfEmpty(stamp.trimmed()), transno, no});
        QVariantList params{platform::NullIfEmpty(stamp.trimmed()), transno, typeOf(received.msgType)};
        const QString ofStamp = stampIs(QStringLiteral("ANSWERSTAMP"), was, params);
        own.Execute(QStringLiteral("update SENT_DOC set ANSWERSTAMP=? where TRANSNO=? and ANSWER=? and ") + ofStamp,
                    params);
    }
    own.Execute(QStringLiteral("delete from SENT_SETTLED where TRANSNO=?"), {transno});
}

// True when the received answer can be no other document's than that of the kept answer `keptNo`
// (its number): weighed as its own, it goes to the one document that one is of, and moves nothing
// else. Where the kept answer is held, or the received one may go to another document (the kept one
// placed on a document before the last, by the user's word as one delivered again or not, or one
// the received one may stand before), it may be another document's answer.
bool noOtherDocument(const OwnWeighing& w, int keptNo)
{
    if (w.unkept)
        return true;
    for (int i = 0; i < w.settlement.answers.size(); ++i)
        if (w.settlement.answers.at(i).no == keptNo)
            return w.doc != 0 && placeOf(w.placedByAnswers, i) == QVector<int>{w.doc};
    return false;
}

}  // namespace

bool Repeat(platform::Connection& own, const QString& transno, const Received& received)
{
    const QTime time = QTime::fromString(received.time, QStringLiteral("HH:mm:ss"));
    // The stamp as it would be kept, with its name's second where customs wrote none.
    const QString stamp = WithNamedSecond(received.stamp, received.named);
    const bool second = namesSecond(ReadStamp(stamp));
    // The kept answers of its type whose stamp is written as the received one (1), or as customs wrote
    // it where its name gave it a second (1: kept when the file's name carried none), and, where it
    // names no second and its name none, those naming a second with its message (2: a second their
    // file's name may have given them).
    // (Each part is made in turn: its values follow those of the parts before it.)
    QVariantList params;
    const auto keptAs = [&](const QString& as) {
        QString part = QStringLiteral("select 1,STAMP,ITEM,BOUND,ANSWERNO from SENT_ANSWER where ");
        part += ofTypeOf(QString(), received, transno, params);
        part += QStringLiteral(" and ");
        part += stampIs(QStringLiteral("STAMP"), as, params);
        return part;
    };
    QString sql = keptAs(stamp);
    const bool completed = !SameStamp(stamp, received.stamp) && !namesSecond(ReadStamp(received.stamp));
    if (completed)
        sql += QStringLiteral(" union all ") + keptAs(received.stamp);
    if (!second) {
        sql += QStringLiteral(
            " union all select 2,a.STAMP,a.ITEM,a.BOUND,a.ANSWERNO from SENT_ANSWER a, response r where ");
        sql += ofTypeOf(QStringLiteral("a."), received, transno, params);
        sql += QStringLiteral(" and r.REFNO=a.TRANSNO and r.ITEM=a.ITEM and ");
        if (received.message.trimmed().isEmpty()) {
            sql += QStringLiteral("(r.MESSAGE is null or r.MESSAGE='')");
        } else {
            sql += QStringLiteral("r.MESSAGE=?");
            params << received.message;
        }
    }
    // The last document handed over.
    std::optional<int> lastSeq;
    const auto last = [&] {
        if (!lastSeq) {
            const platform::Recordset rs =
                own.Query(QStringLiteral("select max(SEQ) from SENT_DOC where TRANSNO=?"), {transno});
            lastSeq = rs.IsEOF() || platform::IsNull(rs.Field(0)) ? 0 : rs.Field(0).toInt();
        }
        return *lastSeq;
    };
    struct Kept {
        QString stamp;
        QVariant item, bound;
        int no = 0;
    };
    QVector<Kept> asStamped;
    // Where customs wrote no second, the copies kept with a second their file's name gave them (2: read
    // with the same documents handed over, of its message): whichever copy is read first, they are
    // weighed, and kept, as customs wrote it (keepAs).
    QVector<Kept> namedRows;
    QVector<std::pair<int, QString>> named;
    const StampRead read = ReadStamp(stamp);
    for (platform::Recordset rs = own.Query(sql, params); !rs.IsEOF(); rs.MoveNext()) {
        const Kept k{MyFunc::dfStr(rs.Field(1)).trimmed(), rs.Field(2), rs.Field(3), rs.Field(4).toInt()};
        if (rs.Field(0).toInt() == 1) {
            asStamped << k;
            continue;
        }
        const StampRead its = ReadStamp(k.stamp);
        if (!namesSecond(its) || alike(k.stamp, its, stamp, read) != Alike::Maybe
            || (platform::IsNull(k.bound) ? 0 : k.bound.toInt()) != last())
            continue;
        namedRows << k;
        named.append({k.no, k.stamp});
    }
    // Naming no second (or taken from a name where the kept one's carried none), an answer of the kept
    // one's message is that one delivered again only while no document was handed over after that one
    // was read and it can be no other document's (noOtherDocument; weighed as its own once);
    // otherwise it is kept and weighed both ways (AnswerRule::Answer::again).
    std::optional<OwnWeighing> weighed;
    const auto again = [&](const Kept& k) {
        if (last() > (platform::IsNull(k.bound) ? 0 : k.bound.toInt()) || !SameMessage(own, transno, k.item, received))
            return false;
        if (!weighed)
            weighed = weighedAsItsOwn(own, transno, received, last(), numbersOf(named));
        if (!noOtherDocument(*weighed, k.no))
            return false;
        keepAs(own, transno, received, named, stamp);
        return true;
    };
    for (const Kept& k : std::as_const(asStamped)) {
        const bool asKept = SameStamp(k.stamp, stamp);
        if (!asKept && !(completed && SameStamp(k.stamp, received.stamp)))
            continue;
        if (asKept && second)
            return true;
        if (again(k))
            return true;
    }
    // A copy kept with a second its file's name may have given it, of this one's message.
    for (const Kept& k : std::as_const(namedRows))
        if (again(k))
            return true;
    // Answers read before stamps were kept: their response rows tell them, to the second, unless an
    // answer of this type stamped in that second was kept.
    if (!Recorded(own, transno, received))
        return false;
    QVariantList typeParams;
    const QString ofType = ofTypeOf(QString(), received, transno, typeParams);
    for (platform::Recordset rs =
             own.Query(QStringLiteral("select STAMP from SENT_ANSWER where ") + ofType, typeParams);
         !rs.IsEOF(); rs.MoveNext())
        if (sameSecond(MyFunc::dfStr(rs.Field(0)).trimmed(), received.date, time))
            return false;
    // Nor where the row of an answer kept holds that second (its file's name gave it the second, or
    // it names none): the rows of that second are of answers read since, weighed by their kept
    // stamps above.
    QVariantList rowParams;
    const QString keptOfType = ofTypeOf(QStringLiteral("a."), received, transno, rowParams);
    rowParams << received.date << received.time;
    return own
        .Query(QStringLiteral("select a.ITEM from SENT_ANSWER a, response r where ") + keptOfType
                   + QStringLiteral(" and r.REFNO=a.TRANSNO and r.ITEM=a.ITEM and r.SENDDATE=? and r.SENDTIME=?"),
               rowParams)
        .IsEOF();
}

void AddEvidence(platform::Connection& own, const QString& transno, const Received& received, int item)
{
    // The answer's number is read first and the last document handed over taken by the insert's own
    // select, its highest number found by the key alone: one form for every kind (a select among an
    // insert's values names a table on some kinds, and not every kind has a function for a Null).
    // With no document kept the bound is Null, read as none. The reading holds the send lock: no
    // other writer numbers meanwhile.
    const platform::Recordset last =
        own.Query(QStringLiteral("select max(ANSWERNO) from SENT_ANSWER where TRANSNO=?"), {transno});
    const int answerNo = (last.IsEOF() || platform::IsNull(last.Field(0)) ? 0 : last.Field(0).toInt()) + 1;
    const QString stamp = KeptStamp(own, transno, received);
    // Customs wrote no second: the copies kept with one their file's name gave them are kept as
    // customs wrote it, as they are where this copy is read first.
    if (!namesSecond(ReadStamp(received.stamp))) {
        const platform::Recordset seq =
            own.Query(QStringLiteral("select max(SEQ) from SENT_DOC where TRANSNO=?"), {transno});
        const int lastSeq = seq.IsEOF() || platform::IsNull(seq.Field(0)) ? 0 : seq.Field(0).toInt();
        keepAs(own, transno, received, namedSecondCopies(own, transno, received, stamp, lastSeq), stamp);
    }
    const QVariantList values{transno, answerNo, platform::NullIfEmpty(received.msgType), platform::NullIfEmpty(stamp),
                              item};
    if (own.Execute(QStringLiteral("insert into SENT_ANSWER (TRANSNO,ANSWERNO,MSGTYPE,STAMP,ITEM,BOUND,USERWORD,TOLD) "
                                   "select ?,?,?,?,?,SEQ,0,0 from SENT_DOC where TRANSNO=? and SEQ=(select max(SEQ) "
                                   "from SENT_DOC where TRANSNO=?)"),
                    values + QVariantList{transno, transno})
        == 0)
        own.Execute(QStringLiteral("insert into SENT_ANSWER (TRANSNO,ANSWERNO,MSGTYPE,STAMP,ITEM,BOUND,USERWORD,TOLD) "
                                   "values (?,?,?,?,?,null,0,0)"),
                    values);
}

Document Settlement::doc(int seq) const
{
    for (const Document& d : docs)
        if (d.seq == seq)
            return d;
    return {};
}

const Evidence* Settlement::statusAnswer() const
{
    if (assignment.statusGroup < 0)
        return nullptr;
    return &answers.at(assignment.groups.at(assignment.statusGroup).standing);
}

namespace {

const QString kAnswerColumns = QStringLiteral("ANSWERNO,MSGTYPE,STAMP,ITEM,BOUND,USERWORD,TOLD,WRITTEN,WORDREAD");

Evidence evidenceOf(const platform::Recordset& rs)
{
    return {rs.Field(0).toInt(),
            typeOf(MyFunc::dfStr(rs.Field(1)).trimmed()),
            MyFunc::dfStr(rs.Field(2)).trimmed(),
            rs.Field(3).toInt(),
            rs.Field(4).toInt(),
            rs.Field(5).toInt(),
            rs.Field(6).toInt() != 0,
            rs.Field(7).toInt(),
            rs.Field(8).toInt()};
}

AnswerRule::Answer ruleAnswerOf(const Evidence& e, const StampRead& read)
{
    return {e.msgType, read.minuteOnly ? QDateTime() : read.moment, e.bound,
            e.word,    read.moment.isValid() ? QDate() : read.date, read.minuteOnly ? read.moment : QDateTime()};
}

AnswerRule::Answer ruleAnswerOf(const Evidence& e) { return ruleAnswerOf(e, ReadStamp(e.stamp)); }

// A document as the rule weighs it. A mark "never reached" an earlier program left by the user's
// word says nothing the rule weighs: which documents customs had follows from the answers and the
// words on them.
AnswerRule::Doc ruleDocOf(const Document& d) { return {d.seq, false, d.state == WithdrawnLetter()}; }

// The answers that may be an earlier one delivered again (AnswerRule::Answer::again): of its type,
// its stamp naming no second and its message (both response rows there), the earlier one's stamp the
// same or naming a second its file's name may have given it (StampsAlike), kept because a document was
// handed over after the earlier one was read or because it may be another document's answer (Repeat).
// `reads`: the answers' stamps, read (ReadStamp).
// Only the earlier answers such a stamp may be alike are looked at: those of its type with the same
// stamp as written, and those naming a second on its date (in its minute where it names one; every
// one where it is empty).
void markAgain(Settlement& s, const QVector<StampRead>& reads,
               const std::function<std::optional<QString>(int item)>& messageOfItem)
{
    // The earlier answers (indices, ascending) by message type and stamp as compared, and those
    // naming a second by message type, by type and date, and by type, date and minute.
    QHash<QString, QVector<int>> byStamp, seconds;
    QHash<std::pair<QString, qint64>, QVector<int>> byDate, byMinute;
    const auto typed = [](const Evidence& e, const QString& key) { return e.msgType + QLatin1Char('|') + key; };
    const auto dateKey = [](const Evidence& e, const StampRead& r) {
        return std::pair(e.msgType, r.date.toJulianDay());
    };
    const auto minuteKey = [](const Evidence& e, const StampRead& r) {
        return std::pair(e.msgType, r.date.toJulianDay() * 1440 + r.time.hour() * 60 + r.time.minute());
    };
    QVector<int> candidates;
    for (int i = 0; i < s.answers.size(); ++i) {
        const Evidence& e = s.answers.at(i);
        const StampRead& read = reads.at(i);
        const QString stamp = comparable(e.stamp);
        if (i > 0 && !namesSecond(read)) {
            candidates = byStamp.value(typed(e, stamp));
            if (stamp.isEmpty())
                candidates += seconds.value(e.msgType);
            else if (read.date.isValid())
                candidates += read.minuteOnly ? byMinute.value(minuteKey(e, read)) : byDate.value(dateKey(e, read));
            std::sort(candidates.begin(), candidates.end());
            candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
            for (const int j : std::as_const(candidates)) {
                const Evidence& first = s.answers.at(j);
                if (alike(first.stamp, reads.at(j), e.stamp, read) != Alike::Maybe)
                    continue;
                const std::optional<QString> one = messageOfItem(first.item), other = messageOfItem(e.item);
                if (one && other && *one == *other) {
                    s.ruleAnswers[i].again = j;
                    break;
                }
            }
        }
        byStamp[typed(e, stamp)].append(i);
        if (namesSecond(read)) {
            seconds[e.msgType].append(i);
            byDate[dateKey(e, read)].append(i);
            byMinute[minuteKey(e, read)].append(i);
        }
    }
}

}  // namespace

QVector<Document> Documents(platform::Connection& own, const QString& transno) { return documentsOf(own, transno); }

namespace {

// The rule's assignments the settlements made, by everything an assignment depends on: each document
// and answer as the rule takes them, and the workstation's zone (a day, and a moment given in local
// time, are read in it). The reading of an answer weighs the answers before it as the settlement
// that read them, or that listed the declaration since, weighed them (AssignedBefore); a settlement of
// answers and documents weighed already (the declaration read again to apply the user's word on
// each of its documents in turn) takes their assignment as made.
struct Assignments {
    QMutex lock;
    QHash<QByteArray, AnswerRule::Assignment> made;
    QVector<QByteArray> order;  // oldest first: the first to go when they are too many
};

Assignments& assignments()
{
    static Assignments a;
    return a;
}

constexpr int kMostAssignments = 256;

// A key's bytes, each part copied in place after the last (the room grows as it fills).
class KeyBytes {
public:
    explicit KeyBytes(qsizetype expected = 256) : mBytes(std::max<qsizetype>(expected, 16), Qt::Uninitialized) {}
    void write(const void* bytes, qsizetype size)
    {
        if (mUsed + size > mBytes.size())
            mBytes.resize(std::max(mBytes.size() * 2, mUsed + size));
        std::memcpy(mBytes.data() + mUsed, bytes, size_t(size));
        mUsed += size;
    }
    QByteArray bytes()
    {
        mBytes.truncate(mUsed);
        return mBytes;
    }

private:
    QByteArray mBytes;
    qsizetype mUsed = 0;
};

// The key's parts, each of a fixed size or with its size before it.
template <typename T> void put(KeyBytes& key, T value)
{
    static_assert(std::is_arithmetic_v<T>, "a number only: any other part has its own writer");
    key.write(&value, qsizetype(sizeof(value)));
}

void put(KeyBytes& key, const char* bytes, qsizetype size)
{
    put(key, qint32(size));
    key.write(bytes, size);
}

// A text, a null one apart from an empty one.
void put(KeyBytes& key, const QString& text)
{
    put(key, char(text.isNull() ? 0 : 1));
    put(key, reinterpret_cast<const char*>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
}

// A moment: a UTC one by its millisecond, any other by its day, time and kind as given and the
// offset or zone it names.
void put(KeyBytes& key, const QDateTime& at)
{
    if (!at.isValid()) {
        put(key, char(0));
        return;
    }
    const Qt::TimeSpec spec = at.timeSpec();
    if (spec == Qt::UTC) {
        put(key, char(1));
        put(key, at.toMSecsSinceEpoch());
        return;
    }
    put(key, char(2));
    put(key, at.date().toJulianDay());
    put(key, qint32(at.time().msecsSinceStartOfDay()));
    put(key, qint32(spec));
    put(key, qint32(spec == Qt::OffsetFromUTC ? at.offsetFromUtc() : 0));
    const QByteArray zone = spec == Qt::TimeZone ? at.timeZone().id() : QByteArray();
    put(key, zone.constData(), zone.size());
}

QByteArray assignmentKey(const QVector<AnswerRule::Doc>& docs, const QVector<AnswerRule::Answer>& answers,
                         qsizetype count, const QByteArray& zone)
{
    KeyBytes key(zone.size() + 16 + docs.size() * 5 + count * 56);
    put(key, zone.constData(), zone.size());
    put(key, qint32(docs.size()));
    for (const AnswerRule::Doc& d : docs) {
        put(key, qint32(d.seq));
        put(key, char((d.doubtful ? 1 : 0) | (d.takenBack ? 2 : 0)));
    }
    put(key, qint32(count));
    for (qsizetype i = 0; i < count; ++i) {
        const AnswerRule::Answer& a = answers.at(i);
        put(key, a.msgType);
        put(key, a.made);
        put(key, qint32(a.bound));
        put(key, qint32(a.word));
        put(key, a.day.toJulianDay());
        put(key, a.minute);
        put(key, qint32(a.again));
        put(key, qint32(a.wordRead));
    }
    return key.bytes();
}

void keepAssignment(const QByteArray& key, const AnswerRule::Assignment& assignment)
{
    Assignments& a = assignments();
    const QMutexLocker locker(&a.lock);
    if (!a.made.contains(key)) {
        if (a.order.size() >= kMostAssignments)
            a.made.remove(a.order.takeFirst());
        a.order.append(key);
    }
    a.made.insert(key, assignment);
}

// The rule's assignment of the documents and the first `count` answers: one made already for the same
// documents and answers (and zone) is taken as made.
AnswerRule::Assignment assignmentOf(const QVector<AnswerRule::Doc>& docs, const QVector<AnswerRule::Answer>& answers,
                                    qsizetype count)
{
    const QByteArray key = assignmentKey(docs, answers, count, ZoneKey());
    {
        Assignments& a = assignments();
        const QMutexLocker locker(&a.lock);
        const auto found = a.made.constFind(key);
        if (found != a.made.constEnd())
            return *found;
    }
    const AnswerRule::Assignment assignment = AnswerRule::Assign(docs, answers.first(count));
    keepAssignment(key, assignment);
    return assignment;
}

// The rule's assignment of a settlement's documents and answers, and what it changes against what was
// applied: an assignment made already for the same documents and answers (and zone) is taken as made.
void weigh(Settlement& s, const AnswerRule::Applied& applied)
{
    s.assignment = assignmentOf(s.ruleDocs, s.ruleAnswers, s.ruleAnswers.size());
    s.changes = AnswerRule::Apply(s.assignment, s.ruleAnswers, applied);
}

// What was applied of a settlement's answers: each one's activity row, the figures written back.
AnswerRule::Applied appliedOf(const Settlement& s)
{
    AnswerRule::Applied applied;
    for (const Evidence& e : s.answers) {
        applied.told.append(e.told);
        if (e.written != 0)
            applied.figuresDoc = e.written;
    }
    return applied;
}

// The settlement of a declaration's documents and answers (`s`), the message of an answer's response
// row by its item.
Settlement settled(Settlement s, const std::function<std::optional<QString>(int item)>& messageOfItem)
{
    for (const Document& d : std::as_const(s.docs))
        s.ruleDocs.append(ruleDocOf(d));
    // Each stamp read once.
    QVector<StampRead> reads;
    reads.reserve(s.answers.size());
    for (const Evidence& e : std::as_const(s.answers)) {
        reads.append(ReadStamp(e.stamp));
        s.ruleAnswers.append(ruleAnswerOf(e, reads.last()));
    }
    const AnswerRule::Applied applied = appliedOf(s);
    markAgain(s, reads, messageOfItem);
    // A word given when the answers up to a number were read: those answers (the rest were read after it).
    // A program before that number was kept wrote none. Each of its words was given once the answers
    // it is on were read: they are taken as given once every answer such a word is on was read (none
    // of them weighed against another), and the answers after the last of those as read after them.
    int earlierRead = 0;
    for (const Evidence& e : std::as_const(s.answers))
        if (e.word != 0 && e.wordRead <= 0)
            earlierRead = std::max(earlierRead, e.no);
    for (qsizetype i = 0; i < s.answers.size(); ++i) {
        const int lastRead = s.answers.at(i).wordRead > 0 ? s.answers.at(i).wordRead : earlierRead;
        if (s.answers.at(i).word != 0 && lastRead > 0)
            s.ruleAnswers[i].wordRead = int(std::count_if(s.answers.begin(), s.answers.end(),
                                                          [lastRead](const Evidence& e) { return e.no <= lastRead; }));
    }
    s.written = applied.figuresDoc;
    weigh(s, applied);
    return s;
}

}  // namespace

AnswerRule::Assignment AssignedBefore(const Settlement& s)
{
    if (s.ruleAnswers.isEmpty())
        return {};
    return assignmentOf(s.ruleDocs, s.ruleAnswers, s.ruleAnswers.size() - 1);
}

Settlement Settle(platform::Connection& own, const QString& transno)
{
    Settlement s;
    s.docs = documentsOf(own, transno);
    for (platform::Recordset rs = own.Query(QStringLiteral("select ") + kAnswerColumns
                                                + QStringLiteral(" from SENT_ANSWER where TRANSNO=? order by ANSWERNO"),
                                            {transno});
         !rs.IsEOF(); rs.MoveNext())
        s.answers.append(evidenceOf(rs));
    // The declaration's response rows read once, when a message is first compared: the first row of
    // an item tells its message; an item without a row has none.
    std::optional<QHash<int, QString>> messages;
    return settled(std::move(s), [&](int item) -> std::optional<QString> {
        if (!messages) {
            messages.emplace();
            for (platform::Recordset rs = own.Query(
                     QStringLiteral("select ITEM,MESSAGE from response where REFNO=? order by ITEM"), {transno});
                 !rs.IsEOF(); rs.MoveNext())
                if (!platform::IsNull(rs.Field(0)) && !messages->contains(rs.Field(0).toInt()))
                    messages->insert(rs.Field(0).toInt(), MyFunc::dfStr(rs.Field(1)).trimmed());
        }
        const auto found = messages->constFind(item);
        return found == messages->constEnd() ? std::nullopt : std::optional<QString>(*found);
    });
}

Settlement SettleRows(const Rows& rows)
{
    Settlement s;
    s.docs = rows.docs;
    s.answers = rows.answers;
    return settled(std::move(s), [&](int item) { return rows.messages.value(item); });
}

QHash<QString, Rows> ReadRows(platform::Connection& own, const QString& where, const QVariantList& params)
{
    QHash<QString, Rows> all;
    QSet<QString> unread;  // a document's number of lines not kept: left to Settle, which counts them
    for (platform::Recordset rs = own.Query(QStringLiteral("select h.TRANSNO,") + kDocColumns
                                                + QStringLiteral(" from SENT_DOC s, short_hdr h where "
                                                                 "s.TRANSNO=h.TRANSNO and ")
                                                + where + QStringLiteral(" order by h.TRANSNO,s.SEQ"),
                                            params);
         !rs.IsEOF(); rs.MoveNext()) {
        const QString transno = MyFunc::dfStr(rs.Field(0));
        if (platform::IsNull(rs.Field(7)))
            unread.insert(transno);
        else
            all[transno].docs.append(documentOf(rs, rs.Field(7).toInt(), 1));
    }
    for (platform::Recordset rs = own.Query(
             QStringLiteral("select h.TRANSNO,a.ANSWERNO,a.MSGTYPE,a.STAMP,a.ITEM,a.BOUND,a.USERWORD,a.TOLD,"
                            "a.WRITTEN,r.ITEM,r.MESSAGE,a.WORDREAD from (SENT_ANSWER a inner join short_hdr h on "
                            "h.TRANSNO=a.TRANSNO) left join response r on r.REFNO=a.TRANSNO and "
                            "r.ITEM=a.ITEM where ")
                 + where + QStringLiteral(" order by h.TRANSNO,a.ANSWERNO"),
             params);
         !rs.IsEOF(); rs.MoveNext()) {
        const QString transno = MyFunc::dfStr(rs.Field(0));
        if (platform::IsNull(rs.Field(4)))
            unread.insert(transno);  // no response row is of it: Settle reads what it finds
        Rows& rows = all[transno];
        Evidence e{rs.Field(1).toInt(),
                   typeOf(MyFunc::dfStr(rs.Field(2)).trimmed()),
                   MyFunc::dfStr(rs.Field(3)).trimmed(),
                   rs.Field(4).toInt(),
                   rs.Field(5).toInt(),
                   rs.Field(6).toInt(),
                   rs.Field(7).toInt() != 0,
                   rs.Field(8).toInt(),
                   rs.Field(11).toInt()};
        // The first response row of its item tells its message (as Settle reads it).
        if (!rows.messages.contains(e.item))
            rows.messages.insert(e.item, platform::IsNull(rs.Field(9))
                                             ? std::nullopt
                                             : std::optional<QString>(MyFunc::dfStr(rs.Field(10)).trimmed()));
        // One answer's row once, however many response rows its item has.
        if (rows.answers.isEmpty() || rows.answers.last().no != e.no)
            rows.answers.append(e);
    }
    for (const QString& transno : std::as_const(unread))
        all.remove(transno);
    for (Rows& rows : all)
        completeDocuments(rows.docs);
    return all;
}

namespace {

// The zone read once while a OneZone lives.
thread_local const QByteArray* tZone = nullptr;

}  // namespace

OneZone::OneZone() : mZone(ZoneKey()), mOuter(std::exchange(tZone, &mZone)) {}

OneZone::~OneZone() { tZone = mOuter; }

QByteArray ZoneKey()
{
    if (tZone)
        return *tZone;
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << QTimeZone::systemTimeZoneId() << qgetenv("TZ");
    return key;
}

QByteArray RowsKey(const Rows& rows)
{
    KeyBytes key;
    put(key, qint32(rows.docs.size()));
    for (const Document& d : rows.docs) {
        put(key, qint32(d.seq));
        put(key, d.fileName);
        put(key, d.handed);
        put(key, char((d.newer ? 1 : 0) | (d.unkept ? 2 : 0)));
        put(key, d.answer);
        put(key, d.answerStamp);
        put(key, d.state);
    }
    put(key, qint32(rows.answers.size()));
    for (const Evidence& e : rows.answers) {
        put(key, qint32(e.no));
        put(key, e.msgType);
        put(key, e.stamp);
        put(key, qint32(e.item));
        put(key, qint32(e.bound));
        put(key, qint32(e.word));
        put(key, char(e.told ? 1 : 0));
        put(key, qint32(e.written));
    }
    QList<int> items = rows.messages.keys();
    std::sort(items.begin(), items.end());
    put(key, qint32(items.size()));
    for (const int item : std::as_const(items)) {
        const std::optional<QString>& message = rows.messages.value(item);
        put(key, qint32(item));
        put(key, char(message.has_value() ? 1 : 0));
        put(key, message.value_or(QString()));
    }
    return key.bytes();
}

namespace {

// The moment of the latest answer at rest, as kept: its UTC second.
QString keptMoment(const QDateTime& at)
{
    return at.isValid() ? at.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : QString();
}

QDateTime momentKept(const QString& text)
{
    const QDateTime at = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    return at.isValid() ? QDateTime(at.date(), at.time(), QTimeZone::utc()) : QDateTime();
}

// Keeps the answers' rest (answer numbers: `noOf` of an answer's index), or that they are not at
// rest. `bound`: the highest bound among the answers at rest. A workstation still on the program
// that made the table (structure step 4.052) settles an answer from the row only where it was read
// when no fewer documents had gone than LASTBOUND says, and reads a Null as 0: the column is kept
// as it reads it, never below OWNEDSEQ (the guard this program keeps), until a structure step
// retires it.
void keepRest(platform::Connection& own, const QString& transno, const std::optional<AnswerRule::Quiet>& rest,
              const std::function<int(int)>& noOf, std::optional<bool> kept, int bound)
{
    if (!rest && kept == false)
        return;
    if (!rest) {
        own.Execute(QStringLiteral("delete from SENT_SETTLED where TRANSNO=?"), {transno});
        return;
    }
    const auto no = [&](int index) { return index < 0 ? 0 : noOf(index); };
    const QVariantList values{rest->answers == 0 ? 0 : noOf(rest->answers - 1),
                              platform::NullIfEmpty(keptMoment(rest->last)),
                              std::max(bound, rest->owned),
                              rest->owned,
                              no(rest->status),
                              no(rest->accepted),
                              rest->figures,
                              transno};
    if (kept == false
        || own.Execute(
               QStringLiteral("update SENT_SETTLED set ANSWERS=?,LASTMOMENT=?,LASTBOUND=?,OWNEDSEQ=?,STATUSNO=?,"
                              "ACCEPTEDNO=?,FIGURESSEQ=? where TRANSNO=?"),
               values)
               == 0)
        own.Execute(
            QStringLiteral("insert into SENT_SETTLED (ANSWERS,LASTMOMENT,LASTBOUND,OWNEDSEQ,STATUSNO,ACCEPTEDNO,"
                           "FIGURESSEQ,TRANSNO) values (?,?,?,?,?,?,?,?)"),
            values);
}

}  // namespace

Settlement SettleRead(platform::Connection& own, const QString& transno)
{
    const platform::Recordset mark =
        own.Query(QStringLiteral("select ANSWERS,LASTMOMENT,OWNEDSEQ,STATUSNO,ACCEPTEDNO,FIGURESSEQ,LASTBOUND from "
                                 "SENT_SETTLED where TRANSNO=?"),
                  {transno});
    if (mark.IsEOF()) {
        Settlement whole = Settle(own, transno);
        whole.restKept = false;
        return whole;
    }
    // The answers at rest are numbered up to ANSWERS; the one just kept is the only one after them.
    const int restNo = mark.Field(0).toInt();
    QVector<Evidence> fresh;
    for (platform::Recordset rs =
             own.Query(QStringLiteral("select ") + kAnswerColumns
                           + QStringLiteral(" from SENT_ANSWER where TRANSNO=? and ANSWERNO>? order by ANSWERNO"),
                       {transno, restNo});
         !rs.IsEOF() && fresh.size() < 2; rs.MoveNext())
        fresh.append(evidenceOf(rs));
    if (fresh.size() != 1 || fresh.first().no != restNo + 1)
        return Settle(own, transno);
    const Evidence& x = fresh.first();
    // Answer numbers less one stand for the answers' indices.
    AnswerRule::Quiet quiet;
    quiet.answers = restNo;
    quiet.last = momentKept(MyFunc::dfStr(mark.Field(1)));
    quiet.owned = mark.Field(2).toInt();
    const int statusNo = mark.Field(3).toInt();
    const int acceptedNo = mark.Field(4).toInt();
    quiet.figures = mark.Field(5).toInt();
    // At rest the latest acceptance is of the document whose figures were written back, and the
    // status is of it or, without one, of the last document an answer is of (AnswerRule::Quiet).
    quiet.acceptedSeq = acceptedNo > 0 ? quiet.figures : 0;
    quiet.statusSeq = statusNo <= 0 ? 0 : acceptedNo > 0 ? quiet.figures : quiet.owned;
    // A row without LASTBOUND (left so by a build that did not write it) says nothing of the answers'
    // bounds: weighed with all, which keeps the row whole again.
    if (restNo > 0 && (!quiet.last.isValid() || platform::IsNull(mark.Field(6))))
        return Settle(own, transno);
    // The standing answers of the status and of the latest acceptance (the status's first).
    QVector<Evidence> kept;
    for (const int no : {statusNo, acceptedNo}) {
        if (no <= 0 || std::any_of(kept.begin(), kept.end(), [no](const Evidence& e) { return e.no == no; }))
            continue;
        const platform::Recordset rs =
            own.Query(QStringLiteral("select ") + kAnswerColumns
                          + QStringLiteral(" from SENT_ANSWER where TRANSNO=? and ANSWERNO=?"),
                      {transno, no});
        if (rs.IsEOF())
            return Settle(own, transno);
        kept.append(evidenceOf(rs));
    }
    quiet.status = statusNo > 0 ? statusNo - 1 : -1;
    quiet.statusAccepted = statusNo > 0 && kept.first().msgType == QLatin1String("SDCA");
    quiet.accepted = acceptedNo > 0 ? acceptedNo - 1 : -1;
    // The documents from the last one an answer is of, and a document that went unkept before the
    // first kept one.
    Settlement s;
    s.partial = true;
    s.quiet = quiet;
    s.restBound = mark.Field(6).toInt();
    s.written = quiet.figures;
    // (A document answered has its row: one unkept before the first kept one stands among them only
    // while none is answered.)
    if (quiet.owned == 0) {
        const platform::Recordset first =
            own.Query(QStringLiteral("select min(SEQ) from SENT_DOC where TRANSNO=?"), {transno});
        const int firstSeq = first.IsEOF() || platform::IsNull(first.Field(0)) ? 0 : first.Field(0).toInt();
        if (firstSeq == 0)
            return Settle(own, transno);
        if (firstSeq > 1)
            s.docs.append(unkeptBefore(firstSeq));
    }
    for (platform::Recordset rs =
             own.Query(QStringLiteral("select ") + kDocColumns
                           + QStringLiteral(" from SENT_DOC s where s.TRANSNO=? and s.SEQ>=? order by s.SEQ"),
                       {transno, quiet.owned});
         !rs.IsEOF(); rs.MoveNext())
        s.docs.append(documentOf(own, transno, rs));
    if (s.docs.isEmpty())
        return Settle(own, transno);
    for (qsizetype i = 0; i + 1 < s.docs.size(); ++i)
        s.docs[i].newer = true;
    QVector<AnswerRule::Doc> after;
    for (const Document& d : std::as_const(s.docs))
        if (d.seq > quiet.owned)
            after.append(ruleDocOf(d));
    const AnswerRule::Answer rx = ruleAnswerOf(x);
    const std::optional<AnswerRule::Extension> e = AnswerRule::Extend(quiet, after, rx);
    if (!e)
        return Settle(own, transno);
    s.extension = *e;
    // The documents of the status, the latest acceptance and the figures, handed over before.
    QVector<Document> before;
    QVector<int> seqs{quiet.statusSeq, quiet.acceptedSeq, quiet.figures};
    std::sort(seqs.begin(), seqs.end());
    for (const int seq : std::as_const(seqs)) {
        if (seq <= 0 || seq >= quiet.owned || (!before.isEmpty() && before.last().seq == seq))
            continue;
        const platform::Recordset rs = own.Query(QStringLiteral("select ") + kDocColumns
                                                     + QStringLiteral(" from SENT_DOC s where s.TRANSNO=? and s.SEQ=?"),
                                                 {transno, seq});
        before.append(rs.IsEOF() ? unkeptBefore(seq + 1) : documentOf(own, transno, rs));
        before.last().newer = true;
    }
    s.docs = before + s.docs;
    // The answers, in the order read, and their groups in customs' order: the standing answers at
    // rest, each its own, then the new answer.
    s.answers = kept;
    s.answers.append(x);
    std::sort(s.answers.begin(), s.answers.end(), [](const Evidence& a, const Evidence& b) { return a.no < b.no; });
    const auto indexOf = [&](int no) {
        for (int i = 0; i < s.answers.size(); ++i)
            if (s.answers.at(i).no == no)
                return i;
        return -1;
    };
    for (const Document& d : std::as_const(s.docs))
        s.ruleDocs.append(ruleDocOf(d));
    for (const Evidence& a : std::as_const(s.answers))
        s.ruleAnswers.append(ruleAnswerOf(a));
    QVector<int> order;
    for (const Evidence& a : std::as_const(kept))
        order << indexOf(a.no);
    // (At rest no minute holds another answer's stamp: their stamps order them.)
    const auto earliest = [&](int i) {
        const AnswerRule::Answer& a = s.ruleAnswers.at(i);
        return a.made.isValid() ? a.made : a.minute;
    };
    std::sort(order.begin(), order.end(), [&](int a, int b) { return earliest(a) < earliest(b); });
    const int self = indexOf(x.no);
    order << self;
    s.assignment.figuresDoc = e->figuresDoc;
    s.assignment.statusUnknown = e->statusUnknown;
    for (const int i : std::as_const(order)) {
        AnswerRule::Group g;
        g.answers << i;
        g.standing = i;
        if (i == self) {
            g.docs = e->docs;
            g.told = e->told;
        } else {
            const int no = s.answers.at(i).no;
            g.docs << (no == statusNo ? quiet.statusSeq : quiet.acceptedSeq);
            g.told = no == statusNo;
        }
        s.assignment.groups << g;
    }
    const auto groupOf = [&](int answer) {
        for (int k = 0; k < s.assignment.groups.size(); ++k)
            if (s.assignment.groups.at(k).standing == answer)
                return k;
        return -1;
    };
    // The extension's answers by their index here.
    const auto here = [&](int index) { return index < 0 ? -1 : indexOf(index + 1); };
    s.assignment.statusGroup = groupOf(here(e->status));
    s.assignment.heldGroup = e->docs.size() > 1 ? int(s.assignment.groups.size()) - 1 : -1;
    for (const int t : e->changes.tell)
        s.changes.tell << here(t);
    s.changes.accepted = e->changes.accepted;
    s.changes.writeBack = e->changes.writeBack;
    return s;
}

void Store(platform::Connection& own, const QString& transno, const Settlement& s)
{
    // The answer standing on each document: that of the last group of it.
    QHash<int, int> standingOn;
    for (const AnswerRule::Group& g : s.assignment.groups)
        if (g.doc() != 0)
            standingOn.insert(g.doc(), g.standing);
    // Settled from the rest, only the new answer's document may change its standing answer.
    const AnswerRule::Group* fresh =
        s.partial && !s.assignment.groups.isEmpty() ? &s.assignment.groups.last() : nullptr;
    for (const Document& d : s.docs) {
        if (fresh && fresh->doc() != d.seq)
            continue;
        const int standing = standingOn.value(d.seq, -1);
        const QString answer = standing < 0 ? QString() : s.answers.at(standing).msgType;
        const QString stamp = standing < 0 ? QString() : s.answers.at(standing).stamp;
        if (answer == d.answer && stamp == d.answerStamp)
            continue;
        const int changed =
            own.Execute(QStringLiteral("update SENT_DOC set ANSWER=?,ANSWERSTAMP=? where TRANSNO=? and SEQ=?"),
                        {platform::NullIfEmpty(answer), platform::NullIfEmpty(stamp), transno, d.seq});
        // A document that went unkept gets a row without figures, file name or hand-over.
        if (changed == 0)
            own.Execute(QStringLiteral("insert into SENT_DOC (TRANSNO,SEQ,ANSWER,ANSWERSTAMP) values (?,?,?,?)"),
                        {transno, d.seq, platform::NullIfEmpty(answer), platform::NullIfEmpty(stamp)});
    }
    for (const int a : s.changes.tell)
        own.Execute(QStringLiteral("update SENT_ANSWER set TOLD=1 where TRANSNO=? and ANSWERNO=?"),
                    {transno, s.answers.at(a).no});
    if (s.changes.writeBack != 0 && !s.answers.isEmpty())
        own.Execute(QStringLiteral("update SENT_ANSWER set WRITTEN=? where TRANSNO=? and ANSWERNO=?"),
                    {s.changes.writeBack, transno, s.answers.last().no});
    // The answers' rest after what was stored: what the next answer read is settled from.
    const int written = s.changes.writeBack != 0 ? s.changes.writeBack : s.written;
    if (s.partial) {
        // Answer numbers less one stand for the answers' indices.
        const int self = int(s.answers.size()) - 1;
        keepRest(
            own, transno,
            AnswerRule::QuietAfter(*s.quiet, s.ruleAnswers.at(self), s.extension, s.changes.tell.contains(self),
                                   written),
            [](int index) { return index + 1; }, true, std::max(s.restBound, s.ruleAnswers.at(self).bound));
        return;
    }
    int bound = 0;
    for (const AnswerRule::Answer& a : s.ruleAnswers)
        bound = std::max(bound, a.bound);
    AnswerRule::Applied after;
    for (int i = 0; i < s.answers.size(); ++i)
        after.told << (s.answers.at(i).told || s.changes.tell.contains(i));
    after.figuresDoc = written;
    keepRest(
        own, transno, AnswerRule::QuietOf(s.ruleDocs, s.ruleAnswers, s.assignment, after),
        [&](int index) { return s.answers.at(index).no; }, s.restKept, bound);
}

int WrittenDoc(platform::Connection& own, const QString& transno)
{
    // The last answer's with figures written back, by its number (the key), not every one sorted.
    const platform::Recordset rs =
        own.Query(QStringLiteral("select WRITTEN from SENT_ANSWER where TRANSNO=? and ANSWERNO=(select max(ANSWERNO) "
                                 "from SENT_ANSWER where TRANSNO=? and WRITTEN>0)"),
                  {transno, transno});
    return rs.IsEOF() ? 0 : rs.Field(0).toInt();
}

namespace {

// The held group offered first: customs' acceptance before any other (its figures and status wait
// on it), then customs' order.
int offeredGroup(const Settlement& s)
{
    int first = -1;
    for (int k = 0; k < s.assignment.groups.size(); ++k) {
        const AnswerRule::Group& g = s.assignment.groups.at(k);
        if (!g.held())
            continue;
        if (s.answers.at(g.standing).msgType == QLatin1String("SDCA"))
            return k;
        if (first < 0)
            first = k;
    }
    return first;
}

// The held group whose standing answer is the one shown (-1: none is held now).
int shownGroup(const Settlement& s, const Answer& shown)
{
    for (int k = 0; k < s.assignment.groups.size(); ++k) {
        const AnswerRule::Group& g = s.assignment.groups.at(k);
        const Evidence& standing = s.answers.at(g.standing);
        if (g.held() && standing.msgType == shown.doc.answer && standing.stamp == shown.doc.answerStamp.trimmed())
            return k;
    }
    return -1;
}

// What a word keeps of the declaration before it: the last answer read when it was given, the status
// and the figures written back before it (the word can be taken back while none was read since).
struct WordBefore {
    QVariant lastRead;
    QVariant status;
    int figures = 0;
};

WordBefore wordBefore(platform::Connection& own, const QString& transno, const Settlement& s)
{
    return {own.Query(QStringLiteral("select max(ANSWERNO) from SENT_ANSWER where TRANSNO=?"), {transno}).Field(0),
            platform::NullIfEmpty(shortdecl::StoredLetter(own, transno)), s.written};
}

// The user's word that the answer `answerNo` is of the document `seq`: what it writes, in one place.
// The word the answer carries (one answers read since set aside) is kept with it, to stand again where
// the new word is taken back; the new word records what it tells (TOLDKEPT).
void writeWord(platform::Connection& own, const QString& transno, int answerNo, int seq, const WordBefore& before)
{
    own.Execute(QStringLiteral("update SENT_ANSWER set FORMERWORD=USERWORD,FORMERREAD=WORDREAD,FORMERSTATUS=WORDSTATUS,"
                               "FORMERFIGURES=WORDFIGURES where TRANSNO=? and ANSWERNO=?"),
                {transno, answerNo});
    own.Execute(QStringLiteral("update SENT_ANSWER set USERWORD=?,WORDREAD=?,WORDSTATUS=?,WORDFIGURES=?,TOLDKEPT=1 "
                               "where TRANSNO=? and ANSWERNO=?"),
                {seq, before.lastRead, before.status, before.figures, transno, answerNo});
}

}  // namespace

Answer HeldAnswer(platform::Connection& own, const QString& transno) { return HeldAnswerOf(Settle(own, transno)); }

Answer HeldAnswerOf(const Settlement& s)
{
    Answer answer;
    const int offered = offeredGroup(s);
    if (offered < 0)
        return answer;
    const AnswerRule::Group& group = s.assignment.groups.at(offered);
    answer.kind = Answer::Kind::Held;
    for (const int seq : group.docs)
        answer.awaiting.append(s.doc(seq));
    answer.againOf = AgainOfDocument(s, group.standing);
    answer.askedAgain = s.answers.at(group.standing).word;
    answer.doc = answer.awaiting.first();
    answer.doc.answer = s.answers.at(group.standing).msgType;
    answer.doc.answerStamp = s.answers.at(group.standing).stamp;
    return answer;
}

bool Place(platform::Connection& own, const QString& transno, const Answer& shown, int to)
{
    return PlaceFrom(own, transno, Settle(own, transno), shown, to).has_value();
}

namespace {

// The settlement the word on the held group `k` leaves (`lastRead`: the last answer read when it is
// given), weighed from the rows read but for the word (which answer may be another delivered again
// does not follow from the words), as Settle would weigh them read with it.
Settlement withWord(const Settlement& s, int k, int to, int lastRead)
{
    Settlement after;
    after.docs = s.docs;
    after.answers = s.answers;
    after.ruleDocs = s.ruleDocs;
    after.ruleAnswers = s.ruleAnswers;
    after.restKept = s.restKept;
    // As Settle reads the word back: given when the answers up to the last number were read.
    const int readBefore = lastRead > 0 ? int(std::count_if(s.answers.begin(), s.answers.end(),
                                                            [lastRead](const Evidence& e) { return e.no <= lastRead; }))
                                        : 0;
    for (const int a : s.assignment.groups.at(k).answers) {
        after.answers[a].word = to;
        after.ruleAnswers[a].word = to;
        after.answers[a].wordRead = lastRead;
        after.ruleAnswers[a].wordRead = readBefore;
    }
    after.written = s.written;
    weigh(after, appliedOf(after));
    return after;
}

}  // namespace

std::optional<Settlement> PlaceFrom(platform::Connection& own, const QString& transno, const Settlement& s,
                                    const Answer& shown, int to)
{
    const int k = shownGroup(s, shown);
    if (k < 0 || !s.assignment.groups.at(k).docs.contains(to))
        return std::nullopt;
    // The word is of the group's answers and says nothing of the other documents: which of them
    // customs had follows from all the answers and words (AnswerRule). A held answer leaves its
    // declaration's answers not at rest: the reading that held it kept no rest of them (Store), so
    // the word has none to drop. Answers with a word are weighed whole.
    const WordBefore before = wordBefore(own, transno, s);
    for (const int a : s.assignment.groups.at(k).answers)
        writeWord(own, transno, s.answers.at(a).no, to, before);
    return withWord(s, k, to, before.lastRead.toInt());
}

std::optional<Settlement> Placed(const Settlement& s, const Answer& shown, int to)
{
    const int k = shownGroup(s, shown);
    if (k < 0 || !s.assignment.groups.at(k).docs.contains(to))
        return std::nullopt;
    // The answers in the order of their numbers: the last read is the last one.
    return withWord(s, k, to, s.answers.isEmpty() ? 0 : s.answers.last().no);
}

QString Described(const Document& doc)
{
    if (doc.unkept || !doc.handed.isValid())
        return QStringLiteral(u"ข้อมูลที่ส่งไปก่อนหน้านั้นซึ่งไม่ได้เก็บไว้");
    // dd/MM/yyyy hh:mm:ss, its digits put in place: a question names every document of every choice.
    static const QString kHead = QStringLiteral(u"ข้อมูลที่ส่งไปเมื่อ ");
    const QDate date = doc.handed.date();
    const QTime time = doc.handed.time();
    QString text = kHead + QStringLiteral("00/00/0000 00:00:00");
    QChar* at = text.data() + kHead.size();
    const auto put = [&at](int n, int digits) {
        for (int d = digits - 1; d >= 0; --d, n /= 10)
            at[d] = QChar(u'0' + n % 10);
        at += digits + 1;
    };
    put(date.day(), 2);
    put(date.month(), 2);
    put(date.year(), 4);
    put(time.hour(), 2);
    put(time.minute(), 2);
    put(time.second(), 2);
    return text;
}

QString DescribedAwaiting(const Answer& answer)
{
    QStringList docs;
    for (const Document& doc : answer.awaiting)
        docs << Described(doc);
    return docs.join(QStringLiteral(u" หรือของ"));
}

AgainDescribed DescribedAgain(const Answer& answer)
{
    Document first;
    Answer since;
    for (const Document& doc : answer.awaiting) {
        if (doc.seq == answer.againOf)
            first = doc;
        else
            since.awaiting << doc;
    }
    return {Described(first), DescribedAwaiting(since)};
}

int AgainOfDocument(const Settlement& settlement, int answer)
{
    const int again = settlement.ruleAnswers.value(answer).again;
    if (again >= 0)
        for (const AnswerRule::Group& g : settlement.assignment.groups)
            if (g.answers.contains(again))
                return g.doc();
    return 0;
}

namespace {

// The value of n ASCII digits at `at` (-1 when they are not).
int digitsAt(QStringView s, qsizetype at, int n)
{
    if (at < 0 || at + n > s.size())
        return -1;
    int v = 0;
    for (qsizetype i = at; i < at + n; ++i) {
        const char16_t c = s.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// A stamp as written, without the moment: what no zone changes.
struct Written {
    QDate date;
    QTime time;
    bool minuteOnly = false;  // it names no seconds
    bool zoned = false;       // it names its offset from UTC
    int offset = 0;           // seconds ahead of UTC
};

Written readWritten(const QString& stamp)
{
    Written w;
    const QString trimmed = stamp.trimmed();
    const QStringView s(trimmed);
    int year = -1, month = -1, day = -1;
    qsizetype at = 0;
    if (s.size() == 14 && digitsAt(s, 0, 7) >= 0 && digitsAt(s, 7, 7) >= 0) {
        // The 14 digits of a response file's name.
        const QDate date(digitsAt(s, 0, 4), digitsAt(s, 4, 2), digitsAt(s, 6, 2));
        const QTime time(digitsAt(s, 8, 2), digitsAt(s, 10, 2), digitsAt(s, 12, 2));
        if (date.isValid() && date.year() >= 1 && time.isValid()) {
            w.date = date;
            w.time = time;
        }
        return w;
    }
    if (s.size() >= 10 && s.at(4) == QLatin1Char('-') && s.at(7) == QLatin1Char('-')) {
        year = digitsAt(s, 0, 4);
        month = digitsAt(s, 5, 2);
        day = digitsAt(s, 8, 2);
        at = 10;
    } else {
        // Day first: d/m/yyyy, the day and the month of one or two digits.
        const qsizetype first = s.indexOf(QLatin1Char('/'));
        const qsizetype second = first < 0 ? -1 : s.indexOf(QLatin1Char('/'), first + 1);
        if (first < 1 || first > 2 || second - first < 2 || second - first > 3)
            return w;
        day = digitsAt(s, 0, int(first));
        month = digitsAt(s, first + 1, int(second - first - 1));
        year = digitsAt(s, second + 1, 4);
        at = second + 5;
        if (at < s.size() && s.at(at).isDigit())
            return w;
    }
    if (at == 10 && (year < 0 || month < 0 || day < 0)
        && std::any_of(s.begin(), s.begin() + 10, [](QChar c) { return c.unicode() > 127; })) {
        // Digits of another script, as Qt's format reads them.
        const QDate date = QDate::fromString(trimmed.left(10), QStringLiteral("yyyy-MM-dd"));
        if (date.isValid()) {
            w.date = date;
            w.time = QTime::fromString(trimmed.mid(11, 8), QStringLiteral("HH:mm:ss"));
        }
        return w;
    }
    if (year < 1 || month < 0 || day < 0 || !QDate::isValid(year, month, day))
        return w;
    w.date = QDate(year, month, day);
    // The time of day: after a "T" or blanks, hh:mm with or without seconds and a fraction.
    if (at >= s.size() || (s.at(at) != QLatin1Char('T') && s.at(at) != QLatin1Char(' ')))
        return w;
    ++at;
    while (at < s.size() && s.at(at) == QLatin1Char(' '))
        ++at;
    const int hour = digitsAt(s, at, 2);
    const int minute = at + 2 < s.size() && s.at(at + 2) == QLatin1Char(':') ? digitsAt(s, at + 3, 2) : -1;
    if (hour < 0 || minute < 0 || !QTime::isValid(hour, minute, 0))
        return w;
    at += 5;
    int second = 0;
    w.minuteOnly = at >= s.size() || s.at(at) != QLatin1Char(':');
    if (!w.minuteOnly) {
        second = digitsAt(s, at + 1, 2);
        if (second < 0 || !QTime::isValid(hour, minute, second))
            return w;
        at += 3;
        if (at < s.size() && (s.at(at) == QLatin1Char('.') || s.at(at) == QLatin1Char(',')))
            for (++at; at < s.size() && s.at(at).isDigit(); ++at) {
            }
    }
    w.time = QTime(hour, minute, second);
    // Its offset from UTC: "Z", or a sign with hh, hhmm or hh:mm; anything else is passed over.
    while (at < s.size() && s.at(at) == QLatin1Char(' '))
        ++at;
    if (at < s.size() && s.at(at) == QLatin1Char('Z')) {
        w.zoned = true;
    } else if (at < s.size() && (s.at(at) == QLatin1Char('+') || s.at(at) == QLatin1Char('-'))) {
        const int sign = s.at(at) == QLatin1Char('-') ? -1 : 1;
        const int hours = digitsAt(s, at + 1, 2);
        qsizetype m = at + 3;
        if (m < s.size() && s.at(m) == QLatin1Char(':'))
            ++m;
        const int minutes = digitsAt(s, m, 2);
        if (hours >= 0 && hours <= 14 && minutes <= 59) {
            w.zoned = true;
            w.offset = sign * (hours * 3600 + std::max(minutes, 0) * 60);
        }
    }
    return w;
}

// The readings of stamps, by text, with the workstation's zone they were made in: a stamp that names
// no offset is a moment of that zone. The zone is asked of the system once, and again only when the
// process's TZ changes.
struct StampReadings {
    QMutex lock;
    QByteArray tz;
    bool haveZone = false;
    QTimeZone zone;
    QHash<QString, StampRead> reads;
};

StampReadings& readings()
{
    static StampReadings r;
    return r;
}

}  // namespace

StampRead ReadStamp(const QString& stamp)
{
    StampReadings& r = readings();
    const QMutexLocker locker(&r.lock);
    const QByteArray tz = qgetenv("TZ");
    if (!r.haveZone || tz != r.tz) {
        r.tz = tz;
        r.zone = QTimeZone::systemTimeZone();
        r.haveZone = true;
        r.reads.clear();
    }
    const auto found = r.reads.constFind(stamp);
    if (found != r.reads.constEnd())
        return *found;
    const Written w = readWritten(stamp);
    StampRead read{w.date, w.time, QDateTime(), w.minuteOnly && w.time.isValid()};
    if (w.date.isValid() && w.time.isValid())
        read.moment = w.zoned ? QDateTime(w.date, w.time, QTimeZone::utc()).addSecs(-w.offset)
                              : QDateTime(w.date, w.time, r.zone).toUTC();
    if (r.reads.size() >= 100000)
        r.reads.clear();
    r.reads.insert(stamp, read);
    return read;
}

QDateTime MadeAt(const QString& stamp) { return ReadStamp(stamp).moment; }

QDate StampDate(const QString& stamp) { return ReadStamp(stamp).date; }

QString StampTime(const QString& stamp)
{
    const QTime time = ReadStamp(stamp).time;
    return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString();
}

platform::Recordset Lines(platform::Connection& own, const QString& transno, int seq)
{
    return own.Query(QStringLiteral("select ") + kLineColumnsRead
                         + QStringLiteral(" from SENT_DOC_DET d, SENT_DOC h where h.TRANSNO=d.TRANSNO and h.SEQ=d.SEQ "
                                          "and h.TRANSNO=? and h.SEQ=? order by d.DECLINE"),
                     {transno, seq});
}

platform::Recordset CurrentLines(platform::Connection& own, const QString& transno)
{
    return own.Query(QStringLiteral("select ") + kLineColumnsRead
                         + QStringLiteral(" from short_det d, short_hdr h where h.transno=d.transno and h.transno=? "
                                          "order by d.decline"),
                     {transno});
}

QString Figure(const QVariant& v)
{
    if (platform::IsNull(v))
        return QString();
    bool number = false;
    // A text is read as a number once, below.
    const double d = v.typeId() == QMetaType::QString ? 0 : v.toDouble(&number);
    // A whole number of up to fifteen digits as 'g' writes it, without its conversion.
    if (number && d == std::trunc(d) && std::abs(d) < 1e15)
        return QString::number(qint64(d));
    if (number)
        return QString::number(d, 'g', 15);
    const QString text = v.toString().trimmed();
    // A text that begins with a Latin letter no number begins with (as "nan" and "inf" do) is none:
    // a unit's code is not parsed.
    const char16_t first = text.isEmpty() ? u'0' : text.front().unicode();
    if (((first >= u'a' && first <= u'z') || (first >= u'A' && first <= u'Z'))
        && !QStringView(u"iInN").contains(QChar(first)))
        return text;
    const double parsed = text.toDouble(&number);
    return number ? QString::number(parsed, 'g', 15) : text;
}

QString FigureShown(const QString& figure, int column)
{
    // The decimals of each column of Lines (-1: a text or the line's number).
    static constexpr int kDecimals[] = {-1, 2, 2, 0, -1, 3, -1, 3, -1, 3, -1, 3, -1, 3, 3, 0};
    if (column < 0 || column >= int(std::size(kDecimals)) || kDecimals[column] < 0)
        return figure;
    bool number = false;
    const double value = figure.toDouble(&number);
    if (!number)
        return figure;
    // The decimals the figure has ("1.0004", "1.5e-05"), so that two figures that differ never
    // show alike.
    const qsizetype e = figure.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    const QString mantissa = e < 0 ? figure : figure.left(e);
    const int exponent = e < 0 ? 0 : figure.mid(e + 1).toInt();
    const qsizetype point = mantissa.indexOf(QLatin1Char('.'));
    const int has = std::max(0, (point < 0 ? 0 : int(mantissa.size() - point - 1)) - exponent);
    return MyFunc::FormatGrouped(value, std::max(kDecimals[column], has));
}

bool SameFigures(platform::Recordset& a, platform::Recordset& b)
{
    if (a.RecordCount() != b.RecordCount())
        return false;
    a.MoveFirst();
    b.MoveFirst();
    for (; !a.IsEOF() && !b.IsEOF(); a.MoveNext(), b.MoveNext())
        for (int c = 0; c < 16; ++c)
            if (Figure(a.Field(c)) != Figure(b.Field(c)))
                return false;
    a.MoveFirst();
    b.MoveFirst();
    return true;
}

QVector<Apart> FiguresApart(platform::Connection& own, const QString& transno, const QVector<int>& seqs)
{
    // The names of the columns of Lines (the line's number and the declaration's number unnamed).
    static const char16_t* const kNames[] = {u"",          u"มูลค่า FOB (บาท)", u"มูลค่า FOB (เงินตรา)", u"จำนวนหีบห่อ",
                                             u"หน่วยหีบห่อ",  u"น้ำหนักสุทธิ",       u"หน่วยน้ำหนัก",         u"ปริมาณ",
                                             u"หน่วยปริมาณ", u"ปริมาณที่สำแดง",    u"หน่วยปริมาณที่สำแดง",   u"น้ำหนักรวม",
                                             u"",          u"น้ำหนักรวม",       u"น้ำหนักสุทธิรวม",       u"จำนวนหีบห่อรวม"};
    constexpr int kLineColumns = 12;  // DECLINE .. GROSSD_WGT
    constexpr int kTotals = 13;       // GROSSWGT, TOTNETW, TOTNUMPACK
    constexpr int kColumns = 16;
    struct Figures {
        QMap<int, QStringList> lines;  // by line number: its columns up to kLineColumns
        QStringList totals;
    };
    // A document's figures from a row of Lines' columns from `at` on.
    const auto add = [](Figures& f, const platform::Recordset& rs, int at) {
        QStringList values;
        for (int c = 0; c < kColumns; ++c)
            values << Figure(rs.Field(at + c));
        f.totals = values.mid(kTotals);
        f.lines.insert(rs.Field(at).toInt(), values.mid(0, kLineColumns));
    };
    // The kept documents' lines read at once (those of the declaration stored now apart).
    QHash<int, Figures> kept;
    if (std::any_of(seqs.cbegin(), seqs.cend(), [](int seq) { return seq > 0; }))
        for (platform::Recordset rs = own.Query(QStringLiteral("select d.SEQ,") + kLineColumnsRead
                                                    + QStringLiteral(" from SENT_DOC_DET d, SENT_DOC h where "
                                                                     "h.TRANSNO=d.TRANSNO and h.SEQ=d.SEQ and "
                                                                     "h.TRANSNO=? order by d.SEQ,d.DECLINE"),
                                                {transno});
             !rs.IsEOF(); rs.MoveNext())
            add(kept[rs.Field(0).toInt()], rs, 1);
    QVector<Figures> docs;
    for (const int seq : seqs) {
        Figures f;
        if (seq == StoredNow) {
            for (platform::Recordset rs = CurrentLines(own, transno); !rs.IsEOF(); rs.MoveNext())
                add(f, rs, 0);
        } else if (seq > 0) {
            f = kept.value(seq);
        }
        docs << f;
    }
    // What each document with figures says, compared once: a line's column or a total differs where
    // the documents with figures do not all say the same of it (a document lacking the line says
    // nothing of it); and every line any document has.
    QHash<std::pair<int, int>, QString> said;  // (line, column; -1 - total): the first document's word
    QSet<std::pair<int, int>> apartAt;
    QSet<int> allLines;
    int withFigures = 0;
    const auto compare = [&](const std::pair<int, int>& at, const QString& value) {
        const auto first = said.constFind(at);
        if (first == said.constEnd())
            said.insert(at, value);
        else if (*first != value)
            apartAt.insert(at);
    };
    for (const Figures& f : std::as_const(docs)) {
        for (auto line = f.lines.cbegin(); line != f.lines.cend(); ++line)
            allLines.insert(line.key());
        if (f.totals.isEmpty())
            continue;
        ++withFigures;
        for (int c = kTotals; c < kColumns; ++c)
            compare({0, -1 - c}, f.totals.value(c - kTotals));
    }
    // A line some document with figures lacks: its columns differ between those that have it and
    // those that do not (each says nothing of it: an empty value).
    QHash<int, int> having;  // line: the documents with figures that have it
    for (const Figures& f : std::as_const(docs))
        if (!f.totals.isEmpty())
            for (auto line = f.lines.cbegin(); line != f.lines.cend(); ++line) {
                ++having[line.key()];
                for (int c = 1; c < kLineColumns; ++c)
                    compare({line.key(), c}, line.value().value(c));
            }
    for (auto line = having.cbegin(); line != having.cend(); ++line)
        if (*line < withFigures)
            for (int c = 1; c < kLineColumns; ++c)
                if (!said.value({line.key(), c}).isEmpty())
                    apartAt.insert({line.key(), c});
    QList<int> everyLine(allLines.cbegin(), allLines.cend());
    std::sort(everyLine.begin(), everyLine.end());
    QVector<Apart> shown;
    for (const Figures& f : std::as_const(docs)) {
        Apart apart;
        if (f.totals.isEmpty()) {
            shown << apart;
            continue;
        }
        for (auto line = f.lines.cbegin(); line != f.lines.cend(); ++line)
            for (int c = 1; c < kLineColumns; ++c)
                if (apartAt.contains({line.key(), c}))
                    apart.differing << QStringLiteral(u"รายการที่ %1 %2 %3")
                                           .arg(QString::number(line.key()), QString::fromUtf16(kNames[c]),
                                                FigureShown(line.value().at(c), c));
        for (const int number : std::as_const(everyLine))
            if (!f.lines.contains(number))
                apart.differing << QStringLiteral(u"ไม่มีรายการที่ %1").arg(number);
        QStringList shared;
        for (int c = kTotals; c < kColumns; ++c) {
            const QString text =
                QString::fromUtf16(kNames[c]) + QLatin1Char(' ') + FigureShown(f.totals.value(c - kTotals), c);
            (apartAt.contains({0, -1 - c}) ? apart.differing : shared) << text;
        }
        apart.shared = shared.join(QStringLiteral(", "));
        shown << apart;
    }
    return shown;
}

}  // namespace SentDocuments
