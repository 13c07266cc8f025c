#pragma once
// The statements of the short declaration editor that differ by database kind, and the reads
// behind search, find next, previous and next. Values reach the texts only through MakeStr.
// The kind is core::state().mDBFormat ("MS SQL", "ORACLE", "MS ACCESS", "SQLITE").
#include "decl/ShortStatus.h"

#include <QList>
#include <QString>
#include <optional>

namespace platform {
class Connection;
}

namespace EditorQueries {

// One row of the search-field list: the caption shown and the short_hdr column searched.
struct SearchField {
    QString caption;
    QString column;
    int width = 0;  // characters the column holds
};
// "Ref. no." TRANSNO, "เลขที่ใบขนสินค้า" DECNO, "รหัสบริษัท" CMCODE.
const QList<SearchField>& SearchFields();
// The column of the row whose caption equals the text exactly; nothing when none does.
std::optional<QString> SearchColumn(const QString& caption);

// The searched text as it is compared: cut to the width of the column (no stored value is longer).
QString SearchValue(const QString& column, const QString& value);
// First Ref. No. (text order) whose column begins with value.
QString SearchFirstSql(const QString& column, const QString& value);
// First Ref. No. above `after` whose column begins with value.
QString SearchNextSql(const QString& after, const QString& column, const QString& value);
// Nearest Ref. No. below / above transno.
QString PreviousSql(const QString& transno);
QString NextSql(const QString& transno);
// Greatest Ref. No. of the table.
QString LastSql();

QString HeaderSql(const QString& transno);  // the short_hdr row
QString LinesSql(const QString& transno);   // its short_det rows in line order
QString UnsentSql(const QString& transno);  // the row when its status is N

// The reads; nothing when no row comes back. Failures throw platform::Error.
std::optional<QString> SearchFirst(platform::Connection& conn, const QString& column, const QString& value);
std::optional<QString> SearchNext(platform::Connection& conn, const QString& after, const QString& column,
                                  const QString& value);
std::optional<QString> PreviousTransno(platform::Connection& conn, const QString& transno);
std::optional<QString> NextTransno(platform::Connection& conn, const QString& transno);
std::optional<QString> LastTransno(platform::Connection& conn);

// Where previous goes from transno: the nearest smaller Ref. No.; otherwise the greatest one when
// it sorts below transno by character codes and transno is not "New"; otherwise nowhere.
std::optional<QString> PreviousTarget(platform::Connection& conn, const QString& transno);
// Where next goes: the nearest greater Ref. No., otherwise the greatest one.
std::optional<QString> NextTarget(platform::Connection& conn, const QString& transno);

}  // namespace EditorQueries
