// Where a value of a form's cell breaks: after the commas of a list (never inside a grouped
// number), at blanks only when an item of the list is wider than the cell, and nowhere when a
// part between two breaks is wider still.
#include "platform/PageLength.h"
#include "platform/TextMeasurer.h"
#include "reports/CellText.h"

#include <gtest/gtest.h>

namespace {

struct BreakCase {
    const char* text;
    int chars;  // the cell's width in characters of the fixed measurer
    QStringList lines;
};

TEST(CellTextTest, BreaksAfterListCommasThenAtBlanks)
{
    const platform::FixedTextMeasurer m;
    const platform::PageFontSpec font{QStringLiteral("Tahoma"), 12, false, false};
    const BreakCase cases[] = {
        {"5,050.000 KGM,550.000 LTR,2,800.000 PCE",
         15,
         {QStringLiteral("5,050.000 KGM,"), QStringLiteral("550.000 LTR,"), QStringLiteral("2,800.000 PCE")}},
        {"05/12/26,05/12/26,05/12/26", 18, {QStringLiteral("05/12/26,05/12/26,"), QStringLiteral("05/12/26")}},
        {"INV-1,INV-2", 10, {QStringLiteral("INV-1,"), QStringLiteral("INV-2")}},
        // A grouped number is one part: the figure breaks at its blank.
        {"9,876,543,210.125 KGM", 18, {QStringLiteral("9,876,543,210.125"), QStringLiteral("KGM")}},
        // With an item wider than the cell, the list breaks at blanks as well as after commas.
        {"1,200.000 KGM,3.5 TNE", 9, {QStringLiteral("1,200.000"), QStringLiteral("KGM,3.5"), QStringLiteral("TNE")}},
        {"A B", 10, {QStringLiteral("A B")}},
        {"1,234", 3, {}},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(reports::WrapAtBreaks(m, font, QString::fromLatin1(c.text),
                                        c.chars * platform::FixedTextMeasurer::charWidth(12) + 1e-6),
                  c.lines);
    }
}

}  // namespace
