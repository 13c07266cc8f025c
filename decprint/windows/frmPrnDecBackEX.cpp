/*
 * Shows the back pages of a declaration, prints a range of them and lets the user add, move,
 * change or delete free texts with the mouse. The pages, texts and canvas live in a session, the
 * window's own or a shared one, reached through logic(). Showing the window composes the first
 * document, and each stored text change composes it again through Render. A TPage of 0 asks
 * Form_Activate for a new composition, and mRendering holds off closing and most mouse work while
 * one runs. Closing the window unloads the back pages from the session.
 */
#include "decprint/windows/frmPrnDecBackEX.h"

#include "core/modAutoErrHandler.h"
#include "decprint/windows/PreviewMouse.h"
#include "decprint/PrintWindowActions.h"
#include "decprint/windows/frmPrintBack.h"
#include "platform/Prompter.h"
#include "ui/PageView.h"
#include "ui/PrintOutput.h"
#include "ui/ModalDialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>

#include <cmath>

namespace {

constexpr int kLineNav = 22005;
constexpr int kLineCompose = 22010;
constexpr int kLineText = 22015;

PreviewShell::Options ShellOptions()
{
    PreviewShell::Options o;
    o.formName = QStringLiteral("frmPrnDecBack");
    o.caption = QStringLiteral(u"พิมพ์ใบสลักหลัง");
    o.closeName = QStringLiteral("Command1");
    o.pictureButtons = true;
    o.initialPercentIndex = 3;
    return o;
}

}  // namespace

frmPrnDecBackEX::frmPrnDecBackEX(QWidget* parent) : PreviewShell(ShellOptions(), parent), mSession(&session)
{
    build();
}

// The window keeps only a pointer to the shared session, and its destructor still reads it, so the
// session must outlive the window.
frmPrnDecBackEX::frmPrnDecBackEX(decprint::DecPrintSession& shared, QWidget* parent)
    : PreviewShell(ShellOptions(), parent), mSession(&shared)
{
    build();
}

// Unloads only what this window has brought up: one that was never activated leaves the session's
// back pages alone. After a normal close they are already unloaded, and backLoaded() skips the
// second unload.
frmPrnDecBackEX::~frmPrnDecBackEX()
{
    if (mSession->backLoaded() && mActivated)
        mSession->unloadBack();
}

void frmPrnDecBackEX::build()
{
    setObjectName(QStringLiteral("frmPrnDecBackEX"));
    Command1 = cmdClose;
    cmdPageSetup->setVisible(false);
    cmdGoto = new QPushButton(QStringLiteral("Go to Page"), this);
    cmdGoto->setObjectName(QStringLiteral("cmdGoto"));
    cmdGoto->setAutoDefault(false);
    placeAt(cmdGoto, 9500, 0, 1395, 375);
    auto* lblRef = new QLabel(QStringLiteral("Ref. No."), this);
    placeAt(lblRef, 9500, 480, 700, 348);
    txtRefNo = new QLineEdit(this);
    txtRefNo->setObjectName(QStringLiteral("txtRefNo"));
    txtRefNo->setReadOnly(true);
    placeAt(txtRefNo, 10250, 480, 1900, 348);

    // The shell pages through the back pages in the preview; the page count is the back pages'.
    connect(cmdGoto, &QPushButton::clicked, this, &frmPrnDecBackEX::cmdGoto_Click);

    previewCanvas(logic().vp3);
    // Moves must arrive with no button held too, because a double click works at the last tracked
    // position.
    view->viewport()->setMouseTracking(true);
    view->viewport()->installEventFilter(this);
}

int frmPrnDecBackEX::pageShown() const { return view->pageShown(); }

// Gives 0 when the back pages are not loaded or have no canvas, so callers can ask at any time.
int frmPrnDecBackEX::pageCount()
{
    if (!mSession->backLoaded())
        return 0;
    const decprint::BackPagePrint& b = logic().b;
    return b.vp ? b.vp->pageCount() : 0;
}

// Composes only when TPage is 0, so repeated activations cost nothing and a caller forces a new
// composition by zeroing it first. The window is disabled and mRendering set for the duration. The
// composition may end with the back pages unloaded; the window then closes without touching the
// document again.
void frmPrnDecBackEX::Form_Activate()
{
    decprint::PrnDecBackEX& b = logic();
    if (b.b.page.TPage != 0)
        return;
    b.txtRefNo = txtRefNo->text();
    mRendering = true;
    setComposing(true);
    setEnabled(false);
    b.Form_Activate();
    setEnabled(true);
    setComposing(false);
    mRendering = false;
    if (!mSession->backLoaded()) {
        close();
        return;
    }
    mActivated = true;
    if (!b.mForm) {
        cmbPercent->setCurrentText(QStringLiteral("100%"));
        cmbZoomMode->setCurrentText(QStringLiteral("PageWidth"));
    }
    view->documentChanged();
    UpdateScroller();
}

void frmPrnDecBackEX::showEvent(QShowEvent* e)
{
    PreviewShell::showEvent(e);
    if (!mActivated)
        Form_Activate();
}

// An accepted close has already unloaded the back pages in closeEvent, so the check afterwards
// avoids a second unload. While a composition runs the close is refused and the session stays
// loaded.
void frmPrnDecBackEX::Command1_Click()
{
    close();
    if (mSession->backLoaded() && !mRendering)
        mSession->unloadBack();
}

void frmPrnDecBackEX::closeEvent(QCloseEvent* e)
{
    // Closing now would unload the session while the composition is still drawing on it.
    if (mRendering) {
        e->ignore();
        return;
    }
    PreviewShell::closeEvent(e);
    if (e->isAccepted() && mSession->backLoaded())
        mSession->unloadBack();
}

void frmPrnDecBackEX::DoDocument() { logic().Compose(); }

// Composes the pages again after a change and returns to the page that was shown. It does nothing
// while another composition runs, which keeps it from being entered twice.
void frmPrnDecBackEX::Render()
{
    if (mRendering || !mSession->backLoaded())
        return;
    const int shown = pageShown();
    mRendering = true;
    setComposing(true);
    setEnabled(false);
    decprint::BackPagePrint& b = logic().b;
    // The log keeps issues of earlier compositions, so only the first new one is reported: with 2
    // entries before and 5 after, it is issues[2].
    const int before = int(b.log.issues.size());
    DoDocument();
    // With pages present this is no longer 0, so a later Form_Activate does not compose them once
    // more.
    b.page.TPage = pageCount();
    setEnabled(true);
    setComposing(false);
    mRendering = false;
    view->documentChanged();
    // A shorter document may no longer have the page that was shown; then the view's own choice
    // stands.
    if (pageCount() >= shown)
        view->setPageShown(shown);
    UpdateScroller();
    if (b.log.issues.size() > before) {
        const decprint::ComposeIssue issue = b.log.issues[before];
        modAutoErrHandler::ProjectErrorHandler(issue.section, platform::err::DbGenericError, issue.message,
                                               kLineCompose);
    }
}

// ---- preview navigation ---------------------------------------------------------------------

int frmPrnDecBackEX::PageCount() { return pageCount(); }

// The inner max keeps the upper bound at 1 for an empty document, as std::clamp needs bounds in
// order. With 4 pages, 9 leads to page 4 and 0 to page 1.
void frmPrnDecBackEX::GoToPage(int nPage)
{
    // Within the document: 1 to its page count.
    ComposePage(std::clamp(nPage, 1, std::max(1, pageCount())));
}

void frmPrnDecBackEX::cmdGoto_Click()
{
    const std::optional<QString> answer =
        platform::prompter().inputBox(QStringLiteral("Go to Page"), QString(), QString::number(pageShown()));
    const double value = decprint::LeadingNumber(answer.value_or(QString()));
    // A number past the end or below zero leaves the page as it is, while 0 passes and GoToPage
    // raises it to 1.
    if (value > pageCount() || value < 0)
        return;
    // For example 2.5 goes to page 2 and 3.5 to page 4.
    GoToPage(int(std::nearbyint(value)));  // a half goes to the even page
}

void frmPrnDecBackEX::cmdPrinterSetup_Click()
{
    Step(proc("cmdPrinterSetup_Click"), kLineNav, [&] {
        QPrintDialog dlg(&printer(), this);
        ui::ExecDialog(dlg);
    });
    // The pages are composed again whether the dialog was accepted or cancelled.
    Render();
}

void frmPrnDecBackEX::cmdPrint_Click()
{
    frmPrintBack dlg(pageShown(), pageCount(), this);
    connect(&dlg, &frmPrintBack::printRequested, this, &frmPrnDecBackEX::PrintJob);
    ui::ExecDialog(dlg);
}

// Sets the printer flags, prints, then clears them and composes once more, so the preview does not
// keep the state used for paper. Only a job without the form needs a fresh composition before
// printing.
void frmPrnDecBackEX::PrintJob(const frmPrintBack::Job& job)
{
    if (!sessionInUse().backLoaded())
        return;
    decprint::PrnDecBackEX& back = logic();
    const int shown = pageShown();
    back.b.road.mPrinter = true;
    if (!job.withForm) {
        // Pre-printed paper: the pages are composed again without the form.
        back.b.road.mPrintPreForm = true;
        // Without the zero Form_Activate would return at once and the pages would still carry the
        // form.
        back.b.page.TPage = 0;
        Form_Activate();
    }
    // The first and last entries bound the range sent to the printer: a list of 2, 3, 4 prints 2
    // to 4. An empty list prints nothing, but the preview is still restored below.
    if (!job.pages.isEmpty())
        PrintPages(job.pages.first(), job.pages.last());
    // Back to the preview.
    back.b.road.mPrinter = false;
    back.b.road.mPrintPreForm = false;
    back.b.page.TPage = 0;
    Form_Activate();
    GoToPage(shown);
}

// When printSink is set it receives the document and range in place of the printer. A
// platform::Error is shown through vp_Error and gives false; other exceptions pass on to the
// caller.
bool frmPrnDecBackEX::PrintPages(int from, int to)
{
    const decprint::BackPagePrint& b = logic().b;
    try {
        if (printSink) {
            printSink(b.vp->document(), from, to);
        } else {
            printer().setDocName(b.vp->documentName());
            PrintOutput::print(b.vp->document(), printer(), from, to);
        }
        return true;
    } catch (const platform::Error& e) {
        vp_Error(e);
        return false;
    }
}

// ---- free texts -----------------------------------------------------------------------------

std::optional<QPointF> frmPrnDecBackEX::PagePoint(QPoint X)
{
    if (!mSession->backLoaded())
        return std::nullopt;
    return decprint::PagePointOf(*view, *logic().b.vp, X);
}

void frmPrnDecBackEX::vp_MouseMove(QPoint X)
{
    // Idle while the window composes its first document.
    if (mRendering || !mSession->backLoaded() || logic().b.page.TPage < 0)
        return;
    decprint::TrackPointer(*view, PagePoint(X), logic().bDragText, mMouseX, mMouseY, bOffPage);
}

// Starts a drag when the left button goes down on a free text. The row stays -1 if nothing is hit
// or the search fails, and no drag begins.
void frmPrnDecBackEX::vp_MouseDown(Qt::MouseButton button, QPoint X)
{
    if (mRendering)
        return;
    const std::optional<QPointF> p = PagePoint(X);
    if (!p || button != Qt::LeftButton)
        return;
    int row = -1;
    Step(proc("vp3_MouseDown"), kLineText,
         [&] { row = decprint::HitBackText(logic().b, p->x(), p->y(), pageShown()); });
    if (row < 0)
        return;
    QGuiApplication::setOverrideCursor(Qt::SizeAllCursor);
    logic().bDragText = true;
    mDragRow = row;
    // Press and current position start out equal, so a plain click without movement is not taken
    // for a move in vp_MouseUp.
    mDownX = mMouseX = p->x();
    mDownY = mMouseY = p->y();
}

void frmPrnDecBackEX::vp_MouseUp()
{
    if (!mSession->backLoaded())
        return;
    decprint::PrnDecBackEX& back = logic();
    decprint::BackPagePrint& b = back.b;
    if (back.bDragText && (mMouseX != mDownX || mMouseY != mDownY)) {
        const QVector<decprint::PlacedText> rows = b.data.userTexts;
        if (mDragRow >= 0 && mDragRow < rows.size()) {
            // The text shifts by the distance dragged, wherever in it the press was: posx 100,
            // pressed at 40 and released at 55, gives 100 - (40 - 55) = 115.
            const double nx = float(rows[mDragRow].posx - (mDownX - mMouseX));
            const double ny = float(rows[mDragRow].posy - (mDownY - mMouseY));
            if (bOffPage || decprint::OffPaper(*b.vp, nx, ny)) {
                platform::MsgBox(decprint::kOffPageMessage, platform::mb::OKOnly);
            } else {
                bool moved = false;
                // The pages are composed again only if the step succeeded and the text was really
                // moved.
                if (Step(proc("vp3_MouseUp"), kLineText, [&] { moved = decprint::MoveBackText(b, mDragRow, nx, ny); })
                    && moved)
                    Render();
            }
        }
    }
    // The cursor override was pushed only when a drag began, so it is popped under the same
    // condition to keep Qt's cursor stack balanced.
    if (back.bDragText)
        QGuiApplication::restoreOverrideCursor();
    back.bDragText = false;
    mDragRow = -1;
}

// On a free text the user edits it, and an empty answer deletes it; elsewhere the answer becomes a
// new text at the pointer, and an empty one adds nothing.
void frmPrnDecBackEX::vp_DblClick()
{
    if (mRendering || !mSession->backLoaded())
        return;
    decprint::BackPagePrint& b = logic().b;
    const int page = pageShown();
    int row = -1;
    // A failed search must stop here, or its -1 would pass for blank paper and offer to add a
    // text.
    if (!Step(proc("vp3_DblClick"), kLineText, [&] { row = decprint::HitBackText(b, mMouseX, mMouseY, page); }))
        return;
    bool changed = false;
    if (row < 0) {
        const std::optional<QString> answer =
            platform::prompter().inputBox(QStringLiteral(u"เพิ่มข้อความ"), QStringLiteral(u"ข้อความ"), QString());
        if (!answer || answer->isEmpty())
            return;
        changed =
            Step(proc("vp3_DblClick"), kLineText, [&] { decprint::AddBackText(b, page, mMouseX, mMouseY, *answer); });
    } else {
        const QString old = b.data.userTexts.value(row).txt;
        const std::optional<QString> answer =
            platform::prompter().inputBox(QStringLiteral(u"แก้ไขข้อความ"), QStringLiteral(u"ข้อความ"), old);
        if (!answer || answer->isEmpty())
            changed = Step(proc("vp3_DblClick"), kLineText, [&] { decprint::DeleteBackText(b, row); });
        else
            changed = Step(proc("vp3_DblClick"), kLineText, [&] { decprint::ChangeBackText(b, row, *answer); });
    }
    if (changed)
        Render();
}

// Mouse events handled here end at this filter; the others go on to the shell's own filter.
bool frmPrnDecBackEX::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view->viewport()
        && decprint::DispatchPreviewMouse(event, {[this](QPoint p) { vp_MouseMove(p); },
                                                  [this](Qt::MouseButton b, QPoint p) { vp_MouseDown(b, p); },
                                                  [this] { vp_MouseUp(); }, [this] { vp_DblClick(); }}))
        return true;
    return PreviewShell::eventFilter(watched, event);
}
