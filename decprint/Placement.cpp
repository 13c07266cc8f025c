#include "decprint/Placement.h"

#include "platform/PageCanvas.h"

#include <cmath>

namespace decprint {

QString Cm(double cm)
{
    return QString::number(cm, 'g', 15) + QStringLiteral("cm");
}

double OffsetX(const DecPrintState& w)
{
    if (w.opt.bPaperA4)
        return w.mA4OffsetX;
    if (w.mPrinter && w.mPrintPreForm)
        return w.CurPage == 1 ? w.offsetX2 : w.offsetX3;
    return w.CurPage == 1 ? w.offsetXPage1 : w.offsetXPageN;
}

double OffsetY(const DecPrintState& w)
{
    if (w.opt.bPaperA4)
        return w.mA4OffsetY;
    if (w.mPrinter && w.mPrintPreForm)
        return w.CurPage == 1 ? w.offsetY2 : w.offsetY3;
    return w.CurPage == 1 ? w.offsetYPage1 : w.offsetYPageN;
}

QString SetPosX(const DecPrintState& w, double x) { return Cm(x + OffsetX(w)); }
QString SetPosY(const DecPrintState& w, double y) { return Cm(y + OffsetY(w)); }
QString XPos(const DecPrintState& w, double x) { return w.opt.bPaperA4 ? Cm(x) : SetPosX(w, x); }
QString YPos(const DecPrintState& w, double y) { return w.opt.bPaperA4 ? Cm(y) : SetPosY(w, y); }

int AdjFont(DecPrintState& w, double x, double y, const QString& text, double rightX, bool bNoMinimum)
{
    platform::PageCanvas& vp = *w.vp;
    if (!w.opt.Check1 && !w.bForceFit) {
        const int size = int(std::lround(w.opt.mFontSize));
        vp.setFontSize(size);
        return size;
    }
    int size = int(std::lround(vp.fontSize()));
    const double limit = rightX + OffsetX(w);
    while (size >= 8) {
        vp.setFontSize(size);
        vp.setCurrentX(platform::PageLength::parse(SetPosX(w, x)));
        vp.setCurrentY(platform::PageLength::parse(SetPosY(w, y)));
        const double right = vp.measureText(text).right / 1440.0 * 2.54;
        if (right < limit)
            break;
        size = size == 14 ? 12 : size - 1;
    }
    if (!bNoMinimum && size < 8) {
        size = 8;
        vp.setFontSize(size);
    }
    return size;
}

}  // namespace decprint
