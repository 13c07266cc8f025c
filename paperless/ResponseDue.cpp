#include "paperless/ResponseDue.h"

namespace ResponseDue {
namespace {

QString letterOf(Kind kind) { return kind == Kind::Pdf ? QStringLiteral("P") : QStringLiteral("X"); }

const QString kStampFormat = QStringLiteral("yyyyMMddhhmmss");

}  // namespace

void Add(platform::Connection& own, const Due& due)
{
    Remove(own, due.refNo, due.kind);
    own.Execute(QStringLiteral("insert into RESPONSE_DUE (REFNO,KIND,FOLDER,DECNO,CMCODE) values (?,?,?,?,?)"),
                {due.refNo, letterOf(due.kind),
                 due.kind == Kind::XmlCopy ? due.folder : due.stamp.toString(kStampFormat),
                 due.kind == Kind::XmlCopy ? due.stamp.toString(kStampFormat) : due.decNo, due.cmcode});
}

void Remove(platform::Connection& own, const QString& refNo, Kind kind)
{
    own.Execute(QStringLiteral("delete from RESPONSE_DUE where REFNO=? and KIND=?"), {refNo, letterOf(kind)});
}

QVector<Due> Read(platform::Connection& own)
{
    QVector<Due> dues;
    for (platform::Recordset rs = own.Query(QStringLiteral("select REFNO,KIND,FOLDER,DECNO,CMCODE from RESPONSE_DUE "
                                                           "order by REFNO,KIND desc"));
         !rs.IsEOF(); rs.MoveNext()) {
        const Kind kind =
            rs.Field(1).toString().compare(QLatin1String("P"), Qt::CaseInsensitive) == 0 ? Kind::Pdf : Kind::XmlCopy;
        Due due{rs.Field(0).toString(), kind, rs.Field(2).toString(), rs.Field(3).toString(),
                rs.Field(4).toString(), {}};
        // A row an earlier version recorded has no stamp: its file takes the time of writing.
        if (kind == Kind::XmlCopy) {
            due.stamp = QDateTime::fromString(due.decNo, kStampFormat);
            due.decNo.clear();
        } else {
            due.stamp = QDateTime::fromString(due.folder, kStampFormat);
            due.folder.clear();
        }
        dues.append(due);
    }
    return dues;
}

}  // namespace ResponseDue
