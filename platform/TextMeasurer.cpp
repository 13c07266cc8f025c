#include "platform/TextMeasurer.h"

#include <QFontMetricsF>
#include <QHash>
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

double QtTextMeasurer::advance(const QString& text, const PageFontSpec& font) const
{
    constexpr qsizetype kLimit = 100000;  // a longer run of distinct texts starts again
    AdvanceKey key{text, font};
    const auto it = mAdvances.constFind(key);
    if (it != mAdvances.constEnd())
        return *it;
    if (mAdvances.size() >= kLimit)
        mAdvances.clear();
    const double a = PageFonts::metrics(font).horizontalAdvance(text);
    mAdvances.insert(std::move(key), a);
    return a;
}

double QtTextMeasurer::lineHeight(const PageFontSpec& font) const { return PageFonts::metrics(font).height(); }

double QtTextMeasurer::ascent(const PageFontSpec& font) const { return PageFonts::metrics(font).ascent(); }

QStringList QtTextMeasurer::wrap(const QString& paragraph, const PageFontSpec& font, double width) const
{
    if (paragraph.isEmpty())
        return {QString()};
    QTextLayout layout(paragraph, PageFonts::resolve(font));
    QTextOption opt;
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opt);
    layout.setCacheEnabled(false);
    QStringList lines;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        lines << paragraph.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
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
        while (word.size() > perLine) {
            lines << word.left(perLine);
            word = word.mid(perLine);
        }
        cur = word;
    }
    lines << cur;
    return lines;
}

std::shared_ptr<const TextMeasurer> DefaultTextMeasurer()
{
    static const auto m = std::make_shared<QtTextMeasurer>();
    return m;
}

}  // namespace platform
