#pragma once
// Fitting one line of text into the width a page gives it: the sizes are tried in order and the
// first at which the text fits is taken; when none does, the last size is kept and the text is
// cut at the end with an ellipsis ("…") so that it fits. Measured with the canvas's measurer,
// face and bold, so the fit holds for the face that is drawn.
#include "platform/PageCanvas.h"

#include <QString>
#include <QVector>

namespace platform {

struct FittedText {
    QString text;       // the text as it is to be drawn (cut when `cut`)
    double points = 0;  // the size to draw it at
    bool shrunk = false;
    bool cut = false;
    bool changed() const { return shrunk || cut; }
};

// The longest start of `text` that, ending in an ellipsis ("…"), still `fits`; a Thai mark or
// vowel stays with its letter (the cut never leaves a lone combining mark's base).
template <typename Fits> QString CutToFit(const QString& text, Fits fits)
{
    const QString ellipsis = QStringLiteral(u"\u2026");
    qsizetype lo = 0, hi = text.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (fits(text.left(mid).trimmed() + ellipsis))
            lo = mid;
        else
            hi = mid - 1;
    }
    while (lo > 0 && lo < text.size() && text.at(lo).category() == QChar::Mark_NonSpacing)
        --lo;
    return text.left(lo).trimmed() + ellipsis;
}

// Sizes from `from` down to `floor` in steps of one point (`from` first; nothing below floor).
QVector<double> StepSizes(double from, double floor);

// Fits `text` into `widthCm` at the first size of `sizes` (at least one) that holds it.
FittedText FitText(const PageCanvas& vp, const QString& text, double widthCm, const QVector<double>& sizes);

// The same, with the ink of the text (the marks over and under its letters included) also no
// taller than `inkHeightCm`; past the last size the text is cut until both hold (even the
// ellipsis alone may not: then `text` is the ellipsis and the caller draws nothing).
FittedText FitText(const PageCanvas& vp, const QString& text, double widthCm, double inkHeightCm,
                   const QVector<double>& sizes);

// Draws a fitted text: sets the size, runs `draw` with the text, and sets the size back.
template <typename Draw>
FittedText DrawFitted(PageCanvas& vp, const QString& text, double widthCm, const QVector<double>& sizes, Draw draw)
{
    const FittedText f = FitText(vp, text, widthCm, sizes);
    const double size = vp.fontSize();
    vp.setFontSize(f.points);
    draw(f.text);
    vp.setFontSize(size);
    return f;
}

// The "X" of a check box of `sideCm` at (left, top): centred in the box at a size whose letter
// stays inside its edges; the canvas's size and alignment are left as they were.
void DrawCheckMark(PageCanvas& vp, PageLength left, PageLength top, double sideCm = 0.3, double points = 9);

}  // namespace platform
