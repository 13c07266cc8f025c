/*
 * Shows and edits rows held in memory as a Qt table, with an optional blank line at the end for
 * adding a row. A typed cell travels from the delegate's editor through setData to SetCell, where
 * the hooks can refuse it before the row changes. An accepted edit marks the row dirty and calls
 * the changed hook; nothing here writes to a database. CommitPending pushes the text of a still
 * open editor through the same path and tells whether it was refused.
 */
#include "masterdata/MasterGridModel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

namespace masterdata {

MasterGridModel::MasterGridModel(QVector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), mColumns(std::move(columns)) {}

int MasterGridModel::rowCount(const QModelIndex& parent) const
{
    // The new-row line is counted but has no entry in mRows: with 3 rows and AllowAddNew the count
    // is 4, and index 3 is the blank line.
    return parent.isValid() ? 0 : int(mRows.size()) + (AllowAddNew ? 1 : 0);
}

int MasterGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(mColumns.size());
}

QVariant MasterGridModel::data(const QModelIndex& index, int role) const
{
    // The new-row line passes the validity test but lies past the end of mRows, so it must be
    // answered before the lookup below.
    if (!index.isValid() || index.row() >= mRows.size())
        return QVariant();
    const QVariant v = mRows.at(index.row()).values.value(index.column());
    if (role == Qt::DisplayRole)
        return displayText ? displayText(index.column(), v) : v.toString();
    // Without an editText hook the editor starts with the displayed text, and without either hook
    // with the plain value.
    if (role == Qt::EditRole)
        return editText ? editText(index.column(), v) : (displayText ? displayText(index.column(), v) : v.toString());
    return QVariant();
}

QVariant MasterGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return mColumns.value(section).caption;
    return section < mRows.size() ? QVariant(QString()) : QVariant(QStringLiteral("*"));
}

Qt::ItemFlags MasterGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid() || !mColumns.value(index.column()).editable)
        return f;
    const bool allowed = IsNewRowLine(index.row()) ? AllowAddNew : AllowUpdate;
    return allowed ? f | Qt::ItemIsEditable : f;
}

bool MasterGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    return SetCell(index.row(), index.column(), value);
}

// Works on copies of the row and the value, so a refusal by either hook leaves the stored row as
// it was. A new row passes both beforeColUpdate and beforeUpdate, an existing one only
// beforeColUpdate.
bool MasterGridModel::SetCell(int row, int column, const QVariant& value)
{
    // Cleared on entry so that it speaks of this call alone. Only a hook's refusal sets it; a
    // read-only column or a blank new-row line returns false without counting as refused.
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
    // Compared as edit text, the form the editor was filled with; otherwise merely leaving a cell
    // would mark its row dirty.
    if (!newLine && v.toString() == data(index(row, column), Qt::EditRole).toString())
        return true;   // an editor left unchanged is no edit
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
        // With 3 rows the blank line is index 3. Reporting the insertion at 4 lets index 3 become
        // the stored row in place, so the index being edited stays valid, and the blank line
        // reappears at 4.
        beginInsertRows(QModelIndex(), row + 1, row + 1);  // the new-row line moves down one
        mRows.append({values, QVariant(), true});
        endInsertRows();
        // The view already knew this line as the blank one, so its cells and the star in the
        // header must be announced as changed.
        emit dataChanged(index(row, 0), index(row, int(mColumns.size()) - 1));
        emit headerDataChanged(Qt::Vertical, row, row + 1);
    } else {
        mRows[row].values = values;
        mRows[row].dirty = true;
        emit dataChanged(index(row, 0), index(row, int(mColumns.size()) - 1));
    }
    if (changed)
        changed();
    return true;
}

bool MasterGridModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // The bound is the stored rows, so the new-row line cannot be removed: with 3 rows, row 3
    // gives 3 + 1 > 3.
    if (parent.isValid() || !AllowDelete || row < 0 || count <= 0 || row + count > mRows.size())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    mRows.remove(row, count);
    endRemoveRows();
    if (changed)
        changed();
    return true;
}

// Takes a row out without asking AllowDelete and without calling the changed hook, unlike
// removeRows.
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
    // AllowAddNew alters the row count, so the view has to be reset around the change.
    beginResetModel();
    AllowAddNew = addNew;
    AllowUpdate = update;
    endResetModel();
}

void MasterGridModel::SetRows(QVector<GridRow> rows)
{
    beginResetModel();
    mRows = std::move(rows);
    endResetModel();
}

// ------------------------------------------------------------------ view

MasterGridView::MasterGridView(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    horizontalHeader()->setHighlightSections(false);
}

// True when no edit is open or the edit was not refused by a hook. The editor is closed in both
// cases.
bool MasterGridView::CommitPending()
{
    if (state() != QAbstractItemView::EditingState)
        return true;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor)
        return true;
    auto* model = qobject_cast<MasterGridModel*>(this->model());
    // Runs the delegate's setModelData and so SetCell, which sets the flag read next; reading it
    // earlier would give the result of a previous edit.
    commitData(editor);
    const bool refused = model && model->LastRefused();
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return !refused;
}

void MasterGridView::keyPressEvent(QKeyEvent* event)
{
    // While a cell is being edited, Delete belongs to the text. Otherwise it removes the current
    // row through removeRows, which applies the AllowDelete and new-row checks.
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
    const int maxLength = model ? model->columns().value(index.column()).maxLength : 0;
    if (index.column() == mColumn && mList) {
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        // Text that is not in the list may be typed, but must not be added to the shared list
        // model.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setModel(mList);
        auto* view = new QTableView(box);
        view->verticalHeader()->hide();
        view->horizontalHeader()->setStretchLastSection(true);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        box->setView(view);
        // The box has a line edit only because it was made editable above.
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
        // Drops the entry the box selected by itself. This must come before the text is set, since
        // changing the index rewrites the edit text.
        box->setCurrentIndex(-1);
        box->setEditText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(text);
    }
}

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
