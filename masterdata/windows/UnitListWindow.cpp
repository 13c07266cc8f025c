/*
 * Edits a table of unit codes in a grid. Form_Load reads the rows into the model adodc1 and leaves
 * the grid locked; setEditing unlocks and locks it again. Cell text is converted by the model's
 * hooks on its way in, and writeEditedRows then stores the rows flagged dirty when the cursor
 * changes row, on save, on switching and on closing. A delete goes to the database first and
 * leaves the grid only after that succeeded. Database calls run inside Step, whose result tells
 * whether they went through.
 */
#include "masterdata/windows/UnitListWindow.h"
#include "ui/RecordWindowKeys.h"

#include "masterdata/windows/MasterFileWindows.h"
#include "core/MyFuncConn.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "platform/Prompter.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace masterdata {
namespace {

// The caption names what the next press does, not the present state: kSwitchOn shows while the
// grid is locked, kSwitchOff while it can be edited.
const QString kSwitchOn = QStringLiteral(u"ต้องการแก้ไข");
const QString kSwitchOff = QStringLiteral(u"ไม่ให้แก้ไข");

}  // namespace

UnitListWindow::UnitListWindow(const UnitListStore::ListKind& kind, const QString& formName, QWidget* parent)
    : QDialog(parent), mKind(kind), mFormName(formName)
{
    setObjectName(formName);
    setWindowTitle(kind.caption);
    auto button = [&](const char* name, QStyle::StandardPixmap icon, const QString& tip) {
        QPushButton* b = PictureButton(this, name, icon, tip);
        b->setFocusPolicy(Qt::StrongFocus);
        return b;
    };
    SSCommand1 = button("SSCommand1", QStyle::SP_DialogCloseButton, QStringLiteral(u"ออก"));
    SSCommand2 = button("SSCommand2", QStyle::SP_DialogSaveButton, QStringLiteral(u"บันทึก"));
    SSCommand3 = button("SSCommand3", QStyle::SP_FileIcon, QStringLiteral(u"เพิ่ม"));
    SSCommand4 = button("SSCommand4", QStyle::SP_TrashIcon, QStringLiteral(u"ลบ"));
    SSCommand5 = new QPushButton(kSwitchOn, this);
    SSCommand5->setObjectName(QStringLiteral("SSCommand5"));
    // Push buttons in a QDialog are auto-default, so without this Enter could press the switch.
    SSCommand5->setAutoDefault(false);

    adodc1 = new MasterGridModel(UnitListStore::Columns(kind), this);
    adodc1->setObjectName(QStringLiteral("adodc1"));
    adodc1->AllowDelete = false;  // rows go only through the delete command
    adodc1->cellText = [](int column, const QVariant& v) { return UnitListStore::DisplayText(column, v); };
    adodc1->cellEditText = [](int column, const QVariant& v) { return UnitListStore::EditText(column, v); };
    // The typed text is replaced by the value CellValue makes of it; text it cannot convert makes
    // the hook return false and leaves the value as it was.
    adodc1->beforeColUpdate = [](int, int column, QVariant& value, QVariantList&) {
        const std::optional<QVariant> v = UnitListStore::CellValue(column, value.toString());
        if (!v)
            return false;
        value = *v;
        return true;
    };
    TDBGrid1 = new MasterGridView(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setModel(adodc1);
    TDBGrid1->setItemDelegate(new MasterGridDelegate(TDBGrid1));
    // One width per column: the loop below indexes this array by column, so a list with more than
    // seven columns needs more entries here.
    const int widths[] = {70, 200, 200, 90, 90, 80, 50};
    for (int c = 0; c < adodc1->columnCount(); ++c)
        TDBGrid1->setColumnWidth(c, widths[c]);
    // This connection must follow setModel, which gives the view a new selection model. The first
    // selection has no valid previous row and writes nothing.
    connect(TDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                if (previous.isValid() && current.row() != previous.row())
                    writeEditedRows(sub("TDBGrid1_RowColChange"));
            });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {SSCommand1, SSCommand2, SSCommand3, SSCommand4})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(SSCommand5);
    auto* main = new QVBoxLayout(this);
    main->addLayout(buttons);
    main->addWidget(TDBGrid1, 1);
    resize(860, 560);

    connect(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });
    connect(SSCommand2, &QPushButton::clicked, this, [this] { SSCommand2_Click(); });
    connect(SSCommand3, &QPushButton::clicked, this, [this] { SSCommand3_Click(); });
    connect(SSCommand4, &QPushButton::clicked, this, [this] { SSCommand4_Click(); });
    connect(SSCommand5, &QPushButton::clicked, this, [this] { SSCommand5_Click(); });
}

// Builds the procedure text handed to Step: a form name of X and "Form_Load" give "(Form) X::Sub
// Form_Load".
QString UnitListWindow::sub(const char* name) const
{
    return QStringLiteral("(Form) ") + mFormName + QStringLiteral("::Sub ") + QLatin1String(name);
}

bool UnitListWindow::Form_Load()
{
    QString connStr;
    Step(sub("Form_Load"), 10000, [&] { connStr = MyFunc::GetConnStr3(); });
    if (connStr.isEmpty())
        return false;
    // Only a missing connection string makes Form_Load return false; when this read fails, the
    // window still opens, without rows from it.
    Step(sub("Form_Load"), 10005, [&] { adodc1->SetRows(UnitListStore::LoadRows(core::RefConn(), mKind)); });
    setEditing(false);
    return true;
}

// The open cell editor is committed first, so that its text is part of the row when the dirty rows
// are written, and the grid is locked or unlocked only after that. The close button stays enabled
// in both states.
void UnitListWindow::setEditing(bool on)
{
    TDBGrid1->CommitPending();
    writeEditedRows(sub("SSCommand5_Click"));
    adodc1->SetEditable(on, on);
    SSCommand5->setText(on ? kSwitchOff : kSwitchOn);
    for (QPushButton* b : {SSCommand2, SSCommand3, SSCommand4})
        b->setEnabled(on);
}

// The model's AllowAddNew doubles as the state of the switch; no separate flag is kept.
void UnitListWindow::SSCommand5_Click() { setEditing(!adodc1->AllowAddNew); }

void UnitListWindow::SSCommand1_Click() { close(); }

void UnitListWindow::SSCommand2_Click()
{
    TDBGrid1->CommitPending();
    // The declaration editor is refreshed only once every dirty row has been stored.
    if (!writeEditedRows(sub("SSCommand2_Click")))
        return;
    Step(sub("SSCommand2_Click"), 10010, [&] { refreshEditor(); });
}

// Goes through all rows, so a row refused earlier is tried again on each call. One failure does
// not stop the loop: with rows 2 and 5 dirty and row 2 refused, row 5 is still written and the
// result is false.
bool UnitListWindow::writeEditedRows(const QString& procText)
{
    bool allWritten = true;
    for (int i = 0; i < adodc1->rows().size(); ++i) {
        if (!adodc1->rows().at(i).dirty)
            continue;
        // StoreRow works on a copy, so a failed write leaves the grid's row and its dirty flag
        // untouched; on success the copy goes back with whatever StoreRow set in it.
        GridRow row = adodc1->rows().at(i);
        if (Step(procText, 10015, [&] { UnitListStore::StoreRow(core::RefConn(), mKind, row); }))
            adodc1->row(i) = row;
        else
            allWritten = false;
    }
    return allWritten;
}

void UnitListWindow::SSCommand3_Click()
{
    if (!adodc1->AllowAddNew)
        return;
    // The new-row line follows the last row: with 12 rows, numbered 0 to 11, it is model row 12.
    // It is looked for only while adding is allowed.
    const QModelIndex line = adodc1->index(int(adodc1->rows().size()), 0);
    TDBGrid1->setCurrentIndex(line);
    TDBGrid1->scrollTo(line);
    TDBGrid1->setFocus();
}

void UnitListWindow::SSCommand4_Click()
{
    const QModelIndex current = TDBGrid1->currentIndex();
    if (!current.isValid() || adodc1->IsNewRowLine(current.row()))
        return;  // the new-row line is no row yet
    const int answer = platform::MsgBox(QStringLiteral(u"ต้องการลบข้อมูล"),
                                        platform::mb::YesNo | platform::mb::Question | platform::mb::DefaultButton2);
    if (answer != platform::mb::Yes)
        return;
    const int row = current.row();
    // A null key marks a row the database does not hold, which is just taken out of the grid. For
    // a stored row a failed delete returns before RemoveRow, so the grid keeps showing what the
    // table still has.
    const QVariant key = adodc1->rows().at(row).key;
    if (!platform::IsNull(key)
        && !Step(sub("SSCommand4_Click"), 10020, [&] { UnitListStore::DeleteRow(core::RefConn(), mKind, key); }))
        return;
    adodc1->RemoveRow(row);
}

void UnitListWindow::closeEvent(QCloseEvent* event)
{
    // Edits still pending in the grid go to the table as the grid leaves them.
    TDBGrid1->CommitPending();
    // The result is not used here: a refused row is reported but does not hold the window open.
    writeEditedRows(sub("SSCommand1_Click"));
    QDialog::closeEvent(event);
}

void UnitListWindow::keyPressEvent(QKeyEvent* event)
{
    if (!ui::HandleRecordWindowKey(event, {}))
        QDialog::keyPressEvent(event);
}

}  // namespace masterdata
