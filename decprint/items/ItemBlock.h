#pragma once
// The goods-item block of the declaration pages and the fitted text box the pages share.
#include "decprint/DeclarationPrint.h"

#include <QString>

namespace decprint {

// Prints text into a box at (x, y), width and height in cm before calibration, fitting the font
// so the text ends left of x + width (and is no wider than `fitWidth` when that is given); a cut
// names the field by `caption`. Always returns 1.
int DispTextBox(const PageContext& w, const QString& caption, const QString& text, double x, double y, double width,
                double height, double fitWidth = 0);
// Prints the goods item `item` (its ddec row) into item band `slot` of the page being composed.
void DoDDEC(const ItemPageContext& w, const platform::DbRow& item, int& slot);
// The next phrase of text from w.memo.mPhasePos (1-based): a word with the blank or comma that ends
// it and the blanks after it, at most 101 characters without a separator; advances w.memo.mPhasePos.
QString GetPhase(const ItemPageContext& w, const QString& text);

}  // namespace decprint
