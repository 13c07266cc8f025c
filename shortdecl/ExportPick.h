#pragma once
// The list of the export declaration picker frmGetExport: its statement per database kind and
// export system, the default earliest departure date, the rows read, the search of a
// declaration number while it is typed and the result of the take buttons.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

namespace platform {
class Connection;
}

namespace ExportPick {

// One row of the list, in the order of its columns.
struct ListRow {
    QString EXDECNO;      // declaration number
    QString CMCODE;       // exporter
    QString VES_NAME;     // vessel
    QVariant DEPAR_DATE;  // departure date (Null when none)
    QString REFNO;        // the declaration's refno
};

// Column names and captions of the list, in column order.
const QStringList& ColumnNames();     // EXDECNO, CMCODE, VES_NAME, DEPAR_DATE, REFNO
const QStringList& ColumnCaptions();  // "เลขที่ใบขน", "รหัสบริษัท", "ชื่อเรือ", "วันส่งออก", "REF.NO."

// The earliest departure date offered at opening: two calendar months before today; a day the
// earlier month lacks becomes that month's last day (31 May gives 31 March, 30 April the last
// day of February).
QDate DefaultFromDate(const QDate& today);

// The list's statement for the database kind (core::state().mDBFormat) and export system
// (core::state().mUseExportRU2000 "Y": the second export system's HEXENT, without date or
// cancellation condition). On "ORACLE" the date enters as "yyyy, mm, dd" text for to_date; on
// every other kind ("SQLITE" included) as the FmtDate2 literal of the kind.
QString ListSql(const QDate& from);

// The rows of a list statement. Throws platform::Error.
QVector<ListRow> ReadList(platform::Connection& exportDb, const QString& sql);

// Where a typed search text leaves the list.
struct SearchOutcome {
    enum Kind {
        Untouched,  // empty text or empty list: nothing happens
        Found,      // row is the first row whose number begins with the whole text
        PastEnd,    // no row matched: the list stands past its last row (no current row)
    } kind = Untouched;
    int row = -1;
};
// The text is compared, blanks included and with case, with as many leading characters of each
// declaration number as the text has without its leading and trailing blanks; so a text with
// such a blank never matches.
SearchOutcome Search(const QVector<ListRow>& rows, const QString& text);

// The refno a take button hands back for the current row (-1 for none): nothing when there is
// no current row or its declaration number is empty.
std::optional<QString> TakenRefno(const QVector<ListRow>& rows, int currentRow);

}  // namespace ExportPick
