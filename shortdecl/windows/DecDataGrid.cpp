/*
 * Adapts a caller-owned array of declaration rows to an editable grid and gives its unit columns
 * combo box editors. The model holds only a pointer to the rows, so they must outlive it. The
 * delegate loads an editor from the cell's edit text and passes changed text to the model's
 * setData; fromEdit defines how typed text becomes a stored value.
 */
#include "shortdecl/windows/DecDataGrid.h"

#include "core/MyFuncSql.h"
#include "platform/Db.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>

namespace shortdecl {

using namespace DecDataStore;

namespace {
QVector<ui::GridColumn> decColumns()
{
    QVector<ui::GridColumn> columns;
    for (int c = 0; c < kColumnCount; ++c)
        columns.append({Caption(c), IsNumberColumn(c), false});
    return columns;
}
}  // namespace

DecDataModel::DecDataModel(QVector<DecRow>* rows, QObject* parent)
    : ui::EditableGridModel(decColumns(), parent), mRows(rows)
{
    SetNewRowLine(true);
}

QVariant DecDataModel::displayText(int column, const QVariant& value) const { return DisplayText(column, value); }

// The same for each column: editing starts from the stored value's plain text, not from its
// DisplayText form.
QVariant DecDataModel::editText(int, const QVariant& value) const { return MyFunc::dfStr(value); }

std::optional<QVariant> DecDataModel::fromEdit(int column, const QVariant& typed) const
{
    // Only a number column can yield no value here; a text column keeps "12" as a string.
    if (IsNumberColumn(column))
        return NumberFromText(MyFunc::dfStr(typed));  // blank text is empty, other text a number
    return QVariant(MyFunc::dfStr(typed));
}

// For kItem the row must be a valid index into mRows; for other columns the test ends before the
// lookup.
bool DecDataModel::cellEditable(int row, int column) const
{
    // The item number of a row loaded from ddec is written back under the number it was loaded with.
    return !(column == kItem && !platform::IsNull(mRows->at(row).loadedItem));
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
    // Still null after this chain for the weight column, which sends the fill below to
    // WeightUnits().
    QStandardItemModel* list = nullptr;
    if (UnitTable(column) == QLatin1String("RFUNT"))
        list = mGoodsUnits;
    else if (UnitTable(column) == QLatin1String("RFPKG"))
        list = mPackageUnits;
    else if (column != kWeightU)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    // Typed text that matches no entry stays out of the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    if (list) {
        for (int r = 0; r < list->rowCount(); ++r) {
            // Column 0 needs an item in every row; a missing or empty name leaves the code alone
            // as the label.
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
    // An unlisted code gives index -1. The edit text is set afterwards because selecting an entry
    // writes its whole label into the box.
    combo->setCurrentIndex(combo->findData(code));
    combo->setEditText(code);
}

void DecUnitDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    QString text;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // A picked label is mapped back to its code: "KGM - KILOGRAM" stores "KGM". A bare "KGM"
        // matches no such label and is taken as typed.
        const int chosen = combo->findText(combo->currentText());
        text = chosen >= 0 ? combo->itemData(chosen).toString() : combo->currentText();
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        // Read here, not by the base class, so that the unchanged test below covers plain line
        // edits too.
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
