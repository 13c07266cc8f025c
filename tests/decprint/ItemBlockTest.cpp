// The goods-item block: the fitted text box, phrases, and each section of one item's print.
#include "ItemsFixture.h"

#include "core/ProgramState.h"
#include "decprint/items/ItemBlock.h"

#include <gtest/gtest.h>

using namespace decprint;
using namespace items_test;
using testing_support::FindPageText;
using testing_support::HasTextAt;
using testing_support::PageTexts;
using testing_support::PageTextsStarting;

namespace {
// A text at x whose top stands at y or up to 0.25 cm lower: a value made smaller to fit its place
// stands on its line's baseline.
bool HasFittedTextAt(const platform::PageDocument& doc, const QString& text, double x, double y)
{
    // The position across must match exactly and the height may lie up to 0.25 cm lower. A text
    // above its line fails.
    for (const auto& t : PageTexts(doc, 1))
        if (t.text == text && std::abs(t.x - x) < 1e-6 && t.y >= y - 1e-6 && t.y <= y + 0.25)
            return true;
    return false;
}
}  // namespace

namespace {

const QString R = QStringLiteral("E001");

// Starts each test with declaration E001 loaded and three items in the tables. Tests change single
// columns with setItem or setInvLine and then print one item.
class ItemBlockTest : public ItemsEnv {
protected:
    void SetUp() override
    {
        // The base class comes first because the rows below need its connections, and load needs
        // the rows.
        ItemsEnv::SetUp();
        addDeclaration(R, 3);
        load(R);
    }
    // The box whose text is `text` (fails when there is none).
    testing_support::PageText box(const platform::PageDocument& doc, const QString& text)
    {
        const auto t = FindPageText(doc, text);
        EXPECT_TRUE(t.has_value()) << qPrintable(text) << "\n" << qPrintable(Dump(doc));
        // Returns an empty text after a failure, so that the test goes on and reports its other
        // checks too.
        return t.value_or(testing_support::PageText{});
    }
};

}  // namespace

// ---- DispTextBox and GetPhase

TEST_F(ItemBlockTest, DispTextBoxBoxIsWiderByHalfACentimetreAndRightAlignedStartsLeft)
{
    vp->startDoc();
    vp->setFontSize(12);
    w.opt.Check1 = 1;
    vp->setTextAlign(2);
    // The width of 2.7 cm grows by 0.6 to 3.3. Right-aligned, the box starts 0.6 earlier, at 10.4,
    // so its right edge stays at 11 + 2.7 = 13.7; left-aligned it starts at 11 and the extra is on
    // the right.
    EXPECT_EQ(DispTextBox(w, QStringLiteral("C"), QStringLiteral("AB"), 11, 5, 2.7, 1), 1);
    vp->setTextAlign(0);
    DispTextBox(w, QStringLiteral("C"), QStringLiteral("CD"), 11, 6, 2.7, 1);
    const auto doc = vp->takeDocument();
    const auto ab = box(doc, QStringLiteral("AB"));
    EXPECT_NEAR(ab.x, 10.4, 1e-9);
    EXPECT_NEAR(ab.width, 3.3, 1e-9);
    const auto cd = box(doc, QStringLiteral("CD"));
    EXPECT_NEAR(cd.x, 11, 1e-9);
    EXPECT_NEAR(cd.width, 3.3, 1e-9);
}

// Each case gives the caller's size, the main size and the text, then the size printed and the
// size the canvas has afterwards, which goes back to the caller's and not to the main size.
TEST_F(ItemBlockTest, DispTextBoxFitsAndGivesTheCallersWholeSizeBack)
{
    struct Case {
        int check1;
        double callerSize, mainSize;
        QString text;
        double printed, after;
    } cases[] = {
        {0, 10, 13, QStringLiteral("ABC"), 13, 10},            // no fitting: the main size
        {1, 14, 12, QStringLiteral("ABCDEFGHIJKLM"), 12, 14},  // 13 chars: 14 pt too wide, 13 skipped, 12 fits
        {1, 12, 12, QString(80, QLatin1Char('X')), 6, 12},     // too wide even at 8: smaller, then cut at 6
        {1, 10.5, 12, QStringLiteral("A"), 10, 10},            // the kept size is a whole number (half to even)
    };
    for (const Case& c : cases) {
        w.opt.Check1 = c.check1;
        w.opt.mFontSize = c.mainSize;
        vp->startDoc();
        vp->setTextAlign(0);
        vp->setFontSize(c.callerSize);
        DispTextBox(w, QStringLiteral(u"น้ำหนักสุทธิ"), c.text, 1, 1, 2.7, 1);
        const auto doc = vp->takeDocument();
        const auto texts = PageTexts(doc, 1);
        ASSERT_EQ(texts.size(), 1);
        EXPECT_EQ(texts[0].size, c.printed) << qPrintable(c.text);
        if (c.printed == 6) {
            // The printed text is shorter than the given one, so it is checked by its last
            // character, and the warning is built from what was really printed.
            EXPECT_TRUE(texts[0].text.endsWith(QChar(0x2026))) << "cut with an ellipsis";
            // one line naming the page, the field by its caption and what was printed
            EXPECT_EQ(w.log.warnings.value(0), QStringLiteral(u"หน้า 1 ช่อง \"น้ำหนักสุทธิ\" ข้อความยาวเกินช่อง พิมพ์ได้เพียง \"")
                                                   + texts[0].text + QLatin1Char('"'));
        } else {
            EXPECT_EQ(texts[0].text, c.text);
        }
        EXPECT_EQ(vp->fontSize(), c.after) << qPrintable(c.text);
    }
}

TEST_F(ItemBlockTest, DispTextBoxWithNothingPrintsAnEmptyBoxAndClampsItsHeight)
{
    vp->startDoc();
    // Height 0 and no text: the call still returns 1 line, and the box is written with a height
    // above zero.
    EXPECT_EQ(DispTextBox(w, QStringLiteral("C"), QString(), 1, 1, 2.7, 0), 1);
    const auto doc = vp->takeDocument();
    const auto texts = PageTexts(doc);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].text.isEmpty());
    EXPECT_GT(texts[0].height, 0);
}

// The phrases of a text joined together give the text again. A phrase ends after a comma or a
// blank and takes the blanks that follow with it; without either it is cut after 101 characters,
// so 150 come as 101 and 49.
TEST_F(ItemBlockTest, GetPhaseHandsOutEveryCharacterOnce)
{
    struct Case {
        QString text;
        QStringList phrases;
    } cases[] = {
        {QStringLiteral("AB, CD  EF"), {QStringLiteral("AB, "), QStringLiteral("CD  "), QStringLiteral("EF")}},
        {QStringLiteral("A,B"), {QStringLiteral("A,"), QStringLiteral("B")}},
        {QStringLiteral(" AB"), {QStringLiteral(" "), QStringLiteral("AB")}},
        {QStringLiteral("A   B"), {QStringLiteral("A   "), QStringLiteral("B")}},
        {QStringLiteral("AB,"), {QStringLiteral("AB,")}},
        {QString(150, QLatin1Char('X')), {QString(101, QLatin1Char('X')), QString(49, QLatin1Char('X'))}},
    };
    for (const Case& c : cases) {
        // Positions count from 1, so reading is finished when the position is greater than the
        // length, not when it is equal.
        w.memo.mPhasePos = 1;
        QStringList got;
        while (w.memo.mPhasePos <= c.text.size())
            got << GetPhase(w, c.text);
        EXPECT_EQ(got, c.phrases) << qPrintable(c.text);
        const int pos = w.memo.mPhasePos;
        // Past the end the result is empty but the position still moves on by one, so a caller has
        // to check the position before it asks for a phrase.
        EXPECT_EQ(GetPhase(w, c.text), QString());
        EXPECT_EQ(w.memo.mPhasePos, pos + 1);
    }
}

// ---- number, marks, packages, brand, origin, permits, invoice number

TEST_F(ItemBlockTest, ItemNumberStandsByItsLengthAndPage)
{
    // Gives the third item a number of three digits, which starts further left than a single digit
    // does.
    exportDb().Execute(QStringLiteral("update ddec set item=100 where refno=? and item=3"), {R});
    struct Case {
        int item, page;
        bool a4;
        double x;
    } cases[] = {
        {1, 1, false, 1.5}, {100, 1, false, 1.4}, {1, 2, false, 1.6}, {100, 2, false, 1.55}, {1, 2, true, 1.5}};
    for (const Case& c : cases) {
        w.opt.bPaperA4 = c.a4;
        w.page.CurPage = c.page;
        // The page shifts are zeroed, so that the positions show the item number's own rule: 1.5
        // or 1.4 on page 1, 1.6 or 1.55 on page 2, and 1.5 again on page 2 of A4.
        w.page.mA4OffsetX = w.page.mA4OffsetY = 0;
        w.cal.offsetXPageN = w.cal.offsetYPageN = 0;
        const auto doc = printItem(c.item);
        const auto t = box(doc, QString::number(c.item));
        EXPECT_NEAR(t.x, c.x, 1e-9) << c.item << " page " << c.page;
        EXPECT_NEAR(t.y, w.page.mItemTop + 2.6, 1e-9);
    }
}

TEST_F(ItemBlockTest, MarksJoinByLineBreakOrBlank)
{
    struct Case {
        bool customs;
        QVariant m1, m2, m3;
        QString text;
    } cases[] = {
        {false, QStringLiteral("A"), QStringLiteral("B"), QVariant(), QStringLiteral("A\r\nB")},
        {true, QStringLiteral("A"), QStringLiteral("B"), QVariant(), QStringLiteral("A B")},
        {false, QString(), QStringLiteral("B"), QVariant(), QStringLiteral("\r\nB")},
        {false, QStringLiteral("A  "), QVariant(), QStringLiteral("   "), QStringLiteral("A\r\n")},
    };
    for (const Case& c : cases) {
        w.opt.bCustomsLayout = c.customs;
        w.opt.bPaperA4 = c.customs;
        setItem(R, 1, {{"mark1", c.m1}, {"mark2", c.m2}, {"mark3", c.m3}});
        const auto doc = printItem(1);
        const auto t = box(doc, c.text);
        EXPECT_NEAR(t.x, 2.2, 1e-9);
        // clear of the column's heading over them (lower under the customs sheet's), left of the packages' column
        EXPECT_NEAR(t.y, w.page.mItemTop + (c.customs ? 0.95 + 0.06 : 1.05) + 0.06, 1e-9);
        // From 2.2 cm this width reaches 8.4 cm, where the box with the number of packages begins.
        EXPECT_NEAR(t.width, 6.2, 1e-9);
        EXPECT_TRUE(t.wrap);
    }
}

TEST_F(ItemBlockTest, PackagesPrintCountAndSingularOrPluralUnitName)
{
    testing_support::Insert(ref(), "rfpkg",
                            {{"G_UNITC", QStringLiteral("CT")},
                             {"G_UNITN", QStringLiteral("CARTON")},
                             {"G_UNITN_S", QStringLiteral("CARTONS")}});
    // No plural name on this row: two of them print the singular "BOX".
    testing_support::Insert(ref(), "rfpkg", {{"G_UNITC", QStringLiteral("BX")}, {"G_UNITN", QStringLiteral("BOX")}});
    struct Case {
        QVariant count, unit;
        QString countText, unitText;  // "" = no box
    } cases[] = {
        {1, QStringLiteral("CT"), QStringLiteral("1"), QStringLiteral("CARTON")},
        {1200, QStringLiteral("CT"), QStringLiteral("1,200"), QStringLiteral("CARTONS")},
        {2, QStringLiteral("BX"), QStringLiteral("2"), QStringLiteral("BOX")},
        {0, QStringLiteral("CT"), QStringLiteral("0"), QStringLiteral("CARTON")},
        {0, QString(), QString(), QString()},
    };
    // A count of 0 with a unit prints "0" and the singular name; a count of 0 without a unit
    // prints neither box. From 1,000 on the count has a thousands comma.
    for (const Case& c : cases) {
        setItem(R, 1, {{"num_pack", c.count}, {"unit_pack", c.unit}});
        const auto doc = printItem(1);
        const auto texts = PageTexts(doc);
        bool countSeen = false, unitSeen = false;
        for (const auto& t : texts) {
            // Boxes are recognised by their place and not their text, so a box with wrong content
            // is reported as such and one that should be missing is noticed. The unit stands 0.4
            // cm below the count.
            if (t.box && std::abs(t.x - 8.4) < 1e-9 && std::abs(t.y - (w.page.mItemTop + 1)) < 1e-9) {
                countSeen = true;
                EXPECT_EQ(t.text, c.countText);
                EXPECT_EQ(t.alignment, 1);
            }
            if (t.box && std::abs(t.x - 8.75) < 1e-9 && std::abs(t.y - (w.page.mItemTop + 1.4)) < 1e-9) {
                unitSeen = true;
                EXPECT_EQ(t.text, c.unitText);
            }
        }
        EXPECT_EQ(countSeen, !c.countText.isEmpty()) << qPrintable(Dump(doc));
        EXPECT_EQ(unitSeen, !c.unitText.isEmpty());
    }
}

TEST_F(ItemBlockTest, PackagesUseDeclaredFiguresAndCustomsLayoutPrintsTheCode)
{
    testing_support::Insert(ref(), "rfpkg",
                            {{"G_UNITC", QStringLiteral("PK")},
                             {"G_UNITN", QStringLiteral("PACKAGE")},
                             {"G_UNITN_S", QStringLiteral("PACKAGES")}});
    // The two pairs of figures differ, so the output tells which was used: num_pack 1 would give a
    // singular name, while num_pack1 5 gives "PACKAGES".
    setItem(R, 1, {{"num_pack", 1}, {"num_pack1", 5}, {"unit_pack1", QStringLiteral("PK")}});
    w.opt.Check2 = 1;
    auto doc = printItem(1);
    EXPECT_TRUE(FindPageText(doc, QStringLiteral("5")));
    EXPECT_TRUE(FindPageText(doc, QStringLiteral("PACKAGES")));
    // Back to the first pair, whose unit this test has not set: "CT" is the code in the item's
    // row, printed as it stands on the customs layout.
    w.opt.Check2 = 0;
    w.opt.bPaperA4 = w.opt.bCustomsLayout = true;
    doc = printItem(1);
    EXPECT_TRUE(FindPageText(doc, QStringLiteral("CT"))) << qPrintable(Dump(doc));
}

TEST_F(ItemBlockTest, MissingPackageUnitNameIsAWarningAndAnEmptyBox)
{
    setItem(R, 1, {{"unit_pack", QStringLiteral("ZZ")}});
    const auto doc = printItem(1);
    // The box keeps its place with no text in it. The code is named in a warning, and no issue is
    // raised.
    EXPECT_TRUE(HasTextAt(doc, 1, QString(), 8.75, w.page.mItemTop + 1.4));
    EXPECT_TRUE(w.log.warnings.list().join(QLatin1Char('\n')).contains(QStringLiteral("ZZ")));
    EXPECT_TRUE(w.log.issues.isEmpty());
}

TEST_F(ItemBlockTest, BrandYearOriginAndPurchaseCountry)
{
    // The blanks around the brand are trimmed before the production year is added with a single
    // blank.
    setItem(R, 1, {{"brand", QStringLiteral(" ACME ")}, {"mark6", QStringLiteral("X")}});
    setInvLine(
        R, 1,
        {{"prdYear", QStringLiteral("2024")}, {"orictry", QStringLiteral("TH")}, {"purcty", QStringLiteral("JP")}});
    w.opt.optPrnPrdYear = true;
    w.opt.Check5 = w.opt.Check6 = 1;
    auto doc = printItem(1);
    const double b = w.page.mItemTop;
    EXPECT_TRUE(HasFittedTextAt(doc, QStringLiteral("ACME 2024"), 7.4, b + 2.3 + 0.03 + 0.2)) << qPrintable(Dump(doc));
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral("Origin : TH"), 8, b + 2.3 + 0.2));
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral("Pur.Country : JP"), 8, b + 2.3 + 0.2 + 0.25));

    // An empty origin still moves the purchase country down; no year prints "0000".
    setItem(R, 1, {{"brand", QString()}, {"mark6", QVariant()}});
    // purcty is left as it was, so "JP" must still print, at the same distance below the origin's
    // place as before, although the origin itself is gone. The blank before "0000" remains from
    // the empty brand.
    setInvLine(R, 1, {{"prdYear", QVariant()}, {"orictry", QVariant()}});
    w.opt.Check9 = 1;
    doc = printItem(1);
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral(" 0000"), 2.2, b + 2.2 + 0.03 + 0.2)) << qPrintable(Dump(doc));
    EXPECT_FALSE(FindPageText(doc, QStringLiteral("Origin : ")));
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral("Pur.Country : JP"), 8, b + 2.2 + 0.2 + 0.25));
}

TEST_F(ItemBlockTest, PermitLineAndInvoiceNumberLine)
{
    // P2 is inserted before P1 and yet printed after it, so the order on the page is not that of
    // the inserts. It has no date, and none is printed for it.
    testing_support::Insert(exportDb(), "permit",
                            {{"refno", R},
                             {"invno", QStringLiteral("INV01")},
                             {"item", 1},
                             {"permitno", QStringLiteral("P2")},
                             {"permitissue", QStringLiteral("FDA")}});
    testing_support::Insert(exportDb(), "permit",
                            {{"refno", R},
                             {"invno", QStringLiteral("INV01")},
                             {"item", 1},
                             {"permitno", QStringLiteral(" P1 ")},
                             {"permitissue", QStringLiteral("DFT")},
                             {"permitdate", QStringLiteral("2024-12-25")}});
    w.memo.bMultiInvoice = true;
    core::state().bPrintInvNoDetail = true;
    auto doc = printItem(1);
    const double b = w.page.mItemTop;
    // right-aligned in the goods column, inside the frame
    EXPECT_TRUE(HasFittedTextAt(doc, QStringLiteral("P1 DFT 25-12-2567,  P2 FDA"), 2.2, b + 4.7))
        << qPrintable(Dump(doc));
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral("Inv.no. INV01"), 1.5, b + 4.3));

    // A certificate alone: the invoice line stays at 4.7; e-express reads "HAWB No. ".
    exportDb().Execute(QStringLiteral("delete from permit"));
    // The certificate number is trimmed and takes the permits' place on the right at 4.7 cm.
    setInvLine(R, 1, {{"cert_expno", QStringLiteral(" C9 ")}});
    core::state().bUseEExpress = true;
    doc = printItem(1);
    EXPECT_TRUE(HasFittedTextAt(doc, QStringLiteral("C9"), 2.2, b + 4.7)) << qPrintable(Dump(doc));
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral("HAWB No. INV01"), 1.5, b + 4.7));

    // One invoice: no invoice line unless always asked for.
    w.memo.bMultiInvoice = false;
    doc = printItem(1);
    EXPECT_TRUE(PageTextsStarting(doc, QStringLiteral("HAWB")).isEmpty());
    w.opt.mPrintInvnoAlways = true;
    doc = printItem(1);
    EXPECT_FALSE(PageTextsStarting(doc, QStringLiteral("HAWB")).isEmpty());
}

TEST_F(ItemBlockTest, ItemWithoutInvoiceLineWarnsOnceAndStillPrints)
{
    // Removes the invoice line of item 1 and leaves the item itself, so the parts of the block
    // that do not depend on that line must still come out.
    exportDb().Execute(QStringLiteral("delete from inv_det where decl=1"));
    const auto doc = printItem(1);
    EXPECT_TRUE(w.log.issues.isEmpty()) << qPrintable(w.log.issues.value(0).message);
    // Comparing with a list of one entry checks the wording and also that the warning was logged
    // once, however many parts of the block miss the row.
    EXPECT_EQ(w.log.warnings.list().filter(QStringLiteral(u"ไม่มีรายการในบัญชีราคาสินค้า")),
              QStringList{QStringLiteral(u"หน้า 1 ช่อง \"รายการที่ 1\" ไม่มีรายการในบัญชีราคาสินค้า")});
    EXPECT_TRUE(FindPageText(doc, QStringLiteral("USD 100.00")));
}
