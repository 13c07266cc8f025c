#pragma once
// Where a text of a declaration page goes: positions in centimetres on the ideal form, corrected
// by the calibration offset of the paper layout, output and sheet, as the texts the page canvas
// takes ("8.8cm"); the font fitting that keeps a text left of a right edge; captions in a box.
#include "decprint/DeclarationPrint.h"

#include <QString>

namespace decprint {

// The number as a position text: plain decimal form (no exponent), at most 15 significant
// digits, trailing zeros dropped, "." decimal point, then "cm".
QString Cm(double cm);
// What a position on the sheet being composed depends on: the paper layout (options), the road,
// the calibration and the page. Made from any section's context or from a whole DeclarationPrint.
struct PagePlace {
    const DecPrintOptions& opt;
    const PrintRoad& road;
    const PrintCalibration& cal;
    const PageCursor& page;

    template <class C, class M>
    PagePlace(const PageParts<C, M>& w) : opt(w.opt), road(w.road), cal(w.cal), page(w.page)  // NOLINT: a view
    {
    }
    PagePlace(const DeclarationPrint& w) : opt(w.opt), road(w.road), cal(w.cal), page(w.page) {}  // NOLINT: a view
};
// Horizontal / vertical calibration offset (cm) of the sheet being composed.
double OffsetX(PagePlace w);
double OffsetY(PagePlace w);
// x (y) plus the calibration offset, as a position text.
QString SetPosX(PagePlace w, double x);
QString SetPosY(PagePlace w, double y);
// On plain A4 paper the position without offset, otherwise SetPosX (SetPosY).
QString XPos(PagePlace w, double x);
QString YPos(PagePlace w, double y);
// Lowers the canvas's font size until `text`, printed from (x, y), ends left of rightX; acts only
// with automatic font size on (Check1) or bForceFit. Sizes tried from 14 skip 13. Returns the
// size chosen (never below 8 unless bNoMinimum); the canvas keeps the size last tried.
int AdjFont(const PageContext& w, double x, double y, const QString& text, double rightX, bool bNoMinimum);
// Prints a caption into a box at (XPos(x), YPos(y)), `width` cm wide and 1 cm high, in `size`
// points, bold or not, aligned `align`; the canvas's size, bold and alignment are put back.
void DispText(const PageContext& w, const QString& text, double x, double y, double width, double size, bool bold,
              int align);

}  // namespace decprint
