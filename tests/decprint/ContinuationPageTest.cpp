// Continuation pages: frame and header, exchange rates, the item window, running totals, memo
// rows, user texts and the signatory block, in the three paper layouts.
#include "ItemsFixture.h"

#include "core/ProgramState.h"
#include "decprint/items/ContinuationPage.h"
#include "platform/Clock.h"
#include "support/PageCollisions.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

using namespace decprint;
using namespace items_test;
using testing_support::FindPageText;
using testing_support::HasTextAt;
using testing_support::PageTexts;
using testing_support::PageTextsStarting;

namespace {

// Prints the pages after the first of one 13-item declaration into an in-memory document and
// checks what stands where, in centimetres. The fixture object w carries the options, front-page
// values, memo rows and page state that the printing code reads, while items, invoices and header
// figures come from the test database. A test changes either of these, calls load again where
// header fields were altered, then prints and searches the result by text and position. The
// expected positions are sheet coordinates plus a page offset that depends on the paper layout, so
// a moved value fails even when its text is right.
const QString R = QStringLiteral("E100");

// Thirteen items make three pages: 1 to 3 on the front, 4 to 8 on page 2 and 9 to 13 on page 3.
// The window and total checks below depend on that count.
class ContinuationTest : public ItemsEnv {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below already use the database and w,
        // which belong to it.
        ItemsEnv::SetUp();
        addDeclaration(R, 13);
        load(R);
        w.front.mDeclNo = QStringLiteral("A0011670100001");
        w.front.mBrokerHead = QStringLiteral("BROKER CO., LTD.");
        w.front.mPackageText = QStringLiteral("26 (TWENTY SIX)");
        w.data.mGrowU = QStringLiteral("KGM");
        w.front.mJobCode = QStringLiteral("J1");
        w.front.mJobUser = QStringLiteral("ANNA");
    }
    // Text at (x, y) on the page's sheet coordinates, the page's offset added.
    bool at(const platform::PageDocument& doc, const QString& text, double x, double y, double dx = -0.2,
            double dy = -0.2)
    {
        // The page argument is fixed at 1 because printPage yields a document holding just the
        // requested page, so printPage(3) is searched on page 1 too. The default offset of -0.2
        // fits the pre-printed layout; A4 and customs checks must pass -0.5 and -0.4.
        return HasTextAt(doc, 1, text, x + dx, y + dy);
    }
    // The same for a value made smaller to fit its place: on its line's baseline, so its top
    // stands up to 0.15 cm lower.
    bool atFitted(const platform::PageDocument& doc, const QString& text, double x, double y)
    {
        // The -0.2 offset is built in here, so this helper suits the pre-printed layout alone. For
        // y = 24.8 it accepts tops from 24.6 to 24.75, while x must match exactly apart from
        // rounding.
        for (const auto& t : PageTexts(doc, 1))
            if (t.text == text && std::abs(t.x - (x - 0.2)) < 1e-6 && t.y >= y - 0.2 - 1e-6 && t.y <= y - 0.2 + 0.15)
                return true;
        return false;
    }
    // Returns the texts in the order found and keeps repeats, so its size can show that something
    // was printed once only.
    QStringList textsStarting(const platform::PageDocument& doc, const QString& prefix)
    {
        QStringList out;
        for (const auto& t : PageTextsStarting(doc, prefix))
            out << t.text;
        return out;
    }
};

}  // namespace

// The page number leaves out the front page in the first two layouts: page 2 of 3 reads "1/2". The
// customs layout counts the front page and adds mBackPages to the total, so the same page with one
// back page reads 2/(3+1), "2/4".
TEST_F(ContinuationTest, HeaderOnEachLayout)
{
    struct Case {
        int paper;  // 1 pre-printed, 2 A4, 3 customs
        double decX, decY, refX, refY, pageX, pageY, dx, dy;
        QString pageNo;
        double decSize;
    } cases[] = {
        {1, 15.2, 0.6, 15.2, 1.2, 19.8, 1.3, -0.2, -0.2, QStringLiteral("1/2"), 18},
        {2, 15.2, 1.3, 15.2, 1.8, 19.8, 1.7, -0.5, -0.4, QStringLiteral("1/2"), 18},
        {3, 14.6, 1.8, 1.3, 1.8, 19.3, 1.7, -0.5, -0.4, QStringLiteral("2/4"), 14},
    };
    for (const Case& c : cases) {
        // The customs layout is tested with the A4 switch on as well, so both flags are set anew
        // for each case.
        w.opt.bPaperA4 = c.paper >= 2;
        w.opt.bCustomsLayout = c.paper == 3;
        // Set back to 0 for the other layouts, so that a back page from one case cannot reach the
        // next.
        w.page.mBackPages = c.paper == 3 ? 1 : 0;
        const auto doc = printPage(2);
        const auto dec = FindPageText(doc, w.front.mDeclNo);
        ASSERT_TRUE(dec) << qPrintable(Dump(doc));
        EXPECT_NEAR(dec->x, c.decX + c.dx, 1e-6);
        EXPECT_NEAR(dec->y, c.decY + c.dy, 1e-6);
        EXPECT_EQ(dec->size, c.decSize);
        EXPECT_TRUE(dec->bold);
        EXPECT_TRUE(at(doc, R, c.refX, c.refY, c.dx, c.dy)) << qPrintable(Dump(doc));
        EXPECT_TRUE(at(doc, c.pageNo, c.pageX, c.pageY, c.dx, c.dy)) << c.paper << qPrintable(Dump(doc));
        EXPECT_TRUE(FindPageText(doc, w.front.mBrokerHead));
        // Read after printing, because the page code stores the top of the item area for the
        // layout in use. The drawn sheets start their items 0.2 cm lower than the pre-printed one.
        EXPECT_EQ(w.page.mItemTop, c.paper == 1 ? 2.5 : 2.7);
    }
}

TEST_F(ContinuationTest, NoDeclarationNumberPrintsNone)
{
    w.front.mDeclNo.clear();
    const auto doc = printPage(2);
    EXPECT_TRUE(PageTextsStarting(doc, QStringLiteral("A001")).isEmpty());
}

// Rates are gathered from the invoice lines first, then freight, then insurance, and the first
// rate found for a currency stays. Freight in "usd" at 35.1 therefore adds nothing to the
// invoices' USD at 35.1234, which also shows that the comparison ignores case.
TEST_F(ContinuationTest, ExchangeRatesListEachCurrencyOnce)
{
    exportDb().Execute(
        QStringLiteral("update inv_hdr set fricurr='usd', friexch=35.1, inscurr='EUR', insexch=38.25 where refno=?"),
        {R});
    auto doc = printPage(2);
    EXPECT_TRUE(at(doc, QStringLiteral("1 USD=35.1234 THB"), 17.1, 2.4)) << qPrintable(Dump(doc));
    // Each further rate stands 0.25 cm below the one before, and rates are printed with four
    // decimals, so 38.25 becomes 38.2500.
    EXPECT_TRUE(at(doc, QStringLiteral("1 EUR=38.2500 THB"), 17.1, 2.65));
    EXPECT_EQ(textsStarting(doc, QStringLiteral("1 USD")).size(), 1);
    // one line in the middle of its row
    EXPECT_TRUE(atFitted(doc, w.front.mPackageText, 2.2, 2.2 + 0.5 - 0.23)) << qPrintable(Dump(doc));
    // Membership is exact: "SD" is not taken for the listed "USD".
    exportDb().Execute(QStringLiteral("update inv_hdr set inscurr='SD' where refno=?"), {R});
    doc = printPage(2);
    EXPECT_TRUE(at(doc, QStringLiteral("1 SD=38.2500 THB"), 17.1, 2.65)) << qPrintable(Dump(doc));

    // No invoice lines: the freight rate is the first line; a zero or Null rate gives none.
    exportDb().Execute(QStringLiteral("update inv_det set invcurr=null, invexch=null"));
    // With the invoice lines gone nothing precedes the freight currency, so it takes the first
    // position and keeps its stored lower case.
    exportDb().Execute(QStringLiteral("delete from inv_det"));
    exportDb().Execute(QStringLiteral("update inv_hdr set insexch=null"));
    doc = printPage(2);
    EXPECT_TRUE(at(doc, QStringLiteral("1 usd=35.1000 THB"), 17.1, 2.4)) << qPrintable(Dump(doc));
    EXPECT_TRUE(textsStarting(doc, QStringLiteral("1 EUR")).isEmpty());
    // Null rates and an invoice without lines are ordinary input: they leave no entry in the issue
    // log.
    EXPECT_TRUE(w.log.issues.isEmpty()) << qPrintable(w.log.issues.value(0).message);
}

// The drawn sheets have their own ruled box for the rates, so this test checks bounds and overlaps
// instead of exact positions. It covers the shortest and the longest list on both drawn layouts.
TEST_F(ContinuationTest, ExchangeRatesOnTheDrawnSheetStayInTheirBox)
{
    // Two, three and four rates: the invoices' own, then the freight's and the insurance's.
    struct Case {
        int paper;  // 2 A4, 3 customs
        int rates;
    } cases[] = {{2, 2}, {2, 4}, {3, 2}, {3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "paper " << c.paper << ", " << c.rates << " rates");
        w.opt.bPaperA4 = true;
        w.opt.bCustomsLayout = c.paper == 3;
        // Puts all invoice lines back to USD first, since the database keeps the SGD line of a
        // four-rate case and the customs two-rate case runs right after one.
        exportDb().Execute(QStringLiteral("update inv_det set invcurr='USD'"));
        if (c.rates == 4)
            exportDb().Execute(QStringLiteral("update inv_det set invcurr='SGD' where item=2"));
        // In the two-rate cases insurance repeats USD and is dropped, leaving USD and GBP. In the
        // four-rate cases the list is USD, SGD, GBP and EUR.
        exportDb().Execute(QStringLiteral("update inv_hdr set fricurr='GBP', friexch=44.5, inscurr=?, insexch=38.25"
                                          " where refno=?"),
                           {c.rates == 4 ? QStringLiteral("EUR") : QStringLiteral("USD"), R});
        const auto doc = printPage(2);
        const auto rates = PageTextsStarting(doc, QStringLiteral("1 "));
        ASSERT_EQ(rates.size(), c.rates) << qPrintable(Dump(doc));
        // Right of the caption "อัตราแลกเปลี่ยน" (15.7 cm), within the frame, above the rule at 3 cm.
        for (const auto& r : rates) {
            EXPECT_GE(r.x, 17.1) << qPrintable(r.text);
            EXPECT_LE(r.x + r.width, 20.3) << qPrintable(r.text);
            EXPECT_GE(r.y, 2) << qPrintable(r.text);
            EXPECT_LE(r.y, 3) << qPrintable(r.text);
            // Rates may shrink to fit the box, but not below size 6.
            EXPECT_GE(r.size, 6) << qPrintable(r.text);
        }
        QVector<testing_support::PageCollision> touching;
        // A collision names two texts and a rate may be either of them, so both sides are tested.
        // Overlaps between other texts on the page are not this test's concern.
        for (const auto& t : testing_support::PageCollisions(doc, 1))
            if (t.text.startsWith(QStringLiteral("1 ")) || t.other.startsWith(QStringLiteral("1 ")))
                touching << t;
        EXPECT_TRUE(touching.isEmpty()) << qPrintable(testing_support::DescribeCollisions(touching).join(u'\n'));
    }
}

// The item window moves from page to page, but the totals always start at item 1. Each item is
// worth 100.00 in its own currency and THB 3,500, so page 2 shows 8 x 3,500 = 28,000.
TEST_F(ContinuationTest, ItemWindowAndRunningTotals)
{
    // Page 2 holds items 4 to 8, totals over items 1 to 8; page 3 items 9 to 13.
    setItem(R, 5, {{"curr_code", QStringLiteral("EUR")}, {"duty_amtp", 12.5}});
    auto doc = printPage(2);
    QStringList numbers;
    // The height looked for depends on how many numbers were already found: 4.9 cm for the first,
    // 9.2 for the second, and so on in steps of 4.3. This works only while rows are printed from
    // top to bottom. Boxed texts are skipped.
    for (const auto& t : PageTexts(doc))
        if (std::abs(t.y - (2.5 + 2.6 - 0.2 + 4.3 * double(numbers.size()))) < 1e-6 && !t.box)
            numbers << t.text;
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                                    QStringLiteral("8")}))
        << qPrintable(Dump(doc));
    // DispTextBox boxes are right aligned: left edge x - 0.6, then the page offset.
    EXPECT_TRUE(at(doc, QStringLiteral("EUR 100.00"), 14.4 - 0.6, 24.8)) << qPrintable(Dump(doc));
    // Seven of the eight items remain in USD. EUR stands above USD although item 1 is in USD, so
    // the list does not follow the order in which currencies first appear.
    EXPECT_TRUE(at(doc, QStringLiteral("USD 700.00"), 14.4 - 0.6, 25.2));
    EXPECT_TRUE(at(doc, QStringLiteral("THB 28,000.00"), 13.9 - 0.6, 25.8));
    EXPECT_TRUE(at(doc, QStringLiteral("12.50"), 17.4 - 0.6, 25.2));
    // The duty has two places: a running total on each page and a second one, at 26.6, that is
    // filled on the last page alone.
    EXPECT_FALSE(at(doc, QStringLiteral("12.50"), 17.4 - 0.6, 26.6));  // not the last page
    EXPECT_TRUE(at(doc, QStringLiteral("1,500.5 KGM"), 6.7 - 0.6, 24.8)
                || at(doc, QStringLiteral("1,500.500 KGM"), 6.7 - 0.6, 24.8))
        << qPrintable(Dump(doc));
    // Net weight runs over the same eight items: 8 x 25.5 = 204.
    EXPECT_TRUE(at(doc, QStringLiteral("204.000 KGM"), 11.6 - 0.6, 24.8));
    // the caption made smaller where it would reach the widest value beside it (at 0.2 cm a
    // character it would), on its line's baseline: its top lower
    bool caption = false;
    for (const auto& t : PageTexts(doc, 1))
        caption = caption
                  || (t.text == QStringLiteral("Total Inv. QTY. :") && std::abs(t.x - 9.4) < 1e-6 && t.size < 12
                      && t.y >= 25.0 - 1e-6 && t.y <= 25.2);
    EXPECT_TRUE(caption) << qPrintable(Dump(doc));
    EXPECT_TRUE(at(doc, QStringLiteral("80.000 PCE"), 11.6 - 0.6, 25.2));
    EXPECT_TRUE(at(doc, QStringLiteral("Total QTY. :"), 4.4, 25.2));
    EXPECT_TRUE(at(doc, QStringLiteral("80.000 PCE"), 6.7 - 0.6, 25.2));

    doc = printPage(3);
    // Twelve USD items by page 3; the thirteenth is the EUR one. The duty stays at 12.50 because
    // only item 5 has any.
    EXPECT_TRUE(at(doc, QStringLiteral("USD 1,200.00"), 14.4 - 0.6, 25.2)) << qPrintable(Dump(doc));
    EXPECT_TRUE(at(doc, QStringLiteral("12.50"), 17.4 - 0.6, 26.6));  // last page: twice
    EXPECT_TRUE(at(doc, QStringLiteral("12.50"), 17.4 - 0.6, 25.2));
}

// With Check2 on, the fields ending in 1 replace the plain figures, and the totals move by the
// difference. Only item 1 is changed, which is printed on the front page, so the test also shows
// that earlier pages count.
TEST_F(ContinuationTest, DeclaredFiguresAddTheirDifferencesAndZeroDutyFollowsTheSwitch)
{
    setItem(R, 1, {{"fob_vf1", 110.005}, {"fob_vb1", 3600}, {"Weight1", 30}, {"QTY1", 12}});
    setHeader(R, {{"grosswgt1", 1600}});
    // Takes the changed gross weight from the header into w before printing.
    load(R);
    w.opt.Check2 = 1;
    w.opt.bPaperA4 = true;
    auto doc = printPage(2);
    const double dx = -0.5, dy = -0.4;
    // 800 + (110.005 - 100) = 810.005, printed as 810.01: the half cent is rounded up once, on the
    // sum.
    EXPECT_TRUE(at(doc, QStringLiteral("USD 810.01"), 14.4 - 0.6, 25.9, dx, dy)) << qPrintable(Dump(doc));
    EXPECT_TRUE(at(doc, QStringLiteral("THB 28,100.00"), 13.9 - 0.6, 26.6, dx, dy));
    EXPECT_TRUE(at(doc, QStringLiteral("1,600.000 KGM"), 6.7 - 0.6, 25.9, dx, dy));
    // 204 + (30 - 25.5) = 208.5 for the weight; the quantity below follows the same rule, 80 + (12
    // - 10) = 82.
    EXPECT_TRUE(at(doc, QStringLiteral("208.500 KGM"), 11.6 - 0.6, 25.9, dx, dy));
    EXPECT_TRUE(at(doc, QStringLiteral("82.000 PCE"), 6.7 - 0.6, 26.3, dx, dy));
    EXPECT_FALSE(at(doc, QStringLiteral("0.00"), 17.4 - 0.6, 26.7, dx, dy));
    // A zero duty total is left blank until this switch is set, and the lower-case letter is
    // accepted.
    w.front.mDecZeroPrn = QStringLiteral("y");
    doc = printPage(2);
    EXPECT_TRUE(at(doc, QStringLiteral("0.00"), 17.4 - 0.6, 26.7, dx, dy)) << qPrintable(Dump(doc));
}

// Two separate options decide whether free items count: optTotalFOC for the list by currency and
// optTotalFOC2 for the THB total. Turning off the first takes item 4 out of the USD sum, 800 - 100
// = 700, and leaves THB at 28,000.
TEST_F(ContinuationTest, FreeOfChargeItemsLeaveTheFobListWhenAsked)
{
    setItem(R, 4, {{"free_c", -1}});
    // A Null flag means the item is not free. Were it taken as free, the sums below would lose
    // item 6 too and read 600 and 21,000.
    setItem(R, 6, {{"free_c", QVariant()}});
    w.opt.optTotalFOC = false;
    auto doc = printPage(2);
    EXPECT_TRUE(at(doc, QStringLiteral("USD 700.00"), 14.4 - 0.6, 24.8)) << qPrintable(Dump(doc));
    EXPECT_TRUE(at(doc, QStringLiteral("THB 28,000.00"), 13.9 - 0.6, 25.8));
    w.opt.optTotalFOC2 = false;
    doc = printPage(2);
    // One item's 3,500 less than before.
    EXPECT_TRUE(at(doc, QStringLiteral("THB 24,500.00"), 13.9 - 0.6, 25.8));
}

// The captions are missing from this layout, and a zero duty is printed although mDecZeroPrn was
// not set, unlike the plain A4 sheet.
TEST_F(ContinuationTest, CustomsLayoutPrintsOnlyValuesAndTheDutyAlways)
{
    w.opt.bPaperA4 = w.opt.bCustomsLayout = true;
    const auto doc = printPage(2);
    EXPECT_TRUE(textsStarting(doc, QStringLiteral("Total")).isEmpty());
    EXPECT_TRUE(at(doc, QStringLiteral("0.00"), 17.4 - 0.6, 26.7, -0.5, -0.4)) << qPrintable(Dump(doc));
    EXPECT_TRUE(at(doc, QStringLiteral("28,000.00"), 13.9 - 0.6, 26.6, -0.5, -0.4)
                || at(doc, QStringLiteral("THB 28,000.00"), 13.9 - 0.6, 26.6, -0.5, -0.4));
}

TEST_F(ContinuationTest, VerticalPrintLineAndStatus)
{
    // The clock is pinned because the vertical line contains the time of printing, which is
    // compared here to the minute.
    platform::Clock::set(QDateTime(QDate(2025, 3, 5), QTime(14, 7)));
    setHeader(R, {{"status_code", QStringLiteral("0409")},
                  {"status_code1", QStringLiteral("0499")},
                  {"status_date", QStringLiteral("2020-03-05")}});
    load(R);
    const auto doc = printPage(2);
    // This line uses the Gregorian year in two digits, while the status date further down is in
    // the Buddhist era: 2020 + 543 = 2563.
    const auto line = FindPageText(doc, QStringLiteral("J1      05/03/25 14:07 ANNA"));
    ASSERT_TRUE(line) << qPrintable(Dump(doc));
    EXPECT_EQ(line->angle, 900);
    EXPECT_EQ(line->size, 10);
    EXPECT_NEAR(line->x, 1.1 - 0.2, 1e-6);
    // left of the totals' captions at x 4.4
    EXPECT_TRUE(atFitted(doc, QStringLiteral("STATUS=0499"), 2.2, 24.8)) << qPrintable(Dump(doc));
    EXPECT_TRUE(atFitted(doc, QStringLiteral("05-03-2563"), 2.2, 25.2));
}

// Memo rows and user texts both carry a page number, and only those for the current page may
// appear. Rows for page 3 are supplied alongside so that a missing page filter would show.
TEST_F(ContinuationTest, MemoRowsUserTextsAndSignatory)
{
    w.memo.bMemoRows = true;
    // Each row gives its page, x and y in centimetres, then the text; the page offset is added as
    // for other values.
    w.memo.memoRows = {{2, 2.1, 20.5, QStringLiteral("MEMO ON 2")}, {3, 2.1, 5.5, QStringLiteral("MEMO ON 3")}};
    // User texts are stored in units of 1440 to the inch, so 1440 and 2880 come out as 2.54 and
    // 5.08 cm.
    testing_support::Insert(
        exportDb(), "dec_prn",
        {{"refno", R}, {"page_no", 2}, {"posx", 1440}, {"posy", 2880}, {"txt", QStringLiteral("USER TEXT")}});
    testing_support::Insert(
        exportDb(), "dec_prn",
        {{"refno", R}, {"page_no", 3}, {"posx", 1440}, {"posy", 2880}, {"txt", QStringLiteral("OTHER PAGE")}});
    w.data.userTexts = PlacedTexts(exportDb().Query(QStringLiteral("select * from dec_prn where refno=?"), {R}));
    // The count is kept apart from the list and must be set along with it.
    w.data.mPrnTextCount = int(w.data.userTexts.size());
    setHeader(R, {{"cscardid", QStringLiteral("C123")},
                  {"cscardname", QStringLiteral(" SOMCHAI ")},
                  {"cscardposition", QStringLiteral("MANAGER")},
                  {"cscardexpire", QStringLiteral("2026-01-31")},
                  {"dec_date", QStringLiteral("2024-03-05")},
                  {"cmcode", QStringLiteral("C001")},
                  {"cscard", QStringLiteral("K1")}});
    // The card's start date comes from this table, found by company code and card code; the expiry
    // date comes from the header. The row is in place before load is called.
    testing_support::Insert(exportDb(), "escard",
                            {{"cmcode", QStringLiteral("C001")},
                             {"escode", QStringLiteral("K1")},
                             {"esdateb", QStringLiteral("2023-02-01")}});
    load(R);
    auto doc = printPage(2);
    EXPECT_TRUE(at(doc, QStringLiteral("MEMO ON 2"), 2.1, 20.5)) << qPrintable(Dump(doc));
    EXPECT_FALSE(FindPageText(doc, QStringLiteral("MEMO ON 3")));
    EXPECT_TRUE(at(doc, QStringLiteral("USER TEXT"), 2.54, 5.08));
    EXPECT_FALSE(FindPageText(doc, QStringLiteral("OTHER PAGE")));
    // Pre-printed sheets get name, position, card number and validity on one line. The name is
    // trimmed, and the years are shown as 2023 + 543 = 2566 and 2026 + 543 = 2569.
    EXPECT_TRUE(at(doc, QStringLiteral("(SOMCHAI) MANAGER C123 / 01-02-2566 - 31-01-2569"), 10.2, 28.5))
        << qPrintable(Dump(doc));
    EXPECT_TRUE(at(doc, QStringLiteral("05-03-2567"), 10.2, 28.9));  // clear of the signer's line

    // A4: name and card lines apart; a card number of n/a hides the card line. Customs layout
    // prints the memo rows but no user texts.
    setHeader(R, {{"cscardid", QStringLiteral("n/a")}});
    load(R);
    w.opt.bPaperA4 = w.opt.bCustomsLayout = true;
    vp->setDeviceName(QStringLiteral("oki c332"));
    doc = printPage(2);
    EXPECT_TRUE(at(doc, QStringLiteral("(SOMCHAI)"), 11.1, 27.6, -0.5, -0.4)) << qPrintable(Dump(doc));
    EXPECT_TRUE(PageTextsStarting(doc, QStringLiteral("n/a")).isEmpty());
    EXPECT_TRUE(FindPageText(doc, QStringLiteral("MEMO ON 2")));
    EXPECT_FALSE(FindPageText(doc, QStringLiteral("USER TEXT")));
}

// Option 0 prints the card holder, and option 4 the Thai prefix and name, each trimmed and joined
// by one space. In counter service mode option 4 falls back to the card holder. The card number
// "N/A" keeps the card details out of the line, so the name can be compared alone.
TEST_F(ContinuationTest, NameLineByOption)
{
    setHeader(R, {{"cscardname", QStringLiteral("CARD HOLDER")},
                  {"broker_name", QStringLiteral("   ")},
                  {"prefix_th", QStringLiteral(" นาย ")},
                  {"thaidescr", QStringLiteral("สมชาย")},
                  {"cscardid", QStringLiteral("N/A")}});
    load(R);
    struct Case {
        int option;
        bool counter;
        QString text;  // "" = no name box text
    } cases[] = {
        {0, false, QStringLiteral("(CARD HOLDER)")},
        {2, false, QString()},
        {4, false, QStringLiteral("(นาย สมชาย)")},
        {4, true, QStringLiteral("(CARD HOLDER)")},
    };
    for (const Case& c : cases) {
        w.opt.mPrnSignName = c.option;
        // This flag lives in the program-wide state, not in w, so it is set for each case and not
        // just where it is true.
        core::state().bCounterService = c.counter;
        const auto doc = printPage(2);
        EXPECT_TRUE(at(doc, c.text, 10.2, 28.5)) << c.option << qPrintable(Dump(doc));
    }
}

// A page may follow the last item to hold memo rows. It has no items of its own but still carries
// the totals over all 13, 13 x 100 = 1,300, and counts as the last page for the second duty
// figure.
TEST_F(ContinuationTest, MemoPageAfterTheItemsIsTheLastPage)
{
    // Raising the page total moves the end from page 3 to page 4, which makes the page number
    // (4-1)/(4-1), "3/3".
    w.page.TPage = 4;
    setItem(R, 13, {{"duty_amtp", 9}});
    const auto doc = printPage(4);
    EXPECT_TRUE(at(doc, QStringLiteral("USD 1,300.00"), 14.4 - 0.6, 24.8)) << qPrintable(Dump(doc));
    EXPECT_TRUE(at(doc, QStringLiteral("9.00"), 17.4 - 0.6, 26.6));
    EXPECT_TRUE(at(doc, QStringLiteral("3/3"), 19.8, 1.3));
}

// With mPrinter set, the caller opens the document, starts the pages and closes it, and
// DoDocument2 only draws on the current page. If it opened a document or page itself, the count
// would not be 3.
TEST_F(ContinuationTest, PrintingIntoTheCallersDocument)
{
    w.road.mPrinter = true;
    vp->startDoc();
    vp->text(QStringLiteral("PAGE 1"));
    vp->newPage();
    w.page.CurPage = 2;
    // StartItem must agree with CurPage: calling DoDocument2 directly leaves both to the caller, 4
    // for page 2 and 9 for page 3.
    w.page.StartItem = 4;
    DoDocument2(w);
    vp->newPage();
    w.page.CurPage = 3;
    w.page.StartItem = 9;
    DoDocument2(w);
    vp->endDoc();
    EXPECT_EQ(vp->pageCount(), 3);
    EXPECT_TRUE(FindPageText(vp->document(), QStringLiteral("13"), 3));
}

TEST_F(ContinuationTest, SmokePageRendersThai)
{
    platform::PageCanvas real;
    real.setFontName(QStringLiteral("Cordia New"));
    // The canvas is a local that w merely points to, so it has to stay alive until DoDocument2 has
    // returned.
    w.vp = &real;
    w.opt.bPaperA4 = true;
    // Item 4 is the first one on page 2, so its long texts land at the top of the rendered sheet.
    setItem(R, 4,
            {{"gdes1", QStringLiteral("FROZEN SHRIMP")},
             {"thdes1", QStringLiteral("กุ้งแช่แข็ง")},
             {"mark2", QStringLiteral("MADE IN THAILAND")},
             {"BOIF", QStringLiteral("Y")},
             {"BOI", QStringLiteral("1234")}});
    w.memo.memoRows = {{2, 2.1, 24.0, QStringLiteral("Inv. no. : INV01  01/03/24")}};
    w.memo.bMemoRows = true;
    w.page.CurPage = 2;
    w.page.StartItem = 4;
    DoDocument2(w);
    // The caller opened no document here, because mPrinter is off and DoDocument2 handles that
    // itself; the finished pages are then taken from the canvas.
    const platform::PageDocument doc = real.takeDocument();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(testing_support::SmokePng(doc, 1, QStringLiteral("declaration-continuation")));
}

// Three cases in turn: the picture file exists, the paper already carries the form, and neither
// applies. The order matters, since the file must still be there in the second case to show that
// the flags alone suppress it.
TEST_F(ContinuationTest, BackgroundPictureOrDrawnSheet)
{
    QImage sheet(16, 16, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    // Qt's usual image plugins read GIF but do not write it, so the fallback stores PNG data under
    // the same file name.
    ASSERT_TRUE(sheet.save(core::state().mAppPath + QStringLiteral("expext.gif"), "GIF")
                || sheet.save(core::state().mAppPath + QStringLiteral("expext.gif"), "PNG"));
    // Looks at the first page only; value(0) gives an empty page instead of failing when the
    // document has none.
    auto pictures = [](const platform::PageDocument& doc) {
        QVector<platform::PictureOp> out;
        for (const auto& op : doc.pages.value(0).ops)
            if (const auto* p = std::get_if<platform::PictureOp>(&op))
                out << *p;
        return out;
    };
    auto doc = printPage(2);
    auto pics = pictures(doc);
    ASSERT_EQ(pics.size(), 1);
    EXPECT_NEAR(pics[0].leftCm, 0, 1e-9);
    // The 16 x 16 picture is stretched to a fixed 8.35 by 11.7 inches, about 21.2 by 29.7 cm,
    // whatever its own size.
    EXPECT_NEAR(pics[0].widthCm, 8.35 * 2.54, 1e-6);
    EXPECT_NEAR(pics[0].heightCm, 11.7 * 2.54, 1e-6);
    // Printing onto sheets that carry the form: no background.
    w.road.mPrinter = w.road.mPrintPreForm = true;
    vp->startDoc();
    DoDocument2(w);
    vp->endDoc();
    EXPECT_TRUE(pictures(vp->document()).isEmpty());
    // No ruled lines either: the drawn sheet must not replace the picture when the form is already
    // on the paper.
    EXPECT_TRUE(testing_support::PageLines(vp->document(), 1).isEmpty());
    // Without the picture the blank sheet is drawn behind the values.
    w.road.mPrinter = w.road.mPrintPreForm = false;
    // Both flags are off again, so removing the file is what makes the code draw the sheet itself.
    QFile::remove(core::state().mAppPath + QStringLiteral("expext.gif"));
    doc = printPage(2);
    EXPECT_TRUE(pictures(doc).isEmpty());
    EXPECT_FALSE(testing_support::PageLines(doc, 1).isEmpty());
}
