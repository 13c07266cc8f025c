#include "paperless/RecordsetListModel.h"

#include "core/MyFuncSql.h"
#include "paperless/EContainerReport.h"
#include "paperless/StatusBrowser.h"

#include <QDateTime>

RecordsetListModel::RecordsetListModel(QVector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), mColumns(std::move(columns))
{
}

void RecordsetListModel::SetRows(platform::Recordset rows)
{
    beginResetModel();
    mNames.clear();
    mRows.clear();
    for (int i = 0; i < rows.FieldCount(); ++i)
        mNames << rows.FieldName(i).toUpper();
    for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext()) {
        QVariantList row;
        for (int i = 0; i < rows.FieldCount(); ++i)
            row << rows.Field(i);
        mRows << row;
    }
    endResetModel();
}

int RecordsetListModel::fieldIndex(const QString& name) const { return int(mNames.indexOf(name.toUpper())); }

QVariant RecordsetListModel::Field(int row, const QString& name) const
{
    const int f = fieldIndex(name);
    if (row < 0 || row >= mRows.size() || f < 0)
        return QVariant();
    return mRows[row].value(f);
}

void RecordsetListModel::SetField(int row, const QString& name, const QVariant& value)
{
    const int f = fieldIndex(name);
    if (row < 0 || row >= mRows.size() || f < 0)
        return;
    mRows[row][f] = value;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int RecordsetListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(mRows.size()); }
int RecordsetListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(mColumns.size());
}

QVariant RecordsetListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant();
    const Column& c = mColumns[index.column()];
    const QVariant v = Field(index.row(), c.field);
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
