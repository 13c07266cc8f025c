#pragma once
// The back pages of an export declaration, in parts: what they print of the declaration (read
// once: the hdec row, the user-placed texts, the customs messages and the invoice header values),
// the options, the printer calibration, the road, the page cursor and the log. One loader reads
// the data and one entry point composes all back pages on a canvas, for the back-page window and
// for the roads that put the back pages after the front pages (printing, the unattended PDF).
//
// The composers read the data, options, calibration and road as const; they move the cursor,
// draw on the canvas and collect failed statements in the log. They create no window and show no
// box.
#include "decprint/DeclarationPrint.h"
#include "decprint/PlacedText.h"
#include "decprint/ValueFit.h"
#include "platform/Db.h"
#include "platform/DbRow.h"

#include <QHash>
#include <QString>
#include <QVector>

namespace platform {
class PageCanvas;
}

namespace decprint {

// A value read for the back pages, or the message of the statement that failed to read it. A
// composer that uses a failed value reports the message where it uses it, as often as it does.
template <class T> struct BackRead {
    T value{};
    bool found = false;  // the statement gave a row
    QString error;       // the statement failed
    bool failed() const { return !error.isEmpty(); }
};

// inv_hdr: how the declaration was signed and its document type.
struct BackSigning {
    int mUsesignnet = 0;
    bool mUseBroker2 = false;
    QString mDocType;
};
// inv_hdr: the master air waybill and the bill, trimmed.
struct BackBill {
    QString mawb, fbl;
};

// What the back pages print of declaration `refno`, read once.
struct BackPageData {
    QString refno;                                 // as asked
    platform::DbRow hdec;                          // the hdec row
    QVector<PlacedText> userTexts;                 // dec_prn3, in the table's order
    BackRead<BackSigning> signing;                 // inv_hdr usesignnet, usebroker2, doctype
    BackRead<BackBill> bill;                       // inv_hdr mawb, fbl_n
    BackRead<QString> memo;                        // inv_hdr invmemo
    BackRead<QVector<platform::DbRow>> responses;  // response rows by container, date and time
    // Vessel and voyage of a container (or bill) from the goods database, by the row's item;
    // only when that database is used and the declaration does not go by air.
    QHash<QString, BackRead<QString>> vessels;
};

// The back pages' options: the user's switches read when the window loads, the status switch
// and memo choice of the caller.
struct BackPageOptions {
    double mFontSize = 12;
    double mFontSizeDecNo = 16;
    double mFontSizeMemo = 12;
    int mPrintStatus = 1;  // the status line (the print window's Check4)
    bool mPrintMemo = true;
    int mCardOpt = 0;  // 0: by the signing (see ResolveCardOption)
    bool mPrintCardId = true;
    bool mPrintDecBackRele1 = false;
    int mPrintReleLoad = 1;
};

// The page being composed and the page counts.
struct BackPageCursor {
    int mDecTotPage = 0;      // front pages the sheet numbers follow (0 when composed after them on the same canvas)
    int mPagesBefore = 0;     // pages of the canvas before the first back page
    int mDecBackTotPage = 0;  // last page of the status pages (canvas page number)
    int TPage = 0;            // last page of the memo sheets when there are any
    double mCurY = 0;         // the line being composed (cm)
    double mMemoY = 0;        // where the memo may start below the status rows (what StatusPages returned)
};

struct BackPagePrint {
    platform::PageCanvas* vp = nullptr;    // the canvas the pages were last composed on
    platform::Connection* conn = nullptr;  // export database
    BackPageData data;
    BackPageOptions opt;
    PrintCalibration cal;  // offsetXPage1 and offsetX2 widen the item column's room
    PrintRoad road;
    BackPageCursor page;
    ComposeLog log;
};

// What the composers work on: the canvas, the parts they read and the parts they move.
struct BackComposer {
    platform::PageCanvas& vp;
    const BackPageData& data;
    const BackPageOptions& opt;
    const PrintCalibration& cal;
    const PrintRoad& road;
    BackPageCursor& page;
    ComposeLog& log;
};

// The user's back-page switches (PRINTCSCARDOPT, PRINTCARDID, PRINTDECBACKRELE1, PRINTRELELOAD).
BackPageOptions ReadBackPageOptions();

// Reads the hdec row of `refno` into d (false: none, or the statement failed; a failure goes to
// log). Sets d.refno.
bool LoadBackPageDeclaration(BackPageData& d, platform::Connection& conn, const QString& refno, ComposeLog& log);
// Reads the dec_prn3 texts of the declaration into d (false: the statement failed; it goes to log).
bool LoadBackPageTexts(BackPageData& d, platform::Connection& conn, ComposeLog& log);
// Reads what the status rows and the memo print: the invoice header values, the customs messages
// and the vessels of the goods database. Failures are kept with the values.
void LoadBackPageStatus(BackPageData& d, platform::Connection& conn);
// A container number as customs reads it: letters in either case and blanks anywhere are the
// same number ("cont001", "CONT001", "CONT 001 ").
QString ContainerKey(const QString& contno);
// The messages of one container, its number written in any of those ways, brought together
// where the first of them stands (in date and time order among them); the other rows keep their
// places.
void GroupByContainer(QVector<platform::DbRow>& rows);

// The card option the bottom block prints by: the chosen one, else 1 when signed through the
// signing network, 2 when not.
int ResolveCardOption(const BackPageOptions& opt, const BackPageData& d);

// Composes all back pages of b on `canvas`: the status pages and, with opt.mPrintMemo, the memo.
// `intoOpenDocument`: the canvas holds the caller's open document and the back pages follow its
// pages; otherwise they make a document of their own (started and ended here). Sets b.vp and
// b.page, and resolves b.opt.mCardOpt.
void ComposeBackPages(BackPagePrint& b, platform::PageCanvas& canvas, bool intoOpenDocument);

namespace back {

// Frame, header and bottom blocks.
QString SetPosX(double v);
QString SetPosY(double v);
int DispText(BackComposer& c, const QString& text, double x, double y, double width, double size, bool bold, int align);
void PrnForm(BackComposer& c);
void PrnHdr(BackComposer& c);
void PrnBot(BackComposer& c);
void PrnForm2(BackComposer& c);
void PrnBot2(BackComposer& c);
// The cargo packing text of a CARGOPACKTYPE value.
QString CargoPackText(const QString& code);
// The status line text after "STATUS=".
QString StatusText(const platform::DbRow& hdec);

// Status pages: one row per container (or the bill), then the bottom block. Returns where the memo
// may start below the last row (cm).
double StatusPages(BackComposer& c);
// The memo: below the status rows from `memoY` when there is room, else on attachment sheets.
void CreatePrnMemo(BackComposer& c, double memoY);
// The phrase of s at `pos` (1-based), its delimiter and the blanks after it; moves pos past them.
QString GetPhase(int& pos, const QString& s);
void ChkPage(BackComposer& c);
void ChkPage2(BackComposer& c);
QString ConvDateBrit(const QString& text);
// The place of a field of the page being composed, as a warning names it: the status page, or the
// attachment sheet by the number it carries.
FieldPlace BackField(const BackComposer& c, const QString& caption);

}  // namespace back
}  // namespace decprint
