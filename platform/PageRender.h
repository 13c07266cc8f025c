#pragma once
// Drawing the page model. renderPage draws in twips units: the caller scales the painter so
// that one unit is one twip, with the origin at the sheet corner. Nothing is clipped.
#include "platform/PageDocument.h"
#include "platform/PdfTextMap.h"

#include <QImage>
#include <memory>

class QPainter;

namespace platform {

// The lines of text of a document, shaped once: a text drawn again in the same font (a frame's
// labels on every page, a column's repeated values) is drawn from the glyphs kept the first time.
// One per painter: the glyphs belong to the painter's fonts. The lines of PDF files are kept from
// one file to the next (of the same thread), up to a bound.
//
// For a PDF file (forPdf), the lines also keep what the file's text layer needs (see PdfTextMap):
// the words of each glyph run that its glyphs do not spell one to one, and the sara aa of each
// sara am as an outline drawn in place of its glyph; and the runs drawn are recorded, in order,
// while a record is given.
class GlyphCache {
public:
    explicit GlyphCache(bool forPdf = false);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;
    struct Line;
    // The glyph runs of `text` in `font` (the painter's font for `spec`), shaped now when new.
    const Line& line(const QString& text, const PageFontSpec& spec, const QFont& font);
    // Where the runs drawn from now on are recorded (none: not recorded).
    void setRecord(QVector<PdfTextMap::Run>* runs) { mRecord = runs; }
    QVector<PdfTextMap::Run>* record() const { return mRecord; }
    struct Store;

private:
    bool mForPdf = false;
    QVector<PdfTextMap::Run>* mRecord = nullptr;
    std::shared_ptr<Store> mStore;
};

// Drops the lines kept for this thread's PDF files (not while one is written): the next file shapes
// its lines again, as a process's first file does.
void ForgetKeptLines();

void renderPage(const Page& page, QPainter& painter);
// The same, the lines of text drawn from (and kept in) `glyphs`.
void renderPage(const Page& page, QPainter& painter, GlyphCache& glyphs);
// A page (numbered from 1) as an image at the given dots per inch, white background.
QImage renderImage(const PageDocument& doc, int page, double dpi);
// The same written as PNG (for people to look at). Throws Error on failure.
void savePng(const PageDocument& doc, int page, const QString& path, double dpi = 96);

}  // namespace platform
