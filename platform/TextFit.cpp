/*
 * Fits a text into a width, and optionally an ink height, by trying font sizes in the order given
 * and cutting the text only when the last one is still too large. StepSizes() builds such a list.
 * Measuring uses a copy of the canvas font, so fitting leaves the canvas as it was; the caller
 * applies the size returned.
 */
#include "platform/TextFit.h"

#include "platform/PageLength.h"

#include <cmath>

namespace platform {
namespace {

// The blanks a text's end loses: tab, line feed, vertical tab, form feed, carriage return, space.
bool IsBlank(QChar c) { return c.unicode() == u' ' || (c.unicode() >= u'\t' && c.unicode() <= u'\r'); }

}  // namespace

QVector<double> StepSizes(double from, double floor)
{
    QVector<double> out{from};
    // The small subtraction makes a whole size step down at once: (10, 8) gives 10, 9, 8, and
    // (10.5, 8) gives 10.5, 10, 9, 8. The first size is returned even when it lies below the
    // floor.
    for (double s = std::floor(from - 1e-9); s >= floor; s -= 1)
        if (s < from)
            out << s;
    return out;
}

FittedText FitText(const PageCanvas& vp, const QString& text, double widthCm, const QVector<double>& sizes)
{
    FittedText f;
    f.text = text;
    f.points = sizes.isEmpty() ? vp.fontSize() : sizes.first();
    const double width = CmToTwips(widthCm);
    PageFontSpec font = vp.font();
    const TextMeasurer& m = vp.measurer();
    // Blanks at the end take no room on the page.
    QString shown = text;
    qsizetype keep = shown.size();
    while (keep > 0 && IsBlank(shown.at(keep - 1)))
        --keep;
    shown.truncate(keep);
    for (int i = 0; i < sizes.size(); ++i) {
        font.points = sizes[i];
        f.points = sizes[i];
        f.shrunk = i > 0;
        // A text that fits goes back with its end blanks; only the measuring leaves them out.
        if (m.advance(shown, font) <= width)
            return f;
    }
    // Cut at the last size.
    f.text = CutToFit(shown, [&](const QString& t) { return m.advance(t, font) <= width; });
    f.cut = true;
    return f;
}

FittedText FitText(const PageCanvas& vp, const QString& text, double widthCm, double inkHeightCm,
                   const QVector<double>& sizes)
{
    // The slack keeps a rounding difference from rejecting ink exactly as high as allowed.
    const double height = CmToTwips(inkHeightCm) + 1e-6;
    const TextMeasurer& m = vp.measurer();
    PageFontSpec font = vp.font();
    for (int i = 0; i < sizes.size(); ++i) {
        // Given one size at a time, so a cut here means only that this size is too wide, and
        // shrunk has to be set from this loop's index.
        FittedText f = FitText(vp, text, widthCm, QVector<double>{sizes[i]});
        font.points = sizes[i];
        f.shrunk = i > 0;
        if (!f.cut && m.ink(f.text, font).height() <= height)
            return f;
        if (i + 1 < sizes.size())
            continue;
        // Cut at the last size until the ink fits too.
        if (m.ink(f.text, font).height() > height) {
            // Starts again from the whole text, cutting once against both limits.
            QString shown = text;
            while (!shown.isEmpty() && shown.back().isSpace())
                shown.chop(1);
            const double width = CmToTwips(widthCm);
            f.text = CutToFit(shown, [&](const QString& t) {
                return m.advance(t, font) <= width && m.ink(t, font).height() <= height;
            });
            f.cut = true;
        }
        return f;
    }
    // Reached only with an empty size list; the height is then not looked at.
    return FitText(vp, text, widthCm, sizes);
}

void DrawCheckMark(PageCanvas& vp, PageLength left, PageLength top, double sideCm, double points)
{
    const double size = vp.fontSize();
    const int align = vp.textAlign();
    vp.setFontSize(points);
    // The name before :: is looked up among scopes only, so the local variable align does not hide
    // the namespace.
    vp.setTextAlign(align::CenterMiddle);
    const QString side = QString::number(sideCm) + QStringLiteral("cm");
    vp.textBox(QStringLiteral("X"), left, top, side, side);
    // The canvas is shared with the caller, so its alignment and size are put back.
    vp.setTextAlign(align);
    vp.setFontSize(size);
}

}  // namespace platform
