#pragma once
// Lines of a text laid out by the program itself, so that stamps are never broken inside: dates,
// times, a date with its time, document numbers and amounts ("12/12/2026 11:30:15",
// "A0011234567890", "9,999,999.99"). The toolkit's Thai line breaking takes a stamp after Thai
// text for part of the Thai and breaks it after "/" or ":", whatever joiners stand there; lines
// laid out here end only where the text may break outside a stamp (Thai between its words).
#include <QLabel>
#include <QList>
#include <QString>

class QFontMetricsF;

namespace ui {

// Where each stamp of `text` starts and how long it is.
struct Span {
    int start = 0;
    int length = 0;
};
QList<Span> StampSpans(const QString& text);

// The mark put where a laid-out line ends (a line separator: it ends a line, not a paragraph).
inline constexpr char16_t kLineEnd = u'\u2028';

// `text` with a line end (kLineEnd) put in wherever a line of at most `width` (measured with
// `metrics`) ends, and the width of its widest line. Lines break only outside stamps, Thai at its
// word boundaries; a piece wider than `width` that is not a stamp breaks between letters. Nothing
// of the text is taken away: the text without the added line ends is `text`.
struct Lines {
    QString text;
    qreal widest = 0;
};
Lines LaidOutLines(const QString& text, const QFontMetricsF& metrics, qreal width);

// A label of plain text that wraps within its width as LaidOutLines lays it out: no stamp is broken
// inside. text() is the text as set; the lines drawn are QLabel::text().
class StampLabel : public QLabel {
public:
    explicit StampLabel(QWidget* parent = nullptr);
    void setText(const QString& text);
    void clear() { setText(QString()); }
    QString text() const { return mText; }
    int heightForWidth(int width) const override;
    // As a label of the text as set would ask (the lines drawn depend on the width given).
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The text laid out for a label `width` wide.
    QString linesFor(int width) const;
    // Into `label`: this label's look and `text`.
    void copyLookTo(QLabel& label, const QString& text) const;

    QString mText;
};

}  // namespace ui
