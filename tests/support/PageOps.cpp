#include "support/PageOps.h"

#include "platform/PageRender.h"

#include <QDir>
#include <cmath>
#include <cstdio>

namespace testing_support {

QVector<PageText> PageTexts(const platform::PageDocument& doc, int page)
{
    QVector<PageText> out;
    for (int i = 0; i < doc.pages.size(); ++i) {
        if (page != 0 && i + 1 != page)
            continue;
        const QVector<platform::PageOp> ops = platform::OpsOf(doc.pages[i]);
        for (const platform::PageOp& op : ops) {
            PageText t;
            t.page = i + 1;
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
    for (const PageText& t : PageTexts(doc, page))
        if (t.text == text && std::abs(t.x - x) < 1e-6 && std::abs(t.y - y) < 1e-6)
            return true;
    return false;
}

template <class Op> static QVector<Op> OpsOf(const platform::PageDocument& doc, int page)
{
    QVector<Op> out;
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
    platform::savePng(doc, page, path, 150);
    QImage img(path);
    bool inked = false;
    for (int y = 0; y < img.height() && !inked; ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255)) {
                inked = true;
                break;
            }
    std::printf("smoke page: %s\n", qPrintable(path));
    return inked;
}

}  // namespace testing_support
