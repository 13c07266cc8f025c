/*
 * Reads and writes two code lists that share one layout, told apart by a ListKind that gives the
 * table and whether it has a FLAG column. ColumnNames fixes the order that grid columns, row
 * values and bound parameters all follow. LoadRows remembers each row's code as its key, and
 * StoreRow uses that key to choose between insert and update. CellValue turns typed text into the
 * value a row holds, while DisplayText and EditText go the other way.
 */
#include "masterdata/UnitListStore.h"

#include "core/NewerStructure.h"
#include <QDateTime>

namespace UnitListStore {

ListKind PackageUnits() { return {QStringLiteral("rfpkg"), QStringLiteral(u"แฟ้มรหัสหน่วยหีบห่อ"), false}; }
ListKind GoodsUnits() { return {QStringLiteral("rfunt"), QStringLiteral(u"แฟ้มรหัสหน่วยสินค้า"), true}; }

QStringList ColumnNames(const ListKind& kind)
{
    // Position matters: the code must stay at 0, which is used as the key, and the dates at
    // kStartDateColumn and kEndDateColumn. Columns has to keep the same order.
    QStringList names = {QStringLiteral("G_UNITC"),  QStringLiteral("G_UNITN"),  QStringLiteral("G_UNITN_S"),
                         QStringLiteral("STR_DATE"), QStringLiteral("FIN_DATE"), QStringLiteral("CRE_AME")};
    if (kind.withFlag)
        names << QStringLiteral("FLAG");
    return names;
}

QVector<masterdata::GridColumn> Columns(const ListKind& kind)
{
    // The date width of 19 leaves room for a time after the date, which CellValue ignores.
    QVector<masterdata::GridColumn> cols = {
        {QStringLiteral(u"รหัสหน่วย"), 3, true},           {QStringLiteral(u"ชื่อหน่วยสินค้า"), 35, true},
        {QStringLiteral(u"ชื่อหน่วยสินค้า พหูพจน์"), 35, true}, {QStringLiteral(u"วันที่เริ่มใช้"), 19, true},
        {QStringLiteral(u"วันที่สิ้นสุด"), 19, true},          {QStringLiteral("CRE_AME"), 8, true},
    };
    if (kind.withFlag)
        cols.append({QStringLiteral("FLAG"), 1, true});
    return cols;
}

QString SelectSql(const ListKind& kind)
{
    return QStringLiteral("select * from ") + kind.table + QStringLiteral(" order by g_unitc");
}

bool IsDateColumn(int column) { return column == kStartDateColumn || column == kEndDateColumn; }

QVector<masterdata::GridRow> LoadRows(platform::Connection& conn, const ListKind& kind)
{
    const QStringList names = ColumnNames(kind);
    platform::Recordset rs = conn.Query(SelectSql(kind));
    QVector<masterdata::GridRow> rows;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        masterdata::GridRow row;
        for (const QString& n : names)
            row.values << rs.Field(n);
        // Kept apart from the values so that the row can still be found after its code is edited.
        row.key = row.values.at(0);
        rows << row;
    }
    return rows;
}

void StoreRow(platform::Connection& conn, const ListKind& kind, masterdata::GridRow& row)
{
    core::ThrowIfNewerStructure();
    const QStringList names = ColumnNames(kind);
    QVariantList values = row.values;
    // A short row is filled up with Null, because the statement has one mark for each column name.
    while (values.size() < names.size())
        values << QVariant();
    if (platform::IsNull(row.key)) {
        // One mark per column: a kind with FLAG gives "?,?,?,?,?,?,?".
        const QString marks = QStringList(QVector<QString>(names.size(), QStringLiteral("?"))).join(QLatin1Char(','));
        conn.Execute(QStringLiteral("insert into ") + kind.table + QStringLiteral(" (") + names.join(QLatin1Char(','))
                         + QStringLiteral(") values (") + marks + QLatin1Char(')'),
                     values);
    } else {
        QStringList sets;
        for (const QString& n : names)
            sets << n + QStringLiteral("=?");
        // The key goes last to match the mark in the where clause. If KG was edited to KGM, the
        // row sets G_UNITC to KGM where it is still KG.
        values << row.key;
        const int touched = conn.Execute(QStringLiteral("update ") + kind.table + QStringLiteral(" set ")
                                             + sets.join(QLatin1Char(',')) + QStringLiteral(" where G_UNITC=?"),
                                         values);
        // No row has the old code any more. Throwing here leaves the key and the dirty mark
        // untouched, so the edit still counts as unsaved.
        if (touched == 0)
            throw platform::Error(platform::err::DbGenericError,
                                  QStringLiteral("The row of ") + row.key.toString()
                                      + QStringLiteral(" was changed or deleted by another user."));
    }
    row.key = row.values.value(0);
    row.dirty = false;
}

// A key that matches no row is not reported; the touched count is not looked at.
void DeleteRow(platform::Connection& conn, const ListKind& kind, const QVariant& key)
{
    core::ThrowIfNewerStructure();
    conn.Execute(QStringLiteral("delete from ") + kind.table + QStringLiteral(" where G_UNITC=?"), {key});
}

QString DisplayText(int column, const QVariant& value)
{
    if (platform::IsNull(value))
        return QString();
    if (IsDateColumn(column))
        return value.toDate().toString(QStringLiteral("dd/MM/yy"));
    return value.toString();
}

// Gives the year in four digits because the text is read back by CellValue: 1930 written as 30
// would return as 2030.
QString EditText(int column, const QVariant& value)
{
    if (platform::IsNull(value))
        return QString();
    if (IsDateColumn(column))
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return value.toString();
}

// Has three outcomes: a value, a Null variant for blank text, and nullopt for a date that cannot
// be read. Callers must not take the last two for the same.
std::optional<QVariant> CellValue(int column, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    if (!IsDateColumn(column))
        return QVariant(text);
    // Keeps what stands before the first blank, so "5/3/2024 10:30" is read as "5/3/2024".
    const QString day = t.section(QLatin1Char(' '), 0, 0);
    for (const QString& format : {QStringLiteral("d/M/yyyy"), QStringLiteral("yyyy-M-d")}) {
        const QDate d = QDate::fromString(day, format);
        if (d.isValid())
            return QVariant(d);
    }
    QDate d = QDate::fromString(day, QStringLiteral("d/M/yy"));
    if (d.isValid()) {
        // Two-digit years: below 95 in this century, the others in the last.
        const int yy = d.year() % 100;
        // Only the last two digits of the parsed year count: 1/2/94 becomes 2094 and 1/2/95
        // becomes 1995.
        return QVariant(QDate(yy < 95 ? 2000 + yy : 1900 + yy, d.month(), d.day()));
    }
    return std::nullopt;
}

}  // namespace UnitListStore
