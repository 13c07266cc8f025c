/*
 * Shows an array of declaration rows as an editable Qt table and supplies the editors of its unit
 * columns. An edit travels from the delegate's editor as text to setData, which turns it into a
 * cell value, lets beforeColUpdate change or refuse it, and only then touches the array. The model
 * works on the caller's vector, which must outlive it; a caller that changes the vector directly
 * has to call Rebind so that views notice. The permission flags decide whether an empty line
 * follows the last row and which cells can be edited.
 */
#include "shortdecl/DecDataGrid.h"

#include "core/MyFuncSql.h"
#include "platform/Db.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>

namespace shortdecl {

using namespace DecDataStore;

DecDataModel::DecDataModel(QVector<DecRow>* rows, QObject* parent) : QAbstractTableModel(parent), mRows(rows) {}

int DecDataModel::rowCount(const QModelIndex& parent) const
{
    // With 3 rows in the array and adding allowed, views see 4 lines, so the last row index has no
    // DecRow behind it and must not be used on the array.
    return parent.isValid() ? 0 : int(mRows->size()) + (AllowAddNew ? 1 : 0);
}

int DecDataModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

bool DecDataModel::IsNewRowLine(int row) const { return AllowAddNew && row == mRows->size(); }

QVariant DecDataModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= mRows->size())
        return QVariant();
    const QVariant cell = mRows->at(index.row()).cells.value(index.column());
    if (role == Qt::DisplayRole)
        return DisplayText(index.column(), cell);
    // The editor starts from plain text, not the grouped display text; the delegate compares
    // against this same text to tell whether the cell was edited.
    if (role == Qt::EditRole)
        return MyFunc::dfStr(cell);
    if (role == Qt::TextAlignmentRole && IsNumberColumn(index.column()))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return QVariant();
}

QVariant DecDataModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return Caption(section);
    return IsNewRowLine(section) ? QStringLiteral("*") : QString::number(section + 1);
}

Qt::ItemFlags DecDataModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return f;
    // Tested before the other rules: this line stays editable when AllowUpdate is off, and at()
    // below would be out of range for it.
    if (IsNewRowLine(index.row()))
        return f | Qt::ItemIsEditable;
    if (!AllowUpdate)
        return f;
    if (index.column() == kItem && !platform::IsNull(mRows->at(index.row()).loadedItem))
        return f;  // written back under the number it was loaded with
    return f | Qt::ItemIsEditable;
}

bool DecDataModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int column = index.column();
    QVariant cell = value;
    if (IsNumberColumn(column)) {
        const std::optional<QVariant> number = NumberFromText(MyFunc::dfStr(value));
        if (!number)
            return false;
        cell = *number;
    } else {
        cell = MyFunc::dfStr(value);
    }
    const bool adding = IsNewRowLine(index.row());
    // For the new-row line the callback gets a row equal to the array's size, which does not exist
    // yet, so it must not index the array with it. A refusal here adds no row.
    if (beforeColUpdate && !beforeColUpdate(index.row(), column, cell))
        return false;
    int row = index.row();
    if (adding) {
        beginInsertRows(QModelIndex(), row + 1, row + 1);  // a new new-row line below the added row
        mRows->append(DecRow());
        endInsertRows();
    }
    (*mRows)[row].cells[column] = cell;
    emit dataChanged(this->index(row, 0), this->index(row, kColumnCount - 1));
    if (cellEdited)
        cellEdited();
    return true;
}

bool DecDataModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // The new-row line cannot be removed: with 3 rows in the array, row 3 and count 1 give 4 > 3.
    if (parent.isValid() || !AllowDelete || row < 0 || count <= 0 || row + count > mRows->size())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    mRows->remove(row, count);
    endRemoveRows();
    return true;
}

void DecDataModel::SetPermissions(bool allowed)
{
    // A reset is needed because AllowAddNew changes the row count; setting the flags directly
    // would leave views with the old one.
    beginResetModel();
    AllowAddNew = allowed;
    AllowDelete = allowed;
    AllowUpdate = allowed;
    endResetModel();
}

void DecDataModel::Rebind()
{
    beginResetModel();
    endResetModel();
}

// --------------------------------------------------------------------------- delegate

DecUnitDelegate::DecUnitDelegate(QStandardItemModel* goodsUnits, QStandardItemModel* packageUnits, QObject* parent)
    : QStyledItemDelegate(parent), mGoodsUnits(goodsUnits), mPackageUnits(packageUnits)
{
}

QWidget* DecUnitDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    const int column = index.column();
    QStandardItemModel* list = nullptr;
    if (UnitTable(column) == QLatin1String("RFUNT"))
        list = mGoodsUnits;
    else if (UnitTable(column) == QLatin1String("RFPKG"))
        list = mPackageUnits;
    else if (column != kWeightU)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    if (list) {
        for (int r = 0; r < list->rowCount(); ++r) {
            const QString code = list->item(r, 0)->text();
            const QString name = list->item(r, 1) ? list->item(r, 1)->text() : QString();
            combo->addItem(name.isEmpty() ? code : code + QStringLiteral(" - ") + name, code);
        }
    } else {
        for (const QString& unit : WeightUnits())
            combo->addItem(unit, unit);
    }
    return combo;
}

void DecUnitDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    const QString code = index.data(Qt::EditRole).toString();
    // Order matters: setCurrentIndex puts the entry's "code - name" into the edit field, and
    // setEditText then replaces it with the bare code. A code that is not in the list gives index
    // -1 and still shows as text.
    combo->setCurrentIndex(combo->findData(code));
    combo->setEditText(code);
}

void DecUnitDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    QString text;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // The match is exact and case-sensitive: a chosen "code - name" entry is found and yields
        // its code, while a bare code typed by hand matches no such entry and is stored as typed.
        const int chosen = combo->findText(combo->currentText());
        text = chosen >= 0 ? combo->itemData(chosen).toString() : combo->currentText();
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        text = edit->text();
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // A cell left as it was is no edit: it is not checked, marks nothing changed and adds no row.
    if (text == index.data(Qt::EditRole).toString())
        return;
    model->setData(index, text, Qt::EditRole);
}

}  // namespace shortdecl
