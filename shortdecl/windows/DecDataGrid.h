#pragma once
// The grid of the export declaration line window: a model over the item array (rows of
// DecDataStore::DecRow) and the drop-down lists of its unit columns.
//  - While adding is allowed the grid ends in a new-row line; a cell typed there adds a row.
//  - Number cells take blank text as empty and otherwise only text that reads as a number.
//  - The item number of a row loaded from ddec is not edited: the row is written back under it.
//  - beforeColUpdate runs before an edited cell is accepted; it may replace the value or refuse
//    the edit (the cell keeps its value).
#include "shortdecl/DecDataStore.h"

#include "ui/EditableGridModel.h"

#include <QStyledItemDelegate>
#include <functional>

class QStandardItemModel;

namespace shortdecl {

class DecDataModel : public ui::EditableGridModel {
    Q_OBJECT
public:
    explicit DecDataModel(QVector<DecDataStore::DecRow>* rows, QObject* parent = nullptr);

protected:
    int storedRowCount() const override { return int(mRows->size()); }
    QVariant cell(int row, int column) const override { return mRows->at(row).cells.value(column); }
    void setCell(int row, int column, const QVariant& value) override { (*mRows)[row].cells[column] = value; }
    void appendRow() override { mRows->append(DecDataStore::DecRow()); }
    void removeStoredRows(int row, int count) override { mRows->remove(row, count); }
    QVariant displayText(int column, const QVariant& value) const override;
    QVariant editText(int column, const QVariant& value) const override;
    std::optional<QVariant> fromEdit(int column, const QVariant& typed) const override;
    bool cellEditable(int row, int column) const override;

private:
    QVector<DecDataStore::DecRow>* mRows;
};

// Editable drop-down lists of the unit columns: the weight units (column 2), the goods units
// (4, 6) and the package units (8). A list row shows "code - name"; choosing it puts the code
// into the cell, and a typed text goes in as typed.
class DecUnitDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    DecUnitDelegate(QStandardItemModel* goodsUnits, QStandardItemModel* packageUnits, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    QStandardItemModel* mGoodsUnits;
    QStandardItemModel* mPackageUnits;
};

}  // namespace shortdecl
