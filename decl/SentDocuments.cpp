#include "decl/SentDocuments.h"

#include "core/MyFuncSql.h"
#include "decl/HandOver.h"

#include <QStringList>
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

QString ReleasedLetter() { return QStringLiteral("R"); }
QString HeldLetter() { return QStringLiteral("H"); }
QString NeverReachedLetter() { return QStringLiteral("N"); }

namespace {

// The declaration's documents, oldest first: a document that went unkept before the first kept one
// stands first (without a row until an answer is held on it); one that never left the out folder
// is left out, as is one that never reached customs.
QVector<Document> documentsOf(platform::Connection& own, const QString& transno, bool* notLeftAfter = nullptr)
{
    QVector<Document> docs;
    int firstSeq = 0;
    // With the last document the mark that still names it (a mark is of the last hand-over), unless
    // its VAN program took it.
    for (platform::Recordset rs = own.Query(
             QStringLiteral("select s.SEQ,s.FILENAME,s.HANDED,s.ANSWER,s.ANSWERSTAMP,s.STATE,(select count(*) from "
                            "SENT_DOC_DET d where d.TRANSNO=s.TRANSNO and d.SEQ=s.SEQ),p.FILENAME,p.OUTPATH from "
                            "SENT_DOC s left join SEND_PENDING p on p.TRANSNO=s.TRANSNO and p.FILENAME=s.FILENAME and "
                            "(p.STATE is null or p.STATE not in (?,?)) and s.SEQ=(select max(m.SEQ) from SENT_DOC m "
                            "where m.TRANSNO=s.TRANSNO) where s.TRANSNO=? order by s.SEQ"),
             {shortdecl::HandOver::TakenUnheardLetter(), shortdecl::HandOver::LogsReadLetter(), transno});
         !rs.IsEOF(); rs.MoveNext()) {
        Document doc{rs.Field(0).toInt(),
                     MyFunc::dfStr(rs.Field(1)),
                     platform::IsNull(rs.Field(2)) ? QDateTime() : rs.Field(2).toDateTime(),
                     false,
                     MyFunc::dfStr(rs.Field(3)).trimmed(),
                     MyFunc::dfStr(rs.Field(4)).trimmed(),
                     MyFunc::dfStr(rs.Field(5)).trimmed().toUpper(),
                     false};
        doc.unkept = rs.Field(6).toInt() == 0;
        if (firstSeq == 0)
            firstSeq = doc.seq;
        if (!platform::IsNull(rs.Field(7))
            && shortdecl::HandOver::LiesInOutFolder(own, MyFunc::dfStr(rs.Field(8)), MyFunc::dfStr(rs.Field(7)))) {
            // Still lying in the out folder: a document to go, after every one above.
            if (notLeftAfter)
                *notLeftAfter = true;
            continue;
        }
        if (doc.state == NeverReachedLetter())
            continue;
        docs.append(doc);
    }
    if (firstSeq > 1) {
        Document unkept;
        unkept.seq = firstSeq - 1;
        unkept.unkept = true;
        docs.prepend(unkept);
    }
    return docs;
}

}  // namespace

Answer Match(platform::Connection& own, const QString& transno, const Received& received)
{
    Answer answer;
    // A schema-error rejection is kept as an SDCR.
    const QString type = received.msgType.isEmpty() ? QStringLiteral("SDCR") : received.msgType;
    const QString stamp = comparable(received.stamp);
    bool toGo = false;  // a document still lying in the out folder, handed over after these
    // Few documents per declaration: every one is read, oldest first.
    const QVector<Document> docs = documentsOf(own, transno, &toGo);
    bool keptSecond = false;  // a document kept an answer of this type stamped in the same second
    for (const Document& doc : docs) {
        if (doc.answer != type || doc.answerStamp.isEmpty())
            continue;
        // The kept stamp tells a repeat of this document's answer, with all the digits it has.
        if (!stamp.isEmpty() && comparable(doc.answerStamp) == stamp) {
            answer.kind = Answer::Kind::Repeat;
            return answer;
        }
        keptSecond = keptSecond || sameSecond(doc.answerStamp, received);
    }
    // Answers recorded without a kept stamp (before stamps were kept, or by no document): their
    // response rows tell them, to the second. A row of that second that a kept stamp accounts for
    // is that answer's, which differs from this one.
    if (!keptSecond && Recorded(own, transno, received)) {
        answer.kind = Answer::Kind::Repeat;
        return answer;
    }
    const auto answeredAfter = [&](int i) {
        for (int j = i + 1; j < docs.size(); ++j)
            if (!docs.at(j).answer.isEmpty())
                return true;
        return false;
    };
    // One moment of customs' clock: an answer stamped in the same second as the answer of the other
    // type a document holds is that document's, whatever was sent after it, and the acceptance stands.
    for (int i = 0; i < docs.size(); ++i) {
        const Document& doc = docs.at(i);
        if (doc.answer.isEmpty() || doc.answer == type || !sameSecond(doc.answerStamp, received))
            continue;
        answer.doc = doc;
        answer.doc.newer = toGo || i + 1 < docs.size();
        if (type != QLatin1String("SDCA")) {
            answer.kind = Answer::Kind::Earlier;
            return answer;
        }
        if (doc.state == HeldLetter()) {
            answer.kind = Answer::Kind::Held;
            answer.awaiting = {doc};
            for (const Document& other : docs)
                if (other.seq > doc.seq && other.answer.isEmpty())
                    answer.awaiting << other;
            return answer;
        }
        answer.kind = Answer::Kind::Document;
        answer.moves = !answeredAfter(i);
        answer.fromOutbox = answer.moves && !answer.doc.newer && doc.state == ReleasedLetter();
        return answer;
    }
    QVector<int> open;
    for (int i = 0; i < docs.size(); ++i)
        if (docs.at(i).answer.isEmpty())
            open << i;
    if (open.size() > 1) {
        // Two documents await and only a clock could tell which one customs answered.
        answer.kind = Answer::Kind::Held;
        for (const int i : open)
            answer.awaiting << docs.at(i);
        answer.doc = answer.awaiting.first();
        answer.doc.newer = true;
        return answer;
    }
    if (open.size() == 1) {
        // The only document awaiting: every one before it has its own answer, and the answers held
        // before are known now as theirs, in order.
        const int i = open.first();
        answer.kind = Answer::Kind::Document;
        answer.doc = docs.at(i);
        answer.doc.newer = toGo || i + 1 < docs.size();
        for (const Document& doc : docs)
            if (doc.state == HeldLetter())
                answer.settled << doc;
        answer.moves = !answer.doc.newer;
        answer.fromOutbox = answer.moves && answer.doc.state == ReleasedLetter();
        return answer;
    }
    if (docs.isEmpty())
        return answer;
    // Every document that reached customs has its answer: customs answers the last one again.
    // Customs' stamps order this answer and the one it holds.
    answer.doc = docs.last();
    answer.doc.newer = toGo;
    const QDateTime made = MadeAt(stamp);
    const QDateTime held = MadeAt(answer.doc.answerStamp);
    const bool earlier = made.isValid() && held.isValid() && made < held;
    answer.kind = earlier ? Answer::Kind::Earlier : Answer::Kind::Document;
    answer.moves = !earlier && !toGo;
    answer.fromOutbox = answer.moves && answer.doc.state == ReleasedLetter();
    return answer;
}

void SetAnswer(platform::Connection& own, const QString& transno, int seq, const QString& msgType, const QString& stamp)
{
    own.Execute(QStringLiteral("update SENT_DOC set ANSWER=?,ANSWERSTAMP=? where TRANSNO=? and SEQ=?"),
                {msgType, platform::NullIfEmpty(stamp.trimmed()), transno, seq});
}

namespace {

// An answer on a document; one that went unkept gets a row without figures, file name or hand-over.
void answerOn(platform::Connection& own, const QString& transno, const Document& doc, const QString& msgType,
              const QString& stamp, const QString& state)
{
    const int changed =
        own.Execute(QStringLiteral("update SENT_DOC set ANSWER=?,ANSWERSTAMP=?,STATE=? where TRANSNO=? and SEQ=?"),
                    {platform::NullIfEmpty(msgType), platform::NullIfEmpty(stamp.trimmed()),
                     platform::NullIfEmpty(state), transno, doc.seq});
    if (changed == 0)
        own.Execute(QStringLiteral("insert into SENT_DOC (TRANSNO,SEQ,ANSWER,ANSWERSTAMP,STATE) values (?,?,?,?,?)"),
                    {transno, doc.seq, platform::NullIfEmpty(msgType), platform::NullIfEmpty(stamp.trimmed()),
                     platform::NullIfEmpty(state)});
}

}  // namespace

void Take(platform::Connection& own, const QString& transno, const Answer& answer, const QString& msgType,
          const QString& stamp)
{
    switch (answer.kind) {
    case Answer::Kind::Document:
        answerOn(own, transno, answer.doc, msgType, stamp, answer.doc.state);
        for (const Document& doc : answer.settled)
            own.Execute(QStringLiteral("update SENT_DOC set STATE=null where TRANSNO=? and SEQ=? and STATE=?"),
                        {transno, doc.seq, HeldLetter()});
        break;
    case Answer::Kind::Held: answerOn(own, transno, answer.doc, msgType, stamp, HeldLetter()); break;
    case Answer::Kind::Repeat:
    case Answer::Kind::Earlier:
    case Answer::Kind::NoDocument: break;
    }
}

bool Place(platform::Connection& own, const QString& transno, int from, const QString& msgType, const QString& stamp,
           int to)
{
    const Answer held = HeldAnswer(own, transno);
    if (held.kind != Answer::Kind::Held || held.doc.seq != from || held.doc.answer != msgType
        || held.doc.answerStamp != stamp.trimmed())
        return false;
    bool found = false;
    for (const Document& doc : held.awaiting)
        found = found || doc.seq == to;
    if (!found)
        return false;
    for (const Document& doc : held.awaiting) {
        if (doc.seq == to)
            answerOn(own, transno, doc, msgType, stamp, doc.state == HeldLetter() ? QString() : doc.state);
        else
            answerOn(own, transno, doc, QString(), QString(), NeverReachedLetter());
    }
    return true;
}

Answer HeldAnswer(platform::Connection& own, const QString& transno)
{
    Answer answer;
    const QVector<Document> docs = documentsOf(own, transno);
    for (const Document& doc : docs) {
        if (doc.state == HeldLetter()) {
            if (answer.kind == Answer::Kind::Held)
                return {};
            answer.kind = Answer::Kind::Held;
            answer.doc = doc;
            answer.awaiting = {doc};
        } else if (answer.kind == Answer::Kind::Held && doc.answer.isEmpty()) {
            answer.awaiting << doc;
        }
    }
    if (answer.awaiting.size() < 2)
        return {};
    return answer;
}

QString Described(const Document& doc)
{
    if (doc.unkept || !doc.handed.isValid())
        return QStringLiteral(u"ข้อมูลที่ส่งไปก่อนหน้านั้นซึ่งไม่ได้เก็บไว้");
    return QStringLiteral(u"ข้อมูลที่ส่งไปเมื่อ %1").arg(doc.handed.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
}

QString DescribedAwaiting(const Answer& answer)
{
    QStringList docs;
    for (const Document& doc : answer.awaiting)
        docs << Described(doc);
    return docs.join(QStringLiteral(u" หรือของ"));
}

QDate StampDate(const QString& stamp)
{
    const QStringView head = QStringView(stamp).left(10);
    int year = 0, month = 0, day = 0;
    if (head.size() == 10 && platform::IsoDateFields(head, &year, &month, &day) && year >= 1)
        return QDate(year, month, day);
    return QDate::fromString(head.toString(), QStringLiteral("yyyy-MM-dd"));
}

QString StampTime(const QString& stamp) { return stamp.mid(11, 8).trimmed(); }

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
