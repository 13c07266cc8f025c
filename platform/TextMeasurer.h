#pragma once
// Text measurement of the page layer, in twips. Lines are broken once, in the model; the back
// ends only draw them.
//   QtTextMeasurer     the fonts of PageFonts through QTextLayout: output and layer tests
//   FixedTextMeasurer  0.2 cm a character and 0.5 cm a line at 12 pt (both scaled by size / 12),
//                      breaking at blanks: composer tests get exact expectations
#include "platform/PageFonts.h"

#include <QFont>
#include <QHash>
#include <QRectF>
#include <QStringList>
#include <memory>

namespace platform {

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Advance of a text on one line (trailing blanks count).
    virtual double advance(const QString& text, const PageFontSpec& font) const = 0;
    // Height of one line (ascent + descent) and the ascent.
    virtual double lineHeight(const PageFontSpec& font) const = 0;
    virtual double ascent(const PageFontSpec& font) const = 0;
    // One paragraph (no line breaks inside) broken into lines no wider than `width`: at word
    // boundaries (Thai included), inside a word only when it alone is too wide. The blanks at
    // a break are dropped. An empty paragraph gives one empty line.
    virtual QStringList wrap(const QString& paragraph, const PageFontSpec& font, double width) const = 0;
    // The inked extent of a text on one line, the marks over and under its letters included:
    // the top of its ink and its foot, measured down from the baseline (the top is negative).
    // Unless told otherwise, the whole line (ascent and descent).
    struct Ink {
        double top = 0;
        double foot = 0;
        double height() const { return foot - top; }
    };
    virtual Ink ink(const QString& text, const PageFontSpec& font) const;
    // The same as the back ends draw it: the glyphs as shaped, each mark where the shaping puts
    // it. A Thai vowel under a tall letter or a tone over a vowel stand further out than the
    // font's metrics of the text tell. Unless told otherwise, `ink`.
    virtual Ink drawnInk(const QString& text, const PageFontSpec& font) const { return ink(text, font); }
};

class QtTextMeasurer : public TextMeasurer {
public:
    double advance(const QString& text, const PageFontSpec& font) const override;
    double lineHeight(const PageFontSpec& font) const override;
    double ascent(const PageFontSpec& font) const override;
    QStringList wrap(const QString& paragraph, const PageFontSpec& font, double width) const override;
    Ink ink(const QString& text, const PageFontSpec& font) const override;
    Ink drawnInk(const QString& text, const PageFontSpec& font) const override;

private:
    // Advances measured already: documents measure the same values again and again (a column's
    // codes and dates, a frame's labels on every page), and a report window composes its pages
    // again when it prints them. A key holds its font as its place among the fonts met.
    struct AdvanceKey {
        QString text;
        int font = 0;
        bool operator==(const AdvanceKey&) const = default;
        friend size_t qHash(const AdvanceKey& k, size_t seed = 0) { return qHashMulti(seed, k.text, k.font); }
    };
    int fontPlace(const PageFontSpec& font) const;
    mutable QHash<AdvanceKey, double> mAdvances;
    mutable qsizetype mAdvanceChars = 0;  // characters of the texts kept
    mutable QList<PageFontSpec> mFonts;   // the fonts met
    mutable int mLastFont = -1;
    mutable QHash<AdvanceKey, Ink> mDrawnInks;  // drawn inks measured already
};

class FixedTextMeasurer : public TextMeasurer {
public:
    static double charWidth(double points) { return 0.2 * 1440.0 / 2.54 * points / 12.0; }
    static double line(double points) { return 0.5 * 1440.0 / 2.54 * points / 12.0; }
    double advance(const QString& text, const PageFontSpec& font) const override;
    double lineHeight(const PageFontSpec& font) const override { return line(font.points); }
    double ascent(const PageFontSpec& font) const override { return 0.8 * line(font.points); }
    QStringList wrap(const QString& paragraph, const PageFontSpec& font, double width) const override;
    // Letters half a line high standing on the baseline.
    Ink ink(const QString& text, const PageFontSpec& font) const override;
};

// The tight box of the glyphs of `text` on one line as the back ends draw them (shaped, the marks
// where the shaping puts them), in twips from its left end and baseline; empty when nothing is
// inked.
QRectF DrawnInkBox(const QString& text, const QFont& font);

// The measurer a canvas uses unless told otherwise (a shared QtTextMeasurer).
std::shared_ptr<const TextMeasurer> DefaultTextMeasurer();

}  // namespace platform
