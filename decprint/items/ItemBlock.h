#pragma once
// The goods-item block of the declaration pages and the fitted text box the pages share.
#include "decprint/DecPrintState.h"

#include <QString>

namespace decprint {

// Prints text into a box at (x, y), width and height in cm before calibration, fitting the font
// so the text ends left of x + width. Always returns 1.
int DispTextBox(DecPrintState& w, const QString& text, double x, double y, double width, double height);
// Prints the current row of w.rsItems into item band `slot` of the page being composed.
void DoDDEC(DecPrintState& w, int& slot);
// The next phrase of text from w.mPhasePos (1-based): a word with the blank or comma that ends
// it and the blanks after it, at most 101 characters without a separator; advances w.mPhasePos.
QString GetPhase(DecPrintState& w, const QString& text);

}  // namespace decprint
