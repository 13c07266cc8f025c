#pragma once
// The text layer of the PDF files the page layer writes. The Thai faces drawn in place of the
// Windows ones (the TLWG faces) position tone marks and vowels with shifted glyphs that their
// character map reaches only through private-use code points (U+F700..U+F71A, the legacy Thai
// presentation forms). A PDF's text map names each glyph by the character that reaches it, so
// those marks would read back (copy, search, pdftotext) as private-use code points instead of
// the marks drawn. The correction maps them back to the Thai characters they draw.
#include <QByteArray>
#include <QChar>

namespace platform::PdfTextMap {

// The Thai character a legacy presentation form draws; the code point itself when it is none.
char32_t ThaiOfPresentationForm(char32_t u);

// A ToUnicode character map (the stream's text) with every private-use presentation form
// replaced by its Thai character; the map unchanged when it holds none. Ranges are written out
// so that no range runs across the mapped code points.
QByteArray CorrectedCMap(const QByteArray& cmap);

// A whole PDF file with each uncompressed ToUnicode stream corrected, the stream lengths and
// the cross-reference table following the changed sizes. A file it does not understand (a
// compressed or indirect-length map, a cross-reference stream) is returned as it is.
QByteArray CorrectTextLayer(const QByteArray& pdf);

}  // namespace platform::PdfTextMap
