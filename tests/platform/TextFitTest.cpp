#include "platform/PageCanvas.h"
#include "platform/TextFit.h"

#include <gtest/gtest.h>
#include <memory>

using namespace platform;

// Blanks at the end of a text take no room when it is fitted; other spaces (no-break, wide) do.
TEST(TextFit, OnlyTrailingAsciiBlanksTakeNoRoom)
{
    PageCanvas vp(std::make_shared<FixedTextMeasurer>());
    vp.setFontSize(12);
    const double threeChars = 3 * 0.2;  // the fixed measurer's letters are 0.2 cm wide at 12 points
    struct Case {
        QString text;
        bool fits;
    } cases[] = {
        {QStringLiteral("abc"), true},
        {QStringLiteral("abc "), true},
        {QStringLiteral("abc \t\r\n\v\f  "), true},
        {QStringLiteral(" ab "), true},
        {QStringLiteral("abcd "), false},
        {QStringLiteral("abc") + QChar(0x00A0), false},
        {QStringLiteral("abc") + QChar(0x3000), false},
        {QStringLiteral("abc") + QChar(0x00A0) + QStringLiteral(" "), false},
        {QStringLiteral("   "), true},
        {QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const FittedText f = FitText(vp, c.text, threeChars + 1e-6, {12});
        EXPECT_EQ(f.cut, !c.fits);
        if (c.fits) {
            EXPECT_EQ(f.text, c.text);
        }
        EXPECT_DOUBLE_EQ(f.points, 12);
    }
}
