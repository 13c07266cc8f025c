#pragma once
// PDF files of the page model: QPdfWriter at 1440 dpi (one unit = one twip), full page, the
// size of each page, written through a temporary file and renamed. Every configured PDF
// program ends here; its name is only checked and quoted in messages.
#include "platform/PageDocument.h"

namespace platform::PdfOutput {

// Writes the document (the name titles the file). A document without pages writes nothing and
// throws Error 5; a file that cannot be written throws Error 70.
void write(const PageDocument& doc, const QString& path);

}  // namespace platform::PdfOutput
