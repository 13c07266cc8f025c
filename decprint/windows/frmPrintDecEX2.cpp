/*
 * Runs the attachment sheet's preview window: it lays the goods rows out through an AttachSheet,
 * pages through them, prints chosen pages and lets the mouse edit free texts. Form_Load has to
 * come first, since it takes the connection that Form_Activate needs to read the goods and header,
 * build the rows and show page 1. Window and sheet both hold paging and printer state, and
 * syncSheet copies it from the window before the sheet loads, composes or picks. Printing reuses
 * the preview's page path with mPrinter set. An accepted close drops the rows and the connection.
 */
#include "decprint/windows/frmPrintDecEX2.h"

#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "decprint/windows/frmPrnDecEX2.h"
#include "platform/Prompter.h"
#include "ui/PageView.h"
#include "ui/PrintOutput.h"
#include "ui/ModalDialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>

#include <cmath>

namespace {

// Error reporting line numbers of the window's steps.
constexpr int kLineLoad = 10005;
constexpr int kLineGoods = 10010;
constexpr int kLineHeader = 10015;
constexpr int kLineCompose = 10020;
constexpr int kLinePrint = 10025;

// Paper of the sheet in twips (8.5 x 12 in).
constexpr double kPaperW = 12240;
// At 1440 twips to the inch, 8.5 in is 12240 and 12 in is 17280. PagePoint treats a point beyond
// either limit as off the paper.
constexpr double kPaperH = 17280;

PreviewShell::Options ShellOptions()
{
    PreviewShell::Options o;
    o.formName = QStringLiteral("frmPrintDec2");
    o.caption = decprint::AttachSheet::caption();
    o.closeName = QStringLiteral("Command1");
    o.pictureButtons = false;
    o.initialPercentIndex = 3;
    return o;
}

// The leading number of an answer: blanks skipped, the number ends where nothing can continue
// it; none gives 0.
double LeadingNumber(const QString& text)
{
    // The pattern is anchored at the start: "3 of 7" gives 3, ".5x" gives 0.5 and "1e1" gives 10,
    // while "page 2" gives 0.
    static const QRegularExpression re(QStringLiteral(R"(^\s*([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?))"));
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

}  // namespace

// vp is inherited from PreviewShell, so it already exists when the member sheet is constructed
// with it.
frmPrintDecEX2::frmPrintDecEX2(QWidget* parent) : PreviewShell(ShellOptions(), parent), sheet(vp)
{
    setObjectName(QStringLiteral("frmPrintDecEX2"));
    vp.setFontName(QStringLiteral("Cordia New"));
    vp.setFontSize(decprint::AttachSheet::kFontSize);

    // Command1 is the shell's own close button under a second name, not another widget.
    Command1 = cmdClose;
    Command1->setText(QStringLiteral("E&xit"));
    cmdPageSetup->setVisible(false);  // the sheet's paper is fixed
    cmdGoto = new QPushButton(QStringLiteral("Go to Page"), this);
    cmdGoto->setObjectName(QStringLiteral("cmdGoto"));
    cmdGoto->setAutoDefault(false);
    cmdGoto->setFont(cmdPrint->font());
    placeAt(cmdGoto, 7500, 0, 1395, 375);
    auto* lblRef = new QLabel(QStringLiteral("Ref. No."), this);
    lblRef->setObjectName(QStringLiteral("lblRefNo"));
    placeAt(lblRef, 7500, 480, 700, 348);
    txtRefNo = new QLineEdit(this);
    txtRefNo->setObjectName(QStringLiteral("txtRefNo"));
    txtRefNo->setReadOnly(true);
    placeAt(txtRefNo, 8250, 480, 1900, 348);

    // This window composes one page at a time: the shell pages through the sheet with the hooks
    // below.
    connect(cmdGoto, &QPushButton::clicked, this, &frmPrintDecEX2::cmdGoto_Click);

    // Without tracking, Qt delivers move events only while a button is held, and the position tip
    // and mMouseX/mMouseY would not follow a free pointer.
    view->viewport()->setMouseTracking(true);
    view->viewport()->installEventFilter(this);
}

frmPrintDecEX2::~frmPrintDecEX2() = default;

QString frmPrintDecEX2::procName(const char* name) const { return proc(name); }

// Copies one way only, window to sheet. A value the sheet changes has to be copied back by hand,
// or the next call overwrites it with the window's old one.
void frmPrintDecEX2::syncSheet()
{
    sheet.txtRefNo = txtRefNo->text();
    sheet.TPage = TPage;
    sheet.CurPage = CurPage;
    sheet.mPrinter = mPrinter;
    sheet.mPrintPreForm = mPrintPreForm;
}

void frmPrintDecEX2::Form_Load(const decprint::DeclarationPrint* printWindow)
{
    mConn = core::state().mConnExport;
    mPrintPreForm = false;
    mDragging = false;
    mPrinter = false;
    mActivated = false;
    sheet.offsetX2 = 0.2;
    sheet.offsetY2 = 0;
    sheet.mAppPath = core::state().mAppPath;
    sheet.mDecTotPage = qint16(printWindow ? printWindow->page.TPage : 0);
    // The missing connection is thrown inside Step so that it is handled like a failed read of the
    // offsets.
    Step(procName("Form_Load"), kLineLoad, [&] {
        if (!mConn)
            throw platform::Error(91, QStringLiteral("The export database is not open."));
        sheet.ReadOffsets(*mConn);
    });
}

bool frmPrintDecEX2::Form_Activate()
{
    // mActivated is set only at the very end, so an activation that failed part-way is not taken
    // for a finished one.
    if (mActivated)
        return true;
    syncSheet();
    const QString refNo = txtRefNo->text();
    platform::Recordset goods;
    bool read = Step(procName("Form_Activate"), kLineGoods, [&] {
        if (!mConn)
            throw platform::Error(91, QStringLiteral("The export database is not open."));
        goods = sheet.LoadGoods(*mConn);
    });
    // A failed read and an empty goods list end the same way: the message names the Ref. No. and
    // the window closes without a layout.
    if (!read || goods.IsEOF()) {
        platform::MsgBox(QStringLiteral(u"ไม่พบข้อมูล Ref. No. : ") + refNo, platform::mb::OKOnly);
        close();
        return false;
    }
    // The header read decides whether the sheet can be shown at all: a failed read closes it.
    if (!Step(procName("Form_Activate"), kLineHeader, [&] { sheet.LoadHeader(*mConn); })) {
        close();
        return false;
    }
    sheet.rows.clear();
    sheet.current = -1;
    sheet.CreatePrn(goods);
    // CreatePrn has settled the page count in the sheet. It must reach the window's TPage before
    // Render, because syncSheet would otherwise put the stale count back.
    TPage = sheet.TPage;
    CurPage = 1;
    vp.setDocumentName(decprint::AttachSheet::documentName());
    // QComboBox signals an index change only when the index differs. Going through -1 makes the
    // choice of 3, and of 4 below, a real change even if it was already current.
    cmbPercent->setCurrentIndex(-1);
    cmbPercent->setCurrentIndex(3);
    cmbZoomMode->setCurrentIndex(-1);
    cmbZoomMode->setCurrentIndex(4);
    Render();
    mActivated = true;
    return true;
}

void frmPrintDecEX2::DoDocument()
{
    syncSheet();
    // Issues are cleared first, so the test below sees those of this composition and not ones left
    // by an earlier page.
    sheet.issues.clear();
    sheet.DoDocument();
    // A missing form picture is reported once per opening; the page is drawn without it.
    if (!sheet.issues.isEmpty() && !mPictureReported) {
        mPictureReported = true;
        const decprint::ComposeIssue issue = sheet.issues.first();
        modAutoErrHandler::ProjectErrorHandler(issue.section, platform::err::FileNotFound, issue.message, kLineCompose);
    }
    Page_Change();
}

void frmPrintDecEX2::Render()
{
    // Step turns an error thrown while composing into a report, so callers such as PrintPages
    // carry on after it.
    Step(procName("DoDocument"), kLineCompose, [&] { Compose(); });
}

void frmPrintDecEX2::Page_Change() { WritePageLabel(); }

// ---- paging hooks: the sheet's pages, one rendered at a time ----------------------------------

int frmPrintDecEX2::PageCount() { return sheet.LastPage(); }

int frmPrintDecEX2::CurrentPage() { return CurPage; }

void frmPrintDecEX2::ComposePage(int page)
{
    CurPage = qint16(page);
    Render();
}

int frmPrintDecEX2::PagesShownAtOnce() { return 1; }

// The clamp comes before the rounding: with 5 pages, 9 becomes 5 and -2 becomes 1, while 2.5 is
// composed as page 2 and 3.5 as page 4. nPage is written back clamped but not rounded.
void frmPrintDecEX2::GoToPage(double& nPage)
{
    if (nPage < 1)
        nPage = 1;
    if (nPage == 1) {
        cmdFirst_Click();
        return;
    }
    if (nPage > sheet.LastPage())
        nPage = sheet.LastPage();
    ComposePage(int(std::nearbyint(nPage)));  // a half goes to the even page
}

void frmPrintDecEX2::GoToPage(int nPage)
{
    double n = nPage;
    GoToPage(n);
}

void frmPrintDecEX2::cmdGoto_Click()
{
    const std::optional<QString> answer =
        platform::prompter().inputBox(QStringLiteral("Go to Page"), QString(), QString::number(view->pageShown()));
    double n = LeadingNumber(answer.value_or(QString()));
    // The answer is compared before clamping. On page 5 of 5, the answer 5 does nothing, while 9
    // goes on to GoToPage and composes page 5 again.
    if (n == CurPage)
        return;
    GoToPage(n);
}

void frmPrintDecEX2::cmdPrint_Click()
{
    Captions.clear();
    frmPrnDecEX2 dlg(CurPage, sheet.LastPage(), this);
    if (const std::optional<frmPrnDecEX2::Job> job = dlg.ShowModal())
        PrintPages(*job);
}

// mPrinter and mPrintPreForm are set before the loop because GoToPage composes the page and
// syncSheet hands both to the sheet at that moment. The preview stays hidden while the pages pass
// through it.
void frmPrintDecEX2::PrintPages(const frmPrnDecEX2::Job& job)
{
    Captions.clear();
    const int saved = CurPage;
    mPrinter = true;
    view->setVisible(false);
    vp.setVisible(false);
    if (!job.withForm)
        mPrintPreForm = true;
    for (int page : job.pages) {
        GoToPage(page);
        const QString caption = job.currentPageOnly
                                    ? QStringLiteral(u"กำลังพิมพ์หน้าที่ %1").arg(page)
                                    : QStringLiteral(u"กำลังพิมพ์หน้าที่ %1 จาก %2").arg(page).arg(sheet.LastPage());
        PrintingCaption = caption;
        if (vp.pageCount() > 0) {
            if (!PrintDocument())
                break;  // the failure was reported; the pages after it are not printed
            Captions << caption;
        }
    }
    mPrintPreForm = false;
    if (job.currentPageOnly)
        GoToPage(int(CurPage));
    else
        cmdFirst_Click();
    vp.setVisible(true);
    view->setVisible(true);
    mPrinter = false;
    // Paging through the job moved CurPage, so the saved page is put back and composed again.
    // mPrinter is already false here, which makes this composition a preview one.
    CurPage = qint16(saved);
    GoToPage(saved);
}

void frmPrintDecEX2::cmdPrinterSetup_Click()
{
    // The dialog's result is not looked at: the page is composed again after a cancel too.
    Step(procName("cmdPrinterSetup_Click"), kLinePrint, [&] {
        QPrintDialog dlg(&printer(), this);
        ui::ExecDialog(dlg);
    });
    Render();
}

bool frmPrintDecEX2::PrintDocument()
{
    // Only platform::Error is turned into false, which ends the loop in PrintPages; other
    // exceptions pass through. A printSink takes the document in place of the printer.
    try {
        if (printSink) {
            printSink(vp.document());
        } else {
            printer().setDocName(vp.documentName());
            PrintOutput::print(vp.document(), printer(), 1, vp.pageCount());
        }
        return true;
    } catch (const platform::Error& e) {
        vp_Error(e);
        return false;
    }
}

void frmPrintDecEX2::Command1_Click() { close(); }

// mActivated stays true here, so a window used again needs Form_Load, which clears it and takes
// the connection anew.
void frmPrintDecEX2::Form_Unload()
{
    // The rows were never written anywhere: dropping them is all there is to clean up.
    sheet.rows.clear();
    sheet.current = -1;
    mConn.reset();
}

std::optional<QPointF> frmPrintDecEX2::PagePoint(QPoint X) const
{
    // Page 0 means the point hit no page. The bounds below are inclusive, so a point exactly on
    // the paper's edge still counts.
    const PageView::Hit hit = view->pageAt(X);
    if (hit.page == 0)
        return std::nullopt;
    const QPointF p = hit.twips;
    if (p.x() < 0 || p.y() < 0 || p.x() > kPaperW || p.y() > kPaperH)
        return std::nullopt;
    return p;
}

void frmPrintDecEX2::vp_MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, QPoint X)
{
    const std::optional<QPointF> p = PagePoint(X);
    // Off the paper the last position is kept, so a drag released there ends at the last point
    // seen on the page.
    if (!p) {
        view->viewport()->setToolTip(QStringLiteral("Not on the Page."));
        return;
    }
    if (!mDragging)
        view->viewport()->setToolTip(decprint::PositionTip(p->x(), p->y()));
    mMouseX = p->x();
    mMouseY = p->y();
}

void frmPrintDecEX2::vp_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, QPoint X)
{
    const std::optional<QPointF> p = PagePoint(X);
    if (!p || button != Qt::LeftButton)
        return;
    mMouseX = p->x();
    mMouseY = p->y();
    syncSheet();
    if (sheet.Pick(p->x(), p->y()) < 0)
        return;
    view->viewport()->setCursor(Qt::SizeAllCursor);
    // mDragX/mDragY keep the press point while mMouseX/mMouseY go on following the pointer;
    // vp_MouseUp works out the move from the difference.
    mDragging = true;
    mDragX = p->x();
    mDragY = p->y();
}

void frmPrintDecEX2::vp_MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPoint)
{
    // A press and release at the same point is a plain click and moves nothing. The range test is
    // needed because sheet.current is -1 when no row is current.
    if (mDragging && (mMouseX != mDragX || mMouseY != mDragY) && sheet.current >= 0
        && sheet.current < sheet.rows.size()) {
        const decprint::AttachRow& row = sheet.rows[sheet.current];
        // The text moves by the pointer's travel, not to the pointer: with posx 1000, a press at
        // 1200 and a release at 1500 give 1000 - (1200 - 1500) = 1300.
        const double nx = row.posx - (mDragX - mMouseX);
        const double ny = row.posy - (mDragY - mMouseY);
        if (sheet.MoveText(sheet.current, nx, ny))
            GoToPage(int(CurPage));
    }
    mDragging = false;
    view->viewport()->unsetCursor();
}

void frmPrintDecEX2::vp_DblClick()
{
    syncSheet();
    // The position comes from the mouse handlers, as this method gets no point of its own. An
    // empty answer adds nothing when no text was hit.
    const int index = sheet.Pick(mMouseX, mMouseY);
    if (index < 0) {
        const std::optional<QString> answer =
            platform::prompter().inputBox(QStringLiteral(u"เพิ่มข้อความ"), QStringLiteral(u"ข้อความ"), QString());
        if (!answer || answer->isEmpty())
            return;
        sheet.AddText(mMouseX, mMouseY, *answer);
    } else {
        const std::optional<QString> answer = platform::prompter().inputBox(
            QStringLiteral(u"แก้ไขข้อความ"), QStringLiteral(u"ข้อความ"), sheet.rows[index].txt);
        if (!answer || answer->isEmpty())
            sheet.DeleteText(index);
        else
            sheet.ChangeText(index, *answer);
    }
    GoToPage(int(CurPage));
}

bool frmPrintDecEX2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view->viewport()) {
        switch (event->type()) {
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            vp_MouseMove(e->buttons(), e->modifiers(), e->position().toPoint());
            break;
        }
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            vp_MouseDown(e->button(), e->modifiers(), e->position().toPoint());
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(event);
            vp_MouseUp(e->button(), e->modifiers(), e->position().toPoint());
            break;
        }
        // The double click is consumed here, whereas moves, presses and releases still go on to
        // the shell's filter below.
        case QEvent::MouseButtonDblClick: vp_DblClick(); return true;
        default: break;
        }
    }
    return PreviewShell::eventFilter(watched, event);
}

void frmPrintDecEX2::showEvent(QShowEvent* e)
{
    PreviewShell::showEvent(e);
    if (!mActivated && !mLoading)
        Form_Activate();
}

void frmPrintDecEX2::closeEvent(QCloseEvent* e)
{
    PreviewShell::closeEvent(e);
    // A refused close leaves the window in use, so its rows and connection must survive it.
    if (e->isAccepted())
        Form_Unload();
}
