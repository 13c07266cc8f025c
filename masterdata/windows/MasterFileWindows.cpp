/*
 * Builds the widgets the master-file windows have in common and asks their question about unsaved
 * changes. A code combo is made empty by CodeCombo, which gives it a standard item model, and is
 * filled later, as often as needed, by FillCodeCombo, which relies on that model type.
 */
#include "masterdata/windows/MasterFileWindows.h"

#include "masterdata/frmCompanyStore.h"
#include "core/modAutoErrHandler.h"
#include "ui/MFormDeluxe.h"
#include "ui/Module1.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace masterdata {

void ShowOnTop(QWidget* window)
{
    // Null arrives here when SingleInstance could not load its window.
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

QPushButton* PictureButton(QWidget* owner, const char* name, QStyle::StandardPixmap icon, const QString& tip)
{
    auto* b = new QPushButton(owner);
    b->setObjectName(QLatin1String(name));
    b->setIcon(owner->style()->standardIcon(icon));
    b->setIconSize(QSize(24, 24));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QComboBox* CodeCombo(QWidget* parent, const char* name, const QStringList& headers)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // An editable combo completes typed text by default; without this a partly typed code could
    // turn into another one.
    box->setCompleter(nullptr);
    auto* model = new QStandardItemModel(0, int(headers.size()), box);
    model->setHorizontalHeaderLabels(headers);
    box->setModel(model);
    auto* view = new QTableView(box);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setShowGrid(false);
    box->setView(view);
    box->setCurrentIndex(-1);
    return box;
}

void FillCodeCombo(QComboBox* box, const QVector<QStringList>& rows)
{
    auto* model = static_cast<QStandardItemModel*>(box->model());
    const QString text = box->currentText();
    // Listeners on the combo must not take the refill for a choice by the user.
    const QSignalBlocker block(box);
    model->removeRows(0, model->rowCount());
    for (const QStringList& r : rows) {
        QList<QStandardItem*> items;
        for (const QString& cell : r)
            items << new QStandardItem(cell);
        model->appendRow(items);
    }
    // Appending to an empty combo can make its first row current, and clearing the index also
    // clears the text. So the index goes first and the saved text comes back last, even when no
    // row holds it.
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

int AskSaveBox(QWidget& over, const QString& title, bool withBackToWork, const QString& procText)
{
    int answer = -1;
    const bool shown = Step(procText, 10900, [&] {
        MFormDeluxe box(&over);
        const std::array<int, 2> at = Module1::CentreOver(over);
        answer = Module1::MBox(box, CompanyStore::AskSaveText(), QStringLiteral(u"ต้องการบันทึกข้อมูล"),
                               QStringLiteral(u"ไม่ต้องการบันทึกข้อมูล"),
                               withBackToWork ? QStringLiteral(u"กลับไปทำงานต่อ") : QString(), 5, title, 625, 192, 0,
                               QStringLiteral("MS Sans Serif"), QStringLiteral("MS Sans Serif"), at[0], at[1]);
    });
    // An answer counts only when the whole step succeeded; a failure gives -1, the same as no
    // choice.
    return shown ? answer : -1;
}

}  // namespace masterdata
