#pragma once
// PDF files of the page model: QPdfWriter at 1440 dpi (one unit = one twip), full page, the
// size of each page, written through a temporary file and renamed. Every configured PDF
// program ends here; its name is only checked and quoted in messages.
#include "platform/PageDocument.h"

#include <functional>

namespace platform::PdfOutput {

// Writes the document (the name titles the file). A document without pages writes nothing and
// throws Error 5; a file that cannot be written throws Error 70.
void write(const PageDocument& doc, const QString& path);

// Draws one page into the file being written.
using PageSink = std::function<void(const Page&)>;
// Writes the pages a composition hands on as it makes them (PageCanvas::setPageSink): each is
// drawn when `compose` gives it and need not be kept after, so a long document holds one page's
// drawing at a time. The same file as write() of the same pages; a composition that gives no page
// throws Error 5, one that throws leaves no file.
void write(const QString& title, const QString& path, const std::function<void(const PageSink&)>& compose);

}  // namespace platform::PdfOutput
