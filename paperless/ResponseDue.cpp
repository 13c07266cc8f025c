/*
 * Keeps the work still due after an answer as rows of RESPONSE_DUE. The kinds share the same
 * columns: a Pdf has its stamp in FOLDER, an XmlCopy has it in DECNO, and an Export uses both as
 * they are. Add packs a due this way and Read unpacks it, so the two must change together. No unit
 * of work is opened here; the caller's connection decides what is committed together.
 */
#include "paperless/ResponseDue.h"

#include <algorithm>

namespace ResponseDue {
namespace {

QString letterOf(Kind kind)
{
    switch (kind) {
    case Kind::Pdf: return QStringLiteral("P");
    case Kind::Export: return QStringLiteral("E");
    case Kind::XmlCopy: break;
    }
    return QStringLiteral("X");
}

// Whole seconds, 24-hour: 5 March 2024 14:07:09 is stored as 20240305140709. An invalid stamp is
// stored as empty text and reads back invalid.
const QString kStampFormat = QStringLiteral("yyyyMMddhhmmss");

}  // namespace

void Add(platform::Connection& own, const Due& due)
{
    // Removing first keeps one row for a declaration and kind: a later due replaces the earlier
    // one, whatever its folder.
    Remove(own, due.refNo, due.kind);
    if (due.kind == Kind::Export) {
        own.Execute(QStringLiteral("insert into RESPONSE_DUE (REFNO,KIND,FOLDER,DECNO,CMCODE) values (?,?,?,?,?)"),
                    {due.refNo, letterOf(due.kind), due.folder, due.decNo, due.cmcode});
        return;
    }
    own.Execute(QStringLiteral("insert into RESPONSE_DUE (REFNO,KIND,FOLDER,DECNO,CMCODE) values (?,?,?,?,?)"),
                {due.refNo, letterOf(due.kind),
                 due.kind == Kind::XmlCopy ? due.folder : due.stamp.toString(kStampFormat),
                 due.kind == Kind::XmlCopy ? due.stamp.toString(kStampFormat) : due.decNo, due.cmcode});
}

void Remove(platform::Connection& own, const QString& refNo, Kind kind)
{
    own.Execute(QStringLiteral("delete from RESPONSE_DUE where REFNO=? and KIND=?"), {refNo, letterOf(kind)});
}

// Matching FOLDER as well leaves in place a row recorded since with another value there.
void Remove(platform::Connection& own, const Due& due)
{
    own.Execute(QStringLiteral("delete from RESPONSE_DUE where REFNO=? and KIND=? and FOLDER=?"),
                {due.refNo, letterOf(due.kind), due.folder});
}

QVector<Due> Read(platform::Connection& own)
{
    QVector<Due> dues;
    for (platform::Recordset rs = own.Query(QStringLiteral("select REFNO,KIND,FOLDER,DECNO,CMCODE from RESPONSE_DUE "
                                                           "order by REFNO,KIND desc"));
         !rs.IsEOF(); rs.MoveNext()) {
        // Blanks and case around the letter are ignored, and a letter other than P or E reads as
        // an XmlCopy.
        const QString letter = rs.Field(1).toString().trimmed().toUpper();
        const Kind kind = letter == QLatin1String("P")   ? Kind::Pdf
                          : letter == QLatin1String("E") ? Kind::Export
                                                         : Kind::XmlCopy;
        Due due{rs.Field(0).toString(), kind, rs.Field(2).toString(), rs.Field(3).toString(),
                rs.Field(4).toString(), {}};
        if (kind == Kind::Export) {
            dues.append(due);
            continue;
        }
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
    // A declaration's figures are written back before its amended declaration's PDF is made.
    std::stable_sort(dues.begin(), dues.end(), [](const Due& a, const Due& b) {
        if (a.refNo != b.refNo)
            return a.refNo < b.refNo;
        // Within a declaration the query gives X, P, E; only E is moved ahead, and the stable sort
        // keeps the rest in order: E, X, P.
        return a.kind == Kind::Export && b.kind != Kind::Export;
    });
    return dues;
}

}  // namespace ResponseDue
