/*
 * Checks how print positions are shifted and how a font is shrunk to fit. The offset depends on
 * the paper, the output and the sheet number, and the fitting uses a fixed-width measurer, so the
 * expected sizes can be worked out by hand.
 */
#include "decprint/Placement.h"

#include "platform/PageCanvas.h"

#include <gtest/gtest.h>

#include <memory>

using namespace decprint;

namespace {

struct OffsetCase {
    bool a4, printer, preForm;
    int page;
    double x, y;
};

}  // namespace

TEST(PlacementTest, OffsetOfEachLayoutOutputAndSheet)
{
    DeclarationPrint w;
    w.page.mA4OffsetX = -0.5f;
    w.page.mA4OffsetY = 0.4f;
    w.cal.offsetX2 = 0.1f;
    w.cal.offsetY2 = 0.2f;
    w.cal.offsetX3 = 0.3f;
    w.cal.offsetY3 = 0.4f;
    const OffsetCase cases[] = {
        {true, true, true, 1, -0.5, 0.4},  // A4 ignores printer calibration
        {false, true, true, 1, 0.1, 0.2},  // pre-printed forms, first sheet
        {false, true, true, 2, 0.3, 0.4},  // pre-printed forms, later sheets
        {false, true, false, 1, 0, 0},     // printer on blank paper: defaults
        {false, false, true, 2, -0.2, -0.2},
    };
    // One w serves all cases, so each sets all four inputs and nothing carries over.
    for (const OffsetCase& c : cases) {
        w.opt.bPaperA4 = c.a4;
        w.road.mPrinter = c.printer;
        w.road.mPrintPreForm = c.preForm;
        w.page.CurPage = c.page;
        EXPECT_NEAR(OffsetX(w), c.x, 1e-6) << c.a4 << c.printer << c.preForm << c.page;
        EXPECT_NEAR(OffsetY(w), c.y, 1e-6) << c.a4 << c.printer << c.preForm << c.page;
    }
    w.opt.bPaperA4 = true;
    EXPECT_EQ(XPos(w, 8.8), QStringLiteral("8.8cm"));
    // XPos leaves the position alone, while SetPosX adds the A4 offset: 8.8 - 0.5 = 8.3.
    EXPECT_EQ(SetPosX(w, 8.8), QStringLiteral("8.3cm"));
}

TEST(PlacementTest, AdjFontStepsDownUntilTheTextEndsLeftOfTheEdge)
{
    platform::PageCanvas vp(std::make_shared<platform::FixedTextMeasurer>());
    DeclarationPrint w;
    w.vp = &vp;
    w.opt.Check1 = 1;
    vp.setFontSize(14);
    // 10 characters at 0.2 cm × size/12: 14 pt = 2.33 cm, 12 pt = 2.0 cm, 11 pt = 1.83 cm
    EXPECT_EQ(AdjFont(w, 0, 0, QStringLiteral("ABCDEFGHIJ"), 1.9, false), 11);
    EXPECT_EQ(vp.fontSize(), 11);
    vp.setFontSize(12);
    // At 8 points the text is still 1.33 cm wide, past the 0.1 edge, so 8 is where the stepping
    // stops.
    EXPECT_EQ(AdjFont(w, 0, 0, QStringLiteral("ABCDEFGHIJ"), 0.1, false), 8);
    // With Check1 at 0 the result is mFontSize, whether or not the text fits.
    w.opt.Check1 = 0;
    w.opt.mFontSize = 13;
    EXPECT_EQ(AdjFont(w, 0, 0, QStringLiteral("ABCDEFGHIJ"), 0.1, false), 13);
}
