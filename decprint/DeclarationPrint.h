#pragma once
// What composing an export declaration's pages works on, in parts: the declaration's data
// (loaded once), the print options, the printer calibration, the road the pages go (window,
// printer, unattended), the page cursor, the log, and what page 1 and the memo builder hand to the
// later pages. The print window holds one; the unattended road builds its own. The composers draw
// on the canvas `vp`.
#include "decprint/ComposeLog.h"
#include "decprint/DecPrintOptions.h"
#include "decprint/DeclarationData.h"
#include "platform/Db.h"

#include <QString>
#include <QVector>

namespace platform {
class PageCanvas;
}

namespace decprint {

// A memo row of a front page (what the memo builder lays out for the pages to print); positions
// in centimetres before calibration.
struct MemoRow {
    int page_no = 0;
    double PosX = 0;
    double PosY = 0;
    QString txt;
};

// The databases the composers look codes and sums up in.
struct DeclarationSources {
    platform::Connection* mConnData = nullptr;   // export database
    platform::Connection* mConnOwnDb = nullptr;  // the system's own database
    platform::Connection* mConnRef = nullptr;    // customs reference database
};

// Printer calibration (cm) and the printer the declaration goes to.
struct PrintCalibration {
    float offsetXPage1 = 0, offsetYPage1 = 0;          // default offsets, first sheet
    float offsetXPageN = -0.2f, offsetYPageN = -0.2f;  // default offsets, later sheets
    float offsetX2 = 0, offsetY2 = 0;                  // printer calibration on pre-printed forms, first sheet
    float offsetX3 = 0, offsetY3 = 0;                  // the same, later sheets
    float mA4OffsetX = 0, mA4OffsetY = 0;
    QString mDecPrinterName;
    bool bForceFit = false;
};

// Where the pages go.
struct PrintRoad {
    bool mPrinter = false;       // compose into the caller's document
    bool mPrintPreForm = false;  // the sheets already carry the printed form
    bool bUnattended = false;    // composed on the unattended road: write nothing back
};

// The page being composed and the page counts.
struct PageCursor {
    int TPage = 0;  // front pages (page 1, continuation and memo pages)
    int CurPage = 1;
    int StartItem = 1;
    int mItemPages = 0;
    int mBackPages = 0;  // back pages
};

// What page 1 leaves for its later sections and the later pages.
struct FrontCarry {
    double mItemTop = 0;
    bool bPrintProductIdx = true;
    bool bHasInvoice = false;                                           // invoice rows exist
    QString mForInChgCurr, mPackChgCurr, mLandingChgCurr, mOthChgCurr;  // charge currencies
    QString mDeclNo;                                                    // declaration number
    QString mPackageText;                                               // packages in figures and words
    QString mBrokerHead;
    QString mJobCode, mJobUser;  // inv_hdr.jobcode, username
    QString mDecZeroPrn = QStringLiteral("N");
    double mInvListTop = 0;  // top of page 1's invoice-number box
    int mUsesignnet = 0;
    QString mDeliTerm, mDeliPort;  // inv_hdr.deliterm, deli_port (page 1's delivery line)
    QString mInvDocType;           // inv_hdr.doctype
    bool bBarcodeDrawn = false;    // page 1 carries the declaration-number barcode
    bool bInvListToMemo = false;   // the invoice list goes into the memo
    // within one composition of page 1
    int nItemsPrinted = 0;
    bool bAllItemsShown = false;
    QString sFocFilter;
};

// What the memo builder lays out for the pages.
struct MemoLayout {
    bool bMemoRows = false;     // memo rows were laid out
    QVector<MemoRow> memoRows;  // kept in memory, never written to dec_prn5
    QString mInvList;           // invoice numbers page 1 prints
    QString mShortList;         // short-shipped item list
    bool bShortToMemo = false;  // the short list goes to the last page
    bool bMultiInvoice = false;
    double mItemBottom = 0;
    int mPhasePos = 0;
};

struct DeclarationPrint {
    platform::PageCanvas* vp = nullptr;
    DeclarationSources db;
    DeclarationData data;
    DecPrintOptions opt;
    PrintCalibration cal;
    PrintRoad road;
    PageCursor page;
    ComposeLog log;
    FrontCarry front;
    MemoLayout memo;
};

template <class F> bool Trap(DeclarationPrint& w, const QString& procText, F&& f)
{
    return Trap(w.log, procText, std::forward<F>(f));
}

}  // namespace decprint
