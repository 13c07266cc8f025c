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

thread_local TextLayer tLast;

// No filter is left set when a document ends, however it ends.
struct FilterCleared {
    FilterCleared() = default;
    FilterCleared(const FilterCleared&) = delete;
    FilterCleared& operator=(const FilterCleared&) = delete;
    ~FilterCleared() { PdfDeflate::FilterNextStream({}); }
};

}  // namespace

const TextLayer& LastTextLayer() { return tLast; }

void write(const PageDocument& doc, const QString& path, TextLayer* layer)
{
    if (doc.pages.isEmpty())
        throw Error(err::InvalidProcedureCall, QStringLiteral("The document has no pages: %1").arg(path));
    write(
        doc.name, path,
        [&doc](const PageSink& page) {
            for (const Page& p : doc.pages)
                page(p);
        },
        layer);
}

void write(const QString& title, const QString& path, const std::function<void(const PageSink&)>& compose,
           TextLayer* layer)
{
    KeepPageBuffers();
    tLast = TextLayer{};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(err::PermissionDenied, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    // Composed in memory, so that the text layer can be corrected before the file is written.
    QByteArray bytes;
    TextLayer result;
    // The runs drawn on each page, and whether its words are marked (or it has none).
    QVector<QVector<PdfTextMap::Run>> pageRuns;
    QVector<char> marked;
    {
        // The engine's compression, at its own level, through the faster compressor.
        const PdfDeflate::Scope fastDeflate;
        const FilterCleared cleared;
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
        // PdfTextMap::WithActualText) where the compressor lets it be seen; a page whose content
        // was not seen, or not marked whole, is marked in the finished file instead.
        auto pageEnds = [&](int page) {
            pageRuns[page] = std::move(runs);
            runs.clear();
            const int spans = PdfTextMap::SpansOf(pageRuns[page]);
            if (spans == 0) {
                marked[page] = 1;
                return;
            }
            PdfDeflate::FilterNextStream([&, page, spans](std::vector<unsigned char>& content) {
                const QByteArray in =
                    QByteArray::fromRawData(reinterpret_cast<const char*>(content.data()), qsizetype(content.size()));
                int n = 0;
                const QByteArray out = PdfTextMap::WithActualText(in, pageRuns[page], &n);
                if (n < spans)
                    return;  // not this page's content as the engine writes it: left as it is
                content.assign(out.constData(), out.constData() + out.size());
                marked[page] = 1;
                result.spans += n;
                ++result.pagesAsCompressed;
            });
        };
        int pages = 0;
        compose([&](const Page& page) {
            writer.setPageLayout(LayoutOf(page));
            if (pages == 0) {
                if (!painter.begin(&writer))
                    throw Error(err::PermissionDenied, QStringLiteral("Cannot write %1").arg(path));
            } else {
                pageEnds(pages - 1);
                writer.newPage();
                PdfDeflate::FilterNextStream({});
            }
            pageRuns.push_back({});
            marked.push_back(0);
            ++pages;
            renderPage(page, painter, glyphs);
        });
        if (pages == 0)
            throw Error(err::InvalidProcedureCall, QStringLiteral("The document has no pages: %1").arg(path));
        pageEnds(pages - 1);
        painter.end();
    }
    QVector<PdfTextMap::PageRuns> unmarked;
    for (int i = 0; i < pageRuns.size(); ++i)
        if (!marked[i])
            unmarked.push_back({i, std::move(pageRuns[i])});
    PdfTextMap::Marking marking;
    bytes = PdfTextMap::CorrectTextLayer(bytes, unmarked, &marking);
    result.spans += marking.spans;
    result.pagesInTheFile = marking.pages;
    result.faults = marking.faults;
    for (const QString& fault : result.faults)
        qWarning("PDF text layer of %s, %s", qUtf8Printable(path), qUtf8Printable(fault));
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw Error(err::PermissionDenied, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    tLast = result;
    if (layer)
        *layer = result;
}

}  // namespace platform::PdfOutput
