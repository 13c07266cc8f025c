/*
 * Looks for places on composed pages where texts come too close to each other, leave the margin or
 * their box, cross a rule or cover a barcode. Text operations become inked boxes measured with the
 * drawn fonts, lines and rectangles become segments, both in page centimetres, and PageCollisions
 * compares them page by page. The rest describes, filters or asserts on its findings, or draws
 * small pages to run it on. Because the boxes depend on the fonts in use, the same document can
 * give other findings with other faces.
 */
#include "support/PageCollisions.h"

#include "platform/PageFonts.h"
#include "platform/PageLength.h"
#include "platform/TextMeasurer.h"
#include "support/PageOps.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QHash>
#include <QTransform>
#include <memory>

namespace testing_support {
namespace {

using platform::CmToTwips;
using platform::TwipsToCm;

// One drawn line: its inked box (cm), and for a line of a text box whether its letters pass the
// box's left or right edge, or its foot.
struct Ink {
    QString text;
    QRectF box;
    // Index of the operation on its page. The lines of one text box share it, which keeps them
    // from being compared with each other.
    int op = 0;
    bool pastBox = false;
    QRectF body;  // the part of `box` above the baseline
};

// Equality and hash must cover the same fields; the font belongs to the key because the same line
// has another box in another face or size.
struct DrawnKey {
    QString line;
    platform::PageFontSpec font;
    bool operator==(const DrawnKey&) const = default;
    friend size_t qHash(const DrawnKey& k, size_t seed = 0) { return qHashMulti(seed, k.line, k.font); }
};

// Adds the inked box of `line` whose left end and baseline stand at (x, baseline) twips in the
// operation's own frame; `frame` maps that frame to the page (twips). `box` is the text box
// (width, height in twips; a height of 0 or less grows) in that frame, or null for a point text.
void AddLine(QVector<Ink>& out, const QString& line, const platform::PageFontSpec& font, double x, double baseline,
             const QTransform& frame, int op, const QSizeF* box = nullptr, double toleranceTwips = 0,
             bool drawnMarks = false)
{
    // Blank lines leave no ink and would only add empty boxes.
    if (line.trimmed().isEmpty())
        return;
    QRectF tight;
    if (drawnMarks) {
        // the glyphs as drawn, each line measured once however often the pages are counted
        static thread_local QHash<DrawnKey, QRectF> drawn;
        // Past 50000 lines the whole cache is dropped, which bounds its memory. This comes before
        // the lookup, so the iterator below stays valid.
        if (drawn.size() > 50000)
            drawn.clear();
        DrawnKey key{line, font};
        auto it = drawn.constFind(key);
        if (it == drawn.constEnd())
            it = drawn.insert(key, platform::DrawnInkBox(line, platform::PageFonts::resolve(font)));
        tight = *it;
    } else {
        tight = platform::PageFonts::metrics(font).tightBoundingRect(line);
    }
    if (tight.isEmpty())
        return;
    // The measured box has its origin on the baseline, with the letters at negative heights: a top
    // of -200 and a baseline of 240 put the ink's top at 40.
    const QRectF local = tight.translated(x, baseline);
    bool past = false;
    // Tested before `frame` is applied, so a turned box is held against its own edges. The top is
    // not tested, and a growing box has no foot to pass.
    if (box && box->width() > 0) {
        past = local.left() < -toleranceTwips || local.right() > box->width() + toleranceTwips
               || (box->height() > 0 && local.bottom() > box->height() + toleranceTwips);
    }
    QRectF above = local;
    // Cuts off what hangs below the baseline; the minimum leaves marks that end above it
    // unchanged.
    above.setBottom(std::min(local.bottom(), baseline));
    auto toCm = [&](const QRectF& twips) {
        // mapRect gives the upright rectangle around the turned one: exact for quarter turns,
        // larger than the ink at a slant.
        const QRectF r = frame.mapRect(twips);
        return QRectF(TwipsToCm(r.left()), TwipsToCm(r.top()), TwipsToCm(r.width()), TwipsToCm(r.height()));
    };
    out.push_back({line, toCm(local), op, past, toCm(above)});
}

QVector<Ink> Inks(const platform::Page& page, double toleranceCm = 0.01, bool drawnMarks = false)
{
    QVector<Ink> out;
    const QVector<platform::PageOp> ops = platform::OpsOf(page);
    for (int i = 0; i < ops.size(); ++i) {
        const platform::PageOp& any = ops[i];
        if (const auto* t = std::get_if<platform::TextOp>(&any)) {
            const QFontMetricsF& fm = platform::PageFonts::metrics(t->font);
            QTransform frame;
            double x = 0;
            if (t->angle == 0) {
                // Re-align with the drawn face's advance when another measurer composed it.
                const double adv = fm.horizontalAdvance(t->text);
                x = CmToTwips(t->drawXCm);
                // The edge or middle the text was aligned to stays in place: composed 1000 twips
                // wide and drawn 1040 wide, a right-aligned text starts 40 further left, a centred
                // one 20.
                if (t->alignment == platform::align::Right)
                    x = CmToTwips(t->drawXCm) + t->advanceTwips - adv;
                else if (t->alignment == platform::align::Center || t->alignment == platform::align::CenterMiddle)
                    x = CmToTwips(t->drawXCm) + (t->advanceTwips - adv) / 2.0;
                frame.translate(0, CmToTwips(t->yCm));
            } else {
                // A turned text pivots on its own point, without realignment. Angles are tenths of
                // a degree, and the minus makes 900 a quarter turn counterclockwise, as Qt's
                // positive angles run clockwise on a page whose y grows downwards.
                frame.translate(CmToTwips(t->xCm), CmToTwips(t->yCm));
                frame.rotate(-t->angle / 10.0);
            }
            // yCm is the top of the line, so the ascent leads down to the baseline.
            AddLine(out, t->text, t->font, x, fm.ascent(), frame, i, nullptr, 0, drawnMarks);
        } else if (const auto* b = std::get_if<platform::TextBoxOp>(&any)) {
            const platform::BoxLayout& l = *b->layout;
            const QStringList& lines = l.lines();
            if (lines.isEmpty())
                continue;
            const QFontMetricsF& fm = platform::PageFonts::metrics(b->font);
            // Positions with the drawn face: the line breaks stay as composed; the pitch keeps
            // its ratio to the line height when another measurer composed the box.
            const double lh = fm.height();
            // A pitch of 300 over a composed line height of 250 becomes 240 when the drawn height
            // is 200. Without a composed height the lines follow each other at the drawn height.
            const double pitch = l.lineHeight() > 0 ? l.pitch() * lh / l.lineHeight() : lh;
            const double textHeight = (lines.size() - 1) * pitch + lh;
            const double w = CmToTwips(b->widthCm), h = CmToTwips(b->heightCm);
            double top = 0;
            // Text taller than the box gets a negative top and sticks out at both ends; a growing
            // box has no middle and starts at its top.
            if ((b->alignment == platform::align::LeftMiddle || b->alignment == platform::align::CenterMiddle) && h > 0)
                top = (h - textHeight) / 2.0;
            QTransform frame;
            frame.translate(CmToTwips(b->leftCm), CmToTwips(b->topCm));
            if (b->angle != 0)
                frame.rotate(-b->angle / 10.0);
            const QSizeF size(w, h);
            for (int k = 0; k < lines.size(); ++k) {
                // A line wider than the box gets a negative x when centred or right-aligned, which
                // AddLine then sees as past the left edge.
                const double lw = fm.horizontalAdvance(lines[k]);
                double x = 0;
                if (b->alignment == platform::align::Center || b->alignment == platform::align::CenterMiddle)
                    x = (w - lw) / 2.0;
                else if (b->alignment == platform::align::Right)
                    x = w - lw;
                AddLine(out, lines[k], b->font, x, top + k * pitch + fm.ascent(), frame, i, &size,
                        CmToTwips(toleranceCm), drawnMarks);
            }
        }
    }
    return out;
}

bool Overlaps(const QRectF& a, const QRectF& b, double tol)
{
    // A positive tolerance forgives that much overlap, a negative one asks for a gap: with -0.05,
    // boxes 0.03 apart still count as overlapping.
    return a.left() + tol < b.right() && b.left() + tol < a.right() && a.top() + tol < b.bottom()
           && b.top() + tol < a.bottom();
}

// Whether two texts' letters come closer than the gaps: `side` between texts beside each other
// (their letters share a band of height), `gap` otherwise.
bool TooClose(const QRectF& a, const QRectF& b, double gap, double side)
{
    // Beside each other means that the heights overlap, not merely touch; boxes stacked edge to
    // edge take `gap`.
    const bool besideEachOther = a.top() < b.bottom() && b.top() < a.bottom();
    return Overlaps(a, b, besideEachOther ? -side : -gap);
}

// Whether the segment (x1, y1)-(x2, y2) passes through the rectangle (Liang-Barsky).
bool SegmentCrosses(double x1, double y1, double x2, double y2, const QRectF& r)
{
    if (r.width() <= 0 || r.height() <= 0)
        return false;
    // t0 to t1 is the part of the segment still inside after each edge. For (0, 1)-(4, 1) and a
    // rectangle from (1, 0) to (3, 2), the left edge raises t0 to 0.25 and the right one lowers t1
    // to 0.75, so it crosses.
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - r.left(), r.right() - x1, y1 - r.top(), r.bottom() - y1};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: a segment on the edge or beyond it never enters, and dividing by
        // zero is avoided.
        if (p[i] == 0) {
            if (q[i] <= 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the segment comes in over this edge, a positive one that it goes out.
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        // Nothing is left inside; equality is a mere touch at a corner and does not count.
        if (t0 >= t1)
            return false;
    }
    return true;
}

// halfPen is half the stroke's width; the segment itself runs along the middle of the stroke.
struct Segment {
    double x1, y1, x2, y2, halfPen;
};

QVector<Segment> Rules(const platform::Page& page)
{
    QVector<Segment> out;
    const QVector<platform::PageOp> ops = platform::OpsOf(page);
    for (const platform::PageOp& any : ops) {
        if (const auto* l = std::get_if<platform::LineOp>(&any)) {
            out.push_back({l->x1Cm, l->y1Cm, l->x2Cm, l->y2Cm, l->pen.widthCm / 2});
        } else if (const auto* r = std::get_if<platform::RectOp>(&any)) {
            // A rectangle counts as its four sides only, so text standing inside a frame crosses
            // nothing.
            const double h = r->pen.widthCm / 2;
            out.push_back({r->x1Cm, r->y1Cm, r->x2Cm, r->y1Cm, h});
            out.push_back({r->x1Cm, r->y2Cm, r->x2Cm, r->y2Cm, h});
            out.push_back({r->x1Cm, r->y1Cm, r->x1Cm, r->y2Cm, h});
            out.push_back({r->x2Cm, r->y1Cm, r->x2Cm, r->y2Cm, h});
        }
    }
    return out;
}

// A level rule below the letters (its ink under their foot) that runs under them.
bool UnderRule(const Segment& s, const QRectF& ink)
{
    // The upper edge of the stroke must be at or below the ink's foot. Minimum and maximum are
    // taken because a line may be drawn from right to left.
    return std::abs(s.y1 - s.y2) < 1e-9 && s.y1 - s.halfPen >= ink.bottom() && std::min(s.x1, s.x2) < ink.right()
           && std::max(s.x1, s.x2) > ink.left();
}

QString Cm(const QRectF& r)
{
    return QStringLiteral("(%1, %2)-(%3, %4) cm")
        .arg(r.left(), 0, 'f', 2)
        .arg(r.top(), 0, 'f', 2)
        .arg(r.right(), 0, 'f', 2)
        .arg(r.bottom(), 0, 'f', 2);
}

}  // namespace

QString PageCollision::describe() const
{
    switch (kind) {
    case Kind::Overlap:
        // The texts and boxes go in with one arg call, so a percent sign in a page's text is not
        // taken for a place marker.
        return QStringLiteral("page %1: overlap \"%2\" / \"%3\" %4 / %5")
            .arg(page)
            .arg(text, other, Cm(textCm), Cm(otherCm));
    case Kind::Margin: return QStringLiteral("page %1: past the margin \"%2\" %3").arg(page).arg(text, Cm(textCm));
    case Kind::Rule:
        return QStringLiteral("page %1: crosses a rule \"%2\" %3 / rule (%4, %5)-(%6, %7) cm")
            .arg(page)
            .arg(text, Cm(textCm))
            .arg(ruleCm.x1(), 0, 'f', 2)
            .arg(ruleCm.y1(), 0, 'f', 2)
            .arg(ruleCm.x2(), 0, 'f', 2)
            .arg(ruleCm.y2(), 0, 'f', 2);
    case Kind::Box: return QStringLiteral("page %1: past its box \"%2\" %3").arg(page).arg(text, Cm(textCm));
    case Kind::Barcode: return QStringLiteral("page %1: over the barcode \"%2\"").arg(page).arg(text);
    }
    return {};
}

QVector<InkedText> InkedTexts(const platform::Page& page, bool drawnMarks)
{
    QVector<InkedText> out;
    for (const Ink& i : Inks(page, 0.01, drawnMarks))
        out.push_back({i.text, i.box, i.op});
    return out;
}

QVector<PageCollision> PageCollisions(const platform::PageDocument& doc, int page, CollisionOptions o)
{
    QVector<PageCollision> out;
    // Pages count from 1 while doc.pages counts from 0; `page` 0 takes them all.
    for (int p = 1; p <= doc.pageCount(); ++p) {
        if (page != 0 && p != page)
            continue;
        const platform::Page& pg = doc.pages[p - 1];
        const QVector<Ink> inks = Inks(pg, o.boxToleranceCm, o.drawnMarks);
        const QVector<Segment> rules = Rules(pg);
        const QRectF inside(o.marginCm, o.marginCm, pg.widthCm - 2 * o.marginCm, pg.heightCm - 2 * o.marginCm);
        QVector<QRectF> barcodes;
        const QVector<platform::PageOp> ops = platform::OpsOf(pg);
        // Only pictures made of modules count as barcodes; text over other pictures is not
        // reported.
        for (const platform::PageOp& any : ops)
            if (const auto* pic = std::get_if<platform::PictureOp>(&any))
                if (pic->picture.kind() == platform::PagePicture::Kind::Modules)
                    barcodes << QRectF(pic->leftCm, pic->topCm, pic->widthCm, pic->heightCm);

        for (int i = 0; i < inks.size(); ++i) {
            const Ink& a = inks[i];
            if (a.box.left() < inside.left() - o.toleranceCm || a.box.right() > inside.right() + o.toleranceCm
                || a.box.top() < inside.top() - o.toleranceCm || a.box.bottom() > inside.bottom() + o.toleranceCm)
                out.push_back({PageCollision::Kind::Margin, p, a.text, QString(), a.box});
            // Starting after i reports each pair once, under the text drawn first.
            for (int j = i + 1; j < inks.size(); ++j) {
                const Ink& b = inks[j];
                if (a.op == b.op)
                    continue;
                // The same text drawn twice in one place is one text.
                if (a.text == b.text && std::abs(a.box.left() - b.box.left()) < 0.05
                    && std::abs(a.box.top() - b.box.top()) < 0.05)
                    continue;
                if (TooClose(a.box, b.box, o.textGapCm, o.sideGapCm))
                    out.push_back({PageCollision::Kind::Overlap, p, a.text, b.text, a.box, b.box});
            }
            // A negative box tolerance turns this check off.
            if (a.pastBox && o.boxToleranceCm >= 0)
                out.push_back({PageCollision::Kind::Box, p, a.text, QString(), a.box});
            for (const Segment& s : rules) {
                // The rule's ink (half its pen on each side) and the gap of white the letters keep:
                // a wider one under their foot.
                const double grow = s.halfPen + o.ruleGapCm;
                // Without footCounts, letters that hang below the baseline may touch a rule.
                const QRectF& ink = o.footCounts ? a.box : a.body;
                // With a pen of 0.02, a rule gap of 0.02 and an under gap of 0.05, the box grows
                // by 0.03 at the other sides but by 0.06 at the foot, so a level rule 0.05 below
                // the letters is reported.
                const double under = UnderRule(s, ink) ? s.halfPen + o.underGapCm : grow;
                if (SegmentCrosses(s.x1, s.y1, s.x2, s.y2, ink.adjusted(-grow, -grow, grow, under))) {
                    out.push_back({PageCollision::Kind::Rule, p, a.text, QString(), a.box, QRectF(),
                                   QLineF(s.x1, s.y1, s.x2, s.y2)});
                    // One crossed rule is enough; a text is reported once however many it crosses.
                    break;
                }
            }
            for (const QRectF& bc : barcodes)
                if (Overlaps(a.box, bc, o.toleranceCm)) {
                    out.push_back({PageCollision::Kind::Barcode, p, a.text, QString(), a.box});
                    break;
                }
        }
    }
    return out;
}

QStringList DescribeCollisions(const QVector<PageCollision>& collisions)
{
    QStringList out;
    for (const PageCollision& c : collisions)
        out << c.describe();
    return out;
}

// Drops a finding when either of its texts contains a listed entry, so a short entry can hide more
// than the one meant; an empty one would hide them all.
QVector<PageCollision> CollisionsExcept(const QVector<PageCollision>& collisions, const QStringList& listed)
{
    QVector<PageCollision> out;
    for (const PageCollision& c : collisions) {
        bool named = false;
        for (const QString& l : listed)
            if (c.text.contains(l) || (!c.other.isEmpty() && c.other.contains(l))) {
                named = true;
                break;
            }
        if (!named)
            out << c;
    }
    return out;
}

void ExpectCleanPagesWithSmoke(const platform::PageDocument& doc, const QString& name, CollisionOptions options,
                               int pictures)
{
    // Ends the function when there are no pages, as the loop below would otherwise pass without
    // checking anything.
    ASSERT_GE(doc.pages.size(), 1);
    const int pages = int(doc.pages.size());
    for (int p = 1; p <= pages; ++p) {
        SCOPED_TRACE(p);
        const auto found = PageCollisions(doc, p, options);
        EXPECT_TRUE(found.isEmpty()) << qPrintable(DescribeCollisions(found).join(u'\n'));
        // With `pictures` 2 and ten pages, pages 1, 2 and 10 are drawn to a picture and the others
        // only checked for ink; 0 or less draws each page.
        if (pictures <= 0 || p <= pictures || p == pages)
            EXPECT_TRUE(SmokePng(doc, p, name));
        else
            EXPECT_TRUE(PageInked(doc, p)) << "a blank page";
    }
}

void TextAt(platform::PageCanvas& vp, const QString& s, double x, double y)
{
    // The position is part of the canvas's state, so it has to be set before the text is drawn.
    vp.setCurrentX(platform::PageLength(x));
    vp.setCurrentY(platform::PageLength(y));
    vp.text(s);
}

void RuleAt(platform::PageCanvas& vp, double x1, double y1, double x2, double y2)
{
    vp.line(platform::PageLength(x1), platform::PageLength(y1), platform::PageLength(x2), platform::PageLength(y2));
}

platform::PageDocument DrawPlanted(const PlantedCase& c, const QString& face, double points)
{
    platform::PageCanvas vp;  // the drawn faces
    // Face and size are set ahead of the drawing so that the planted texts take them, unless the
    // case sets its own.
    vp.setFontName(face);
    vp.setFontSize(points);
    vp.startDoc();
    c.draw(vp);
    return vp.takeDocument();
}

QVector<PageCollision::Kind> CollisionKinds(const platform::PageDocument& doc, CollisionOptions options)
{
    // The kinds come page by page and text by text, within a text as margin, overlaps, box, rule,
    // barcode. A test that compares the whole list depends on that order.
    QVector<PageCollision::Kind> kinds;
    for (const PageCollision& col : PageCollisions(doc, 0, options))
        kinds << col.kind;
    return kinds;
}

}  // namespace testing_support
