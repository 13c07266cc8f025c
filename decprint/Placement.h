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
// Horizontal / vertical calibration offset (cm) of the sheet being composed.
double OffsetX(const PageContext& w);
double OffsetY(const PageContext& w);
// x (y) plus the calibration offset, as a position text.
QString SetPosX(const PageContext& w, double x);
QString SetPosY(const PageContext& w, double y);
// On plain A4 paper the position without offset, otherwise SetPosX (SetPosY).
QString XPos(const PageContext& w, double x);
QString YPos(const PageContext& w, double y);
// The same for callers that hold the whole DeclarationPrint read-only.
double OffsetX(const DeclarationPrint& w);
double OffsetY(const DeclarationPrint& w);
QString SetPosX(const DeclarationPrint& w, double x);
QString SetPosY(const DeclarationPrint& w, double y);
QString XPos(const DeclarationPrint& w, double x);
QString YPos(const DeclarationPrint& w, double y);
// Lowers the canvas's font size until `text`, printed from (x, y), ends left of rightX; acts only
// with automatic font size on (Check1) or bForceFit. Sizes tried from 14 skip 13. Returns the
// size chosen (never below 8 unless bNoMinimum); the canvas keeps the size last tried.
int AdjFont(const PageContext& w, double x, double y, const QString& text, double rightX, bool bNoMinimum);
// Prints a caption into a box at (XPos(x), YPos(y)), `width` cm wide and 1 cm high, in `size`
// points, bold or not, aligned `align`; the canvas's size, bold and alignment are put back.
void DispText(const PageContext& w, const QString& text, double x, double y, double width, double size, bool bold,
              int align);

}  // namespace decprint
