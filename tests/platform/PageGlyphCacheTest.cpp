#include "platform/PageCanvas.h"
#include "platform/PageRender.h"
#include "platform/PdfOutput.h"
#include "platform/PdfTextMap.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// The same document drawn line by line by the painter, without kept glyphs.
void WriteByPainter(const PageDocument& doc, const QString& path)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(1440);
        const Page& first = doc.pages.first();
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(first.widthCm * 10, first.heightCm * 10),
                                                   QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                         QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter,
                                         QMarginsF(0, 0, 0, 0)));
        QPainter painter(&writer);
        for (int i = 0; i < doc.pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            renderPage(doc.pages[i], painter);
        }
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(PdfTextMap::CorrectTextLayer(bytes));
}

QByteArray Output(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

// The pages of two files look the same: the glyphs one draws as outlines (sara am, shifted marks)
// differ only in the shading of their edges. Seen through a 3 x 3 blur, an edge shaded otherwise
// stays under 100 of 255 apart; a stroke moved by a pixel or more, or another face, does not.
void ExpectSamePictures(const QString& kept, const QString& painted, int pages, const QTemporaryDir& dir)
{
    Output(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"), kept,
                                        dir.filePath(QStringLiteral("k"))});
    Output(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"), painted,
                                        dir.filePath(QStringLiteral("p"))});
    for (int page = 1; page <= pages; ++page) {
        const QString suffix = QStringLiteral("-%1.pgm").arg(page);
        QFile k(dir.filePath(QStringLiteral("k") + suffix)), p(dir.filePath(QStringLiteral("p") + suffix));
        ASSERT_TRUE(k.open(QIODevice::ReadOnly) && p.open(QIODevice::ReadOnly)) << page;
        const QImage a = QImage::fromData(k.readAll()), b = QImage::fromData(p.readAll());
        ASSERT_EQ(a.size(), b.size());
        auto blurred = [](const QImage& img, int x, int y) {
            int sum = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    sum += qGray(img.pixel(x + dx, y + dy));
            return sum / 9;
        };
        int worst = 0;
        for (int y = 1; y + 1 < a.height(); ++y)
            for (int x = 1; x + 1 < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    worst = std::max(worst, std::abs(blurred(a, x, y) - blurred(b, x, y)));
        EXPECT_LT(worst, 100) << "page " << page;
    }
}

}  // namespace

// Texts drawn from the glyphs kept for the document look as the painter draws them and read back
// as the texts drawn, page after page: plain and Thai texts (marks over lower vowels), struck-through,
// turned, wrapped in boxes, with a tab, repeated on every page.
TEST(PageGlyphCache, PdfLooksAndReadsAsThePainterDrawsIt)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "poppler's tools are not installed";
    PageCanvas vp;
    vp.startDoc();
    const QStringList texts = {QStringLiteral("Ref. No. 0001"), QStringLiteral(u"ปู่ย่า น้ำ ผู้ส่งออก"),
                               QStringLiteral("A\tB"), QStringLiteral("12,345.67  ")};
    for (int page = 0; page < 3; ++page) {
        if (page > 0)
            vp.newPage();
        double y = 1;
        for (const QString& face : {QStringLiteral("Cordia New"), QStringLiteral("Tahoma")}) {
            vp.setFontName(face);
            for (const QString& t : texts) {
                vp.setFontSize(12);
                vp.setFontBold(page == 1);
                vp.setFontStrikethru(page == 2 && t.startsWith(u'R'));
                vp.setCurrentX("1cm");
                vp.setCurrentY(QString::number(y) + QStringLiteral("cm"));
                vp.text(t + (page == 2 ? QStringLiteral(" %1").arg(page) : QString()));
                vp.textBox(t + QLatin1Char(' ') + t, "10cm", QString::number(y) + QStringLiteral("cm"), "3cm", "2cm",
                           false);
                y += 1.6;
            }
        }
        vp.setTextAngle(900);
        vp.setCurrentX("18cm");
        vp.setCurrentY("25cm");
        vp.text(texts[1]);
        vp.setTextAngle(0);
    }
    vp.endDoc();

    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("kept.pdf")),
                  painted = dir.filePath(QStringLiteral("painted.pdf"));
    PdfOutput::write(vp.document(), kept);
    WriteByPainter(vp.document(), painted);
    ASSERT_TRUE(QFile::exists(painted));

    // The kept glyphs' file reads back the words drawn (the painter's loses some of its Thai: a
    // text map alone cannot name sara am or a mark's place).
    const QString keptText = QString::fromUtf8(Output(QStringLiteral("pdftotext"), {kept, QStringLiteral("-")}));
    for (const QString& t : texts)
        for (const QString& word : t.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            EXPECT_TRUE(keptText.contains(word)) << word.toStdString();
    ExpectSamePictures(kept, painted, 3, dir);
}

// The lines of a PDF file are kept for the next files: the same texts written again in another face,
// size or weight, or again as at first, look as the painter draws them in their own font.
TEST(PageGlyphCache, LinesKeptFromEarlierFilesAreDrawnInTheirOwnFont)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "poppler's tools are not installed";
    const QStringList texts = {QStringLiteral("Ref. No. 0001"), QStringLiteral(u"ปู่ย่า น้ำ ผู้ส่งออก"),
                               QStringLiteral("12,345.67")};
    struct Font {
        const char* face;
        int size;
        bool bold;
    };
    const Font fonts[] = {{"Cordia New", 12, false},
                          {"Cordia New", 16, false},
                          {"Cordia New", 12, true},
                          {"Tahoma", 12, false},
                          {"Cordia New", 12, false}};
    QTemporaryDir dir;
    int n = 0;
    for (const Font& f : fonts) {
        SCOPED_TRACE(std::string(f.face) + " " + std::to_string(f.size) + (f.bold ? " bold" : ""));
        PageCanvas vp;
        vp.startDoc();
        vp.setFontName(QString::fromLatin1(f.face));
        vp.setFontSize(f.size);
        vp.setFontBold(f.bold);
        double y = 1;
        for (const QString& t : texts) {
            vp.setCurrentX("1cm");
            vp.setCurrentY(QString::number(y) + QStringLiteral("cm"));
            vp.text(t);
            vp.textBox(t, "10cm", QString::number(y) + QStringLiteral("cm"), "6cm", "2cm", false);
            y += 1.6;
        }
        vp.endDoc();
        const QString kept = dir.filePath(QStringLiteral("kept%1.pdf").arg(n)),
                      painted = dir.filePath(QStringLiteral("painted%1.pdf").arg(n));
        ++n;
        PdfOutput::write(vp.document(), kept);
        WriteByPainter(vp.document(), painted);
        ASSERT_TRUE(QFile::exists(painted));
        ExpectSamePictures(kept, painted, 1, dir);
    }
}
