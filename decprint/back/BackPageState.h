#pragma once
// The state of the back-page window (frmPrnDecBackEX) that its composers read and write, and the
// composers of the back page: status entries between frame, header and bottom block of every
// back page, then the invoice memo below the last entry or on attachment sheets. They draw on
// `*vp` (the window's own canvas, or the print window's when the back pages go into its
// document) and create no window; failed statements are collected in `issues`.
#include "decprint/DeclarationPrint.h"
#include "platform/Db.h"

#include <QString>
#include <QVector>

namespace platform {
class PageCanvas;
}

namespace decprint {

struct BackState {
    platform::PageCanvas* vp = nullptr;
    platform::Connection* conn = nullptr;  // export database
    bool composeIntoCaller = false;        // mForm is set: draw into the caller's open document
    QString txtRefNo;

    platform::Recordset rs;  // the hdec row
    bool mRsopen = false;
    platform::Recordset rsPrn;  // dec_prn3 rows (user texts of the back pages)
    bool rsPrnOpen = false;

    bool bUseForm2 = false;
    int mDecBackTotPage = 0;
    float offsetX = 0, offsetY = 0, offsetX2 = 0, offsetY2 = 0, offsetY3 = 0;
    bool mPrintPreForm = false;
    bool mPrinter = false;
    int TPage = 0;
    int CurPage = 0, TRec = 0, StartItem = 0;
    int mDecTotPage = 0;
    bool mPrintMemo = true;
    int mUsesignnet = 0;

    double mFontSize = 12;
    double mFontSizeDecNo = 16;
    double mFontSizeMemo = 12;
    int mPrintStatus = 1;
    int mPrnTextCount = 0;
    int mCardOpt = 0;
    bool mPrintCardId = true;
    bool mPrintDecBackRele1 = false;
    int mPrintReleLoad = 1;
    bool bDragText = false;

    bool mUseBroker2 = false;
    QString mDocType;
    double mCurY = 0;
    double mMaxY = 25.9;
    double mMemoY = 0;
    int mPhasePos = 1;  // 1-based position in the memo line
    bool enabled = true;

    // Pages of the canvas before the first back page (the caller's front pages); user texts are
    // matched against the back-page number, which counts from 1 after them.
    int mPagesBefore = 0;

    QVector<ComposeIssue> issues;
};

namespace back {

// Status pages and, with mPrintMemo, the memo; starts and ends a document of its own only when
// not composing into the caller's.
void DoDocument(BackState& b);

// Frame, header and bottom blocks.
QString SetPosX(double v);
QString SetPosY(double v);
int DispText(BackState& b, const QString& text, double x, double y, double width, double size, bool bold, int align);
void PrnForm(BackState& b);
void PrnHdr(BackState& b);
void PrnBot(BackState& b);
void PrnForm2(BackState& b);
void PrnBot2(BackState& b);
int AdjFont(BackState& b, double x, double y, const QString& text, double width);
// The cargo packing text of a CARGOPACKTYPE value.
QString CargoPackText(const QString& code);
// The status line text after "STATUS=".
QString StatusText(const platform::Recordset& rs);

// Memo pages and page overflow.
void CreatePrnMemo(BackState& b);
QString GetPhase(BackState& b, const QString& s);
void ChkPage(BackState& b);
void ChkPage2(BackState& b);
QString ConvDateBrit(const QString& text);

}  // namespace back
}  // namespace decprint
