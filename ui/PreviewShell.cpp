/*
 * Builds a window that composes a document onto a canvas, previews it and prints it. A derived
 * window fills the canvas in DoDocument, which Compose runs between disabling and re-enabling the
 * commands; the warnings, preview, scroll bar and label are then refreshed in that order. Page
 * buttons go through the virtual paging hooks, while the scroll bar drives the preview directly,
 * and both end in scrlPage_Change, which rewrites the label. The flag mComposing ties these paths
 * together: while it is set the preview is not moved, a second composition is not started and the
 * window does not close. Most handlers run their body through Step with a procedure name and a
 * line number for error reports.
 */
#include "ui/PreviewShell.h"

#include "core/modAutoErrHandler.h"
#include "ui/ElidedLabel.h"
#include "ui/Icons.h"
#include "ui/ModalDialog.h"
#include "platform/Prompter.h"
#include "ui/PageView.h"
#include "ui/PrintOutput.h"
#include "ui/WrappedList.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QVBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {

// Control places are given in twips; one pixel is 15 twips at 96 dpi.
int Px(int twips) { return twips / 15; }

// Error reporting line numbers of the shell's steps.
constexpr int kLineNav = 10005;
constexpr int kLineZoom = 10010;
constexpr int kLineSetup = 10015;
constexpr int kLinePrint = 10020;
constexpr int kLineGoTo = 10025;

}  // namespace

// Signals are connected after the controls have been filled, so the index changes that addItems
// causes reach no handler. The first zoom is therefore applied by ComposeFirst, not here.
PreviewShell::PreviewShell(const Options& options, QWidget* parent) : QWidget(parent), mOptions(options)
{
    setObjectName(options.formName);
    setWindowTitle(options.caption);
    // Closing only hides the window; the object stays with whoever created it and can be shown
    // again.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto button = [this](const char* name, const QString& caption, const QString& tip) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Set explicitly because a push button inside a QDialog is auto-default unless told
        // otherwise, and RunModal puts this window into one. Enter would then press a command.
        b->setAutoDefault(false);
        if (!tip.isEmpty())
            b->setToolTip(tip);
        return b;
    };
    cmdFirst = button("cmdFirst", QStringLiteral("<<"), QStringLiteral("First Page"));
    cmdLast = button("cmdLast", QStringLiteral(">>"), QStringLiteral("Last Page"));
    cmdPrevious = button("cmdPrevious", QStringLiteral("<"), QStringLiteral("Previous Page"));
    cmdNext = button("cmdNext", QStringLiteral(">"), QStringLiteral("Next Page"));
    placeAt(cmdFirst, 0, 0, 555, 375);
    placeAt(cmdLast, 600, 0, 555, 375);
    placeAt(cmdPrevious, 0, 420, 555, 375);
    placeAt(cmdNext, 600, 420, 555, 375);

    scrlPage = new QScrollBar(Qt::Horizontal, this);
    scrlPage->setObjectName(QStringLiteral("scrlPage"));
    // The range starts at 1, so the bar's value is the page number itself.
    scrlPage->setRange(1, 1);
    scrlPage->setValue(1);
    // Without tracking, valueChanged comes when the slider is released, not at every position
    // dragged over.
    scrlPage->setTracking(false);
    placeAt(scrlPage, 1200, 0, 1170, 255);
    lblPage = new QLabel(QStringLiteral("1 of 1"), this);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    lblStatus = new ui::ElidedLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->hide();
    lstWarnings = new QListWidget(this);
    lstWarnings->setObjectName(QStringLiteral("lstWarnings"));
    ui::WrapRows(lstWarnings);  // each warning wrapped inside the list, however long
    lstWarnings->setSelectionMode(QAbstractItemView::NoSelection);
    lstWarnings->hide();
    placeAt(lblPage, 1620, 360, 900, 255);

    QFont small(QStringLiteral("Tahoma"));
    small.setPointSizeF(8.25);
    lbl = new QLabel(QStringLiteral("Zoom"), this);
    lbl->setObjectName(QStringLiteral("lbl"));
    lbl->setFont(small);
    placeAt(lbl, 2520, 60, 552, 312);
    cmbZoomMode = new QComboBox(this);
    cmbZoomMode->setObjectName(QStringLiteral("cmbZoomMode"));
    cmbZoomMode->setFont(small);
    // The order matters: position 0 is handled as the percentage mode, and the positions after it
    // go to PageView::setZoomMode as plain numbers.
    cmbZoomMode->addItems({QStringLiteral("Percentage"), QStringLiteral("Thumbnail"), QStringLiteral("TwoPages"),
                           QStringLiteral("WholePage"), QStringLiteral("PageWidth"), QStringLiteral("Stretch")});
    placeAt(cmbZoomMode, 3120, 60, 1395, 300);
    cmbPercent = new QComboBox(this);
    cmbPercent->setObjectName(QStringLiteral("cmbPercent"));
    cmbPercent->setFont(small);
    // Options::initialPercentIndex counts in this list, so its default of 3 selects 100%. Each
    // entry must begin with its digits, because cmbPercent_Click reads the number from the text.
    cmbPercent->addItems({QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                          QStringLiteral("150%"), QStringLiteral("200%"), QStringLiteral("400%")});
    placeAt(cmbPercent, 3120, 360, 915, 300);

    // Kept in a local variable because constData() points into it and must stay valid until
    // button() has set the object name.
    const QByteArray closeName = options.closeName.toLatin1();
    if (options.pictureButtons) {
        cmdPageSetup = button("cmdPageSetup", QString(), QStringLiteral("Page Setup"));
        cmdPrinterSetup = button("cmdPrinterSetup", QString(), QStringLiteral("Printer Setup"));
        cmdPrint = button("cmdPrint", QString(), QStringLiteral("Print"));
        cmdClose = button(closeName.constData(), QString(), QStringLiteral("Close"));
        cmdPageSetup->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
        cmdPrinterSetup->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
        cmdPrint->setIcon(ui::PrinterIcon());
        cmdClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
        placeAt(cmdPageSetup, 4560, 0, 1575, 615);
        placeAt(cmdPrinterSetup, 6240, 0, 1215, 615);
        placeAt(cmdPrint, 7560, 0, 855, 615);
        placeAt(cmdClose, 8520, 0, 855, 615);
    } else if (options.textButtonsInOneRow) {
        cmdPageSetup = button("cmdPageSetup", QStringLiteral("Page Setup"), QString());
        cmdPrinterSetup = button("cmdPrinterSetup", QStringLiteral("Printer Setup"), QString());
        cmdPrint = button("cmdPrint", QStringLiteral("&Print"), QString());
        cmdClose = button(closeName.constData(), QStringLiteral("E&xit"), QString());
        for (QPushButton* b : {cmdPageSetup, cmdPrinterSetup, cmdPrint, cmdClose})
            b->setFont(small);
        placeAt(cmdPageSetup, 4680, 0, 1155, 375);
        placeAt(cmdPrinterSetup, 5880, 0, 1155, 375);
        placeAt(cmdPrint, 7080, 0, 1170, 348);
        placeAt(cmdClose, 8280, 0, 1155, 375);
    } else {
        cmdPageSetup = button("cmdPageSetup", QStringLiteral("Page Setup"), QString());
        cmdPrinterSetup = button("cmdPrinterSetup", QStringLiteral("Printer Setup"), QString());
        cmdPrint = button("cmdPrint", QStringLiteral("&Print"), QString());
        cmdClose = button(closeName.constData(), QStringLiteral("&Exit"), QString());
        for (QPushButton* b : {cmdPageSetup, cmdPrinterSetup, cmdPrint, cmdClose})
            b->setFont(small);
        placeAt(cmdPageSetup, 4560, 0, 1395, 375);
        placeAt(cmdPrinterSetup, 6000, 0, 1395, 375);
        placeAt(cmdPrint, 4560, 480, 1410, 348);
        placeAt(cmdClose, 6000, 480, 1410, 348);
    }

    view = new PageView(this);
    view->setDocument(&vp.document());
    placeAt(view, 0, 900, 9000, 5000);

    vp.onEndPage = [this](int) { vp_EndPage(); };
    vp.onEndDoc = [this] { vp_EndDoc(); };

    connect(cmdFirst, &QPushButton::clicked, this, &PreviewShell::cmdFirst_Click);
    connect(cmdLast, &QPushButton::clicked, this, &PreviewShell::cmdLast_Click);
    connect(cmdPrevious, &QPushButton::clicked, this, &PreviewShell::cmdPrevious_Click);
    connect(cmdNext, &QPushButton::clicked, this, &PreviewShell::cmdNext_Click);
    connect(scrlPage, &QScrollBar::valueChanged, this, &PreviewShell::scrlPage_Change);
    connect(cmbPercent, &QComboBox::currentIndexChanged, this, &PreviewShell::cmbPercent_Click);
    connect(cmbZoomMode, &QComboBox::currentIndexChanged, this, &PreviewShell::cmbZoomMode_Click);
    connect(cmdPageSetup, &QPushButton::clicked, this, &PreviewShell::cmdPageSetup_Click);
    connect(cmdPrinterSetup, &QPushButton::clicked, this, &PreviewShell::cmdPrinterSetup_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &PreviewShell::cmdPrint_Click);
    connect(cmdClose, &QPushButton::clicked, this, &PreviewShell::Close_Click);
    resize(1000, 700);
}

// Defined here, where QPrinter is a complete type, because the header only forward-declares it and
// the unique_ptr needs the full type to delete it.
PreviewShell::~PreviewShell() = default;

void PreviewShell::placeAt(QWidget* w, int left, int top, int width, int height)
{
    // For example, 3120, 60, 1395, 300 in twips becomes 208, 4, 93, 20 in pixels. A remainder
    // below 15 twips is dropped.
    w->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

QString PreviewShell::proc(const char* name) const
{
    return QStringLiteral("(Form) %1::Sub %2").arg(mOptions.formName, QLatin1String(name));
}

// Lends the window to a dialog on the stack and takes it back afterwards, so the caller keeps
// ownership and may run the same window again.
void PreviewShell::RunModal(PreviewShell& window, QWidget* parent, const std::function<void()>& ready)
{
    QDialog host(parent);
    host.setObjectName(window.objectName() + QStringLiteral("Host"));
    host.setWindowTitle(window.windowTitle());
    auto* lay = new QVBoxLayout(&host);
    lay->setContentsMargins(0, 0, 0, 0);
    QWidget* oldParent = window.parentWidget();
    window.setParent(&host);
    window.setWindowFlag(Qt::Window, false);
    lay->addWidget(&window);
    // This adds to the connection with Close_Click made in the constructor: one click closes the
    // window and also ends the dialog. The connection disappears with the host.
    connect(window.cmdClose, &QPushButton::clicked, &host, &QDialog::accept);
    host.resize(1000, 700);
    host.setWindowState(Qt::WindowMaximized);
    if (ready)
        ready();
    ui::ExecDialog(host);
    // This has to happen before host goes out of scope, since a QWidget deletes its children and
    // would take the caller's window with it.
    window.setParent(oldParent);
}

// The device is created at first use and then kept, so what is chosen in the set-up dialogs still
// holds for the next print.
QPrinter& PreviewShell::printer()
{
    if (!mPrinterDevice)
        mPrinterDevice = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *mPrinterDevice;
}

void PreviewShell::setCommandsEnabled(bool on)
{
    for (QWidget* w :
         {static_cast<QWidget*>(cmdFirst), static_cast<QWidget*>(cmdLast), static_cast<QWidget*>(cmdPrevious),
          static_cast<QWidget*>(cmdNext), static_cast<QWidget*>(scrlPage), static_cast<QWidget*>(cmbZoomMode),
          static_cast<QWidget*>(cmdPageSetup), static_cast<QWidget*>(cmdPrinterSetup), static_cast<QWidget*>(cmdPrint),
          static_cast<QWidget*>(cmdClose)})
        w->setEnabled(on);
    // Handled apart from the others, because the percentage applies only in mode 0 or with no mode
    // selected. Enabling it with the rest would unlock it under, say, PageWidth.
    cmbPercent->setEnabled(on && cmbZoomMode->currentIndex() <= 0);
}

QString PreviewShell::documentName() const
{
    return mOptions.documentName.isEmpty() ? windowTitle() : mOptions.documentName;
}

void PreviewShell::ComposeFirst()
{
    vp.setDocumentName(documentName());
    // Going through -1 makes the index really change, so the handler runs even if the wanted entry
    // was already current. The percentage is set before the mode because the mode handler applies
    // whatever percentage is selected at that time.
    cmbPercent->setCurrentIndex(-1);
    cmbPercent->setCurrentIndex(mOptions.initialPercentIndex);
    cmbZoomMode->setCurrentIndex(-1);
    cmbZoomMode->setCurrentIndex(0);
    Compose();
}

void PreviewShell::Compose()
{
    // A nested call returns without composing; the composition already running is the one that
    // finishes.
    if (mComposing)
        return;
    mComposing = true;
    setCommandsEnabled(false);
    try {
        DoDocument();
    } catch (...) {
        // The flag and the commands are restored before the exception goes on, otherwise the
        // window could neither be used nor closed. The preview is told as well, since the canvas
        // may hold only part of the document.
        mComposing = false;
        setCommandsEnabled(true);
        view->documentChanged();
        throw;
    }
    // Cleared before the refresh below, because CurrentPage and scrlPage_Change read it to choose
    // between the scroll bar's page and the preview's.
    mComposing = false;
    setCommandsEnabled(true);
    const QStringList warnings = CompositionWarnings();
    ShowWarnings(warnings, QStringLiteral(u"คำเตือน %1 รายการ").arg(warnings.size()));  // lays the preview out
    view->documentChanged();
    // Comes last so that it reads the page the preview stands on after taking in the new document.
    UpdateScroller();
}

void PreviewShell::ShowWarnings(const QStringList& warnings, const QString& status)
{
    lstWarnings->clear();
    lstWarnings->addItems(warnings);
    lblStatus->setText(status);
    lblStatus->setToolTip(warnings.join(QLatin1Char('\n')));
    // The preview makes room for the rows and the status line (none without warnings).
    lblStatus->setVisible(!warnings.isEmpty());
    lstWarnings->setVisible(!warnings.isEmpty());
    // Runs after the visibility is set, because placePreview looks at whether lblStatus is hidden
    // to decide if room is needed for the warnings.
    Form_Resize();
}

void PreviewShell::TellWarnings(const QString& document, const QStringList& warnings)
{
    if (warnings.isEmpty())
        return;
    platform::MsgBox(QStringLiteral(u"%1 มีคำเตือน %2 รายการ:").arg(document).arg(warnings.size())
                         + QStringLiteral("\n\n") + warnings.join(QLatin1Char('\n')),
                     platform::mb::OKOnly | platform::mb::Exclamation);
}

// placePreview works in twips, so 600 pixels are passed as 9000.
void PreviewShell::narrowPreview(int width) { placePreview(width * 15); }

void PreviewShell::showPage(int page) { view->setPageShown(page); }

// The canvas is kept by address and must outlive its use here. Page counts, the scroll bar and the
// label follow it from now on, while cmdPrint_Click still takes its pages from vp.
void PreviewShell::previewCanvas(platform::PageCanvas& canvas)
{
    mPreviewed = &canvas;
    view->setDocument(&canvas.document());
    canvas.onEndPage = [this](int) { vp_EndPage(); };
}

int PreviewShell::PageCount() { return mPreviewed->pageCount(); }

int PreviewShell::CurrentPage() { return mComposing ? scrlPage->value() : view->pageShown(); }

void PreviewShell::ComposePage(int page)
{
    showPage(page);
    // The bar takes the page the preview settled on, which need not be the one asked for. If the
    // value changes, scrlPage_Change runs and rewrites the label.
    scrlPage->setValue(view->pageShown());
}

int PreviewShell::PagesShownAtOnce() { return view->pagesShown(); }

void PreviewShell::cmdFirst_Click()
{
    Step(proc("cmdFirst_Click"), kLineNav, [&] { ComposePage(1); });
}

// Steps by a single page even when the preview shows several, unlike the scroll bar, whose step is
// the number of pages shown.
void PreviewShell::cmdPrevious_Click()
{
    Step(proc("cmdPrevious_Click"), kLineNav, [&] {
        const int page = CurrentPage();
        if (page <= 1)
            return;
        ComposePage(page - 1);
    });
}

void PreviewShell::cmdNext_Click()
{
    Step(proc("cmdNext_Click"), kLineNav, [&] {
        const int page = CurrentPage();
        // This also covers an empty document: with a count of 0 no page lies ahead.
        if (page >= PageCount())
            return;
        ComposePage(page + 1);
    });
}

void PreviewShell::cmdLast_Click()
{
    Step(proc("cmdLast_Click"), kLineNav, [&] {
        // An empty document counts 0 pages, but pages are numbered from 1, so page 1 stands in as
        // the last.
        const int last = std::max(1, PageCount());
        if (CurrentPage() == last)
            return;
        ComposePage(last);
    });
}

void PreviewShell::scrlPage_Change()
{
    Step(proc("scrlPage_Change"), kLineNav, [&] {
        // The scroll bar moves through the previewed canvas.
        if (!mComposing)
            showPage(scrlPage->value());
        // Read again at each change so that one step of the bar turns all the pages shown
        // together, for instance 2 at a time when two are side by side.
        const int n = view->pagesShown();
        scrlPage->setSingleStep(n);
        scrlPage->setPageStep(n);
        WritePageLabel();
    });
}

// With 5 pages and 2 shown at once, page 3 gives "3 - 4 of 5". On page 5 the end would be 6, is
// cut to 5 and the label becomes "5 of 5".
void PreviewShell::WritePageLabel()
{
    const int count = PageCount();
    const int shown = CurrentPage();
    int last = shown + PagesShownAtOnce() - 1;
    if (last > count)
        last = count;
    // Needed when the count is below the current page, as with 0 pages on page 1: the end was just
    // cut to 0 and is raised to 1 again, giving the single-page form.
    if (last < shown)
        last = shown;
    lblPage->setText(last > shown ? QStringLiteral("%1 - %2 of %3").arg(shown).arg(last).arg(count)
                                  : QStringLiteral("%1 of %2").arg(shown).arg(count));
    lblPage->adjustSize();
}

void PreviewShell::UpdateScroller()
{
    Step(proc("UpdateScroller"), kLineNav, [&] {
        // Changing the maximum can also change the value, so signals are held back until both fit
        // together.
        scrlPage->blockSignals(true);
        scrlPage->setMaximum(std::max(1, mPreviewed->pageCount()));
        scrlPage->setValue(view->pageShown());
        scrlPage->blockSignals(false);
    });
    // Called by hand because the signals were blocked, and so that the label is rewritten even
    // when only the page count changed.
    scrlPage_Change();
}

void PreviewShell::vp_EndPage()
{
    // The label follows the composition; no events are processed here.
    Step(proc("vp_EndPage"), kLineNav, [&] {
        scrlPage->blockSignals(true);
        const int count = mPreviewed->pageCount();
        scrlPage->setMaximum(std::max(1, count));
        // Keeps the bar within the pages finished so far. If the preview stands on page 4, the
        // value is 2 after the second page and 4 from the fourth on. With mComposing set,
        // scrlPage_Change leaves the preview where it is.
        scrlPage->setValue(std::min(view->pageShown(), std::max(1, count)));
        scrlPage->blockSignals(false);
    });
    scrlPage_Change();
}

void PreviewShell::GoToPage(int nPage) { goTo(nPage, nullptr); }

// A call with CurPage itself lands here, since it is a qint16 variable; with the option set, the
// clamped number is then stored in CurPage.
void PreviewShell::GoToPage(qint16& nPage) { goTo(nPage, mOptions.goToWritesBack ? &nPage : nullptr); }

// With TPage at 5, a request for page 9 becomes 5, CurPage is set to 5 and the document is
// composed again. The caller's variable is written before that, so DoDocument already sees the
// clamped value.
void PreviewShell::goTo(int nPage, qint16* caller)
{
    Step(proc("GoToPage"), kLineGoTo, [&] {
        if (nPage < 1) {
            nPage = 1;
            if (caller)
                *caller = qint16(nPage);
        }
        // Page 1 takes the path of the First Page button: CurPage is not assigned here and Compose
        // is not called directly; the ComposePage hook decides what happens.
        if (nPage == 1) {
            cmdFirst_Click();
            return;
        }
        if (nPage > TPage) {
            nPage = TPage;
            if (caller)
                *caller = qint16(nPage);
        }
        CurPage = qint16(nPage);
        Compose();
    });
}

void PreviewShell::cmbPercent_Click()
{
    Step(proc("cmbPercent_Click"), kLineZoom, [&] {
        const QString t = cmbPercent->currentText();
        int i = 0;
        // Takes the leading digits only: "150%" stops at i = 3 and yields 150. With no entry
        // selected the text is empty and the result is 0, as happens briefly in ComposeFirst.
        while (i < t.size() && t[i].isDigit())
            ++i;
        view->setZoomPercent(t.left(i).toDouble());
    });
}

void PreviewShell::cmbZoomMode_Click()
{
    Step(proc("cmbZoomMode_Click"), kLineZoom, [&] {
        const int pos = cmbZoomMode->currentIndex();
        // No selection (-1) counts as the percentage mode too. The percentage is applied again
        // here because another mode may have replaced it in the preview.
        if (pos <= 0) {
            cmbPercent_Click();
            cmbPercent->setEnabled(true);
        } else {
            cmbPercent->setEnabled(false);
            view->setZoomMode(pos);
        }
    });
}

void PreviewShell::cmdPageSetup_Click()
{
    Step(proc("cmdPageSetup_Click"), kLineSetup, [&] {
        QPageSetupDialog dlg(&printer(), this);
        ui::ExecDialog(dlg);
        // Composes again however the dialog was left, as its result is not read.
        Compose();
    });
}

void PreviewShell::cmdPrinterSetup_Click()
{
    // The dialog only records the choice in the shared printer; the pages go out later, through
    // cmdPrint_Click.
    Step(proc("cmdPrinterSetup_Click"), kLineSetup, [&] {
        QPrintDialog dlg(&printer(), this);
        ui::ExecDialog(dlg);
    });
    // A window that composes again for the printer chosen does so once; the others go to their
    // page.
    if (mOptions.recomposeAfterPrinterSetup)
        Step(proc("cmdPrinterSetup_Click"), kLineSetup, [&] { Compose(); });
    else
        GoToPage(CurPage);
}

void PreviewShell::cmdPrint_Click()
{
    if (mOptions.refuseEmpty && RecordCount() == 0) {
        platform::MsgBox(QStringLiteral(u"ไม่พบข้อมูล Transaction Short Report"), platform::mb::OKOnly);
        return;
    }
    view->setVisible(false);
    // The shell only sets and clears this public flag; a derived window can read it in DoDocument
    // to tell a printer run from a preview run.
    mPrinter = true;
    // Only pages for a pre-printed form are placed otherwise for the printer (their own offsets):
    // they are composed for it, and for the preview again after. Any other print takes the pages
    // the preview shows, as they are.
    const bool forPrinter = mPrintPreForm;
    if (forPrinter)
        GoToPage(CurPage);
    PrintingCaption = QStringLiteral(u"กำลังพิมพ์หน้าที่ ") + QString::number(CurPage);
    try {
        // The name also serves as the suggested file name when PrintOutput::print has to ask for a
        // PDF file.
        printer().setDocName(documentName());
        if (vp.pageCount() > 0)
            PrintOutput::print(vp.document(), printer(), 1, vp.pageCount());
    } catch (const platform::Error& e) {
        vp_Error(e);
    }
    // Both flags are cleared before the preview's turn, so that a composition made then no longer
    // sees the printer settings. The local forPrinter remembers that the extra step is due.
    mPrintPreForm = false;
    mPrinter = false;
    if (forPrinter)
        GoToPage(CurPage);
    view->setVisible(true);
}

void PreviewShell::Close_Click() { close(); }

void PreviewShell::vp_Error(long code)
{
    // Code 7 is passed over without a message; any other code is shown.
    if (code == 7)
        return;
    platform::MsgBox(QStringLiteral("The VSPrinter control raised the Error event with the ") + QString::number(code)
                         + QStringLiteral(" code."),
                     platform::mb::OKOnly);
}

void PreviewShell::vp_Error(const platform::Error& e)
{
    // The number cannot tell the cases apart, because PrintOutput raises 482 both for a file it
    // could not write and for a printer that would not start. Only the type shows that the
    // description holds the file and the reason.
    const auto* file = dynamic_cast<const PrintOutput::FileError*>(&e);
    if (!file) {
        vp_Error(e.number());
        return;
    }
    platform::MsgBox(QStringLiteral("The VSPrinter control raised the Error event with the ")
                         + QString::number(e.number()) + QStringLiteral(" code.\r\n") + file->description(),
                     platform::mb::OKOnly);
}

// Row 0 is set in bold and the rows after it in plain type. The font is touched only when it
// differs, so calls for further cells of the same kind change nothing.
void PreviewShell::vp_NewTableCell(qint32 row)
{
    if (row > 0) {
        if (vp.fontBold())
            vp.setFontBold(false);
    } else if (!vp.fontBold()) {
        vp.setFontBold(true);
    }
}

// Leaves 200 twips free at the right: a window 1000 pixels wide gives 14800 twips, or 986 pixels.
void PreviewShell::Form_Resize() { placePreview(width() * 15 - 200); }

// Shares out the height from the bottom up. At 700 pixels (10500 twips) with a status line of 300,
// room is 9100, so the list may take up to 3033. Rows of 60 pixels need 930, which leaves 8170 for
// the preview.
void PreviewShell::placePreview(int w)
{
    const int left = 0, top = 900;
    // While the composition has warnings: their rows under the preview (up to six, more by
    // scrolling), then a status line that counts them.
    const bool warned = lblStatus && !lblStatus->isHidden();
    // Follows the font height so that tall letters are not cut off, and never drops below 300
    // twips, which is 20 pixels.
    const int status = warned ? std::max(300, (lblStatus->fontMetrics().height() + 4) * 15) : 0;  // a line whole
    int list = 0;
    if (warned) {
        // The first rows whole (a long warning wrapped over its lines), taking at most a third
        // of the room under the commands.
        const int room = height() * 15 - top - 200 - status;
        list = std::min(ui::RowsHeight(*lstWarnings, Px(w - 60), kWarningRows) * 15 + 30, room / 3);
    }
    const int h = height() * 15 - top - 200 - status - list;
    if (w <= 0 || h <= 0)
        return;  // too small: the preview keeps its size
    placeAt(view, left, top, w, h);
    if (list)
        placeAt(lstWarnings, left + 60, top + h + 30, w - 60, list - 30);
    if (status)
        placeAt(lblStatus, left + 60, top + h + list + 20, w - 60, status - 20);
}

void PreviewShell::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Form_Resize();
}

void PreviewShell::closeEvent(QCloseEvent* e)
{
    // A close that arrives while DoDocument is still at work is refused, because the composition
    // goes on using this window and its canvas.
    if (mComposing) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}
