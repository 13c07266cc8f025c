#pragma once
// The model behind the editor's line grid TDBGrid1: columns 0 to 19 show the columns of the same
// number of the line array arShortDet (column 20, the declared weight, has no grid column;
// columns 16 to 18 are hidden). The grid shows and edits the array directly. Whether rows may
// be added, deleted or updated follows the record's lock (the grid's three permissions).
#include "decl/ShortRecord.h"

#include "ui/EditableGridModel.h"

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

// The rows are the lines themselves; every edit, added and removed row runs edited.
class LineGridModel : public ui::EditableGridModel {
    Q_OBJECT
public:
    explicit LineGridModel(QVector<ShortLine>* lines, QObject* parent = nullptr);

    // Appends an empty line (the grid's new-row line); false when adding is not allowed.
    bool AddLine() { return AddRow(); }

protected:
    int storedRowCount() const override { return int(mLines->size()); }
    QVariant cell(int row, int column) const override { return mLines->at(row).value(column); }
    void setCell(int row, int column, const QVariant& value) override;
    void appendRow() override;
    void removeStoredRows(int row, int count) override { mLines->remove(row, count); }
    QVariant displayText(int column, const QVariant& value) const override { return GridDisplayText(column, value); }
    QVariant editText(int column, const QVariant& value) const override { return GridEditText(column, value); }

private:
    QVector<ShortLine>* mLines;
};

}  // namespace shortdecl
