// Closed pages kept small: a packed page unpacks to exactly the operations it was packed from and
// draws the same, and a canvas that keeps its pages small holds far less than their drawing.
#include "platform/PageCanvas.h"
#include "platform/PagePack.h"
#include "platform/PageRender.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using namespace platform;

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every field of two operations, the text boxes' layouts by what they are laid out from and the
// lines they make.
void ExpectSame(const PageOp& a, const PageOp& b, int i)
{
    SCOPED_TRACE(testing::Message() << "operation " << i);
    ASSERT_EQ(a.index(), b.index());
    auto num = [](double x, double y) { EXPECT_TRUE(SameBits(x, y)) << x << " against " << y; };
    // A line's or a rectangle's corners and pen.
    auto corners = [&](const auto& p, const auto& q) {
        for (auto [x, y] : {std::pair{p.x1Cm, q.x1Cm},
                            {p.y1Cm, q.y1Cm},
                            {p.x2Cm, q.x2Cm},
                            {p.y2Cm, q.y2Cm},
                            {p.pen.widthCm, q.pen.widthCm}})
            num(x, y);
        EXPECT_EQ(p.pen.style, q.pen.style);
    };
    if (const auto* t = std::get_if<TextOp>(&a)) {
        const auto& u = std::get<TextOp>(b);
        EXPECT_EQ(t->text, u.text);
        for (auto [x, y] : {std::pair{t->xCm, u.xCm},
                            {t->yCm, u.yCm},
                            {t->drawXCm, u.drawXCm},
                            {t->advanceTwips, u.advanceTwips},
                            {t->ascentTwips, u.ascentTwips},
                            {t->lineHeightTwips, u.lineHeightTwips}})
            num(x, y);
        EXPECT_EQ(t->font, u.font);
        EXPECT_EQ(t->alignment, u.alignment);
        EXPECT_EQ(t->angle, u.angle);
    } else if (const auto* bx = std::get_if<TextBoxOp>(&a)) {
        const auto& u = std::get<TextBoxOp>(b);
        for (auto [x, y] : {std::pair{bx->leftCm, u.leftCm},
                            {bx->topCm, u.topCm},
                            {bx->widthCm, u.widthCm},
                            {bx->heightCm, u.heightCm}})
            num(x, y);
        EXPECT_EQ(bx->wrap, u.wrap);
        EXPECT_EQ(bx->font, u.font);
        EXPECT_EQ(bx->alignment, u.alignment);
        EXPECT_EQ(bx->angle, u.angle);
        EXPECT_EQ(bx->text(), u.text());
        EXPECT_EQ(bx->layout->font(), u.layout->font());
        num(bx->layout->widthTwips(), u.layout->widthTwips());
        num(bx->layout->spacingPercent(), u.layout->spacingPercent());
        num(bx->layout->spacingTwips(), u.layout->spacingTwips());
        EXPECT_EQ(bx->layout->wraps(), u.layout->wraps());
        EXPECT_EQ(bx->layout->measurer(), u.layout->measurer());
        EXPECT_EQ(bx->layout->lines(), u.layout->lines());
        EXPECT_EQ(bx->layout->widths(), u.layout->widths());
    } else if (const auto* l = std::get_if<LineOp>(&a)) {
        corners(*l, std::get<LineOp>(b));
    } else if (const auto* r = std::get_if<RectOp>(&a)) {
        const auto& u = std::get<RectOp>(b);
        corners(*r, u);
        EXPECT_EQ(r->fill.colorBgr, u.fill.colorBgr);
        EXPECT_EQ(r->fill.style, u.fill.style);
    } else {
        const auto& p = std::get<PictureOp>(a);
        const auto& u = std::get<PictureOp>(b);
        EXPECT_EQ(p.picture.kind(), u.picture.kind());
        EXPECT_EQ(p.picture.naturalWidthPx(), u.picture.naturalWidthPx());
        for (auto [x, y] :
             {std::pair{p.leftCm, u.leftCm}, {p.topCm, u.topCm}, {p.widthCm, u.widthCm}, {p.heightCm, u.heightCm}})
            num(x, y);
    }
}

void ExpectSameOps(const QVector<PageOp>& a, const QVector<PageOp>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i)
        ExpectSame(a[i], b[i], i);
}

// A page with every kind of operation and the values that stress the packing: texts in Thai, in
// Latin-1 beyond ASCII, with a character outside the basic plane, empty; negative numbers, -0.0,
// numbers that are not round in any unit, more distinct numbers than one byte counts; states
// that change between operations.
void DrawAwkwardPage(PageCanvas& vp, int seed)
{
    vp.setFontName(QStringLiteral("Tahoma"));
    const QString texts[] = {QString::fromUtf8("ใบขนสินค้าขาออก เลขที่ ๑๒๓"),
                             QString::fromUtf8("Café ±½ naïve ÿ"),
                             QString(),
                             QStringLiteral("plain ASCII"),
                             QString::fromUtf8("𝐀 outside the plane"),
                             QString::fromUtf8("น้ำ ที่ กำ")};
    for (int i = 0; i < 300; ++i) {
        const double x = 0.3 + i * 0.0637 + seed * 1e-9, y = 1.1 + (i % 37) * 0.71;
        vp.setFontSize(7 + i % 5);
        vp.setFontBold(i % 3 == 0);
        vp.setFontStrikethru(i % 11 == 0);
        vp.setTextAlign(i % 8);
        vp.setTextAngle(i % 17 == 0 ? 900 : i % 19 == 0 ? -450 : 0);
        vp.setPenWidth(PageLength(0.01 + (i % 4) * 0.013));
        vp.setPenStyle(i % 5 == 0 ? 2 : 0);
        vp.setFillColor(i * 0x010203 % 0xFFFFFF);
        vp.setFillStyle(i % 2);
        if (i % 7 == 0)
            vp.setLineSpacing(100 + i % 50);
        else if (i % 9 == 0)
            vp.setLineSpacingLength(PageLength(TwipsToCm(200 + i)));
        const QString& t = texts[i % std::size(texts)];
        switch (i % 5) {
        case 0:
            vp.setCurrentX(PageLength(x));
            vp.setCurrentY(PageLength(y));
            vp.text(t + QString::number(i));
            break;
        case 1:
            vp.textBox(t + QStringLiteral(" wrapped into a narrow box, ") + QString::number(i), PageLength(x),
                       PageLength(y), PageLength(1.5 + i % 3), PageLength(0.8), i % 2 == 0);
            break;
        case 2: vp.line(PageLength(x), PageLength(y), PageLength(-0.0), PageLength(-x)); break;
        case 3: vp.rectangle(PageLength(x), PageLength(y), PageLength(x + 0.5), PageLength(y + 0.3)); break;
        default: vp.textBox(t, PageLength(x), PageLength(y), PageLength(4), PageLength(0.5)); break;
        }
    }
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    vp.picture(PagePicture::fromImage(image), PageLength(2), PageLength(25), PageLength(2), PageLength(1));
}

// A page as a list report draws it: rows of values in columns between rules.
void DrawTablePage(PageCanvas& vp, int page)
{
    vp.setFontName(QStringLiteral("Tahoma"));
    vp.setFontSize(8);
    const double columns[] = {1.0, 2.2, 5.1, 8.4, 10.9, 13.3, 15.8, 18.0};
    for (int row = 0; row < 26; ++row) {
        const double y = 3.0 + row * 0.9;
        for (int c = 0; c < 7; ++c)
            vp.textBox(QStringLiteral("R%1C%2V%3").arg(page * 26 + row).arg(c).arg(row * 7 + c), columns[c], y,
                       columns[c + 1] - columns[c], 0.8);
        vp.line(1.0, y + 0.85, 19.5, y + 0.85);
    }
}

QVector<PageOp> OneAwkwardPage(int seed)
{
    PageCanvas vp;
    vp.startDoc();
    DrawAwkwardPage(vp, seed);
    vp.endDoc();
    return vp.document().pages[0].ops;
}

TEST(PagePack, APackedPageUnpacksToTheSameOperationsAndDrawsTheSame)
{
    const QVector<PageOp> ops = OneAwkwardPage(0);
    ASSERT_GT(ops.size(), 300);
    const auto packed = PackedOps::pack(ops);
    EXPECT_EQ(packed->count(), ops.size());
    ExpectSameOps(ops, packed->unpack());
    ExpectSameOps(ops, packed->unpack());  // unpacking leaves the packed page as it is

    PageDocument whole, small;
    Page page;
    page.ops = ops;
    whole.pages << page;
    page.ops.clear();
    page.packed = packed;
    small.pages << page;
    EXPECT_EQ(renderImage(whole, 1, 72), renderImage(small, 1, 72));
}

// Numbers stand for themselves, bit for bit, whatever their count on a page.
TEST(PagePack, NumbersKeepEveryBit)
{
    QVector<PageOp> ops;
    const double awkward[] = {0.0,
                              -0.0,
                              1e-300,
                              -1e300,
                              std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::infinity(),
                              0.1 + 0.2,
                              2.54 / 1440.0};
    for (double v : awkward)
        ops.push_back(LineOp{v, -v, v * 3, v / 7, PagePen{v, 2}});
    for (int i = 0; i < 70000; ++i)  // more distinct numbers than two bytes count
        ops.push_back(RectOp{i * 0.001, -i * 0.5, 1.0 / (i + 1), std::sqrt(double(i)), PagePen{}, PageFill{-i, i}});
    ExpectSameOps(ops, PackedOps::pack(ops)->unpack());
}

// A canvas that keeps its pages small: each closed page holds its operations packed and reads
// back (OpsOf) and draws as the pages of the same composition kept whole; a list's page, a
// fifth or less of its operations' room.
TEST(PagePack, ACanvasThatKeepsItsPagesSmallHoldsTheSamePagesInLessRoom)
{
    auto compose = [](PageCanvas& vp) {
        vp.startDoc();
        for (int p = 0; p < 12; ++p) {
            if (p > 0)
                vp.newPage();
            if (p % 2)
                DrawTablePage(vp, p);
            else
                DrawAwkwardPage(vp, p);
        }
        vp.endDoc();
    };
    PageCanvas whole, small;
    small.setKeepPagesSmall(true);
    compose(whole);
    compose(small);
    ASSERT_EQ(small.pageCount(), 12);
    qsizetype held = 0, drawn = 0;
    for (int p = 0; p < 12; ++p) {
        SCOPED_TRACE(testing::Message() << "page " << p + 1);
        const Page& w = whole.document().pages[p];
        const Page& s = small.document().pages[p];
        EXPECT_TRUE(s.ops.isEmpty());
        ASSERT_TRUE(s.packed);
        EXPECT_EQ(s.widthCm, w.widthCm);
        ExpectSameOps(w.ops, OpsOf(s));
        if (p % 2) {
            held += s.packed->bytes();
            drawn += w.ops.size() * qsizetype(sizeof(PageOp));
        }
    }
    // Operations alone, before their texts and the boxes' layouts.
    EXPECT_LT(held * 5, drawn) << held << " bytes held for " << drawn << " bytes of operations";
    for (int p : {1, 7, 12})
        EXPECT_EQ(renderImage(whole.document(), p, 60), renderImage(small.document(), p, 60)) << "page " << p;
}

}  // namespace
