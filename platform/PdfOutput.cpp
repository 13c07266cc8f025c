#include "platform/PdfOutput.h"

#include "platform/Error.h"
#include "platform/PageRender.h"
#include "platform/PdfTextMap.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace platform::PdfOutput {
namespace {

QPageLayout LayoutOf(const Page& page)
{
    const double w = std::min(page.widthCm, page.heightCm) * 10.0;
    const double h = std::max(page.widthCm, page.heightCm) * 10.0;
    const auto orient = page.widthCm > page.heightCm ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       orient, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter, QMarginsF(0, 0, 0, 0));
}

}  // namespace

void write(const PageDocument& doc, const QString& path)
{
    if (doc.pages.isEmpty())
        throw Error(err::InvalidProcedureCall, QStringLiteral("The document has no pages: %1").arg(path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(err::PermissionDenied, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    // Composed in memory, so that the text layer can be corrected before the file is written.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(1440);
        writer.setTitle(doc.name);
        writer.setCreator(QStringLiteral("WEXIL"));
        writer.setPageLayout(LayoutOf(doc.pages.first()));
        QPainter painter;
        if (!painter.begin(&writer))
            throw Error(err::PermissionDenied, QStringLiteral("Cannot write %1").arg(path));
        for (int i = 0; i < doc.pages.size(); ++i) {
            if (i > 0) {
                writer.setPageLayout(LayoutOf(doc.pages[i]));
                writer.newPage();
            }
            renderPage(doc.pages[i], painter);
        }
        painter.end();
    }
    bytes = PdfTextMap::CorrectTextLayer(bytes);
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw Error(err::PermissionDenied, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

}  // namespace platform::PdfOutput
