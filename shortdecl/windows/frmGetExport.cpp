/*
 * Lets the user pick one export declaration from a list and hands back its reference number with a
 * code for how much to take over. The constructor already reads the list; finishing an edit of the
 * date reads it again, and typing in the search box moves the current row. mRows and TData1 must
 * hold the same rows in the same order, because the grid's row number serves as the index into
 * mRows. The buttons all lead to unload, and ShowModal returns mTaken, which stays empty unless
 * take filled it.
 */
#include "shortdecl/windows/frmGetExport.h"

#include "ui/ModalDialog.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "platform/Clock.h"
#include "platform/Db.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// proc("SetTdata1") yields "(Form) frmGetExport::Sub SetTdata1", the name given to Step.
QString proc(const char* name) { return QStringLiteral("(Form) frmGetExport::Sub ") + QLatin1String(name); }

platform::Connection& exportConn() { return core::ExportConn(); }

// Null gives an empty cell, and a date with a time loses the time: 5 March 2024 10:30 becomes
// "05/03/2024". A value that cannot be read as a date is shown as its own text instead of being
// dropped.
QString dateText(const QVariant& v)
{
    if (platform::IsNull(v))
        return QString();
    const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : v.toString();
}

}  // namespace

frmGetExport::frmGetExport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGetExport"));
    setWindowTitle(Caption());
    buildControls();
    Form_Load();
}

QString frmGetExport::Caption() { return QStringLiteral(u"รับข้อมูลจากโปรแกรมขาออก"); }

void frmGetExport::buildControls()
{
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    Label1 = new QLabel(QStringLiteral(u"ตั้งแต่วันที่ส่งออก"), this);
    named(Label1, "Label1");
    TDBDate1 = new QDateEdit(this);
    named(TDBDate1, "TDBDate1");
    TDBDate1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    TDBDate1->setCalendarPopup(true);
    Label2 = new QLabel(QStringLiteral(u"ค้นหาเลขที่ใบขน"), this);
    named(Label2, "Label2");
    Text1 = new QLineEdit(this);
    named(Text1, "Text1");

    // showRows appends five cells per row in a fixed order, so the column names and captions must
    // keep that number and order.
    TData1 = new QStandardItemModel(0, int(ExportPick::ColumnNames().size()), this);
    TData1->setObjectName(QStringLiteral("TData1"));
    TData1->setHorizontalHeaderLabels(ExportPick::ColumnCaptions());
    TDBGrid1 = new QTableView(this);
    named(TDBGrid1, "TDBGrid1");
    TDBGrid1->setModel(TData1);
    TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows can be highlighted, but take looks only at the current one.
    TDBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TDBGrid1->verticalHeader()->setDefaultSectionSize(22);
    TDBGrid1->horizontalHeader()->setStretchLastSection(true);

    Command1 = new QPushButton(QStringLiteral(u"รับข้อมูลเฉพาะส่วน Header"), this);
    named(Command1, "Command1");
    Command3 = new QPushButton(QStringLiteral(u"รับข้อมูลทุกรายการในใบขน"), this);
    named(Command3, "Command3");
    Command2 = new QPushButton(QStringLiteral(u"ไม่รับข้อมูล"), this);
    named(Command2, "Command2");
    for (QPushButton* b : {Command1, Command3, Command2})
        b->setAutoDefault(false);

    auto* top = new QGridLayout;
    top->addWidget(Label1, 0, 0);
    top->addWidget(TDBDate1, 0, 1);
    top->addWidget(Label2, 1, 0);
    top->addWidget(Text1, 1, 1);
    top->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command3);
    buttons->addStretch(1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(TDBGrid1, 1);
    layout->addLayout(buttons);
    resize(720, 480);

    // editingFinished comes on Enter or when the focus leaves, so the list is not queried again
    // for each digit typed.
    connect(TDBDate1, &QDateEdit::editingFinished, this, [this] {
        bool cancel = false;
        TDBDate1_Validate(cancel);
    });
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

std::optional<frmGetExport::Taken> frmGetExport::ShowModal()
{
    // A second call after closing shows nothing and returns the same answer again.
    if (!mUnloaded)
        ui::ExecDialog(*this);
    return mTaken;
}

void frmGetExport::Form_Load()
{
    // Setting the start date sends no signals; the list is read once, by the call below.
    const QSignalBlocker block(TDBDate1);
    TDBDate1->setDate(ExportPick::DefaultFromDate(platform::Clock::today()));
    SetTdata1();
}

void frmGetExport::SetTdata1()
{
    QVector<ExportPick::ListRow> rows;
    // A list that cannot be read is reported and stays empty.
    Step(proc("SetTdata1"), 10000,
         [&] { rows = ExportPick::ReadList(exportConn(), ExportPick::ListSql(TDBDate1->date())); });
    // Assigned even after a failed read, so rows from the previous date do not remain under the
    // new one.
    mRows = rows;
    showRows();
}

void frmGetExport::showRows()
{
    // removeRows keeps the column captions, which clear() would remove too.
    TData1->removeRows(0, TData1->rowCount());
    for (const ExportPick::ListRow& r : mRows) {
        QList<QStandardItem*> items;
        for (const QString& text : {r.EXDECNO, r.CMCODE, r.VES_NAME, dateText(r.DEPAR_DATE), r.REFNO}) {
            auto* item = new QStandardItem(text);
            item->setEditable(false);
            items << item;
        }
        TData1->appendRow(items);
    }
    TDBGrid1->resizeColumnsToContents();
    if (!mRows.isEmpty())
        TDBGrid1->setCurrentIndex(TData1->index(0, 0));
}

void frmGetExport::TDBDate1_Validate(bool& Cancel)
{
    Q_UNUSED(Cancel);  // leaving the date box is never refused
    SetTdata1();
    // An empty list leaves nothing to search, so the box is locked until a date brings rows.
    Text1->setEnabled(!mRows.isEmpty());
}

void frmGetExport::Text1_Change()
{
    const ExportPick::SearchOutcome found = ExportPick::Search(mRows, Text1->text());
    QItemSelectionModel* sel = TDBGrid1->selectionModel();
    switch (found.kind) {
    case ExportPick::SearchOutcome::Untouched: return;
    // NoUpdate leaves the highlight as it is, but there is no current row any more: CurrentRow
    // gives -1 and the take buttons do nothing.
    case ExportPick::SearchOutcome::PastEnd: sel->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate); return;
    case ExportPick::SearchOutcome::Found: {
        // The selection call below adds to what is selected, so the old highlight has to be
        // removed by hand. After loading, row 0 is selected; a hit on row 7 deselects 0, then
        // selects 7 and makes it current. Of several highlighted rows only the first one listed is
        // released.
        const QModelIndexList selected = sel->selectedRows();
        if (!selected.isEmpty())
            sel->select(selected.first(), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        const QModelIndex index = TData1->index(found.row, 0);
        sel->setCurrentIndex(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        TDBGrid1->scrollTo(index);
        return;
    }
    }
}

int frmGetExport::CurrentRow() const
{
    const QModelIndex current = TDBGrid1->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Sets mTaken only after both tests have passed, so a refusal leaves no half-made answer behind.
// MayTake is optional: when none is set, any row with a reference is accepted.
void frmGetExport::take(qint16 answer)
{
    const std::optional<QString> refno = ExportPick::TakenRefno(mRows, CurrentRow());
    if (!refno)
        return;  // no current row, or one without a declaration number: the picker stays open
    if (MayTake && !MayTake(mRows.at(CurrentRow())))
        return;  // refused, and the user told why: the picker stays open for another
    mTaken = Taken{*refno, answer};
    unload();
}

// As the button captions say, 1 asks for the header part only and 2 for all items of the
// declaration.
void frmGetExport::Command1_Click() { take(1); }

void frmGetExport::Command3_Click() { take(2); }

// mTaken is left empty, which the caller sees as nothing taken.
void frmGetExport::Command2_Click() { unload(); }

void frmGetExport::unload()
{
    mUnloaded = true;
    // The result code is Rejected even after a successful pick, so callers must go by the value
    // from ShowModal.
    done(QDialog::Rejected);
}
