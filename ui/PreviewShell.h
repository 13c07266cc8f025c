#pragma once
// The print-preview shell every print window of the program is built on: the canvas `vp`
// with its preview, page buttons, page scroll bar and label, zoom percentage and mode, page and
// printer set-up, printing and closing. A print window derives from it and supplies DoDocument.
//
// Paging goes through hooks: by default the window composes its whole document once and the page
// buttons move the preview through it; a window that composes one page at a time overrides
// PageCount, CurrentPage, ComposePage and PagesShownAtOnce, and the shell's page buttons and page
// label then page through the window's pages (the scroll bar follows the previewed canvas, which
// then spans the one page composed, and moves no page). A window whose canvas is not the shell's
// `vp` (the logic behind it owns one) previews it with previewCanvas. The print and printer set-up
// commands are virtual for windows that print through a dialog of their own.
//
// Commands are disabled while a document is being composed, so a click cannot re-enter the
// composition or close the window half-way.
#include "platform/Error.h"
#include "platform/PageCanvas.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class PageView;
class QComboBox;
class QLabel;
class QListWidget;
class QPrinter;
class QPushButton;
class QScrollBar;

class PreviewShell : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString formName;  // "frmPrnDoc3": object name and error texts
        QString caption;
        QString closeName;            // "Command1" / "Command2"
        bool pictureButtons = false;  // icon buttons in one row (with tooltips)
        int initialPercentIndex = 3;  // position of cmbPercent at the first activation
        bool refuseEmpty = false;     // printing refuses a document without rows
        bool recomposeAfterPrinterSetup = false;
        // The name the document is printed under; the caption when empty.
        QString documentName;
        // Text buttons in one row (Page Setup, Printer Setup, &Print, E&xit) instead of two.
        bool textButtonsInOneRow = false;
        // GoToPage(qint16&) writes the clamped page back into the caller's variable.
        bool goToWritesBack = false;
    };
    PreviewShell(const Options& options, QWidget* parent = nullptr);
    ~PreviewShell() override;

    // ---- the print-window interface
    qint16 TPage = 0;
    qint16 CurPage = 0;
    bool mPrinter = false;
    bool mPrintPreForm = false;
    platform::PageCanvas vp;

    virtual void DoDocument() = 0;
    // Rows of the document, for the empty-report refusal.
    virtual qint32 RecordCount() const { return 1; }
    // What the last composition could not print as given (values cut to fit): shown one a row
    // under the preview, counted on the status line under them.
    virtual QStringList CompositionWarnings() const { return {}; }
    // Shows `warnings` one a row under the preview and `status` on the status line under them;
    // both hidden when there are none.
    void ShowWarnings(const QStringList& warnings, const QString& status);
    // Tells the user of `document`'s warnings, one a line, through the prompter (nothing when
    // there are none): for a document printed without its preview.
    static void TellWarnings(const QString& document, const QStringList& warnings);

    // Shows page 1 for a page below 2; otherwise composes again with CurPage set to the page,
    // clamped to TPage.
    void GoToPage(int nPage);
    // The same with the caller's variable: with the option goToWritesBack, the clamped page is
    // written back into it as it is clamped (before the composition).
    void GoToPage(qint16& nPage);
    // The scroll bar's maximum becomes the previewed canvas's page count and its value the page
    // the preview shows; then scrlPage_Change.
    void UpdateScroller();

    // ---- paging hooks
    // The number of pages the page buttons and the page label page through: by default the
    // previewed canvas's.
    virtual int PageCount();
    // The page the window stands on: by default the page the preview shows (while a composition
    // runs, the scroll bar's value).
    virtual int CurrentPage();
    // Goes to page `page` (1..PageCount(), or 1): by default the preview shows it and the scroll
    // bar follows; a window that composes one page at a time composes that page.
    virtual void ComposePage(int page);
    // How many of the window's pages the preview shows at once (the page label's range form): by
    // default the preview's count; 1 for a window that composes one page at a time.
    virtual int PagesShownAtOnce();
    // Writes the page label: the current page (with the last page shown when the preview shows
    // several) " of " the page count.
    void WritePageLabel();

    // ---- controls
    QPushButton* cmdFirst = nullptr;
    QPushButton* cmdLast = nullptr;
    QPushButton* cmdPrevious = nullptr;
    QPushButton* cmdNext = nullptr;
    QScrollBar* scrlPage = nullptr;
    QLabel* lblPage = nullptr;
    QLabel* lblStatus = nullptr;  // counts the composition's warnings; hidden when there are none
    // The composition's warnings, one a row (each wrapped inside the list) between the preview
    // and the status line; hidden when there are none.
    QListWidget* lstWarnings = nullptr;
    QLabel* lbl = nullptr;
    QComboBox* cmbZoomMode = nullptr;
    QComboBox* cmbPercent = nullptr;
    QPushButton* cmdPageSetup = nullptr;
    QPushButton* cmdPrinterSetup = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;  // Command1 or Command2
    PageView* view = nullptr;         // the preview of vp's document

    // ---- handlers
    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void scrlPage_Change();
    void cmbPercent_Click();
    void cmbZoomMode_Click();
    void cmdPageSetup_Click();
    // The printer dialog, then GoToPage with CurPage (with the option recomposeAfterPrinterSetup:
    // the composition again instead).
    virtual void cmdPrinterSetup_Click();
    // Prints the composed document at once: the pages the preview shows, composed again only for
    // a pre-printed form (mPrintPreForm: composed for the printer, then for the preview again).
    virtual void cmdPrint_Click();
    void Close_Click();
    void Form_Resize();
    void vp_EndPage();
    void vp_EndDoc() {}
    void vp_Error(long code);
    // The same for a failure of a print: a PDF file that could not be written adds its file and
    // the reason under the code.
    void vp_Error(const platform::Error& e);
    void vp_NewTableCell(qint32 row);

    // Shows a print window modally inside a dialog host (through the modal seam); `ready` runs
    // once the window sits in the host, before the host is shown.
    static void RunModal(PreviewShell& window, QWidget* parent, const std::function<void()>& ready = {});

    QPrinter& printer();
    // The caption of the printing-progress window of the last print.
    QString PrintingCaption;
    bool isComposing() const { return mComposing; }

protected:
    // Runs DoDocument with the commands disabled, then shows what was composed.
    void Compose();
    // The first composition of an activation: names the document after the window, sets the
    // initial zoom and composes.
    void ComposeFirst();
    // The error text "(Form) <name>::Sub <proc>".
    QString proc(const char* name) const;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Controls the window adds to the command row (left, top in twips).
    void placeAt(QWidget* w, int left, int top, int width, int height);
    // Narrows the preview, the rows of warnings and the status line under it to `width` pixels
    // (a window with a panel beside the preview): the rows laid out again at that width.
    void narrowPreview(int width);
    // Shows `canvas` in the preview instead of `vp`; its end-of-page event runs vp_EndPage.
    void previewCanvas(platform::PageCanvas& canvas);
    // A window that composes outside Compose marks its composition: the scroll bar and the label
    // follow it without moving the preview, and the window does not close half-way.
    void setComposing(bool on) { mComposing = on; }
    Options mOptions;

private:
    void setCommandsEnabled(bool on);
    void goTo(int nPage, qint16* caller);
    // Places the preview `w` twips wide under the commands, and under it the rows of warnings and
    // the status line while there are warnings.
    void placePreview(int w);
    QString documentName() const;
    void showPage(int page);
    bool mComposing = false;
    static constexpr int kWarningRows = 6;   // rows of warnings shown at once; more by scrolling
    platform::PageCanvas* mPreviewed = &vp;  // the canvas the preview shows
    std::unique_ptr<QPrinter> mPrinterDevice;
};
