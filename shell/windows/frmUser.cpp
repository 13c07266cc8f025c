/*
 * Edits one user row at a time. A code typed into or picked from txtCmcode is looked up by
 * loadCode, which fills mRow and its copy mLoadedRow; edits in the password and level boxes go
 * into mRow and set mChanged. Before another code, New or Close replaces an edited row, AskSave
 * offers to save, discard or go back. SaveRecord writes mRow and reads the list again.
 * mCurrentCode is the code that was last taken, so a box text that differs from it is still
 * pending.
 */
#include "shell/windows/frmUser.h"

#include "ui/WindowFit.h"
#include "ui/CodeEntry.h"
#include "ui/RecordWindowKeys.h"

#include "ui/ModalDialog.h"
#include "core/MyFuncConn.h"
#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "platform/Prompter.h"
#include "ui/MFormDeluxe.h"
#include "ui/Module1.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace UserMaintenance;

namespace {

const QString kTitle = QStringLiteral(u"แฟ้มผู้ใช้");

QString sub(const char* name) { return QStringLiteral("(Form) frmUser::Sub ") + QLatin1String(name); }

platform::Connection& own() { return OwnConnection(); }

QFont fontOf(const QString& family, const QFont& base)
{
    QFont f = base;
    f.setFamily(family);
    return f;
}

}  // namespace

frmUser::frmUser(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUser"));
    setWindowTitle(QStringLiteral(u"บันทึกแฟ้มรหัสผู้ใช้โปรแกรม"));
    buildControls();
    // Wide enough for its title to show whole in the title bar.
    setMinimumWidth(ui::TitleBarWidth(windowTitle(), font()));
}

void frmUser::ShowModal(QWidget* parent)
{
    frmUser w(parent);
    if (w.Form_Load())
        ui::ExecDialog(w);
}

void frmUser::buildControls()
{
    const QFont labelFont = fontOf(QStringLiteral("MS Sans Serif"), font());
    const QFont boxFont = fontOf(QStringLiteral("AngsanaUPC"), font());
    auto label = [&](const char* name, const QString& text, QWidget* parent) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(QLatin1String(name));
        l->setFont(labelFont);
        return l;
    };
    auto button = [&](const char* name, QStyle::StandardPixmap icon) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setIcon(style()->standardIcon(icon));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);  // a click leaves the focus (and its validation) where it is
        return b;
    };

    LABEL1 = label("LABEL1", QStringLiteral(u"รหัสผู้ใช้"), this);
    txtCmcode = new QComboBox(this);
    txtCmcode->setObjectName(QStringLiteral("txtCmcode"));
    txtCmcode->setEditable(true);
    txtCmcode->setInsertPolicy(QComboBox::NoInsert);
    // An editable combo box gets a completer by default, which would extend a half-typed code to
    // an existing one; without it the text stays as typed.
    txtCmcode->setCompleter(nullptr);
    txtCmcode->setFont(boxFont);
    mList = new QStandardItemModel(0, 1, this);
    mList->setHorizontalHeaderLabels({QStringLiteral(u"รหัสผู้ใช้")});
    txtCmcode->setModel(mList);
    auto* view = new QTableView(txtCmcode);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setShowGrid(false);
    txtCmcode->setView(view);
    txtCmcode->setCurrentIndex(-1);

    SSFrame1 = new QGroupBox(this);
    SSFrame1->setObjectName(QStringLiteral("SSFrame1"));
    Label2 = label("Label2", QStringLiteral(u"รหัสผ่าน"), SSFrame1);
    Text1 = new QLineEdit(SSFrame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(kMaxPasswordLength);
    Text1->setEchoMode(QLineEdit::Password);
    Text1->setFont(boxFont);
    Label4 = label("Label4", QStringLiteral(u"สิทธิการใช้"), SSFrame1);
    Text9 = new QLineEdit(SSFrame1);
    Text9->setObjectName(QStringLiteral("Text9"));
    Text9->setMaxLength(kMaxLevelLength);
    Text9->setFont(boxFont);
    auto* frameLayout = new QGridLayout(SSFrame1);
    frameLayout->addWidget(Label2, 0, 0);
    frameLayout->addWidget(Text1, 0, 1);
    frameLayout->addWidget(Label4, 1, 0);
    frameLayout->addWidget(Text9, 1, 1);

    SSCommand1 = button("SSCommand1", QStyle::SP_DialogCloseButton);
    SSCommand2 = button("SSCommand2", QStyle::SP_DialogSaveButton);
    SSCommand3 = button("SSCommand3", QStyle::SP_FileIcon);
    SSCommand4 = button("SSCommand4", QStyle::SP_TrashIcon);
    // Picture buttons name their commands in their tooltips.
    SSCommand1->setToolTip(QStringLiteral(u"ปิด (Close)"));
    SSCommand2->setToolTip(QStringLiteral(u"บันทึก (Save)"));
    SSCommand3->setToolTip(QStringLiteral(u"เพิ่มผู้ใช้ใหม่ (New)"));
    SSCommand4->setToolTip(QStringLiteral(u"ลบผู้ใช้ (Delete)"));

    auto* top = new QHBoxLayout;
    top->addWidget(LABEL1);
    top->addWidget(txtCmcode, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {SSCommand2, SSCommand3, SSCommand4, SSCommand1})
        buttons->addWidget(b);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(SSFrame1);
    main->addLayout(buttons);

    // editTextChanged also fires when code sets the text, so SSFrame1 follows SetDataEof and
    // AskSave too. textEdited below fires only for the user's own editing, so showRow can fill the
    // boxes without marking the row as changed.
    connect(txtCmcode, &QComboBox::editTextChanged, this, [this] { txtCmcode_Change(); });
    connect(txtCmcode, &QComboBox::activated, this, [this] { txtCmcode_ItemChange(); });
    connect(Text1, &QLineEdit::textEdited, this, [this] { Text1_Edited(); });
    connect(Text9, &QLineEdit::textEdited, this, [this] { Text9_Edited(); });
    connect(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });
    connect(SSCommand2, &QPushButton::clicked, this, [this] { SSCommand2_Click(); });
    connect(SSCommand3, &QPushButton::clicked, this, [this] { SSCommand3_Click(); });
    connect(SSCommand4, &QPushButton::clicked, this, [this] { SSCommand4_Click(); });
    for (QWidget* w : {static_cast<QWidget*>(txtCmcode), static_cast<QWidget*>(Text1), static_cast<QWidget*>(Text9)})
        w->installEventFilter(this);
}

bool frmUser::Form_Load()
{
    QString connStr;
    Step(sub("Form_Load"), 10000, [&] { connStr = MyFunc::GetConnStr(); });
    if (connStr.isEmpty())
        return false;
    requeryList(sub("Form_Load"), 10005);
    SSFrame1->setEnabled(false);
    mCurrentCode.clear();
    mChanged = false;
    return true;
}

// Watches the three input boxes. Enter is consumed once it has moved the focus on. The code and
// password boxes are validated when they lose the focus, except when a popup opens or another
// window becomes active, since the user has not left the box then.
bool frmUser::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && Form_KeyPress(13))
            return true;
    } else if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            if (watched == txtCmcode && !mValidating) {
                bool cancel = false;
                txtCmcode_Validate(cancel);
                // The focus is still moving while this event is handled, so it is put back from
                // the event loop afterwards.
                if (cancel)
                    QTimer::singleShot(0, txtCmcode, [box = txtCmcode] { box->setFocus(); });
            } else if (watched == Text1) {
                Text1_Validate();
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmUser::keyPressEvent(QKeyEvent* event)
{
    if (!ui::HandleRecordWindowKey(event, [this](int k) { return Form_KeyPress(k); }))
        QDialog::keyPressEvent(event);
}

bool frmUser::Form_KeyPress(int KeyAscii)
{
    if (KeyAscii != 13)
        return false;
    focusNextChild();
    return true;
}

void frmUser::txtCmcode_Change() { SSFrame1->setEnabled(!txtCmcode->currentText().isEmpty()); }

// Takes the code in the box and loads its row. CheckProd must come before the text is read,
// because its question can put the old code back. With A1 loaded and edited, typing B2 and
// choosing to go back to work leaves A1 in the box; that equals mCurrentCode, so nothing is loaded
// over the edits.
void frmUser::txtCmcode_Validate(bool& Cancel)
{
    // While a validation or a choice from the list is under way, a nested call returns with Cancel
    // untouched, so a message box opened meanwhile cannot start a second validation.
    if (mValidating)
        return;
    mValidating = true;
    if (!ui::TakeUpperCaseCode(*txtCmcode, kMaxCodeLength, QStringLiteral(u"รหัสผู้ใช้ต้องไม่เกิน 10 ตัวอักษร"))) {
        Cancel = true;
        mValidating = false;
        return;
    }
    CheckProd();
    const QString code = txtCmcode->currentText();
    if (code.isEmpty()) {
        SetDataEof();
        SSFrame1->setEnabled(false);
    } else {
        SSFrame1->setEnabled(true);
        if (code != mCurrentCode)
            loadCode(code, sub("txtCmcode_Validate"), 10010);
    }
    mValidating = false;
}

void frmUser::txtCmcode_ItemChange()
{
    // Keeps the focus-out validation in eventFilter away while the save question is open.
    mValidating = true;
    CheckProd();
    const QString code = txtCmcode->currentText();
    if (code != mCurrentCode)
        loadCode(code, sub("txtCmcode_ItemChange"), 10015);
    SSFrame1->setEnabled(!code.isEmpty());
    mValidating = false;
}

// Replaces the row without asking, so callers run CheckProd first. A failed read and a missing row
// are kept apart: the first leaves mRow empty, which blocks edits and saving, the second gives a
// row with stored set to false.
void frmUser::loadCode(const QString& code, const QString& procText, int line)
{
    std::optional<UserRow> found;
    if (!Step(procText, line, [&] { found = FindUser(own(), code); })) {
        // Nothing was read: the window holds no row and the code is not taken yet.
        mRow.reset();
        mLoadedRow.reset();
        showRow();
        mCurrentCode.clear();
        mChanged = false;
        return;
    }
    if (!found)  // a code that is not in the table begins a new row, stored only by Save
        found = UserRow{code, QVariant(), QVariant(), false};
    mRow = found;
    mLoadedRow = found;
    showRow();
    mCurrentCode = code;
    mChanged = false;
}

void frmUser::showRow()
{
    Text1->setText(mRow ? MyFunc::dfStr(mRow->password) : QString());
    Text9->setText(mRow ? MyFunc::dfStr(mRow->ulevel) : QString());
}

void frmUser::Text1_Edited()
{
    if (!mRow)
        return;
    mRow->password = Text1->text();
    mChanged = true;
}

void frmUser::Text9_Edited()
{
    if (!mRow)
        return;
    mRow->ulevel = Text9->text();
    mChanged = true;
}

// Upper-cases the password, so abC1 becomes ABC1. setText does not emit textEdited, so
// Text1_Edited is called by hand to carry the new text into mRow. When nothing differs the early
// return keeps the row from being marked as changed.
void frmUser::Text1_Validate()
{
    const QString upper = Text1->text().toUpper();
    if (upper == Text1->text())
        return;
    Text1->setText(upper);
    Text1_Edited();
}

// Asks only when both hold: another code is in the box and edits are pending. Both callers ignore
// the answer and read the box again, since AskSave has already dealt with the text and the row.
frmUser::SaveAnswer frmUser::CheckProd()
{
    if (txtCmcode->currentText() != mCurrentCode && mChanged)
        return AskSave();
    return SaveAnswer::NoAnswer;
}

// The box answers 0 for save, 1 for discard and 2 for back to work; -1 is the start value.
// BackToWork goes along with the box text set back to mCurrentCode, so that text and row agree
// again.
frmUser::SaveAnswer frmUser::AskSave()
{
    int answer = -1;
    const bool shown = Step(sub("AskSave"), 10020, [&] {
        MFormDeluxe box(this);
        const std::array<int, 2> at = Module1::CentreOver(*this);
        answer = Module1::MBox(box, QStringLiteral(u"ท่านได้เพิ่มหรือแก้ไขข้อมูลรายการนี้ ต้องการบันทึกข้อมูล หรือไม่?"),
                               QStringLiteral(u"ต้องการบันทึกข้อมูล"), QStringLiteral(u"ไม่ต้องการบันทึกข้อมูล"),
                               QStringLiteral(u"กลับไปทำงานต่อ"), 5, kTitle, 625, 192, 0, QStringLiteral("MS Sans Serif"),
                               QStringLiteral("MS Sans Serif"), at[0], at[1]);
    });
    if (!shown)
        return SaveAnswer::NoAnswer;
    if (answer == 0) {
        // SaveRecord writes mRow, the row that was edited, even when the box already shows another
        // code.
        if (SaveRecord())
            return SaveAnswer::Saved;
        // Not stored: the edits stay pending and the action that asked is abandoned.
        txtCmcode->setEditText(mCurrentCode);
        return SaveAnswer::BackToWork;
    }
    if (answer == 1) {
        // Only a row that is in the table can be returned to; a new one, with stored false, is
        // dropped and the boxes go blank.
        mRow = mLoadedRow && mLoadedRow->stored ? mLoadedRow : std::nullopt;
        showRow();
        mChanged = false;
        return SaveAnswer::Discarded;
    }
    if (answer == 2) {
        txtCmcode->setEditText(mCurrentCode);
        return SaveAnswer::BackToWork;
    }
    return SaveAnswer::NoAnswer;
}

bool frmUser::SaveRecord()
{
    const QString proc = QStringLiteral("(Form) frmUser::Function SaveRecord");
    if (txtCmcode->currentText().isEmpty()) {
        platform::MsgBox(QStringLiteral(u"กรุณาใส่รหัสผู้ใช้ด้วย"), platform::mb::OKOnly);
        return false;
    }
    if (!mRow)
        return false;  // the code's row could not be read; that failure was reported
    // A click on a button leaves the focus in the password box, so its validation may not have run
    // yet.
    Text1_Validate();
    // Stays 0 when the store fails as well; ran tells that case from a row that was not found, and
    // only the latter gets the message below.
    int touched = 0;
    const bool ran = Step(proc, 10025, [&] { touched = StoreUser(own(), *mRow); });
    if (ran && touched == 0)
        platform::MsgBox(QStringLiteral(u"ไม่พบรหัสผู้ใช้ ") + mRow->uname + QStringLiteral(u" ในแฟ้ม ข้อมูลไม่ได้ถูกบันทึก"),
                         platform::mb::Exclamation, kTitle);
    // Read again after a failure too, so that the list shows what the table holds now.
    requeryList(proc, 10030);
    if (!ran || touched == 0)
        return false;
    // From here a discard returns to the saved values and a delete goes to the table.
    mRow->stored = true;
    mLoadedRow = mRow;
    mChanged = false;
    return true;
}

void frmUser::SetDataEof()
{
    mRow.reset();
    mLoadedRow.reset();
    showRow();
    txtCmcode->setCurrentIndex(-1);
    txtCmcode->setEditText(QString());
    mCurrentCode.clear();
    mChanged = false;
}

void frmUser::requeryList(const QString& procText, int line)
{
    // The codes are read in full before the list is touched, so a failed read keeps the old list.
    QStringList codes;
    if (!Step(procText, line, [&] { codes = ListUserCodes(own()); }))
        return;
    const QString text = txtCmcode->currentText();
    // Emptying and refilling the model can change the box's text. With its signals blocked
    // txtCmcode_Change does not react to that, and the text kept above is put back at the end.
    const QSignalBlocker block(txtCmcode);
    mList->removeRows(0, mList->rowCount());
    for (const QString& code : codes)
        mList->appendRow(new QStandardItem(code));
    txtCmcode->setCurrentIndex(-1);
    txtCmcode->setEditText(text);
}

// Each button handler starts here, because clicking a button does not take the focus and so does
// not trigger the code box's validation.
bool frmUser::takePendingCode()
{
    if (txtCmcode->currentText() == mCurrentCode)
        return true;
    bool cancel = false;
    txtCmcode_Validate(cancel);
    if (cancel)
        txtCmcode->setFocus();
    return !cancel;
}

void frmUser::SSCommand1_Click()
{
    if (!takePendingCode())
        return;
    if (mChanged && AskSave() == SaveAnswer::BackToWork)
        return;
    done(QDialog::Accepted);
}

void frmUser::SSCommand2_Click()
{
    if (!takePendingCode())
        return;
    if (SaveRecord()) {
        txtCmcode->setFocus();
        SetDataEof();
    }
}

void frmUser::SSCommand3_Click()
{
    if (!takePendingCode())
        return;
    if (mChanged && AskSave() == SaveAnswer::BackToWork)
        return;
    SetDataEof();
    txtCmcode->setFocus();
}

// The refusals and the question come before the table is touched, and No is the default button.
// Pending edits of the row are dropped with it; AskSave is not called here for them.
void frmUser::SSCommand4_Click()
{
    if (!takePendingCode())
        return;
    const QString code = txtCmcode->currentText();
    if (code.isEmpty())
        return;
    const DeleteRefusal refusal = DeleteRefusalFor(code, core::state().mUserName);
    if (refusal != DeleteRefusal::None) {
        platform::MsgBox(DeleteRefusalText(refusal, code), platform::mb::Critical, kTitle);
        return;
    }
    const QString question = UserMaintenance::IsLockRow(code) ? UserMaintenance::DeleteLockRowQuestion(code)
                                                              : QStringLiteral(u"ต้องการลบข้อมูลรหัสผู้ใช้ ") + code;
    const int answer =
        platform::MsgBox(question, platform::mb::YesNo | platform::mb::Question | platform::mb::DefaultButton2, kTitle);
    if (answer != platform::mb::Yes)
        return;
    // A new code that was never saved has nothing in the table; clearing the window is enough.
    if (mRow && mRow->stored) {
        const QString stored = mRow->uname;
        Step(sub("SSCommand4_Click"), 10035, [&] { DeleteUser(own(), stored); });
    }
    // Must precede requeryList, which puts back the text it finds in the box: otherwise the
    // deleted code would return.
    SetDataEof();
    requeryList(sub("SSCommand4_Click"), 10040);
    txtCmcode->setFocus();
}
