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
// date and time, left of the carried totals, above the declarant's statement; its left edge clear
// of the frame's rule.
constexpr double kShortListX = 1.45;
constexpr double kShortListY = 26.5;
constexpr double kShortListWidthCm = 5.2;
constexpr double kShortListFootCm = 27.1;
// The size the list (or the note that it is on the last page) fits its place at, wrapped inside
// its width: the page's size or smaller by steps down to the form's least size; `fits` false when
// even that does not hold it (it then goes to the last page). Lays out only; the canvas's size and
// line spacing are put back.
struct ShortListFit {
    bool fits = false;
    double points = 0;
    double dropCm = 0;  // how far its top moves down at that size: its first line on the page size's baseline
};
ShortListFit FitShortList(const PageContext& w, const QString& text);

// The blank first / continuation sheet in the plain A4 (customs = false) or customs variant,
// whatever the paper layout: the pre-printed layout draws it behind the values when its
// background picture is missing.
void DrawFirstSheet(const PageContext& w, bool customs);
void DrawContinuationSheet(const PageContext& w, bool customs);

}  // namespace decprint
