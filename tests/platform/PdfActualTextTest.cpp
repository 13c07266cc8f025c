// The text of a page's words written into its content stream: spans around the glyphs of each
// word, runs matched to the text objects in order, and a stream left as it is from the first run
// that does not match.
#include "platform/PdfTextMap.h"

#include <gtest/gtest.h>

using namespace platform;
using PdfTextMap::Run;

namespace {

// A text object as the PDF engine writes one glyph run: one glyph per line.
QByteArray TextObject(int glyphs)
{
    QByteArray s = "q\n1 0 0 1 0 0 cm\nBT\n/F7 12 Tf 1 0 0 -1 0 0 Tm\n";
    for (int i = 0; i < glyphs; ++i)
        s += QByteArray::number(i * 5) + " 0 Td <00" + QByteArray::number(10 + i) + "> Tj\n";
    return s + "ET\nQ\n";
}

const QByteArray kNam = "/Span<</ActualText<FEFF0E190E490E33>>>BDC\n";  // น้ำ

struct Case {
    const char* name;
    QByteArray content;
    QVector<Run> runs;
    QByteArray expected;
};

TEST(PdfActualText, SpansGoAroundTheirGlyphsInDrawingOrder)
{
    const QByteArray a = TextObject(3), b = TextObject(2);
    const QByteArray head = "q\n1 0 0 1 0 0 cm\nBT\n/F7 12 Tf 1 0 0 -1 0 0 Tm\n";
    const Case cases[] = {
        {"no span: unchanged", a + b, {{3, {}}, {2, {}}}, a + b},
        {"a word of the second run",
         a + b,
         {{3, {}}, {2, {{0, 2, u"น้ำ"_qs}}}},
         a + head + kNam + "0 0 Td <0010> Tj\n5 0 Td <0011> Tj\nEMC\nET\nQ\n"},
        {"the middle glyph of a run",
         a,
         {{3, {{1, 1, u"น้ำ"_qs}}}},
         head + "0 0 Td <0010> Tj\n" + kNam + "5 0 Td <0011> Tj\nEMC\n10 0 Td <0012> Tj\nET\nQ\n"},
        {"an empty text",
         b,
         {{2, {{0, 2, QString()}}}},
         head + "/Span<</ActualText<FEFF>>>BDC\n0 0 Td <0010> Tj\n5 0 Td <0011> Tj\nEMC\nET\nQ\n"},
        {"a word over two runs: from the first one's BT to the last one's ET",
         b + b,
         {{2, {}, true, u"น้ำ"_qs}, {2, {}, false, {}, true}},
         QByteArray("q\n1 0 0 1 0 0 cm\n") + kNam + b.mid(b.indexOf("BT\n"), b.indexOf("ET\n") + 3 - b.indexOf("BT\n"))
             + "Q\n" + b.left(b.indexOf("ET\n") + 3) + "EMC\nQ\n"},
        {"a word over two runs cut short: its span ends where the stream is left as it is",
         b + a,
         {{2, {}, true, u"น้ำ"_qs}, {2, {}, false, {}, true}},
         QByteArray("q\n1 0 0 1 0 0 cm\n") + kNam + b.mid(b.indexOf("BT\n")).left(b.size() - b.indexOf("BT\n") - 2)
             + "EMC\nQ\n" + a},
        {"another number of glyphs: left from there on", a + b, {{3, {}}, {3, {{0, 1, u"น้ำ"_qs}}}}, a + b},
        {"a run of the painter: left from there on", b + b, {{}, {2, {{0, 1, u"น้ำ"_qs}}}}, b + b},
        {"more runs than text objects", b, {{2, {}}, {2, {{0, 1, u"น้ำ"_qs}}}}, b},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PdfTextMap::WithActualText(c.content, c.runs), c.expected);
    }
}

}  // namespace
