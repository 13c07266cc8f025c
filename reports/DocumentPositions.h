#pragma once
// The position functions of a print window's document: every x and y gets the window's offset
// pair (the second pair when composing for the printer onto paper that carries the form) and
// becomes a length text in centimetres. Widths and heights are never shifted.
#include "platform/PageCanvas.h"

namespace reports {

struct DocumentPositions {
    bool mPrinter = false;
    bool mPrintPreForm = false;
    float offsetX = 0.8f, offsetY = 0, offsetX2 = 0, offsetY2 = 0;

    QString SetX(double v) const
    {
        return platform::CmText(v + double(mPrinter && mPrintPreForm ? offsetX2 : offsetX));
    }
    QString SetY(double v) const
    {
        return platform::CmText(v + double(mPrinter && mPrintPreForm ? offsetY2 : offsetY));
    }
    // A text at a shifted position.
    void textAt(platform::PageCanvas& vp, double x, double y, const QString& s) const
    {
        vp.setCurrentX(SetX(x));
        vp.setCurrentY(SetY(y));
        vp.text(s);
    }
};

}  // namespace reports
