/*
 * Feeds a grid from a store of query values. SetRows and SetQuery both end in setStore, which
 * resets the view, finds the store column behind each list column and sets how many rows are
 * shown. Reads and edits by row are bounded by that shown count, not by the stored rows, and
 * between loads only fetchMore raises it. A fetch step limits the first page only when it is set
 * before the rows are loaded.
 */
#include "paperless/RecordsetListModel.h"

#include "core/MyFuncSql.h"
#include "paperless/EContainerReport.h"
#include "paperless/StatusBrowser.h"

#include <QDateTime>

RecordsetListModel::RecordsetListModel(QVector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), mColumns(std::move(columns))
{
}

QStringList RecordsetListModel::fields() const
{
    QStringList names;
    // Two list columns may show one field: "REFNO" and "refno" give a single store column, which
    // setStore then maps to both.
    for (const Column& c : mColumns)
        if (!names.contains(c.field, Qt::CaseInsensitive))
            names << c.field;
    return names;
}

void RecordsetListModel::setStore(platform::RowStore store)
{
    // The store, the column map and the shown count change together inside the reset, so the view
    // never reads new rows through the old map.
    beginResetModel();
    mStore = std::move(store);
    mColumnOf.clear();
    for (const Column& c : mColumns)
        mColumnOf << mStore.columnIndex(c.field);
    // With a step of 50, a result of 120 rows starts with 50 shown and one of 30 with all 30.
    mShown = mStep > 0 ? std::min(mStep, mStore.rowCount()) : mStore.rowCount();
    endResetModel();
}

void RecordsetListModel::SetRows(const platform::Recordset& rows)
{
    const QStringList names = fields();
    platform::RowStore store(names);
    QVector<int> from;
    // A field the result lacks is marked -1 and filled with a null below, so each row still has
    // one value for each store column.
    for (const QString& n : names)
        from << (rows.HasField(n) ? rows.FieldIndex(n) : -1);
    store.reserveRows(rows.RecordCount());
    platform::Recordset r = rows;  // the rows are shared, not copied
    for (r.MoveFirst(); !r.IsEOF(); r.MoveNext()) {
        store.beginRow();
        for (int i : std::as_const(from))
            store.appendVariant(i < 0 ? QVariant() : r.Field(i));
    }
    setStore(std::move(store));
}

void RecordsetListModel::SetQuery(platform::Connection& conn, const QString& sql, const QVariantList& params)
{
    setStore(conn.QueryColumns(sql, params, fields()));
}

QVariant RecordsetListModel::Field(int row, const QString& name) const
{
    if (row < 0 || row >= mShown)
        return QVariant();
    return mStore.value(row, mStore.columnIndex(name));
}

void RecordsetListModel::SetField(int row, const QString& name, const QVariant& value)
{
    const int f = mStore.columnIndex(name);
    if (row < 0 || row >= mShown || f < 0)
        return;
    mStore.setValue(row, f, value);
    // The whole row is announced, since more than one column may show the changed field.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int RecordsetListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : mShown; }
int RecordsetListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(mColumns.size());
}

bool RecordsetListModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && mShown < mStore.rowCount();
}

void RecordsetListModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    // The last page may be short: with a step of 50, 120 stored and 100 shown, 20 rows are added,
    // 100 to 119. The range given to beginInsertRows includes its last row, hence the -1.
    const int more = std::min(mStep > 0 ? mStep : mStore.rowCount(), mStore.rowCount() - mShown);
    beginInsertRows(QModelIndex(), mShown, mShown + more - 1);
    mShown += more;
    endInsertRows();
}

QVariant RecordsetListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= mShown || index.column() >= mColumns.size())
        return QVariant();
    const Column& c = mColumns[index.column()];
    const QVariant v = mStore.value(index.row(), mColumnOf.value(index.column(), -1));
    switch (c.display) {
    case Display::Date: return platform::IsNull(v) ? QString() : v.toDateTime().toString(QStringLiteral("dd/MM/yy"));
    case Display::Status: return StatusBrowser::StatusText(MyFunc::dfStr(v));
    case Display::Weight: return EContainerReport::WeightText(v);
    case Display::Plain: break;
    }
    return MyFunc::dfStr(v);
}

QVariant RecordsetListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 && section < mColumns.size())
        return mColumns[section].heading;
    return QAbstractTableModel::headerData(section, orientation, role);
}
