/*
 * Turns form positions in centimetres into the length texts the canvas parses, and uses them to
 * fit and draw captions. A position passes through SetPosX or SetPosY, which add the offset that
 * offsetOf picks for the sheet, and then through Cm, which formats it and keeps the text per
 * thread. DispText goes through XPos and YPos instead, which drop the offset on A4 paper. The
 * offset depends on the current page, so CurPage must be right before a position is asked for.
 */
#include "decprint/Placement.h"

#include "platform/PageCanvas.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <cmath>

namespace decprint {

namespace {

QString cmText(double cm)
{
    if (!std::isfinite(cm))
        throw platform::Error(platform::err::TypeMismatch, QStringLiteral("Type mismatch"));
    if (cm == 0)
        return QStringLiteral("0cm");
    // The positions of the forms have a few decimals: the shortest text that reads back as the
    // same number is then the text of its 15 significant digits without the trailing zeros.
    if (std::abs(cm) >= 1e-3 && std::abs(cm) < 1e9) {
        char buf[48];
        // Two bytes of the buffer are held back for the "cm" appended in place below.
        const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf - 2, cm, std::chars_format::fixed);
        if (r.ec == std::errc()) {
            int digits = 0;
            bool leading = true;
            for (const char* c = buf; c != r.ptr; ++c) {
                if (*c < '0' || *c > '9' || (leading && *c == '0'))
                    continue;  // sign, point or a zero before the first significant digit
                leading = false;
                ++digits;
            }
            // A sum such as 0.1 + 0.2 needs 17 digits to read back exactly; it falls through to
            // the rounding below and becomes "0.3cm".
            if (digits <= 15) {
                char* end = r.ptr;
                *end++ = 'c';
                *end++ = 'm';
                return QString::fromLatin1(buf, end - buf);
            }
        }
    }
    // 15 significant digits in fixed notation, trailing zeros dropped.
    const int intDigits = std::abs(cm) >= 1 ? int(std::floor(std::log10(std::abs(cm)))) + 1 : 0;
    // Below 1 the zeros after the point do not count as significant: 0.00012 gets 15 + 4 - 1 = 18
    // decimals.
    int decimals = 15 - intDigits;
    if (std::abs(cm) < 1)
        decimals = 15 - int(std::floor(std::log10(std::abs(cm)))) - 1;
    decimals = std::clamp(decimals, 0, 30);
    QString s = QString::number(cm, 'f', decimals);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    // A tiny negative such as -1e-40 rounds to zeros at the limit of 30 decimals and would keep
    // its sign.
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s + QStringLiteral("cm");
}

}  // namespace

QString Cm(double cm)
{
    // The pages place their texts at the same few hundred positions again and again: the texts
    // of the positions last asked for are kept, by the number's bits.
    struct Kept {
        quint64 bits = 0;
        QString text;
    };
    thread_local std::array<Kept, 1024> kept;
    quint64 bits;
    std::memcpy(&bits, &cm, sizeof bits);
    Kept& k = kept[(bits ^ (bits >> 29) ^ (bits >> 41)) % kept.size()];
    // An unused slot has bits 0, the same as the number 0.0, so only the null text tells it apart.
    // The text is set before the bits: if cmText throws, the slot still matches its old number.
    if (k.bits != bits || k.text.isNull()) {
        k.text = cmText(cm);
        k.bits = bits;
    }
    return k.text;
}

namespace {

struct Offset {
    double x, y;
};

Offset offsetOf(PagePlace w)
{
    // A4 paper takes precedence over printer and pre-printed form, and has one offset for all its
    // sheets.
    if (w.opt.bPaperA4)
        return {w.page.mA4OffsetX, w.page.mA4OffsetY};
    const bool first = w.page.CurPage == 1;
    if (w.road.mPrinter && w.road.mPrintPreForm)
        return first ? Offset{w.cal.offsetX2, w.cal.offsetY2} : Offset{w.cal.offsetX3, w.cal.offsetY3};
    return first ? Offset{w.cal.offsetXPage1, w.cal.offsetYPage1} : Offset{w.cal.offsetXPageN, w.cal.offsetYPageN};
}

}  // namespace

double OffsetX(PagePlace w) { return offsetOf(w).x; }
double OffsetY(PagePlace w) { return offsetOf(w).y; }
QString SetPosX(PagePlace w, double x) { return Cm(x + OffsetX(w)); }
QString SetPosY(PagePlace w, double y) { return Cm(y + OffsetY(w)); }
QString XPos(PagePlace w, double x) { return w.opt.bPaperA4 ? Cm(x) : SetPosX(w, x); }
QString YPos(PagePlace w, double y) { return w.opt.bPaperA4 ? Cm(y) : SetPosY(w, y); }

int AdjFont(const PageContext& w, double x, double y, const QString& text, double rightX, bool bNoMinimum)
{
    platform::PageCanvas& vp = *w.vp;
    if (!w.opt.Check1 && !w.page.bForceFit) {
        vp.setFontSize(w.opt.mFontSize);
        return int(std::nearbyint(w.opt.mFontSize));  // halves to the even neighbour
    }
    int size = int(std::nearbyint(vp.fontSize()));
    // The start position is calibrated, so the right edge must be shifted by the same offset to
    // compare like with like.
    const double limit = rightX + OffsetX(w);
    while (size >= 8) {
        vp.setFontSize(size);
        vp.setCurrentX(platform::PageLength::parse(SetPosX(w, x)));
        vp.setCurrentY(platform::PageLength::parse(SetPosY(w, y)));
        // The canvas measures in twips, 1440 to the inch.
        const double right = vp.measureText(text).right / 1440.0 * 2.54;
        if (right < limit)
            break;
        size = size == 14 ? 12 : size - 1;
    }
    // When even 8 does not fit, the loop ends with size 7 while the canvas stays at 8; bNoMinimum
    // lets the caller see that 7.
    if (!bNoMinimum && size < 8)
        size = 8;
    return size;
}

void DispText(const PageContext& w, const QString& text, double x, double y, double width, double size, bool bold,
              int align)
{
    platform::PageCanvas& vp = *w.vp;
    const double oldSize = vp.fontSize();
    const bool oldBold = vp.fontBold();
    const int oldAlign = vp.textAlign();
    Trap(w, QStringLiteral("(Form) frmPrintDec1::Function DispText"), [&] {
        vp.setFontSize(float(size));
        vp.setFontBold(bold);
        vp.setTextAlign(align);
        vp.textBox(text, platform::PageLength::parse(XPos(w, x)), platform::PageLength::parse(YPos(w, y)),
                   platform::PageLength::parse(Cm(width)), platform::PageLength::parse(QStringLiteral("1cm")), false);
    });
    // Put back outside the trapped steps, so that a failure absorbed there does not leave the
    // caption's font on the canvas.
    vp.setFontSize(oldSize);
    vp.setFontBold(oldBold);
    vp.setTextAlign(oldAlign);
}

}  // namespace decprint
