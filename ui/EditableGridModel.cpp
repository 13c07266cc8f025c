/*
 * Maps a subclass's row array onto Qt's table model, with an optional extra line after the stored
 * rows. Reads go through cell and a formatting hook; edits pass flags, fromEdit and
 * beforeColUpdate before anything is stored. Changes to the row count are bracketed by Qt's begin
 * and end calls, so the subclass's storage hooks must not signal the views themselves.
 */
#include "ui/EditableGridModel.h"

#include <utility>

namespace ui {

EditableGridModel::EditableGridModel(QVector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), mColumns(std::move(columns))
{
}

int EditableGridModel::rowCount(const QModelIndex& parent) const
{
    // With 3 stored rows and the new-row line shown this gives 4, and row index 3 is that line.
    return parent.isValid() ? 0 : storedRowCount() + (mNewRowLine && AllowAddNew ? 1 : 0);
}

int EditableGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(mColumns.size());
}

bool EditableGridModel::IsNewRowLine(int row) const { return mNewRowLine && AllowAddNew && row == storedRowCount(); }

QVariant EditableGridModel::data(const QModelIndex& index, int role) const
{
    // The new-row line has no stored cell behind it, so it stays blank and cell is not called for
    // it.
    if (!index.isValid() || index.row() >= storedRowCount())
        return QVariant();
    const QVariant value = cell(index.row(), index.column());
    if (role == Qt::DisplayRole)
        return displayText(index.column(), value);
    if (role == Qt::EditRole)
        return editText(index.column(), value);
    if (role == Qt::TextAlignmentRole && mColumns.at(index.column()).rightAligned)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return QVariant();
}

QVariant EditableGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < mColumns.size() ? QVariant(mColumns.at(section).caption) : QVariant();
    if (!mNewRowLine)
        return QVariant();
    return IsNewRowLine(section) ? QStringLiteral("*") : QString::number(section + 1);
}

Qt::ItemFlags EditableGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid() || mColumns.at(index.column()).readOnly)
        return f;
    // Tested before AllowUpdate: typing here adds a row, so it stays possible in a grid whose
    // stored rows are locked.
    if (IsNewRowLine(index.row()))
        return f | Qt::ItemIsEditable;
    if (!AllowUpdate || !cellEditable(index.row(), index.column()))
        return f;
    return f | Qt::ItemIsEditable;
}

bool EditableGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int row = index.row();
    const int column = index.column();
    const bool adding = IsNewRowLine(row);
    if (!adding && row >= storedRowCount())
        return false;
    // Conversion and beforeColUpdate both run before any row is added, so a refused entry on the
    // new-row line leaves no empty row behind.
    const std::optional<QVariant> typed = fromEdit(column, value);
    if (!typed)
        return false;
    QVariant stored = *typed;
    if (beforeColUpdate && !beforeColUpdate(row, column, stored))
        return false;
    if (adding) {
        beginInsertRows(QModelIndex(), row + 1, row + 1);  // a new new-row line below the added row
        appendRow();
        endInsertRows();
    }
    setCell(row, column, stored);
    emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
    if (edited)
        edited();
    return true;
}

bool EditableGridModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // The bound is the stored count, so the new-row line can't be removed.
    if (parent.isValid() || !AllowDelete || row < 0 || count <= 0 || row + count > storedRowCount())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    removeStoredRows(row, count);
    endRemoveRows();
    if (mRowChangesAreEdits && edited)
        edited();
    return true;
}

bool EditableGridModel::AddRow()
{
    if (!AllowAddNew)
        return false;
    // Unlike typing in the new-row line, this inserts at that line's position and pushes it down
    // by one.
    const int row = storedRowCount();
    beginInsertRows(QModelIndex(), row, row);
    appendRow();
    endInsertRows();
    if (mRowChangesAreEdits && edited)
        edited();
    return true;
}

void EditableGridModel::SetPermissions(bool allowed)
{
    // AllowAddNew can change the row count, hence a full reset.
    beginResetModel();
    AllowAddNew = allowed;
    AllowDelete = allowed;
    AllowUpdate = allowed;
    endResetModel();
}

void EditableGridModel::SetColumnReadOnly(int column, bool readOnly)
{
    mColumns[column].readOnly = readOnly;
    if (storedRowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

void EditableGridModel::SetNewRowLine(bool on)
{
    beginResetModel();
    mNewRowLine = on;
    endResetModel();
}

void EditableGridModel::Rebind()
{
    beginResetModel();
    endResetModel();
}

QVariant EditableGridModel::displayText(int, const QVariant& value) const { return value.toString(); }

QVariant EditableGridModel::editText(int, const QVariant& value) const { return value.toString(); }

std::optional<QVariant> EditableGridModel::fromEdit(int, const QVariant& typed) const { return typed; }

bool EditableGridModel::cellEditable(int, int) const { return true; }

}  // namespace ui
