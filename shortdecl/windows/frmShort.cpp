/*
 * Runs the life of the single editor window and routes its events to the handlers. OpenEditor
 * reuses the loaded editor, or creates one, loads it, frames it and activates it, in that order;
 * sEditor tells the rest of the program which one is loaded. Button clicks and focus changes both
 * pass through runFieldValidate, so a field is checked before a command runs or when the user
 * leaves it. Edits set mChanged, which AskSave reads before the window is closed by its command.
 */
#include "shortdecl/windows/frmShort.h"

#include "decl/ShortStore.h"

#include "ui/StatusEvents.h"
#include "ui/ModalDialog.h"
#include "ui/WindowFit.h"
#include "core/MyFuncConn.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "platform/Db.h"
#include "platform/Prompter.h"
#include "shortdecl/windows/EditorInputs.h"
#include "decl/EditorQueries.h"
#include "shortdecl/FormShortSupport.h"
#include "shortdecl/HeaderFields.h"
#include "shortdecl/windows/LineGrid.h"
#include "shortdecl/windows/frmChangeTran.h"
#include "shortdecl/windows/frmRefNo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace shortdecl;
using namespace FormShortSupport;

namespace {

// Both pointers turn null by themselves when their object is destroyed. Form_Unload clears sEditor
// earlier, so an editor that is closing but not yet deleted is no longer found.
QPointer<frmShort> sEditor;
QPointer<QMdiArea> sArea;  // where the editor opened last

// The dialogs the editor opens, unless a test installed its own.
void installDialogs()
{
    if (!frmRefNo::ShowInEditor) {
        frmRefNo::ShowInEditor = [](const QString& newTransno) {
            frmShort* editor = frmShort::Loaded();
            if (!editor)
                editor = frmShort::OpenEditor(sArea);
            // Must follow OpenEditor: the first activation there starts a new record and sets
            // mTransno to "New", which would overwrite the number. GetData then runs with the new
            // Ref. No. in place.
            editor->mTransno = newTransno;
            editor->GetData();
            editor->activateWindow();
            editor->setFocus();
        };
    }
}

}  // namespace

frmShort::frmShort(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmShort"));
    setWindowTitle(QStringLiteral("Short Declaration"));
    for (const char* name : {"adodc1", "TData2", "TDataRFPKG", "adodc8", "TData7", "TData3"})
        mDataControls << new DataControl{QLatin1String(name), {}, {}, {}};
    // The controls must exist before connectControls, which uses their pointers directly.
    buildControls();
    connectControls();
    installDialogs();
    connect(&ui::StatusEvents::instance(), &ui::StatusEvents::statusesChanged, this, &frmShort::StoredStatusChanged);
    // Registered at construction, so Loaded() already finds the editor while OpenEditor is still
    // loading it.
    sEditor = this;
}

frmShort::~frmShort()
{
    // The children go after this body: they no longer report to the window.
    for (QWidget* w : findChildren<QWidget*>())
        w->removeEventFilter(this);
    Form_Unload();
    qDeleteAll(mDataControls);
}

frmShort* frmShort::Loaded() { return sEditor.data(); }

frmShort* frmShort::OpenEditor(QMdiArea* area)
{
    // A loaded editor is only restored from minimized and brought forward. Its record and unsaved
    // edits stay as they are, and Form_Load does not run again.
    if (frmShort* loaded = Loaded()) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(loaded->parentWidget())) {
            if (frame->isMinimized())
                frame->showNormal();
            if (area)
                area->setActiveSubWindow(frame);
        }
        loaded->raise();
        loaded->activateWindow();
        return loaded;
    }
    // A null area leaves the remembered one in place, so a later opening from the Ref. No. dialog
    // can still use it.
    if (area)
        sArea = area;
    auto* editor = new frmShort;
    editor->setAttribute(Qt::WA_DeleteOnClose);
    // Runs before the window is framed or shown, because it sets the "Open" mark and fills the
    // lists that Form_Activate relies on.
    editor->Form_Load();
    if (area) {
        QMdiSubWindow* frame = area->addSubWindow(editor);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->setObjectName(QStringLiteral("frmShort"));
        // Every activation of its frame is an activation of the editor.
        QObject::connect(area, &QMdiArea::subWindowActivated, editor, [editor, frame](QMdiSubWindow* active) {
            if (active == frame)
                editor->Form_Activate();
        });
        frame->showMaximized();
        area->setActiveSubWindow(frame);
    } else {
        editor->show();
    }
    // Showing the frame may already have activated the editor. A second call does no harm: "Open"
    // has by then become "New", so no further new record is started.
    editor->Form_Activate();
    return editor;
}

void frmShort::connectControls()
{
    // Commands: the field that has the focus is validated first; a refusal keeps the focus there
    // and the command does not run.
    const QList<std::pair<QPushButton*, void (frmShort::*)()>> commands = {
        {SSCommand1, &frmShort::SSCommand1_Click},   {SSCommand2, &frmShort::SSCommand2_Click},
        {SSCommand3, &frmShort::SSCommand3_Click},   {SSCommand4, &frmShort::SSCommand4_Click},
        {SSCommand5, &frmShort::SSCommand5_Click},   {SSCommand6, &frmShort::SSCommand6_Click},
        {SSCommand7, &frmShort::SSCommand7_Click},   {SSCommand8, &frmShort::SSCommand8_Click},
        {SSCommand9, &frmShort::SSCommand9_Click},   {SSCommand10, &frmShort::SSCommand10_Click},
        {SSCommand11, &frmShort::SSCommand11_Click}, {SSCommand12, &frmShort::SSCommand12_Click},
        {SSCommand13, &frmShort::SSCommand13_Click}, {SSCommand14, &frmShort::SSCommand14_Click},
        {Command1, &frmShort::Command1_Click},       {Command2, &frmShort::Command2_Click},
        {Command3, &frmShort::Command3_Click},       {Image3, &frmShort::Image3_Click},
    };
    for (const auto& [button, handler] : commands) {
        // With TabFocus a mouse click does not move the focus to the button. The field being
        // edited keeps it, and focusWidget() below finds that field and not the button.
        button->setFocusPolicy(Qt::TabFocus);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, handler = handler] {
            if (QWidget* field = focusWidget()) {
                // runFieldValidate does nothing while this flag is set, so a flag still set here
                // would let the command run without the check.
                mValidating = false;
                bool cancel = false;
                // Both parts matter: the return value says that a handler ran, cancel says that it
                // refused. A field without a handler never stops the command.
                if (runFieldValidate(field, cancel) && cancel)
                    return;
            }
            (this->*handler)();
        });
    }
    // clicked comes from the user's action and not from setChecked, so showing a record does not
    // run these handlers.
    connect(PMOption1, &QRadioButton::clicked, this, [this] { PMOption1_Click(); });
    connect(PMOption2, &QRadioButton::clicked, this, [this] { PMOption2_Click(); });
    connect(txtCmcode, &QComboBox::activated, this, [this] { txtCmcode_ItemChange(); });

    // Edit notifications: each marks the record changed, also when the value is assigned.
    auto changed = [this] { mChanged = true; };
    for (QLineEdit* t : {Text1, Text3, Text4, Text5, Text7, Text11, Text12, static_cast<QLineEdit*>(TDBNumber2),
                         static_cast<QLineEdit*>(TDBNumber36), static_cast<QLineEdit*>(TDBNumber5)})
        connect(t, &QLineEdit::textChanged, this, changed);
    for (QComboBox* c : {TDBCombo6, TDBCombo7, TDBCombo9, TDBCombo24, TDBCombo37}) {
        // Two signals are needed: the first reports typed text, the second a choice from the list.
        connect(c, &QComboBox::editTextChanged, this, changed);
        connect(c, &QComboBox::currentIndexChanged, this, changed);
    }
    gridModel->edited = changed;

    // Listing a control here sends its keys and focus changes through eventFilter, which gives it
    // Enter as Tab and, where it has a handler, the check on leaving.
    for (QWidget* w : QList<QWidget*>{Text1,      Text3a,    Text4,      Text3,          Text12,           Text11,
                                      Text5,      Text7,     Text6,      TDBNumber36,    TDBNumber2,       TDBNumber5,
                                      TDBDate2,   TDBDate1,  Text2,      txtCmcode,      TDBCombo9,        TDBCombo7,
                                      TDBCombo24, TDBCombo6, TDBCombo37, TDBComboGWUnit, TDBComboNetWUnit, txt3PL,
                                      TDBCombo2,  Check1,    PMOption1,  PMOption2,      Option0,          Option1,
                                      Option2,    Option3,   TDBGrid1})
        w->installEventFilter(this);
}

// ------------------------------------------------------------------------------- events

bool frmShort::runFieldValidate(QWidget* field, bool& cancel)
{
    // Stops a check from starting inside another one, for example when a handler itself moves the
    // focus and so causes a new FocusOut.
    if (mValidating)
        return false;
    void (frmShort::*handler)(bool&) = nullptr;
    if (field == Text1)
        handler = &frmShort::Text1_Validate;
    else if (field == txtCmcode)
        handler = &frmShort::txtCmcode_Validate;
    else if (field == TDBCombo9)
        handler = &frmShort::TDBCombo9_Validate;
    else if (field == TDBCombo6)
        handler = &frmShort::TDBCombo6_Validate;
    else if (field == TDBCombo24)
        handler = &frmShort::TDBCombo24_Validate;
    else if (field == TDBCombo37)
        handler = &frmShort::TDBCombo37_Validate;
    else if (field == TDBNumber2)
        handler = &frmShort::TDBNumber2_Validate;
    else if (field == TDBNumber5)
        handler = &frmShort::TDBNumber5_Validate;
    else if (field == Text3a)
        handler = &frmShort::Text3a_Validate;
    // Fields without a check end here with cancel untouched.
    if (!handler)
        return false;
    mValidating = true;
    (this->*handler)(cancel);
    mValidating = false;
    // The focus change is still in progress when this is called from FocusOut, so the return to
    // the field waits for the event loop. With the field as context, the call is dropped if the
    // field is gone by then.
    if (cancel)
        QTimer::singleShot(0, field, [field] { field->setFocus(); });
    return true;
}

bool frmShort::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The key is swallowed only when Form_KeyPress used it. In the grid it returns false, and
        // Enter reaches the grid as usual.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && Form_KeyPress(13))
            return true;
        break;
    }
    case QEvent::FocusIn:
        if (watched == TDBGrid1)
            TDBGrid1_GotFocus();
        else if (watched == TDBCombo37)
            TDBCombo37_GotFocus();
        else if (watched == Text1)
            Text1_GotFocus();
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The grid is handled before the reason is looked at, so mGridFocus is cleared on every
        // loss of focus, also when the user switches windows.
        if (watched == TDBGrid1) {
            TDBGrid1_LostFocus();
            break;
        }
        // Opening a popup or switching to another window does not count as leaving the field.
        // Without this test a half-typed value would be checked, and perhaps refused, too early.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            break;
        if (watched == TDBComboGWUnit)
            TDBComboGWUnit_LostFocus();
        else if (watched == TDBComboNetWUnit)
            TDBComboNetWUnit_LostFocus();
        bool cancel = false;
        if (w)
            runFieldValidate(w, cancel);
        break;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

bool frmShort::Form_KeyPress(int KeyAscii)
{
    if (KeyAscii != 13 || mGridFocus)
        return false;
    focusNextChild();
    return true;
}

void frmShort::TDBGrid1_GotFocus() { mGridFocus = true; }
void frmShort::TDBGrid1_LostFocus() { mGridFocus = false; }

// ------------------------------------------------------------------------------- lifecycle

void frmShort::Form_Load()
{
    // A filing by hand that a crash or a failed write-back left unfinished is finished first.
    ShortStore::CompletePendingFilings(FormShortSupport::SaveReportNames());
    const core::ProgramState& s = core::state();
    // A width of 0 or less means there is nothing to apply, and the window keeps its present
    // width.
    if (s.mScreenWidth > 0)
        resize(s.mScreenWidth, height());
    // The grid takes whatever height the frame leaves below the header; a fixed growth by the
    // desktop height would push the command buttons out of a frame smaller than the desktop.
    SetAdodc1();
    SetTDataRFPKG();
    SetTData2();
    QList<QStringList> fields;
    for (const EditorQueries::SearchField& f : EditorQueries::SearchFields())
        fields << QStringList{f.caption, f.column};
    fillCombo(TDBCombo2, fields);
    mChanged = false;
    // Marks an editor that has not been activated yet; Form_Activate looks for exactly this text.
    mTransno = QStringLiteral("Open");
    mGridFocus = false;
    mExpRefno.clear();
    mLastDecno.clear();
    QList<QStringList> modes;
    for (const HeaderFields::TranType& t : HeaderFields::TranTypes())
        modes << QStringList{t.code, t.name};
    fillCombo(TDBCombo9, modes);
    const QList<QStringList> units = {
        {QStringLiteral("KGM")}, {QStringLiteral("TNE")}, {QStringLiteral("GRM")}, {QStringLiteral("CTM")}};
    fillCombo(TDBComboGWUnit, units);
    fillCombo(TDBComboNetWUnit, units);
    SetAdodc8();
    SetTData7();
    SetTData3();
    // Takes the net weight box as it stands after loading as the starting value of mTotNetW.
    mTotNetW = TDBNumber5->text();
    for (QLabel* l : {lbl_SumInv, lbl_SumQty, lbl_Sumpack, lbl_SumWeight, lbl_SumFOB})
        l->setText(QStringLiteral("0.00"));
    Form_Resize();
}

void frmShort::Form_Activate()
{
    // True on the first activation only, which starts a new record. Later activations find "New"
    // or a Ref. No. and leave the record on screen alone.
    if (mTransno == QLatin1String("Open")) {
        SSCommand5_Click();
        mTransno = QStringLiteral("New");
    }
    if (TDBCombo2->currentText().isEmpty()) {
        // The default search field is set without signals, so nothing reacts as if the user had
        // chosen it.
        const QSignalBlocker block(TDBCombo2);
        TDBCombo2->setEditText(EditorQueries::SearchFields().first().caption);
    }
    // Read at each activation, so a changed setting shows the next time the editor comes to the
    // front.
    const bool threePL = core::state().bSendControl;
    txt3PL->setVisible(threePL);
    Label50->setVisible(threePL);
}

void frmShort::Form_Resize()
{
    // The window fills its frame in the MDI area; the layouts place the controls.
}

void frmShort::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmShort::Form_Unload()
{
    // Runs from closeWindow, closeEvent and the destructor, so it must bear repeated calls. The
    // comparison also keeps an old editor from unregistering a newer one.
    if (sEditor == this)
        sEditor = nullptr;
}

void frmShort::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    QWidget::closeEvent(event);
}

int frmShort::AskSave()
{
    // Without edits no question is asked, and the 0 lets the calling command go on.
    if (!mChanged)
        return 0;
    const int answer =
        platform::MsgBox(QStringLiteral(u"ข้อมูลมีการเปลี่ยนแปลง ต้องการบันทึกข้อมูลหรือไม่ ?"), platform::mb::YesNoCancel);
    // For example, Yes with a failed save on an editable record returns Cancel, so the caller
    // stops; Yes with a stored record returns Yes. No returns unchanged and nothing is stored.
    if (answer == platform::mb::Yes) {
        // A record shown read-only tells why nothing is stored, and the command goes on.
        if (!SaveRecord() && !mLocked)
            return platform::mb::Cancel;  // the save failed: stay with the edits on screen
    }
    return answer;
}

void frmShort::SSCommand1_Click()
{
    // Only Cancel keeps the window open. After No it closes and the edits are dropped.
    if (AskSave() == platform::mb::Cancel)
        return;
    closeWindow();
}

void frmShort::closeWindow()
{
    // Unregistered first, so Loaded() no longer gives this editor while the close is under way.
    Form_Unload();
    // In the MDI area the frame is what has to close; it was set to delete itself on closing and
    // takes the editor with it. Without a frame the editor closes itself.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}
