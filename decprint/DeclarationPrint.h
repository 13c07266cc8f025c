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

#include <type_traits>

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
    QString mDecPrinterName;
};

// Where the pages go.
struct PrintRoad {
    bool mPrinter = false;       // compose into the caller's document
    bool mPrintPreForm = false;  // the sheets already carry the printed form
    bool bUnattended = false;    // composed on the unattended road: write nothing back
};

// The page being composed, the page counts and the drawing switches of the page.
struct PageCursor {
    int TPage = 0;  // front pages (page 1, continuation and memo pages)
    int CurPage = 1;
    int StartItem = 1;
    int mItemPages = 0;
    int mBackPages = 0;                    // back pages
    double mItemTop = 0;                   // top of the page's first item band (cm)
    float mA4OffsetX = 0, mA4OffsetY = 0;  // offsets of the sheet being composed on plain A4 paper (cm)
    bool bForceFit = false;                // fit the next texts whatever the automatic font size says
};

// What page 1 leaves for its later sections and the later pages.
struct FrontCarry {
    bool bPrintProductIdx = true;
    bool bHasInvoice = false;                                           // invoice rows exist
    QString mForInChgCurr, mPackChgCurr, mLandingChgCurr, mOthChgCurr;  // charge currencies
    QString mDeclNo;                                                    // declaration number
    QString mPackageText;                                               // packages in figures and words
    QString mBrokerHead;
    QString mJobCode, mJobUser;  // inv_hdr.jobcode, username
    QString mDecZeroPrn = QStringLiteral("N");
    double mInvListTop = 0;       // top of page 1's invoice-number box
    bool bInvListToMemo = false;  // the invoice list goes into the memo
};

// What the memo builder lays out for the pages.
struct MemoLayout {
    bool bMemoRows = false;              // memo rows were laid out
    QVector<MemoRow> memoRows;           // kept in memory, never written to dec_prn5
    QString mInvList;                    // invoice numbers page 1 prints
    QString mShortList;                  // short-shipped item list
    bool bShortToMemo = false;           // the short list goes to the last page
    QString mCharges;                    // page 1's charges line when it goes to the last page (its note in its place)
    QVector<int> mChargesCarriedUpTo;    // the last items of the continuation pages whose charges line goes there too
    QVector<int> mColumnCarriedUpTo;     // ... and those whose weights' column goes there
    QVector<int> mQtyCarriedUpTo;        // ... and those whose quantities go there
    QVector<int> mFobCarriedUpTo;        // ... and those whose FOB per currency goes there
    bool bPageOneFobCarried = false;     // page 1's FOB per currency goes there (its note in its place)
    bool bPageOneColumnCarried = false;  // ... page 1's weights' column
    bool bPageOneQtyCarried = false;     // ... page 1's quantities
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

// What a section of a page may touch, in the parts of a DeclarationPrint: the declaration's
// data, the options, the calibration, the road and the databases are read only; the canvas, the
// page cursor and the log are the section's to change; what page 1 and the memo builder hand on
// (`front`, `memo`) is writable only in the contexts of the sections that write it (Carry / Memo
// not const). Member names are those of DeclarationPrint. A context is a view: it holds
// references and is passed as const&, made from the DeclarationPrint or from a context that may
// write more.
template <class Carry, class Memo> struct PageParts {
    platform::PageCanvas* vp;
    const DeclarationSources& db;
    const DeclarationData& data;
    const DecPrintOptions& opt;
    const PrintCalibration& cal;
    const PrintRoad& road;
    PageCursor& page;
    ComposeLog& log;
    Carry& front;
    Memo& memo;

    PageParts(DeclarationPrint& w)  // NOLINT: a view of the whole
        : vp(w.vp), db(w.db), data(w.data), opt(w.opt), cal(w.cal), road(w.road), page(w.page), log(w.log),
          front(w.front), memo(w.memo)
    {
    }
    template <class C, class M>
    requires std::is_convertible_v<C&, Carry&> && std::is_convertible_v<M&, Memo&>
    PageParts(const PageParts<C, M>& o)  // NOLINT: the same view, writing no more
        : vp(o.vp), db(o.db), data(o.data), opt(o.opt), cal(o.cal), road(o.road), page(o.page), log(o.log),
          front(o.front), memo(o.memo)
    {
    }
};

// The sections that only read what page 1 and the memo builder hand on.
using PageContext = PageParts<const FrontCarry, const MemoLayout>;
// The sections of page 1 that hand values on to later sections and pages (w.front).
using FrontPageContext = PageParts<FrontCarry, const MemoLayout>;
// The goods-item blocks, which leave charge currencies (w.front) and the item band's bottom and
// phase position (w.memo) for what follows them.
using ItemPageContext = PageParts<FrontCarry, MemoLayout>;
// The memo builder's helpers, which lay out the memo (w.memo).
using MemoContext = PageParts<const FrontCarry, MemoLayout>;

template <class C, class M, class F> bool Trap(const PageParts<C, M>& w, const QString& procText, F&& f)
{
    return Trap(w.log, procText, std::forward<F>(f));
}

}  // namespace decprint
