#include "decl/SentDocuments.h"

#include "core/MyFuncSql.h"

#include <QVector>

namespace SentDocuments {
namespace {

const QString kLineColumns = QStringLiteral(
    "d.DECLINE,d.FOB_VB,d.FOB_VF,d.NUM_PACK,d.UNIT_PACK,d.WEIGHT,d.WEIGHTU,d.QTY,d.QTY_U,d.DECL_QTY,d.DECL_QTYU,"
    "d.GROSSD_WGT,h.DECNO as HDR_DECNO,h.GROSSWGT,h.TOTNETW,h.TOTNUMPACK");

// A value as its figure: numbers compared as numbers, texts without surrounding blanks.
QString figure(const QVariant& v)
{
    if (platform::IsNull(v))
        return QString();
    bool number = false;
    const double d = v.toDouble(&number);
    if (number && v.typeId() != QMetaType::QString)
        return QString::number(d, 'g', 15);
    const QString text = v.toString().trimmed();
    const double parsed = text.toDouble(&number);
    return number ? QString::number(parsed, 'g', 15) : text;
}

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
    own.Execute(QStringLiteral("insert into SENT_DOC (TRANSNO,SEQ,FILENAME,HANDED,DECNO,GROSSWGT,TOTNETW,TOTNUMPACK) "
                               "select TRANSNO,?,?,?,DECNO,GROSSWGT,TOTNETW,TOTNUMPACK from short_hdr where TRANSNO=?"),
                {seq, fileName, handed, transno});
    own.Execute(QStringLiteral("insert into SENT_DOC_DET (TRANSNO,SEQ,DECLINE,QTY,QTY_U,DECL_QTY,DECL_QTYU,NUM_PACK,"
                               "UNIT_PACK,WEIGHT,WEIGHTU,FOB_VF,FOB_VB,GROSSD_WGT) select TRANSNO,?,DECLINE,QTY,QTY_U,"
                               "DECL_QTY,DECL_QTYU,NUM_PACK,UNIT_PACK,WEIGHT,WEIGHTU,FOB_VF,FOB_VB,GROSSD_WGT "
                               "from short_det where TRANSNO=?"),
                {seq, transno});
}

void Forget(platform::Connection& own, const QString& transno, const QString& fileName)
{
    const platform::Recordset doc =
        own.Query(QStringLiteral("select SEQ from SENT_DOC where TRANSNO=? and FILENAME=? and ANSWER is null"),
                  {transno, fileName});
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
bool sameSecond(const QString& kept, const Received& received)
{
    return received.date.isValid() && QDate::fromString(kept.left(10), QStringLiteral("yyyy-MM-dd")) == received.date
           && kept.mid(11, 8).trimmed() == received.time;
}

// True when the declaration's response rows hold the answer already: its message type with the
// date and time of its stamp (a schema-error rejection: no message type, and its message).
bool Recorded(platform::Connection& own, const QString& transno, const Received& received)
{
    if (!received.date.isValid() || received.time.isEmpty())
        return false;
    if (received.msgType.isEmpty())
        return !own.Query(QStringLiteral("select ITEM from response where REFNO=? and (MSGTYPE is null or MSGTYPE='') "
                                         "and SENDDATE=? and SENDTIME=? and MESSAGE=?"),
                          {transno, received.date, received.time, received.message})
                    .IsEOF();
    return !own.Query(QStringLiteral(
                          "select ITEM from response where REFNO=? and MSGTYPE=? and SENDDATE=? and SENDTIME=?"),
                      {transno, received.msgType, received.date, received.time})
                .IsEOF();
}

}  // namespace

Answer Match(platform::Connection& own, const QString& transno, const Received& received)
{
    Answer answer;
    // A schema-error rejection is kept as an SDCR.
    const QString type = received.msgType.isEmpty() ? QStringLiteral("SDCR") : received.msgType;
    const QString stamp = comparable(received.stamp);
    // Few documents per declaration: every one is read, oldest first.
    QVector<Document> docs;
    int open = -1;
    bool keptSecond = false;  // a document kept an answer of this type stamped in the same second
    for (platform::Recordset rs =
             own.Query(QStringLiteral("select SEQ,FILENAME,HANDED,ANSWER,ANSWERSTAMP from SENT_DOC "
                                      "where TRANSNO=? order by SEQ"),
                       {transno});
         !rs.IsEOF(); rs.MoveNext()) {
        const QString given = MyFunc::dfStr(rs.Field(3)).trimmed();
        const QString givenStamp = MyFunc::dfStr(rs.Field(4)).trimmed();
        docs.append({rs.Field(0).toInt(), MyFunc::dfStr(rs.Field(1)),
                     platform::IsNull(rs.Field(2)) ? QDateTime() : rs.Field(2).toDateTime(), false, given, givenStamp});
        if (open < 0 && given.isEmpty())
            open = int(docs.size()) - 1;
        if (given != type || givenStamp.isEmpty())
            continue;
        // The kept stamp tells a repeat of this document's answer, with all the digits it has.
        if (!stamp.isEmpty() && comparable(givenStamp) == stamp) {
            answer.kind = Answer::Kind::Repeat;
            return answer;
        }
        keptSecond = keptSecond || sameSecond(givenStamp, received);
    }
    // Answers recorded without a kept stamp (before stamps were kept, or by no document): their
    // response rows tell them, to the second. A row of that second that a kept stamp accounts for
    // is that answer's, which differs from this one.
    if (!keptSecond && Recorded(own, transno, received)) {
        answer.kind = Answer::Kind::Repeat;
        return answer;
    }
    if (docs.isEmpty())
        return answer;
    const QDateTime made = MadeAt(stamp);
    if (open >= 0) {
        // The oldest document awaiting its answer: every document before it has its own, and
        // owns no later one. Only a document that went unkept before the first kept one may
        // await as well; the clocks are the only thing that tells between the two.
        answer.doc = docs.at(open);
        answer.doc.newer = open + 1 < docs.size();
        const bool unkeptBefore = open == 0 && docs.first().seq > 1;
        const bool before = unkeptBefore && made.isValid() && answer.doc.handed.isValid()
                            && made.addSecs(kClockToleranceSeconds) < answer.doc.handed;
        answer.kind = before ? Answer::Kind::Unsure : Answer::Kind::Document;
        return answer;
    }
    // Every document has its answer: customs answers the last one again. Customs' stamps order
    // this answer and the one it holds; within one second an acceptance stands.
    answer.doc = docs.last();
    const QDateTime held = MadeAt(answer.doc.answerStamp);
    const bool earlier =
        made.isValid() && held.isValid()
        && (made < held
            || (made == held && type == QLatin1String("SDCR") && answer.doc.answer == QLatin1String("SDCA")));
    answer.kind = earlier ? Answer::Kind::Earlier : Answer::Kind::Document;
    return answer;
}

void SetAnswer(platform::Connection& own, const QString& transno, int seq, const QString& msgType, const QString& stamp)
{
    own.Execute(QStringLiteral("update SENT_DOC set ANSWER=?,ANSWERSTAMP=? where TRANSNO=? and SEQ=?"),
                {msgType, platform::NullIfEmpty(stamp.trimmed()), transno, seq});
}

void Take(platform::Connection& own, const QString& transno, const Answer& answer, const QString& msgType,
          const QString& stamp)
{
    if (answer.kind == Answer::Kind::Document) {
        SetAnswer(own, transno, answer.doc.seq, msgType, stamp);
    } else if (answer.kind == Answer::Kind::Unsure) {
        // The document that went unkept: a row without figures, file name or hand-over.
        own.Execute(QStringLiteral("insert into SENT_DOC (TRANSNO,SEQ,ANSWER,ANSWERSTAMP) values (?,?,?,?)"),
                    {transno, answer.doc.seq - 1, msgType, platform::NullIfEmpty(stamp.trimmed())});
    }
}

QDateTime MadeAt(const QString& stamp)
{
    QString text = stamp.trimmed();
    if (text.size() < 19 || (text.at(10) != QLatin1Char('T') && text.at(10) != QLatin1Char(' ')))
        return QDateTime();
    text[10] = QLatin1Char('T');
    const QDateTime local = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (!local.isValid())
        return QDateTime();
    // A stamp that names its offset from UTC: the same moment on this workstation's clock.
    const QString rest = text.mid(19);
    if (rest.contains(QLatin1Char('Z')) || rest.contains(QLatin1Char('+')) || rest.contains(QLatin1Char('-'))) {
        const QDateTime zoned = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (zoned.isValid())
            return zoned.toLocalTime();
    }
    return local;
}

platform::Recordset Lines(platform::Connection& own, const QString& transno, int seq)
{
    return own.Query(QStringLiteral("select ") + kLineColumns
                         + QStringLiteral(" from SENT_DOC_DET d, SENT_DOC h where h.TRANSNO=d.TRANSNO and h.SEQ=d.SEQ "
                                          "and h.TRANSNO=? and h.SEQ=? order by d.DECLINE"),
                     {transno, seq});
}

platform::Recordset CurrentLines(platform::Connection& own, const QString& transno)
{
    return own.Query(QStringLiteral("select ") + kLineColumns
                         + QStringLiteral(" from short_det d, short_hdr h where h.transno=d.transno and h.transno=? "
                                          "order by d.decline"),
                     {transno});
}

bool SameFigures(platform::Recordset& a, platform::Recordset& b)
{
    if (a.RecordCount() != b.RecordCount())
        return false;
    a.MoveFirst();
    b.MoveFirst();
    for (; !a.IsEOF() && !b.IsEOF(); a.MoveNext(), b.MoveNext())
        for (int c = 0; c < 16; ++c)
            if (figure(a.Field(c)) != figure(b.Field(c)))
                return false;
    a.MoveFirst();
    b.MoveFirst();
    return true;
}

}  // namespace SentDocuments
