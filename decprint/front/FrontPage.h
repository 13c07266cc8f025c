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

// The blank first / continuation sheet in the plain A4 (customs = false) or customs variant,
// whatever the paper layout: the pre-printed layout draws it behind the values when its
// background picture is missing.
void DrawFirstSheet(const PageContext& w, bool customs);
void DrawContinuationSheet(const PageContext& w, bool customs);

}  // namespace decprint
