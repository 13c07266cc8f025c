/*
 * Turns the ranges typed by the user into a filter and hands it to one of two document windows,
 * which composes the pages and then prints or shows them. Process1 is the common path of the Print
 * and Preview buttons and of a caller that has a running document. The document windows are built
 * on first use, kept for later runs and deleted by Exit or with the dialog. The Ref. No. list read
 * in Form_Load also feeds both editors, so it has to be loaded before they are opened.
 */
#include "decprint/windows/frmPrnAirDocEXA.h"

#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "decprint/windows/AirWidgets.h"
#include "decprint/windows/frmChangeAirDoc.h"
#include "decprint/windows/frmChangeAirDoc2.h"
#include "decprint/windows/frmPrnAirDocEX.h"
#include "decprint/windows/frmPrnAirDocEX2.h"
#include "platform/Prompter.h"
#include "ui/ModalDialog.h"
#include "ui/WindowFit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace decprint {

namespace {

QString Proc(const char* name) { return QStringLiteral("(Form) frmPrnAirDoc1A::Sub %1").arg(QLatin1String(name)); }

}  // namespace

frmPrnAirDocEXA::frmPrnAirDocEXA(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPrnAirDocEXA"));
    setWindowTitle(QStringLiteral(u"ใบกำกับการขนย้ายสินค้าอากาศยาน"));
    ui::MakeOwnedWindow(*this);

    auto combo = [this](const char* name) { return AirCombo(this, name); };
    auto edit = [this](const char* name, int max) { return AirEdit(this, name, max); };
    auto button = [this](const char* name, const QString& caption) { return AirButton(this, name, caption); };
    TDBCombo1 = combo("TDBCombo1");
    TDBCombo2 = combo("TDBCombo2");
    Text3 = edit("Text3", 35);
    Text4 = edit("Text4", 35);
    Text5 = edit("Text5", 14);
    Text6 = edit("Text6", 14);
    TDBNumber1 = new QSpinBox(this);
    TDBNumber1->setObjectName(QStringLiteral("TDBNumber1"));
    // At least one copy, so a print run is never asked for zero.
    TDBNumber1->setRange(1, 99);
    TDBNumber1->setValue(1);
    Option1 = new QRadioButton(QStringLiteral(u"ใบกำกับการขนย้ายสินค้าทางอากาศยาน"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral(u"คำร้องขอเปลี่ยนอากาศยาน (เที่ยวบิน)"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    // The group keeps exactly one document chosen, and Option1 starts checked, so Process1 finds
    // one of its two branches to take.
    auto* group = new QButtonGroup(this);
    group->addButton(Option1);
    group->addButton(Option2);
    Option1->setChecked(true);
    OKButton = button("OKButton", QStringLiteral("Print"));
    Command3 = button("Command3", QStringLiteral("Preview"));
    Command2 = button("Command2", QStringLiteral("Printer Setup"));
    Command1 = button("Command1", QStringLiteral(u"บันทึก คำร้องขอเปลี่ยนอากาศยาน (เที่ยวบิน)"));
    Command4 = button("Command4", QStringLiteral(u"แก้ไข จำนวนหีบห่อ / น้ำหนักรวม"));
    CancelButton = button("CancelButton", QStringLiteral("Exit"));

    auto* ranges = new QGroupBox(QStringLiteral(u"เลือกข้อมูลที่ต้องการพิมพ์"), this);
    auto* grid = new QGridLayout(ranges);
    const std::pair<const char16_t*, QWidget*> rows[] = {
        {u"ตั้งแต่ Ref. no.", TDBCombo1}, {u"ถึง Ref. no.", TDBCombo2},      {u"ตั้งแต่ AWB no.", Text3},
        {u"ถึง AWB no.", Text4},        {u"ตั้งแต่ Declaration no.", Text5}, {u"ถึง Declaration no.", Text6},
    };
    // Two label and field pairs a row, "from" on the left and "to" on the right: k = 3 gives row
    // 1, label in column 2 and field in column 3. The order of rows[] therefore decides the
    // layout.
    for (int k = 0; k < 6; ++k) {
        auto* label = new QLabel(QString::fromUtf16(rows[k].first), ranges);
        label->setObjectName(QStringLiteral("Label1_%1").arg(k));
        grid->addWidget(label, k / 2, (k % 2) * 2);
        grid->addWidget(rows[k].second, k / 2, (k % 2) * 2 + 1);
    }
    auto* docs = new QGroupBox(QStringLiteral(u"พิมพ์เอกสาร"), this);
    auto* docLay = new QVBoxLayout(docs);
    docLay->addWidget(Option1);
    docLay->addWidget(Option2);
    auto* copies = new QHBoxLayout;
    auto* copiesLabel = new QLabel(QStringLiteral(u"จำนวนชุด"), this);
    copiesLabel->setObjectName(QStringLiteral("Label1_6"));
    copies->addWidget(copiesLabel);
    copies->addWidget(TDBNumber1);
    copies->addStretch();
    copies->addWidget(OKButton);
    copies->addWidget(Command3);
    copies->addWidget(Command2);
    copies->addWidget(CancelButton);
    auto* editors = new QHBoxLayout;
    editors->addWidget(Command1);
    editors->addWidget(Command4);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(ranges);
    lay->addWidget(docs);
    lay->addLayout(editors);
    lay->addLayout(copies);
    resize(760, 360);

    connect(OKButton, &QPushButton::clicked, this, [this] { Process1(true); });
    connect(Command3, &QPushButton::clicked, this, [this] { Process1(false); });
    connect(Command2, &QPushButton::clicked, this, &frmPrnAirDocEXA::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &frmPrnAirDocEXA::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &frmPrnAirDocEXA::Command4_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmPrnAirDocEXA::CancelButton_Click);
}

// Both windows are created without a parent, so Qt does not delete them with the dialog. The
// QPointers are null for a window that is already gone, and deleting null does nothing.
frmPrnAirDocEXA::~frmPrnAirDocEXA()
{
    delete mSlip.data();
    delete mRequest.data();
}

void frmPrnAirDocEXA::Form_Load()
{
    Step(Proc("Form_Load"), 10, [&] {
        TData1.clear();
        platform::Recordset rs = core::ExportConn().Query(AirRefNoListSql());
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
            TData1 << rs.Field(0).toString();
        for (QComboBox* c : {TDBCombo1, TDBCombo2}) {
            // The text is kept across the refill: adding items to an empty combo box makes the
            // first one current, which would put a Ref. No. into a range the user left blank.
            const QString typed = c->currentText();
            c->clear();
            c->addItems(TData1);
            c->setCurrentText(typed);
        }
    });
}

AirSelection frmPrnAirDocEXA::selection() const
{
    return AirSelection{
        TDBCombo1->currentText(), TDBCombo2->currentText(), Text3->text(), Text4->text(), Text5->text(), Text6->text()};
}

// Returns the loaded slip window, or builds it when create is true; with create false the result
// may be nullptr. Form_Load runs once for each window built, ahead of its first composition. The
// QPointer turns null when the window is destroyed, so the next call builds a new one.
frmPrnAirDocEX* frmPrnAirDocEXA::slipWindow(bool create)
{
    if (!mSlip && create) {
        mSlip = new frmPrnAirDocEX(nullptr);
        mSlip->setWindowFlag(Qt::Window, true);
        mSlip->Form_Load();
    }
    return mSlip.data();
}

frmPrnAirDocEX2* frmPrnAirDocEXA::requestWindow(bool create)
{
    if (!mRequest && create) {
        mRequest = new frmPrnAirDocEX2(nullptr);
        mRequest->setWindowFlag(Qt::Window, true);
    }
    return mRequest.data();
}

// Stops with a message when no range is filled or when RangeMessage objects, before any document
// window is loaded. The filter is then set on the chosen window ahead of Compose_, which reads it.
// The target canvas concerns the slips only; the requests are composed in their own window.
void frmPrnAirDocEXA::Process1(bool bPrint, platform::PageCanvas* into)
{
    const AirSelection s = selection();
    if (s.isEmpty()) {
        platform::MsgBox(QStringLiteral(u"ต้องกำหนดด้วยว่าต้องการพิมพ์อะไร"), platform::mb::OKOnly | platform::mb::Critical);
        return;
    }
    const QString msg = s.RangeMessage();
    if (!msg.isEmpty()) {
        platform::MsgBox(msg, platform::mb::OKOnly);
        return;
    }
    const AirFilter filter = s.Filter();
    if (Option1->isChecked()) {
        frmPrnAirDocEX* w = slipWindow();
        w->mQuery = filter;
        // On false the window has already told the user that nothing was selected, so there is no
        // further message here and no empty preview appears.
        if (w->Compose_(into)) {
            if (bPrint) {
                // Printed unseen, alone or in the running document: its warnings are told.
                if (into)
                    w->TellCompositionWarnings();
                else
                    w->PrintWithoutPreview(TDBNumber1->value());
            } else {
                w->show();
                w->raise();
            }
        }
    }
    if (Option2->isChecked()) {
        frmPrnAirDocEX2* w = requestWindow();
        w->mQuery = filter;
        if (w->Compose_()) {
            if (bPrint) {
                // One copy of the requests; the number in TDBNumber1 counts for slips printed on
                // their own.
                w->PrintWithoutPreview(1);
            } else {
                w->show();
                w->raise();
            }
        }
    }
}

// The Loaded check keeps a second editor from opening over the first. The request window is passed
// as a function, so it is built only if the editor asks for it.
void frmPrnAirDocEXA::Command1_Click()
{
    if (frmChangeAirDoc::Loaded())
        return;
    frmChangeAirDoc editor(
        TData1, [this] { return requestWindow(); }, this);
    editor.Form_Load();
    ui::ExecDialog(editor);
}

// The set-up goes to the window of the chosen document, which is loaded here if it has not been
// used yet.
void frmPrnAirDocEXA::Command2_Click()
{
    Step(Proc("Command2_Click"), 10, [&] {
        if (Option1->isChecked())
            slipWindow()->cmdPrinterSetup_Click();
        else
            requestWindow()->cmdPrinterSetup_Click();
    });
}

void frmPrnAirDocEXA::Command4_Click()
{
    frmChangeAirDoc2 editor(TData1, this);
    editor.Form_Load();
    ui::ExecDialog(editor);
}

// Deleting the windows also takes down a preview that is still open. The QPointers become null, so
// the destructor has nothing left to delete and a later print or preview builds new windows.
void frmPrnAirDocEXA::CancelButton_Click()
{
    delete mSlip.data();
    delete mRequest.data();
    close();
}

}  // namespace decprint
