#pragma once
// The front page of the export declaration and what the continuation pages borrow from it.
#include "decprint/DeclarationPrint.h"
#include <optional>

namespace decprint {

// Composes page 1 of the loaded declaration on w.vp; the declaration, options, calibration and
// road are read only.
void DoDocument(const ItemPageContext& w);
// The blank continuation sheet of the form: on plain A4 paper, and in the pre-printed layout on
// blank paper when the sheet's picture "expext.gif" is missing.
void PrnForm2(const PageContext& w);
// The charge totals of the invoice lines up to `item`, from height y (cm).
void DispTot2(const PageContext& w, double y, int item);

// The place of the list of short-shipped lines on page 1 (cm on the form): under the acceptance's
// date and time, left of the carried totals, above the declarant's statement. The list, the
// "SHORT UPDATE : " line and the date and time under it start at x 1.45, as the status lines above
// them, not at 1.4: on A4 the values are drawn 0.5 cm left of their places, and at 1.4 their
// first letters would stand 0.4 to 0.5 mm from the frame's left rule (at 0.85, down to 28.5),
// closer than the white every value keeps from a rule.
constexpr double kShortListX = 1.45;
constexpr double kShortListY = 26.5;
constexpr double kShortListDateY = 26.2;  // the acceptance's date and time over it
constexpr double kShortListWidthCm = 5.2;
constexpr double kShortListFootCm = 27.1;
// The left edge of the charges line (cm on the form) on page 1 and the continuation pages.
constexpr double kChargesX = 5.1;

// Where the charges line of page 1 stands (cm on the form, before calibration): the ink of its
// lines (the marks over and under the letters included) from `top` down to `foot`, from kChargesX
// rightwards; `drawn` false when the page prints none (the customs layout, a declaration without
// charges).
struct ChargesPlace {
    bool drawn = false;
    double top = 0;
    double foot = 0;
};
// What stands under the totals of a page (cm on the form, before calibration, as the values'
// places): the tops of the lines of the caption of the carried totals ("รวม/ยกไป", under the
// right end of the weights' column), of the declarant's statement and of the signer's caption
// (across the page left of the signer's name), and on A4 of the signer's name, from
// kSignNameLeftA4Cm right (0: nothing stands there). The pre-printed sheets hold their captions
// where the A4 sheets draw them.
struct TotalsFoot {
    double carriedY = 0;
    double statementY = 0;
    double signerCaptionY = 0;
    double signerNameY = 0;
};
TotalsFoot PageOneFoot(bool a4);
TotalsFoot ContinuationFoot(bool a4);

// The lines of the weights' column (the net weights, then the invoice quantities under their
// caption; the captions on its lines measured with them) from `firstY`: kTotalsPitchCm apart at the canvas's size, or
// closer and then smaller (down to kFitFloorPt) where the last one's ink would come nearer than kInkClearCm to the
// caption of the carried totals, the declarant's statement, the signer's caption or (on A4) the signer's name; at the
// least size as close as their ink allows. `inkFoot`: where the ink of the last line ends.
constexpr double kTotalsPitchCm = 0.4;
struct ColumnFit {
    double top = 0;  // where the first line stands: at its place, or lower where its ink would reach over it
    double pitch = kTotalsPitchCm;
    double points = 0;
    double inkFoot = 0;
    bool fits = true;  // false: its ink reaches the captions under it even so
};
// Any list of totals the same way (the column, the quantities, the FOB per currency): its lines
// and the texts `measuredWith` on their lines from `firstY`, their ink as drawn ending by `limit`
// (cm, the clearance already taken off); where their ink would begin over `ceiling` (the same), the
// lines stand lower, from `top`.
ColumnFit FitTotalsLines(const PageContext& w, const QStringList& lines, const QStringList& measuredWith, double firstY,
                         double limit, double closePoints = 0, double ceiling = -1e9);
// With `closePoints` above 0: at that size, as close as their ink allows.
ColumnFit FitTotalsColumn(const PageContext& w, const QStringList& lines, const QStringList& captions, double firstY,
                          const TotalsFoot& foot, double closePoints = 0, double ceiling = -1e9);
// The FOB per currency in its cell of the totals' column (from `cellTop` to `cellFoot`, the rule
// over the baht line's cell), first line at `firstY`: at the canvas's size kTotalsPitchCm apart
// where their ink keeps kInkClearCm under the cell's top and kClearOfRuleCm over its foot; else
// as close as their ink allows, moved up or down in the cell, and then smaller, down to kFitFloorPt. `fits`
// false when even so they do not hold (the list then goes to the memo rows of the last page,
// kColumnNote in its place).
struct FobListFit {
    double top = 0;  // the first line's place
    double pitch = 0.4;
    double points = 0;
    bool fits = true;
};
FobListFit FitFobList(const PageContext& w, const QStringList& lines, double firstY, double cellTop, double cellFoot);
// The FOB per currency's cell of a page (values' places, cm): from its top to the rule over the
// baht line, which stands there.
struct FobCell {
    double firstY = 0;  // where the list's first line stands when it has more than one
    double top = 0;
    double bahtY = 0;
};
FobCell PageOneFobCell(bool a4);
FobCell ContinuationFobCell(bool a4);
// Whether the FOB lines of a page fit their cell (see FitFobList), at the canvas's page size;
// one line always stands as it is.
bool FobListFits(const PageContext& w, const QStringList& lines, const FobCell& cell);
// Page 1's FOB per currency over its first `itemsPrinted` items as printed ("USD 1,234.50");
// reads quietly (empty on a failure, which the page reports when it prints them).
QStringList PageOneFobTexts(const PageContext& w, int itemsPrinted);

// How far into its cell a line of a totals' list may begin: the room kept for the caption left of
// the cell.
constexpr double kTotalsValueInsetCm = 0.3;
// One line of a totals' list right-aligned at x in a cell `width` wide with its box's top at y:
// smaller (on the baseline of the canvas's size) where it would begin less than
// kTotalsValueInsetCm into the cell, and at most `maxPoints` (0: no limit), the size of a planned column, kept even
// where the automatic size is off.
void DrawTotalsLine(const PageContext& w, const QString& text, double x, double width, double y, double maxPoints);
// How far a caption of the weights' column drawn at `points` moves down to stand on the baseline
// of the canvas's size; sets the canvas's size to `points`.
double ColumnCaptionDrop(const PageContext& w, double points);
// Where the ink of `lines` drawn on the baseline of the canvas's size ends when the last one
// stands at y.
double LinesInkFoot(const PageContext& w, const QStringList& lines, double y);

// The entries of the charges line of the invoice lines up to `item`: each kind of charge with its
// amounts, then the price increase, the first one led by "Total ". Failing statements are
// collected in `issues`.
QStringList ChargesEntries(const PageContext& w, int item, QVector<ComposeIssue>& issues);
// A place the charges line may take: from `top` (and with its ink kInkClearCm under
// `aboveInkFoot`, the ink of the totals over it), `widthCm` wide from kChargesX.
struct ChargesRoom {
    double top = 0;
    double aboveInkFoot = 0;
    double widthCm = 8;
};
// The charges line as it is drawn: in the first of `rooms` it fits at the largest size, its ink
// kInkClearCm clear of the foot's captions and of the signer's name where it reaches it: on one
// line at the canvas's size or smaller, from 9 points down broken between its charges (each with
// its amounts), down to kFitFloorPt. `fits` false when no room holds it even at that size (it is
// then in the first room at the least size). Empty text: nothing to print.
struct ChargesFit {
    QString text;
    double points = 0;
    bool wrap = false;
    double top = 0;
    double widthCm = 8;
    double spacing = 50;  // percent: its rows as close as their ink allows, half a line at the least
    bool fits = true;
    ChargesPlace place;
};
ChargesFit FitCharges(const PageContext& w, const QStringList& entries, const QVector<ChargesRoom>& rooms,
                      const TotalsFoot& foot);
void DrawCharges(const PageContext& w, const ChargesFit& fit);

// The totals under the goods of a page, as printed: the net weights and the invoice quantities
// (when printed) in the weights' column with its captions, the quantities under their caption, and
// the entries of the charges line; and where they begin.
struct TotalsTexts {
    QStringList weights, invQty, qty, charges;
    QStringList columnCaptions;
    QString qtyCaption;
};
struct TotalsPlace {
    double columnTop = 0;
    double columnCaptionX = 0;
    double qtyTop = 0;
    TotalsFoot foot;
    // The rows the form keeps for the quantities; 0: every line on the quantities' own pitch. A
    // line past them that stands beside the weights' column goes down to the row of the column's
    // line beside it, so that it never stands half a line off a caption or a value there.
    int qtyFormRows = 0;
    // Where the ink of the column's lines and of the quantities' may begin at the highest (the
    // clearance from the rule or the line over them taken off); the lines stand lower where it
    // would begin higher.
    double columnCeiling = -1e9;
    double qtyCeiling = -1e9;
};
// Where they stand: the weights' column fitted over the caption of the carried totals, the
// charges line under every total (the whole width, or narrower left of the signer's name on A4),
// else beside the weights' column under the quantities; where the charges do not fit so, the
// weights' column as close as its ink allows and then smaller, to make room for them.
struct TotalsPlan {
    ColumnFit column;
    ColumnFit qty;            // the quantities, at the page's size where they fit, else closer and smaller
    QVector<double> qtyRows;  // where each line of the quantities stands (cm)
    ChargesFit charges;
};
TotalsPlan PlanTotals(const PageContext& w, const TotalsTexts& t, const TotalsPlace& at);

// The goods items page 1 prints (at most three), as its goods section counts them.
int PageOneItemCount(const PageContext& w);
// The charges line of page 1 when its first `itemsPrinted` items are printed: under the quantities
// or the invoice quantities, whichever end lower, at the size it is drawn at. Reads the sums, draws
// nothing, reports no failure (the totals report theirs when they are printed); the canvas's size,
// spacing and alignment are put back.
ChargesPlace PageOneCharges(const PageContext& w, int itemsPrinted);

// What the foot of page 1 carries to the memo rows of the last page, a note in its place: the
// weights' column when it fits its place at no size (its groups, each its caption and then every
// unit's line), the quantities when they do not (the caption and then every unit's line), then the
// charges line on one line when even at the least size it fits no place (kChargesNote in its
// place); each empty when it stays. Reads the sums, draws nothing, reports no failure.
inline const QString kChargesNote = QStringLiteral(u"พิมพ์ยอดรวมค่าใช้จ่ายที่หน้าสุดท้าย");
// In place of a weights' column that does not fit its place even at the least size (its lines go
// to the memo rows of the last page).
inline const QString kColumnNote = QStringLiteral(u"พิมพ์ที่หน้าสุดท้าย");
// The totals as a page prints them when its weights' column, its quantities or its charges line go
// to the memo rows of the last page: the note in their place.
void WithCarryNotes(TotalsTexts& texts, bool columnCarried, bool qtyCarried, bool chargesCarried);
struct PageOneCarry {
    QVector<QStringList> column;
    QStringList qty;
    QString charges;
};
PageOneCarry PageOneCarried(const PageContext& w, int itemsPrinted);

// The size the list (or the note that it is on the last page) fits its place at, wrapped inside
// its width: the page's size or smaller by steps down to the form's least size; `fits` false when
// even that does not hold it (it then goes to the last page). Where the charges line comes up into
// its place, the list stands above it or, narrower, beside it (whichever holds it at the larger
// size; above it at the same size). Lays out only; the canvas's size and line spacing are put back.
struct ShortListFit {
    bool fits = false;
    double points = 0;
    double dropCm = 0;  // how far its top moves down at that size: its first line on the page size's baseline
    double widthCm = kShortListWidthCm;  // the width it wraps in
};
// The list stands clear of `date`, the acceptance's date and time printed over it (none when empty).
ShortListFit FitShortList(const PageContext& w, const QString& text, const ChargesPlace& charges, const QString& date);
// The acceptance's date and time of the declaration's finished short-shipment as page 1 prints
// them over the list ("10/12/26 14:05"); empty when it has no date, none when there is none.
std::optional<QString> AcceptedShortDate(const PageContext& w, const QVariant& decNo);

// The blank first / continuation sheet in the plain A4 (customs = false) or customs variant,
// whatever the paper layout: the pre-printed layout draws it behind the values when its
// background picture is missing.
void DrawFirstSheet(const PageContext& w, bool customs);
void DrawContinuationSheet(const PageContext& w, bool customs);

}  // namespace decprint
