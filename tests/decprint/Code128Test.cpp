/*
 * Checks the Code 128 encoder from its symbol table to the picture made for a page. Text becomes
 * symbol values, the values become a string of bar and space widths, and the painter turns that
 * string into rectangles. Decode and Modules go the other way, so that widths can be compared with
 * values and totals worked out by hand. They rest on the symbol table, which the first test checks
 * for size, module counts and uniqueness.
 */
#include "decprint/clsCode128.h"

#include <gtest/gtest.h>

#include <QSet>

using decprint::clsCode128;
using decprint::Code128Surface;

namespace {

// Reads a width string back into symbol values with the table, independently of the encoder.
QVector<int> Decode(const clsCode128& c, const QString& widths)
{
    QVector<int> values;
    qsizetype pos = 0;
    while (pos < widths.size()) {
        // Symbols take six digits and the stop symbol seven, so exactly seven digits left means
        // the stop. Empty text gives 6 + 6 + 7 = 19 digits: start, check and stop.
        const bool stop = widths.size() - pos == 7;
        const QString group = widths.mid(pos, stop ? 7 : 6);
        // A group that is not in the table stays -1, which no expected list holds, so the
        // comparison fails instead of skipping it.
        int found = -1;
        for (int v = 0; v < c.symbols().size(); ++v)
            if (c.symbols()[v].Widths == group)
                found = v;
        values << found;
        pos += group.size();
    }
    return values;
}

int Modules(const QString& widths)
{
    int n = 0;
    // Each digit is the width of one bar or space, so 212222 adds up to 11 modules.
    for (QChar ch : widths)
        n += ch.digitValue();
    return n;
}

}  // namespace

TEST(Code128Test, SymbolTableFollowsTheStandard)
{
    const clsCode128 c;
    ASSERT_EQ(c.symbols().size(), 107);
    QSet<QString> seen;
    for (int v = 0; v < 107; ++v) {
        const QString& w = c.symbols()[v].Widths;
        ASSERT_EQ(w.size(), v == 106 ? 7 : 6) << v;
        EXPECT_EQ(Modules(w), v == 106 ? 13 : 11) << v;
        // bars (odd positions from 1) hold an even number of modules
        int bars = 0;
        for (qsizetype i = 0; i < w.size(); i += 2)
            bars += w[i].digitValue();
        EXPECT_EQ(bars % 2, 0) << v;
        seen.insert(w);
    }
    // No two symbols share a pattern; otherwise Decode could return the wrong value for a right
    // string.
    EXPECT_EQ(seen.size(), 107);
    EXPECT_EQ(c.symbols()[0].Widths, u"212222");
    EXPECT_EQ(c.symbols()[104].Widths, u"211214");
    EXPECT_EQ(c.symbols()[106].Widths, u"2331112");
    // In set B the value is the character code less 32, so A (65) is 33. In set A the control
    // characters follow from 64, so a tab (9) is 73.
    EXPECT_EQ(c.symbols()[33].SetB, u"A");
    EXPECT_EQ(c.symbols()[73].SetA, QString(QChar(9)));
    EXPECT_EQ(c.symbols()[95].SetB, QString(QChar(127)));
    EXPECT_EQ(c.symbols()[7].SetC, u"07");
    EXPECT_EQ(c.symbols()[100].SetA, u"CODE B");
    EXPECT_EQ(c.symbols()[100].SetB, u"FNC 4");
    EXPECT_EQ(c.symbols()[101].SetB, u"CODE A");
}

TEST(Code128Test, EncodesStartSwitchesAndCheckSymbol)
{
    const QString thai = QString(QChar(0x0E01));
    struct Case {
        QString text;
        QVector<int> values;
    };
    // Start C (105) is used when the text begins with a digit pair in these cases, start B (104)
    // otherwise. Inside a text, four digits switch to set C (99), while the two of AB12CD stay in
    // set B. An odd last digit goes back to set B (100), and a tab switches to set A (101). A Thai
    // letter is dropped, so 12, the letter and 3 encode as 123 does.
    const Case cases[] = {
        {QString(), {104, 1, 106}},
        {u"12"_qs, {105, 12, 14, 106}},
        {u"123"_qs, {105, 12, 100, 19, 65, 106}},
        {u"A12345"_qs, {104, 33, 99, 12, 34, 100, 21, 0, 106}},
        {u"1234567"_qs, {105, 12, 34, 56, 100, 23, 44, 106}},
        {u"A1234B"_qs, {104, 33, 99, 12, 34, 100, 34, 78, 106}},
        {u"AB12CD"_qs, {104, 33, 34, 17, 18, 35, 36, 101, 106}},
        {u"a\tb"_qs, {104, 65, 101, 73, 100, 66, 84, 106}},
        {u"Hello"_qs, {104, 40, 69, 76, 76, 79, 76, 106}},
        {u"12"_qs + thai + u"3"_qs, {105, 12, 100, 19, 65, 106}},
        {u"AB"_qs + thai + u"C"_qs, {104, 33, 34, 35, 1, 106}},
    };
    const clsCode128 c;
    for (const Case& k : cases) {
        const QVector<int> values = c.Code128_Values(k.text);
        EXPECT_EQ(values, k.values) << k.text.toStdString();
        const QString widths = c.Code128_Str(k.text);
        EXPECT_EQ(Decode(c, widths), k.values) << k.text.toStdString();
        EXPECT_EQ(Modules(widths), 11 * (values.size() - 1) + 13);
        // check symbol: (start + sum of position x value) mod 103
        long long sum = values[0];
        // The start symbol counts once and the others by position; check and stop are left out.
        // For 123: 105 + 1 x 12 + 2 x 100 + 3 x 19 = 374, and 374 mod 103 is 65.
        for (int i = 1; i < values.size() - 2; ++i)
            sum += static_cast<long long>(i) * values[i];
        EXPECT_EQ(values[values.size() - 2], sum % 103) << k.text.toStdString();
    }
}

TEST(Code128Test, SameResultOnEveryCallAndWidth)
{
    const clsCode128 c;
    const QString first = c.Code128_Str(u"A0000123456"_qs);
    // Other texts are encoded in between, so a result that depended on an earlier call would show.
    for (int i = 0; i < 3; ++i)
        c.Code128_Str(u"xyz"_qs);
    EXPECT_EQ(c.Code128_Str(u"A0000123456"_qs), first);
    EXPECT_EQ(clsCode128().Code128_Str(u"A0000123456"_qs), first);
    // Empty text has 11 + 11 + 13 = 35 modules, and a margin of 14 on either side makes 63,
    // doubled at two pixels a module. The lead bar is not counted here. A module width of 0 gives
    // 0, unlike in the painter, which takes it as 1.
    EXPECT_EQ(c.Code128_GetWidth(QString(), 2), 126);
    EXPECT_EQ(c.Code128_GetWidth(u"A12345"_qs, 0), 0);
    EXPECT_EQ(c.Code128_GetWidth(QString()), 63);
}

TEST(Code128Test, PainterPlacesBarsAfterMarginAndLead)
{
    const clsCode128 c;
    const QString text = u"0501234567"_qs;
    const QString widths = c.Code128_Str(text);
    // A wide surface keeps the lead bar: 14 modules of margin, bar, space, then the symbols.
    Code128Surface wide;
    wide.widthPx = 1000;
    wide.heightPx = 20;
    // The 30 are a margin of 14, the lead bar, its space and a closing margin of 14.
    EXPECT_EQ(c.Code128_Print(text, wide, 1, false), Modules(widths) + 30);
    ASSERT_FALSE(wide.bars.isEmpty());
    EXPECT_EQ(wide.bars[0], QRectF(14, 0, 1, 20));
    double x = 16;
    int bar = 1;
    for (qsizetype i = 0; i < widths.size(); ++i) {
        const int w = widths[i].digitValue();
        // Widths at even places are bars and those at odd places spaces; x moves on for both, but
        // just the bars are held.
        if (i % 2 == 0) {
            ASSERT_LT(bar, wide.bars.size());
            EXPECT_EQ(wide.bars[bar], QRectF(x, 0, w, 20)) << i;
            ++bar;
        }
        x += w;
    }
    EXPECT_EQ(bar, wide.bars.size());
    EXPECT_EQ(wide.widthPx, 1000);  // never narrowed

    // Two pixels a module doubles everything; 0 and negative act as 1.
    Code128Surface two;
    two.widthPx = 2000;
    EXPECT_EQ(c.Code128_Print(text, two, 2, false), 2 * (Modules(widths) + 30));
    ASSERT_EQ(two.bars.size(), wide.bars.size());
    for (int i = 0; i < two.bars.size(); ++i)
        EXPECT_EQ(two.bars[i], QRectF(wide.bars[i].x() * 2, 0, wide.bars[i].width() * 2, 32));
    for (int bw : {0, -3}) {
        Code128Surface s;
        s.widthPx = 1000;
        s.heightPx = 20;
        EXPECT_EQ(c.Code128_Print(text, s, bw, false), Modules(widths) + 30);
        EXPECT_EQ(s.bars, wide.bars);
    }
}

TEST(Code128Test, PainterClipsToTheSurfaceOrWidensIt)
{
    const clsCode128 c;
    EXPECT_EQ(
        [&] {
            Code128Surface s;
            s.widthPx = 1000;
            return c.Code128_Print(QString(), s);
        }(),
        65);

    // Without widening bars past the width are lost (and clipped at the edge); the result counts them.
    Code128Surface narrow;
    narrow.widthPx = 20;
    EXPECT_EQ(c.Code128_Print(QString(), narrow, 1, false), 65);
    EXPECT_EQ(narrow.widthPx, 20);
    for (const QRectF& r : narrow.bars)
        EXPECT_LE(r.right(), 20);
    EXPECT_EQ(narrow.bars.last(), QRectF(19, 0, 1, 32));  // start B: bar 16-18, space, bar 19-20

    // Widening from one pixel: the lead bar is not held, every bar of the code is.
    Code128Surface grow;
    grow.widthPx = 1;
    EXPECT_EQ(c.Code128_Print(u"AB"_qs, grow, 1, true), grow.widthPx);
    EXPECT_EQ(grow.bars.first().x(), 16);
    const QString widths = c.Code128_Str(u"AB"_qs);
    // The width string has an odd number of digits and both begins and ends with a bar. AB gives
    // 31 digits and so 16 bars.
    EXPECT_EQ(grow.bars.size(), (widths.size() + 1) / 2);
    EXPECT_EQ(grow.bars.last().right(), 16 + Modules(widths));
    EXPECT_EQ(grow.widthPx, 16 + Modules(widths) + 14);
}

TEST(Code128Test, BarcodePictureCarriesTheBarPattern)
{
    const platform::PagePicture p = clsCode128::BarcodePicture(u"A0000123456"_qs);
    ASSERT_EQ(p.kind(), platform::PagePicture::Kind::Modules);
    EXPECT_EQ(p.codeKind(), u"Code128");
    EXPECT_EQ(p.encodedText(), u"A0000123456");
    const QString widths = clsCode128().Code128_Str(u"A0000123456"_qs);
    EXPECT_EQ(p.naturalWidthPx(), Modules(widths) + 30);
    EXPECT_EQ(p.naturalHeightPx(), 32);
    // The picture begins with the code's own first bar at 16, with no lead bar at 14, although its
    // width still counts the 30 extra modules.
    EXPECT_EQ(p.modules().first(), QRectF(16, 0, widths[0].digitValue(), 32));
    for (const QRectF& r : p.modules())
        EXPECT_LE(r.right(), p.naturalWidthPx() - 14);

    EXPECT_EQ(clsCode128::BarcodePicture(u"12"_qs, 48).naturalHeightPx(), 48);
    // The encoder drops characters it cannot encode, but the picture is null for such a text, so
    // that no barcode stands for a shortened one. Character 127 is in set B and is accepted.
    EXPECT_TRUE(clsCode128::BarcodePicture(u"A"_qs + QChar(0x0E01)).isNull());
    EXPECT_TRUE(clsCode128::BarcodePicture(u"\u00e9"_qs).isNull());
    EXPECT_FALSE(clsCode128::BarcodePicture(QString(QChar(127))).isNull());
}
