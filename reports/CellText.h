#pragma once
// Values of the printed forms fitted into their cells: on one line at the largest size that
// holds it, else broken after commas and at blanks into lines that fit the cell's width (and its
// height, when it has one), smaller only when no break helps, and cut with an ellipsis at the
// smallest size. Heights are the letters' ink, measured with the face that is drawn, so a form
// can keep its letters clear of its rules.
#include "platform/PageCanvas.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace reports {

// The white a reader sees as clear (cm): between letters and the ink of a rule over or beside
// them, between their foot and a rule under them, and between two texts side by side.
constexpr double kClearOfRule = 0.065;
constexpr double kClearOverRule = 0.105;
constexpr double kClearBeside = 0.15;

// How far the letters of a text reach from its pen position (cm): left and right of it, above
// and below the baseline.
struct TextInk {
    double left = 0, right = 0, above = 0, below = 0;
    double height() const { return above + below; }
};
// The ink of `text` in `font` (the face that is drawn); each text and font measured once.
TextInk InkOf(const platform::PageFontSpec& font, const QString& text);
// The ink a line of a value may take at `font`: Thai leading vowels and tone marks above,
// brackets, a comma, a descender or a Thai tail below.
TextInk LineInk(const platform::PageFontSpec& font);

// `text` in lines of at most `widthTwips`, broken after commas (and at blanks too when an item
// of the list is wider than that); empty when a part between two breaks is wider.
QStringList WrapAtBreaks(const platform::TextMeasurer& m, const platform::PageFontSpec& font, const QString& text,
                         double widthTwips);

struct CellFit {
    QStringList lines;  // at least one
    double points = 0;
    bool cut = false;
    TextInk ink;         // of a line at `points` (LineInk, or the sample's)
    double pitchCm = 0;  // between the baselines of two lines
    double heightCm() const { return double(lines.size() - 1) * pitchCm + ink.height(); }
    QString text() const { return lines.join(QLatin1Char('\n')); }
};
// The first size of `sizes` at which `text` fits `widthCm` on one line, or broken into lines,
// with its ink no taller than `maxHeightCm` (below 0: any height); the lines' ink keeps `gapCm`
// between them. A line's ink is LineInk's, or the ink of `sample` (a text whose letters reach as
// far as any of the value's can). When none does: one line cut at the last size.
CellFit FitCell(const platform::PageCanvas& vp, const QString& text, double widthCm, const QVector<double>& sizes,
                double maxHeightCm = -1, double gapCm = 0.04, const QString& sample = QString());

// Sizes from `from` down to `floor` in steps of one point.
QVector<double> SizesDownTo(double from, double floor);

}  // namespace reports
