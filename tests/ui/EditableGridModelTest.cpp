// The shared editable grid model: permissions, read-only columns, the before-update check, the
// new-row line and the edited notification.
#include "ui/EditableGridModel.h"

#include <gtest/gtest.h>

namespace {

// Keeps its cells in a vector that the test owns, so what the model wrote can be checked there
// without asking the model. Columns A and B differ, apart from their titles, in the first flag,
// and B is the one expected to be right-aligned.
class Grid : public ui::EditableGridModel {
public:
    explicit Grid(QVector<QVector<QVariant>>* rows)
        : ui::EditableGridModel({{QStringLiteral("A"), false, false}, {QStringLiteral("B"), true, false}}), mRows(rows)
    {
    }

protected:
    int storedRowCount() const override { return int(mRows->size()); }
    // The row must be a stored one, since at() takes no index past the end; a column past the end
    // yields an invalid QVariant.
    QVariant cell(int row, int column) const override { return mRows->at(row).value(column); }
    void setCell(int row, int column, const QVariant& value) override { (*mRows)[row][column] = value; }
    // The new row gets two empty values, one per column, because setCell indexes into the row
    // without growing it.
    void appendRow() override { mRows->append(QVector<QVariant>(2)); }
    void removeStoredRows(int row, int count) override { mRows->remove(row, count); }

private:
    // Not owned; the vector must outlive the grid.
    QVector<QVector<QVariant>>* mRows;
};

TEST(EditableGridModel, ChecksPermissionsAndReadOnlyColumns)
{
    QVector<QVector<QVariant>> rows{{QStringLiteral("x"), 1}};
    Grid grid(&rows);
    int edits = 0;
    grid.edited = [&] { ++edits; };
    // The value comes by reference: returning false refuses the edit, and a change made here is
    // what gets stored.
    grid.beforeColUpdate = [](int, int column, QVariant& value) {
        if (value.toString() == QLatin1String("no"))
            return false;
        if (column == 0)
            value = value.toString().toUpper();
        return true;
    };
    EXPECT_EQ(grid.headerData(1, Qt::Horizontal).toString(), QStringLiteral("B"));
    EXPECT_EQ(grid.data(grid.index(0, 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_TRUE(grid.setData(grid.index(0, 0), QStringLiteral("abc")));
    EXPECT_EQ(rows[0][0], QVariant(QStringLiteral("ABC"))) << "the check changed the value";
    EXPECT_FALSE(grid.setData(grid.index(0, 0), QStringLiteral("no")));
    EXPECT_EQ(rows[0][0], QVariant(QStringLiteral("ABC"))) << "a refused edit keeps the cell";
    EXPECT_EQ(edits, 1);

    grid.SetColumnReadOnly(0, true);
    EXPECT_FALSE(grid.flags(grid.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.setData(grid.index(0, 0), QStringLiteral("y")));
    EXPECT_TRUE(grid.flags(grid.index(0, 1)) & Qt::ItemIsEditable);
    grid.SetColumnReadOnly(0, false);

    grid.SetPermissions(false);
    EXPECT_FALSE(grid.setData(grid.index(0, 1), 5));
    EXPECT_FALSE(grid.AddRow());
    EXPECT_FALSE(grid.removeRows(0, 1));
    EXPECT_EQ(rows.size(), 1);
}

TEST(EditableGridModel, NewRowLineAddsARowWhenTypedIn)
{
    QVector<QVector<QVariant>> rows;
    Grid grid(&rows);
    grid.SetNewRowLine(true);
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_TRUE(grid.IsNewRowLine(0));
    EXPECT_EQ(grid.headerData(0, Qt::Vertical).toString(), QStringLiteral("*"));
    // Row 0 is not in the vector yet: typing in it appends a stored row, which then receives the
    // 7. The new-row line moves down to row 1, so the count becomes 2 and row 0 is headed 1
    // instead of *.
    EXPECT_TRUE(grid.setData(grid.index(0, 1), 7));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][1], QVariant(7));
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));

    int edits = 0;
    grid.edited = [&] { ++edits; };
    EXPECT_TRUE(grid.removeRows(0, 1));
    EXPECT_EQ(edits, 0) << "row changes are no edits unless asked for";
    grid.SetRowChangesAreEdits(true);
    EXPECT_TRUE(grid.AddRow());
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(rows.size(), 1);
}

}  // namespace
