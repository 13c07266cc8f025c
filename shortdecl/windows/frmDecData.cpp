/*
 * Edits the items of one export declaration in a grid and saves them as a whole. The constructor
 * builds the controls and loads the unit lists, but the items are read at the first show, so mRef,
 * mDecno and mViewOnly must be set between construction and ShowModal, as Open does. The grid
 * model works directly on mItems, so Rebind has to follow when loading or saving replaces that
 * array. Cell edits pass through TDBGrid1_BeforeColUpdate, which checks unit codes and raises
 * mChanged; the Close button asks about saving when that flag is up.
 */
#include "shortdecl/windows/frmDecData.h"

#include "ui/ModalDialog.h"
#include "core/MyFuncConn.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "platform/Db.h"
#include "platform/Prompter.h"
#include "shortdecl/windows/DecDataGrid.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace DecDataStore;
namespace mb = platform::mb;

namespace {

// Gives the procedure name that goes with a Step call: proc("GetData") yields "(Form)
// frmDecData::Sub GetData".
QString proc(const char* name) { return QStringLiteral("(Form) frmDecData::Sub ") + QLatin1String(name); }

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

frmDecData::frmDecData(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDecData"));
    setWindowTitle(Caption());
    buildControls();
    // mRef is still empty at this point, so nothing that depends on the declaration may be loaded
    // from here.
    Form_Load();
}

frmDecData::~frmDecData() = default;

QString frmDecData::Caption() { return QStringLiteral(u"ข้อมูลใบขนขาออก"); }

void frmDecData::Open(const QString& ref, const QString& decno, QWidget* parent, bool viewOnly)
{
    frmDecData window(parent);
    window.mRef = ref;
    window.mDecno = decno;
    window.mViewOnly = viewOnly;
    window.ShowModal();
}

void frmDecData::buildControls()
{
    auto named = [](QWidget* w, const char* name) { w->setObjectName(QLatin1String(name)); };
    Label4 = new QLabel(QStringLiteral(u"ข้อมูลใบขนขาออกที่สำแดง"), this);
    named(Label4, "Label4");
    Label1 = new QLabel(QStringLiteral(u"ใบขนสินค้าขาออกเลขที่"), this);
    named(Label1, "Label1");
    Label2 = new QLabel(this);
    named(Label2, "Label2");
    Label3 = new QLabel(QStringLiteral("Ref.no."), this);
    named(Label3, "Label3");
    Text1 = new QLineEdit(this);
    named(Text1, "Text1");

    TDBDropDown1 = new QStandardItemModel(0, 2, this);
    TDBDropDown1->setObjectName(QStringLiteral("TDBDropDown1"));
    TDBDropDown2 = new QStandardItemModel(0, 2, this);
    TDBDropDown2->setObjectName(QStringLiteral("TDBDropDown2"));

    // The model keeps the address of mItems, so the array may be given new contents but must
    // remain this same member.
    gridModel = new shortdecl::DecDataModel(&mItems, this);
    // Returning false refuses the edit. value is passed by reference, so the handler can also
    // replace what the user typed.
    gridModel->beforeColUpdate = [this](int, int column, QVariant& value) {
        bool cancel = false;
        TDBGrid1_BeforeColUpdate(column, value, cancel);
        return !cancel;
    };
    TDBGrid1 = new QTableView(this);
    named(TDBGrid1, "TDBGrid1");
    TDBGrid1->setModel(gridModel);
    // A view does not own its delegate; the grid is given as parent so that the two are deleted
    // together.
    TDBGrid1->setItemDelegate(new shortdecl::DecUnitDelegate(TDBDropDown1, TDBDropDown2, TDBGrid1));
    TDBGrid1->verticalHeader()->setDefaultSectionSize(22);
    TDBGrid1->installEventFilter(this);

    SSCommand1 = new QPushButton(QStringLiteral("Close"), this);
    named(SSCommand1, "SSCommand1");
    SSCommand2 = new QPushButton(QStringLiteral("Save"), this);
    named(SSCommand2, "SSCommand2");
    for (QPushButton* b : {SSCommand1, SSCommand2}) {
        b->setAutoDefault(false);
        // The filter turns Enter on a button into a move to the next control, as it does in Text1.
        b->installEventFilter(this);
    }
    Text1->installEventFilter(this);

    auto* head = new QHBoxLayout;
    head->addWidget(Label1);
    head->addWidget(Label2, 1);
    head->addWidget(Label3);
    head->addWidget(Text1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(SSCommand2);
    buttons->addWidget(SSCommand1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label4);
    layout->addLayout(head);
    layout->addWidget(TDBGrid1, 1);
    layout->addLayout(buttons);
    resize(1000, 480);

    connect(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });
    connect(SSCommand2, &QPushButton::clicked, this, [this] { SSCommand2_Click(); });
}

// ------------------------------------------------------------------------------ loading

void frmDecData::Form_Load()
{
    mChanged = false;
    mShown = false;
    mGridFocus = false;
    SetAdodc1();
    SetAdodc2();
}

// onError lets the two lists share this code and still report under their own names. The statement
// is run before the first row is appended, so a failed read leaves the list empty.
void frmDecData::fillList(QStandardItemModel* list, const QString& sql, void (frmDecData::*onError)(const QString&))
{
    list->removeRows(0, list->rowCount());
    try {
        for (const QStringList& row : ReadUnitList(core::RefConn(), sql))
            list->appendRow({new QStandardItem(row.value(0)), new QStandardItem(row.value(1))});
    } catch (const platform::Error& e) {
        (this->*onError)(e.description());
    }
}

void frmDecData::SetAdodc1()
{
    // Kept in a member because adodc1_Error shows the statement in its message; it must be set
    // before fillList runs.
    mListSql1 = GoodsUnitListSql();
    fillList(TDBDropDown1, mListSql1, &frmDecData::adodc1_Error);
}

void frmDecData::SetAdodc2()
{
    mListSql2 = PackageUnitListSql();
    fillList(TDBDropDown2, mListSql2, &frmDecData::adodc2_Error);
}

void frmDecData::adodc1_Error(const QString& description)
{
    platform::MsgBox(QStringLiteral("Error : ADODC1 ") + description + kCrLf
                         + platform::MaskPassword(MyFunc::GetConnStr3()) + kCrLf + mListSql1,
                     mb::OKOnly);
}

void frmDecData::adodc2_Error(const QString& description)
{
    platform::MsgBox(QStringLiteral("Error : ADODC2") + description + kCrLf
                         + platform::MaskPassword(MyFunc::GetConnStr3()) + kCrLf + mListSql2,
                     mb::OKOnly);
}

void frmDecData::Form_Activate()
{
    // showEvent calls this at each show. Without the test, a second show would read the items
    // again over the user's edits.
    if (mShown)
        return;
    Label2->setText(mDecno);
    Text1->setText(mRef);
    // Without a reference there is nothing to read, and the box stays open for typing one. With a
    // reference the box is locked, so the items cannot be moved to another declaration by retyping
    // it.
    if (mRef.isEmpty()) {
        mItems.clear();
        gridModel->Rebind();
        Text1->setEnabled(true);
    } else {
        GetData();
        Text1->setEnabled(false);
    }
    // Comes last because the branch above may have enabled Text1.
    if (mViewOnly) {
        Text1->setEnabled(false);
        setReadOnly(true);
    }
    mShown = true;
}

void frmDecData::GetData()
{
    QVector<DecRow> rows;
    Step(proc("GetData"), 10000, [&] { rows = LoadItems(core::ExportConn(), mRef); });
    // After a failed load rows is still empty, so the grid shows no items rather than earlier
    // ones.
    mItems = rows;
    gridModel->Rebind();
    TDBGrid1->resizeColumnsToContents();
    bool readOnly = false;
    Step(proc("GetData"), 10005, [&] { readOnly = IsReadOnly(core::ExportConn(), mRef); });
    // The window is only ever locked here, never unlocked.
    if (readOnly)
        setReadOnly(true);
}

// Keeps the flag, the model's permissions and the Save button in step. Text1 is not touched;
// Form_Activate handles it.
void frmDecData::setReadOnly(bool readOnly)
{
    mReadOnly = readOnly;
    gridModel->SetPermissions(!readOnly);
    SSCommand2->setEnabled(!readOnly);
}

// ------------------------------------------------------------------------------ the grid

void frmDecData::TDBGrid1_BeforeColUpdate(int ColIndex, QVariant& value, bool& Cancel)
{
    // An empty table name means the column holds no unit code, and the value is taken as typed.
    const QString table = UnitTable(ColIndex);
    if (!table.isEmpty()) {
        std::optional<QString> code;
        if (!Step(proc("TDBGrid1_BeforeColUpdate"), 10010,
                  [&] { code = FindUnit(core::RefConn(), table, value.toString()); })) {
            Cancel = true;  // an unchecked code is not taken
            return;
        }
        if (!code) {
            platform::MsgBox(UnitNotFoundText(ColIndex), mb::OKOnly);
            Cancel = true;
            return;
        }
        // The grid receives the code returned by the lookup, not the user's spelling.
        value = *code;
    }
    // Reached by accepted edits only; a refused one returns earlier and does not mark the window
    // as changed.
    mChanged = true;
}

// Form_KeyPress reads this flag and leaves Enter alone while the grid has the focus.
void frmDecData::TDBGrid1_GotFocus() { mGridFocus = true; }

void frmDecData::TDBGrid1_LostFocus() { mGridFocus = false; }

void frmDecData::commitGridEdit()
{
    // Moving the current cell away commits an open cell editor into the array.
    const QModelIndex current = TDBGrid1->currentIndex();
    if (current.isValid()) {
        TDBGrid1->setCurrentIndex(QModelIndex());
        // The row is limited to what the model holds after the commit: if row 5 was current and
        // five rows remain, row 4 becomes current.
        TDBGrid1->setCurrentIndex(gridModel->index(qMin(current.row(), gridModel->rowCount() - 1), current.column()));
    }
}

void frmDecData::removeSelectedRows()
{
    QList<int> rows;
    for (const QModelIndex& index : TDBGrid1->selectionModel()->selectedRows())
        if (index.row() < mItems.size())
            rows << index.row();
    // Highest row first, so that a removal does not shift the rows still to go. Removing 1 and
    // then 3 in rising order would take the row that was originally 4.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows)
        gridModel->removeRows(row, 1);
}

bool frmDecData::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TDBGrid1) {
        if (event->type() == QEvent::FocusIn)
            TDBGrid1_GotFocus();
        else if (event->type() == QEvent::FocusOut)
            TDBGrid1_LostFocus();
        else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete
                 && gridModel->AllowDelete) {
            // Keys reach the view itself only while no cell editor is open.
            removeSelectedRows();
            // The key is used up, so the table view does not handle Delete as well.
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && Form_KeyPress(13))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool frmDecData::Form_KeyPress(int KeyAscii)
{
    if (KeyAscii != 13 || mGridFocus)
        return false;
    focusNextChild();
    return true;
}

// ------------------------------------------------------------------------------ saving and closing

SaveResult frmDecData::SaveRecord()
{
    // Must come before the sheet is built, or text in an open cell editor would be missing from
    // the save.
    commitGridEdit();
    // Save works on a copy. Its reference and rows are taken back only after SaveResult::Saved, so
    // any other result leaves mRef, mItems and mChanged as they were.
    Sheet sheet{mRef, Text1->text(), mDecno, mItems};
    const SaveResult result = Save(core::ExportConn(), sheet, QStringLiteral("(Form) frmDecData::Sub SaveRecord"));
    if (result != SaveResult::Saved)
        return result;
    mRef = sheet.mRef;
    mItems = sheet.rows;
    gridModel->Rebind();
    // From now on the window belongs to the saved reference, so later saves go to the same
    // declaration.
    Text1->setEnabled(false);
    mChanged = false;
    return result;
}

void frmDecData::SSCommand2_Click() { SaveRecord(); }

void frmDecData::SSCommand1_Click()
{
    if (mChanged && platform::MsgBox(AskSaveText(), mb::YesNo) == mb::Yes) {
        // Only SaveResult::Failed stops the closing; with any other result the window goes on to
        // unload.
        if (SaveRecord() == SaveResult::Failed)
            return;  // the edits stay on screen
    }
    unload();
}

void frmDecData::Form_Unload() { mItems.clear(); }

void frmDecData::unload()
{
    mUnloaded = true;
    Form_Unload();
    done(QDialog::Rejected);
}

void frmDecData::ShowModal()
{
    // A window that has been closed is not shown again, because its items may already be cleared.
    if (!mUnloaded)
        ui::ExecDialog(*this);
}

void frmDecData::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

void frmDecData::closeEvent(QCloseEvent* event)
{
    // The title bar's close button arrives here without passing through unload, so the flag has to
    // be set here too.
    mUnloaded = true;
    QDialog::closeEvent(event);
}
