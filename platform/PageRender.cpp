#include "platform/PageRender.h"

#include "platform/Error.h"
#include "platform/PageLength.h"

#include <QCoreApplication>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QSaveFile>
#include <QSet>
#include <QTextLayout>
#include <QThread>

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
    // For a PDF: each run's words that its glyphs do not spell one to one, and the outlines drawn
    // in place of glyphs taken out of the runs.
    QList<PdfTextMap::Run> records;  // what each run stands for in the text layer
    QList<bool> inkless;
    QPainterPath outlines;
};

bool HasThai(const QString& s)
{
    for (const QChar c : s)
        if (c.unicode() >= 0x0E00 && c.unicode() <= 0x0E7F)
            return true;
    return false;
}

// A line's glyph runs cut for a PDF's text layer. Extractors read a run's glyphs in the order drawn
// and put a blank wherever a glyph starts further on than the previous one ended; a text map names
// each glyph by one character. Two glyphs of Thai break that:
// - sara am is shaped into a nikhahit (moved before the marks above its consonant) and a sara aa;
// - a mark placed left of its consonant's end (the shifted forms after a tall consonant) ends
//   before the next glyph starts, by more than a blank's width.
// Both are drawn as outlines in their places, and the text stands in glyphs drawn without ink
// where the extractor's pen is: the face's sara am in place of the sara aa, the mark at the start
// of the next glyph. The runs come out cut into pieces, with or without ink, in reading order.
struct PdfPieces {
    QList<QGlyphRun> runs;
    QList<bool> inkless;
    QList<PdfTextMap::Run> records;
    QPainterPath outlines;
};

PdfPieces CutForPdf(const QString& text, const QList<QGlyphRun>& runs)
{
    PdfPieces out;
    // Per piece: the glyphs, and for the spans the glyphs' place in the line's text glyphs.
    QVector<int> firstTextGlyph;
    QVector<quint32> textGlyphs;  // every text glyph of the line, in order
    quint32 blank = 0;
    for (const QGlyphRun& run : runs) {
        const QRawFont raw = run.rawFont();
        const double em = raw.pixelSize();
        const QList<quint32> nikhahit = raw.glyphIndexesForString(QStringLiteral(u"\u0E4D\uF711"));
        const quint32 aa = raw.glyphIndexesForString(QStringLiteral(u"\u0E32")).value(0);
        const quint32 am = raw.glyphIndexesForString(QStringLiteral(u"\u0E33")).value(0);
        if (blank == 0)
            blank = raw.glyphIndexesForString(QStringLiteral(" ")).value(0);
        const QVector<quint32> ids = run.glyphIndexes();
        const QVector<QPointF> pos = run.positions();
        const QVector<QPointF> adv = raw.advancesForGlyphIndexes(ids);
        QVector<bool> outline(ids.size(), false);
        QVector<QPointF> textAt(ids.size());  // where a glyph drawn as outline is read, inkless
        QVector<quint32> textId(ids.size());
        // Sara am: the face's own sara am where the nikhahit stands where the face puts it (on the
        // sara aa's place, unshifted: the face's sara am draws the same two there); else the
        // nikhahit and the sara aa as outlines, the face's sara am read where the sara aa was.
        QVector<quint32> drawn = ids;
        QVector<bool> dropped(ids.size(), false);
        if (am != 0 && aa != 0 && !text.contains(QChar(0x0E4D)))
            for (int i = 0; i < ids.size(); ++i) {
                if (ids[i] == 0 || !nikhahit.contains(ids[i]))
                    continue;
                for (int j = i + 1; j < ids.size() && j <= i + 3; ++j)
                    if (ids[j] == aa) {
                        if (j == i + 1 && ids[i] == nikhahit[0] && pos[i] == pos[j]) {
                            dropped[i] = true;
                            drawn[j] = am;
                        } else {
                            outline[i] = outline[j] = true;
                            textId[j] = am;
                            textAt[j] = pos[j];
                        }
                        break;
                    }
            }
        // Marks ending short of the next glyph's start.
        for (int k = 0; k < ids.size(); ++k) {
            if (outline[k] || dropped[k] || adv[k].x() != 0)
                continue;
            int next = k + 1;
            while (next < ids.size() && adv[next].x() == 0)
                ++next;
            if (next < ids.size() && pos[next].x() - pos[k].x() > 0.1 * em) {
                outline[k] = true;
                textId[k] = ids[k];
                textAt[k] = QPointF(pos[next].x(), pos[k].y());
            }
        }
        // The pieces.
        QVector<quint32> pieceIds;
        QVector<QPointF> piecePos;
        bool pieceInkless = false;
        auto flush = [&] {
            if (pieceIds.isEmpty())
                return;
            QGlyphRun piece = run;
            piece.setGlyphIndexes(pieceIds);
            piece.setPositions(piecePos);
            firstTextGlyph << int(textGlyphs.size());
            textGlyphs << pieceIds;
            out.runs << piece;
            out.inkless << pieceInkless;
            pieceIds.clear();
            piecePos.clear();
        };
        const bool cutAtBlanks = std::find(outline.begin(), outline.end(), true) != outline.end();
        auto add = [&](quint32 id, QPointF at, bool inkless) {
            if (inkless != pieceInkless || (cutAtBlanks && id == blank)
                || (cutAtBlanks && !pieceIds.isEmpty() && pieceIds.last() == blank))
                flush();
            pieceInkless = inkless;
            pieceIds << id;
            piecePos << at;
        };
        for (int i = 0; i < ids.size(); ++i) {
            if (dropped[i])
                continue;
            if (!outline[i]) {
                add(drawn[i], pos[i], false);
                continue;
            }
            out.outlines.addPath(raw.pathForGlyph(ids[i]).translated(pos[i]));
            if (textId[i] != 0)
                add(textId[i], textAt[i], true);
        }
        flush();
    }
    // The spans: the words cut at blanks when the line is one face, else the whole text at the start.
    const QStringList words = text.split(QLatin1Char(' '));
    QVector<std::pair<int, int>> cut;  // first text glyph, count
    int first = 0;
    for (int i = 0; i <= textGlyphs.size(); ++i)
        if (i == textGlyphs.size() || (blank != 0 && textGlyphs[i] == blank)) {
            cut.push_back({first, i - first});
            first = i + 1;
        }
    QVector<std::pair<std::pair<int, int>, QString>> wanted;  // glyphs, text
    if (runs.size() == 1 && cut.size() == words.size()) {
        for (int w = 0; w < words.size(); ++w)
            if (cut[w].second > 0 && HasThai(words[w]))
                wanted.push_back({cut[w], words[w]});
    } else {
        wanted.push_back({{0, int(textGlyphs.size())}, text});
    }
    for (int p = 0; p < out.runs.size(); ++p)
        out.records << PdfTextMap::Run{int(out.runs[p].glyphIndexes().size()), {}};
    for (const auto& [glyphs, word] : wanted) {
        QVector<int> pieces;  // the pieces the word is drawn in
        for (int p = 0; p < out.runs.size(); ++p) {
            const int from = firstTextGlyph[p], to = from + int(out.runs[p].glyphIndexes().size());
            if (std::max(from, glyphs.first) < std::min(to, glyphs.first + glyphs.second))
                pieces << p;
        }
        if (pieces.size() == 1) {
            const int from = firstTextGlyph[pieces[0]];
            out.records[pieces[0]].spans.push_back({glyphs.first - from, glyphs.second, word});
        } else if (pieces.size() > 1) {
            out.records[pieces.first()].open = true;
            out.records[pieces.first()].openText = word;
            out.records[pieces.last()].close = true;
        }
    }
    return out;
}

ShapedLine Shape(const QString& text, const QFont& font, bool forPdf = false)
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
    if (forPdf && HasThai(text)) {
        PdfPieces pieces = CutForPdf(text, out.runs);
        out.runs = pieces.runs;
        out.inkless = pieces.inkless;
        out.records = pieces.records;
        out.outlines = pieces.outlines;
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

namespace {

// The lines a thread's PDF files were drawn with, kept from one file to the next: a document's
// labels, the values repeated from one file to the next (and a file written again) are not
// shaped again. Glyph runs do not depend on the painter: the faces are sized in pixels and every
// PDF is drawn at the same resolution. What a file adds beyond kKeep lines is not kept.
constexpr qsizetype kKeep = 20000;

std::shared_ptr<GlyphCache::Store> KeptStore()
{
    thread_local std::shared_ptr<GlyphCache::Store> kept = [] {
        auto store = std::make_shared<GlyphCache::Store>();
        // The glyph runs hold the toolkit's font engines: they go before the application does.
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
            qAddPostRoutine([] { KeptStore()->lines.clear(); });
        return store;
    }();
    return kept;
}

}  // namespace

void ForgetKeptLines() { KeptStore()->lines.clear(); }

GlyphCache::GlyphCache(bool forPdf) : mForPdf(forPdf), mStore(forPdf ? KeptStore() : std::make_shared<Store>()) {}

GlyphCache::~GlyphCache()
{
    if (mForPdf && mStore->lines.size() > kKeep)
        mStore->lines.clear();
}

const GlyphCache::Line& GlyphCache::line(const QString& text, const PageFontSpec& spec, const QFont& font)
{
    // Enough for the distinct texts of several pages and the texts every page repeats; a longer
    // run of distinct texts starts again (a long document's memory stays bounded).
    constexpr qsizetype kLimit = 20000;
    Store::Key key{text, spec};
    auto it = mStore->lines.constFind(key);
    if (it != mStore->lines.constEnd())
        return *it;
    if (mStore->lines.size() >= kLimit)
        mStore->lines.clear();
    return *mStore->lines.insert(std::move(key), Line{Shape(text, font, mForPdf)});
}

namespace {

void DrawShaped(QPainter& p, const QPointF& origin, const QString& text, const ShapedLine& shaped,
                QVector<PdfTextMap::Run>* record = nullptr)
{
    if (!shaped.valid) {
        p.drawText(origin, text);
        if (record)
            record->push_back({});
        return;
    }
    const QPointF at = origin - QPointF(0, shaped.ascent);
    for (int i = 0; i < shaped.runs.size(); ++i) {
        const QGlyphRun& run = shaped.runs[i];
        if (run.glyphIndexes().isEmpty())
            continue;
        if (shaped.inkless.value(i)) {
            const QPen pen = p.pen();
            p.setPen(Qt::transparent);
            p.drawGlyphRun(at, run);
            p.setPen(pen);
        } else {
            p.drawGlyphRun(at, run);
        }
        if (record)
            record->push_back(i < shaped.records.size() ? shaped.records[i]
                                                        : PdfTextMap::Run{int(run.glyphIndexes().size()), {}});
    }
    if (!shaped.outlines.isEmpty())
        p.fillPath(shaped.outlines.translated(at), p.pen().brush());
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
        DrawShaped(p, origin, text, cache->line(text, spec, font), cache->record());
        return;
    }
    if (cache && cache->record())
        cache->record()->push_back({});  // the painter's runs, not known here
    if (!HasThaiMarks(text)) {
        p.drawText(origin, text);
        return;
    }
    DrawShaped(p, origin, text, Shape(text, font));
}

// What the painter was last given, so that a page's many texts and rules do not give it again:
// each font or pen the painter is given is built anew and, in a PDF, written into the page's
// content again.
struct PainterState {
    QPainter& p;
    bool hasFont = false;
    PageFontSpec font;
    bool hasPen = false;
    PagePen pen;

    void setFont(const PageFontSpec& spec)
    {
        if (hasFont && spec == font)
            return;
        p.setFont(PageFonts::resolve(spec));
        font = spec;
        hasFont = true;
    }
    void setPen(const PagePen& pagePen)
    {
        if (hasPen && pagePen.widthCm == pen.widthCm && pagePen.style == pen.style)
            return;
        p.setPen(PenOf(pagePen));
        pen = pagePen;
        hasPen = true;
    }
    // Text is drawn in the pen's colour: any pen of the page's rules (black) draws it.
    void setTextPen()
    {
        if (hasPen)
            return;
        p.setPen(Qt::black);
    }
};

void DrawText(PainterState& s, const TextOp& op, GlyphCache* cache)
{
    QPainter& p = s.p;
    s.setFont(op.font);
    s.setTextPen();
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

void DrawBox(PainterState& s, const TextBoxOp& op, GlyphCache* cache)
{
    QPainter& p = s.p;
    const BoxLayout& l = *op.layout;
    const QStringList& lines = l.lines();
    if (lines.isEmpty())
        return;
    s.setFont(op.font);
    s.setTextPen();
    const QVector<QPointF> pos = BoxLinePositions(op);
    if (op.angle == 0) {
        // Placed by adding the box's corner: the painter's state stays as it is.
        const QPointF corner = Tw(op.leftCm, op.topCm);
        for (int i = 0; i < lines.size(); ++i)
            DrawLine(p, corner + QPointF(pos[i].x(), pos[i].y() + l.ascent()), lines[i], p.font(), op.font, cache);
        return;
    }
    p.save();
    p.translate(Tw(op.leftCm, op.topCm));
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
    PainterState state{painter};
    const QVector<PageOp> ops = OpsOf(page);
    for (const PageOp& any : ops) {
        if (const auto* t = std::get_if<TextOp>(&any)) {
            DrawText(state, *t, cache);
        } else if (const auto* b = std::get_if<TextBoxOp>(&any)) {
            DrawBox(state, *b, cache);
        } else if (const auto* l = std::get_if<LineOp>(&any)) {
            state.setPen(l->pen);
            painter.drawLine(Tw(l->x1Cm, l->y1Cm), Tw(l->x2Cm, l->y2Cm));
        } else if (const auto* r = std::get_if<RectOp>(&any)) {
            const QRectF rect = QRectF(Tw(r->x1Cm, r->y1Cm), Tw(r->x2Cm, r->y2Cm)).normalized();
            if (r->fill.style == 0)
                painter.fillRect(rect, r->fill.color());
            state.setPen(r->pen);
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
