// The print window's option switches, its commands and the free texts placed on its pages.
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "decprint/items/ContinuationPage.h"
#include "decprint/windows/PrintSettingsCopy.h"
#include "decprint/windows/PreviewMouse.h"
#include "decprint/PrintWindowActions.h"
#include "decprint/windows/frmPrintDecEX.h"
#include "decprint/windows/frmPrintDecEX2.h"
#include "decprint/windows/frmPrintDecEXOption.h"
#include "decprint/windows/frmPrnAirDocEXA.h"
#include "decprint/windows/frmPrnDecBackEX.h"
#include "decprint/windows/frmPrnEBill_EX.h"
#include "decprint/windows/frmSetFormPaper.h"
#include "platform/Prompter.h"
#include "ui/PageView.h"
#include "ui/ModalDialog.h"
#include "ui/WindowFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int kLineSwitch = 21005;
constexpr int kLineCommand = 21010;
constexpr int kLineText = 21015;

}  // namespace

// ---- option switches ------------------------------------------------------------------------

void frmPrintDecEX::CheckN_Click(int index)
{
    // mSyncing marks changes made by code rather than by the user, so they are not stored a second
    // time. With nothing loaded, or a total of 0 pages, there is no print for the switch to act
    // on.
    if (mSyncing || !session.printLoaded() || logic().w.page.TPage == 0)
        return;
    QCheckBox* box = checkBox(index);
    const int value = box->isChecked() ? 1 : 0;
    int page = 0;
    // The storing step also answers which page to show. page stays 0 when the step fails or asks
    // for no redraw, and the test further down then leaves the preview alone.
    const bool stored = Step(proc(QStringLiteral("Check%1_Click").arg(index).toLatin1().constData()), kLineSwitch,
                             [&] { page = decprint::StoreCheckBox(logic(), index, value); });
    if (!stored) {
        // Not stored: the box shows what is in force again.
        mSyncing = true;
        // The box already flipped before this handler ran, so flipping it once more brings back
        // the old state. mSyncing is set around it so that the handler returns at once if
        // setChecked triggers it.
        box->setChecked(!box->isChecked());
        mSyncing = false;
        return;
    }
    if (page > 0)
        GoToPage(page);
}

void frmPrintDecEX::ComboN_Change(int index)
{
    // Runs while a size is still being typed. To enter 12 the user first types 1, which is below 8
    // and is left alone without a message; the following 2 makes it 12, which goes on to
    // ComboN_Validate. mValidating keeps out changes that arise during a validation.
    if (mSyncing || mValidating || !session.printLoaded() || logic().w.page.TPage == 0)
        return;
    if (decprint::LeadingNumber(combo(index)->currentText()) >= 8)
        ComboN_Validate(index);
}

void frmPrintDecEX::ComboN_Click(int index)
{
    // A pick from the list is a finished choice, so it is validated at once, without the limit of
    // 8 that ComboN_Change applies to half-typed numbers.
    if (mSyncing || mValidating || !session.printLoaded())
        return;
    ComboN_Validate(index);
}

// Answers whether the text may stand. False covers both a size out of range and a failed store; an
// unchanged size gives true without a redraw. A call that arrives while another validation is
// running gives true and does nothing.
bool frmPrintDecEX::ComboN_Validate(int index)
{
    if (mValidating)
        return true;
    mValidating = true;
    QComboBox* box = combo(index);
    decprint::FontSizeResult result = decprint::FontSizeResult::Same;
    const bool ok = Step(proc(QStringLiteral("Combo%1_Validate").arg(index).toLatin1().constData()), kLineSwitch,
                         [&] { result = decprint::StoreFontSize(logic(), index, box->currentText()); });
    // The message is shown while mValidating is still set, so events raised by opening or closing
    // the box cannot start a second validation and a second message.
    if (ok && result == decprint::FontSizeResult::OutOfRange)
        platform::MsgBox(decprint::kFontSizeMessage, platform::mb::Critical | platform::mb::OKOnly);
    mValidating = false;
    // Only a size that was really stored changes the pages, so only then is the current page
    // composed again. The flag is already cleared here, which lets later edits be validated.
    if (ok && result == decprint::FontSizeResult::Stored) {
        int page = logic().w.page.CurPage;
        GoToPage(page);
    }
    return ok && result != decprint::FontSizeResult::OutOfRange;
}

void frmPrintDecEX::OptionN_Click(int option)
{
    if (mSyncing || !session.printLoaded() || logic().w.page.TPage == 0)
        return;
    const QByteArray name = QStringLiteral("Option%1_Click").arg(option).toLatin1();
    // Options from 4 upwards choose the description layout and end here; the lower numbers choose
    // the paper and go on below.
    if (option >= 4) {
        if (Step(proc(name.constData()), kLineSwitch, [&] { decprint::StoreDescriptionLayout(logic(), option); })) {
            int page = logic().w.page.CurPage;
            GoToPage(page);
        }
        return;
    }
    // The status-code box follows the paper; its own handler stores its new value.
    const int status = decprint::StatusBoxForPaper(option);
    // A negative status means this paper has no say over the box, which then keeps its state; 1
    // ticks it and 0 clears it. This comes before the paper is stored, so the redraw that follows
    // sees both changes.
    if (status >= 0)
        Check4->setChecked(status == 1);
    if (Step(proc(name.constData()), kLineSwitch, [&] { decprint::ChoosePaper(logic(), option); })) {
        int page = logic().w.page.CurPage;
        GoToPage(page);
    }
}

// ---- commands -------------------------------------------------------------------------------

void frmPrintDecEX::Command1_Click() { close(); }

// Keeps to one visible detail window at a time. The new window gets the address of this window's
// print state, not a copy, so both work on the same data, and it is loaded before the reference
// number is filled in.
void frmPrintDecEX::Command2_Click()
{
    if (attachWindow && attachWindow->isVisible()) {
        platform::MsgBox(QStringLiteral(u"มีเปิดหน้าพิมพ์รายละเอียดอยู่ก่อนแล้ว"), platform::mb::Critical | platform::mb::OKOnly);
        return;
    }
    auto* w = new frmPrintDecEX2(this);
    ui::MakeOwnedWindow(*w);
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    w->Form_Load(&logic().w);
    w->txtRefNo->setText(txtRefNo->text());
    attachWindow = w;
    w->show();
}

void frmPrintDecEX::Command3_Click()
{
    decprint::DeclarationPrint& w = logic().w;
    frmSetFormPaper dlg(this);
    // The dialog is told which setting group and printer it works on before it opens. Its result
    // is not looked at, and without a getPrinterCtrl callback the offsets in the print state stay
    // as they were.
    dlg.s = QStringLiteral("PRINTERDEC");
    dlg.mPrinterName = w.cal.mDecPrinterName;
    ui::ExecDialog(dlg);
    // The offsets are read again whatever the dialog ended with; they apply from the next page.
    if (session.env.getPrinterCtrl)
        Step(proc("Command3_Click"), kLineCommand, [&] { session.env.getPrinterCtrl(w); });
}

void frmPrintDecEX::Command4_Click()
{
    if (backWindow && backWindow->isVisible()) {
        platform::MsgBox(QStringLiteral(u"โปรแกรมพิมพ์ใบสลักหลัง เปิดอยู่แล้ว ห้ามเปิดซ้ำ"), platform::mb::OKOnly);
        return;
    }
    // The back-page window shares this window's session. It is made on the heap and deletes itself
    // on closing, so it outlives this handler.
    auto* w = new frmPrnDecBackEX(session, this);
    ui::MakeOwnedWindow(*w);
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    w->txtRefNo->setText(txtRefNo->text());
    backWindow = w;
    w->show();
}

void frmPrintDecEX::Command5_Click()
{
    decprint::DeclarationPrint& w = logic().w;
    // The dialog only answers options and does not write them into w.opt, so this copy is what the
    // new set is compared with after the assignment below.
    const decprint::DecPrintOptions before = w.opt;
    std::optional<decprint::DecPrintOptions> stored;
    {
        // The inner block destroys the dialog before the pages are composed again. stored stays
        // empty after Cancel, a failed store or a user without the right, and nothing below then
        // runs.
        frmPrintDecEXOption dlg(w, {}, this);
        Step(proc("Command5_Click"), kLineCommand, [&] { stored = dlg.ShowModal(); });
    }
    if (!stored)
        return;
    w.opt = *stored;
    // Of the options, these four are the ones that make the memo lines be built again; a change in
    // the others needs just the redraw at the end.
    if (before.optSelfCert != w.opt.optSelfCert || before.mPrintTotalInvQty != w.opt.mPrintTotalInvQty
        || before.optInvDate1 != w.opt.optInvDate1 || before.bTotalQtyMemo != w.opt.bTotalQtyMemo) {
        // The page number is put back after the memo is rebuilt, so the user stays on the page
        // that was shown.
        const int page = w.page.CurPage;
        decprint::CreatePrnMemo(w);
        w.page.CurPage = page;
    }
    // Reads the new options, so it must follow the assignment to w.opt. With the text "ABC" and
    // the option on, the label is "ABC" plus a space; with an empty text or the option off it is
    // "OTH.".
    w.data.mOthChgLabel = !w.data.mOthChgText.isEmpty() && w.opt.optPrnOthchInvHdr
                              ? w.data.mOthChgText + QLatin1Char(' ')
                              : QStringLiteral("OTH.");
    int page = w.page.CurPage;
    GoToPage(page);
}

void frmPrintDecEX::Command6_Click()
{
    // No check for an open slip window is made here, so each click opens another one and airWindow
    // points to the newest.
    auto* w = new decprint::frmPrnAirDocEXA(this);
    ui::MakeOwnedWindow(*w);
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    w->Form_Load();
    w->TDBCombo1->setCurrentText(txtRefNo->text());
    airWindow = w;
    w->show();
}

void frmPrintDecEX::Command7_Click() { decprint::Command7_Click(logic().w, this); }

void frmPrintDecEX::SSCommand1_Click() { decprint::frmPrnEBill_EX::Show(txtRefNo->text(), this); }

// ---- free texts -----------------------------------------------------------------------------

std::optional<QPointF> frmPrintDecEX::PagePoint(QPoint X)
{
    // Without a loaded print there is no page to measure against. Callers must treat the empty
    // answer as no position.
    if (!session.printLoaded())
        return std::nullopt;
    return decprint::PagePointOf(*view, logic().vp, X);
}

void frmPrintDecEX::vp_MouseMove(Qt::MouseButtons, QPoint X)
{
    if (mRendering)
        return;
    // Keeps the last pointer position in members, because vp_MouseUp and vp_DblClick receive no
    // point of their own.
    decprint::TrackPointer(*view, PagePoint(X), bDragText, mMouseX, mMouseY, bOffPage);
}

void frmPrintDecEX::vp_MouseDown(Qt::MouseButton button, QPoint X)
{
    if (mRendering)
        return;
    const std::optional<QPointF> p = PagePoint(X);
    if (!p || button != Qt::LeftButton)
        return;
    // A row below 0 means no text lies under the pointer, or the hit test failed; either way no
    // drag begins.
    int row = -1;
    Step(proc("vp_MouseDown"), kLineText, [&] { row = decprint::HitFrontText(logic().w, p->x(), p->y()); });
    if (row < 0)
        return;
    // Override cursors stack, so this call needs exactly one restore, which vp_MouseUp makes while
    // bDragText is set.
    QGuiApplication::setOverrideCursor(Qt::SizeAllCursor);
    bDragText = true;
    mDragRow = row;
    mDownX = p->x();
    mDownY = p->y();
    // Press and current position start out equal, so a plain click shows no movement in vp_MouseUp
    // and moves nothing.
    mMouseX = p->x();
    mMouseY = p->y();
}

void frmPrintDecEX::vp_MouseUp()
{
    if (bDragText && (mMouseX != mDownX || mMouseY != mDownY) && session.printLoaded()) {
        decprint::DeclarationPrint& w = logic().w;
        const QVector<decprint::PlacedText> rows = w.data.userTexts;
        // The row was remembered at the press, so it is checked against the list as it is now.
        if (mDragRow >= 0 && mDragRow < rows.size()) {
            // Moves the text by the distance dragged, not to the pointer itself. A text at 5 that
            // is grabbed at 10 and dropped at 12 goes to 5 - (10 - 12) = 7. The result is narrowed
            // to single precision.
            const double nx = float(rows[mDragRow].posx - (mDownX - mMouseX));
            const double ny = float(rows[mDragRow].posy - (mDownY - mMouseY));
            // A drop outside the paper only gives the message; the text keeps its stored position.
            if (bOffPage || decprint::OffPaper(logic().vp, nx, ny)) {
                platform::MsgBox(decprint::kOffPageMessage, platform::mb::OKOnly);
            } else {
                bool moved = false;
                if (Step(proc("vp_MouseUp"), kLineText, [&] { moved = decprint::MoveFrontText(w, mDragRow, nx, ny); })
                    && moved) {
                    int page = w.page.CurPage;
                    GoToPage(page);
                }
            }
        }
    }
    // Stands outside the movement test so that a plain click, a refused drop and a failed move
    // also give the cursor back.
    if (bDragText)
        QGuiApplication::restoreOverrideCursor();
    bDragText = false;
    mDragRow = -1;
}

void frmPrintDecEX::vp_DblClick()
{
    if (mRendering || !session.printLoaded())
        return;
    decprint::DeclarationPrint& w = logic().w;
    int row = -1;
    // A failed hit test must end here: row would still be -1, which below means an empty spot and
    // would offer to add a text.
    if (!Step(proc("vp_DblClick"), kLineText, [&] { row = decprint::HitFrontText(w, mMouseX, mMouseY); }))
        return;
    bool changed = false;
    if (row < 0) {
        if (chkPhysicalPage->isChecked())
            platform::MsgBox(decprint::PositionTipOf(mMouseX, mMouseY), platform::mb::OKOnly);
        const std::optional<QString> answer =
            platform::prompter().inputBox(QStringLiteral(u"เพิ่มข้อความ"), QString(), QString());
        // Cancel and an empty answer both add nothing.
        if (!answer || answer->isEmpty())
            return;
        changed = Step(proc("vp_DblClick"), kLineText,
                       [&] { decprint::AddFrontText(w, w.page.CurPage, mMouseX, mMouseY, *answer); });
    } else {
        const QString old = w.data.userTexts.value(row).txt;
        const std::optional<QString> answer =
            platform::prompter().inputBox(QStringLiteral(u"แก้ไขข้อความ"), QString(), old);
        if (!answer || answer->isEmpty())
            changed = Step(proc("vp_DblClick"), kLineText, [&] { decprint::DeleteFrontText(w, row); });
        else
            changed = Step(proc("vp_DblClick"), kLineText, [&] { decprint::ChangeFrontText(w, row, *answer); });
    }
    // Set only when the step succeeded, so a failed change leaves the preview as it is.
    if (changed) {
        int page = w.page.CurPage;
        GoToPage(page);
    }
}
