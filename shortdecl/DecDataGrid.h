#pragma once
// The grid of the export declaration line window: a model over the item array (rows of
// DecDataStore::DecRow) and the drop-down lists of its unit columns.
//  - While adding is allowed the grid ends in a new-row line; a cell typed there adds a row.
//  - Number cells take blank text as empty and otherwise only text that reads as a number.
//  - The item number of a row loaded from ddec is not edited: the row is written back under it.
//  - beforeColUpdate runs before an edited cell is accepted; it may replace the value or refuse
//    the edit (the cell keeps its value).
#include "shortdecl/DecDataStore.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <functional>

class QStandardItemModel;

namespace shortdecl {

class DecDataModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DecDataModel(QVector<DecDataStore::DecRow>* rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    // The grid's three permissions.
    bool AllowAddNew = true;
    bool AllowDelete = true;
    bool AllowUpdate = true;
    void SetPermissions(bool allowed);

    // The array was replaced or refilled: show it again.
    void Rebind();
    // Whether a row index is the new-row line.
    bool IsNewRowLine(int row) const;

    std::function<bool(int row, int column, QVariant& value)> beforeColUpdate;
    // Runs after an accepted cell edit.
    std::function<void()> cellEdited;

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
