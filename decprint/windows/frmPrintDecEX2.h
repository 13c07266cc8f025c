#pragma once
// The attachment-sheet window: the preview shell around one page of the attachment sheet at a
// time. The first activation lays the goods list out (AttachSheet) and shows page 1; paging
// renders the chosen page again; printing goes through the page-range dialog frmPrnDecEX2; on the
// page the user adds, changes, deletes and drags free texts with the mouse.
//
// The sheet's rows are kept in memory for the window's life; nothing of the export database's
// tables is written or deleted.
#include "decprint/attach/AttachSheet.h"
#include "decprint/windows/frmPrnDecEX2.h"
#include "ui/PreviewShell.h"

#include <QPoint>
#include <functional>

class QLineEdit;

class frmPrintDecEX2 : public PreviewShell {
    Q_OBJECT
public:
    explicit frmPrintDecEX2(QWidget* parent = nullptr);
    ~frmPrintDecEX2() override;

    decprint::AttachSheet sheet;

    QLineEdit* txtRefNo = nullptr;
    QPushButton* cmdGoto = nullptr;
    QPushButton* Command1 = nullptr;  // "E&xit"

    // ---- the window's interface
    void DoDocument() override;
    QStringList CompositionWarnings() const override { return sheet.warnings; }
    // Clamps nPage to the sheet (writing it back) and shows that page.
    void GoToPage(double& nPage);
    void GoToPage(int nPage);

    // `printWindow` is the declaration print window's state (its front page count numbers the
    // sheet's pages); nullptr counts no front pages.
    void Form_Load(const decprint::DeclarationPrint* printWindow = nullptr);
    // First activation: lays the sheet out and shows page 1. False when the sheet could not be
    // opened (the message was shown and the window closes).
    bool Form_Activate();
    void Form_Unload();
    void Command1_Click();

    // ---- paging hooks: the sheet's pages (CurPage of sheet.LastPage()), one rendered at a time
    int PageCount() override;
    int CurrentPage() override;
    void ComposePage(int page) override;
    int PagesShownAtOnce() override;

    void cmdGoto_Click();
    // The page-range print dialog frmPrnDecEX2, then its pages printed (PrintPages).
    void cmdPrint_Click() override;
    // Composes each page of the job and prints it as a job of its own, then shows the preview as
    // it was.
    void PrintPages(const frmPrnDecEX2::Job& job);
    // The progress captions of the pages printed by the last print (cleared when the dialog opens).
    QStringList Captions;
    // The printer dialog, then the page rendered again.
    void cmdPrinterSetup_Click() override;
    // Writes the page label: CurPage " of " the sheet's last page.
    void Page_Change();

    // ---- mouse on the page; points are the preview's viewport coordinates
    void vp_MouseMove(Qt::MouseButtons button, Qt::KeyboardModifiers shift, QPoint X);
    void vp_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint X);
    void vp_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint X);
    void vp_DblClick();

    double mMouseX = 0, mMouseY = 0;  // last pointer position over the page (twips)
    bool mDragging = false;
    double mDragX = 0, mDragY = 0;
    bool mActivated = false;

    // Prints vp's document as one job (the printer, or the sink when one is set); false when the
    // print failed (reported).
    bool PrintDocument();
    std::function<void(const platform::PageDocument&)> printSink;

    // The page under a viewport point, or nothing when the point is off the paper.
    std::optional<QPointF> PagePoint(QPoint X) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // Composes page CurPage and shows it.
    void Render();
    void syncSheet();
    QString procName(const char* name) const;
    platform::ConnectionPtr mConn;
    bool mPictureReported = false;
    bool mLoading = false;
};
