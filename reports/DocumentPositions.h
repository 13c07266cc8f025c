#pragma once
// The position functions of a print window's document: every x and y gets the window's offset
// pair (the second pair when composing for the printer onto paper that carries the form) and
// becomes a length in centimetres, handed to the canvas as the number it is (no text to write and
// read back for each of a long report's thousands of positions). Widths and heights are never
// shifted.
#include "platform/PageCanvas.h"

namespace reports {

struct DocumentPositions {
    bool mPrinter = false;
    bool mPrintPreForm = false;
    float offsetX = 0.8f, offsetY = 0, offsetX2 = 0, offsetY2 = 0;

    platform::PageLength SetX(double v) const { return v + double(mPrinter && mPrintPreForm ? offsetX2 : offsetX); }
    platform::PageLength SetY(double v) const { return v + double(mPrinter && mPrintPreForm ? offsetY2 : offsetY); }
    // A text at a shifted position.
    void textAt(platform::PageCanvas& vp, double x, double y, const QString& s) const
    {
        vp.setCurrentX(SetX(x));
        vp.setCurrentY(SetY(y));
        vp.text(s);
    }
};

}  // namespace reports
