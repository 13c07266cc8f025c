// The goods-item block's description, figures, privileges and charges.
#include "ItemsFixture.h"

#include "core/ProgramState.h"
#include "decprint/items/ItemBlock.h"
#include "decprint/items/ItemBlockSections.h"

#include <gtest/gtest.h>

using namespace decprint;
using namespace items_test;
using testing_support::FindPageText;
using testing_support::HasTextAt;
using testing_support::PageTexts;
using testing_support::PageTextsStarting;

namespace {

const QString R = QStringLiteral("E002");

// Each test starts with declaration R added and loaded, then changes single columns with setItem
// or setInvLine and prints item 1 at once. Those changes show up in print without another load.
// Heights are checked as offsets in cm from w.page.mItemTop, so a test that moves the item top has
// to take its offsets from the new value.
class ItemValuesTest : public ItemsEnv {
protected:
    void SetUp() override
    {
        ItemsEnv::SetUp();
        addDeclaration(R, 3);
        load(R);
    }
    // The text at the right place of the quantity / value columns (boxes of DispTextBox start 0.6
    // cm left of x when right aligned).
    QString textAt(const platform::PageDocument& doc, double x, double y)
    {
        // The first text whose corner matches on both axes wins, whatever its content. Callers
        // pass the left edge of the box and not the column: a column at 11.7 is looked up at 11.7
        // - 0.6 = 11.1.
        for (const auto& t : PageTexts(doc))
            if (std::abs(t.x - x) < 1e-6 && std::abs(t.y - y) < 1e-6)
                return t.text;
        // A marker and not an empty string, because a box may be printed with no text in it. Tests
        // can so tell "no box here" from "an empty box here".
        return QStringLiteral("<none>");
    }
    // The same for a value made smaller to fit its place (on its line's baseline, up to 0.15 cm
    // lower).
    QString fittedTextAt(const platform::PageDocument& doc, double x, double y)
    {
        // The window opens downwards only, since a smaller font on the same baseline starts lower.
        // x must still match exactly. With y = 3.81, a text at 3.90 is found and one at 3.97 is
        // not.
        for (const auto& t : PageTexts(doc))
            if (std::abs(t.x - x) < 1e-6 && t.y >= y - 1e-6 && t.y <= y + 0.15)
                return t.text;
        return QStringLiteral("<none>");
    }
};

}  // namespace

TEST_F(ItemValuesTest, DescriptionLayouts)
{
    // The stored lines mix the awkward cases: blanks around a word, a line of blanks only, a null
    // line and a Thai line that comes second. Each layout option treats these differently, which
    // is what the expected texts below tell apart.
    setItem(R, 1,
            {{"gdes1", QStringLiteral(" WIDGET ")},
             {"gdes2", QStringLiteral("  ")},
             {"gdes3", QStringLiteral("BLUE")},
             {"thdes1", QString()},
             {"thdes2", QStringLiteral("สีน้ำเงิน")}});
    const double top = w.page.mItemTop + 0.2 + 2.6;  // pre-printed: layout adjustment 0.2
    struct Case {
        int option;
        QString text;
    } cases[] = {
        {5, QStringLiteral("WIDGET BLUE\r\n สีน้ำเงิน")},
        {6, QStringLiteral("WIDGET\r\nBLUE\r\n\r\nสีน้ำเงิน")},
    };
    for (const Case& c : cases) {
        // Option 5 joins the lines of a language with blanks: the blank gdes2 leaves no double
        // space, but the null thdes1 still leaves one in front of the Thai text. Option 6 gives
        // each filled line its own row, trimmed, with an empty row between the English and the
        // Thai.
        w.opt.gdesLineOption = c.option;
        const auto doc = printItem(1);
        const auto t = FindPageText(doc, c.text);
        ASSERT_TRUE(t) << qPrintable(Dump(doc));
        EXPECT_NEAR(t->x, 2.2, 1e-9);
        // The two 10.7 terms cancel out, so this is the same height as top.
        EXPECT_NEAR(t->y, w.page.mItemTop + 10.7 - 10.7 + 0.2 + 2.6, 1e-9);
        EXPECT_NEAR(t->width, 9, 1e-9);
        EXPECT_NEAR(t->height, 1.5, 1e-9);
    }
    // Side by side: two boxes of stored lines, blank lines kept.
    w.opt.gdesLineOption = 4;
    const auto doc = printItem(1);
    // Nothing is trimmed or dropped here: gdes2 stays as a row of blanks, and the null thdes1
    // becomes an empty first row, so that the Thai text stays on the second row. With a left box
    // 4.7 wide, the right one at 7.1 leaves a gap of 0.2 cm (2.2 + 4.7 = 6.9).
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral(" WIDGET \r\n  \r\nBLUE"), 2.2, top)) << qPrintable(Dump(doc));
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral("\r\nสีน้ำเงิน"), 7.1, top));
}

TEST_F(ItemValuesTest, SingleLineLayoutByFirstInvoiceLineAndFittingStepsDown)
{
    // Option 7 lets the invoice lines choose the layout: desprn 1 on the first one gives the
    // single 9 cm box, desprn 0 gives the two boxes side by side.
    w.opt.gdesLineOption = 7;
    // A second invoice line for the same declaration item. It is there to disagree with the first
    // one, so that the test shows which of the two decides.
    testing_support::Insert(exportDb(), "inv_det", {{"refno", R}, {"decl", 1}, {"item", 9}, {"desprn", 0}});
    setInvLine(R, 1, {{"desprn", 1}});  // sets both lines of item 1 ...
    exportDb().Execute(QStringLiteral("update inv_det set desprn=0 where refno=? and item=9"), {R});
    // a long text: 60 characters need 2 lines of 9 cm at 12 pt (0.2 cm each): 0.5 + 0.3 = 0.8 cm.
    setItem(R, 1,
            {{"gdes1", QString(40, QLatin1Char('W')) + QStringLiteral(" ") + QString(40, QLatin1Char('V'))},
             {"thdes1", QString(40, QLatin1Char('T')) + QStringLiteral(" ") + QString(40, QLatin1Char('U'))}});
    const auto doc = printItem(1);
    const auto texts = PageTextsStarting(doc, QString(40, QLatin1Char('W')));
    ASSERT_EQ(texts.size(), 1) << qPrintable(Dump(doc));
    EXPECT_NEAR(texts[0].width, 9, 1e-9);
    // lines a whole line apart: 4 lines at 12 pt (2 cm) do not fit 1.5; at 9 pt (4 x 0.375 cm) they do
    EXPECT_EQ(texts[0].size, 9);
    // The side-by-side layout when the first invoice line says so.
    exportDb().Execute(QStringLiteral("update inv_det set desprn=0 where refno=?"), {R});
    const auto doc2 = printItem(1);
    EXPECT_NEAR(PageTextsStarting(doc2, QString(40, QLatin1Char('W')))[0].width, 4.7, 1e-9);
}

TEST_F(ItemValuesTest, FittedSideBySideLinesKeepTheirRows)
{
    w.opt.Check10 = 1;
    w.opt.Check1 = 0;
    setItem(R, 1, {{"gdes1", QStringLiteral("E1")}, {"gdes2", QString()}, {"gdes4", QStringLiteral("E4")}});
    const auto doc = printItem(1);
    const double top = w.page.mItemTop + 0.2 + 2.6;
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral("E1"), 2.2, top));
    // The fourth line keeps its own row although gdes2 is empty: three rows below the first makes
    // 1.2 cm, or 0.4 cm a row. If empty lines were closed up, E4 would stand higher.
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral("E4"), 2.2, top + 1.2)) << qPrintable(Dump(doc));
    // w.page outlives the printing of one item, so the flag has to be off again afterwards or it
    // would reach whatever is printed next.
    EXPECT_FALSE(w.page.bForceFit);
}

TEST_F(ItemValuesTest, QuantityLinesByOption)
{
    const double b = w.page.mItemTop;
    // This sets the item's own quantity, 5 KGM. The other quantity, 10 PCE, is left as the fixture
    // made it. Because the units differ, both can be printed, and the figures in the checks show
    // which is which.
    setItem(R, 1, {{"qty", 5}, {"qty_u", QStringLiteral("KGM")}});
    w.opt.mFontSize = 12;
    // pre-printed paper at 12 pt: quantity column 11.7, boxes from 11.1 (right aligned)
    w.opt.optPrnQty2 = 1;
    auto doc = printItem(1);
    EXPECT_EQ(textAt(doc, 11.1, b + 1.85), QStringLiteral("(10.000 PCE)")) << qPrintable(Dump(doc));
    EXPECT_EQ(textAt(doc, 11.1, b + 1.6), QStringLiteral("5.000 KGM"));
    w.opt.optPrnQtySeq = false;
    doc = printItem(1);
    EXPECT_EQ(textAt(doc, 11.1, b + 1.6), QStringLiteral("(10.000 PCE)"));
    EXPECT_EQ(textAt(doc, 11.1, b + 1.85), QStringLiteral("5.000 KGM"));
    w.opt.optPrnQtySeq = true;
    // Options 2 and 3 print one quantity each. The 5 KGM keeps the upper row at 1.6, while the 10
    // PCE goes to the lower row at 1.85 and loses its brackets, as there is no second figure to
    // set it apart from.
    w.opt.optPrnQty2 = 2;
    doc = printItem(1);
    EXPECT_EQ(textAt(doc, 11.1, b + 1.6), QStringLiteral("5.000 KGM"));
    EXPECT_TRUE(PageTextsStarting(doc, QStringLiteral("10.000")).isEmpty());
    w.opt.optPrnQty2 = 3;
    doc = printItem(1);
    EXPECT_EQ(textAt(doc, 11.1, b + 1.85), QStringLiteral("10.000 PCE"));
    // Same units: one unbracketed line.
    setItem(R, 1, {{"qty_u", QStringLiteral("PCE")}});
    w.opt.optPrnQty2 = 1;
    doc = printItem(1);
    EXPECT_EQ(textAt(doc, 11.1, b + 1.85), QStringLiteral("10.000 PCE"));
    // Font size 10 on pre-printed paper: 0.3 lower.
    w.opt.mFontSize = 10;
    doc = printItem(1);
    EXPECT_EQ(textAt(doc, 11.1, b + 2.15), QStringLiteral("10.000 PCE")) << qPrintable(Dump(doc));
    // Customs layout: three fixed decimals with the unit below; weight and its unit apart; each
    // pair at 10 pt, closer than a line apart, so that both fit under the heading of their cell.
    w.opt.mFontSize = 12;
    w.opt.bPaperA4 = w.opt.bCustomsLayout = true;
    // The item top moves here, so b no longer fits. The checks from here on measure from a, which
    // is read again below.
    w.page.mItemTop = 11.0;
    doc = printItem(1);
    const double a = w.page.mItemTop;
    // The pairs stand 0.28 cm apart (1.97 to 2.25, and 0.97 to 1.25). The boxes start at 11.2
    // instead of the 11.1 of pre-printed paper.
    EXPECT_EQ(textAt(doc, 11.2, a + 1.97), QStringLiteral("5.000")) << qPrintable(Dump(doc));
    EXPECT_EQ(textAt(doc, 11.2, a + 2.25), QStringLiteral("PCE"));
    EXPECT_EQ(textAt(doc, 11.2, a + 0.97), QStringLiteral("25.500"));
    EXPECT_EQ(textAt(doc, 11.2, a + 1.25), QStringLiteral("KGM"));
    for (const char* figure : {"5.000", "PCE", "25.500", "KGM"}) {
        const auto t = FindPageText(doc, QString::fromLatin1(figure));
        ASSERT_TRUE(t) << figure;
        EXPECT_EQ(t->size, 10) << figure;
    }
    EXPECT_EQ(textAt(doc, 13.9, a + 2.2), QStringLiteral("3,500.00"));
    // In the customs layout optPrnQty chooses the quantity: the default gave the item's 5.000
    // above, and 2 gives the 10.000 in the same place.
    w.opt.optPrnQty = 2;
    doc = printItem(1);
    EXPECT_EQ(textAt(doc, 11.2, a + 1.97), QStringLiteral("10.000"));
    // The same size without automatic font size.
    w.opt.Check1 = 0;
    doc = printItem(1);
    const auto fixed = FindPageText(doc, QStringLiteral("10.000"));
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->size, 10);
    EXPECT_NEAR(fixed->x, 11.2, 1e-9);
}

TEST_F(ItemValuesTest, DeclaredFiguresByGroup)
{
    const double b = w.page.mItemTop;
    setItem(R, 1, {{"QTY1", 12}, {"qty_u1", QStringLiteral("SET")}, {"fob_vf1", 120}, {"fob_vb1", 4200}});
    // Check2 switches the block to the second set of columns, those whose names end in 1. Weight1
    // is not set, so the weight falls back to the ordinary one, 25.5 KGM, and the cell does not
    // stay empty.
    w.opt.Check2 = 1;
    const auto doc = printItem(1);
    EXPECT_EQ(textAt(doc, 11.1, b + 1.1), QStringLiteral("25.500 KGM"));  // Weight1 Null: shipped
    EXPECT_EQ(textAt(doc, 11.1, b + 1.6), QStringLiteral("12.000 SET"));
    // Written as column minus 0.6, the shift of a right aligned box, which gives the 13.8 used in
    // the other tests.
    EXPECT_EQ(textAt(doc, 14.4 - 0.6, b + 1.4), QStringLiteral("USD 120.00"));
    EXPECT_EQ(textAt(doc, 14.4 - 0.6, b + 2.3), QStringLiteral("THB 4,200.00"));
}

TEST_F(ItemValuesTest, TariffStatisticalCodeDutyAndAssessedValue)
{
    const double b = w.page.mItemTop;
    // The duty text takes its form from which rates are not zero: none gives FREE, duty_rp alone a
    // percentage, duty_srp alone an amount with its unit, and both are joined by OR. The
    // percentage is printed as it stands (2.5 %), the amount with two decimals (3.00 KG). In these
    // cases the code carries a leading 01 only for the date 2007-01-31, not for the null date or
    // the later ones.
    struct Case {
        QVariant dateT;
        int check8;
        QVariant rp, srp;
        QString cut, stat, duty;
    } cases[] = {
        {QVariant(), 0, 0, 0, QStringLiteral("842900"), QStringLiteral("007 / KGM"), QStringLiteral("FREE")},
        {QStringLiteral("2007-01-31"), 0, 5, 0, QStringLiteral("01842900"), QStringLiteral("007 / KGM"),
         QStringLiteral("5 %")},
        {QStringLiteral("2007-02-01"), 1, 0, 2.5, QString(), QStringLiteral("842900-007 / KGM"),
         QStringLiteral("2.50 KG")},
        {QStringLiteral("2024-01-01"), 0, 2.5, 3, QStringLiteral("842900"), QStringLiteral("007 / KGM"),
         QStringLiteral("2.5 % OR 3.00 KG")},
    };
    for (const Case& c : cases) {
        setHeader(R, {{"date_t", c.dateT}});
        setItem(R, 1, {{"duty_rp", c.rp}, {"duty_srp", c.srp}, {"spec_code", QStringLiteral("KG")}});
        // The header has just been changed, so the declaration is loaded again before printing.
        // Without this the new date_t might not reach the block.
        load(R);
        w.opt.Check8 = c.check8;
        const auto doc = printItem(1);
        // With Check8 the tariff code has no box of its own. It is joined to the statistical code
        // with a hyphen, as in 842900-007 / KGM.
        if (!c.cut.isEmpty()) {
            EXPECT_EQ(textAt(doc, 11.8, b + 3.6 - 0.065), c.cut) << qPrintable(Dump(doc));
        } else
            EXPECT_EQ(textAt(doc, 11.8, b + 3.6 - 0.065), QStringLiteral("<none>"));
        // The joined code is longer and may be made smaller, so the check allows for a lower
        // start. With Check8 its line also stands 0.2 cm higher, at 3.7 instead of 3.9.
        EXPECT_EQ(fittedTextAt(doc, 11.8, b + (c.check8 ? 3.7 : 3.9) - 0.09), c.stat);
        EXPECT_EQ(textAt(doc, 17.5, b + 2.9), c.duty);
    }
    w.opt.Check8 = 0;
    setItem(R, 1, {{"fob_assess_b", 0}});
    auto doc = printItem(1);
    // A zero assessed value gives no box at all by default, not an empty one. optAssessZero turns
    // it into a printed 0.00.
    EXPECT_EQ(textAt(doc, 13.8, b + 3.6), QStringLiteral("<none>"));
    w.opt.optAssessZero = true;
    doc = printItem(1);
    EXPECT_EQ(textAt(doc, 13.8, b + 3.6), QStringLiteral("0.00"));
}

TEST_F(ItemValuesTest, FreeOfChargeIsAnyNonZeroFlag)
{
    // Null and 0 both mean no remark. -1 has to count as well as 1, because some databases store
    // true as -1, so a test for "equal to 1" or "greater than 0" would lose the remark.
    struct Case {
        QVariant freeC;
        bool remark;
    } cases[] = {{QVariant(), false}, {0, false}, {-1, true}, {1, true}};
    for (const Case& c : cases) {
        setItem(R, 1, {{"free_c", c.freeC}});
        const auto doc = printItem(1);
        EXPECT_EQ(HasTextAt(doc, 1, QStringLiteral("NO COMMERCIAL VALUE"), 11.9, w.page.mItemTop + 4.25), c.remark)
            << c.freeC.toString().toStdString();
    }
}

TEST_F(ItemValuesTest, NullWeightAndFobLeaveTheirBoxesEmptyWithWarnings)
{
    setItem(R, 1, {{"Weight", QVariant()}, {"fob_vf", QVariant()}});
    const auto doc = printItem(1);
    EXPECT_EQ(textAt(doc, 11.1, w.page.mItemTop + 1.1), QString());
    // Unlike the weight, the FOB value keeps its currency and the blank after it, and only the
    // amount is missing.
    EXPECT_EQ(textAt(doc, 13.8, w.page.mItemTop + 1.4), QStringLiteral("USD "));
    // in Thai, naming the page and each field by its caption
    EXPECT_EQ(w.log.warnings.list().filter(QStringLiteral(u"ไม่มีข้อมูล เว้นว่างไว้")).size(), 2)
        << qPrintable(w.log.warnings.list().join(QLatin1Char('\n')));
    EXPECT_TRUE(w.log.warnings.contains(QStringLiteral(u"หน้า 1 ช่อง \"รายการที่ 1 น้ำหนักสุทธิ\" ไม่มีข้อมูล เว้นว่างไว้")))
        << qPrintable(w.log.warnings.list().join(QLatin1Char('\n')));
    EXPECT_TRUE(w.log.warnings.contains(QStringLiteral(u"หน้า 1 ช่อง \"รายการที่ 1 ราคาของ FOB\" ไม่มีข้อมูล เว้นว่างไว้")));
}

TEST_F(ItemValuesTest, PrivilegeTextEntriesAndSeparators)
{
    // Flags and texts are given in untidy forms: a lower case y must count as Y, and the blanks
    // around the BOI number must be trimmed away.
    setItem(R, 1,
            {{"BOIF", QStringLiteral("y")},
             {"BOI", QStringLiteral(" 1234/2560 ")},
             {"REEXP", QStringLiteral("Y")},
             {"m19", QStringLiteral("Y")}});
    setInvLine(R, 1,
               {{"freezone", 1},
                {"FORMULAR_C", QString(45, QLatin1Char('F'))},
                {"FORM19TRANS", QStringLiteral("n/a")},
                {"MODEL_VER", 2},
                {"IMPORTTAX_INCEN_ID", QStringLiteral("IT9")}});
    w.opt.optPrnModelVer = true;
    auto doc = printItem(1);
    // The full text if there were room for all of it. The 45 letters of FORMULAR_C are cut to 40,
    // and the n/a in FORM19TRANS adds nothing.
    const QString expected = QStringLiteral("BOI : 1234/2560\r\nRe-Export\r\nมาตรา 29 ") + QString(40, QLatin1Char('F'))
                             + QStringLiteral("\r\nVer.2\r\nIT9\r\nFREE ZONE");
    // under the heading, over the rule that closes the cell at 1.75 under the band's top: what
    // does not fit even at the least size is cut and named
    const auto starts = PageTextsStarting(doc, QStringLiteral("BOI : 1234/2560\r\nRe-Export"));
    ASSERT_EQ(starts.size(), 1) << qPrintable(Dump(doc));
    const auto t = starts[0];
    EXPECT_NEAR(t.x, 17.6, 1e-9);
    EXPECT_GE(t.y, w.page.mItemTop + 1.0 - 1e-9);  // lower when smaller, on the baseline of the full size
    // The bottom edge is fixed at 1.75 - 0.15 = 1.6 below the item top, whatever the font size. A
    // smaller font starts lower, so the height has to shrink by as much.
    EXPECT_NEAR(t.y + t.height, w.page.mItemTop + 1.75 - 0.15, 1e-9);
    // Both outcomes are accepted, as the size that fits depends on how the text breaks: either the
    // text was cut and ends with an ellipsis, or what was printed is the beginning or the whole of
    // the expected text.
    EXPECT_TRUE(t.text.endsWith(QChar(0x2026)) || expected.startsWith(t.text)) << qPrintable(t.text);
    if (t.text.endsWith(QChar(0x2026))) {
        EXPECT_EQ(w.log.warnings.list().filter(QStringLiteral(u"รายการที่ 1 ใช้สิทธิประโยชน์")).size(), 1);
    }

    w.opt.bPaperA4 = w.opt.bCustomsLayout = true;
    w.opt.bM19New = false;
    w.opt.optPrnModelVer = false;
    // Only the named columns change, so BOIF, BOI and REEXP keep the values from above. In the
    // customs layout the entries are joined by commas instead of line breaks.
    setItem(R, 1, {{"m19", QVariant()}, {"bondf", QStringLiteral("Y")}});
    doc = printItem(1);
    EXPECT_EQ(PageTextsStarting(doc, QStringLiteral("BOI : 1234/2560,Re-Export,BOND")).size(), 1)
        << qPrintable(Dump(doc));
}

TEST_F(ItemValuesTest, PrivilegeBoxFitsDownToTheLeastSizeAndCuts)
{
    // A long privilege text: smaller down to the least size, then cut and named.
    setInvLine(R, 1, {{"IMPORTTAX_INCEN_ID", QString(200, QLatin1Char('I'))}});
    w.opt.mFontSize = 14;
    auto doc = printItem(1);
    const auto t = PageTextsStarting(doc, QStringLiteral("IIII"));
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t[0].size, 6);
    EXPECT_TRUE(t[0].text.endsWith(QChar(0x2026)));
    EXPECT_EQ(w.log.warnings.list().filter(QStringLiteral(u"รายการที่ 1 ใช้สิทธิประโยชน์")).size(), 1);
    // The reduced size of 6 is for this box only. The font must be back at 14 afterwards, or the
    // texts printed next would come out small.
    EXPECT_EQ(vp->fontSize(), 14);
    // An empty privilege text still prints its (empty) box.
    setInvLine(R, 1, {{"IMPORTTAX_INCEN_ID", QVariant()}});
    doc = printItem(1);
    EXPECT_TRUE(HasTextAt(doc, 1, QString(), 17.6, w.page.mItemTop + 1.0));
}

TEST_F(ItemValuesTest, ReferenceBox)
{
    // The order number is stored with blanks around it and must be printed trimmed.
    setInvLine(R, 1, {{"pono_det", QStringLiteral(" PO7 ")}, {"impdecno", QStringLiteral("A123")}, {"impdecl", 4}});
    w.opt.mPrintPONODET = true;
    w.opt.bPaperA4 = true;
    auto doc = printItem(1);
    EXPECT_TRUE(
        HasTextAt(doc, 1, QStringLiteral("PO : PO7  เลขที่ใบขนสินค้าขาเข้า A123 รายการที่ 4"), 14.8, w.page.mItemTop + 4.31))
        << qPrintable(Dump(doc));
    // Both options go off together: the PO part disappears, and off A4 paper the Thai caption
    // before the number is left out too. The box then starts at 14.6 instead of 14.8.
    w.opt.mPrintPONODET = false;
    w.opt.bPaperA4 = false;
    doc = printItem(1);
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral("A123 รายการที่ 4"), 14.6, w.page.mItemTop + 4.31));
}

TEST_F(ItemValuesTest, ChargeTextAndRemark)
{
    // The discount is no column of its own: it follows from amtf1 less amtf, 90 - 100 = -10.00.
    // Insurance is already in baht and is printed once, without the "=THB" part, and incrb has a
    // baht amount only.
    setInvLine(R, 1,
               {{"frif", 10},
                {"frib", 351},
                {"fricurr", QStringLiteral("USD")},
                {"insf", 5},
                {"insb", 5},
                {"inscurr", QStringLiteral("THB")},
                {"forf", 2},
                {"forb", 70},
                {"forcurr", QStringLiteral("USD")},
                {"PACKCHG_F", 3},
                {"PACKCHG_B", 105},
                {"incrb", 1000},
                {"amtf", 100},
                {"amtf1", 90},
                {"remark", QStringLiteral(" HANDLE WITH CARE ")}});
    // A second invoice line for the same item, with freight in another currency. Freight is listed
    // by currency and not added up across them. The line is inserted after setInvLine, which sets
    // all lines of the item and would overwrite these values.
    testing_support::Insert(exportDb(), "inv_det",
                            {{"refno", R},
                             {"decl", 1},
                             {"item", 2},
                             {"invno", QStringLiteral("INV01")},
                             {"frif", 4},
                             {"frib", 600},
                             {"fricurr", QStringLiteral("EUR")}});
    // The packing charge takes its currency from w.front, while freight, insurance and forwarding
    // bring theirs in the invoice line.
    w.front.mPackChgCurr = QStringLiteral("USD");
    w.opt.optPrnDiscount = true;
    auto doc = printItem(1);
    // too long for one line at the least size: broken between its charges, the last line on the
    // one line's baseline, the first under the rule over its cell
    const auto t = FindPageText(
        doc, QStringLiteral("Discount USD -10.00,Fr.EUR 4.00=THB 600.00,Fr.USD 10.00=THB 351.00,Ins.THB 5.00,"));
    const auto t2 =
        FindPageText(doc, QStringLiteral("For.USD 2.00=THB 70.00,Pack.USD 3.00=THB 105.00,เพิ่มราคา THB 1,000.00"));
    ASSERT_TRUE(t && t2) << qPrintable(Dump(doc));
    EXPECT_NEAR(t->x, 11, 1e-9);
    EXPECT_EQ(t->size, 6);
    EXPECT_GE(t->y, w.page.mItemTop + 4.3 - 1e-9);
    EXPECT_GT(t2->y, t->y);
    EXPECT_LE(t2->y, w.page.mItemTop + 4.65 + 0.25);
    EXPECT_EQ(t->alignment, 2);
    const auto remark = FindPageText(doc, QStringLiteral("HANDLE WITH CARE"));
    ASSERT_TRUE(remark);
    EXPECT_NEAR(remark->x, 2.2, 1e-9);
    // The item ends 0.5 cm below 4.6, that is 5.1 below the item top. The second print further
    // down adds two item heights of 4.3 to this.
    EXPECT_NEAR(w.memo.mItemBottom, float(w.page.mItemTop + 4.6 + 0.5), 1e-6);

    // Freight and insurance off; forwarding without baht; remark in the right half.
    w.opt.optFriInsFor = 1;
    w.opt.optPrnDiscount = false;
    w.opt.optPrnRemark1 = false;
    // The forwarding label comes from the program state and replaces "For."; its leading blank is
    // not printed.
    core::state().mForwardCharge = QStringLiteral(" Fw");
    doc = printItem(1, 2);
    // The second argument of printItem is the item's place on the page, counted from 0: place 2
    // starts 2 x 4.3 = 8.6 cm below the first.
    const double b2 = w.page.mItemTop + 2 * 4.3;
    const auto fw = FindPageText(doc, QStringLiteral("Fw.USD 2.00,Pack.USD 3.00,เพิ่มราคา THB 1,000.00"));
    EXPECT_TRUE(fw && std::abs(fw->x - 11) < 1e-9 && fw->y >= b2 + 4.65 - 1e-9 && fw->y <= b2 + 4.65 + 0.15)
        << qPrintable(Dump(doc));
    // the remark over the charges line: smaller on its baseline, its box ending where that line starts
    const auto right = FindPageText(doc, QStringLiteral("HANDLE WITH CARE"));
    ASSERT_TRUE(right) << qPrintable(Dump(doc));
    EXPECT_NEAR(right->x, 11.9, 1e-9);
    EXPECT_GE(right->y, b2 + 4.2 - 1e-9);
    EXPECT_NEAR(right->y + right->height, b2 + 4.65, 1e-9);
    EXPECT_NEAR(w.memo.mItemBottom, float(w.page.mItemTop + 4.6 + 2 * 4.3 + 0.5), 1e-6);
}

// Charges too long for the cell even at the least size: the lines it holds at 6 points, each
// inside the value columns over the rule under the item, the last one cut with an ellipsis and
// the charges named in the warnings.
TEST_F(ItemValuesTest, ChargesTooLongForTheirCellAreCutThereAndNamed)
{
    // Three charges in each of three currencies make nine entries with long amounts, more than the
    // cell can hold at any permitted size.
    setInvLine(R, 1,
               {{"frif", 9999999.99},
                {"frib", 999999999.99},
                {"fricurr", QStringLiteral("USD")},
                {"insf", 9999999.99},
                {"insb", 999999999.99},
                {"inscurr", QStringLiteral("USD")},
                {"forf", 9999999.99},
                {"forb", 999999999.99},
                {"forcurr", QStringLiteral("USD")},
                {"incrb", 9999999.99}});
    // These lines come after setInvLine for the same reason as in the test before: each must keep
    // its own currency.
    for (const QString c : {QStringLiteral("EUR"), QStringLiteral("JPY")})
        testing_support::Insert(exportDb(), "inv_det",
                                {{"refno", R},
                                 {"decl", 1},
                                 {"item", c == QStringLiteral("EUR") ? 11 : 12},
                                 {"invno", QStringLiteral("INV01")},
                                 {"frif", 9999999.99},
                                 {"frib", 999999999.99},
                                 {"fricurr", c},
                                 {"insf", 9999999.99},
                                 {"insb", 999999999.99},
                                 {"inscurr", c},
                                 {"forf", 9999999.99},
                                 {"forb", 999999999.99},
                                 {"forcurr", c},
                                 {"incrb", 9999999.99}});
    w.opt.bPaperA4 = true;
    const auto doc = printItem(1);
    QVector<testing_support::PageText> lines;
    // Where the text breaks is not fixed, so the lines are recognised by what a charge looks like:
    // a freight or insurance label at the start, or a baht amount anywhere.
    for (const testing_support::PageText& t : PageTexts(doc))
        if (t.text.startsWith(QStringLiteral("Fr.")) || t.text.startsWith(QStringLiteral("Ins."))
            || t.text.contains(QStringLiteral("=THB")))
            lines << t;
    ASSERT_GE(lines.size(), 2) << qPrintable(Dump(doc));
    for (const testing_support::PageText& t : lines) {
        EXPECT_EQ(t.size, 6) << t.text.toStdString();
        EXPECT_GE(t.y, w.page.mItemTop + 4.3) << t.text.toStdString();
        // 0.25 cm is the height of a line at 6 pt, half of the 0.5 cm at 12 pt. Between 4.3 and
        // 5.2 there is thus room for three whole lines.
        EXPECT_LE(t.y + 0.25, w.page.mItemTop + 5.2) << t.text.toStdString();
    }
    EXPECT_TRUE(lines.last().text.endsWith(QChar(0x2026)));
    EXPECT_EQ(w.log.warnings.list().filter(QStringLiteral(u"ค่าใช้จ่าย")).size(), 1)
        << qPrintable(w.log.warnings.list().join(QLatin1Char('\n')));
}

TEST_F(ItemValuesTest, InvoiceCurrenciesComeFromTheItemsInvoice)
{
    // The currency of the other charges is kept on the invoice and not on the invoice line, so the
    // block has to find it by reference and invoice number. The line itself gives only the
    // amounts, 7 and 280.
    testing_support::Insert(exportDb(), "invoice",
                            {{"refno", R}, {"invno", QStringLiteral("INV01")}, {"othchgcurr", QStringLiteral("EUR")}});
    setInvLine(R, 1, {{"OTHCHG_F", 7}, {"OTHCHG_B", 280}});
    w.front.bHasInvoice = true;
    // The label is used as it stands, and its last blank is what separates it from the currency.
    w.data.mOthChgLabel = QStringLiteral("Handling ");
    const auto doc = printItem(1);
    EXPECT_FALSE(PageTextsStarting(doc, QStringLiteral("Handling EUR 7.00=THB 280.00")).isEmpty())
        << qPrintable(Dump(doc));
}

TEST_F(ItemValuesTest, AFailedLayoutQueryIsCollectedAndKeepsTheSideBySideLayout)
{
    // Option 7 reads desprn to choose the layout, so without the column that query fails. The
    // column is dropped after SetUp has loaded the declaration, which leaves the failure to the
    // printing.
    exportDb().Execute(QStringLiteral("alter table inv_det drop column desprn"));
    w.opt.gdesLineOption = 7;
    const auto doc = printItem(1);
    // A single issue shows that the rest of the block was printed without further errors. It is
    // asserted first, because the next line reads the entry.
    ASSERT_EQ(w.log.issues.size(), 1);
    EXPECT_EQ(w.log.issues[0].section, QStringLiteral("(Form) frmPrintDec1::Sub DoDDEC"));
    // The failure is only collected: no message may stop the user in the middle of printing.
    EXPECT_TRUE(prompter->texts().isEmpty());
    // Side by side: the English lines in their 4.7 cm box.
    const auto t = FindPageText(doc, QStringLiteral("GOODS 1"));
    ASSERT_TRUE(t);
    EXPECT_NEAR(t->width, 4.7, 1e-9);
}
