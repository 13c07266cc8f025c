#pragma once
// An editable grid over the caller's own array of rows of QVariant cells, shared by the record
// windows' grids. A subclass reaches its rows (storedRowCount, cell, setCell, appendRow,
// removeStoredRows) and may format cells (displayText, editText), turn typed text into a value
// (fromEdit) or lock single cells (cellEditable); the rest is here:
//  - columns: caption, right alignment (numbers), a per-column read-only switch (also on the
//    new-row line);
//  - the grid's three permissions AllowAddNew / AllowDelete / AllowUpdate (SetPermissions sets
//    all three); with a new-row line (SetNewRowLine) the grid ends in an empty line while adding
//    is allowed, and a cell typed there adds a row;
//  - beforeColUpdate runs before an edited cell is accepted: false refuses the edit (the cell
//    keeps its value), otherwise the value it leaves is stored;
//  - edited runs after an accepted cell edit (and, with SetRowChangesAreEdits, after a row was
//    added or removed through the grid).
#include <QAbstractTableModel>
#include <QVector>
#include <functional>
#include <optional>

namespace ui {

struct GridColumn {
    QString caption;
    bool rightAligned = false;  // numbers
    bool readOnly = false;      // never edited in the grid
};

class EditableGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit EditableGridModel(QVector<GridColumn> columns, QObject* parent = nullptr);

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

    void SetColumnReadOnly(int column, bool readOnly);
    const GridColumn& Column(int column) const { return mColumns.at(column); }
    // The grid ends in a new-row line while adding is allowed; rows are numbered in the vertical
    // header ("*" on the new-row line).
    void SetNewRowLine(bool on);
    // Adding and removing rows through the grid also runs edited.
    void SetRowChangesAreEdits(bool on) { mRowChangesAreEdits = on; }

    // Whether a row index is the new-row line.
    bool IsNewRowLine(int row) const;
    // Appends an empty row; false when adding is not allowed.
    bool AddRow();
    // The array was replaced or refilled: show it again.
    void Rebind();

    std::function<bool(int row, int column, QVariant& value)> beforeColUpdate;
    std::function<void()> edited;

protected:
    virtual int storedRowCount() const = 0;
    virtual QVariant cell(int row, int column) const = 0;
    virtual void setCell(int row, int column, const QVariant& value) = 0;
    virtual void appendRow() = 0;
    virtual void removeStoredRows(int row, int count) = 0;

    virtual QVariant displayText(int column, const QVariant& value) const;
    virtual QVariant editText(int column, const QVariant& value) const;
    // The value a typed text gives, or nothing to refuse it. By default the text as typed.
    virtual std::optional<QVariant> fromEdit(int column, const QVariant& typed) const;
    // Whether one stored cell may be edited (on top of the permissions and read-only columns).
    virtual bool cellEditable(int row, int column) const;

private:
    QVector<GridColumn> mColumns;
    bool mNewRowLine = false;
    bool mRowChangesAreEdits = false;
};

}  // namespace ui
