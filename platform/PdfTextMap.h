#pragma once
// The text layer of the PDF files the page layer writes. The Thai faces drawn in place of the
// Windows ones (the TLWG faces) position tone marks and vowels with shifted glyphs that their
// character map reaches only through private-use code points (U+F700..U+F71A, the legacy Thai
// presentation forms). A PDF's text map names each glyph by the character that reaches it, so
// those marks would read back (copy, search, pdftotext) as private-use code points instead of
// the marks drawn. The correction maps them back to the Thai characters they draw.
//
// A text map names glyphs one by one and cannot say more: sara am is shaped into two glyphs
// (nikhahit and sara aa), and a mark drawn with no width of its own beside its consonant is
// placed by an extractor wherever its box falls (apart from its consonant, or after a blank).
// So each word whose glyphs do not spell it one to one is also marked in the page's content
// with its text (marked content with /ActualText, which poppler reads); for extractors that
// read only the map and the glyphs' places (mupdf), the page layer draws those glyphs as
// outlines and the text in glyphs without ink where it reads right (see PageRender).
#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>

class QIODevice;

namespace platform::PdfTextMap {

// The Thai character a legacy presentation form draws; the code point itself when it is none.
char32_t ThaiOfPresentationForm(char32_t u);

// A ToUnicode character map (the stream's text) with every private-use presentation form
// replaced by its Thai character; the map unchanged when it holds none. Ranges are written out
// so that no range runs across the mapped code points.
QByteArray CorrectedCMap(const QByteArray& cmap);

// The words of one drawn glyph run that its glyphs do not spell one to one: glyphs
// [first, first + count) of the run draw `text` (an empty text: the glyphs add no text, the
// run's text being given with another run of the same line).
struct Span {
    int first = 0;
    int count = 0;
    QString text;
};
// A glyph run as drawn on a page: its number of glyphs (-1: text the painter drew itself, its
// runs unknown) and its spans in glyph order. A word drawn in several runs is one span from the
// start of its first run (open, with the word's text) to the end of its last (close).
struct Run {
    int glyphs = -1;
    QVector<Span> spans;
    bool open = false;
    QString openText;
    bool close = false;
};

// A page's content stream as the PDF engine writes it (a text object "BT".."ET" per glyph run,
// one "x y Td <code> Tj" line per glyph) with the glyphs of each span enclosed in marked content
// whose /ActualText is the span's text; a span over several runs goes from the first one's "BT"
// to the last one's "ET" (so that the text state at its end is the one its glyphs were drawn
// in, which poppler places the text by). The runs
// are matched to the text objects in order; from the first that does not match (a run of the
// painter's, another number of glyphs) on, the stream is left as it is. `marked`, when given, is
// set to the number of spans written whole (a span over several runs counts once).
QByteArray WithActualText(const QByteArray& content, const QVector<Run>& runs, int* marked = nullptr);
// The number of spans of a page's runs (what WithActualText marks when every run matches).
int SpansOf(const QVector<Run>& runs);

// The runs drawn on one page of a file (its number counted from 0 in the file's page order).
struct PageRuns {
    int page = 0;
    QVector<Run> runs;
};
// What marking the pages of a file came to: the spans written, the pages marked whole, and a
// line for each page whose words could not all be marked, with the reason.
struct Marking {
    int spans = 0;
    int pages = 0;
    QStringList faults;
};

// A whole PDF file with each uncompressed ToUnicode stream corrected and the words of the given
// pages marked in their content (WithActualText; each page's content stream found through the
// page tree, inflated and compressed again when it is compressed), the stream lengths and the
// cross-reference table following the changed sizes. A map it does not understand (compressed,
// of an indirect length) is left as it is; a page whose words cannot all be marked (its content
// not found, coded otherwise, not written as the engine writes it) is a fault in `marking`, its
// words marked as far as they can be. A file it does not understand at all (a cross-reference
// stream) is returned as it is, every page a fault.
QByteArray CorrectTextLayer(const QByteArray& pdf, const QVector<PageRuns>& pages, Marking* marking);
// The same with no page to mark.
QByteArray CorrectTextLayer(const QByteArray& pdf);
// The same for the end of a file whose beginning is written already: `tail` holds the file's
// bytes from offset `tailAt` on (its cross-reference table and trailer among them), `head` its
// first bytes where they are kept (those before its first page, where the catalog is; may be
// empty). Offsets are the file's. What lies before the tail is left as it is and not read: a
// kid of the page tree there is a page written already, a map there stays as it was. The
// corrected tail (or the tail as it is) is written to `out`; false when `out` does not take it.
bool CorrectTextLayer(const QByteArray& head, const QByteArray& tail, qint64 tailAt, const QVector<PageRuns>& pages,
                      Marking* marking, QIODevice& out);

}  // namespace platform::PdfTextMap
