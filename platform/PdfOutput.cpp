#include "platform/PdfOutput.h"

#include "platform/Error.h"
#include "platform/PageRender.h"
#include "platform/PdfDeflate.h"
#include "platform/PdfTextMap.h"
#include "platform/WriteWatch.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cstring>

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

thread_local TextLayer tLast;
thread_local Streaming tLastStreaming;
thread_local int tHeldWhole = 0;

// No filter is left set when a document ends, however it ends.
struct FilterCleared {
    FilterCleared() = default;
    FilterCleared(const FilterCleared&) = delete;
    FilterCleared& operator=(const FilterCleared&) = delete;
    ~FilterCleared() { PdfDeflate::FilterNextStream({}); }
};

// What the PDF engine writes, on its way to the file: held from the end of the last page handed
// on, so that what follows can still be corrected before it is written.
class HeldTail final : public QIODevice {
public:
    // `figures` follow what it holds and hands on.
    HeldTail(QSaveFile& file, Streaming& figures, WriteWatch::Span& watch)
        : mFile(file), mFigures(figures), mWatch(watch)
    {
    }
    bool isSequential() const override { return true; }

    // The bytes written so far are the file's first ones: kept for its correction (the catalog
    // that leads to the page tree is among them).
    void keepHead() { mHead = mHeld; }
    // What is held goes to the file; false when the file does not take it.
    bool handOn()
    {
        if (mFile.write(mHeld) != mHeld.size())
            return false;
        if (!mHeld.isEmpty())
            mWatch.begin();  // the file's first bytes
        mHeldAt += mHeld.size();
        mHeld.truncate(0);  // its room kept for the next page
        mFigures.handedOn = mHeldAt;
        mFigures.tail = 0;
        return true;
    }
    const QByteArray& head() const { return mHead; }
    const QByteArray& held() const { return mHeld; }
    qint64 heldAt() const { return mHeldAt; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        mHeld.append(data, size);
        mFigures.tail = mHeld.size();
        mFigures.mostHeld = std::max<qint64>(mFigures.mostHeld, mHeld.size());
        return size;
    }

private:
    QSaveFile& mFile;
    Streaming& mFigures;
    WriteWatch::Span& mWatch;
    QByteArray mHead;
    QByteArray mHeld;
    qint64 mHeldAt = 0;
};

}  // namespace

const TextLayer& LastTextLayer() { return tLast; }
const Streaming& LastStreaming() { return tLastStreaming; }
HeldWhole::HeldWhole() { ++tHeldWhole; }
HeldWhole::~HeldWhole() { --tHeldWhole; }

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
    tLast = TextLayer{};
    tLastStreaming = Streaming{};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(err::PermissionDenied, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    auto cannotWrite = [&] {
        return Error(err::PermissionDenied, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    };
    WriteWatch::Span watch;  // from the file's first byte to its name
    HeldTail out(file, tLastStreaming, watch);
    out.open(QIODevice::WriteOnly);
    TextLayer result;
    // The pages whose words are left to be marked in the file, with their runs.
    QVector<PdfTextMap::PageRuns> unmarked;
    {
        // The engine's compression, at its own level, through the faster compressor.
        const PdfDeflate::Scope fastDeflate;
        const FilterCleared cleared;
        // What the engine wrote goes to the file at the end of each page while every page so far
        // was marked as it was compressed: nothing before it is corrected in the file. Without the
        // compressor's hook, the whole file is held.
        bool handingOn = PdfDeflate::Active() && tHeldWhole == 0;
        // The page the engine writes next, with the runs drawn on it; whether its words are marked
        // (or it has none).
        PdfTextMap::PageRuns ending;
        bool endingMarked = false;
        QPdfWriter writer(&out);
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
            ending.page = page;
            ending.runs = std::move(runs);
            runs.clear();
            const int spans = PdfTextMap::SpansOf(ending.runs);
            endingMarked = spans == 0;
            if (spans == 0)
                return;
            PdfDeflate::FilterNextStream([&, spans](std::vector<unsigned char>& content) {
                const QByteArray in =
                    QByteArray::fromRawData(reinterpret_cast<const char*>(content.data()), qsizetype(content.size()));
                int n = 0;
                const QByteArray marked = PdfTextMap::WithActualText(in, ending.runs, &n);
                if (n < spans)
                    return;  // not this page's content as the engine writes it: left as it is
                // Copied as bytes (an element-wise copy of a page's content costs as much as marking it).
                content.resize(size_t(marked.size()));
                std::memcpy(content.data(), marked.constData(), size_t(marked.size()));
                endingMarked = true;
                result.spans += n;
                ++result.pagesAsCompressed;
            });
        };
        // The engine wrote the page that ended: its runs are kept only when its words are left to
        // be marked in the file.
        auto pageWritten = [&] {
            if (!endingMarked) {
                unmarked.push_back(std::move(ending));
                handingOn = false;
            }
            ending = {};
        };
        int pages = 0;
        compose([&](const Page& page) {
            writer.setPageLayout(LayoutOf(page));
            if (pages == 0) {
                if (!painter.begin(&writer))
                    throw Error(err::PermissionDenied, QStringLiteral("Cannot write %1").arg(path));
                if (handingOn)
                    out.keepHead();
            } else {
                pageEnds(pages - 1);
                writer.newPage();
                PdfDeflate::FilterNextStream({});
                pageWritten();
                if (handingOn && !out.handOn())
                    throw cannotWrite();
            }
            ++pages;
            renderPage(page, painter, glyphs);
        });
        if (pages == 0)
            throw Error(err::InvalidProcedureCall, QStringLiteral("The document has no pages: %1").arg(path));
        pageEnds(pages - 1);
        painter.end();
        PdfDeflate::FilterNextStream({});
        pageWritten();
    }
    // The held end corrected: the pages left to be marked, the fonts' maps.
    PdfTextMap::Marking marking;
    watch.begin();  // where nothing was handed on, the whole file goes now
    const bool written = PdfTextMap::CorrectTextLayer(out.head(), out.held(), out.heldAt(), unmarked, &marking, file);
    result.spans += marking.spans;
    result.pagesInTheFile = marking.pages;
    result.faults = marking.faults;
    for (const QString& fault : result.faults)
        qWarning("PDF text layer of %s, %s", qUtf8Printable(path), qUtf8Printable(fault));
    if (!written || !file.commit())
        throw cannotWrite();
    watch.end();
    tLast = result;
    if (layer)
        *layer = result;
}

}  // namespace platform::PdfOutput
