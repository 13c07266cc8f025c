/*
 * Flattens composed pages into plain records that tests can search, and renders pages to look for
 * ink. The text searches go through PageTexts, so they share its drawing order and its page
 * numbers, from 1, with 0 for the whole document. Lines and rectangles are picked by type from a
 * single page. The picture functions render at 150 dpi and count a pixel that is not pure white as
 * ink.
 */
#include "support/PageOps.h"

#include "platform/PageRender.h"

#include <QDir>
#include <QImage>
#include <QSaveFile>
#include <cmath>
#include <cstdio>

namespace testing_support {

QVector<PageText> PageTexts(const platform::PageDocument& doc, int page)
{
    QVector<PageText> out;
    for (int i = 0; i < doc.pages.size(); ++i) {
        // A page number past the end matches no index, so the result is empty; page 2 lets only i
        // = 1 through.
        if (page != 0 && i + 1 != page)
            continue;
        const QVector<platform::PageOp> ops = platform::OpsOf(doc.pages[i]);
        for (const platform::PageOp& op : ops) {
            PageText t;
            t.page = i + 1;
            // A point text leaves width, height and wrap at their defaults, so check box before
            // reading them.
            if (const auto* p = std::get_if<platform::TextOp>(&op)) {
                t.text = p->text;
                t.x = p->xCm;
                t.y = p->yCm;
                t.face = p->font.face;
                t.size = p->font.points;
                t.bold = p->font.bold;
                t.alignment = p->alignment;
                t.angle = p->angle;
            } else if (const auto* b = std::get_if<platform::TextBoxOp>(&op)) {
                t.text = b->text();
                t.box = true;
                t.x = b->leftCm;
                t.y = b->topCm;
                t.width = b->widthCm;
                t.height = b->heightCm;
                t.face = b->font.face;
                t.size = b->font.points;
                t.bold = b->font.bold;
                t.alignment = b->alignment;
                t.angle = b->angle;
                t.wrap = b->wrap;
            } else {
                // Other operations leave no record, so a position in the result is not the
                // operation's index on its page.
                continue;
            }
            out << t;
        }
    }
    return out;
}

std::optional<PageText> FindPageText(const platform::PageDocument& doc, const QString& text, int page)
{
    for (const PageText& t : PageTexts(doc, page))
        if (t.text == text)
            return t;
    return std::nullopt;
}

QVector<PageText> PageTextsStarting(const platform::PageDocument& doc, const QString& prefix, int page)
{
    QVector<PageText> out;
    for (const PageText& t : PageTexts(doc, page))
        if (t.text.startsWith(prefix))
            out << t;
    return out;
}

bool HasTextAt(const platform::PageDocument& doc, int page, const QString& text, double x, double y)
{
    // For a box the place compared is its left top corner. A text at x = 2.5000001 still matches
    // 2.5, one at 2.50001 does not.
    for (const PageText& t : PageTexts(doc, page))
        if (t.text == text && std::abs(t.x - x) < 1e-6 && std::abs(t.y - y) < 1e-6)
            return true;
    return false;
}

template <class Op> static QVector<Op> OpsOf(const platform::PageDocument& doc, int page)
{
    QVector<Op> out;
    // Page 0 does not mean the whole document here: it gives index -1, and value() answers an
    // index out of range with a default-constructed page.
    const QVector<platform::PageOp> ops = platform::OpsOf(doc.pages.value(page - 1));
    for (const platform::PageOp& op : ops)
        if (const auto* o = std::get_if<Op>(&op))
            out << *o;
    return out;
}

QVector<platform::LineOp> PageLines(const platform::PageDocument& doc, int page)
{
    return OpsOf<platform::LineOp>(doc, page);
}
QVector<platform::RectOp> PageRects(const platform::PageDocument& doc, int page)
{
    return OpsOf<platform::RectOp>(doc, page);
}

bool SmokePng(const platform::PageDocument& doc, int page, const QString& name)
{
    QDir().mkpath(QStringLiteral("smoke"));
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("smoke/%1-%2.png").arg(name).arg(page));
    const QImage img = platform::renderImage(doc, page, 150);
    // Ink anywhere, and whether the page is all grays: its picture is then written with one byte a
    // pixel. The picture is written with a quick compression (a long document has a picture for each
    // of its pages).
    const int width = img.width(), height = img.height();
    QImage grays(width, height, QImage::Format_Grayscale8);
    // The resolution is copied so that the gray picture keeps the physical size of the rendered
    // one.
    grays.setDotsPerMeterX(img.dotsPerMeterX());
    grays.setDotsPerMeterY(img.dotsPerMeterY());
    bool inked = false;
    bool gray = true;
    for (int y = 0; y < height && gray; ++y) {
        // Reading a row as QRgb needs an image of 32 bits a pixel.
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        uchar* out = grays.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const QRgb px = line[x];
            // The first coloured pixel ends both loops; grays is then only partly filled and is
            // not written.
            if (qRed(px) != qGreen(px) || qGreen(px) != qBlue(px)) {
                gray = false;
                break;
            }
            out[x] = uchar(qBlue(px));
            inked = inked || qBlue(px) != 0xff;
        }
    }
    // A colour found first, such as (255, 0, 0), stops the scan before inked is set, yet it is
    // ink.
    inked = inked || !gray;
    QSaveFile f(path);
    // A failed open or save skips the commit, so an earlier picture of that name stays as it was.
    // PNG is lossless, so 80 affects only the compression.
    const bool written = f.open(QIODevice::WriteOnly) && (gray ? grays : img).save(&f, "PNG", 80) && f.commit();
    std::printf("smoke page: %s\n", qPrintable(path));
    // A blank page is still written and can be looked at, though the result is false.
    return inked && written;
}

bool PageInked(const platform::PageDocument& doc, int page)
{
    const QImage img = platform::renderImage(doc, page, 150);
    const int width = img.width(), height = img.height();
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        // The mask drops the alpha byte, so opaque white 0xffffffff compares equal to 0xffffff.
        for (int x = 0; x < width; ++x)
            if ((line[x] & 0xffffff) != 0xffffff)
                return true;
    }
    return false;
}

}  // namespace testing_support
