/*
 * Turns stored cell values into display and edit text and serves the line array to a table view. A
 * read goes from data() to GridDisplayText or GridEditText; an edit goes through setData, which
 * asks beforeColUpdate, stores the value, signals the view and then calls edited. The model keeps
 * only a pointer to the array, so the array must outlive it, and code that changes rows behind its
 * back has to call Rebind.
 */
#include "shortdecl/LineGrid.h"

#include "core/MyFuncFormat.h"
#include "core/MyFuncSql.h"
#include "platform/Db.h"
#include "shortdecl/EditorInputs.h"
#include "decl/QueueRules.h"

#include <QLocale>

namespace shortdecl {
namespace {

// Decimals of the number columns; -1 for text columns, -2 for the general number of column 19.
int decimalsOf(int column)
{
    switch (column) {
    case kDecline: case kNumPack: return 0;
    case kQty: case kDeclQty: case kWeight: case kQty1: return 3;
    case kFobVf: case kFobVb: case kGrossdWgt: case kFob1Vf: case kFob1Vb: return 2;
    case kExch: return -2;
    default: return -1;
    }
}

}  // namespace

QString GridCaption(int column) { return QueueRules::LineCaption(column); }

bool GridColumnHidden(int column) { return column >= kQty1 && column <= kFob1Vb; }

int GridColumnWidth(int column)
{
    // Integer division drops the fraction: 1244 twips give 82 pixels, not 82.9. A column out of
    // range gets width 0 instead of reading past the table.
    static const int twips[kGridColumnCount] = {1244, 2434, 1323, 2672, 1455, 2619, 1323, 1905, 1429, 1879,
                                                1323, 2858, 2805, 2223, 4577, 1693, 2619, 2619, 2619, 2566};
    return column >= 0 && column < kGridColumnCount ? twips[column] / 15 : 0;
}

QString GridDisplayText(int column, const QVariant& value)
{
    if (platform::IsNull(value))
        return QString();
    if (column == kInvdate) {
        const QVariant date = CellDate(value);
        // Text that is no date is shown as stored, so a wrong entry stays visible.
        return platform::IsNull(date) ? MyFunc::dfStr(value) : MyFunc::FormatDate32(date);
    }
    const int decimals = decimalsOf(column);
    if (decimals == -1)
        return MyFunc::dfStr(value);
    bool ok = false;
    const double d = value.toString().trimmed().toDouble(&ok);
    if (!ok)
        return MyFunc::dfStr(value);
    if (decimals == -2)
        return QString::number(d, 'g', 15);
    // Line numbers carry no group separators and lose any fraction: 3.7 shows as 3.
    if (column == kDecline)
        return QString::number(qint64(d));
    return FormatGrouped(d, decimals);
}

QString GridEditText(int column, const QVariant& value)
{
    if (column == kInvdate) {
        const QVariant date = CellDate(value);
        if (!platform::IsNull(date))
            return date.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    }
    return MyFunc::dfStr(value);
}

LineGridModel::LineGridModel(QVector<ShortLine>* lines, QObject* parent) : QAbstractTableModel(parent), mLines(lines) {}

int LineGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(mLines->size()); }

int LineGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kGridColumnCount; }

QVariant LineGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= mLines->size())
        return QVariant();
    // value() yields an invalid QVariant for a line with fewer cells than the grid has columns,
    // where at() would assert.
    const QVariant cell = mLines->at(index.row()).value(index.column());
    if (role == Qt::DisplayRole)
        return GridDisplayText(index.column(), cell);
    if (role == Qt::EditRole)
        return GridEditText(index.column(), cell);
    if (role == Qt::TextAlignmentRole && decimalsOf(index.column()) != -1)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return QVariant();
}

QVariant LineGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return GridCaption(section);
    return QVariant();
}

Qt::ItemFlags LineGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (AllowUpdate)
        f |= Qt::ItemIsEditable;
    return f;
}

bool LineGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !AllowUpdate || index.row() >= mLines->size())
        return false;
    QVariant stored = value;
    if (beforeColUpdate && !beforeColUpdate(index.row(), index.column(), stored))
        return false;
    // The reference is taken only after the check has run, since a check that changes the array
    // could leave an earlier one dangling.
    ShortLine& line = (*mLines)[index.row()];
    // A line can be shorter than its full column count, and writing by index past its end would
    // fail.
    if (line.size() < kLineColumnCount)
        line.resize(kLineColumnCount);
    line[index.column()] = stored;
    emit dataChanged(index, index);
    if (edited)
        edited();
    return true;
}

bool LineGridModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || !AllowDelete || row < 0 || count <= 0 || row + count > mLines->size())
        return false;
    // The last row is inclusive: row 2 with count 3 announces rows 2 to 4.
    beginRemoveRows(parent, row, row + count - 1);
    mLines->remove(row, count);
    endRemoveRows();
    if (edited)
        edited();
    return true;
}

bool LineGridModel::AddLine()
{
    if (!AllowAddNew)
        return false;
    const int row = int(mLines->size());
    beginInsertRows(QModelIndex(), row, row);
    mLines->append(EmptyLine());
    endInsertRows();
    if (edited)
        edited();
    return true;
}

void LineGridModel::Rebind()
{
    beginResetModel();
    endResetModel();
}

}  // namespace shortdecl
