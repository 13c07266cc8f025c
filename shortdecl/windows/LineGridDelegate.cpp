#include "shortdecl/windows/LineGridDelegate.h"

#include "shortdecl/CellChecks.h"
#include "shortdecl/LinePick.h"
#include "decl/ShortRecord.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTableView>
#include <QValidator>

namespace shortdecl {
namespace {

bool hasList(int column) { return column == kQtyU || column == kDeclQtyU || column == kUnitPack || column == kWeightU; }

QLineEdit* lineEditOf(QWidget* editor)
{
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(editor);
}

}  // namespace

LineGridDelegate::LineGridDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QRect LineGridDelegate::ButtonRect(const QRect& cell, int column)
{
    if (column != kDecline)
        return QRect();
    const int w = qMin(cell.height(), cell.width() / 2);
    return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
}

QWidget* LineGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const int column = index.column();
    QLineEdit* edit = nullptr;
    QWidget* editor = nullptr;
    if (hasList(column)) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        QList<QStringList> rows;
        if (column == kWeightU) {
            for (const QString& u : CellChecks::WeightUnits())
                rows.append({u});
        } else if (listRows) {
            rows = listRows(column);
        }
        auto* model = new QStandardItemModel(0, column == kWeightU ? 1 : 2, combo);
        if (column != kWeightU)
            model->setHorizontalHeaderLabels({QStringLiteral(u"รหัส"), QStringLiteral(u"รายละเอียด")});
        for (const QStringList& r : rows) {
            QList<QStandardItem*> items;
            for (int c = 0; c < model->columnCount(); ++c)
                items.append(new QStandardItem(r.value(c)));
            model->appendRow(items);
        }
        combo->setModel(model);
        auto* view = new QTableView(combo);
        view->verticalHeader()->hide();
        view->horizontalHeader()->setVisible(column != kWeightU);
        view->horizontalHeader()->setStretchLastSection(true);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        combo->setView(view);
        edit = combo->lineEdit();
        editor = combo;
    } else {
        edit = new QLineEdit(parent);
        editor = edit;
        const QString pattern = CellChecks::InputPattern(column);
        if (!pattern.isEmpty())
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    }
    editor->setObjectName(QStringLiteral("TDBGrid1Editor"));
    if (LinePick::UpperCasedColumn(column)) {
        connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
            const QString upper = text.toUpper();
            if (upper != text) {
                const int pos = edit->cursorPosition();
                edit->setText(upper);
                edit->setCursorPosition(pos);
            }
        });
    }
    connect(edit, &QLineEdit::textEdited, this, &LineGridDelegate::textChanged);
    edit->installEventFilter(const_cast<LineGridDelegate*>(this));
    return editor;
}

void LineGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(text);
    }
}

void LineGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    QLineEdit* edit = lineEditOf(editor);
    if (!edit)
        return;
    // Only an edited text is checked and stored, as the grid raises its check only then.
    if (edit->text() == index.data(Qt::EditRole).toString())
        return;
    // Number columns store the number the text stands for; a text that is none is left to the check.
    const std::optional<QVariant> value = CellChecks::TypedValue(index.column(), edit->text());
    model->setData(index, value ? *value : QVariant(edit->text()), Qt::EditRole);
}

void LineGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect button = ButtonRect(option.rect, index.column());
    if (button.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem text = option;
    text.rect.setRight(button.left() - 1);
    QStyledItemDelegate::paint(painter, text, index);
    QStyleOptionButton b;
    b.rect = button;
    b.text = QStringLiteral("...");
    b.state = QStyle::State_Enabled | QStyle::State_Raised;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &b, painter, widget);
}

bool LineGridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QRect button = ButtonRect(option.rect, index.column());
        if (mouse->button() == Qt::LeftButton && button.contains(mouse->position().toPoint())) {
            emit buttonClicked(index.column());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool LineGridDelegate::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::KeyRelease)
        emit keyReleased();
    // The text field inside a list editor is watched for its keys only; the list editor itself
    // gets the grid's own editing keys.
    if (edit && qobject_cast<QComboBox*>(edit->parentWidget()))
        return false;
    // Enter ends the edit here and now, and goes no further. Left to the base class, the edit would
    // be stored and the editor closed later, from the event queue, while the key went on to the
    // editor window, whose Enter moves the focus to the next field: leaving the cell already
    // stored and closed the editor, and the late store and close then reached an editor the grid
    // no longer had.
    auto* editor = qobject_cast<QWidget*>(watched);
    if (editor && (edit || qobject_cast<QComboBox*>(editor)) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            auto* combo = qobject_cast<QComboBox*>(editor);
            if (combo && combo->view() && combo->view()->isVisible())
                return false;  // Enter picks from the open list
            if (edit && !edit->hasAcceptableInput()) {
                // As the base class does: a text its pattern does not take yet is fixed up first,
                // and the edit stays open while it still is not taken.
                if (const QValidator* validator = edit->validator()) {
                    QString text = edit->text();
                    validator->fixup(text);
                    edit->setText(text);
                }
                if (!edit->hasAcceptableInput())
                    return true;
            }
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

}  // namespace shortdecl
