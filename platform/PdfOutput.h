#pragma once
// PDF files of the page model: QPdfWriter at 1440 dpi (one unit = one twip), full page, the
// size of each page, written through a temporary file and renamed. Every configured PDF
// program ends here; its name is only checked and quoted in messages.
#include "platform/PageDocument.h"

#include <QStringList>
#include <functional>

namespace platform::PdfOutput {

// How the words whose glyphs do not spell them were marked with their text in the pages'
// content (see PdfTextMap). A page's content is marked as the PDF engine compresses it where
// that can be done (libdeflate's streams, Linux), and in the finished file otherwise (its
// content stream found through the page tree): both give the same text layer.
struct TextLayer {
    int spans = 0;              // words marked
    int pagesAsCompressed = 0;  // pages marked as their content was compressed
    int pagesInTheFile = 0;     // pages marked in the finished file
    QStringList faults;         // pages whose words could not all be marked, and why
};

// Writes the document (the name titles the file). A document without pages writes nothing and
// throws Error 5; a file that cannot be written throws Error 70. A page whose words could not
// all be marked does not stop the file (its pages and text are whole, only those words read
// back as their glyphs): it is a fault in `layer` and a warning on the program's standard error
// naming the file and the page.
void write(const PageDocument& doc, const QString& path, TextLayer* layer = nullptr);

// The text layer of the last file written on this thread.
const TextLayer& LastTextLayer();

// How the last file written on this thread reached the disk (while one is written: how far it
// went). While every page so far was marked
// as its content was compressed, what the engine wrote for it is handed to the file at the end
// of the page; the rest (the pages from the first one left to be marked in the file on, and the
// end the engine writes last: fonts, page tree, cross-reference table) is held until the text
// layer is corrected.
struct Streaming {
    qint64 mostHeld = 0;  // the most bytes held at once
    qint64 handedOn = 0;  // the bytes handed to the file before its end
    qint64 tail = 0;      // the bytes held now; at the end, those corrected (all when none was handed on)
};
const Streaming& LastStreaming();

// While one lives on a thread, the files written on it are held whole until their end, as where
// no page is marked as it is compressed. For the tests that compare both ways.
class HeldWhole {
public:
    HeldWhole();
    ~HeldWhole();
    HeldWhole(const HeldWhole&) = delete;
    HeldWhole& operator=(const HeldWhole&) = delete;
};

// Draws one page into the file being written.
using PageSink = std::function<void(const Page&)>;
// Writes the pages a composition hands on as it makes them (PageCanvas::setPageSink): each is
// drawn when `compose` gives it and need not be kept after, so a long document holds one page's
// drawing at a time. The same file as write() of the same pages, text layer included; a
// composition that gives no page throws Error 5, one that throws leaves no file.
void write(const QString& title, const QString& path, const std::function<void(const PageSink&)>& compose,
           TextLayer* layer = nullptr);

}  // namespace platform::PdfOutput
