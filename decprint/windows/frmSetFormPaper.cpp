/*
 * Edits the page shifts kept for a printer and stores or deletes them in the export database.
 * Form_Load fills the list of names, and after the window is shown Form_Activate puts mPrinterName
 * in the box and loads its shifts. The frames with the shift boxes stay locked until the name box
 * is left with a name that TDBCombo1_Validate accepts. OK writes the shifts and remembers the
 * printer name, and Delete removes the printer's shifts. mSaving blocks the other buttons and
 * closing while OK writes.
 */
#include "decprint/windows/frmSetFormPaper.h"

#include "core/NewerStructure.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "decprint/windows/DialogButton.h"
#include "decprint/PrintSettings.h"
#include "decprint/PrinterOffsets.h"
#include "platform/Prompter.h"
#include "platform/UserSettings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

using decprint::PrinterShifts;

namespace {

QString sub(const char* name) { return QStringLiteral("(Form) frmSetFormPaper::Sub ") + QLatin1String(name); }

QSpinBox* shiftBox(QWidget* parent, const char* name)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    // The spin box holds its value within these limits, so a stored 120 would show as 99 and OK
    // would then write 99.
    box->setRange(-99, 99);
    return box;
}

// A frame with the vertical and horizontal shift of one sheet.
QGroupBox* sheetFrame(QWidget* parent, const char* name, const QString& caption, QSpinBox* vertical,
                      QSpinBox* horizontal)
{
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(QLatin1String(name));
    // Reparenting puts the boxes under the frame, so enabling or disabling the frame covers both.
    vertical->setParent(frame);
    horizontal->setParent(frame);
    auto* row = new QHBoxLayout(frame);
    row->addWidget(new QLabel(QStringLiteral(u"เลื่อนหัวกระดาษ"), frame));
    row->addWidget(vertical);
    row->addSpacing(24);
    row->addWidget(new QLabel(QStringLiteral(u"เลื่อนกระดาษด้านซ้าย"), frame));
    row->addWidget(horizontal);
    row->addStretch(1);
    frame->setEnabled(false);
    return frame;
}

}  // namespace

frmSetFormPaper::frmSetFormPaper(QWidget* parent) : QDialog(parent), s(decprint::kPrinterSection)
{
    setObjectName(QStringLiteral("frmSetFormPaper"));
    setWindowTitle(QStringLiteral(u"กำหนดค่าหน้ากระดาษ"));
    TDBCombo1 = new QComboBox(this);
    TDBCombo1->setObjectName(QStringLiteral("TDBCombo1"));
    TDBCombo1->setEditable(true);
    TDBCombo1->setInsertPolicy(QComboBox::NoInsert);
    TDBCombo1->setMinimumWidth(300);
    LABEL1 = new QLabel(QStringLiteral(u"กำหนดค่าเป็น มิลลิเมตร"), this);
    LABEL1->setObjectName(QStringLiteral("LABEL1"));
    TDBNumber1 = shiftBox(this, "TDBNumber1");
    TDBNumber2 = shiftBox(this, "TDBNumber2");
    TDBNumber3 = shiftBox(this, "TDBNumber3");
    TDBNumber4 = shiftBox(this, "TDBNumber4");
    TDBNumber5 = shiftBox(this, "TDBNumber5");
    TDBNumber6 = shiftBox(this, "TDBNumber6");
    Frame1 = sheetFrame(this, "Frame1", QStringLiteral(u"ใบขนสินค้าใบต้น"), TDBNumber1, TDBNumber2);
    Frame2 = sheetFrame(this, "Frame2", QStringLiteral(u"ใบขนสินค้าใบต่อ"), TDBNumber3, TDBNumber4);
    Frame3 = sheetFrame(this, "Frame3", QStringLiteral(u"ใบแนบ 19 ทวิ"), TDBNumber5, TDBNumber6);
    OKButton = decprint::DialogButton(this, "OKButton", QStringLiteral("OK"), QStyle::SP_DialogSaveButton,
                                      QStringLiteral(u"บันทึกค่าของเครื่องพิมพ์ (OK)"));
    Command1 = decprint::DialogButton(this, "Command1", QStringLiteral("Delete"), QStyle::SP_TrashIcon,
                                      QStringLiteral(u"ลบค่าของเครื่องพิมพ์ (Delete)"));
    CancelButton = decprint::DialogButton(this, "CancelButton", QStringLiteral("Cancel"), QStyle::SP_DialogCancelButton,
                                          QStringLiteral(u"ปิดโดยไม่บันทึก (Cancel)"));

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral(u"ชื่อเครื่องพิมพ์"), this), 0, 0);
    top->addWidget(TDBCombo1, 0, 1);
    top->addWidget(LABEL1, 1, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OKButton);
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addStretch(1);
    buttons->addWidget(CancelButton);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(Frame1);
    main->addWidget(Frame2);
    main->addWidget(Frame3);
    main->addSpacing(12);
    main->addLayout(buttons);

    // activated comes from a choice by the user, so fillNames can rebuild the list without loading
    // shifts.
    connect(TDBCombo1, &QComboBox::activated, this, [this](int) { TDBCombo1_ItemChange(); });
    connect(TDBCombo1->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // editingFinished also comes on Enter, while the field still has focus; the name is
        // checked once the focus has left, and not while the window is hidden.
        if (!isVisible() || TDBCombo1->lineEdit()->hasFocus())
            return;
        TDBCombo1_Validate();
    });
    connect(OKButton, &QPushButton::clicked, this, &frmSetFormPaper::OKButton_Click);
    connect(Command1, &QPushButton::clicked, this, &frmSetFormPaper::Command1_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmSetFormPaper::CancelButton_Click);
    Form_Load();
}

void frmSetFormPaper::Form_Load()
{
    fillNames();
    mActivated = false;
}

// Rebuilds the list without losing the name in the edit field. Should reading fail, names stays
// empty and so does the list.
void frmSetFormPaper::fillNames()
{
    QStringList names;
    Step(sub("Form_Load"), 10000, [&] { names = decprint::PrinterNames(core::ExportConn()); });
    const QString text = TDBCombo1->currentText();
    TDBCombo1->clear();
    TDBCombo1->addItems(names);
    // Clearing the selection also empties the edit field, so the text has to be put back after it.
    TDBCombo1->setCurrentIndex(-1);
    TDBCombo1->setEditText(text);
}

void frmSetFormPaper::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs Form_Activate from the event loop, after the show event is done; mPrinterName has to be
    // set by then.
    QTimer::singleShot(0, this, &frmSetFormPaper::Form_Activate);
}

void frmSetFormPaper::Form_Activate()
{
    // The window can get further show events, for example after being minimised; a second run
    // would overwrite the name and shifts being edited.
    if (mActivated)
        return;
    mActivated = true;
    TDBCombo1->setEditText(mPrinterName);
    DispData();
}

void frmSetFormPaper::TDBCombo1_ItemChange() { DispData(); }

// Trims the name in place and checks its length: "  Laser 1 " becomes "Laser 1", 7 characters. A
// name over kMaxNameLength is told and refused, with the focus back in the field.
bool frmSetFormPaper::takeName()
{
    const QString name = TDBCombo1->currentText().trimmed();
    if (name != TDBCombo1->currentText())
        TDBCombo1->setEditText(name);
    if (name.size() <= kMaxNameLength)
        return true;
    platform::MsgBox(QStringLiteral(u"ชื่อเครื่องพิมพ์ ห้ามเกิน 50 ตัวอักษร"), platform::mb::Critical);
    TDBCombo1->setFocus();
    return false;
}

bool frmSetFormPaper::TDBCombo1_Validate()
{
    if (!takeName())
        return false;
    // An empty name passes without unlocking the frames, since there is no printer to store shifts
    // for.
    if (TDBCombo1->currentText().isEmpty())
        return true;
    DispData();
    for (QGroupBox* f : {Frame1, Frame2, Frame3})
        f->setEnabled(true);
    return true;
}

// The values fill PrinterShifts by position, so this order and the one in showShifts have to
// change together.
PrinterShifts frmSetFormPaper::shifts() const
{
    return {TDBNumber1->value(), TDBNumber2->value(), TDBNumber3->value(),
            TDBNumber4->value(), TDBNumber5->value(), TDBNumber6->value()};
}

void frmSetFormPaper::showShifts(const PrinterShifts& v)
{
    TDBNumber1->setValue(v.DEC1A);
    TDBNumber2->setValue(v.DEC1B);
    TDBNumber3->setValue(v.DEC2A);
    TDBNumber4->setValue(v.DEC2B);
    TDBNumber5->setValue(v.BIS19A);
    TDBNumber6->setValue(v.BIS19B);
}

// Starts from a default row, so an empty name, a printer without a row or a failed read replaces
// the shifts of the printer shown before.
void frmSetFormPaper::DispData()
{
    const QString name = TDBCombo1->currentText().trimmed();
    PrinterShifts row;
    if (!name.isEmpty())
        Step(sub("DispData"), 10005,
             [&] { row = decprint::ReadPrinterShifts(core::ExportConn(), name).value_or(PrinterShifts{}); });
    showShifts(row);
}

void frmSetFormPaper::setBusy(bool busy)
{
    mSaving = busy;
    for (QPushButton* b : {OKButton, Command1, CancelButton})
        b->setEnabled(!busy);
}

void frmSetFormPaper::OKButton_Click()
{
    if (mSaving)
        return;
    if (!takeName())
        return;
    const QString name = TDBCombo1->currentText();
    if (name.isEmpty()) {
        done(QDialog::Rejected);
        return;
    }
    // Nothing is written on a structure a later program updated the database to.
    if (core::RefuseNewerStructure())
        return;
    setBusy(true);
    platform::Connection* conn = nullptr;
    // Stores the chosen printer through mWindow's settings when there is a window, else through
    // SaveSetting. It runs either inside the transaction or after it, not both.
    const auto storeName = [&] {
        if (mWindow)
            decprint::WritePrintSetting(*mWindow, decprint::kPrintApp, s, QStringLiteral("PRINTERNAME"), name);
        else
            platform::SaveSetting(decprint::kPrintApp, s, QStringLiteral("PRINTERNAME"), name);
    };
    // The row and, when the customer's settings live in the same database, the printer name are
    // one write; a name kept per user follows once the row is committed.
    bool nameInTransaction = false;
    bool stored = Step(sub("OKButton_Click"), 10010, [&] {
        conn = &core::ExportConn();
        nameInTransaction = mWindow && decprint::SettingsPerCustomer() && mWindow->db.mConnData == conn;
        platform::Transaction tx(*conn);
        // A count other than 1 throws before Commit, and the name is then not stored either,
        // because the later step needs stored to be true.
        if (decprint::WritePrinterShifts(*conn, name, shifts()) != 1)
            throw platform::Error(platform::err::DbGenericError, QStringLiteral("The printer's row was not stored"));
        if (nameInTransaction)
            storeName();
        tx.Commit();
    });
    // A failure here comes after the commit: the shifts are kept, and the dialog stays open so OK
    // can be pressed again.
    if (stored && !nameInTransaction)
        stored = Step(sub("OKButton_Click"), 10015, storeName);
    setBusy(false);
    if (!stored)
        return;
    platform::MsgBox(QStringLiteral(u"กำหนดค่าของ printer ") + name + QStringLiteral(u" เรียบร้อยแล้ว"));
    done(QDialog::Accepted);
}

void frmSetFormPaper::Command1_Click()
{
    if (mSaving)
        return;
    const QString name = TDBCombo1->currentText().trimmed();
    if (name.isEmpty())
        return;
    if (core::RefuseNewerStructure())
        return;
    // DefaultButton2 makes No the preset answer, so Enter alone deletes nothing.
    if (platform::MsgBox(QStringLiteral(u"ต้องการลบข้อมูลการตั้งค่าหน้ากระดาษเครื่องพิมพ์ ?"),
                         platform::mb::YesNo | platform::mb::DefaultButton2)
        != platform::mb::Yes)
        return;
    if (!Step(sub("Command1_Click"), 10020, [&] { decprint::DeletePrinterShifts(core::ExportConn(), name); }))
        return;
    // The field is emptied first because fillNames keeps the text it finds; the deleted name would
    // otherwise return.
    TDBCombo1->setEditText(QString());
    fillNames();
}

void frmSetFormPaper::CancelButton_Click()
{
    if (mSaving)
        return;
    done(QDialog::Rejected);
}

// Esc and the window's close button arrive here, bypassing the disabled buttons, so the same guard
// is repeated.
void frmSetFormPaper::reject()
{
    if (mSaving)
        return;
    QDialog::reject();
}
