// The goods transfer slip for aircraft composed without a window.
#include "AirDocsFixture.h"
#include "decprint/air/AirSelection.h"
#include "decprint/air/AirSlip.h"
#include "decprint/clsCode128.h"
#include "platform/Clock.h"
#include "support/PageCollisions.h"

#include <gtest/gtest.h>

using namespace air_test;
using decprint::AirSelection;
using decprint::AirSlipDocument;
using testing_support::HasTextAt;
using testing_support::PageTexts;

namespace {

// The slip draws on vp of the base class, which is constructed before the slip member. Options set
// by a test stay in force for its later compose calls; only the query and perSheet are set anew
// each time.
class AirSlipTest : public AirEnv {
protected:
    AirSlipDocument slip{vp};
    // Without refTo exactly one Ref. no. is selected. Each call starts the canvas document afresh,
    // unless the slip was told to draw into the caller's, so page counts do not add up over
    // several calls.
    bool compose(const QString& refFrom, const QString& refTo = QString(), int perSheet = 2)
    {
        AirSelection s;
        s.refFrom = refFrom;
        s.refTo = refTo;
        slip.mQuery = s.Filter();
        slip.options.perSheet = perSheet;
        return slip.DoDocument();
    }
    const platform::PageDocument& doc() const { return vp.document(); }
    // Width in cm of a barcode picture of `text` with modules `dots` 300-dpi printer dots wide.
    static double BarcodeWidthCm(const QString& text, int dots)
    {
        // The inverse of ModuleDots: a picture 100 pixels wide at 3 dots a pixel is 100 * 3 * 2.54
        // / 300 = 2.54 cm. The two added pixels belong to the picture's width and must stay in
        // step with it.
        const double px = double(decprint::clsCode128().Code128_GetWidth(text) + 2);
        return px * dots * 2.54 / 300;
    }
};

}  // namespace

// Compares the place, size and alignment of the slip's items with fixed values in centimetres,
// then the barcodes, then the frame.
TEST_F(AirSlipTest, SlipCarriesTheDeclarationItsBarcodesAndInvoices)
{
    // With invnoopt 0 the invoices come from inv_det; with 1 they come from invnoseq, as a later
    // test shows.
    addAir(QStringLiteral("A001"), QStringLiteral("A0011234567890"),
           {{QStringLiteral("DISCHARGEPORT"), QStringLiteral("HKG")}}, {{QStringLiteral("invnoopt"), 0}});
    // Inserted out of order and with INV-1 twice on purpose: the slip has to print each invoice
    // once, sorted, as "INV-1 01/03/25,INV-2 02/03/25".
    for (const auto& [inv, date] : {std::pair{"INV-2", "2025-03-02"}, {"INV-1", "2025-03-01"}, {"INV-1", "2025-03-01"}})
        exportDb().Execute(QStringLiteral("insert into inv_det (refno, invno, invdate) values ('A001', ?, ?)"),
                           {QString::fromLatin1(inv), QString::fromLatin1(date)});
    ASSERT_TRUE(compose(QStringLiteral("A001")));
    const platform::PageDocument& d = doc();
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_EQ(d.pages[0].orientation, platform::Orientation::Portrait);

    struct Expect {
        QString text;
        double x, y, width, size;
        int align;
    };
    const double fs = 12;
    // The declaration number is shown with a blank after its fourth character, though its barcode
    // holds it unbroken. Dates carry the Buddhist year, 2025 + 543 = 2568. The address skips the
    // empty second line without leaving a double blank, and the exporter's trailing blank is gone.
    // The waybills end at 7.6 + 5.45 = 13.05, short of the rule at 13.2.
    const Expect items[] = {
        {QStringLiteral("A001"), 4, 2.4, 5, 14, 0},
        {QStringLiteral("A001 1234567890"), 13.7, 1.26, 4, 16, 2},
        {QStringLiteral(u"บริษัท ส่งออกทางอากาศ จำกัด"), 3.5, 3.5, 9, fs, 0},
        {QStringLiteral("0105555000001"), 16, 3.5, 4, fs, 0},
        {QStringLiteral(u"1 ถนนสุขุมวิท กรุงเทพฯ 10110"), 2.3, 4.3, 17.5, fs, 0},
        {QStringLiteral("1192-SUVARNABHUMI AIRPORT"), 3.6, 5.1, 9, fs, 0},
        {QStringLiteral("ES001"), 13.5, 5.1, 4, fs, 0},
        {QStringLiteral("TG 640"), 1.7, 7.5, 2.15, fs, 0},  // clear of the column's rule
        {QStringLiteral("05-03-2568"), 4.2, 7.5, 4, fs, 0},
        {QStringLiteral("21712345675"), 7.6, 7.13, 5.45, fs, 0},  // up to the column's rule at 13.2
        {QStringLiteral("HAWB001"), 7.6, 8.83, 5.45, fs, 0},
        {QStringLiteral("1192 BFS"), 13.2, 7.5, 2, fs, 1},
        {QStringLiteral("  1,200  "), 15.3, 7.5, 1.9, fs, 1},
        {QStringLiteral("  CT  "), 15.3, 7.9, 1.9, fs, 1},
        {QStringLiteral("  1,234.500  "), 17.3, 7.5, 2.5, fs, 1},
        {QStringLiteral("  KGM  "), 17.3, 7.9, 2.5, fs, 1},
        {QStringLiteral(u"ท่าขนถ่ายสินค้า HKG"), 1.7, 10.5, 10.4, fs, 0},
        {QStringLiteral("Job code J-77"), 1.7, 11.5, 10.4, fs, 0},
        {QStringLiteral("Invoice no. INV-1 01/03/25,INV-2 02/03/25"), 1.7, 14.55, 18.2, fs, 0},
    };
    for (const Expect& e : items) {
        // Text matches the whole string, so "A001" does not find the longer "A001 1234567890".
        const auto t = Text(d, e.text, 1);
        // Stops the test here, since the checks below read through the optional.
        ASSERT_TRUE(t.has_value()) << e.text.toStdString();
        EXPECT_TRUE(t->box) << e.text.toStdString();
        EXPECT_NEAR(t->x, e.x, 1e-6) << e.text.toStdString();
        EXPECT_NEAR(t->y, e.y, 1e-6) << e.text.toStdString();
        EXPECT_NEAR(t->width, e.width, 1e-6) << e.text.toStdString();
        EXPECT_EQ(t->size, e.size) << e.text.toStdString();
        EXPECT_EQ(t->alignment, e.align) << e.text.toStdString();
        EXPECT_EQ(t->face, u"Cordia New");
        EXPECT_FALSE(t->bold);
        // No revised figure was stored, so nothing may be struck.
        EXPECT_FALSE(Struck(d, e.text)) << e.text.toStdString();
    }
    // exporter's name on the signature line; no submission date
    EXPECT_TRUE(HasTextAt(d, 1, QStringLiteral(u"บริษัท ส่งออกทางอากาศ จำกัด"), 4.3, 11.8));
    // The name is drawn twice. Text returns the first, the exporter's line at 3.5, and not the
    // signature's copy at 11.8.
    EXPECT_EQ(Text(d, QStringLiteral(u"บริษัท ส่งออกทางอากาศ จำกัด"))->height, 1);
    EXPECT_TRUE(Text(d, QStringLiteral("TG 640"))->wrap);

    const QVector<PictureAt> pics = Pictures(d);
    ASSERT_EQ(pics.size(), 3);
    // A barcode pixel is 15 twips, 15 / 1440 * 300 = 3.125 printer dots at 100 percent. Asked for
    // 140 percent that makes 4.375, drawn as 4; for 110 percent it makes 3.4375, drawn as 3.
    const struct {
        QString text;
        double x, y, percent;
        int dots;  // the widest whole number of printer dots not wider than asked
    } bars[] = {{QStringLiteral("A0011234567890"), 12.4, 2.05, 140, 4},
                {QStringLiteral("21712345675"), 6.2, 7.6, 110, 3},
                {QStringLiteral("HAWB001"), 6.2, 9.3, 110, 3}};
    // Relies on the drawing order: declaration number, master bill, house bill.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(pics[k].kind, u"Code128");
        EXPECT_EQ(pics[k].text, bars[k].text);
        EXPECT_NEAR(pics[k].x, bars[k].x, 1e-6);
        EXPECT_NEAR(pics[k].y, bars[k].y, 1e-6);
        EXPECT_NEAR(pics[k].width, BarcodeWidthCm(bars[k].text, bars[k].dots), 1e-6);
        // Only the width is brought to whole dots; the height keeps the percentage asked for. At
        // 140 percent it is 32 * 1.4 * 15 = 672 twips, about 1.185 cm.
        EXPECT_NEAR(pics[k].height, 32 * bars[k].percent / 100 * 15 / (1440 / 2.54), 1e-6);
    }
    // the frame
    EXPECT_TRUE(HasTextAt(d, 1, QStringLiteral(u"ใบกำกับการขนย้ายสินค้าทางอากาศยาน"), 1, 1.3));
    EXPECT_TRUE(HasTextAt(d, 1, QStringLiteral(u"หมายเลขอ้างอิง"), 1.6, 2.6));
    EXPECT_TRUE(Text(d, QStringLiteral(u"ใบกำกับการขนย้ายสินค้าทางอากาศยาน"))->bold);
    EXPECT_EQ(Text(d, QStringLiteral(u"เพื่อส่งออกทางท่า"))->size, 10);
    const auto rects = testing_support::PageRects(d, 1);
    ASSERT_FALSE(rects.isEmpty());
    // The first rectangle drawn is the outer frame, so drawing another one before it would break
    // these checks.
    EXPECT_NEAR(rects[0].x1Cm, 1.4, 1e-9);
    EXPECT_NEAR(rects[0].y2Cm, 14.6, 1e-9);
    EXPECT_NEAR(rects[0].pen.widthCm, 0.04, 1e-9);
    EXPECT_EQ(rects[0].fill.style, 0);
}

TEST_F(AirSlipTest, OneOrTwoSlipsASheet)
{
    for (const char* r : {"A001", "A002", "A003"})
        addAir(QLatin1String(r), QStringLiteral("A00%1").arg(QLatin1String(r)));
    const QString title = QStringLiteral(u"ใบกำกับการขนย้ายสินค้าทางอากาศยาน");

    // Three slips at two a sheet fill one page and half of the next.
    ASSERT_TRUE(compose(QStringLiteral("A001"), QStringLiteral("A003"), 2));
    ASSERT_EQ(doc().pageCount(), 2);
    EXPECT_TRUE(HasTextAt(doc(), 1, QStringLiteral("A001"), 4, 2.4));
    // The lower slip is the upper one moved down by 14.1 cm: 2.4 becomes 16.5, and the title goes
    // from 1.3 to 15.4.
    EXPECT_TRUE(HasTextAt(doc(), 1, QStringLiteral("A002"), 4, 16.5));
    EXPECT_TRUE(HasTextAt(doc(), 1, title, 1, 15.4));
    EXPECT_TRUE(HasTextAt(doc(), 2, QStringLiteral("A003"), 4, 2.4));
    // The invoices under the upper slip keep clear of the lower one.
    const auto found = testing_support::PageCollisions(doc(), 1);
    EXPECT_TRUE(found.isEmpty()) << qPrintable(testing_support::DescribeCollisions(found).join(u'\n'));
    const auto rects = testing_support::PageRects(doc(), 1);
    // Looks for the lower slip's frame wherever it comes in the drawing order. Its bottom is the
    // upper frame's 14.6 plus 14.1, which is 28.7.
    EXPECT_TRUE(std::any_of(rects.begin(), rects.end(), [](const platform::RectOp& r) {
        return std::abs(r.y1Cm - 16.0) < 1e-9 && std::abs(r.y2Cm - 28.7) < 1e-9;
    }));

    ASSERT_TRUE(compose(QStringLiteral("A001"), QStringLiteral("A003"), 1));
    EXPECT_EQ(doc().pageCount(), 3);
    for (int p = 1; p <= 3; ++p)
        EXPECT_TRUE(HasTextAt(doc(), p, title, 1, 1.3)) << p;
    // No invoices were stored, so the caption stands alone with its trailing blank. Its box can be
    // 15 cm high because no second slip lies below.
    EXPECT_EQ(Text(doc(), QStringLiteral("Invoice no. "))->height, 15);

    // A single slip at two a sheet leaves the lower half empty and starts no second page.
    ASSERT_TRUE(compose(QStringLiteral("A002"), QString(), 2));
    EXPECT_EQ(doc().pageCount(), 1);
    // Equal counts mean that page 1 holds all the texts, with nothing left over from the three
    // pages composed before.
    EXPECT_EQ(PageTexts(doc(), 1).size(), PageTexts(doc()).size());
}

// Packages and weight are revised independently, so each declaration changes one pair and the
// other pair must stay unstruck.
TEST_F(AirSlipTest, RevisedFiguresStrikeTheDeclaredOnes)
{
    addAir(QStringLiteral("A001"), QStringLiteral("A001"),
           {{QStringLiteral("totpack2"), 12}, {QStringLiteral("packu2"), QStringLiteral("PK")}});
    addAir(QStringLiteral("A002"), QStringLiteral("A002"),
           {{QStringLiteral("grosswgt2"), 99.5}, {QStringLiteral("growu2"), QStringLiteral("GRM")}});
    ASSERT_TRUE(compose(QStringLiteral("A001"), QString(), 1));
    EXPECT_TRUE(Struck(doc(), QStringLiteral("  1,200  ")));
    EXPECT_TRUE(Struck(doc(), QStringLiteral("  CT  ")));
    // The revised value goes 1.2 cm below the declared one, 7.5 to 8.7 and the unit 7.9 to 9.1. It
    // is printed without the padding blanks that surround the struck text.
    EXPECT_TRUE(HasTextAt(doc(), 1, QStringLiteral("12"), 15.3, 8.7));
    EXPECT_TRUE(HasTextAt(doc(), 1, QStringLiteral("PK"), 15.3, 9.1));
    EXPECT_FALSE(Struck(doc(), QStringLiteral("12")));
    EXPECT_FALSE(Struck(doc(), QStringLiteral("  1,234.500  ")));
    EXPECT_FALSE(Struck(doc(), QStringLiteral("  KGM  ")));
    // GRM belongs to A002 and must not appear on the slip of A001.
    EXPECT_FALSE(Text(doc(), QStringLiteral("GRM")).has_value());

    // Uses the same slip object again, so a strike left over from the first declaration would show
    // on the packages here.
    ASSERT_TRUE(compose(QStringLiteral("A002"), QString(), 1));
    EXPECT_FALSE(Struck(doc(), QStringLiteral("  1,200  ")));
    EXPECT_TRUE(Struck(doc(), QStringLiteral("  1,234.500  ")));
    EXPECT_TRUE(Struck(doc(), QStringLiteral("  KGM  ")));
    // The revised weight gets three decimals like the declared one.
    EXPECT_TRUE(HasTextAt(doc(), 1, QStringLiteral("99.500"), 17.3, 8.7));
    EXPECT_TRUE(HasTextAt(doc(), 1, QStringLiteral("GRM"), 17.3, 9.1));
    // the frame after the struck lines is drawn plain again
    EXPECT_FALSE(Struck(doc(), QStringLiteral("Job code J-77")));
}

// Empty fields drop their whole item, caption included, while codes that cannot be looked up are
// printed as they are.
TEST_F(AirSlipTest, MissingValuesLeaveTheirItemsOut)
{
    addAir(
        QStringLiteral("A001"), QString(),
        {{QStringLiteral("load_port"), QStringLiteral("2801")}, {QStringLiteral("rele_port"), QStringLiteral("1192 ")}},
        {{QStringLiteral("jobcode"), QString()}, {QStringLiteral("invnoopt"), 1}});
    // Inserted with the higher seq first and with names in the opposite order, so the expected "Z,
    // then B" can only come from sorting by seq. The blank after B is dropped in print.
    exportDb().Execute(QStringLiteral("insert into invnoseq (refno, seq, invno, invdate) values "
                                      "('A001', 2, 'B ', '2025-01-02'), ('A001', 1, 'Z', '2025-01-01')"));
    // an empty declaration number is not numbered for the selection dialog: pick it by Ref. No.
    slip.mQuery = decprint::AirFilter::ForRefNo(QStringLiteral("A001"));
    ASSERT_TRUE(slip.DoDocument());
    // 2.05 is the top of the declaration number's barcode on a full slip. The two waybill barcodes
    // remain.
    for (const PictureAt& p : Pictures(doc()))
        EXPECT_NE(p.y, 2.05) << "no declaration-number barcode";
    EXPECT_EQ(Pictures(doc()).size(), 2);
    // 2801 has no row in rfars, so no name follows the code.
    EXPECT_TRUE(HasTextAt(doc(), 1, QStringLiteral("2801"), 3.6, 5.1));
    EXPECT_TRUE(HasTextAt(doc(), 1, QStringLiteral("1192 "), 13.2, 7.5));  // trailing blank: no warehouse
    // The text searched is the caption with an empty value, as it would look if the item were
    // still drawn.
    EXPECT_FALSE(Text(doc(), QStringLiteral("Job code ")).has_value());
    EXPECT_TRUE(Text(doc(), QStringLiteral("Invoice no. Z 01/01/25,B 02/01/25")).has_value());
}

TEST_F(AirSlipTest, BrokerNameSubmissionDateAndFontSize)
{
    addAir(QStringLiteral("A001"), QStringLiteral("A001"));
    // Without the exporter's name, the broker's name takes its place on the signature line, at x
    // 4.3.
    slip.options.exporterName = false;
    slip.options.submitDate = true;
    slip.options.fontSizeText = QStringLiteral("10.5");
    // The clock must be fixed before composing, because the submission date and time on the slip
    // are checked to the second.
    platform::Clock::set(QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9)));
    ASSERT_TRUE(compose(QStringLiteral("A001")));
    // The size text "10.5" ends up as the whole size 10.
    EXPECT_EQ(slip.mFontSize, 10);
    const auto broker = Text(doc(), QStringLiteral(u"ตัวแทนออกของ"));
    ASSERT_TRUE(broker);
    EXPECT_NEAR(broker->x, 4.3, 1e-9);
    EXPECT_EQ(broker->size, 10);
    EXPECT_TRUE(HasTextAt(doc(), 1, QStringLiteral("07-03-2568  14:05:09"), 4.5, 12.6));
    EXPECT_EQ(Text(doc(), QStringLiteral("A001"))->size, 14);  // the Ref. No. keeps its own size
}

// The slip must neither open nor close a document it was handed, nor start a page for its first
// slip.
TEST_F(AirSlipTest, IntoTheCallersDocumentOnItsCurrentPage)
{
    addAir(QStringLiteral("A001"), QStringLiteral("A001"));
    // The caller's part: one page with text, then an empty second page that is current when the
    // slip starts.
    vp.startDoc();
    vp.setCurrentX(1);
    vp.setCurrentY(1);
    vp.text(QStringLiteral("declaration page"));
    vp.newPage();
    // Landscape differs from the slip's own portrait, so the test can tell both that the slip
    // switches and that it switches back.
    vp.setOrientation(platform::Orientation::Landscape);
    // Has to be set before composing; otherwise the slip would run a document of its own and the
    // caller's first page would not survive.
    slip.intoCallerDocument = true;
    ASSERT_TRUE(compose(QStringLiteral("A001")));
    EXPECT_TRUE(vp.isDocOpen());
    EXPECT_EQ(vp.orientation(), platform::Orientation::Landscape);  // given back
    // Closing is the caller's task, so the pages are examined only after this call.
    vp.endDoc();
    ASSERT_EQ(doc().pageCount(), 2);
    // pages counts from 0, so this is the second page, the one the slip drew on.
    EXPECT_EQ(doc().pages[1].orientation, platform::Orientation::Portrait);
    EXPECT_TRUE(HasTextAt(doc(), 1, QStringLiteral("declaration page"), 1, 1));
    EXPECT_TRUE(HasTextAt(doc(), 2, QStringLiteral("A001"), 4, 2.4));
}

// A001 is a valid declaration left in place on purpose. The last value tried would return it if
// its quotes were taken as SQL and not as part of a Ref. no.
TEST_F(AirSlipTest, NothingSelectedDrawsNothing)
{
    addAir(QStringLiteral("A001"), QStringLiteral("A001"));
    addAir(QStringLiteral("S001"), QStringLiteral("S001"), {{QStringLiteral("tran_mode"), QStringLiteral("1")}});
    // SQL column names ignore case, so this sets the cancel column that the filter tests. S001
    // fails on its transport mode instead.
    addAir(QStringLiteral("X001"), QStringLiteral("X001"), {{QStringLiteral("Cancel"), 1}});
    for (const QString& r : {QStringLiteral("S001"), QStringLiteral("X001"), QStringLiteral("A001' or '1'='1")}) {
        // Messages pile up in the prompter, so it is emptied to let each round see exactly one.
        prompter->clear();
        EXPECT_FALSE(compose(r));
        EXPECT_EQ(prompter->texts(), QStringList{QStringLiteral(u"ไม่พบข้อมูล")});
        EXPECT_EQ(doc().pageCount(), 0);
    }
}

TEST_F(AirSlipTest, AValueCutToFitIsNamedInThaiByPageAndCaption)
{
    // an exporter's name no size down to the least one holds on its line, nor on the signer's
    addAir(QStringLiteral("A001"), QStringLiteral("A001"),
           {{QStringLiteral("thaidescr"), QString(200, QLatin1Char('N'))}});
    ASSERT_TRUE(compose(QStringLiteral("A001")));
    const QStringList& cuts = slip.place.cuts;
    // One entry for each place the name is drawn: the exporter's line and the signature line.
    ASSERT_EQ(cuts.size(), 2) << cuts.join(u'\n').toStdString();
    for (const char16_t* caption : {u"ข้าพเจ้า", u"(ผู้ส่งของออก/ตัวแทน)"}) {
        // Matches the start of the message only, because how many N are kept depends on the width
        // of each box.
        const QStringList named =
            cuts.filter(QStringLiteral(u"หน้า 1 ช่อง \"%1\" ข้อความยาวเกินช่อง พิมพ์ได้เพียง \"บริษัท NNN").arg(caption));
        ASSERT_EQ(named.size(), 1) << cuts.join(u'\n').toStdString();
        // The ellipsis replaces the lost end and stands inside the quotation marks, so the message
        // shows the text as it was printed.
        EXPECT_TRUE(named.first().endsWith(QStringLiteral(u"N…\""))) << named.first().toStdString();
    }
}

// Every barcode of the slip is printed at a module a 300-dpi office printer draws and a scanner
// reads back (the page drawn as such a printer draws it, read with zbarimg), or is left out and
// named by page and field, its number printed whole: waybills as long as the database holds
// them, ones a barcode at the narrowest module still fits, and the usual short ones.
// Each of the three waybills is a test of its own, so that each ends well within its time on a busy
// machine.
class AirSlipBarcodesTest : public AirSlipTest, public ::testing::WithParamInterface<int> {};

TEST_P(AirSlipBarcodesTest, BarcodesReadBackAtThreeHundredDotsOrAreLeftOutAndNamed)
{
    // The first pair is 35 characters long, too long for its column at a printable module. The
    // second still fits at the narrowest, the third easily.
    const struct {
        QString master, house;
        bool drawn;  // whether the waybills' barcodes fit their column
    } cases[] = {
        {QStringLiteral("217-12345675/MASTER-AIR-WAYBILL-001"), QStringLiteral("HAWB/2026/12/0001234567-BANGKOK-XYZ"),
         false},
        {QStringLiteral("MAWB-2026-12-000123-ABCD"), QStringLiteral("HAWB-2026-12-000123-ABCD"), true},
        {QStringLiteral("21712345675"), QStringLiteral("HAWB001"), true},
    };
    int n = GetParam();
    // c is bound before n is raised below, so it keeps the row of the parameter while the Ref. no.
    // counts from 1: parameter 0 uses cases[0] and A001.
    const auto& c = cases[n];
    {
        SCOPED_TRACE(c.master.toStdString());
        ASSERT_LE(c.master.size(), 35);
        ASSERT_LE(c.house.size(), 35);
        const QString refno = QStringLiteral("A%1").arg(++n, 3, 10, QLatin1Char('0'));
        // Twelve fixed characters and two digits: for A001 the number is A0011234567801.
        const QString decNo = QStringLiteral("A00112345678%1").arg(n, 2, 10, QLatin1Char('0'));  // 14, as long as it is
        addAir(refno, decNo, {}, {{QStringLiteral("mawb"), c.master}, {QStringLiteral("fbl_n"), c.house}});
        slip.place.cuts.clear();
        ASSERT_TRUE(compose(refno));
        const QVector<PictureAt> pics = Pictures(doc());
        const QStringList read = ScannedBarcodes(doc(), 1, path(refno + QStringLiteral(".pdf")));
        // The declaration number has a wider space than the waybills, so its barcode is expected
        // in all three cases.
        const struct {
            QString caption, text;
            bool drawn;
        } bars[] = {{u"เลขที่"_qs, decNo, true},
                    {u"เลขที่ใบตราส่ง Master"_qs, c.master, c.drawn},
                    {u"เลขที่ใบตราส่ง House"_qs, c.house, c.drawn}};
        for (const auto& b : bars) {
            const auto pic =
                std::find_if(pics.begin(), pics.end(), [&](const PictureAt& p) { return p.text == b.text; });
            // Fails both ways: when a barcode that fits is missing and when one that does not fit
            // is drawn anyway.
            EXPECT_EQ(pic != pics.end(), b.drawn) << b.text.toStdString();
            const QString leftOut = QStringLiteral(u"หน้า 1 ช่อง \"%1\" บาร์โค้ดยาวเกินช่อง พิมพ์เฉพาะตัวเลข").arg(b.caption);
            // Without a picture, the slip has to name the field in cuts and still print the full
            // number. The checks after this block read through pic and must be skipped.
            if (pic == pics.end()) {
                EXPECT_TRUE(slip.place.cuts.contains(leftOut)) << slip.place.cuts.join(u'\n').toStdString();
                EXPECT_TRUE(Text(doc(), b.text).has_value()) << "the number whole: " << b.text.toStdString();
                continue;
            }
            EXPECT_FALSE(slip.place.cuts.contains(leftOut));
            // Found among the picture operations is not enough; the scanner must also have read
            // the same text from the rendered page.
            EXPECT_TRUE(read.contains(b.text)) << b.text.toStdString() << " read: " << read.join(u' ').toStdString();
            const double dots = ModuleDots(*pic);
            // A module of a fraction of a dot would make bars of uneven width in print, so the
            // value must be whole within rounding error.
            EXPECT_NEAR(dots, std::round(dots), 1e-6);
            EXPECT_GE(std::round(dots), 2);
            // The right edge stays 0.05 cm clear of the limit: at most 19.85 for the declaration
            // number and 13.15 for a waybill.
            EXPECT_LE(pic->x + pic->width, (b.caption == u"เลขที่" ? 19.9 : 13.2) - 0.05 + 1e-9);
        }
    }
}

// Same order as the rows of cases in the test above. A new row needs a name here and a higher end
// of the range below.
const char* const kWaybillCases[] = {"AsLongAsTheDatabaseHolds", "AtTheNarrowestModule", "Short"};

// The end of Range is not included, so the parameters are 0, 1 and 2.
INSTANTIATE_TEST_SUITE_P(Waybills, AirSlipBarcodesTest, ::testing::Range(0, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // The name becomes part of the test's name, where GoogleTest allows
                             // no blanks or hyphens and wants each one unique.
                             return std::string(kWaybillCases[info.param]);
                         });
