#pragma once
// The state of the export declaration print window (frmPrintDecEX) that its page composers read
// and write: the loaded declaration, the print options, the page counters, the calibration offsets
// and the values one composition leaves for the next. The composers take this struct and the
// window's page canvas `vp`; they create no window, so the print window, its preview and the
// unattended PDF road all compose through the same code.
//
// Names are the window's own. Where the composers of different pages knew one value under two
// names, the one kept here is noted beside it.
#include "platform/Db.h"
#include "platform/Error.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

#include <exception>
#include <utility>

namespace platform {
class PageCanvas;
}

namespace decprint {

// One failed statement of a composition: the procedure text ("(Form) frmPrintDec1::Sub DoDDEC")
// and the message. Collected, never shown by the composers themselves.
struct ComposeIssue {
    QString section;
    QString message;
};

// A memo row of a front page (what the memo builder lays out for the pages to print); positions
// in centimetres before calibration.
struct MemoRow {
    int page_no = 0;
    double PosX = 0;
    double PosY = 0;
    QString txt;
};

// The declaration print options (application key "VIZADAROD", section "DECL") with the values
// they have after loading an empty store. The check boxes keep their 0/1 values.
struct DecPrintOptions {
    // font sizes (points), combos Combo1..Combo4
    double mFontSize = 12;
    double mFontSizeProduct = 12;
    double mFontSizeRem = 12;
    double mFontSizeMarkNos = 12;
    // check boxes of the window
    int Check1 = 1;   // AUTOSIZE: automatic font size
    int Check2 = 0;   // PRNSHORT1: declared figures before the short shipment
    int Check3 = 0;   // print the shipping company (from hdec.printshipping, not a setting)
    int Check4 = 1;   // PRNSTATUS1: print the status code
    int Check5 = 0;   // PRNPURCHASE
    int Check6 = 0;   // PRNORIGIN1
    int Check7 = 1;   // PRINT_CODE19
    int Check8 = 0;   // PRNTARST1
    int Check9 = 0;   // PRNBRAND1
    int Check10 = 0;  // ADJFONT_PRODDESC
    // goods description lines, option group Option4..Option7 (GDESLINE); 4 is the default
    int gdesLineOption = 4;
    // paper (PAPER, per user): "2" plain A4, "3" customs layout, else pre-printed form
    bool bPaperA4 = false;
    bool bCustomsLayout = false;

    QString mFocText = QStringLiteral("NO COMMERCIAL VALUE");
    int optFriInsFor = 3;
    bool optCustCardID = true;
    bool optBarCode = false;
    bool optCscard_iss_date = true;
    bool optCscard_exp_date = true;
    bool optDocType = false;
    bool optFactory = true;
    bool optPrnCsCardName = true;
    int mPrnSignName = 0;
    int mPrnCCard = 0;
    bool optCardID = true;
    bool optAssessZero = false;
    bool optPrnRemarkDet = true;
    int optReleLoad = 1;
    bool optTotalFOC = true;
    int optPrnQty = 1;
    int optPrnQty2 = 1;
    int optPrintPermitControl = 1;
    bool optPrnShort = false;
    bool optPrnModelVer = false;
    bool optPrnFmlTaxID = false;
    bool optPrnVOY = false;
    bool optSelfCert = true;
    bool optPrnAeoRefExporter = false;
    bool optPrnPrdYear = false;
    bool optPrnProduct_id = false;
    bool optPrnProduct_id_BOI = false;
    bool optPrnProduct_Att = false;
    bool optPrnDeli_Term = false;
    bool optPrnDiscount = false;
    bool optPrnFormula_BOI1 = false;
    bool optPrnFormula_BOI2 = false;
    bool optPrnDecBackRele1 = false;
    int optPrnProductID_Pos = 2;
    bool optPrnRemark1 = true;
    bool mPrintBottom1 = false;
    bool mPrintTotalInvQty = true;
    bool optPrnQtySeq = true;
    bool optPrnFor = true;
    bool mPrintInvnoAlways = false;
    bool mPrintAEORefno = true;
    bool optPrnOthchInvHdr = false;
    bool optPrnPermitDet = true;
    bool optPrnBroker = true;
    int optInvDate1 = 1;
    bool bTotalQtyMemo = true;
    bool bPrintCmcode = false;
    bool optTotalFOC2 = true;
    bool bM19New = true;
    bool mPrintPONODET = false;

    // --- settings ---
    // texts of the font-size boxes Combo1 (FONTSIZE), Combo2 (FONTSIZE_REM), Combo3
    // (FONTSIZE_PRODUCT), Combo4 (FONTSIZE_MARKNOS); the sizes above are their numeric values
    QString Combo1 = QStringLiteral("12");
    QString Combo2 = QStringLiteral("12");
    QString Combo3 = QStringLiteral("12");
    QString Combo4 = QStringLiteral("12");
    // paper option button chosen: 1 pre-printed form, 2 A4, 3 customs layout (PAPER, per user)
    int paperOption = 1;
};

struct DecPrintState {
    // --- window and connections -------------------------------------------------------------
    platform::PageCanvas* vp = nullptr;
    platform::Connection* mConnData = nullptr;   // export database (cnPrint, mConnExportDb)
    platform::Connection* mConnOwnDb = nullptr;  // the system's own database (cnOwnPrint)
    platform::Connection* mConnRef = nullptr;    // customs reference database
    QString txtRefNo;                            // Ref. No. of the declaration

    // --- the loaded declaration -------------------------------------------------------------
    platform::Recordset rs;  // the hdec row
    bool mRsopen = false;
    platform::Recordset rsItems;  // goods items of the page being composed, current row = the item (rsDecData)
    platform::Recordset rsPrn;    // user-placed texts (dec_prn), positions in twips
    bool rsPrnOpen = false;
    int mPrnTextCount = 0;   // rows of rsPrn (mPrnCount, mUserTextCount)
    QString mCmcode;         // customer code of the declaration (inv_hdr.cmcode)
    QVariant mEximDate;      // inv_hdr.eximdate, may be Null
    QString mMawb, mFblN;    // inv_hdr.mawb, fbl_n
    double mTotPack = 0;     // inv_hdr.totpack
    QString mPackU;          // inv_hdr.packu (mPackUnit)
    QString mGrowU;          // inv_hdr.growu (mGrossWtUnit, mGrossWeightUnit)
    int mInvNoOpt = 0;       // inv_hdr.invnoopt
    bool bInvNoSeq = false;  // invnoopt set and invnoseq has rows
    bool bUseBroker2 = false;
    int mAeoRefnoOption = 0;
    QString mOthChgText;   // inv_hdr.DETAIL_OTHCHG trimmed (mDetailOthChg)
    QString mOthChgLabel;  // label of other charges (mOtherChgLabel)
    QString mCcCode;       // compensation code when used (mCompenCode)
    QString mImpCode;      // section 19 import code when used (mSec19Code)
    int mUsesignnet = 0;

    // --- options ----------------------------------------------------------------------------
    DecPrintOptions opt;

    // --- pages ------------------------------------------------------------------------------
    bool mPrinter = false;       // compose into the caller's document
    bool mPrintPreForm = false;  // the sheets already carry the printed form
    int TPage = 0;               // front pages (page 1, continuation and memo pages)
    int CurPage = 1;
    int TRec = 0;  // goods items (ddec rows)
    int StartItem = 1;
    int mItemPages = 0;
    int mBackPages = 0;  // back pages (mBackTotPage)

    // --- calibration (cm) -------------------------------------------------------------------
    float offsetXPage1 = 0, offsetYPage1 = 0;          // default offsets, first sheet
    float offsetXPageN = -0.2f, offsetYPageN = -0.2f;  // default offsets, later sheets
    float offsetX2 = 0, offsetY2 = 0;                  // printer calibration on pre-printed forms, first sheet
    float offsetX3 = 0, offsetY3 = 0;                  // the same, later sheets
    float mA4OffsetX = 0, mA4OffsetY = 0;
    QString mDecPrinterName;
    bool bForceFit = false;

    // --- left by page 1 for later sections and pages ----------------------------------------
    double mItemTop = 0;
    bool bPrintProductIdx = true;
    bool bHasInvoice = false;                                           // invoice rows exist (bHasInvoiceRows)
    QString mForInChgCurr, mPackChgCurr, mLandingChgCurr, mOthChgCurr;  // charge currencies
    QString mDeclNo;                                                    // declaration number (mDecNo)
    QString mPackageText;                                               // packages in figures and words (mPackWords)
    QString mBrokerHead;
    QString mJobCode, mJobUser;  // inv_hdr.jobcode, username (mInvUserName)
    QString mDecZeroPrn = QStringLiteral("N");
    double mInvListTop = 0;  // top of page 1's invoice-number box (mInvBoxTop)
    double mMemoFontSize = 0;
    // within one composition of page 1
    int nItemsPrinted = 0;
    bool bAllItemsShown = false;
    QString sFocFilter;

    // --- memo builder results ---------------------------------------------------------------
    bool bMemoRows = false;     // memo rows were laid out (bHasMemo, bMemoWritten)
    QVector<MemoRow> memoRows;  // kept in memory, never written to dec_prn5
    QString mInvList;           // invoice numbers page 1 prints (mInvNoText)
    QString mShortList;         // short-shipped item list (mShortItemList)
    bool bShortToMemo = false;  // the short list goes to the last page (bShortListOnLastPage)
    bool bMultiInvoice = false;
    double mItemBottom = 0;
    int mPhasePos = 0;

    // --- result of the compositions ---------------------------------------------------------
    QVector<ComposeIssue> issues;  // failed statements, in order
    QStringList warnings;          // values left empty, skipped barcodes and the like

    // --- front ---
    bool bUnattended = false;      // composed on the unattended road: write nothing back
    QString mDeliTerm, mDeliPort;  // inv_hdr.deliterm, deli_port (page 1's delivery line)
    QString mInvDocType;           // inv_hdr.doctype
    bool bBarcodeDrawn = false;    // page 1 carries the declaration-number barcode

    // --- items ---
    bool bInvListToMemo = false;  // the invoice list goes into the memo

    // --- settings ---
    QString mRet;      // customer code chosen in frmAskCMCODE (empty = cancelled)
    bool bOk = false;  // the print-options dialog closed with its options stored
};

// Runs one statement of a composer: a platform::Error (or std::exception) it throws is collected
// under the procedure text and the statement counts as failed. Composers never show a box.
template <class F> bool Trap(DecPrintState& w, const QString& procText, F&& f)
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (const platform::Error& e) {
        w.issues.append({procText, e.description()});
    } catch (const std::exception& e) {
        w.issues.append({procText, QString::fromLocal8Bit(e.what())});
    }
    return false;
}

}  // namespace decprint
