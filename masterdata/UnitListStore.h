#pragma once
// The goods-unit (`rfunt`) and package-unit (`rfpkg`) code lists of the customs reference
// database without their windows: the grid columns, the rows read in code order, and the
// write of one row (insert or update by the code it was read under) and its deletion. Values
// reach the statements as bound parameters only; table and column names are fixed here.
#include "masterdata/GridRows.h"
#include "platform/Db.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace UnitListStore {

struct ListKind {
    QString table;    // "rfpkg" or "rfunt"
    QString caption;  // window and data-control caption
    bool withFlag = false;
};
ListKind PackageUnits();
ListKind GoodsUnits();

// Column names in grid order: G_UNITC, G_UNITN, G_UNITN_S, STR_DATE, FIN_DATE, CRE_AME (, FLAG).
QStringList ColumnNames(const ListKind& kind);
// Grid columns: captions and input widths.
QVector<masterdata::GridColumn> Columns(const ListKind& kind);
// "select * from <table> order by g_unitc"
QString SelectSql(const ListKind& kind);

constexpr int kStartDateColumn = 3;
constexpr int kEndDateColumn = 4;
bool IsDateColumn(int column);

// The rows in code order; each row's key is the code it was read under.
QVector<masterdata::GridRow> LoadRows(platform::Connection& conn, const ListKind& kind);
// Writes a row: an insert for a row without a key, else an update of the row under its key.
// On success the row's key is its code and it is no longer dirty. Throws platform::Error.
void StoreRow(platform::Connection& conn, const ListKind& kind, masterdata::GridRow& row);
void DeleteRow(platform::Connection& conn, const ListKind& kind, const QVariant& key);

// A cell as the grid shows it: dates "dd/mm/yy".
QString DisplayText(int column, const QVariant& value);
// A cell as its editor starts: dates "dd/mm/yyyy".
QString EditText(int column, const QVariant& value);
// A typed cell as the row holds it: "" is Null; a date column takes dd/mm/yyyy, dd/mm/yy or
// yyyy-mm-dd, with an optional time; nothing when the text is no date.
std::optional<QVariant> CellValue(int column, const QString& text);

}  // namespace UnitListStore
