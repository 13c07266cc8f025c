#pragma once
// The front page of the export declaration and what the continuation pages borrow from it.
#include "decprint/DeclarationPrint.h"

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
// The goods items page 1 prints (at most three), as its goods section counts them.
int PageOneItemCount(const PageContext& w);
// The charges line of page 1 when its first `itemsPrinted` items are printed: under the quantities
// or the invoice quantities, whichever end lower, at the size it is drawn at. Reads the sums, draws
// nothing, reports no failure (the totals report theirs when they are printed); the canvas's size,
// spacing and alignment are put back.
ChargesPlace PageOneCharges(const PageContext& w, int itemsPrinted);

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
ShortListFit FitShortList(const PageContext& w, const QString& text, const ChargesPlace& charges);

// The blank first / continuation sheet in the plain A4 (customs = false) or customs variant,
// whatever the paper layout: the pre-printed layout draws it behind the values when its
// background picture is missing.
void DrawFirstSheet(const PageContext& w, bool customs);
void DrawContinuationSheet(const PageContext& w, bool customs);

}  // namespace decprint
