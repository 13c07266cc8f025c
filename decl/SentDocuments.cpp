#include "decl/SentDocuments.h"

#include "core/MyFuncSql.h"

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
QString NeverReachedLetter() { return QStringLiteral("N"); }

QString WithdrawnLetter() { return QStringLiteral("D"); }

void Withdrawn(platform::Connection& own, const QString& transno, const QString& fileName)
{
    own.Execute(QStringLiteral("update SENT_DOC set STATE=? where TRANSNO=? and FILENAME=? and ANSWER is null and "
                               "SEQ=(select max(SEQ) from SENT_DOC where TRANSNO=?)"),
                {WithdrawnLetter(), transno, fileName, transno});
}

namespace {

// The declaration's documents, oldest first: a document that went unkept before the first kept one
// stands first (without a row until an answer is taken for it).
QVector<Document> documentsOf(platform::Connection& own, const QString& transno)
{
    QVector<Document> docs;
    for (platform::Recordset rs = own.Query(
             QStringLiteral("select s.SEQ,s.FILENAME,s.HANDED,s.ANSWER,s.ANSWERSTAMP,s.STATE,(select count(*) from "
                            "SENT_DOC_DET d where d.TRANSNO=s.TRANSNO and d.SEQ=s.SEQ) from SENT_DOC s where "
                            "s.TRANSNO=? order by s.SEQ"),
             {transno});
         !rs.IsEOF(); rs.MoveNext()) {
        Document doc{rs.Field(0).toInt(),
                     MyFunc::dfStr(rs.Field(1)),
                     platform::IsNull(rs.Field(2)) ? QDateTime() : rs.Field(2).toDateTime(),
                     false,
                     MyFunc::dfStr(rs.Field(3)).trimmed(),
                     MyFunc::dfStr(rs.Field(4)).trimmed(),
                     MyFunc::dfStr(rs.Field(5)).trimmed().toUpper(),
                     rs.Field(6).toInt() == 0};
        docs.append(doc);
    }
    if (!docs.isEmpty() && docs.first().seq > 1) {
        Document unkept;
        unkept.seq = docs.first().seq - 1;
        unkept.unkept = true;
        docs.prepend(unkept);
    }
    for (qsizetype i = 0; i + 1 < docs.size(); ++i)
        docs[i].newer = true;
    return docs;
}

QString typeOf(const QString& msgType) { return msgType.isEmpty() ? QStringLiteral("SDCR") : msgType; }

}  // namespace

bool Repeat(platform::Connection& own, const QString& transno, const Received& received)
{
    const QString stamp = comparable(received.stamp);
    bool keptSecond = false;  // an answer of this type stamped in the same second was kept
    // An answer without a message type is kept with none (Null; an empty text on the kinds that keep
    // one apart from Null): compared by the words every kind knows, never against an empty value
    // (which one kind takes as Null, equal to nothing).
    const bool typed = !received.msgType.isEmpty();
    for (platform::Recordset rs = own.Query(
             typed ? QStringLiteral("select STAMP from SENT_ANSWER where TRANSNO=? and MSGTYPE=?")
                   : QStringLiteral("select STAMP from SENT_ANSWER where TRANSNO=? and (MSGTYPE is null or MSGTYPE='')"),
             typed ? QVariantList{transno, received.msgType} : QVariantList{transno});
         !rs.IsEOF(); rs.MoveNext()) {
        const QString kept = MyFunc::dfStr(rs.Field(0)).trimmed();
        if (kept.isEmpty())
            continue;
        if (!stamp.isEmpty() && comparable(kept) == stamp)
            return true;
        keptSecond = keptSecond || sameSecond(kept, received);
    }
    // Answers read before stamps were kept: their response rows tell them, to the second.
    return !keptSecond && Recorded(own, transno, received);
}

void AddEvidence(platform::Connection& own, const QString& transno, const Received& received, int item)
{
    // The answer's number is read first and the last document handed over taken by the insert's own
    // select: one form for every kind (a select among an insert's values names a table on some
    // kinds, and not every kind has a function for a Null; with no document kept the bound is Null,
    // read as none). The reading holds the send lock: no other writer numbers meanwhile.
    const platform::Recordset last =
        own.Query(QStringLiteral("select max(ANSWERNO) from SENT_ANSWER where TRANSNO=?"), {transno});
    const int answerNo = (last.IsEOF() || platform::IsNull(last.Field(0)) ? 0 : last.Field(0).toInt()) + 1;
    own.Execute(QStringLiteral("insert into SENT_ANSWER (TRANSNO,ANSWERNO,MSGTYPE,STAMP,ITEM,BOUND,USERWORD,TOLD) "
                               "select ?,?,?,?,?,max(SEQ),0,0 from SENT_DOC where TRANSNO=?"),
                {transno, answerNo, platform::NullIfEmpty(received.msgType),
                 platform::NullIfEmpty(received.stamp.trimmed()), item, transno});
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

Settlement Settle(platform::Connection& own, const QString& transno)
{
    Settlement s;
    s.docs = documentsOf(own, transno);
    for (platform::Recordset rs = own.Query(
             QStringLiteral("select ANSWERNO,MSGTYPE,STAMP,ITEM,BOUND,USERWORD,TOLD,WRITTEN from SENT_ANSWER where "
                            "TRANSNO=? order by ANSWERNO"),
             {transno});
         !rs.IsEOF(); rs.MoveNext())
        s.answers.append({rs.Field(0).toInt(), typeOf(MyFunc::dfStr(rs.Field(1)).trimmed()),
                          MyFunc::dfStr(rs.Field(2)).trimmed(), rs.Field(3).toInt(), rs.Field(4).toInt(),
                          rs.Field(5).toInt(), rs.Field(6).toInt() != 0, rs.Field(7).toInt()});
    for (const Document& d : std::as_const(s.docs))
        s.ruleDocs.append({d.seq, d.state == NeverReachedLetter() || d.state == WithdrawnLetter()});
    AnswerRule::Applied applied;
    for (const Evidence& e : std::as_const(s.answers)) {
        s.ruleAnswers.append({e.msgType, MadeAt(e.stamp), e.bound, e.word});
        applied.told.append(e.told);
        if (e.written != 0)
            applied.figuresDoc = e.written;
    }
    s.assignment = AnswerRule::Assign(s.ruleDocs, s.ruleAnswers);
    s.changes = AnswerRule::Apply(s.assignment, s.ruleAnswers, applied);
    return s;
}

void Store(platform::Connection& own, const QString& transno, const Settlement& s)
{
    for (const Document& d : s.docs) {
        const int standing = s.assignment.standingOn(d.seq);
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
}

int WrittenDoc(platform::Connection& own, const QString& transno)
{
    const platform::Recordset rs = own.Query(
        QStringLiteral("select WRITTEN from SENT_ANSWER where TRANSNO=? and WRITTEN>0 order by ANSWERNO desc"),
        {transno});
    return rs.IsEOF() ? 0 : rs.Field(0).toInt();
}

Answer HeldAnswer(platform::Connection& own, const QString& transno)
{
    const Settlement s = Settle(own, transno);
    Answer answer;
    if (s.assignment.heldGroup < 0)
        return answer;
    const AnswerRule::Group& group = s.assignment.groups.at(s.assignment.heldGroup);
    answer.kind = Answer::Kind::Held;
    for (const int seq : group.docs)
        answer.awaiting.append(s.doc(seq));
    answer.doc = answer.awaiting.first();
    answer.doc.answer = s.answers.at(group.standing).msgType;
    answer.doc.answerStamp = s.answers.at(group.standing).stamp;
    return answer;
}

bool Place(platform::Connection& own, const QString& transno, const Answer& shown, int to)
{
    const Settlement s = Settle(own, transno);
    if (s.assignment.heldGroup < 0)
        return false;
    const AnswerRule::Group& group = s.assignment.groups.at(s.assignment.heldGroup);
    const Evidence& standing = s.answers.at(group.standing);
    if (standing.msgType != shown.doc.answer || standing.stamp != shown.doc.answerStamp.trimmed()
        || !group.docs.contains(to))
        return false;
    for (const int a : group.answers)
        own.Execute(QStringLiteral("update SENT_ANSWER set USERWORD=? where TRANSNO=? and ANSWERNO=?"),
                    {to, transno, s.answers.at(a).no});
    for (const int seq : group.docs) {
        if (seq == to)
            continue;
        if (own.Execute(QStringLiteral("update SENT_DOC set STATE=? where TRANSNO=? and SEQ=?"),
                        {NeverReachedLetter(), transno, seq})
            == 0)
            own.Execute(QStringLiteral("insert into SENT_DOC (TRANSNO,SEQ,STATE) values (?,?,?)"),
                        {transno, seq, NeverReachedLetter()});
    }
    return true;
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
