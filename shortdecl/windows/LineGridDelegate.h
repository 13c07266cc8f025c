#pragma once
// Cell editing of the editor's line grid: the editor of each column (digits only in the line
// number column, numbers in the number columns, a drop-down list of codes in the unit columns),
// goods and package unit codes turned to capitals as they are typed, and the button of the line
// number column. The check of an edited cell runs in the grid's model when the edit is stored.
#include <QList>
#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>

namespace shortdecl {

class LineGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit LineGridDelegate(QObject* parent = nullptr);

    // The rows (code, name) of a unit column's list: goods units for columns 4 and 6, package
    // units for column 8. Asked each time a list opens. Column 10 lists KGM, TNE, GRM, CTM.
    std::function<QList<QStringList>(int column)> listRows;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // Where a cell of a column with a button draws it (column 0 only); an empty rectangle for the
    // other columns.
    static QRect ButtonRect(const QRect& cell, int column);

signals:
    // The button of a column was clicked (column 0 only).
    void buttonClicked(int column);
    // The text of the cell being edited changed while the user typed.
    void textChanged();
    // A key was released in the cell being edited.
    void keyReleased();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace shortdecl
