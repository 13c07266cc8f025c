/*
 * Measures the ink of texts and finds a size and line breaks that make a value fit its cell.
 * FitCell walks the given sizes; at each it tries one line, then WrapAtBreaks, which cuts the text
 * with Parts and packs the pieces with FillLines. An empty list from those helpers means a piece
 * is wider than the cell, and sends FitCell on to the next size. InkOf and LineInk supply the
 * heights from per-thread caches, so repeated texts are not measured again.
 */
#include "reports/CellText.h"

#include "platform/PageFonts.h"
#include "platform/PageLength.h"
#include "platform/TextFit.h"

#include <QFontMetricsF>
#include <QHash>

#include <cmath>

namespace reports {
namespace {

struct InkKey {
    platform::PageFontSpec font;
    QString text;
    bool operator==(const InkKey&) const = default;
    friend size_t qHash(const InkKey& k, size_t seed = 0) { return qHashMulti(seed, k.font, k.text); }
};

QString ChopBlanks(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

}  // namespace

TextInk InkOf(const platform::PageFontSpec& font, const QString& text)
{
    constexpr qsizetype kLimit = 20000;  // a longer run of distinct texts starts again
    thread_local QHash<InkKey, TextInk> known;
    InkKey key{font, text};
    const auto it = known.constFind(key);
    if (it != known.constEnd())
        return *it;
    // Emptied as a whole, not entry by entry, which bounds the memory of a long report; the ink
    // measured next goes into the fresh cache.
    if (known.size() >= kLimit)
        known.clear();
    const QRectF r = platform::PageFonts::metrics(font).tightBoundingRect(text);
    TextInk ink;
    // The rectangle's y grows downward from the baseline, so a top of -200 twips gives 200 twips
    // above it. An empty rectangle leaves all four reaches at 0.
    if (!r.isEmpty())
        ink = {platform::TwipsToCm(r.left()), platform::TwipsToCm(r.right()), platform::TwipsToCm(-r.top()),
               platform::TwipsToCm(r.bottom())};
    known.insert(std::move(key), ink);
    return ink;
}

TextInk LineInk(const platform::PageFontSpec& font)
{
    // Apart from InkOf's cache, so emptying that one does not lose the sample's ink.
    thread_local QHash<platform::PageFontSpec, TextInk> known;
    const auto it = known.constFind(font);
    if (it != known.constEnd())
        return *it;
    const TextInk ink = InkOf(font, QStringLiteral(u"โป้ฟิ้(9,g)ฐฎุ"));
    known.insert(font, ink);
    return ink;
}

namespace {

// Greedy lines of `parts` (each part keeps its comma; a part after a blank starts with it).
QStringList FillLines(const platform::TextMeasurer& m, const platform::PageFontSpec& font, const QStringList& parts,
                      double widthTwips)
{
    QStringList lines;
    QString line;
    for (const QString& p : parts) {
        const QString longer = line + p;
        // An empty line takes the part whatever its width; the check below then gives up if the
        // part alone is too wide. Trailing blanks do not count towards the width.
        if (line.isEmpty() || m.advance(ChopBlanks(longer), font) <= widthTwips) {
            line = longer;
        } else {
            lines << ChopBlanks(line);
            line = p.trimmed();
        }
        if (m.advance(ChopBlanks(line), font) > widthTwips)
            return {};
    }
    // A blank text still gives one empty line, because an empty list would mean failure to the
    // caller.
    if (!line.trimmed().isEmpty() || lines.isEmpty())
        lines << ChopBlanks(line);
    return lines;
}

// Whether the comma at `i` groups the digits of a number (1,234.5): a digit before it and
// three after it, and no fourth.
bool GroupsDigits(const QString& text, qsizetype i)
{
    // In "1,234.5" the comma is followed by three digits and a point, so it stays inside its part.
    // In "12,3456" a fourth digit follows, so the comma is a place to break.
    if (i == 0 || !text.at(i - 1).isDigit() || i + 3 >= text.size())
        return false;
    for (qsizetype k = i + 1; k <= i + 3; ++k)
        if (!text.at(k).isDigit())
            return false;
    return i + 4 >= text.size() || !text.at(i + 4).isDigit();
}

QStringList Parts(const QString& text, bool atBlanks)
{
    QStringList parts;
    QString cur;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A part ends before a blank and after a comma, so "AB CD,EF" gives "AB", " CD," and "EF".
        // Joined again, the parts are the text unchanged.
        if (atBlanks && c == QLatin1Char(' ') && !cur.trimmed().isEmpty()) {
            parts << cur;
            cur.clear();
        }
        cur += c;
        if (c == QLatin1Char(',') && !GroupsDigits(text, i)) {
            parts << cur;
            cur.clear();
        }
    }
    if (!cur.isEmpty())
        parts << cur;
    return parts;
}

}  // namespace

QStringList WrapAtBreaks(const platform::TextMeasurer& m, const platform::PageFontSpec& font, const QString& text,
                         double widthTwips)
{
    // After commas alone while each listed item fits; at blanks too otherwise.
    const QStringList lines = FillLines(m, font, Parts(text, false), widthTwips);
    return lines.isEmpty() ? FillLines(m, font, Parts(text, true), widthTwips) : lines;
}

CellFit FitCell(const platform::PageCanvas& vp, const QString& text, double widthCm, const QVector<double>& sizes,
                double maxHeightCm, double gapCm, const QString& sample)
{
    const QString shown = ChopBlanks(text);
    const double width = platform::CmToTwips(widthCm);
    platform::PageFontSpec font = vp.font();
    const platform::TextMeasurer& m = vp.measurer();
    CellFit f;
    // One line and broken lines are both tried before the size drops: with sizes 10 and 9, two
    // lines at 10 that fit the height win over one line at 9.
    for (double s : sizes) {
        font.points = s;
        f.points = s;
        f.ink = sample.isEmpty() ? LineInk(font) : InkOf(font, sample);
        f.pitchCm = f.ink.height() + gapCm;
        // The text's own ink is measured only where a line of any text might not fit.
        if (m.advance(shown, font) <= width
            && (maxHeightCm < 0 || f.ink.height() <= maxHeightCm + 1e-9
                || InkOf(font, shown).height() <= maxHeightCm + 1e-9)) {
            f.lines = QStringList{shown};
            return f;
        }
        const QStringList lines = WrapAtBreaks(m, font, shown, width);
        if (lines.isEmpty())
            continue;
        f.lines = lines;
        // Three lines with ink 0.40 and gap 0.04 have a pitch of 0.44 and take 2 * 0.44 + 0.40 =
        // 1.28 cm. The 1e-9 keeps rounding from refusing an exact fit.
        if (maxHeightCm < 0 || f.heightCm() <= maxHeightCm + 1e-9)
            return f;
        // The lines of this text reach no farther than the whole text's letters.
        if (sample.isEmpty()) {
            f.ink = InkOf(font, shown);
            f.pitchCm = f.ink.height() + gapCm;
            if (f.heightCm() <= maxHeightCm + 1e-9)
                return f;
        }
    }
    // One line cut at the smallest size.
    const double last = sizes.isEmpty() ? vp.fontSize() : sizes.last();
    const platform::FittedText cut = platform::FitText(vp, shown, widthCm, {last});
    font.points = last;
    f.points = last;
    // Set again because the loop may have left the whole text's ink here.
    f.ink = sample.isEmpty() ? LineInk(font) : InkOf(font, sample);
    f.pitchCm = f.ink.height() + gapCm;
    f.lines = QStringList{cut.text};
    f.cut = cut.cut;
    return f;
}

QVector<double> SizesDownTo(double from, double floor) { return platform::StepSizes(from, floor); }

}  // namespace reports
