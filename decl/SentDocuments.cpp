#include "decl/SentDocuments.h"

#include "core/MyFuncSql.h"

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
    const platform::Recordset last =
        own.Query(QStringLiteral("select max(SEQ) from SENT_DOC where TRANSNO=?"), {transno});
    const int seq = (last.IsEOF() ? 0 : last.Field(0).toInt()) + 1;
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

std::optional<Document> Answered(platform::Connection& own, const QString& transno)
{
    // Few documents per declaration: every one is read, oldest first.
    std::optional<Document> found, last;
    for (platform::Recordset docs = own.Query(
             QStringLiteral("select SEQ,FILENAME,HANDED,ANSWER from SENT_DOC where TRANSNO=? order by SEQ"), {transno});
         !docs.IsEOF(); docs.MoveNext()) {
        if (found) {
            found->newer = true;
            break;
        }
        last = Document{docs.Field(0).toInt(), MyFunc::dfStr(docs.Field(1)), docs.Field(2).toDateTime(), false};
        if (MyFunc::dfStr(docs.Field(3)).isEmpty())
            found = last;
    }
    // Every document answered already: an answer given again belongs to the last one.
    return found ? found : last;
}

void SetAnswer(platform::Connection& own, const QString& transno, int seq, const QString& msgType)
{
    own.Execute(QStringLiteral("update SENT_DOC set ANSWER=? where TRANSNO=? and SEQ=?"), {msgType, transno, seq});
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
