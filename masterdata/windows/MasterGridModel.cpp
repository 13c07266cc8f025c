/*
 * Keeps the master-file rows in memory and takes cell edits from the view through the checks into
 * them. The delegate hands an editor's text to setData, which leads to SetCell; there the window's
 * callbacks may refuse or alter it before the row is stored and marked dirty. The outcome stays in
 * mLastRefused, which CommitPending reads straight after committing, since the commit itself
 * returns nothing.
 */
#include "masterdata/windows/MasterGridModel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

namespace masterdata {

namespace {

QVector<ui::GridColumn> SharedColumns(const QVector<GridColumn>& columns)
{
    QVector<ui::GridColumn> shared;
    for (const GridColumn& c : columns)
        shared.append({c.caption, false, !c.editable});
    return shared;
}

}  // namespace

// The base is built before mColumns, so SharedColumns reads the columns before they are moved
// away.
MasterGridModel::MasterGridModel(QVector<GridColumn> columns, QObject* parent)
    : ui::EditableGridModel(SharedColumns(columns), parent), mColumns(std::move(columns))
{
    SetNewRowLine(true);
    SetRowChangesAreEdits(true);
    // Looks up changed at call time, so a window may set it after construction.
    edited = [this] {
        if (changed)
            changed();
    };
}

QVariant MasterGridModel::displayText(int column, const QVariant& value) const
{
    return cellText ? cellText(column, value) : value.toString();
}

// Falls back from cellEditText to cellText and then to the plain value.
QVariant MasterGridModel::editText(int column, const QVariant& value) const
{
    return cellEditText ? cellEditText(column, value) : displayText(column, value);
}

QVariant MasterGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return IsNewRowLine(section) ? QVariant(QStringLiteral("*")) : QVariant(QString());
    return ui::EditableGridModel::headerData(section, orientation, role);
}

bool MasterGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    return SetCell(index.row(), index.column(), value);
}

// Writes without the checks or a signal; the row and column must be valid.
void MasterGridModel::setCell(int row, int column, const QVariant& value)
{
    mRows[row].values[column] = value;
    mRows[row].dirty = true;
}

// Works on a copy of the row, so a refusal leaves the stored row untouched even if beforeColUpdate
// altered other cells.
bool MasterGridModel::SetCell(int row, int column, const QVariant& value)
{
    // Only a refusal by a callback sets this; a read-only column or a missing permission returns
    // false and leaves it false.
    mLastRefused = false;
    const bool newLine = IsNewRowLine(row);
    if (column < 0 || column >= mColumns.size() || !mColumns.at(column).editable)
        return false;
    if (newLine ? !AllowAddNew : (row < 0 || row >= mRows.size() || !AllowUpdate))
        return false;
    QVariantList values = newLine ? QVariantList(mColumns.size()) : mRows.at(row).values;
    QVariant v = value;
    if (newLine && v.toString().isEmpty())
        return false;  // nothing typed on the new-row line adds nothing
    // Compares with the edit text, not the raw value: a cell whose editor starts with "1.50" and
    // still holds "1.50" is neither checked nor marked dirty.
    if (!newLine && v.toString() == data(index(row, column), Qt::EditRole).toString())
        return true;  // an editor left unchanged is no edit
    if (beforeColUpdate && !beforeColUpdate(row, column, v, values)) {
        mLastRefused = true;
        return false;
    }
    values[column] = v;
    if (newLine) {
        if (beforeUpdate && !beforeUpdate(values)) {
            mLastRefused = true;
            return false;
        }
        // With two stored rows the new-row line is row 2. Row 3 is announced as inserted, so the
        // cell being typed in keeps its index and row 2 becomes the stored row.
        beginInsertRows(QModelIndex(), row + 1, row + 1);  // the new-row line moves down one
        mRows.append({values, QVariant(), true});
        endInsertRows();
        emit dataChanged(index(row, 0), index(row, int(mColumns.size()) - 1));
        emit headerDataChanged(Qt::Vertical, row, row + 1);
    } else {
        mRows[row].values = values;
        mRows[row].dirty = true;
        // The whole row is repainted because beforeColUpdate may have changed other cells.
        emit dataChanged(index(row, 0), index(row, int(mColumns.size()) - 1));
    }
    if (changed)
        changed();
    return true;
}

// Does not call changed, so the caller handles what follows; the new-row line is out of range here
// and is ignored.
void MasterGridModel::RemoveRow(int row)
{
    if (row < 0 || row >= mRows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    mRows.remove(row);
    endRemoveRows();
}

void MasterGridModel::SetEditable(bool addNew, bool update)
{
    // The new-row line changes the row count, hence a reset, which also drops a view's current
    // cell and open editor.
    beginResetModel();
    AllowAddNew = addNew;
    AllowUpdate = update;
    endResetModel();
}

void MasterGridModel::SetRows(QVector<GridRow> rows)
{
    mRows = std::move(rows);
    Rebind();
}

// ------------------------------------------------------------------ view

MasterGridView::MasterGridView(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    horizontalHeader()->setHighlightSections(false);
}

// With no open editor there is nothing to refuse, so the result is true. A refused text is lost,
// because the editor closes either way and the cell keeps its old value.
bool MasterGridView::CommitPending()
{
    if (state() != QAbstractItemView::EditingState)
        return true;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor)
        return true;
    auto* model = qobject_cast<MasterGridModel*>(this->model());
    commitData(editor);
    const bool refused = model && model->LastRefused();
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return !refused;
}

void MasterGridView::keyPressEvent(QKeyEvent* event)
{
    // While a cell is being edited, Delete belongs to the text. Otherwise the key is used up here
    // even when the model removes nothing.
    if (event->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
        const QModelIndex current = currentIndex();
        if (current.isValid() && model())
            model()->removeRows(current.row(), 1);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// ------------------------------------------------------------------ delegate

QWidget* MasterGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const MasterGridModel*>(index.model());
    // A length of 0, also used for a foreign model, means no input limit.
    const int maxLength = model ? model->columns().value(index.column()).maxLength : 0;
    if (index.column() == mColumn && mList) {
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setModel(mList);
        auto* view = new QTableView(box);
        view->verticalHeader()->hide();
        view->horizontalHeader()->setStretchLastSection(true);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        box->setView(view);
        if (maxLength > 0)
            box->lineEdit()->setMaxLength(maxLength);
        return box;
    }
    auto* edit = new QLineEdit(parent);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

void MasterGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // Clearing the index first lets the editor show a code that the list does not contain.
        box->setCurrentIndex(-1);
        box->setEditText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(text);
    }
}

// Passes on the text as typed, whether or not it is in the list. The result of setData is dropped
// here; a refusal shows in LastRefused.
void MasterGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    QString text;
    if (auto* box = qobject_cast<QComboBox*>(editor))
        text = box->currentText();
    else if (auto* edit = qobject_cast<QLineEdit*>(editor))
        text = edit->text();
    model->setData(index, text, Qt::EditRole);
}

}  // namespace masterdata
