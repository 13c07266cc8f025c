#pragma once
// The export declaration behind a short declaration's number (GetRef) and the warning on lines
// whose shipped quantity still equals the declared one (GetInvDec). The warning only informs:
// one message box with the exclamation icon and OK, and its caller goes on.
#include "decl/ShortRecord.h"

#include <QString>
#include <QVector>

namespace platform {
class Connection;
}

namespace UnchangedLines {

// The refno of the declaration number in hdec, not cancelled.
QString RefSql(const QString& decno);
// A line of the export declaration.
QString LineSql(const QString& refno, double item);

// The refno of a declaration number; "" when hdec holds it only cancelled or not at all.
// Throws platform::Error.
QString FindRef(platform::Connection& exportDb, const QString& decno);

// The warning lines for the lines of a short declaration, in line order, one per finding:
//   "ลำดับที่ใบขน " + item + " ยังไม่มีการแก้ไขค่าปริมาณตาม Invoice"  (QTY equals ddec.invqty)
//   "ลำดับที่ใบขน " + item + " ยังไม่มีการแก้ไขค่าปริมาณตาม ใบขนฯ"    (DECL_QTY equals ddec.qty)
// joined by CRLF. Numbers compare as numbers (Null and blank as 0). A line whose item number is
// no number or has no ddec row is passed over. Throws platform::Error.
QString WarningText(platform::Connection& exportDb, const QString& refno, const QVector<shortdecl::ShortLine>& lines);

// GetRef of the editor: expRefno becomes the refno of decno (read on core::state().mConnExport),
// "" when there is none or it could not be read (reported under the caller's procedure text
// proc). Returns false when it could not be read.
bool GetRef(const QString& decno, QString& expRefno, const QString& proc);

// The caller's procedure texts for GetInvDec's reports: its own and its GetRef's.
struct Procs {
    QString getInvDec;
    QString getRef;
};

// GetInvDec of the editor: with a declaration number that hdec holds (GetRef sets expRefno), shows
// the warning text of the lines when it is not empty. Failures are reported under procs and
// show no warning.
void GetInvDec(const QString& decno, QString& expRefno, const QVector<shortdecl::ShortLine>& lines, const Procs& procs);

}  // namespace UnchangedLines
