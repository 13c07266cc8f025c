#pragma once
// What the interactive declaration print windows do, without their widgets: the option switches
// of the print window (stored through the print settings store, the paper per user), the free
// texts the user places on declaration pages (dec_prn) and on back pages (dec_prn3), and the page
// choices of the two print dialogs.
//
// Every value reaches SQL as a bound parameter. A failing statement throws platform::Error and
// leaves the window's state as it was before the operation: nothing is counted or shown as done.
#include "decprint/back/BackPageState.h"
#include "decprint/DecPrintOptionsLoad.h"  // LeadingNumber: the value of a typed number
#include "decprint/DeclarationPrint.h"
#include "decprint/PlacedText.h"

#include <QString>
#include <QVector>

namespace platform {
class PageCanvas;
}

namespace decprint {

class PrintDecEX;
class PrnDecBackEX;

// ---- option switches of the print window ---------------------------------------------------

// Settings key of check box Check1..Check10 (Check3 stores into hdec: empty).
QString CheckBoxKey(int index);
// Stores a check box's new value (0 unchecked, else checked) and takes it into the options.
// Returns the page to compose again (0: none). Check3 writes hdec.printshipping of the
// declaration and reads its row again.
int StoreCheckBox(PrintDecEX& p, int index, int value);

enum class FontSizeResult {
    OutOfRange,  // below 8 or above 14: refused, nothing changed
    Same,        // equal to the size in use: nothing changed
    Stored,      // stored, size taken, memo rebuilt where it depends on it; compose the page again
};
// Validates and stores the text of font-size box Combo1..Combo4.
FontSizeResult StoreFontSize(PrintDecEX& p, int combo, const QString& text);
inline const QString kFontSizeMessage = QStringLiteral(u"ขนาดตัวอักษรห้ามน้อยกว่า 8 หรือ มากกว่า 14");

// Paper layout Option1 (pre-printed form), Option2 (A4), Option3 (customs layout): stores PAPER
// in the per-user store, sets the layout, rebuilds the memo (and, for the customs layout, counts
// the back pages). Returns the value the status-code box Check4 is to take first (1, 0, or -1 to
// leave it).
int StatusBoxForPaper(int option);
void ChoosePaper(PrintDecEX& p, int option);

// Goods-description layout Option4..Option7: stores GDESLINE "0".."3".
void StoreDescriptionLayout(PrintDecEX& p, int option);

// ---- free texts on the pages ------------------------------------------------------------------

// The text of the front page CurPage under (x, y) page twips, measured at its place (XPos/YPos,
// texts right of 9000 twips measured 3000 twips further left with the point shifted alike) in the
// font the page draws it with; -1 for none (the row's place in w.data.userTexts).
int HitFrontText(const DeclarationPrint& w, double x, double y);
// The same on back page `page` (rows measured from their stored place in the back page's font).
int HitBackText(const BackPagePrint& b, double x, double y, int page);

inline const QString kOffPageMessage = QStringLiteral(u"ตำแหน่งไม่อยู่ในกระดาษ");

// Adds, changes, deletes and moves texts; each change is one transaction, after which the texts
// of the declaration (and the front page's count) are read again. `index` is the row's place in
// the texts.
void AddFrontText(DeclarationPrint& w, int page, double x, double y, const QString& answer);
void ChangeFrontText(DeclarationPrint& w, int index, const QString& answer);
void DeleteFrontText(DeclarationPrint& w, int index);
// False (nothing written) when another text of the page already sits exactly there.
bool MoveFrontText(DeclarationPrint& w, int index, double newX, double newY);

void AddBackText(BackPagePrint& b, int page, double x, double y, const QString& answer);
void ChangeBackText(BackPagePrint& b, int index, const QString& answer);
void DeleteBackText(BackPagePrint& b, int index);
bool MoveBackText(BackPagePrint& b, int index, double newX, double newY);

// The tooltip of a page position: "2.54 cm x 5.08 cm".
QString PositionTipOf(double xTwips, double yTwips);

// ---- page choices of the print dialogs ------------------------------------------------------

struct PagesToPrint {
    QString message;          // a refusal; nothing is printed
    int first = 0, last = 0;  // the range as corrected (range choice)
    QVector<int> pages;       // the pages to compose, in order
};

// The declaration print dialog: 5 first and all further pages, 3 the page shown, 1 the pages
// after the first, 4 the first page, 2 the range from..to. A range keeps within 1..tPage: a first
// page of 0 becomes 1, a last page of 0 or beyond the count becomes the count.
PagesToPrint DecPagesToPrint(int option, int from, int to, int curPage, int tPage);
// The back-page print dialog: 5 all pages, 3 the page shown, 2 the range; same range rules.
PagesToPrint BackPagesToPrint(int option, int from, int to, int shownPage, int pageCount);

inline const QString kRangeEmptyMessage = QStringLiteral(u"กรุณาใส่เลขที่หน้าที่ต้องการจะพิมพ์ด้วย");
inline const QString kRangeOrderMessage = QStringLiteral(u"กรุณาใส่เลขที่หน้าให้ถูกต้องด้วย");

// The file name of a declaration's saved PDF: its declaration number, else its Ref. No., cleaned,
// with ".PDF"; empty when nothing is left. The row is read with a bound Ref. No.; throws when the
// statement fails, returns found = false when there is no row.
struct PdfNameOf {
    bool found = false;
    QString fileName;
};
PdfNameOf DeclarationPdfName(platform::Connection& conn, const QString& refno);

// Whether the declaration is a numbered, not cancelled air declaration (the air slip may be
// printed with it).
bool IsAirDeclaration(platform::Connection& conn, const QString& refno);

}  // namespace decprint
