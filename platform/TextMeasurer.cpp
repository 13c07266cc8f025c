/*
 * Measures and breaks text for page layout in two ways: with the real fonts through Qt, and with
 * plain sums of character count and point size. The Qt measurer's const methods fill mutable
 * caches as they go: advances and drawn inks are looked up by text and font place, so a font must
 * keep its place while entries name it. Tight ink comes from the font's metrics, drawn ink from
 * shaping the text and joining its glyph outlines. Both wraps work through the paragraph from its
 * start.
 */
#include "platform/TextMeasurer.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

namespace platform {
namespace {

QString ChopBlanks(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

}  // namespace

// Gives the font's index in mFonts, adding a new font at the end. Fonts are not removed or
// reordered, because the cached keys hold the index alone: a font that moved would hand its
// measurements to another. Clearing a cache leaves this list as it is.
int QtTextMeasurer::fontPlace(const PageFontSpec& font) const
{
    // Texts come in runs of one font: the last one is looked at first.
    if (mLastFont >= 0 && mFonts.at(mLastFont) == font)
        return mLastFont;
    mLastFont = int(mFonts.indexOf(font));
    if (mLastFont < 0) {
        mLastFont = int(mFonts.size());
        mFonts.append(font);
    }
    return mLastFont;
}

double QtTextMeasurer::advance(const QString& text, const PageFontSpec& font) const
{
    // Room for the distinct texts of a report of 100,000 sends, composed for its preview and
    // again when it prints. A longer run of distinct texts starts again, as does one whose texts
    // pass 4 M characters: a long document's memory stays bounded.
    constexpr qsizetype kLimit = 250000, kCharLimit = 4 * 1024 * 1024;
    AdvanceKey key{text, fontPlace(font)};
    const auto it = mAdvances.constFind(key);
    if (it != mAdvances.constEnd())
        return *it;
    // All entries go at once, and the character count returns to 0 with them, as it has to match
    // the texts kept. The new text is added after this check, so a single text above the limit is
    // still kept, until the next new one clears it.
    if (mAdvances.size() >= kLimit || mAdvanceChars + text.size() > kCharLimit) {
        mAdvances.clear();
        mAdvanceChars = 0;
    }
    const double a = PageFonts::metrics(font).horizontalAdvance(text);
    mAdvanceChars += text.size();
    mAdvances.insert(std::move(key), a);
    return a;
}

double QtTextMeasurer::lineHeight(const PageFontSpec& font) const { return PageFonts::metrics(font).height(); }

double QtTextMeasurer::ascent(const PageFontSpec& font) const { return PageFonts::metrics(font).ascent(); }

TextMeasurer::Ink TextMeasurer::ink(const QString&, const PageFontSpec& font) const
{
    // The text is not looked at, so here even a blank one gets the full line; the overrides give
    // it no ink.
    return {-ascent(font), lineHeight(font) - ascent(font)};
}

TextMeasurer::Ink QtTextMeasurer::ink(const QString& text, const PageFontSpec& font) const
{
    if (text.trimmed().isEmpty())
        return {};
    const QRectF r = PageFonts::metrics(font).tightBoundingRect(text);
    return {r.top(), r.bottom()};
}

QRectF DrawnInkBox(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.setCacheEnabled(false);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return {};
    }
    // Asking for as many columns as the text has characters keeps it on this one line, whatever
    // its width.
    line.setNumColumns(int(text.size()));
    layout.endLayout();
    QRectF all;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QVector<quint32> ids = run.glyphIndexes();
        const QVector<QPointF> places = run.positions();
        for (qsizetype i = 0; i < ids.size() && i < places.size(); ++i) {
            // An outline is given around its glyph's own origin, and the run's position moves it
            // to its place on the line. Glyphs without an outline, such as blanks, add nothing to
            // the box.
            const QRectF glyph = raw.pathForGlyph(ids[i]).boundingRect().translated(places[i]);
            if (!glyph.isEmpty())
                all = all.isNull() ? glyph : all.united(glyph);
        }
    }
    // the runs stand on the line's baseline, its ascent under its top
    return all.isNull() ? all : all.translated(0, -line.ascent());
}

TextMeasurer::Ink QtTextMeasurer::drawnInk(const QString& text, const PageFontSpec& font) const
{
    if (text.trimmed().isEmpty())
        return {};
    AdvanceKey key{text, fontPlace(font)};
    const auto it = mDrawnInks.constFind(key);
    if (it != mDrawnInks.constEnd())
        return *it;
    if (mDrawnInks.size() >= 10000)
        mDrawnInks.clear();
    const QRectF r = DrawnInkBox(text, PageFonts::resolve(font));
    const Ink ink = r.isNull() ? Ink{} : Ink{r.top(), r.bottom()};
    mDrawnInks.insert(std::move(key), ink);
    return ink;
}

QStringList QtTextMeasurer::wrap(const QString& paragraph, const PageFontSpec& font, double width) const
{
    if (paragraph.isEmpty())
        return {QString()};
    QTextOption opt;
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QFont qfont = PageFonts::resolve(font);
    QStringList lines;
    // Line by line: where the word-break dictionary breaks inside a run of letters and the line
    // holds a blank before it, the line ends at the blank instead (the dictionary splits names
    // it does not hold: "บุญ|ญฤทธิ์").
    qsizetype start = 0;
    const qsizetype n = paragraph.size();
    while (start < n) {
        const QString rest = paragraph.mid(start);
        QTextLayout layout(rest, qfont);
        layout.setTextOption(opt);
        layout.setCacheEnabled(false);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(width);
        qsizetype end = line.textStart() + line.textLength();
        layout.endLayout();
        // At least one character is taken even when the layout gives none, or start would not move
        // and the loop would not end.
        if (end <= 0)
            end = 1;
        if (end < rest.size() && !rest.at(end - 1).isSpace() && !rest.at(end).isSpace()
            && rest.at(end).script() == QChar::Script_Thai && rest.at(end - 1).script() == QChar::Script_Thai) {
            // A break at 9 with the nearest blank before it at 3 becomes a break at 4, so the word
            // begun there moves whole to the next line. With no such blank, or only one at 0, the
            // dictionary's break stands.
            const qsizetype blank = rest.lastIndexOf(QLatin1Char(' '), end - 1);
            if (blank > 0) {
                end = blank + 1;
                while (end < rest.size() && rest.at(end) == QLatin1Char(' '))
                    ++end;
            }
        }
        lines << rest.left(end);
        start += end;
    }
    // The lines were cut with the blanks of their break still on them. The last line has no break
    // after it and keeps its trailing blanks.
    for (int i = 0; i + 1 < lines.size(); ++i)
        lines[i] = ChopBlanks(lines[i]);
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

double FixedTextMeasurer::advance(const QString& text, const PageFontSpec& font) const
{
    return double(text.size()) * charWidth(font.points);
}

QStringList FixedTextMeasurer::wrap(const QString& paragraph, const PageFontSpec& font, double width) const
{
    const double cw = charWidth(font.points);
    // The small addition keeps a width of exactly ten characters from dividing to just under 10
    // and being cut to 9. At least one character a line is needed for the splitting loop below to
    // end.
    const int perLine = std::max(1, int((width + 1e-6) / cw));
    QStringList lines;
    QString cur;
    const QStringList words = paragraph.split(QLatin1Char(' '));
    for (int i = 0; i < words.size(); ++i) {
        QString word = words[i];
        const QString candidate = cur.isEmpty() ? word : cur + QLatin1Char(' ') + word;
        if (candidate.size() <= perLine || (cur.isEmpty() && word.isEmpty())) {
            cur = candidate;
            continue;
        }
        if (!cur.isEmpty())
            lines << cur;
        cur.clear();
        // With 4 characters a line, "abcdefghij" gives the lines "abcd" and "efgh", and "ij" stays
        // open for the next word to join.
        while (word.size() > perLine) {
            lines << word.left(perLine);
            word = word.mid(perLine);
        }
        cur = word;
    }
    lines << cur;
    return lines;
}

TextMeasurer::Ink FixedTextMeasurer::ink(const QString& text, const PageFontSpec& font) const
{
    if (text.trimmed().isEmpty())
        return {};
    return {-0.5 * line(font.points), 0};
}

std::shared_ptr<const TextMeasurer> DefaultTextMeasurer()
{
    static const auto m = std::make_shared<QtTextMeasurer>();
    return m;
}

}  // namespace platform
