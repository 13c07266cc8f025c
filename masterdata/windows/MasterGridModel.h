#pragma once
// The editable grid of the master files: rows of values in memory, a new-row line at the end
// while adding is allowed, and the grid's three permissions. Each row remembers the key it is
// stored under (Null for a row added in the grid) and whether it was edited since it was read.
//  - beforeColUpdate runs before a typed cell value is accepted: false refuses it (the cell keeps
//    its value); it may change the value and the other cells of the row.
//  - beforeUpdate runs before a row typed on the new-row line joins the rows: false refuses it.
//  - changed runs after every accepted change of the rows.
// The delegate gives each column's cell editor its input width and, where a column has one, a
// drop-down list whose first column goes into the cell.
#include "masterdata/GridRows.h"
#include "ui/EditableGridModel.h"

#include <QStyledItemDelegate>
#include <QTableView>
#include <QVector>
#include <functional>

class QAbstractItemModel;

namespace masterdata {

// The rows live here; permissions, the new-row line, read-only columns and row removal are the
// shared editable grid's.
class MasterGridModel : public ui::EditableGridModel {
    Q_OBJECT
public:
    explicit MasterGridModel(QVector<GridColumn> columns, QObject* parent = nullptr);

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Switches adding and updating together (the new-row line appears or goes).
    void SetEditable(bool addNew, bool update);

    const QVector<GridColumn>& columns() const { return mColumns; }
    const QVector<GridRow>& rows() const { return mRows; }
    GridRow& row(int i) { return mRows[i]; }
    // Replaces every row (the grid is bound again).
    void SetRows(QVector<GridRow> rows);
    // Removes a row whatever the permissions (the window's own delete command).
    void RemoveRow(int row);
    // Writes a cell as the grid does, through the checks; false when refused.
    bool SetCell(int row, int column, const QVariant& value);
    // Whether the last cell written through the grid was refused by a check.
    bool LastRefused() const { return mLastRefused; }

    std::function<bool(int row, int column, QVariant& value, QVariantList& rowValues)> beforeColUpdate;
    std::function<bool(const QVariantList& rowValues)> beforeUpdate;
    std::function<void()> changed;
    // The text a cell shows; its plain text when unset.
    std::function<QString(int column, const QVariant& value)> cellText;
    // The text a cell's editor starts with; the display text when unset.
    std::function<QString(int column, const QVariant& value)> cellEditText;

protected:
    int storedRowCount() const override { return int(mRows.size()); }
    QVariant cell(int row, int column) const override { return mRows.at(row).values.value(column); }
    void setCell(int row, int column, const QVariant& value) override;
    void appendRow() override { mRows.append({QVariantList(mColumns.size()), QVariant(), true}); }
    void removeStoredRows(int row, int count) override { mRows.remove(row, count); }
    QVariant displayText(int column, const QVariant& value) const override;
    QVariant editText(int column, const QVariant& value) const override;

private:
    QVector<GridColumn> mColumns;
    QVector<GridRow> mRows;
    bool mLastRefused = false;
};

// The view: row selectors, Delete removes the current row (when the model allows it), and the
// open cell editor can be committed from outside (the save commits the grid's pending edit).
class MasterGridView : public QTableView {
    Q_OBJECT
public:
    explicit MasterGridView(QWidget* parent = nullptr);
    // Commits and closes the open cell editor; false when its value was refused.
    bool CommitPending();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class MasterGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit MasterGridDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}
    // A drop-down list for a column: rows of the list model, its column 0 goes into the cell.
    void SetDropDown(int column, QAbstractItemModel* list)
    {
        mColumn = column;
        mList = list;
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    int mColumn = -1;
    QAbstractItemModel* mList = nullptr;
};

}  // namespace masterdata
