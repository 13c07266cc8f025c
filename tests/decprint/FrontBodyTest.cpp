// The middle and the foot of the front page: clearance card, permits, vessel, payments, ports,
// duty amounts, packages, exchange rates, items, totals, charges line, user texts, signatory
// and closing lines.
#include "FrontFixture.h"

#include "core/ProgramState.h"
#include "decprint/front/FrontPage.h"
#include "decprint/front/FrontSections.h"

using namespace decprint;
using namespace testing_support;

namespace {
// Tests single sections of the front page. A test inserts rows, loads the declaration, sets
// options in w and composes one section or a few, then looks for texts by content and position in
// cm.
class FrontBodyTest : public FrontFixture {
protected:
    // Replaces the declaration and its invoice header and loads the new one. Other tables keep
    // their rows, so permits or items may be inserted before the call, and a test that changes
    // them between cases has to clear them itself.
    void reset(const Row& hdec)
    {
        exportDb().Execute(QStringLiteral("delete from hdec"));
        exportDb().Execute(QStringLiteral("delete from inv_hdr"));
        addDeclaration(hdec);
        load();
    }
};
}  // namespace

TEST_F(FrontBodyTest, ClearanceCardText)
{
    struct Case {
        const char* name;
        QVariant cardName, cardId, expire;
        bool broker2, custCardId;
        int prnCCard;
        const char16_t* text;
    };
    const QDate exp(2027, 5, 4);
    // N/A is recognised in either letter case. If name and number are both N/A a dash is printed,
    // or N/A itself with mPrnCCard 1. A real number brings its expiry date in the Buddhist year,
    // 2027 + 543 = 2570. The second broker gets no date, and with the option off the name stands
    // alone.
    const Case cases[] = {
        {"both N/A", QStringLiteral("n/a"), QStringLiteral("N/A"), QVariant(), false, true, 0, u"  -"},
        {"both N/A, print card", QStringLiteral("N/A"), QStringLiteral("n/a"), QVariant(), false, true, 1, u"N/A"},
        {"name N/A, real number", QStringLiteral("N/A"), QStringLiteral("C12"), exp, false, true, 0,
         u"N/A C12/04-05-2570"},
        {"option off", QStringLiteral(" SOMCHAI "), QStringLiteral("C12"), exp, false, false, 0, u"SOMCHAI"},
        {"broker 2", QStringLiteral("SOMCHAI"), QStringLiteral("C12"), exp, true, true, 0, u"SOMCHAI C12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset({{QStringLiteral("ccardname"), c.cardName},
               {QStringLiteral("ccardid"), c.cardId},
               {QStringLiteral("ccardexpire"), c.expire}});
        // Set after the reset, since that call loads the declaration anew.
        w.data.bUseBroker2 = c.broker2;
        w.opt.optCustCardID = c.custCardId;
        w.opt.mPrnCCard = c.prnCCard;
        compose(FrontClearance);
        // 0.02 cm over 5.2: the stand-in letters' foot (on the baseline) keeps its white from the
        // rule under the row
        EXPECT_TRUE(at(QString::fromUtf16(c.text), 1.5, 5.18));
    }
}

TEST_F(FrontBodyTest, PermitListVesselAndDepartureDate)
{
    const auto permit = [&](const char* no, const char* issuer, const QVariant& date) {
        insert(exportDb(), QStringLiteral("permit"),
               {{QStringLiteral("refno"), QStringLiteral("EX1")},
                {QStringLiteral("permitno"), QString::fromLatin1(no)},
                {QStringLiteral("permitissue"), QString::fromLatin1(issuer)},
                {QStringLiteral("permitdate"), date}});
    };
    // Entered out of order and with P1 twice: the list expected below is sorted by number, names
    // P1 once and leaves out the missing date of P2.
    permit("P2", "DFT", QVariant());
    permit("P1", "FDA", QDate(2026, 3, 15));
    permit("P1", "FDA", QDate(2026, 3, 15));
    reset({{QStringLiteral("ves_name"), QStringLiteral(" SIAM STAR ")},
           {QStringLiteral("voy"), QStringLiteral(" 12E ")},
           {QStringLiteral("depar_date"), QDate(2026, 12, 5)}});
    // With 2 the section prints the rows of the permit table as one list.
    w.opt.optPrintPermitControl = 2;
    compose(FrontClearance);
    // wrapped in its box, left of the column rule at x 11.3
    const auto list = find(QStringLiteral("P1 FDA 15-03-2569,  P2 DFT"));
    ASSERT_TRUE(list);
    EXPECT_DOUBLE_EQ(list->y, 6.2);
    // From the column's left edge at 1.5 a width of 9.8 would end exactly on the rule at 11.3;
    // 0.15 cm is kept free before it.
    EXPECT_DOUBLE_EQ(list->width, 9.8 - 0.15);
    EXPECT_TRUE(list->wrap);
    EXPECT_TRUE(at(QStringLiteral("SIAM STAR 12E"), 1.5, 8.75));
    EXPECT_TRUE(at(QStringLiteral("05-12-2569"), 7.6, 8.75));

    // customs layout: vessel only, moved; no permits
    w.opt.bPaperA4 = true;
    w.opt.bCustomsLayout = true;
    // The A4 offsets are set to zero so that the expected places are those of the layout itself.
    w.page.mA4OffsetX = 0;
    w.page.mA4OffsetY = 0;
    compose(FrontClearance);
    EXPECT_TRUE(at(QStringLiteral("SIAM STAR"), 3.3, 7.7));
    EXPECT_TRUE(starting(QStringLiteral("  P1")).isEmpty());
    EXPECT_TRUE(at(QStringLiteral(" -"), 1.5, 5.18));
}

TEST_F(FrontBodyTest, FeeNoticePaymentsAndTransportMode)
{
    reset({{QStringLiteral("total_tax"), 10},
           {QStringLiteral("PAYFEE1"), 1},
           {QStringLiteral("PayFee1Amnt"), 150.5},
           {QStringLiteral("payment_no"), QStringLiteral(" PAY1 ")},
           {QStringLiteral("payment_time"), QStringLiteral("10:00")},
           {QStringLiteral("payment_d2"), QDate(2026, 1, 2)},
           {QStringLiteral("payment_time2"), QStringLiteral("11:00")},
           {QStringLiteral("tran_mode"), QStringLiteral("4")}});
    // The notice is raised by 0.1 cm when the page's font is larger than 11 points, so both sides
    // of that limit are tried.
    for (const double size : {11.0, 11.5}) {
        w.opt.mFontSize = size;
        compose(FrontPayment);
        const auto fee = find(QStringLiteral(u"ใบขนสินค้าฉบับนี้ส่งชำระค่าธรรมเนียมการผ่านพิธีการศุลกากร 150.5 บาท ทางอิเล็กทรอนิกส์"));
        ASSERT_TRUE(fee);
        EXPECT_DOUBLE_EQ(fee->y, size > 11 ? 8.1 : 8.2);
    }
    // The first payment has a time but no date, which leaves two blanks before the time. The
    // second payment's date and time have their own place further right.
    EXPECT_TRUE(at(QStringLiteral("PAY1 /  10:00"), 11.9, 8.75));
    EXPECT_TRUE(at(QStringLiteral("02-01-2569 11:00"), 16.3, 8.75));

    w.opt.bPaperA4 = w.opt.bCustomsLayout = true;
    w.page.mA4OffsetX = w.page.mA4OffsetY = 0;
    compose(FrontPayment);
    // The customs layout drops the payment time but keeps the separator after the number.
    EXPECT_TRUE(at(QStringLiteral("PAY1 / "), 11.9, 8.75));
    // its own place in the row: on the line of the row's caption, at the row's right end
    EXPECT_TRUE(at(QStringLiteral(u"ยกเว้นอากร"), 18.6, 8.25));
    EXPECT_FALSE(at(QStringLiteral(u"ยกเว้นอากร"), 12, 8.75)) << "not on the payment number";

    // An unknown code and an empty one both give the text for an invalid way of export, so the
    // function has an answer for any code.
    const QPair<QString, const char16_t*> modes[] = {{QStringLiteral("4"), u"เครื่องบิน"},
                                                     {QStringLiteral("6"), u"ส่งออกทาง ไม่ถูกต้อง"},
                                                     {QString(), u"ส่งออกทาง ไม่ถูกต้อง"},
                                                     {QStringLiteral("9"), u"ทางผู้โดยสารนำพาขึ้นอากาศยาน"}};
    for (const auto& [code, text] : modes)
        EXPECT_EQ(TransportModeText(code), QString::fromUtf16(text));
}

TEST_F(FrontBodyTest, PortsCountriesDutyAndPackages)
{
    insert(ref(), QStringLiteral("rfars"),
           {{QStringLiteral("ar_code"), QStringLiteral("2801")},
            {QStringLiteral("ar_name"), QStringLiteral(" LAEM CHABANG ")}});
    insert(
        ref(), QStringLiteral("rficc"),
        {{QStringLiteral("iso_code"), QStringLiteral("JP")}, {QStringLiteral("coun_name"), QStringLiteral("JAPAN")}});
    insert(ref(), QStringLiteral("rfpkg"),
           {{QStringLiteral("G_UNITC"), QStringLiteral("CT")},
            {QStringLiteral("G_UNITN"), QStringLiteral("CARTON")},
            {QStringLiteral("G_UNITN_S"), QStringLiteral("CARTONS")}});
    reset({{QStringLiteral("load_port"), QStringLiteral("2801")},
           {QStringLiteral("rele_port"), QStringLiteral("2801")},
           {QStringLiteral("des_co"), QStringLiteral("JP")},
           {QStringLiteral("duty_amt"), 1234.5}});
    // The package unit and count are given directly instead of being worked out from invoices; the
    // section looks up the unit's name in rfpkg.
    w.data.mPackU = QStringLiteral("CT");
    w.data.mTotPack = 1234;
    compose(FrontPorts);
    // RELEPORT_PRN unset counts as "Y": both rows
    EXPECT_TRUE(at(QStringLiteral("2801"), 11.1, 9.65));
    EXPECT_TRUE(at(QStringLiteral("2801"), 11.1, 10.05));
    EXPECT_TRUE(at(QStringLiteral("JP"), 20.2, 9.75));
    EXPECT_TRUE(starting(QStringLiteral("JAPAN")).size() == 1);
    // The duty is printed in two boxes; the second is expected at x 14.45.
    const auto duty = PageTextsStarting(vp.document(), QStringLiteral("1,234.50"), 1);
    ASSERT_EQ(duty.size(), 2);
    EXPECT_DOUBLE_EQ(duty[1].x, 14.45);
    EXPECT_EQ(duty[0].alignment, 2);
    EXPECT_TRUE(find(QStringLiteral("0.00")));
    // 1,234 takes the plural name from G_UNITN_S, both after the figure and after the words. The
    // count of 0 further down takes the singular.
    EXPECT_EQ(w.front.mPackageText,
              QStringLiteral("1,234 CARTONS   (ONE THOUSAND TWO HUNDRED THIRTY FOUR CARTONS ONLY)"));
    const auto pack = find(w.front.mPackageText);
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->alignment, 6);
    // one line in the middle of the row, at the top of its box lower than a line of the page's size
    EXPECT_GE(pack->y, 10.4 + 0.5 - 0.23 - 1e-9);
    EXPECT_LE(pack->y, 10.4 + 0.5 - 0.19 + 0.1);

    // RELEPORT_PRN "N" with equal codes: one two-line loading box; Null duty: empty boxes, warning
    writeFile(QStringLiteral("mirkav.ini"),
              readFile(QStringLiteral("mirkav.ini")) + "\r\n[EXPORT]\r\nRELEPORT_PRN=N\r\n");
    exportDb().Execute(QStringLiteral("update hdec set duty_amt=null, rele_port='2801'"));
    // The section works on the loaded declaration row, so the update has to be read again before
    // composing.
    load();
    w.data.mTotPack = 0;
    compose(FrontPorts);
    // Loading and release port are both 2801 here. With the setting at N the second row would only
    // repeat the first and is left out.
    EXPECT_FALSE(at(QStringLiteral("2801"), 11.1, 10.05));
    const auto loading = find(QStringLiteral("LAEM CHABANG"));
    ASSERT_TRUE(loading);
    EXPECT_DOUBLE_EQ(loading->height, 0.8);  // down to the rule under the row
    // Covers two figures at once: the Null duty prints no amount, and the package count is now 0.
    EXPECT_TRUE(starting(QStringLiteral("1,234")).isEmpty());
    EXPECT_EQ(w.log.warnings.size(), 1);
    EXPECT_EQ(w.front.mPackageText, QStringLiteral("0 CARTON   (ZERO CARTON ONLY)"));
}

TEST_F(FrontBodyTest, ExchangeRatesByExactCurrencyAndJobStamp)
{
    core::state().mDBFormat = QStringLiteral("SQLITE");
    const auto det = [&](const char* curr, double rate) {
        insert(exportDb(), QStringLiteral("inv_det"),
               {{QStringLiteral("refno"), QStringLiteral("EX1")},
                {QStringLiteral("decl"), 1},
                {QStringLiteral("invcurr"), QString::fromLatin1(curr)},
                {QStringLiteral("invexch"), rate}});
    };
    // Two rates of one currency are two lines. The insurance in "usd" at 33 below is the same as
    // USD at 33 in spite of its letter case and adds none, so with EUR and SD there are four. SD
    // must not be taken for a part of USD.
    det("USD", 33);
    det("USD", 34);
    addDeclaration();
    exportDb().Execute(QStringLiteral("update inv_hdr set fricurr='EUR', friexch=40.5, inscurr='usd', insexch=33"));
    insert(exportDb(), QStringLiteral("invoice"),
           {{QStringLiteral("refno"), QStringLiteral("EX1")},
            {QStringLiteral("invno"), QStringLiteral("I1")},
            {QStringLiteral("invcurr"), QStringLiteral("SD")},
            {QStringLiteral("invexch"), 2}});
    load();
    compose(FrontExchange);
    // Four lines on the pre-printed sheet: two a column (a third would reach into the country
    // names over the row), the second column a word space right of the first's widest line; all
    // four at one size, the largest at which the columns end inside the frame (20.8 cm, 0.15 cm
    // clear): 11 points (17 characters of 0.2 cm at 12 points), on the baselines of the page's
    // size (0.4 cm under the line's top at 12 points).
    const auto usd33 = find(QStringLiteral("1 USD=33.0000 THB"));
    const auto usd34 = find(QStringLiteral("1 USD=34.0000 THB"));
    const auto eur = find(QStringLiteral("1 EUR=40.5000 THB"));
    const auto sd = find(QStringLiteral("1 SD=2.0000 THB"));
    ASSERT_TRUE(usd33 && usd34 && eur && sd) << "SD is not USD";
    // The first column starts at 13.75, and its widest line is 17 characters. At 12 points both
    // columns would end at 13.75 + 3.4 + 0.3 + 3.4 = 20.85, past the limit of 20.65; at 11 points
    // they end at 20.28.
    const double second = 13.75 + 17 * 0.2 * 11 / 12 + 0.3;
    const struct {
        const PageText* line;
        // A column fills from the bottom: its first line stands at 10.8 and the next one above it
        // at 10.5.
        double x, y;
    } lines[] = {{&*usd33, 13.75, 10.8}, {&*usd34, 13.75, 10.5}, {&*eur, second, 10.8}, {&*sd, second, 10.5}};
    for (const auto& l : lines) {
        SCOPED_TRACE(l.line->text.toStdString());
        EXPECT_DOUBLE_EQ(l.line->size, 11);
        EXPECT_NEAR(l.line->x, l.x, 1e-9);
        // Compares baselines and not tops: a smaller letter has a smaller ascent, so its top is
        // set lower by 0.4 - 0.4 x 11 / 12, about 0.03 cm.
        EXPECT_NEAR(l.line->y + 0.4 * 11 / 12, l.y + 0.4, 1e-9);
    }
    EXPECT_LE(second + 17 * 0.2 * 11 / 12, 20.8 - 0.15 + 1e-9);
    EXPECT_EQ(starting(QStringLiteral("1 ")).size(), 4);
    EXPECT_TRUE(w.log.warnings.list().isEmpty()) << w.log.warnings.list().join(u'\n').toStdString();
    const auto stamp = starting(QStringLiteral("JOB7      ")).value(0);
    EXPECT_EQ(stamp.text, QStringLiteral("JOB7      12/12/26 10:30 ANNA"));
    EXPECT_EQ(stamp.angle, 900);
    EXPECT_DOUBLE_EQ(stamp.x, 0.96);
    EXPECT_EQ(w.front.mJobCode, QStringLiteral("JOB7"));
    // The stamp is drawn turned. The angle must be back at 0 afterwards, or the texts that follow
    // on the page would be turned as well.
    EXPECT_EQ(vp.textAngle(), 0);

    // An empty or blank currency code with a rate is no currency: no rate line.
    exportDb().Execute(QStringLiteral("update inv_hdr set fricurr='', friexch=40.5, inscurr='  ', insexch=33"));
    exportDb().Execute(QStringLiteral("update invoice set invcurr=''"));
    // There is no load() after the updates, so the section reads these rates when it is composed.
    compose(FrontExchange);
    EXPECT_TRUE(starting(QStringLiteral("1 =")).isEmpty());
    // A code of two blanks would show as three blanks before the equals sign, hence a second
    // pattern beside that for the empty code.
    EXPECT_TRUE(starting(QStringLiteral("1   =")).isEmpty());
    EXPECT_EQ(starting(QStringLiteral("1 ")).size(), 2) << "the two invoice-line rates only";
}

TEST_F(FrontBodyTest, ItemsOfPageOneAndStatusLines)
{
    struct Case {
        QVector<int> items;
        int printed;
        bool all;
    };
    // Page one takes items by number up to 3. With five items the rest is left for continuation
    // pages and allShown is false; with no items nothing is printed and allShown is true.
    const Case cases[] = {{{1, 2, 3}, 3, true}, {{1, 2, 3, 4, 5}, 3, false}, {{1, 2, 7, 8}, 2, true}, {{}, 0, true}};
    PageOneItems items;
    // A section handed to compose returns nothing, so the lambda keeps the result of FrontItems in
    // a variable of the test for the checks below.
    const auto composeItems = [&] { compose([&](DeclarationPrint& s) { items = FrontItems(s); }); };
    for (const Case& c : cases) {
        // reset() leaves ddec alone, so the items of the previous case are removed here.
        exportDb().Execute(QStringLiteral("delete from ddec"));
        for (int i : c.items)
            insert(exportDb(), QStringLiteral("ddec"),
                   {{QStringLiteral("refno"), QStringLiteral("EX1")}, {QStringLiteral("item"), i}});
        reset({{QStringLiteral("status_code"), QStringLiteral("0409")},
               {QStringLiteral("status_code1"), QStringLiteral("")},
               {QStringLiteral("status_date"), QDate(2026, 12, 3)}});
        composeItems();
        EXPECT_EQ(items.printed, c.printed);
        EXPECT_EQ(items.allShown, c.all);
    }
    // status_code1 empty but not Null: "STATUS=" alone; empty time: the date
    EXPECT_TRUE(at(QStringLiteral("STATUS="), 1.45, 24.4));
    EXPECT_TRUE(at(QStringLiteral("03-12-2569"), 1.45, 24.8));
    EXPECT_TRUE(items.focFilter.isEmpty());
    // With 2 the status comes from status_code, which is 0409, instead of the empty status_code1.
    // Leaving free-of-charge items out of the totals also makes FrontItems return a filter, which
    // FrontTotals takes over through items.
    w.opt.optReleLoad = 2;
    w.opt.optTotalFOC = false;
    composeItems();
    EXPECT_TRUE(at(QStringLiteral("STATUS=0409"), 1.45, 24.4));
    EXPECT_FALSE(items.focFilter.isEmpty());
    // Check4 switches the status lines off altogether.
    w.opt.Check4 = 0;
    composeItems();
    EXPECT_TRUE(starting(QStringLiteral("STATUS")).isEmpty());
}

TEST_F(FrontBodyTest, ChargesTotalLine)
{
    const auto det = [&](int decl, const char* fcur, double f, double b, const char* icur, double i, double ib,
                         const char* ocur, double o, const QVariant& incr) {
        insert(exportDb(), QStringLiteral("inv_det"),
               {{QStringLiteral("refno"), QStringLiteral("EX1")},
                {QStringLiteral("decl"), decl},
                {QStringLiteral("fricurr"), QString::fromLatin1(fcur)},
                {QStringLiteral("frif"), f},
                {QStringLiteral("frib"), b},
                {QStringLiteral("inscurr"), QString::fromLatin1(icur)},
                {QStringLiteral("insf"), i},
                {QStringLiteral("insb"), ib},
                {QStringLiteral("forcurr"), QString::fromLatin1(ocur)},
                {QStringLiteral("forf"), o},
                {QStringLiteral("forb"), o},
                {QStringLiteral("incrb"), incr}});
    };
    // The freight is summed by currency over the items, and the baht value follows each foreign
    // amount. A charge already in baht, here "thb" in small letters, has no second amount. The
    // zero insurance of item 2 changes nothing, and its Null price increase counts as 0.
    det(1, "USD", 1200, 38400, "USD", 50, 1600, "thb", 2000, 500);
    det(2, "EUR", 100, 3500, "USD", 0, 0, "THB", 0, QVariant());
    det(9, "GBP", 5, 200, "USD", 0, 0, "THB", 0, QVariant());
    addDeclaration();
    load();
    // The last argument is the highest item to be summed, so the GBP freight of item 9 does not
    // appear.
    compose([](DeclarationPrint& s) { DispTot2(s, 25.3, 2); });
    // Too long for one line at 9 pt: it wraps between the charges, and a charge wider than the
    // line between its currencies, never inside an amount.
    const auto line = find(QStringLiteral(u"Total Fri. EUR 100.00=THB 3,500.00,\r\nUSD 1,200.00=THB 38,400.00,\r\nIns. "
                                          u"USD 50.00=THB 1,600.00, For.thb 2,000.00,\r\nเพิ่มราคา THB 500.00"));
    ASSERT_TRUE(line);
    EXPECT_DOUBLE_EQ(line->x, 5.1);
    EXPECT_DOUBLE_EQ(line->y, 25.3);
    EXPECT_TRUE(line->wrap);
    // Drawing the line leaves the alignment at 2 for what comes after it. The empty case below
    // starts from 0 to show that it is then left untouched.
    EXPECT_EQ(vp.textAlign(), 2);

    // With 1 the freight and the insurance are left out of the line. The label of the forwarding
    // charge comes from mForwardCharge, trimmed and followed by a point: " O" becomes "O.".
    w.opt.optFriInsFor = 1;
    core::state().mForwardCharge = QStringLiteral(" O");
    compose([](DeclarationPrint& s) { DispTot2(s, 25.3, 2); });
    EXPECT_TRUE(find(QStringLiteral(u"Total O.thb 2,000.00, เพิ่มราคา THB 500.00")));

    // With no charges not even the word Total is printed, and no page is started.
    exportDb().Execute(QStringLiteral("delete from inv_det"));
    vp.setTextAlign(0);
    compose([](DeclarationPrint& s) { DispTot2(s, 25.3, 2); });
    EXPECT_EQ(vp.pageCount(), 0);
    EXPECT_EQ(vp.textAlign(), 0);
}

TEST_F(FrontBodyTest, TotalsCountNullFreeOfChargeAsChargedAndPlaceTheLabels)
{
    const auto item = [&](int n, double fobvb, double duty, const QVariant& foc) {
        insert(exportDb(), QStringLiteral("ddec"),
               {{QStringLiteral("refno"), QStringLiteral("EX1")},
                {QStringLiteral("item"), n},
                {QStringLiteral("curr_code"), QStringLiteral("USD")},
                {QStringLiteral("fob_vf"), 10},
                {QStringLiteral("fob_vb"), fobvb},
                {QStringLiteral("duty_amtp"), duty},
                {QStringLiteral("free_c"), foc}});
    };
    item(1, 100, 0, QVariant());
    item(2, 200, 0, 1);
    item(3, 400, 0, 0);
    addDeclaration({{QStringLiteral("GROSSWGT"), 12.5}});
    load();
    PageOneItems items;
    // FrontTotals normally receives this from FrontItems; here it is filled by hand, so the totals
    // are tested without drawing the items.
    items.printed = 3;
    const auto composeTotals = [&] { compose([&](DeclarationPrint& s) { FrontTotals(s, items); }); };
    w.opt.optTotalFOC2 = false;
    // the baht sum leaves the free-of-charge item out; a Null free_c is charged
    const platform::Recordset r = exportDb().Query(QStringLiteral(
        "select sum(fob_vb) as s from ddec where refno='EX1' and item<=3 and (free_c=0 or free_c is null)"));
    EXPECT_EQ(r.Field(0).toDouble(), 500);
    composeTotals();
    EXPECT_TRUE(at(QStringLiteral("Total G.W.:"), 5.1, 24.4));
    EXPECT_TRUE(at(QStringLiteral("Total N.W.:"), 10, 24.4));
    EXPECT_TRUE(at(QStringLiteral("Total QTY.:"), 5.1, 24.8));
    EXPECT_FALSE(starting(QStringLiteral("Total Inv. QTY.:")).isEmpty());
    EXPECT_TRUE(w.log.issues.isEmpty()) << w.log.issues.value(0).message.toStdString();

    // The customs layout prints none of these total labels.
    w.opt.bPaperA4 = w.opt.bCustomsLayout = true;
    composeTotals();
    EXPECT_TRUE(starting(QStringLiteral("Total")).isEmpty());
}

TEST_F(FrontBodyTest, UserTextsAndMemoRowsOfPageOneOnly)
{
    insert(exportDb(), QStringLiteral("dec_prn5"),
           {{QStringLiteral("refno"), QStringLiteral("EX1")},
            {QStringLiteral("page_no"), 1},
            {QStringLiteral("posx"), 1.0},
            {QStringLiteral("posy"), 1.0},
            {QStringLiteral("txt"), QStringLiteral("STALE")},
            {QStringLiteral("rem"), QStringLiteral("DEC")}});
    addDeclaration();
    load();
    // Places of user texts are in twips, 1440 to the inch: 1440 and 2880 become 2.54 and 5.08 cm.
    // The row for page 2 must stay off page one, and the row with a Null text is there to be
    // passed over.
    w.data.userTexts = PlacedTexts(platform::Recordset(
        {QStringLiteral("page_no"), QStringLiteral("posx"), QStringLiteral("posy"), QStringLiteral("txt")},
        {{1, 1440, 2880, QStringLiteral("PLACED")}, {2, 1440, 2880, QStringLiteral("PAGE2")}, {1, 0, 0, QVariant()}}));
    w.data.mPrnTextCount = 3;
    w.memo.bMemoRows = true;
    // Memo rows hold the page, the place in cm and the text, so no conversion applies to them.
    w.memo.memoRows = {{1, 3.5, 20.1, QStringLiteral("MEMO1")}, {2, 3.5, 20.1, QStringLiteral("MEMO2")}};
    compose(FrontUserTexts);
    EXPECT_TRUE(at(QStringLiteral("PLACED"), 2.54, 5.08));
    EXPECT_FALSE(find(QStringLiteral("PAGE2")));
    EXPECT_TRUE(at(QStringLiteral("MEMO1"), 3.5, 20.1));
    EXPECT_FALSE(find(QStringLiteral("MEMO2")));
    EXPECT_FALSE(find(QStringLiteral("STALE"))) << "memo rows come from memory";
    // The stored row is neither printed nor deleted.
    EXPECT_EQ(exportDb().Query(QStringLiteral("select count(*) from dec_prn5")).Field(0).toInt(), 1);

    // customs layout: no user-placed texts, but the memo rows
    w.opt.bCustomsLayout = w.opt.bPaperA4 = true;
    compose(FrontUserTexts);
    EXPECT_FALSE(find(QStringLiteral("PLACED")));
    EXPECT_TRUE(at(QStringLiteral("MEMO1"), 3.5, 20.1));
}

TEST_F(FrontBodyTest, DeclarationDateAndClosingLines)
{
    insert(exportDb(), QStringLiteral("factory"),
           {{QStringLiteral("cmcode"), QStringLiteral("CUST1")},
            {QStringLiteral("factoryno"), QStringLiteral("F'1")},
            {QStringLiteral("descr"), QStringLiteral("PLANT")}});
    addDeclaration({{QStringLiteral("dec_date"), QDate(2020, 3, 15)},
                    {QStringLiteral("factoryno"), QStringLiteral("F'1")},
                    {QStringLiteral("status_date"), QDate(2024, 3, 5)}});
    load();
    // On the device named "oki ML" the date stands 0.1 cm higher than on the other one.
    for (const auto& [device, y] : {QPair<QString, double>{QStringLiteral("oki ML"), 28.5},
                                    QPair<QString, double>{QStringLiteral("PDF"), 28.6}}) {
        vp.setDeviceName(device);
        compose(FrontSignatory);
        // The declaration date is printed in the Buddhist year, 2020 + 543 = 2563.
        EXPECT_TRUE(at(QStringLiteral("15-03-2563"), 10.2, y)) << device.toStdString();
    }
    w.opt.optPrnDeli_Term = true;
    // Filled by hand in place of the invoice section's result, with the values that FrontClosing
    // prints: delivery term and port, and the SignNet mark.
    InvoiceRefs refs;
    refs.deliTerm = QStringLiteral("FOB");
    refs.deliPort = QStringLiteral("BKK");
    refs.usesignnet = -1;
    const auto composeClosing = [&] { compose([&](DeclarationPrint& s) { FrontClosing(s, refs); }); };
    // The closing line is built from what earlier sections leave in w.front, so a section composed
    // alone needs these set first.
    w.front.mDeclNo = QStringLiteral("A001");
    w.front.mJobCode.clear();
    w.opt.mPrintBottom1 = true;
    composeClosing();
    const auto deli = find(QStringLiteral("FOB BKK"));
    ASSERT_TRUE(deli);
    EXPECT_EQ(deli->alignment, 2);
    EXPECT_TRUE(at(QStringLiteral("SignNet"), 19.5, 27.55));
    // The quote in F'1 must not break the lookup of the factory, which adds the name PLANT.
    EXPECT_TRUE(find(QStringLiteral("FAC. \"F'1\" PLANT")));
    // Number, job code and status date are joined by underscores; the empty job code leaves two in
    // a row. The date has an English month and the common year here, not the Buddhist one.
    const auto refLine = find(QStringLiteral("A001__05-Mar-2024"));
    ASSERT_TRUE(refLine);
    EXPECT_EQ(refLine->size, 12);

    exportDb().Execute(QStringLiteral("update hdec set status_date=null"));
    load();
    composeClosing();
    // Without a status date the whole line is left out and a warning takes its place. A missing
    // value is no issue, unlike a statement that fails.
    EXPECT_TRUE(starting(QStringLiteral("A001_")).isEmpty());
    EXPECT_EQ(w.log.warnings.size(), 1);
    EXPECT_TRUE(w.log.issues.isEmpty());
}

TEST_F(FrontBodyTest, AFailingStatementIsCollectedAndTheSectionGoesOn)
{
    addDeclaration({{QStringLiteral("depar_date"), QDate(2026, 1, 1)}});
    // a declaration row without the vessel column
    w.data.hdec = platform::DbRow::First(
        exportDb().Query(QStringLiteral("select refno,ccardid,ccardname,depar_date,voy,ESTABLIS_N from hdec")));
    w.opt.optPrintPermitControl = 3;
    compose(FrontClearance);
    // The missing vessel column raises an error inside the section. It is recorded under the
    // section's name, and the departure date, which does not depend on it, is still printed.
    ASSERT_FALSE(w.log.issues.isEmpty());
    EXPECT_EQ(w.log.issues.first().section, QStringLiteral("(Form) frmPrintDec1::Sub DoDocument"));
    EXPECT_TRUE(at(QStringLiteral("01-01-2569"), 7.6, 8.75));
}

TEST_F(FrontBodyTest, FittedBoxesOfTheMiddleRows)
{
    insert(ref(), QStringLiteral("rfars"),
           {{QStringLiteral("ar_code"), QStringLiteral("0100")},
            {QStringLiteral("ar_name"), QStringLiteral(" BANGKOK PORT ")}});
    reset({{QStringLiteral("ESTABLIS_N"), 100},
           {QStringLiteral("permit1_c"), QStringLiteral("PERMIT A")},
           {QStringLiteral("permit2_c"), QVariant()},
           {QStringLiteral("tran_mode"), QStringLiteral("1")}});
    compose([](DeclarationPrint& s) {
        FrontClearance(s);
        FrontPayment(s);
    });
    // The number 100 is filled up to four digits before the port is looked up, or the code 0100
    // would not be found.
    const auto est = find(QStringLiteral("0100 : BANGKOK PORT"));
    ASSERT_TRUE(est);
    EXPECT_DOUBLE_EQ(est->x, 5.2);
    EXPECT_DOUBLE_EQ(est->y, 5.65);
    EXPECT_DOUBLE_EQ(est->width, 7.05);  // clear of the column's rule
    // Fitting a text is switched on for single boxes and must be off again at the end, or later
    // boxes would be fitted too.
    EXPECT_FALSE(w.page.bForceFit);
    EXPECT_TRUE(find(QStringLiteral("PERMIT A")));
    const auto mode = find(QStringLiteral(u"เรือ"));
    ASSERT_TRUE(mode);
    EXPECT_DOUBLE_EQ(mode->x, 1.5);
    EXPECT_DOUBLE_EQ(mode->y, 9.8);
    EXPECT_DOUBLE_EQ(mode->height, 2);

    // customs layout: the broker's tax number and branch, then the name
    exportDb().Execute(QStringLiteral("update hdec set broker_tax='0105', broker_brh=3, broker_name='BRK'"));
    load();
    w.opt.bPaperA4 = w.opt.bCustomsLayout = true;
    compose(FrontClearance);
    // The branch number 3 is written with six digits.
    EXPECT_TRUE(find(QStringLiteral(u"0105 สาขา 000003")));
    EXPECT_TRUE(find(QStringLiteral("BRK")));
    EXPECT_FALSE(find(QStringLiteral("PERMIT A")));
}

TEST_F(FrontBodyTest, TotalLinesFollowTheFreeOfChargeRuleAndTheDeclaredFigures)
{
    const auto item = [&](int n, const char* curr, double fob, const QVariant& fob1, double vb, const QVariant& foc) {
        insert(exportDb(), QStringLiteral("ddec"),
               {{QStringLiteral("refno"), QStringLiteral("EX1")},
                {QStringLiteral("item"), n},
                {QStringLiteral("curr_code"), QString::fromLatin1(curr)},
                {QStringLiteral("fob_vf"), fob},
                {QStringLiteral("fob_vf1"), fob1},
                {QStringLiteral("fob_vb"), vb},
                {QStringLiteral("duty_amtp"), 0},
                {QStringLiteral("free_c"), foc},
                {QStringLiteral("Weight"), 2.5},
                {QStringLiteral("weight_u"), QStringLiteral("KGM")},
                {QStringLiteral("qty"), 1},
                {QStringLiteral("qty_u"), QStringLiteral("PCE")}});
    };
    // For the first item the declared value fob_vf1 of 1000 is used instead of 800. The other two
    // have none and fall back on fob_vf. Item 2 is free of charge and has its currency in small
    // letters.
    item(1, "USD", 800, 1000, 100, QVariant());
    item(2, "usd", 50, QVariant(), 200, 1);
    item(3, "EUR", 70, QVariant(), 400, 0);
    addDeclaration({{QStringLiteral("GROSSWGT"), 12.5}, {QStringLiteral("grosswgt1"), 13}});
    load();
    PageOneItems items;
    items.printed = 3;
    items.allShown = true;
    w.data.mGrowU = QStringLiteral("KGM");
    w.opt.optTotalFOC = false;  // free-of-charge items leave the currency lines
    items.focFilter = QStringLiteral(" and (free_c=0 or free_c is null)");
    w.opt.Check2 = 1;
    compose([&](DeclarationPrint& s) { FrontTotals(s, items); });
    // two currencies: lines from 24.4, 0.4 apart; the Null free_c item counts, item 2 does not
    const auto eur = find(QStringLiteral("EUR 70.00"));
    // Item 1 alone: with the free item 2 the line would read 1,050.00, and with fob_vf in place of
    // fob_vf1 it would read 800.00.
    const auto usd = find(QStringLiteral("USD 1,000.00"));
    ASSERT_TRUE(eur);
    ASSERT_TRUE(usd);
    EXPECT_DOUBLE_EQ(eur->y, 24.4);
    EXPECT_DOUBLE_EQ(usd->y, 24.8);
    EXPECT_DOUBLE_EQ(usd->x, 14.6 - 0.6);
    EXPECT_EQ(usd->alignment, 2);
    // baht and duty follow the second option (on): every item
    const auto thb = find(QStringLiteral("THB 700.00"));
    ASSERT_TRUE(thb);
    EXPECT_DOUBLE_EQ(thb->y, 25.4);
    // grosswgt1 is 13 and goes before GROSSWGT with 12.5. Net weight and quantity below are 3 x
    // 2.5 and 3 x 1, again with the free item.
    EXPECT_TRUE(find(QStringLiteral("13.000 KGM"))) << "declared gross weight";
    EXPECT_TRUE(find(QStringLiteral("7.500 KGM")));
    EXPECT_TRUE(find(QStringLiteral("3.000 PCE")));
    EXPECT_TRUE(w.log.issues.isEmpty()) << w.log.issues.value(0).message.toStdString();
}

TEST_F(FrontBodyTest, ShortUpdateNoteAndSignatoryName)
{
    insert(own(), QStringLiteral("short_hdr"),
           {{QStringLiteral("TRANSNO"), QStringLiteral("T1")},
            {QStringLiteral("DECNO"), QStringLiteral("A0011690100123")},
            {QStringLiteral("STATUS"), QStringLiteral("A")},
            {QStringLiteral("RCVDATE"), QDate(2026, 12, 10)},
            {QStringLiteral("RCVTIME"), QStringLiteral("14:05")}});
    addDeclaration({{QStringLiteral("cscardname"), QStringLiteral(" SOMCHAI ")},
                    {QStringLiteral("cscardid"), QStringLiteral("C9")},
                    {QStringLiteral("cscardstatus"), QStringLiteral("A")},
                    {QStringLiteral("cscardexpire"), QDate(2027, 1, 2)}});
    load();
    // The short update is found through the declaration number, which must equal DECNO in
    // short_hdr.
    w.front.mDeclNo = QStringLiteral("A0011690100123");
    w.memo.mShortList = QStringLiteral(u"รายการที่ 2,3");
    w.opt.optCscard_iss_date = false;
    compose([](DeclarationPrint& s) {
        FrontTotals(s, PageOneItems());
        FrontSignatory(s);
    });
    EXPECT_TRUE(find(QStringLiteral("SHORT UPDATE : ")));
    // Day, month and a two-digit common year, unlike the Buddhist dates on the rest of the page.
    EXPECT_TRUE(find(QStringLiteral("10/12/26 14:05")));
    const auto list = find(QStringLiteral(u"รายการที่ 2,3"));
    ASSERT_TRUE(list);
    // Its letters 0.8 mm under the ink of the date and time.
    EXPECT_NEAR(list->y, 26.53, 1e-9);
    // With the issue date switched off a dash stands in its place; the expiry date follows in the
    // Buddhist year, 2027 + 543 = 2570.
    EXPECT_TRUE(find(QStringLiteral(u"(SOMCHAI) ผู้รับมอบอำนาจ C9 /  - 02-01-2570")));
}

TEST_F(FrontBodyTest, EdgeCasesOfPaymentsFactoryAndUnitNames)
{
    core::state().bPrintDeclareDate = true;
    insert(ref(), QStringLiteral("rfpkg"), {{QStringLiteral("G_UNITC"), QStringLiteral("ZZ")}});
    reset({{QStringLiteral("payment_no2"), QStringLiteral("P2")},
           {QStringLiteral("date_t"), QDate(2026, 2, 3)},
           {QStringLiteral("factoryno"), QStringLiteral("F9")},
           {QStringLiteral("pur_co"), QVariant()}});
    w.data.mPackU = QStringLiteral("ZZ");
    w.data.mTotPack = 1;
    // Three sections go into one document, so the single warning expected at the end is counted
    // over all three.
    compose([](DeclarationPrint& s) {
        FrontPayment(s);
        FrontPorts(s);
        FrontClosing(s, InvoiceRefs());
    });
    // only the second payment: neither is printed, the declaration date is
    EXPECT_TRUE(at(QStringLiteral("03-02-2569"), 12, 8.75));
    EXPECT_TRUE(starting(QStringLiteral("P2")).isEmpty());
    // a factory without its row: the quoted number and a trailing blank
    EXPECT_TRUE(find(QStringLiteral("FAC. \"F9\" ")));
    // no country sold to: neither name box nor code
    EXPECT_FALSE(at(QString(), 15.5, 9.75));
    // a Null unit name: empty, with a warning
    EXPECT_EQ(w.front.mPackageText, QStringLiteral("1    (ONE  ONLY)"));
    EXPECT_EQ(w.log.warnings.size(), 1);
}

TEST_F(FrontBodyTest, CustomsLayoutInvoiceColumn)
{
    writeFile(QStringLiteral("mirkav.ini"),
              readFile(QStringLiteral("mirkav.ini")) + "\r\n[EXPORT]\r\nINVNOCENTER_PRN=Y\r\n");
    reset({{QStringLiteral("EXP_TAX_INCEN_ID"), QStringLiteral("ID1")}, {QStringLiteral("decl"), QStringLiteral("7")}});
    w.opt.bPaperA4 = w.opt.bCustomsLayout = true;
    w.data.mFblN = QStringLiteral("BL1");
    w.memo.mInvList = QStringLiteral("INV-A");
    compose(FrontInvoiceRefs);
    // The lines of the column follow one another from 2.9: the second is 0.37 cm lower and the
    // invoice list another 0.4 below that.
    EXPECT_TRUE(at(QStringLiteral("Export Tax Incentives ID : ID1"), 12, 2.9));
    EXPECT_TRUE(at(QStringLiteral(u"บัญชีราคาสินค้า"), 12, 2.9 + 0.37));
    const auto inv = find(QStringLiteral("INV-A"));
    ASSERT_TRUE(inv);
    EXPECT_DOUBLE_EQ(inv->y, 2.9 + 0.37 + 0.4);
    EXPECT_EQ(inv->alignment, 0) << "never centred on the customs layout";
    // mFblN is set, yet the customs layout leaves the B/L line out.
    EXPECT_TRUE(starting(QStringLiteral("B/L")).isEmpty());
    EXPECT_TRUE(w.log.warnings.isEmpty()) << "no type lookup on the customs layout";

    // With the same setting file the pre-printed layout does centre the list, which shows that the
    // setting was read and that the customs layout passes over it.
    w.opt.bPaperA4 = w.opt.bCustomsLayout = false;
    compose(FrontInvoiceRefs);
    EXPECT_EQ(find(QStringLiteral("INV-A"))->alignment, 1);
}
