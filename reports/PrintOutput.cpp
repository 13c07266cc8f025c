/*
 * Draws a range of pages of the page model onto a printer, giving each page its own paper size and
 * orientation before it starts.
 */
#include "reports/PrintOutput.h"

#include "platform/Error.h"
#include "platform/PageRender.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace PrintOutput {
namespace {

void Prepare(QPrinter& printer, const platform::Page& page)
{
    // The size goes in as portrait, shorter side first, and the orientation turns it: a 29.7 x 21
    // cm page becomes 210 x 297 mm, Landscape.
    const double w = std::min(page.widthCm, page.heightCm) * 10.0;
    const double h = std::max(page.widthCm, page.heightCm) * 10.0;
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(w, h), QPageSize::Millimeter),
                                      page.widthCm > page.heightCm ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
}

}  // namespace

void print(const platform::PageDocument& doc, QPrinter& printer, int from, int to)
{
    from = std::max(from, 1);
    to = std::min(to, doc.pageCount());
    if (doc.pageCount() == 0 || from > to)
        return;
    if (printer.docName().isEmpty())
        printer.setDocName(doc.name);
    Prepare(printer, doc.pages[from - 1]);
    QPainter painter;
    if (!painter.begin(&printer))
        throw platform::Error(482, QStringLiteral("Printer error"));
    for (int i = from; i <= to; ++i) {
        // The layout has to be set before newPage() to apply to the page it starts; the first
        // page's was set before begin().
        if (i > from) {
            Prepare(printer, doc.pages[i - 1]);
            printer.newPage();
        }
        painter.save();
        const double scale = printer.resolution() / 1440.0;
        painter.scale(scale, scale);
        platform::renderPage(doc.pages[i - 1], painter);
        painter.restore();
    }
    painter.end();
}

}  // namespace PrintOutput
