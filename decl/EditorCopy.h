#pragma once
// The editor's copy of a stored short declaration to a new Ref. No.: the number is taken from the
// counter of the current VAN's settings row (as the save numbers a new record), and the header row
// and its lines are copied under it with status N and empty send and receive dates and times.
// The counter and the copied rows are written in one transaction on every database kind.
#include "platform/Db.h"

#include <QList>
#include <QString>

namespace EditorCopy {

struct CopyOutcome {
    enum Kind { Copied, NoProfile, Failed } kind = Failed;
    QString newTransno;                     // Copied: the new Ref. No.
    platform::Error failure{0, QString()};  // Failed: what failed
    QList<platform::DbErrorEntry> errors;   // Failed: the connection's errors at the failure
};

// Copies the record `source` (its short_hdr row and short_det rows), numbered on the counter of
// the VAN in use (VanSettings::CurrentVan; another name counts on row 1). NoProfile: the VAN row has no PROFILE;
// nothing was written. Failed: everything was rolled back (the counter included).
CopyOutcome CopyRecord(platform::Connection& own, const QString& source);

// Copies the rows of a table whose transno is `source` to `target`: every column as it stands,
// transno replaced. Returns the number of rows copied. Throws platform::Error.
int CopyTable(platform::Connection& own, const QString& table, const QString& source, const QString& target);

// The statements of the copy on "MS SQL", which goes through temporary tables.
QStringList SqlServerCopyStatements(const QString& source, const QString& target);

// "Copy Ref.no. ไปเป็น " + transno + " เรียบร้อยแล้ว"
QString CopiedText(const QString& transno);
// "ต้องการคัดลอกไปเป็นรายการใหม่?"
QString ConfirmCopyText();
// "ต้องใส่รหัสนำหน้า Ref. no. ใน PAPERLESS SETUP ก่อน"
QString NoProfileText();

}  // namespace EditorCopy
