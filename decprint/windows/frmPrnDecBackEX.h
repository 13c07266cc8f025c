#pragma once
// The back-page window of the export declaration ("พิมพ์ใบสลักหลัง"). Its loading and
// activation are decprint::PrnDecBackEX; the back pages are composed on its own canvas, or on
// the print window's when a caller composes them into its document. Shown, it previews all its
// back pages at once on the preview shell: the page buttons only move the preview, printing goes
// through frmPrintBack, and the user places free texts on the back pages with the mouse.
//
// While the pages are being composed the whole window is disabled.
#include "decprint/DecPrintSession.h"
#include "decprint/windows/frmPrintBack.h"
#include "ui/PreviewShell.h"

#include <QPointF>
#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

class frmPrnDecBackEX : public PreviewShell {
    Q_OBJECT
public:
    explicit frmPrnDecBackEX(QWidget* parent = nullptr);
    // A back-page window of the print window's session (opened from the print window).
    frmPrnDecBackEX(decprint::DecPrintSession& shared, QWidget* parent);
    ~frmPrnDecBackEX() override;

    decprint::DecPrintSession session;
    decprint::PrnDecBackEX& logic() { return mSession->backWindow(); }
    decprint::DecPrintSession& sessionInUse() { return *mSession; }

    QLineEdit* txtRefNo = nullptr;
    QPushButton* Command1 = nullptr;  // closes the window
    QPushButton* cmdGoto = nullptr;

    void Form_Activate();
    void Command1_Click();
    void DoDocument() override;

    // ---- preview navigation (the shell's page buttons move the preview only)
    // The back pages' count (of the canvas they were composed on).
    int PageCount() override;
    void cmdGoto_Click();
    // Shows page nPage, clamped to the document.
    void GoToPage(int nPage);
    // The printer dialog, then the back pages composed again.
    void cmdPrinterSetup_Click() override;
    // The page-range print dialog frmPrintBack; each of its prints runs PrintJob.
    void cmdPrint_Click() override;
    // Composes for the printer (again without the form when it is not to be printed), prints the
    // job's pages and goes back to the preview of the page shown.
    void PrintJob(const frmPrintBack::Job& job);
    // The page shown and the number of pages of the canvas previewed.
    int pageShown() const;
    int pageCount();

    // ---- free texts; points are the preview's viewport coordinates
    void vp_MouseMove(QPoint X);
    void vp_MouseDown(Qt::MouseButton button, QPoint X);
    void vp_MouseUp();
    void vp_DblClick();
    double mMouseX = 0, mMouseY = 0;
    bool bOffPage = false;
    double mDownX = 0, mDownY = 0;
    int mDragRow = -1;
    std::optional<QPointF> PagePoint(QPoint X);

    // Prints pages from..to of the canvas; the printer, or the sink when one is set.
    std::function<void(const platform::PageDocument&, int from, int to)> printSink;
    bool PrintPages(int from, int to);
    // Composes all back pages again with the window disabled (recomposition keeps the page shown
    // when the document still has it).
    void Render();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void build();
    decprint::DecPrintSession* mSession = nullptr;
    bool mRendering = false;
    bool mActivated = false;
};
