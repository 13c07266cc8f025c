// A long PDF file goes to the disk page by page while every page so far was marked as its content
// was compressed: only the page being written and the file's end are held. The file is the one
// written whole, byte for byte, however its pages were marked; a page marked in the finished file
// holds the rest of the file back so that it can still be corrected.
#include "platform/Error.h"
#include "platform/PageCanvas.h"
#include "platform/PdfDeflate.h"
#include "platform/PdfOutput.h"
#include "textlayer/DrawnText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <sys/resource.h>

using namespace platform;
using textlayer_test::LinesDrawn;
using textlayer_test::Output;
using textlayer_test::ThaiWordsDrawn;

namespace {

// `n` pages, each with words whose glyphs do not spell them (marked with their text) and its
// number, so that a page out of place shows.
PageDocument ManyPages(int n)
{
    PageCanvas vp;
    vp.setFontName(QStringLiteral("Tahoma"));
    vp.setFontSize(12);
    vp.startDoc();
    for (int page = 1; page <= n; ++page) {
        if (page > 1)
            vp.newPage();
        vp.setCurrentX("2cm");
        vp.setCurrentY("2cm");
        vp.text(QStringLiteral(u"หน้าที่ %1 น้ำหนักสุทธิ").arg(page));
        vp.textBox(QStringLiteral(u"บริษัท ล้านนาฟู้ดส์ จำกัด ผู้ส่งของออก รายการที่ %1").arg(page), "2cm", "4cm", "12cm", "0cm");
        vp.line("1cm", "6cm", "19cm", "6cm");
    }
    vp.endDoc();
    return vp.document();
}

// The document written page by page as a composition hands its pages on; the content of page
// `zlibPage` (from 0) compressed by zlib, so that its words are left to be marked in the file.
// The engine writes a page, its content compressed, as the next one begins.
void Write(const PageDocument& doc, const QString& pdf, int zlibPage = -1, PdfOutput::TextLayer* layer = nullptr)
{
    PdfOutput::write(
        doc.name, pdf,
        [&](const PdfOutput::PageSink& sink) {
            for (int i = 0; i < doc.pages.size(); ++i) {
                std::optional<PdfDeflate::WithoutLibdeflate> zlib;
                if (i == zlibPage + 1 && zlibPage >= 0)
                    zlib.emplace();
                sink(doc.pages[i]);
            }
        },
        layer);
}

QByteArray Bytes(const QString& pdf)
{
    QFile f(pdf);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file's bytes but the second its creation date names (two writes may straddle one).
QByteArray Undated(QByteArray pdf)
{
    static const QRegularExpression date(QStringLiteral("/CreationDate \\(D:[0-9Z'+-]*\\)"));
    const auto m = date.match(QString::fromLatin1(pdf.left(2000)));
    if (m.hasMatch())
        pdf.replace(m.capturedStart(), m.capturedLength(), "/CreationDate (D:)");
    return pdf;
}

QString PdfToText(const QString& pdf)
{
    return Output(QStringLiteral("pdftotext"),
                  {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
}

void ExpectQpdfClean(const QString& pdf)
{
    const QString out = Output(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    EXPECT_TRUE(out.contains(QStringLiteral("No syntax or stream encoding errors found"))) << out.toStdString();
}

class StreamedFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"pdftotext", "qpdf"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_FAIL() << tool << " is needed (poppler-utils, qpdf): tools/setup-packages";
        ASSERT_TRUE(mDir.isValid());
        const PdfDeflate::Scope scope;
        if (!PdfDeflate::Active())
            GTEST_SKIP() << "no page is marked as it is compressed where libdeflate is not built in";
    }
    QString path(const QString& name) const { return mDir.filePath(name); }
    QTemporaryDir mDir;
};

// Written page by page or held whole, the file is the same, byte for byte, and so is its text
// layer: with every page marked as compressed, with a page in the middle or the first page left
// to be marked in the finished file (the file held from that page on, that page then marked
// there).
TEST_F(StreamedFileTest, AFileWrittenPageByPageIsTheFileHeldWhole)
{
    const PageDocument doc = ManyPages(60);
    const QStringList words = ThaiWordsDrawn(LinesDrawn(doc));
    QString allMarkedAsCompressed;
    qint64 allHandedOn = 0;
    const struct {
        const char* name;
        int zlibPage;
    } cases[] = {{"every page marked as compressed", -1},
                 {"page 31 marked in the file", 30},
                 {"the first page marked in the file", 0},
                 {"the page before the last marked in the file", 58}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString streamed = path(QStringLiteral("streamed-%1.pdf").arg(c.zlibPage));
        const QString whole = path(QStringLiteral("whole-%1.pdf").arg(c.zlibPage));
        PdfOutput::TextLayer streamedLayer, wholeLayer;
        Write(doc, streamed, c.zlibPage, &streamedLayer);
        const PdfOutput::Streaming streaming = PdfOutput::LastStreaming();
        {
            const PdfOutput::HeldWhole held;
            Write(doc, whole, c.zlibPage, &wholeLayer);
        }
        const PdfOutput::Streaming heldWhole = PdfOutput::LastStreaming();
        const QByteArray bytes = Bytes(streamed);
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_TRUE(Undated(bytes) == Undated(Bytes(whole))) << "the same bytes";

        // How each reached the disk: held whole, or page by page up to the first page left to be
        // marked in the file.
        EXPECT_EQ(heldWhole.handedOn, 0);
        EXPECT_EQ(heldWhole.mostHeld, heldWhole.tail);
        EXPECT_EQ(streaming.handedOn + streaming.tail, heldWhole.tail) << "every byte the engine wrote, once";
        if (c.zlibPage < 0) {
            allHandedOn = streaming.handedOn;
            EXPECT_GT(allHandedOn, 0) << "every page but the last, which the engine writes with the file's end";
        } else {
            // The pages before the one left to be marked in the file (the pages are of one size).
            EXPECT_NEAR(double(streaming.handedOn) / double(allHandedOn), c.zlibPage / 59.0, 0.02);
        }

        // The text layer: every page marked, the page whose content the hook did not see in the
        // finished file.
        for (const PdfOutput::TextLayer& layer : {streamedLayer, wholeLayer}) {
            EXPECT_TRUE(layer.faults.isEmpty()) << layer.faults.join(u'\n').toStdString();
            EXPECT_EQ(layer.pagesInTheFile, c.zlibPage >= 0 ? 1 : 0);
            EXPECT_EQ(layer.pagesAsCompressed + layer.pagesInTheFile, 60);
        }
        EXPECT_EQ(streamedLayer.spans, wholeLayer.spans);
        ExpectQpdfClean(streamed);
        const QString text = PdfToText(streamed);
        QStringList missing;
        for (const QString& w : words)
            if (!text.contains(w))
                missing << w;
        EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
        if (c.zlibPage < 0)
            allMarkedAsCompressed = text;
        else
            EXPECT_EQ(text.toStdString(), allMarkedAsCompressed.toStdString()) << "the same text read back";
    }
}

// A long document holds one page and the file's end at a time; without the compressor's hook it
// is held whole and reads back the same.
TEST_F(StreamedFileTest, ALongDocumentHoldsAPageAtATime)
{
    const PageDocument doc = ManyPages(400);
    const QString fast = path(QStringLiteral("fast.pdf")), zlib = path(QStringLiteral("zlib.pdf"));
    PdfOutput::TextLayer layer;
    Write(doc, fast, -1, &layer);
    const PdfOutput::Streaming streaming = PdfOutput::LastStreaming();
    const qint64 size = QFileInfo(fast).size();
    EXPECT_EQ(layer.pagesAsCompressed, 400);
    EXPECT_GT(size, 400 * 1000);
    EXPECT_LT(streaming.mostHeld, size / 10) << "held at most: " << streaming.mostHeld << " of " << size;
    EXPECT_LT(streaming.tail, size / 10);
    {
        const PdfDeflate::WithoutLibdeflate off;
        Write(doc, zlib, -1, &layer);
    }
    const PdfOutput::Streaming without = PdfOutput::LastStreaming();
    EXPECT_EQ(layer.pagesInTheFile, 400);
    EXPECT_TRUE(layer.faults.isEmpty());
    EXPECT_EQ(without.handedOn, 0);
    EXPECT_EQ(without.mostHeld, without.tail);
    ExpectQpdfClean(fast);
    ExpectQpdfClean(zlib);
    const QString text = PdfToText(fast);
    EXPECT_TRUE(text.contains(QStringLiteral(u"หน้าที่ 400 น้ำหนักสุทธิ")));
    EXPECT_EQ(text.toStdString(), PdfToText(zlib).toStdString());
}

// A composition that throws after pages went to the file leaves neither the file nor the
// temporary one its pages went to.
TEST_F(StreamedFileTest, AFailedCompositionLeavesNoFileAfterPagesWentToIt)
{
    const PageDocument doc = ManyPages(30);
    const QString pdf = path(QStringLiteral("failed.pdf"));
    qint64 handedOn = 0;
    EXPECT_THROW(PdfOutput::write(QString(), pdf,
                                  [&](const PdfOutput::PageSink& sink) {
                                      for (const Page& p : doc.pages)
                                          sink(p);
                                      handedOn = PdfOutput::LastStreaming().handedOn;
                                      throw Error(3021, QStringLiteral("failed half-way"));
                                  }),
                 Error);
    EXPECT_GT(handedOn, 29 * 1000) << "the pages before the last went to the file as they were written";
    EXPECT_TRUE(QDir(mDir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "no file, no temporary";
}

// The file that stops taking the pages (here: a size limit) ends the writing at the next page
// with Error 70 naming the file, and leaves nothing.
TEST_F(StreamedFileTest, AFileThatStopsTakingPagesIsToldAtOnce)
{
    const PageDocument doc = ManyPages(200);
    const QString pdf = path(QStringLiteral("limited.pdf"));
    int handed = 0;
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = before;
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    long number = 0;
    QString what;
    try {
        PdfOutput::write(QString(), pdf, [&](const PdfOutput::PageSink& sink) {
            for (const Page& p : doc.pages) {
                sink(p);
                ++handed;
            }
        });
    } catch (const Error& e) {
        number = e.number();
        what = QString::fromStdString(e.what());
    }
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(number, 70);
    EXPECT_TRUE(what.contains(pdf)) << what.toStdString();
    EXPECT_LT(handed, 100) << "the composition ends where the file stopped taking its pages";
    EXPECT_TRUE(QDir(mDir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "no file, no temporary";
}

}  // namespace
