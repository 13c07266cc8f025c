// The front page frame (layouts, background, document handling), the placement texts, the
// blank sheets, and the smoke pictures of both sheets.
#include "FrontFixture.h"

#include "core/ProgramState.h"
#include "decprint/front/FrontPage.h"
#include "decprint/front/FrontSections.h"
#include "decprint/Placement.h"

#include <QFile>
#include <QImage>

using namespace decprint;
using namespace testing_support;

namespace {

class FrontPageTest : public FrontFixture {};

// One row of the layout table: the switches to set before DoDocument and what the page must then
// show. a4 and customs go to the options, printer and preForm to the road.
struct LayoutCase {
    const char* name;
    bool a4, customs, printer, preForm;
    bool sheet;         // the drawn first sheet is on the page
    double refX, refY;  // where the Ref. No. lands
    double itemTop;
};

}  // namespace

// Runs the whole front page in each layout and checks the drawn form apart from the texts. The
// texts move with the paper while the form's title keeps its place.
TEST_F(FrontPageTest, EachLayoutPlacesTheFormAndTheTexts)
{
    addDeclaration();
    // Against the pre-printed sheet, plain A4 moves the Ref. No. 0.5 cm left and 0.4 cm down, from
    // (13.42, 1.6) to (12.92, 2.0), and the items 0.3 cm down, from 10.7 to 11.0.
    const LayoutCase cases[] = {
        {"pre-printed, preview, no picture", false, false, false, false, true, 13.42, 1.6, 10.7},
        {"pre-printed paper", false, false, true, true, false, 13.42, 1.6, 10.7},
        {"plain A4", true, false, false, false, true, 12.92, 2.0, 11.0},
        {"customs", true, true, false, false, true, 12.92, 2.0, 11.0},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        load();
        w.opt.bPaperA4 = c.a4;
        w.opt.bCustomsLayout = c.customs;
        w.road.mPrinter = c.printer;
        w.road.mPrintPreForm = c.preForm;
        // On the printing road DoDocument writes into a document its caller has opened and will
        // close; in the preview it opens and closes its own.
        if (c.printer)
            vp.startDoc();
        DoDocument(w);
        if (c.printer) {
            EXPECT_TRUE(vp.isDocOpen()) << "printing leaves the caller's document open";
            vp.endDoc();
        } else {
            EXPECT_FALSE(vp.isDocOpen());
        }
        ASSERT_EQ(vp.pageCount(), 1);
        EXPECT_EQ(bool(FindPageText(vp.document(), QStringLiteral(u"ใบขนสินค้าขาออก"), 1)), c.sheet);
        EXPECT_TRUE(at(QStringLiteral("EX1"), c.refX, c.refY));
        EXPECT_DOUBLE_EQ(w.page.mItemTop, c.itemTop);
        // the drawn form is never shifted
        if (c.sheet) {
            const auto title = find(QStringLiteral(u"ใบขนสินค้าขาออก"));
            EXPECT_DOUBLE_EQ(title->x, 0.85);
            EXPECT_DOUBLE_EQ(title->y, 1.2);
        }
        // This caption stands alone as a text on the customs sheet and not on the other layouts.
        EXPECT_EQ(bool(find(QStringLiteral(u"ตัวแทนออกของ"))), c.customs);
        EXPECT_TRUE(w.log.issues.isEmpty()) << w.log.issues.value(0).message.toStdString();
    }
}

TEST_F(FrontPageTest, TheBackgroundPictureStandsBehindThePreviewWhenPresent)
{
    addDeclaration();
    load();
    QImage img(80, 110, QImage::Format_RGB32);
    img.fill(Qt::white);
    // Qt writes no GIF files, so the picture is saved as PNG under the name the page looks for.
    ASSERT_TRUE(img.save(path(QStringLiteral("export.gif")), "PNG"));
    DoDocument(w);
    const auto& ops = vp.document().pages.at(0).ops;
    ASSERT_FALSE(ops.empty());
    const auto* pic = std::get_if<platform::PictureOp>(&ops.front());
    ASSERT_TRUE(pic) << "the background is the first operation";
    // The sheet is 8.35 by 11.7 inches, given here in centimetres: about 21.2 by 29.7.
    EXPECT_NEAR(pic->widthCm, 8.35 * 2.54, 1e-6);
    EXPECT_NEAR(pic->heightCm, 11.7 * 2.54, 1e-6);
    EXPECT_FALSE(find(QStringLiteral(u"ใบขนสินค้าขาออก"))) << "no drawn sheet over the picture";
}

// Needs no database and no fixture: the position helpers turn numbers into texts and read nothing
// but the print state.
TEST(PlacementTexts, PositionTextsArePlainDecimals)
{
    // Numbers are written with up to 15 significant digits and no exponent. The float -0.2f is
    // slightly below -0.2, so 1.5 plus it gives 1.29999999701977, while the rounding error in 4.7
    // - 3.3 lies beyond the fifteenth digit and shows as 1.4.
    const QPair<double, const char*> cases[] = {
        {8.8, "8.8cm"},         {14, "14cm"}, {-0.2, "-0.2cm"},     {1.5 + double(-0.2f), "1.29999999701977cm"},
        {0.00001, "0.00001cm"}, {0, "0cm"},   {4.7 - 3.3, "1.4cm"}, {123456.25, "123456.25cm"}};
    for (const auto& [v, text] : cases)
        EXPECT_EQ(Cm(v), QString::fromLatin1(text)) << v;
    DeclarationPrint w;
    w.page.CurPage = 2;
    // On page 2 off A4 the shift is the float -0.2, hence the long decimals.
    EXPECT_EQ(SetPosX(w, 1.5), QStringLiteral("1.29999999701977cm"));
    w.opt.bPaperA4 = true;
    w.page.mA4OffsetX = -0.5f;
    // On A4 the shift comes from mA4OffsetX, 0.3 - 0.5 = -0.2; XPos gives the same position
    // without the shift.
    EXPECT_EQ(SetPosX(w, 0.3), QStringLiteral("-0.2cm"));
    EXPECT_EQ(XPos(w, 0.3), QStringLiteral("0.3cm"));
}

TEST(PlacementTexts, AdjFontBelowEightMeasuresNothingAndDispTextRestoresTheCanvas)
{
    platform::PageCanvas vp(std::make_shared<platform::FixedTextMeasurer>());
    DeclarationPrint w;
    w.vp = &vp;
    vp.setFontSize(7);
    // The last argument keeps small sizes. Starting from 7 points the result is raised to 8
    // without it and stays 7 with it, and the canvas is left alone in both calls.
    EXPECT_EQ(AdjFont(w, 0, 0, QStringLiteral("X"), 20, false), 8);
    EXPECT_EQ(vp.fontSize(), 7);
    EXPECT_EQ(AdjFont(w, 0, 0, QStringLiteral("X"), 20, true), 7);
    // a text that never fits: 8 (7 with keep-small), the canvas at 8 points
    vp.setFontSize(12);
    EXPECT_EQ(AdjFont(w, 0, 0, QStringLiteral("WIDE TEXT"), 0.1, true), 7);
    EXPECT_EQ(vp.fontSize(), 8);
    // halves go to the even neighbour
    w.opt.Check1 = 0;
    w.opt.mFontSize = 12.5;
    EXPECT_EQ(AdjFont(w, 0, 0, QStringLiteral("X"), 20, false), 12);

    vp.startDoc();
    // Size, weight and alignment all differ from those passed to DispText, so a setting that was
    // not restored would show.
    vp.setFontSize(11);
    vp.setFontBold(true);
    vp.setTextAlign(2);
    DispText(w, QStringLiteral("CAPTION"), 1, 2, 3, 10, false, 1);
    EXPECT_EQ(vp.fontSize(), 11);
    EXPECT_TRUE(vp.fontBold());
    EXPECT_EQ(vp.textAlign(), 2);
    vp.endDoc();
    const auto t = FindPageText(vp.document(), QStringLiteral("CAPTION"), 1);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->size, 10);
    EXPECT_FALSE(t->bold);
    EXPECT_EQ(t->alignment, 1);
    EXPECT_DOUBLE_EQ(t->width, 3);
}

TEST_F(FrontPageTest, BlankSheetsDrawOnlyOnA4AndLeaveTheFontAndPenAsSaid)
{
    // The 3 in the caption "1/3" checked below is these two added: 2 and 1.
    w.page.TPage = 2;
    w.page.mBackPages = 1;
    w.road.mPrintPreForm = true;
    compose([](DeclarationPrint& s) {
        PrnForm(s);
        PrnForm2(s);
    });
    EXPECT_EQ(vp.pageCount(), 0) << "pre-printed paper: nothing drawn";
    w.road.mPrintPreForm = false;
    // The stub files hold a GIF signature and no image: their presence alone keeps the sheets from
    // being drawn.
    for (const char* picture : {"export.gif", "expext.gif"})
        writeFile(QString::fromLatin1(picture), "GIF89a");
    compose([](DeclarationPrint& s) {
        PrnForm(s);
        PrnForm2(s);
    });
    EXPECT_EQ(vp.pageCount(), 0) << "blank paper with the pictures: nothing drawn";
    QFile::remove(path(QStringLiteral("expext.gif")));
    compose(PrnForm2);
    EXPECT_TRUE(find(QStringLiteral(u"ใบต่อแผ่นที่"))) << "blank paper without the sheet's picture: the drawn sheet";
    // Both pictures are gone from here on, so the cases below get drawn sheets.
    QFile::remove(path(QStringLiteral("export.gif")));

    struct SheetCase {
        bool customs;
        bool first;
        const char16_t* only;      // a caption of this variant
        const char16_t* notThere;  // a caption of the other variant
    };
    // find compares whole texts, so the short caption of the customs continuation sheet is not
    // found inside the longer one of the A4 sheet, and each can prove the other variant absent.
    const SheetCase cases[] = {
        {false, true, u"แบบ ธ.ต.1 วันที่", u"แผ่นที่  1/3"},
        {true, true, u"แผ่นที่  1/3", u"ท่าหรือที่ส่งของออก"},
        {false, false, u"ใบต่อแผ่นที่", u"แผ่นที่"},
        {true, false, u"แผ่นที่", u"ใบต่อแผ่นที่"},
    };
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.customs ? "customs" : "A4");
        SCOPED_TRACE(c.first ? "first" : "continuation");
        w.opt.bPaperA4 = true;
        w.opt.bCustomsLayout = c.customs;
        // Unusual values for size, weight and alignment, which the sheets must give back. Pen and
        // fill are different: they are left solid and 0.02 cm wide, whatever they were before.
        vp.setFontSize(13);
        vp.setFontBold(true);
        vp.setTextAlign(2);
        compose([&](DeclarationPrint& s) { c.first ? PrnForm(s) : PrnForm2(s); });
        EXPECT_EQ(vp.fontSize(), 13);
        EXPECT_TRUE(vp.fontBold());
        EXPECT_EQ(vp.textAlign(), 2);
        EXPECT_EQ(vp.penStyle(), 0);
        EXPECT_NEAR(vp.penWidth(), 0.02 * 1440 / 2.54, 1e-6);
        EXPECT_EQ(vp.fillStyle(), 0);
        EXPECT_TRUE(find(QString::fromUtf16(c.only)));
        EXPECT_FALSE(find(QString::fromUtf16(c.notThere)));
        const auto& ops = vp.document().pages.at(0).ops;
        const auto* frame = std::get_if<platform::RectOp>(&ops.front());
        ASSERT_TRUE(frame) << "the frame comes first";
        EXPECT_DOUBLE_EQ(frame->y2Cm, c.first ? 25.6 : 25.5);
        // goods bands: 3 on the first sheet, 5 on the continuation sheet (12 rules each)
        const double h = c.customs ? 2 : 1.6;
        int bandRules = 0;
        // Each goods band has one rule at 8.1 cm exactly as tall as the band, so counting these
        // counts the bands.
        for (const auto& l : PageLines(vp.document(), 1))
            if (l.x1Cm == 8.1 && std::abs(l.y2Cm - l.y1Cm - h) < 1e-9)
                ++bandRules;
        EXPECT_EQ(bandRules, c.first ? 3 : 5);
        const auto form = find(QStringLiteral(u"กศก. 101/1"));
        // the continuation sheet of the A4 layout has the declaration number at the top right and
        // the form's number at the top left
        EXPECT_DOUBLE_EQ(form->y, c.first ? 1.45 : (c.customs ? 0.9 : 1.35));
        EXPECT_DOUBLE_EQ(form->x, c.first || c.customs ? 17.3 : 0.85);
        EXPECT_EQ(form->size, c.first || !c.customs ? 12 : 14);
    }
    // the continuation sheet's band feet are dotted
    int dotted = 0;
    // The document is still that of the last case, the customs continuation sheet: five bands with
    // two dotted lines each make 10.
    for (const auto& l : PageLines(vp.document(), 1))
        dotted += l.pen.style == 2 ? 1 : 0;
    EXPECT_EQ(dotted, 10);
}

TEST_F(FrontPageTest, ASheetWithMemoRowsDrawsOnlyTheBandsOfItsItems)
{
    // 12 items: three on page 1, five on page 2, four on page 3; page 4 holds only memo rows
    struct Case {
        int page;
        bool memo;
        int bands;
        bool headings;
    };
    // Page 3 holds four items. Without memo rows it still gets the full five bands; with them it
    // gets four. Page 4 has no items, so both the bands and the column headings go.
    const Case cases[] = {{2, false, 5, true}, {3, false, 5, true}, {3, true, 4, true}, {4, true, 0, false}};
    w.opt.bPaperA4 = true;
    w.data.TRec = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << (c.memo ? " with memo rows" : ""));
        w.page.CurPage = c.page;
        w.memo.bMemoRows = c.memo;
        // Each row carries its page number. The one for page 9 belongs to no page composed here
        // and must not affect the result.
        w.memo.memoRows = {{c.page, 2.1, 22, QStringLiteral("Total QTY. : 1,000.000 KGM")},
                           {9, 2.1, 5.5, QStringLiteral("other page")}};
        compose(PrnForm2);
        int bandRules = 0;
        double tableFoot = 0;
        for (const auto& l : PageLines(vp.document(), 1)) {
            if (l.x1Cm == 8.1 && std::abs(l.y2Cm - l.y1Cm - 1.6) < 1e-9)
                ++bandRules;
            // Takes the lowest end of the vertical rules at 11.3 cm. Five bands of 4.5 cm from 3
            // cm end at 25.5, four at 21, and with no band the foot stays at 3.
            if (l.x1Cm == 11.3 && l.x2Cm == 11.3)
                tableFoot = std::max(tableFoot, l.y2Cm);
        }
        EXPECT_EQ(bandRules, c.bands);
        EXPECT_DOUBLE_EQ(tableFoot, 3 + 4.5 * c.bands) << "the column rules end with the last band";
        EXPECT_EQ(bool(find(QStringLiteral(u"เครื่องหมายหีบห่อ"))), c.headings);
    }
}

TEST_F(FrontPageTest, SmokeBlankContinuationSheetWithTheThaiFont)
{
    // A canvas of its own without the fixed measurer, so the picture is made with real font
    // metrics. The state points to this local canvas from here on, so nothing may compose through
    // w once the test has ended.
    platform::PageCanvas real;
    real.setFontName(QStringLiteral("Cordia New"));
    w.vp = &real;
    w.opt.bPaperA4 = true;
    w.page.CurPage = 2;
    real.startDoc();
    PrnForm2(w);
    real.endDoc();
    ASSERT_EQ(real.pageCount(), 1);
    EXPECT_TRUE(SmokePng(real.document(), 1, QStringLiteral("declaration-blank-continuation")));
}
