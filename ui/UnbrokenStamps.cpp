#include "ui/UnbrokenStamps.h"

#include <QFontMetricsF>
#include <QResizeEvent>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace ui {

namespace {

// Longer runs without spaces are paths and addresses, which may break after a separator.
constexpr int kLongestStamp = 30;

bool inside(const QList<Span>& spans, int at)
{
    return std::any_of(spans.begin(), spans.end(),
                       [at](const Span& s) { return at > s.start && at < s.start + s.length; });
}

bool holdsStamp(const QList<Span>& spans, int from, int to)
{
    return std::any_of(spans.begin(), spans.end(),
                       [from, to](const Span& s) { return s.start < to && s.start + s.length > from; });
}

// The places where a line may end in `text`: the line breaks the text itself holds (mandatory) and
// the break opportunities outside stamps. Always holds text.size().
struct Breaks {
    QList<int> at;
    QList<bool> mandatory;
};

Breaks breaksOf(const QString& text, const QList<Span>& spans)
{
    Breaks breaks;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    for (int at = int(finder.toNextBoundary()); at != -1; at = int(finder.toNextBoundary())) {
        const bool mandatory = finder.boundaryReasons().testFlag(QTextBoundaryFinder::MandatoryBreak);
        if (at < text.size() && !mandatory && inside(spans, at))
            continue;
        breaks.at << at;
        breaks.mandatory << mandatory;
    }
    if (breaks.at.isEmpty() || breaks.at.last() != text.size()) {
        breaks.at << int(text.size());
        breaks.mandatory << true;
    }
    return breaks;
}

// The width of text[from, to) as a line shows it: spaces and line breaks at its end hang.
qreal lineWidth(const QString& text, int from, int to, const QFontMetricsF& metrics)
{
    while (to > from && (text.at(to - 1).isSpace() || text.at(to - 1) == QChar(0x200B)))
        --to;
    return metrics.horizontalAdvance(text.mid(from, to - from));
}

// The places inside text[from, to) between two letters (grapheme clusters).
QList<int> letterBreaks(const QString& text, int from, int to)
{
    QList<int> at;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(from);
    for (int p = int(finder.toNextBoundary()); p != -1 && p < to; p = int(finder.toNextBoundary()))
        at << p;
    return at;
}

}  // namespace

QList<Span> StampSpans(const QString& text)
{
    // A date with its time ("12/12/2026 11:30:15", "2026-12-12 11:30", "12/12/2026 11:30:15 AM"),
    // or a run of letters and digits joined by "/", ":", ".", "," or "-" holding a digit: a date,
    // a time, an amount, a document number.
    static const QRegularExpression stamp(
        QStringLiteral("(?<![0-9A-Za-z])(?:"
                       "(?:[0-9]{1,2}/[0-9]{1,2}/[0-9]{2,4}|[0-9]{4}-[0-9]{2}-[0-9]{2})"
                       "[ T][0-9]{1,2}:[0-9]{2}(?::[0-9]{2}(?:\\.[0-9]+)?)?(?: ?[AaPp][Mm](?![A-Za-z]))?"
                       "|[0-9A-Za-z]+(?:[/:.,\\-][0-9A-Za-z]+)*)"));
    QList<Span> spans;
    for (auto it = stamp.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QStringView found = m.capturedView();
        if (found.size() < 2 || found.size() > kLongestStamp
            || std::none_of(found.begin(), found.end(), [](QChar c) { return c.isDigit(); }))
            continue;
        spans.append({int(m.capturedStart()), int(found.size())});
    }
    return spans;
}

Lines LaidOutLines(const QString& text, const QFontMetricsF& metrics, qreal width)
{
    const QList<Span> spans = StampSpans(text);
    const Breaks breaks = breaksOf(text, spans);
    QList<int> ends;  // where a line end is put in
    int start = 0;    // where the line being filled starts
    int fits = -1;    // the furthest break it may end at
    for (int i = 0; i < breaks.at.size(); ++i) {
        const int at = breaks.at.at(i);
        if (lineWidth(text, start, at, metrics) > width) {
            if (fits > start) {
                ends << fits;
                start = fits;
            }
            // What is still too wide alone breaks between letters, unless it holds a stamp (shown whole).
            if (lineWidth(text, start, at, metrics) > width && !holdsStamp(spans, start, at)) {
                int previous = start;
                QList<int> letters = letterBreaks(text, start, at);
                letters << at;
                for (const int letter : letters) {
                    if (lineWidth(text, start, letter, metrics) > width && previous > start) {
                        ends << previous;
                        start = previous;
                    }
                    previous = letter;
                }
            }
        }
        fits = at;
        if (breaks.mandatory.at(i)) {
            start = at;
            fits = -1;
        }
    }
    Lines lines;
    lines.text.reserve(text.size() + ends.size());
    int from = 0;
    for (const int end : ends) {
        lines.text += QStringView(text).mid(from, end - from);
        lines.text += QChar(kLineEnd);
        from = end;
    }
    lines.text += QStringView(text).mid(from);
    // The widest line, between the ends put in and those the text holds.
    from = 0;
    for (int i = 0; i <= lines.text.size(); ++i) {
        if (i == lines.text.size() || lines.text.at(i) == QChar(kLineEnd) || lines.text.at(i) == u'\n'
            || lines.text.at(i) == u'\r') {
            lines.widest = qMax(lines.widest, lineWidth(lines.text, from, i, metrics));
            from = i + 1;
        }
    }
    return lines;
}

StampLabel::StampLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

void StampLabel::setText(const QString& text)
{
    mText = text;
    QLabel::setText(linesFor(width()));
}

QString StampLabel::linesFor(int width) const
{
    const QMargins around = contentsMargins();
    const int room = width - around.left() - around.right() - 2 * margin();
    return room > 0 ? LaidOutLines(mText, QFontMetricsF(font()), room).text : mText;
}

void StampLabel::copyLookTo(QLabel& label, const QString& text) const
{
    label.setFont(font());
    label.setContentsMargins(contentsMargins());
    label.setMargin(margin());
    label.setTextFormat(Qt::PlainText);
    label.setWordWrap(true);
    label.setText(text);
}

int StampLabel::heightForWidth(int width) const
{
    // The height of the lines laid out for that width, as a label of the same look draws them.
    QLabel lines;
    copyLookTo(lines, linesFor(width));
    return lines.heightForWidth(width);
}

QSize StampLabel::sizeHint() const
{
    QLabel whole;
    copyLookTo(whole, mText);
    return whole.sizeHint();
}

QSize StampLabel::minimumSizeHint() const
{
    QLabel whole;
    copyLookTo(whole, mText);
    return whole.minimumSizeHint();
}

void StampLabel::resizeEvent(QResizeEvent* event)
{
    const QString lines = linesFor(event->size().width());
    if (lines != QLabel::text())
        QLabel::setText(lines);
    QLabel::resizeEvent(event);
}

}  // namespace ui
