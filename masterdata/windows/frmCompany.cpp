// The customer file window: building, loading, bindings, Enter, the prefix check and closing.
// The code entry, the save and delete, and the 3PL grid are in frmCompanyRecord.cpp and
// frmCompany3PL.cpp.
#include "masterdata/windows/frmCompany.h"
#include "ui/RecordWindowKeys.h"

#include "masterdata/windows/MasterFileWindows.h"
#include "masterdata/windows/MasterGridModel.h"
#include "core/MyFuncConn.h"
#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "platform/Prompter.h"
#include "ui/ModalDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace CompanyStore;

namespace {

// Becomes null by itself when the window is destroyed, which lets SingleInstance tell an open
// window from a closed one.
QPointer<frmCompany> sInstance;

QString sub(const char* name) { return QStringLiteral("(Form) frmCompany::Sub ") + QLatin1String(name); }

// Lays out the rows for FillCodeCombo in the order of the combo's headers, code and then
// description.
QVector<QStringList> codeRows(const QVector<CodeRow>& rows)
{
    QVector<QStringList> out;
    for (const CodeRow& r : rows)
        out << QStringList{r.code, r.description};
    return out;
}

}  // namespace

frmCompany::frmCompany(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCompany"));
    setWindowTitle(QStringLiteral(u"บันทึกแฟ้มบริษัทส่งออก"));
    buildControls();
}

// Both ways of showing the window go through here, so they share one instance.
frmCompany* frmCompany::Instance(QWidget* parent) { return masterdata::SingleInstance(sInstance, parent); }

void frmCompany::ShowModeless(QWidget* parent) { masterdata::ShowOnTop(Instance(parent)); }

void frmCompany::ShowModal(QWidget* parent)
{
    // Without an instance there is nothing to run, so the dialog is skipped.
    if (frmCompany* w = Instance(parent))
        ui::ExecDialog(*w);
}

// ------------------------------------------------------------------ building

void frmCompany::buildControls()
{
    LABEL1 = new QLabel(QStringLiteral(u"รหัสบริษัท"), this);
    LABEL1->setObjectName(QStringLiteral("LABEL1"));
    txtCmcode = masterdata::CodeCombo(this, "txtCmcode", {QStringLiteral(u"รหัสลูกค้า"), QStringLiteral(u"ชื่อลูกค้า")});
    // An unchecked cast that relies on CodeCombo giving the box a QStandardItemModel; the
    // completer reads the same model, so typing and the drop-down offer the same codes.
    mList = static_cast<QStandardItemModel*>(txtCmcode->model());
    auto* completer = new QCompleter(mList, txtCmcode);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    txtCmcode->setCompleter(completer);
    txtCmcode->setMinimumWidth(220);

    auto button = [&](const char* name, QStyle::StandardPixmap icon, const QString& tip) {
        return masterdata::PictureButton(this, name, icon, tip);
    };
    SSCommand1 = button("SSCommand1", QStyle::SP_DialogCloseButton, QStringLiteral(u"ออก"));
    SSCommand2 = button("SSCommand2", QStyle::SP_DialogSaveButton, QStringLiteral(u"บันทึก"));
    SSCommand3 = button("SSCommand3", QStyle::SP_DialogCancelButton, QStringLiteral(u"ยกเลิก"));
    SSCommand4 = button("SSCommand4", QStyle::SP_TrashIcon, QStringLiteral(u"ลบ"));

    SSActiveTabs1 = new QTabWidget(this);
    SSActiveTabs1->setObjectName(QStringLiteral("SSActiveTabs1"));
    // The order matters: Form_Load shows or hides the second and third tabs by their positions, 1
    // and 2.
    SSActiveTabs1->addTab(buildDetailsTab(), QStringLiteral(u"รายละเอียด"));
    SSActiveTabs1->addTab(buildSendTab(), QStringLiteral(u"กำหนดการส่งข้อมูล XML , PDF"));
    SSActiveTabs1->addTab(build3PLTab(), QStringLiteral("3PL"));

    // The buttons and the code on one row: the window stays within a 1024x768 screen with its
    // title bar.
    auto* top = new QHBoxLayout;
    for (QPushButton* b : {SSCommand1, SSCommand2, SSCommand3, SSCommand4})
        top->addWidget(b);
    top->addSpacing(24);
    top->addWidget(LABEL1);
    top->addWidget(txtCmcode);
    top->addStretch(1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(SSActiveTabs1, 1);
    resize(900, 600);

    connect(txtCmcode, &QComboBox::editTextChanged, this, [this] { txtCmcode_Change(); });
    connect(txtCmcode, &QComboBox::activated, this, [this] { txtCmcode_ItemChange(); });
    connect(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });
    connect(SSCommand2, &QPushButton::clicked, this, [this] { SSCommand2_Click(); });
    connect(SSCommand3, &QPushButton::clicked, this, [this] { SSCommand3_Click(); });
    connect(SSCommand4, &QPushButton::clicked, this, [this] { SSCommand4_Click(); });
    // The filters go on after the tabs are built, because the fields do not exist before that. The
    // combos need them for validation on leaving, and the line edits below for Enter and for
    // selecting their text on focus.
    for (QWidget* w :
         {static_cast<QWidget*>(txtCmcode), static_cast<QWidget*>(Combo1), static_cast<QWidget*>(TDBCombo1),
          static_cast<QWidget*>(TDBCombo2), static_cast<QWidget*>(TDBCombo3)})
        w->installEventFilter(this);
    for (QLineEdit* t : {Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text9, Text10, Text11})
        t->installEventFilter(this);
}

QWidget* frmCompany::buildDetailsTab()
{
    auto* page = new QWidget;
    SSFrame1 = new QGroupBox(page);
    SSFrame1->setObjectName(QStringLiteral("SSFrame1"));
    auto* grid = new QGridLayout(SSFrame1);
    grid->setVerticalSpacing(3);
    int row = 0;
    // Places a label and its field in the current row. Each logical column takes three grid
    // columns: col 0 puts the label in 0 and the field in 1, col 1 puts them in 3 and 4. A span of
    // 4 stretches a field over grid columns 1 to 4. row is captured by reference, so the caller
    // moves on with ++row.
    auto add = [&](const QString& caption, QWidget* field, int col = 0, QLabel* label = nullptr, int span = 1) {
        if (!label)
            label = new QLabel(caption, SSFrame1);
        grid->addWidget(label, row, col * 3);
        grid->addWidget(field, row, col * 3 + 1, 1, span);
        return label;
    };
    auto text = [&](const char* name) {
        auto* t = new QLineEdit(SSFrame1);
        t->setObjectName(QLatin1String(name));
        return t;
    };

    Combo1 = new QComboBox(SSFrame1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    // The prefix may be typed freely, and NoInsert keeps such text from being added to the offered
    // list.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->addItems(PrefixList());
    Combo1->setCurrentIndex(-1);
    add(QStringLiteral(u"คำนำหน้าชื่อ"), Combo1);
    ++row;
    add(QStringLiteral(u"ชื่อบริษัท (ไทย)"), Text1 = text("Text1"), 0, nullptr, 4);
    ++row;
    add(QStringLiteral(u"ชื่อบริษัท (อังกฤษ)"), Text2 = text("Text2"), 0, nullptr, 4);
    ++row;
    add(QStringLiteral(u"เลขประจำตัวผู้เสียภาษี"), Text9 = text("Text9"));
    add(QStringLiteral(u"ลำดับสาขาที่"), TDBNumber2 = text("TDBNumber2"), 1);
    ++row;
    add(QStringLiteral(u"ที่อยู่ บรรทัด 1"), Text3 = text("Text3"));
    add(QStringLiteral(u"ตำบล"), Text4 = text("Text4"), 1);
    ++row;
    add(QStringLiteral(u"อำเภอ"), Text12 = text("Text12"));
    add(QStringLiteral(u"จังหวัด"), Text5 = text("Text5"), 1);
    ++row;
    add(QStringLiteral(u"รหัสไปรษณีย์"), Text6 = text("Text6"));
    add(QStringLiteral(u"โทร."), Text7 = text("Text7"), 1);
    ++row;
    add(QStringLiteral("FAX"), Text8 = text("Text8"));
    // This label is made by hand and kept in Label6, because Form_Load hides it together with
    // TDBNumber1.
    Label6[7] = new QLabel(QStringLiteral(u"เป็นลูกค้าลำดับที่"), SSFrame1);
    add(QString(), TDBNumber1 = text("TDBNumber1"), 1, Label6[7]);
    ++row;
    // Adds a code combo with a description label beside it, in grid columns 2 and 3. Unlike add,
    // it advances row itself, so its callers must not do so again.
    auto codeRow = [&](const QString& caption, const char* name, std::size_t label) {
        auto* box = masterdata::CodeCombo(SSFrame1, name, {QStringLiteral("Code"), QStringLiteral("Description")});
        add(caption, box);
        Label5[label] = new QLabel(SSFrame1);
        Label5[label]->setObjectName(QStringLiteral("Label5(%1)").arg(label));
        Label5[label]->setStyleSheet(QStringLiteral("color: #008000; background: #c0c0c0;"));
        Label5[label]->setMinimumWidth(160);
        grid->addWidget(Label5[label], row, 2, 1, 2);
        ++row;
        return box;
    };
    TDBCombo1 = codeRow(QStringLiteral(u"ประเภทบริษัท"), "TDBCombo1", 0);
    TDBCombo2 = codeRow(QStringLiteral(u"สถานะบริษัท"), "TDBCombo2", 1);
    SSCheck1 = new QCheckBox(QStringLiteral(u"ขอคืน 19 ทวิ"), SSFrame1);
    SSCheck1->setObjectName(QStringLiteral("SSCheck1"));
    grid->addWidget(SSCheck1, row, 1);
    ++row;
    add(QStringLiteral(u"รหัสบริษัท 19 ทวิ"), Text10 = text("Text10"));
    add(QStringLiteral(u"รหัสชดเชย"), Text11 = text("Text11"), 1);
    ++row;
    TDBCombo3 = codeRow(QStringLiteral(u"ระดับบริษัท"), "TDBCombo3", 2);
    add(QStringLiteral(u"เลขที่พิเศษ"), TDBNumber3 = text("TDBNumber3"));
    ++row;
    add(QStringLiteral(u"ถ้าใช้ CA ของลูกค้าให้กำหนด Path สำหรับ XML"), Text13 = text("Text13"), 0, nullptr, 4);
    Label6[7]->setObjectName(QStringLiteral("Label6(7)"));

    // Binding comes after all controls exist, since each call stores the pointer it is given. The
    // number is a maximum length for bindText but a largest value for bindNumber.
    bindCombo(Combo1, "PREFIX_TH");
    bindText(Text1, "THAIDESCR", 70);
    bindText(Text2, "ENGDESCR", 70);
    bindText(Text9, "TAX_ID", 17);
    bindNumber(TDBNumber2, "BRANCH_NO", 999999);
    bindText(Text3, "ADDRL1", 35);
    bindText(Text4, "ADDRL2", 35);
    bindText(Text12, "ADDRL3", 35);
    bindText(Text5, "CITY", 35);
    bindText(Text6, "ZIPCODE", 9);
    bindText(Text7, "TEL", 30);
    bindText(Text8, "FAX", 30);
    bindNumber(TDBNumber1, "SEQ", 9999);
    bindCombo(TDBCombo1, "CPNY_TYPE");
    bindCombo(TDBCombo2, "CPNY_STAT");
    bindCheck(SSCheck1, "CPNY_19BIS");
    bindText(Text10, "IMP_CODE", 10);
    bindText(Text11, "CC_CODE", 10);
    bindCombo(TDBCombo3, "CPNY_LEVEL");
    bindNumber(TDBNumber3, "EXTRA_NO", 99999);
    bindText(Text13, "SIGNPATH", 50);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(SSFrame1);
    layout->addStretch(1);
    return page;
}

QWidget* frmCompany::buildSendTab()
{
    auto* page = new QWidget;
    auto text = [&](QWidget* parent, const char* name) {
        auto* t = new QLineEdit(parent);
        t->setObjectName(QLatin1String(name));
        return t;
    };
    Frame3 = new QGroupBox(page);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto* g3 = new QGridLayout(Frame3);
    SSCheck22 = new QCheckBox(QStringLiteral(u"ให้มีการส่งไฟล์ XML"), Frame3);
    SSCheck22->setObjectName(QStringLiteral("SSCheck22"));
    SSCheck2 = new QCheckBox(QStringLiteral(u"ให้มีการส่งไฟล์ PDF"), Frame3);
    SSCheck2->setObjectName(QStringLiteral("SSCheck2"));
    g3->addWidget(SSCheck22, 0, 0);
    g3->addWidget(SSCheck2, 0, 1);
    // Each entry ties a Label6 index and a caption to the member that receives the new line edit.
    // The field is a pointer to the member pointer, so that the loop can assign it.
    const struct {
        int element;
        QString caption;
        const char* name;
        QLineEdit** field;
    } folders[] = {
        {30, QStringLiteral(u"Path สำหรับเก็บไฟล์ XML"), "Text16", &Text16},
        {35, QStringLiteral(u"Path สำหรับเก็บไฟล์ RECV"), "Text37", &Text37},
        {36, QStringLiteral(u"Path สำหรับเก็บไฟล์ PDF"), "Text38", &Text38},
    };
    // Row 0 holds the two check boxes. The first pass makes Label6[30] and Text16 in row 1, and
    // the third makes Label6[36] and Text38 in row 3.
    int row = 1;
    for (const auto& f : folders) {
        Label6[f.element] = new QLabel(f.caption, Frame3);
        Label6[f.element]->setObjectName(QStringLiteral("Label6(%1)").arg(f.element));
        *f.field = text(Frame3, f.name);
        g3->addWidget(Label6[f.element], row, 0);
        g3->addWidget(*f.field, row, 1);
        ++row;
    }
    Frame6 = new QGroupBox(page);
    Frame6->setObjectName(QStringLiteral("Frame6"));
    auto* g6 = new QGridLayout(Frame6);
    g6->addWidget(new QLabel(QStringLiteral(u"Path สำหรับเก็บ backup ของ response file"), Frame6), 0, 0);
    g6->addWidget(Text40 = text(Frame6, "Text40"), 0, 1);
    g6->addWidget(new QLabel(QStringLiteral(u"ให้เปลี่ยนนามสกุลของไฟล์ไปเป็น"), Frame6), 1, 0);
    g6->addWidget(Text41 = text(Frame6, "Text41"), 1, 1);

    // These fields write to the same record as the details tab, so an edit here sets the same
    // mChanged.
    bindCheck(SSCheck22, "SENDDECL");
    bindCheck(SSCheck2, "SENDPDF");
    bindText(Text16, "PATHXML", 50);
    bindText(Text37, "PATHRECV", 50);
    bindText(Text38, "PATHPDF", 50);
    bindText(Text40, "BACKUPPATH", 50);
    bindText(Text41, "BACKUPEXT", 10);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Frame3);
    layout->addWidget(Frame6);
    layout->addStretch(1);
    return page;
}

QWidget* frmCompany::build3PLTab()
{
    auto* page = new QWidget;
    Text46 = new QLineEdit(page);
    Text46->setObjectName(QStringLiteral("Text46"));
    // The division sits on this tab but is a column of the company record, and is bound like the
    // fields of the other tabs; the grid below has its own model.
    bindText(Text46, "DIVISION", 17);

    ar3PL = new masterdata::MasterGridModel(
        {{LinkCodeCaption(), kMax3PLCodeLength, true}, {LinkNameCaption(), 0, false}}, this);
    ar3PL->setObjectName(QStringLiteral("ar3PL"));
    TDBDropDown1 = new QStandardItemModel(0, 2, this);
    TDBDropDown1->setObjectName(QStringLiteral("TDBDropDown1"));
    TDBDropDown1->setHorizontalHeaderLabels({QStringLiteral(u"รหัส"), QStringLiteral(u"ชื่อ")});
    TDBGrid4 = new masterdata::MasterGridView(page);
    TDBGrid4->setObjectName(QStringLiteral("TDBGrid4"));
    TDBGrid4->setModel(ar3PL);
    auto* delegate = new masterdata::MasterGridDelegate(TDBGrid4);
    // Column 0, the provider code, gets its choices from TDBDropDown1, which starts without rows
    // here.
    delegate->SetDropDown(0, TDBDropDown1);
    TDBGrid4->setItemDelegate(delegate);
    TDBGrid4->setColumnWidth(0, 180);
    TDBGrid4->horizontalHeader()->setStretchLastSection(true);
    // The model hands its edits to the window through these hooks: one sees a cell's value before
    // it is taken and may change it, one sees the whole row, and the last is told of changes.
    ar3PL->beforeColUpdate = [this](int row, int column, QVariant& value, QVariantList& values) {
        return TDBGrid4_BeforeColUpdate(row, column, value, values);
    };
    ar3PL->beforeUpdate = [this](const QVariantList& values) { return TDBGrid4_BeforeUpdate(values); };
    ar3PL->changed = [this] { TDBGrid4_Change(); };

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Division"), page));
    top->addWidget(Text46);
    top->addStretch(1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(TDBGrid4, 1);
    return page;
}

// ------------------------------------------------------------------ bindings

void frmCompany::bindText(QLineEdit* field, const char* column, int maxLength)
{
    field->setMaxLength(maxLength);
    mBindings.append({field, column});
    // Only the pointer to the column name is captured, so callers must pass a string literal or
    // something else that outlives the window. textEdited does not fire for setText, so filling
    // the field records no edit.
    connect(field, &QLineEdit::textEdited, this, [this, column](const QString& t) { edited(column, t); });
}

void frmCompany::bindNumber(QLineEdit* field, const char* column, int maxValue)
{
    // The range runs to both sides of zero: a maximum of 9999 admits -9999 to 9999.
    field->setValidator(new QIntValidator(-maxValue, maxValue, field));
    field->setAlignment(Qt::AlignRight);
    mBindings.append({field, column});
    connect(field, &QLineEdit::textEdited, this, [this, column](const QString& t) {
        // Text that is not a whole number yet is stored as null: "-5" gives -5, while an emptied
        // field or a lone "-" gives null and not 0.
        bool ok = false;
        const int n = t.trimmed().toInt(&ok);
        edited(column, ok ? QVariant(n) : QVariant());
    });
}

void frmCompany::bindCheck(QCheckBox* box, const char* column)
{
    mBindings.append({box, column});
    connect(box, &QCheckBox::toggled, this, [this, column](bool on) {
        // toggled also fires when showRecord sets the box, so mShowing must be tested or loading a
        // record would count as an edit.
        if (!mShowing)
            edited(column, on ? 1 : 0);
    });
}

void frmCompany::bindCombo(QComboBox* box, const char* column)
{
    mBindings.append({box, column});
    // The whole text is stored, whether picked or typed. This signal also follows changes made by
    // code, hence the test of mShowing.
    connect(box, &QComboBox::editTextChanged, this, [this, column](const QString& t) {
        if (!mShowing)
            edited(column, t);
    });
}

// The bound controls all report here. With no record open, or while showRecord is filling the
// fields, the value is dropped and mChanged stays as it was.
void frmCompany::edited(const char* column, const QVariant& value)
{
    if (!mRecord || mShowing)
        return;
    Step(sub("adodc3_WillChangeField"), 10000, [&] { mRecord->setValue(QLatin1String(column), value); });
    mChanged = true;
}

// Fills every bound control from mRecord; without a record each one gets a null value, which
// clears it. mShowing covers the whole loop, so the signals it causes do not write back into the
// record.
void frmCompany::showRecord()
{
    mShowing = true;
    for (const Binding& b : mBindings) {
        const QVariant v = mRecord ? mRecord->value(QLatin1String(b.column)) : QVariant();
        if (auto* t = qobject_cast<QLineEdit*>(b.control)) {
            t->setText(MyFunc::dfStr(v));
            t->setCursorPosition(0);  // a value wider than its box shows its start
        } else if (auto* c = qobject_cast<QCheckBox*>(b.control))
            c->setChecked(!platform::IsNull(v) && v.toDouble() != 0);
        else if (auto* box = qobject_cast<QComboBox*>(b.control)) {
            // The index is reset before the text is set, because changing the index replaces the
            // text. A stored code that is not in the list can thus still be shown.
            box->setCurrentIndex(-1);
            box->setEditText(MyFunc::dfStr(v));
        }
    }
    mShowing = false;
}

// ------------------------------------------------------------------ load

bool frmCompany::Form_Load()
{
    const QString proc = sub("Form_Load");
    // mConnStr is a member, so it is emptied first; otherwise a failed step would leave an earlier
    // string in place and pass the test below.
    mConnStr.clear();
    Step(proc, 10005, [&] { mConnStr = MyFunc::GetConnStr2(); });
    if (mConnStr.isEmpty())
        return false;
    requeryList(proc);
    // The record is dropped before the code combos are filled, so that their text signals find no
    // record to write to.
    mRecord.reset();
    showRecord();
    // Stays false when the query fails or consedi has no row, and the sequence number and its
    // label are then hidden. Otherwise ref_no of the first row decides.
    bool offered = false;
    Step(proc, 10010, [&] {
        platform::Recordset rs = core::ExportConn().Query(QStringLiteral("select * from consedi"));
        if (!rs.IsEOF())
            offered = RefNoOffersSequence(rs.Field(QStringLiteral("ref_no")));
    });
    TDBNumber1->setVisible(offered);
    Label6[7]->setVisible(offered);
    // The details stay locked at load, as no company has been chosen yet.
    SSFrame1->setEnabled(false);
    arCpnyType = TypeList();
    arCpnyStat = StatusList();
    arCpnyLevel = LevelList();
    masterdata::FillCodeCombo(TDBCombo1, codeRows(arCpnyType));
    masterdata::FillCodeCombo(TDBCombo2, codeRows(arCpnyStat));
    masterdata::FillCodeCombo(TDBCombo3, codeRows(arCpnyLevel));
    // The positions follow the addTab calls in buildControls. Hiding a tab leaves its controls and
    // bindings in place, so showRecord still fills them.
    SSActiveTabs1->setTabVisible(1, core::state().bSendDcla);
    SSActiveTabs1->setTabVisible(2, core::state().bSendControl);
    mCurCode.clear();
    // The flags are cleared last, so that nothing done while loading counts as an unsaved change.
    m3PLChanged = false;
    mChanged = false;
    return true;
}

void frmCompany::requeryList(const QString& procText)
{
    QVector<CompanyListRow> rows;
    // When the read fails, the combo keeps the list it had.
    if (!Step(procText, 10015, [&] { rows = ListCompanies(core::ExportConn()); }))
        return;
    QVector<QStringList> cells;
    for (const CompanyListRow& r : rows)
        cells << QStringList{r.code, r.engName};
    masterdata::FillCodeCombo(txtCmcode, cells);
}

// ------------------------------------------------------------------ keys, focus, closing

bool frmCompany::eventFilter(QObject* watched, QEvent* event)
{
    // Enter is consumed once Form_KeyPress has moved the focus, so the field does not handle it as
    // well.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && Form_KeyPress(13))
            return true;
    } else if (event->type() == QEvent::FocusIn) {
        // The selection is queued because the focus change is still being processed. Combos fail
        // the cast and keep their own behaviour.
        if (auto* t = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, t, [this, t] { Text_GotFocus(t); });
    } else if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening a drop-down or switching windows does not count as leaving the field.
        // mValidating keeps out the focus-out events that arise while a validation is already
        // running.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || mValidating)
            return QDialog::eventFilter(watched, event);
        bool cancel = false;
        // Each combo has its own check; a line edit matches none of them, so cancel stays false
        // for it.
        if (watched == txtCmcode)
            txtCmcode_Validate(cancel);
        else if (watched == Combo1)
            Combo1_Validate(cancel);
        else if (watched == TDBCombo1)
            TDBCombo1_Validate(cancel);
        else if (watched == TDBCombo2)
            TDBCombo2_Validate(cancel);
        else if (watched == TDBCombo3)
            TDBCombo3_Validate(cancel);
        if (cancel) {
            auto* w = static_cast<QWidget*>(watched);
            // The focus is returned after the current change has finished. Using the control as
            // the timer's context drops the call if the control is destroyed first.
            QTimer::singleShot(0, w, [w] { w->setFocus(); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmCompany::keyPressEvent(QKeyEvent* event)
{
    if (!ui::HandleRecordWindowKey(event, [this](int k) { return Form_KeyPress(k); }))
        QDialog::keyPressEvent(event);
}

// Handles only 13, the carriage return, by going to the next field in the tab order. Both
// eventFilter and keyPressEvent call it.
bool frmCompany::Form_KeyPress(int KeyAscii)
{
    if (KeyAscii != 13)
        return false;
    focusNextChild();
    return true;
}

// maxLength is at least as long as the text, so the selection always reaches its end.
void frmCompany::Text_GotFocus(QLineEdit* field) { field->setSelection(0, field->maxLength()); }

void frmCompany::Combo1_Validate(bool& Cancel)
{
    // Only the length is checked; a prefix outside the offered list is accepted. With Cancel set,
    // eventFilter brings the focus back to the box.
    if (Combo1->currentText().size() > kMaxPrefixLength) {
        platform::MsgBox(PrefixTooLongText(), platform::mb::OKOnly | platform::mb::Critical);
        Cancel = true;
    }
}

void frmCompany::closeEvent(QCloseEvent* event)
{
    // Every way of closing asks about unsaved changes first.
    if (mChanged && !AskSave()) {
        // AskSave returned false, so the event is ignored and the window stays open with its
        // edits.
        event->ignore();
        return;
    }
    mUnloaded = true;
    QDialog::closeEvent(event);
}

// Asks nothing about edits itself, since close leads to closeEvent, which does; a second question
// here would ask the user twice.
void frmCompany::SSCommand1_Click()
{
    if (!takePendingCode())
        return;
    close();
}

// Empties the window for another company without closing it. Here the question about unsaved edits
// has to be asked explicitly, because closeEvent is not involved, and SetDataEof must not run
// until it is settled.
void frmCompany::SSCommand3_Click()
{
    if (!takePendingCode())
        return;
    if (mChanged && !AskSave())
        return;
    SetDataEof();
    txtCmcode->setFocus();
}
