#include "platform/PdfOutput.h"

#include "platform/Error.h"
#include "platform/PageRender.h"
#include "platform/PdfDeflate.h"
#include "platform/PdfTextMap.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform::PdfOutput {
namespace {

QPageLayout LayoutOf(const Page& page)
{
    const double w = std::min(page.widthCm, page.heightCm) * 10.0;
    const double h = std::max(page.widthCm, page.heightCm) * 10.0;
    const auto orient = page.widthCm > page.heightCm ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::ExactMatch), orient,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter, QMarginsF(0, 0, 0, 0));
}

// The PDF engine compresses each page through two buffers of 10 MB that it takes and gives back
// page by page. Left to itself the C library hands that memory back to the system after each page
// and maps it again for the next (a third of the time of a long document); the heap keeps it
// instead. Set once, before the first document.
void KeepPageBuffers()
{
#if defined(__GLIBC__)
    static const bool once = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    (void)once;
#endif
}

}  // namespace

void write(const PageDocument& doc, const QString& path)
{
    if (doc.pages.isEmpty())
        throw Error(err::InvalidProcedureCall, QStringLiteral("The document has no pages: %1").arg(path));
    write(doc.name, path, [&doc](const PageSink& page) {
        for (const Page& p : doc.pages)
            page(p);
    });
}

void write(const QString& title, const QString& path, const std::function<void(const PageSink&)>& compose)
{
    KeepPageBuffers();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(err::PermissionDenied, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    // Composed in memory, so that the text layer can be corrected before the file is written.
    QByteArray bytes;
    {
        // The engine's compression, at its own level, through the faster compressor.
        const PdfDeflate::Scope fastDeflate;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(1440);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("WEXIL"));
        QPainter painter;
        GlyphCache glyphs(true);
        QVector<PdfTextMap::Run> runs;
        glyphs.setRecord(&runs);
        // The page's content, written when the page ends, with the text of its words (see
        // PdfTextMap::WithActualText).
        auto pageEnds = [&runs] {
            PdfDeflate::FilterNextStream([drawn = std::move(runs)](std::vector<unsigned char>& content) {
                const QByteArray in =
                    QByteArray::fromRawData(reinterpret_cast<const char*>(content.data()), qsizetype(content.size()));
                const QByteArray out = PdfTextMap::WithActualText(in, drawn);
                if (out.constData() != in.constData())
                    content.assign(out.constData(), out.constData() + out.size());
            });
            runs.clear();
        };
        int pages = 0;
        compose([&](const Page& page) {
            writer.setPageLayout(LayoutOf(page));
            if (pages++ == 0) {
                if (!painter.begin(&writer))
                    throw Error(err::PermissionDenied, QStringLiteral("Cannot write %1").arg(path));
            } else {
                pageEnds();
                writer.newPage();
                PdfDeflate::FilterNextStream({});
            }
            renderPage(page, painter, glyphs);
        });
        if (pages == 0)
            throw Error(err::InvalidProcedureCall, QStringLiteral("The document has no pages: %1").arg(path));
        pageEnds();
        painter.end();
        PdfDeflate::FilterNextStream({});
    }
    bytes = PdfTextMap::CorrectTextLayer(bytes);
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw Error(err::PermissionDenied, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

}  // namespace platform::PdfOutput
