#include "platform/PageRender.h"

#include "platform/Error.h"
#include "platform/PageLength.h"

#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QSaveFile>
#include <QSet>
#include <QTextLayout>

namespace platform {
namespace {

QPen PenOf(const PagePen& p)
{
    QPen pen(Qt::black);
    pen.setWidthF(std::max(1.0, CmToTwips(p.widthCm)));
    pen.setStyle(p.style == 2 ? Qt::DotLine : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

QPointF Tw(double xCm, double yCm) { return {CmToTwips(xCm), CmToTwips(yCm)}; }

bool HasThaiMarks(const QString& s)
{
    for (const QChar c : s)
        if (c.unicode() >= 0x0E31 && c.unicode() <= 0x0E4E)
            return true;
    return false;
}

// The glyphs of a face that draw Thai tone marks (0E48..0E4C and their shifted forms) and the
// lower vowels (0E38..0E3A and their low forms).
struct ThaiMarkGlyphs {
    QSet<quint32> tones, lower;
};

const ThaiMarkGlyphs& MarkGlyphsOf(const QRawFont& raw)
{
    static QHash<QString, ThaiMarkGlyphs> known;
    const QString key = raw.familyName() + QLatin1Char('|') + raw.styleName();
    auto it = known.find(key);
    if (it != known.end())
        return *it;
    ThaiMarkGlyphs g;
    QString tones, lower;
    for (char16_t u = 0x0E48; u <= 0x0E4C; ++u)
        tones += QChar(u);
    for (char16_t u = 0xF705; u <= 0xF70E; ++u)
        tones += QChar(u);
    for (char16_t u = 0xF713; u <= 0xF717; ++u)
        tones += QChar(u);
    for (char16_t u = 0x0E38; u <= 0x0E3A; ++u)
        lower += QChar(u);
    for (char16_t u = 0xF718; u <= 0xF71A; ++u)
        lower += QChar(u);
    for (quint32 id : raw.glyphIndexesForString(tones))
        if (id != 0)
            g.tones.insert(id);
    for (quint32 id : raw.glyphIndexesForString(lower))
        if (id != 0)
            g.lower.insert(id);
    return *known.insert(key, g);
}

// A line of text shaped into glyph runs, its top at 0. Thai text: where the face's shaping puts a
// tone mark before the lower vowel of the same consonant (the reverse of the order they are typed
// in), the two are drawn in typed order at the same places, so that a PDF's text reads back as the
// text drawn. The picture is the same.
struct ShapedLine {
    QList<QGlyphRun> runs;
    double ascent = 0;
    bool valid = false;
};

ShapedLine Shape(const QString& text, const QFont& font)
{
    ShapedLine out;
    QTextLayout layout(text, font);
    layout.setCacheEnabled(false);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setNumColumns(int(text.size()));
    layout.endLayout();
    if (!line.isValid())
        return out;
    out.valid = true;
    out.ascent = line.ascent();
    const bool thai = HasThaiMarks(text);
    for (QGlyphRun run : layout.glyphRuns()) {
        if (thai) {
            QVector<quint32> ids = run.glyphIndexes();
            QVector<QPointF> pos = run.positions();
            const ThaiMarkGlyphs& marks = MarkGlyphsOf(run.rawFont());
            for (int i = 0; i + 1 < ids.size(); ++i)
                if (marks.tones.contains(ids[i]) && marks.lower.contains(ids[i + 1])) {
                    std::swap(ids[i], ids[i + 1]);
                    std::swap(pos[i], pos[i + 1]);
                    ++i;
                }
            run.setGlyphIndexes(ids);
            run.setPositions(pos);
        }
        out.runs << run;
    }
    return out;
}

}  // namespace

struct GlyphCache::Line : ShapedLine {};

struct GlyphCache::Store {
    struct Key {
        QString text;
        PageFontSpec font;
        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& k, size_t seed = 0) { return qHashMulti(seed, k.text, k.font); }
    };
    QHash<Key, GlyphCache::Line> lines;
};

GlyphCache::GlyphCache() : mStore(std::make_unique<Store>()) {}
GlyphCache::~GlyphCache() = default;

const GlyphCache::Line& GlyphCache::line(const QString& text, const PageFontSpec& spec, const QFont& font)
{
    // Enough for the distinct texts of a long document; a longer one starts again.
    constexpr qsizetype kLimit = 100000;
    Store::Key key{text, spec};
    auto it = mStore->lines.constFind(key);
    if (it != mStore->lines.constEnd())
        return *it;
    if (mStore->lines.size() >= kLimit)
        mStore->lines.clear();
    return *mStore->lines.insert(std::move(key), Line{Shape(text, font)});
}

namespace {

void DrawShaped(QPainter& p, const QPointF& origin, const QString& text, const ShapedLine& shaped)
{
    if (!shaped.valid) {
        p.drawText(origin, text);
        return;
    }
    const QPointF at = origin - QPointF(0, shaped.ascent);
    for (const QGlyphRun& run : shaped.runs)
        p.drawGlyphRun(at, run);
}

// One line of text with its left end and baseline at `origin`; Thai text glyph run by glyph run
// (see Shape). With a cache, every line is drawn from its kept glyphs (a tab, which the painter
// and a layout place differently, is drawn by the painter).
void DrawLine(QPainter& p, const QPointF& origin, const QString& text, const QFont& font, const PageFontSpec& spec,
              GlyphCache* cache)
{
    if (text.isEmpty())
        return;
    if (cache && !text.contains(QLatin1Char('\t'))) {
        DrawShaped(p, origin, text, cache->line(text, spec, font));
        return;
    }
    if (!HasThaiMarks(text)) {
        p.drawText(origin, text);
        return;
    }
    DrawShaped(p, origin, text, Shape(text, font));
}

void DrawText(QPainter& p, const TextOp& op, GlyphCache* cache)
{
    p.setFont(PageFonts::resolve(op.font));
    p.setPen(Qt::black);
    if (op.angle == 0) {
        DrawLine(p, QPointF(CmToTwips(op.drawXCm), CmToTwips(op.yCm) + op.ascentTwips), op.text, p.font(), op.font,
                 cache);
        return;
    }
    p.save();
    p.translate(Tw(op.xCm, op.yCm));
    p.rotate(-op.angle / 10.0);
    DrawLine(p, QPointF(0, op.ascentTwips), op.text, p.font(), op.font, cache);
    p.restore();
}

void DrawBox(QPainter& p, const TextBoxOp& op, GlyphCache* cache)
{
    const BoxLayout& l = *op.layout;
    const QStringList& lines = l.lines();
    if (lines.isEmpty())
        return;
    p.setFont(PageFonts::resolve(op.font));
    p.setPen(Qt::black);
    const QVector<QPointF> pos = BoxLinePositions(op);
    p.save();
    p.translate(Tw(op.leftCm, op.topCm));
    if (op.angle != 0)
        p.rotate(-op.angle / 10.0);
    for (int i = 0; i < lines.size(); ++i)
        DrawLine(p, QPointF(pos[i].x(), pos[i].y() + l.ascent()), lines[i], p.font(), op.font, cache);
    p.restore();
}

void DrawPicture(QPainter& p, const PictureOp& op)
{
    const QRectF target(Tw(op.leftCm, op.topCm), Tw(op.leftCm + op.widthCm, op.topCm + op.heightCm));
    const PagePicture& pic = op.picture;
    if (pic.kind() == PagePicture::Kind::Image) {
        p.drawImage(target, pic.image());
    } else if (pic.kind() == PagePicture::Kind::Modules && pic.naturalWidthPx() > 0 && pic.naturalHeightPx() > 0) {
        p.fillRect(target, Qt::white);
        const double sx = target.width() / pic.naturalWidthPx();
        const double sy = target.height() / pic.naturalHeightPx();
        for (const QRectF& m : pic.modules())
            p.fillRect(QRectF(target.left() + m.x() * sx, target.top() + m.y() * sy, m.width() * sx, m.height() * sy),
                       Qt::black);
    }
}

void RenderOps(const Page& page, QPainter& painter, GlyphCache* cache)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PageOp& any : page.ops) {
        if (const auto* t = std::get_if<TextOp>(&any)) {
            DrawText(painter, *t, cache);
        } else if (const auto* b = std::get_if<TextBoxOp>(&any)) {
            DrawBox(painter, *b, cache);
        } else if (const auto* l = std::get_if<LineOp>(&any)) {
            painter.setPen(PenOf(l->pen));
            painter.drawLine(Tw(l->x1Cm, l->y1Cm), Tw(l->x2Cm, l->y2Cm));
        } else if (const auto* r = std::get_if<RectOp>(&any)) {
            const QRectF rect = QRectF(Tw(r->x1Cm, r->y1Cm), Tw(r->x2Cm, r->y2Cm)).normalized();
            if (r->fill.style == 0)
                painter.fillRect(rect, r->fill.color());
            painter.setPen(PenOf(r->pen));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
        } else if (const auto* pic = std::get_if<PictureOp>(&any)) {
            DrawPicture(painter, *pic);
        }
    }
}

}  // namespace

void renderPage(const Page& page, QPainter& painter) { RenderOps(page, painter, nullptr); }

void renderPage(const Page& page, QPainter& painter, GlyphCache& glyphs) { RenderOps(page, painter, &glyphs); }

QImage renderImage(const PageDocument& doc, int page, double dpi)
{
    if (page < 1 || page > doc.pageCount())
        throw Error(err::SubscriptOutOfRange, QStringLiteral("No page %1").arg(page));
    const Page& pg = doc.pages[page - 1];
    const double scale = dpi / 1440.0;
    QImage img(qMax(1, qRound(CmToTwips(pg.widthCm) * scale)), qMax(1, qRound(CmToTwips(pg.heightCm) * scale)),
               QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(scale, scale);
    renderPage(pg, p);
    return img;
}

void savePng(const PageDocument& doc, int page, const QString& path, double dpi)
{
    const QImage img = renderImage(doc, page, dpi);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || !img.save(&f, "PNG") || !f.commit())
        throw Error(err::PermissionDenied, QStringLiteral("Cannot write %1").arg(path));
}

}  // namespace platform
