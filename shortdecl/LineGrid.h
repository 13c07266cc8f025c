#pragma once
// The model behind the editor's line grid TDBGrid1: columns 0 to 19 show the columns of the same
// number of the line array arShortDet (column 20, the declared weight, has no grid column;
// columns 16 to 18 are hidden). The grid shows and edits the array directly. Whether rows may
// be added, deleted or updated follows the record's lock (the grid's three permissions).
#include "decl/ShortRecord.h"

#include <QAbstractTableModel>
#include <functional>

namespace shortdecl {

constexpr int kGridColumnCount = 20;

// Caption of a grid column ("" for the hidden columns 16 to 18).
QString GridCaption(int column);
// Whether a grid column is hidden (16, 17, 18).
bool GridColumnHidden(int column);
// Width of a grid column in pixels (the twips of the layout at 15 twips a pixel).
int GridColumnWidth(int column);
// A cell's value as the grid displays it (numbers in their column's format, the invoice date of
// column 15 as "dd/mm/yy").
QString GridDisplayText(int column, const QVariant& value);
// A cell's value as its cell editor starts with it: the text of the value, the invoice date as
// "dd/mm/yyyy" (a date is typed back with its four-digit year).
QString GridEditText(int column, const QVariant& value);

class LineGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LineGridModel(QVector<ShortLine>* lines, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    // The three permissions of the grid.
    bool AllowAddNew = true;
    bool AllowDelete = true;
    bool AllowUpdate = true;

    // Appends an empty line (the grid's new-row line); false when adding is not allowed.
    bool AddLine();
    // The array was replaced or refilled: show it again.
    void Rebind();

    // Runs before an edited cell is accepted: false refuses the edit (the cell keeps its value);
    // otherwise `value` is what the cell stores (the check may turn typed text into its value).
    std::function<bool(int row, int column, QVariant& value)> beforeColUpdate;
    // Runs after a cell was changed or a row added or removed through the grid.
    std::function<void()> edited;

private:
    QVector<ShortLine>* mLines;
};

}  // namespace shortdecl
