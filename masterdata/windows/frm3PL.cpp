/*
 * Edits one provider row at a time, held in mRow beside mLoadedRow, the copy that a discard goes
 * back to. A code picked or typed in txtCode first passes CheckProd, which settles unsaved edits,
 * and then loadCode reads the row and showRow fills the fields. Typing in a field writes into mRow
 * and sets mChanged, which SaveRecord clears after storing. mCurCode holds the code last taken, so
 * a box text that differs from it is an entry still pending; the buttons settle it through
 * takePendingCode before they act.
 */
#include "masterdata/windows/frm3PL.h"
#include "ui/RecordWindowKeys.h"

#include "masterdata/windows/MasterFileWindows.h"
#include "masterdata/frmCompanyStore.h"
#include "core/MyFuncConn.h"
#include "core/MyFuncFormat.h"
#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

using namespace ProviderStore;

namespace {

// A QPointer turns null by itself when the window is destroyed, so Loaded never returns a dangling
// pointer.
QPointer<frm3PL> sWindow;

QString sub(const char* name) { return QStringLiteral("(Form) frm3PL::Sub ") + QLatin1String(name); }

// Turns the typed branch into a number or a null: "12" gives 12, while an empty box gives a null
// value and not 0.
QVariant branchValue(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? QVariant(n) : QVariant();
}

}  // namespace

frm3PL::frm3PL(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm3PL"));
    setWindowTitle(QStringLiteral(u"แฟ้ม 3PL"));
    buildControls();
}

frm3PL* frm3PL::Loaded() { return sWindow.data(); }

void frm3PL::ShowWindow(QWidget* parent) { masterdata::ShowOnTop(masterdata::SingleInstance(sWindow, parent)); }

void frm3PL::buildControls()
{
    auto label = [&](const QString& text, QWidget* parent, const QString& name) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(name);
        return l;
    };
    auto button = [&](const char* name, QStyle::StandardPixmap icon, const QString& tip) {
        return masterdata::PictureButton(this, name, icon, tip);
    };
    SSCommand1 = button("SSCommand1", QStyle::SP_DialogCloseButton, QStringLiteral("Close"));
    SSCommand2 = button("SSCommand2", QStyle::SP_DialogSaveButton, QStringLiteral(u"บันทึก"));
    SSCommand3 = button("SSCommand3", QStyle::SP_FileIcon, QStringLiteral("New"));
    SSCommand4 = button("SSCommand4", QStyle::SP_TrashIcon, QStringLiteral("Erase"));

    LABEL1 = label(QStringLiteral(u"รหัส 3PL"), this, QStringLiteral("LABEL1"));
    txtCode = masterdata::CodeCombo(this, "txtCode", {QStringLiteral(u"รหัส"), QStringLiteral(u"ชื่อ")});
    // The cast is unchecked and relies on CodeCombo giving the box a QStandardItemModel. The
    // completer below reads the same model, so drop-down and suggestions share one list.
    mList = static_cast<QStandardItemModel*>(txtCode->model());
    auto* completer = new QCompleter(mList, txtCode);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    txtCode->setCompleter(completer);
    txtCode->setCurrentIndex(-1);
    txtCode->setMinimumWidth(220);

    SSFrame1 = new QGroupBox(this);
    SSFrame1->setObjectName(QStringLiteral("SSFrame1"));
    Label2 = label(QStringLiteral(u"ชื่อ 3PL"), SSFrame1, QStringLiteral("Label2"));
    Text1 = new QLineEdit(SSFrame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(kMaxNameLength);
    Label3[0] = label(QStringLiteral("TAX ID"), SSFrame1, QStringLiteral("Label3(0)"));
    Text2 = new QLineEdit(SSFrame1);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setMaxLength(kMaxTaxIdLength);
    Label3[1] = label(QStringLiteral("BRANCH"), SSFrame1, QStringLiteral("Label3(1)"));
    TDBNumber1 = new QLineEdit(SSFrame1);
    TDBNumber1->setObjectName(QStringLiteral("TDBNumber1"));
    TDBNumber1->setValidator(new QIntValidator(0, kMaxBranch, TDBNumber1));
    TDBNumber1->setAlignment(Qt::AlignRight);
    Label6[0] = label(QStringLiteral(u"ผู้บันทึก"), SSFrame1, QStringLiteral("Label6(0)"));
    Label6[1] = label(QStringLiteral(u"วันที่บันทึก"), SSFrame1, QStringLiteral("Label6(1)"));
    Label39 = label(QString(), SSFrame1, QStringLiteral("Label39"));
    Label40 = label(QString(), SSFrame1, QStringLiteral("Label40"));
    auto* grid = new QGridLayout(SSFrame1);
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(Text1, 0, 1, 1, 3);
    grid->addWidget(Label6[0], 0, 4);
    grid->addWidget(Label3[0], 1, 0);
    grid->addWidget(Text2, 1, 1);
    grid->addWidget(Label39, 1, 4);
    grid->addWidget(Label3[1], 2, 0);
    grid->addWidget(TDBNumber1, 2, 1);
    grid->addWidget(Label6[1], 2, 4);
    grid->addWidget(Label40, 3, 4);
    grid->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {SSCommand1, SSCommand2, SSCommand3})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(SSCommand4);
    auto* code = new QHBoxLayout;
    code->addWidget(LABEL1);
    code->addWidget(txtCode);
    code->addStretch(1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(buttons);
    main->addLayout(code);
    main->addWidget(SSFrame1);
    main->addStretch(1);
    resize(760, 260);
    setTabOrder(txtCode, Text1);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, TDBNumber1);
    setTabOrder(TDBNumber1, SSCommand1);
    setTabOrder(SSCommand1, SSCommand2);
    setTabOrder(SSCommand2, SSCommand3);
    setTabOrder(SSCommand3, SSCommand4);

    connect(txtCode, &QComboBox::editTextChanged, this, [this] { txtCode_Change(); });
    connect(txtCode, &QComboBox::activated, this, [this] { txtCode_ItemChange(); });
    // textEdited fires for typing only, not for setText, so showRow can fill the fields without
    // marking the row changed. With no row loaded the typing is not recorded.
    connect(Text1, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (mRow) {
            mRow->name = t;
            mChanged = true;
        }
    });
    connect(Text2, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (mRow) {
            mRow->taxId = t;
            mChanged = true;
        }
    });
    connect(TDBNumber1, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (mRow) {
            mRow->branch = branchValue(t);
            mChanged = true;
        }
    });
    connect(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });
    connect(SSCommand2, &QPushButton::clicked, this, [this] { SSCommand2_Click(); });
    connect(SSCommand3, &QPushButton::clicked, this, [this] { SSCommand3_Click(); });
    connect(SSCommand4, &QPushButton::clicked, this, [this] { SSCommand4_Click(); });
    // eventFilter casts every watched object other than txtCode to QLineEdit without a check, so
    // only line edits may be added to this list.
    for (QWidget* w : {static_cast<QWidget*>(txtCode), static_cast<QWidget*>(Text1), static_cast<QWidget*>(Text2)})
        w->installEventFilter(this);
}

bool frm3PL::Form_Load()
{
    QString connStr;
    Step(sub("Form_Load"), 10000, [&] { connStr = MyFunc::GetConnStr2(); });
    if (connStr.isEmpty())
        return false;
    // The list is filled before the state is reset, so that anything the combo's signals set off
    // while it is filled is undone by the lines that follow.
    requeryList(sub("Form_Load"));
    mRow.reset();
    mLoadedRow.reset();
    showRow();
    SSFrame1->setEnabled(false);
    mChanged = false;
    mCurCode.clear();
    return true;
}

// Refills the drop-down from the database. When the read fails the old list stays as it was.
void frm3PL::requeryList(const QString& procText)
{
    QVector<CompanyStore::LinkRow> rows;
    if (!Step(procText, 10005, [&] { rows = CompanyStore::ListProviders(core::ExportConn()); }))
        return;
    QVector<QStringList> cells;
    // The cells follow the order of the headers given to CodeCombo: code, then name.
    for (const CompanyStore::LinkRow& r : rows)
        cells << QStringList{r.code, r.name};
    masterdata::FillCodeCombo(txtCode, cells);
}

// Copies mRow into the fields and blanks them all when there is no row. It leaves mChanged alone,
// so callers set that flag themselves.
void frm3PL::showRow()
{
    Text1->setText(mRow ? MyFunc::dfStr(mRow->name) : QString());
    Text2->setText(mRow ? MyFunc::dfStr(mRow->taxId) : QString());
    TDBNumber1->setText(mRow ? MyFunc::dfStr(mRow->branch) : QString());
    Label39->setText(mRow ? MyFunc::dfStr(mRow->userName) : QString());
    const QVariant date = mRow ? mRow->updDate : QVariant();
    Label40->setText(platform::IsNull(date) ? QString() : date.toDate().toString(QStringLiteral("dd/MM/yyyy")));
}

// ------------------------------------------------------------------ keys, focus, closing

bool frm3PL::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes Enter before the field sees it; the focus has then already moved on.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && Form_KeyPress(13))
            return true;
    } else if (event->type() == QEvent::FocusIn && watched != txtCode) {
        auto* t = static_cast<QLineEdit*>(watched);
        // The selection waits for the event loop, because the focus change is still being handled
        // here. maxLength serves as a length that covers any text the field can hold.
        QTimer::singleShot(0, t, [t] { t->setSelection(0, t->maxLength()); });
    } else if (event->type() == QEvent::FocusOut && watched == txtCode && !mValidating) {
        // Opening the drop-down or switching to another window also takes the focus, but the user
        // has not left the field, so the code is not validated then.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            bool cancel = false;
            txtCode_Validate(cancel);
            // Focus cannot be handed back reliably while it is still moving, so the return to the
            // box is queued.
            if (cancel)
                QTimer::singleShot(0, txtCode, [box = txtCode] { box->setFocus(); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frm3PL::keyPressEvent(QKeyEvent* event)
{
    if (!ui::HandleRecordWindowKey(event, [this](int k) { return Form_KeyPress(k); }))
        QDialog::keyPressEvent(event);
}

// 13 is the carriage return code. Enter moves on along the tab order set in buildControls; other
// keys are reported as not handled.
bool frm3PL::Form_KeyPress(int KeyAscii)
{
    if (KeyAscii != 13)
        return false;
    focusNextChild();
    return true;
}

// Cancel is only ever set to true here, so the caller must start it as false.
void frm3PL::Form_QueryUnload(bool& Cancel)
{
    if (mChanged) {
        platform::MsgBox(CloseRefusedText(), platform::mb::OKOnly);
        Cancel = true;
    }
}

// Refuses to close while mChanged is set and does not offer to save; that question belongs to
// SSCommand1_Click, which clears the flag before it calls close. mUnloaded is set only once the
// close goes ahead.
void frm3PL::closeEvent(QCloseEvent* event)
{
    bool cancel = false;
    Form_QueryUnload(cancel);
    if (cancel) {
        event->ignore();
        return;
    }
    mUnloaded = true;
    QDialog::closeEvent(event);
}

// ------------------------------------------------------------------ code entry

void frm3PL::txtCode_Change() { SSFrame1->setEnabled(!txtCode->currentText().isEmpty()); }

// Takes a code picked from the list. When the user does not settle the unsaved edits, the box goes
// back to mCurCode. Picking the current code again reads nothing, so its edits survive.
void frm3PL::txtCode_ItemChange()
{
    // The question asked by CheckProd takes the focus from the box; the flag keeps the resulting
    // focus-out from starting txtCode_Validate in the middle of this method.
    mValidating = true;
    if (!CheckProd()) {
        txtCode->setEditText(mCurCode);
    } else {
        const QString code = txtCode->currentText();
        // Passing false means that a listed code whose row has since gone shows empty fields and
        // does not start a new row.
        if (code != mCurCode)
            loadCode(code, false, sub("txtCode_ItemChange"));
    }
    SSFrame1->setEnabled(!txtCode->currentText().isEmpty());
    mValidating = false;
}

// Takes a typed code: upper case first ("ab1" becomes "AB1"), then the length, then unsaved edits,
// and last the read. Only a code that is too long sets Cancel; a refused save question puts the
// old code back. Each early return has to clear mValidating, or later entries would be ignored.
void frm3PL::txtCode_Validate(bool& Cancel)
{
    if (mValidating)
        return;
    mValidating = true;
    const QString upper = txtCode->currentText().toUpper();
    if (upper != txtCode->currentText())
        txtCode->setEditText(upper);
    if (upper.size() > kMaxCodeLength) {
        platform::MsgBox(CodeTooLongText(), platform::mb::OKOnly | platform::mb::Critical);
        Cancel = true;
        mValidating = false;
        return;
    }
    if (!CheckProd()) {
        txtCode->setEditText(mCurCode);
        mValidating = false;
        return;
    }
    // Read from the box again, since a save inside CheckProd refills the combo.
    const QString code = txtCode->currentText();
    if (code.isEmpty()) {
        SetDataEof();
        SSFrame1->setEnabled(false);
    } else {
        SSFrame1->setEnabled(true);
        if (code != mCurCode)
            loadCode(code, true, sub("txtCode_Validate"));
    }
    mValidating = false;
}

// Three outcomes: the row is found and shown; it is missing and, with addWhenMissing, a new row
// carrying just the code is started; or nothing can be edited and mRow is empty.
void frm3PL::loadCode(const QString& code, bool addWhenMissing, const QString& procText)
{
    std::optional<ProviderRow> found;
    const bool read = Step(procText, 10010, [&] { found = FindProvider(core::ExportConn(), code); });
    if (read && !found && addWhenMissing) {
        found = ProviderRow();
        found->code = code;
    }
    mRow = found;
    mLoadedRow = found;
    showRow();
    // After a failed read mCurCode is left empty, so the box text still counts as pending and the
    // next validation or button tries the read again.
    mCurCode = read ? code : QString();
    mChanged = false;
}

// Settles a code typed but not yet taken. With "AB2" in the box and "AB1" in mCurCode it validates
// "AB2" and returns true only if the two then agree. A failed read leaves mCurCode empty and so
// gives false, which stops the button.
bool frm3PL::takePendingCode()
{
    if (txtCode->currentText() == mCurCode)
        return true;
    bool cancel = false;
    txtCode_Validate(cancel);
    if (cancel)
        txtCode->setFocus();
    return !cancel && txtCode->currentText() == mCurCode;
}

// Nothing needs asking when the code is unchanged or there are no edits; otherwise the user's
// answer decides.
bool frm3PL::CheckProd()
{
    if (txtCode->currentText() == mCurCode || !mChanged)
        return true;
    return AskSave();
}

bool frm3PL::AskSave()
{
    const int answer =
        masterdata::AskSaveBox(*this, AskSaveTitle(), false, QStringLiteral("(Form) frm3PL::Function AskSave"));
    if (answer == 0)
        return SaveRecord();
    if (answer == 1) {
        // A discard brings back the row as read. A row never stored has no such state, so it is
        // dropped and the fields go blank.
        mRow = mLoadedRow && mLoadedRow->stored ? mLoadedRow : std::nullopt;
        showRow();
        mChanged = false;
        return true;
    }
    return false;  // no answer: the row stays with its edits
}

// ------------------------------------------------------------------ save, new, erase

bool frm3PL::SaveRecord()
{
    const QString proc = QStringLiteral("(Form) frm3PL::Function SaveRecord");
    if (txtCode->currentText().isEmpty()) {
        platform::MsgBox(CodeMissingText(), platform::mb::OKOnly);
        return false;
    }
    if (Text1->text().isEmpty()) {
        platform::MsgBox(NameMissingText(), platform::mb::OKOnly);
        return false;
    }
    if (!mRow)
        return false;  // the code's row could not be read; that failure was reported
    // The store works on a copy, which replaces mRow only after success.
    ProviderRow row = *mRow;
    int touched = 0;
    const bool ran = Step(proc, 10020, [&] {
        touched = StoreProvider(core::ExportConn(), row, core::state().mUserName, platform::Clock::today());
    });
    // A store that runs without error but touches no row is reported as a failure too, so that the
    // edits are not taken for saved.
    if (ran && touched == 0)
        modAutoErrHandler::ProjectErrorHandler(
            proc, platform::err::DbGenericError,
            QStringLiteral("The row of ") + row.code + QStringLiteral(" was not found."), 10025);
    if (!ran || touched == 0)
        return false;  // reported; the row keeps its edits
    mRow = row;
    // From here on a discard returns to the saved values, and the refilled list shows a new code
    // or a changed name.
    mLoadedRow = row;
    requeryList(proc);
    mChanged = false;
    return true;
}

// Empties the window for the next code. mCurCode must be cleared together with the box text,
// otherwise takePendingCode would see a pending entry.
void frm3PL::SetDataEof()
{
    mRow.reset();
    mLoadedRow.reset();
    showRow();
    txtCode->setCurrentIndex(-1);
    txtCode->setEditText(QString());
    mCurCode.clear();
    mChanged = false;
}

void frm3PL::SSCommand1_Click()
{
    if (!takePendingCode())
        return;
    // AskSave clears mChanged on both of its true results, so closeEvent then lets the window go.
    if (mChanged && !AskSave())
        return;
    close();
}

void frm3PL::SSCommand2_Click()
{
    if (!takePendingCode())
        return;
    // Saves even when nothing was edited. On failure the row and the code stay in place for
    // another try.
    if (!SaveRecord())
        return;
    txtCode->setFocus();
    SetDataEof();
}

void frm3PL::SSCommand3_Click()
{
    if (!takePendingCode())
        return;
    // The window is emptied only after unsaved edits are saved or dropped; without an answer
    // everything stays.
    if (mChanged && !AskSave())
        return;
    SetDataEof();
    txtCode->setFocus();
}

void frm3PL::SSCommand4_Click()
{
    const QString proc = sub("SSCommand4_Click");
    if (!takePendingCode())
        return;
    const QString code = txtCode->currentText();
    if (code.isEmpty())
        return;
    References refs;
    // The references are counted before the question because its text reports them; when the count
    // fails, nothing is asked or erased.
    if (!Step(proc, 10030, [&] { refs = CountReferences(core::state().mConnOwn.get(), core::ExportConn(), code); }))
        return;
    const int answer = platform::MsgBox(DeleteQuestion(code, refs),
                                        platform::mb::YesNo | platform::mb::Question | platform::mb::DefaultButton2,
                                        QStringLiteral(u"แฟ้ม 3PL"));
    if (answer != platform::mb::Yes)
        return;
    // Only a stored row is deleted from the database. A code that was started but never saved is
    // simply cleared from the window, edits included.
    if (mRow && mRow->stored && !Step(proc, 10035, [&] { DeleteProvider(core::ExportConn(), mRow->code); }))
        return;
    SetDataEof();
    requeryList(proc);
    txtCode->setFocus();
}
