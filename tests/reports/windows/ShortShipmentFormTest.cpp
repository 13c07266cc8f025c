// The short-shipment form composed without a window: frame, rows, totals, paging, both passes.
#include "reports/ReportsFixture.h"
#include "platform/PageCanvas.h"
#include "platform/PageLength.h"
#include "platform/TextMeasurer.h"
#include "reports/ShortShipmentForm.h"
#include "reports/windows/frmPrnDoc3.h"
#include "ui/PrintOutput.h"
#include "ui/Icons.h"
#include <QPushButton>
#include <QStyle>
#include "ui/PageView.h"
#include "reports/ReportFormat.h"
#include "platform/UserSettings.h"
#include "support/PageOps.h"

#include "core/MyFunc.h"
#include "platform/PdfOutput.h"
#include "schema/DemoData.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

using namespace reports_test;
using testing_support::FindPageText;
using testing_support::HasTextAt;
using testing_support::PageTexts;

namespace {

// Composes the short-shipment form from test databases onto an in-memory canvas and compares the
// resulting page texts, positions and warnings with figures worked out by hand. A test adds a
// declaration, sets the form's options, loads it and then composes, either through
// ComposeBothPasses or by running DoDocument twice with the page count carried over between the
// passes. The canvas outlives each composition, and a new one replaces its pages, so checks read
// the declaration composed last. Further tests drive the print window over the same data: its
// options, navigation, printing and messages. The last two write a demo declaration to PDF and
// examine the warnings about shortened values.
class FormTest : public ReportsEnv {
protected:
    // The base set-up comes first because the insert goes through the fixture's export database.
    // The company row is built for later checks: its tax_id differs from the number expected on
    // the page, and addrl2 and city are empty so that the joined address shows what happens to
    // empty parts.
    void SetUp() override
    {
        ReportsEnv::SetUp();
        exportDb().Execute(
            QStringLiteral("insert into company (cmcode, prefix_th, thaidescr, tax_id, addrl1, addrl2, addrl3, "
                           "city, zipcode, TEL) values ('C001', 'บริษัท', 'ตัวอย่าง จำกัด', '0105555999999', "
                           "'A', '', 'B', '', '12345', '02')"));
    }
    // Declared before the form, which is constructed on it: members are initialised in declaration
    // order and destroyed in reverse, so the canvas exists for the form's whole life. The measurer
    // is passed in explicitly here, while other tests build a canvas with the default one and a
    // named font.
    platform::PageCanvas vp{std::make_shared<platform::FixedTextMeasurer>()};
    reports::ShortShipmentForm form{vp};
    // Load, then compose: the options are set before either step. The returned reference is the
    // canvas's own document, so the next call changes what it shows; take what is needed from one
    // declaration before composing another.
    const platform::PageDocument& compose(const QString& transno, bool check1 = true, bool fobVf = false)
    {
        form.mTransno = transno;
        form.Check1 = check1;
        form.chkfob_vf = fobVf;
        // EXPECT and not ASSERT, because gtest's fatal assertions only work in functions returning
        // void. A declaration that fails to load is recorded as a failure and composing still goes
        // on.
        EXPECT_TRUE(form.LoadDeclaration());
        form.ComposeBothPasses();
        return vp.document();
    }
    // The text of a box at a column (0..7) of the row at y, on a page: the one whose first
    // baseline is nearest to a line's baseline in that row (y + 0.35, within 0.2).
    QString cell(int page, int k, double y)
    {
        // The marker for "no text here" is a visible string, so a test can expect an empty cell
        // explicitly and tell it from a box that was drawn with empty text.
        QString best = QStringLiteral("<none>");
        // Starts at the tolerance and shrinks to the best match so far. The comparison below is
        // strict, so a baseline exactly 0.2 away is not taken. For y = 11.0 the target is 11.35,
        // and a row 0.5 lower has its baseline near 11.85, well outside.
        double nearest = 0.2;
        for (const auto& t : PageTexts(vp.document(), page)) {
            // Columns are 3.19 cm apart from 1.5, with the text box 0.8 further in: column 0 is
            // looked for at x = 2.3 and column 3 at 11.87. Only boxed texts qualify, so a frame
            // text that happens to start at the same x is passed over.
            if (!t.box || std::abs(t.x - (1.5 + k * 3.19 + 0.8)) > 1e-6)
                continue;
            // A text's y is its top, while rows are compared by baseline, so the font's ascent is
            // added. This keeps a cell findable when its text was set in a smaller size to fit.
            const double ascent =
                platform::TwipsToCm(platform::DefaultTextMeasurer()->ascent({t.face, t.size, t.bold, false}));
            const double off = std::abs(t.y + ascent - (y + 0.35));
            if (off < nearest) {
                nearest = off;
                best = t.text;
            }
        }
        return best;
    }
};

// Lines numbered from 1 that each leave the same shortfall: 100 baht of FOB (fobB against fobB +
// 100) and, with the declared weight left at LineSpec's default, 10 KGM. The totals expected in
// the tests are these figures times the number of lines.
QVector<LineSpec> Lines(int n, double fobB = 1000)
{
    QVector<LineSpec> out;
    for (int i = 1; i <= n; ++i) {
        LineSpec l;
        l.decline = i;
        l.fobB = fobB;
        l.declFobB = fobB + 100;
        l.weight = 90;
        out << l;
    }
    return out;
}

// Runs the two passes by hand rather than through ComposeBothPasses, because the page labels of
// the counting pass are checked as well and need that pass to draw.
TEST_F(FormTest, ElevenLinesGiveTwoPagesWithTheirLabelsAndCarriedTotals)
{
    addDeclaration(QStringLiteral("A001"), QStringLiteral("D1"), QStringLiteral("THB"), 1, Lines(11));
    form.keepCountingPass = true;
    form.mTransno = QStringLiteral("A001");
    ASSERT_TRUE(form.LoadDeclaration());
    // The total is not known yet in the first pass, so it stands at 1. That is why the second page
    // is labelled "2 / 1" until the counted number is put in for the next pass.
    form.TPage = 1;
    form.mCountedPages = 0;
    form.DoDocument();
    EXPECT_EQ(vp.pageCount(), 2);
    EXPECT_TRUE(FindPageText(vp.document(), QStringLiteral("2 / 1"), 2));  // counting pass
    // Both fields take the counted number before the second DoDocument. Without this step the
    // visible pages would still be labelled with the provisional total.
    form.TPage = form.mCountedPages = 2;
    form.DoDocument();
    const auto& doc = vp.document();
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_TRUE(FindPageText(doc, QStringLiteral("1 / 2"), 1));
    EXPECT_TRUE(FindPageText(doc, QStringLiteral("2 / 2"), 2));
    // Ten rows on the first page, one on the second.
    EXPECT_EQ(cell(1, 3, 11.0), QStringLiteral("1,000.00"));
    // The tenth row: 11.0 + 9 x 0.5 = 15.5. The eleventh line then opens page 2 at 11.0, and the
    // position after it is empty.
    EXPECT_EQ(cell(1, 3, 15.5), QStringLiteral("1,000.00"));
    EXPECT_EQ(cell(2, 3, 11.0), QStringLiteral("1,000.00"));
    EXPECT_EQ(cell(2, 3, 11.5), QStringLiteral("<none>"));
    // Totals row: FOB of the first ten lines on page 1, all eleven on page 2; per-unit totals of
    // the whole declaration on both.
    EXPECT_EQ(cell(1, 3, 16.3), QStringLiteral("10,000.00"));
    EXPECT_EQ(cell(2, 3, 16.3), QStringLiteral("11,000.00"));
    // The weights cover all eleven lines already on page 1: 11 x 90 = 990 exported and 11 x 10 =
    // 110 not exported. The FOB columns grow from page to page instead.
    EXPECT_EQ(cell(1, 0, 16.3), QStringLiteral("990.000 KGM"));
    EXPECT_EQ(cell(1, 4, 16.3), QStringLiteral("110.000 KGM"));
    // The not-exported FOB is carried like the exported one: 10 x 100 after the first page, 11 x
    // 100 after the second.
    EXPECT_EQ(cell(1, 7, 16.3), QStringLiteral("1,000.00"));
    EXPECT_EQ(cell(2, 7, 16.3), QStringLiteral("1,100.00"));
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral("Ref. no. : A001"), 0.8, 1.5));
}

// One declaration of three lines per case, with the options it is composed under and what its
// totals row should show. The pitch is the distance from the first row to the second in
// centimetres.
struct TableCase {
    const char* name;
    const char* currency;
    bool check1;
    bool fobVf;
    double pitch;
    const char* exportedFob;     // totals row, column 3
    const char* notExportedFob;  // totals row, column 7
    const char* foreignTotal;    // at 16.8 or "<none>"
};

TEST_F(FormTest, TotalsOverATableOfDeclarations)
{
    // With three lines at 1,000 the exported total is 3,000; when Check1 is off the one free line
    // drops out and leaves 2,000. The not-exported total stays 3 x 100 = 300 in every case, so the
    // option affects the exported side alone.
    const TableCase cases[] = {
        {"baht", "THB", true, false, 0.5, "3,000.00", "300.00", "<none>"},
        {"baht lower case", "thb", true, false, 0.5, "3,000.00", "300.00", "<none>"},
        {"foreign", "USD", true, false, 1.0, "3,000.00", "300.00", "(USD 90.00)"},
        {"FOC left out", "THB", false, false, 0.5, "2,000.00", "300.00", "<none>"},
        {"FOB switch", "THB", true, true, 0.7, "3,000.00", "300.00", "<none>"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own transaction and declaration number, since all of them are
        // inserted into the same databases during one test.
        const QString transno = QStringLiteral("T%1").arg(++n);
        QVector<LineSpec> lines = Lines(3);
        for (auto& l : lines) {
            // Foreign amounts are set in every case, baht ones included, so a missing foreign
            // total comes from the currency and not from missing data. The exported ones add up to
            // 3 x 30 = 90.
            l.fobF = 30;
            l.declFobF = 33;
        }
        // The second of the three lines is the free one, the line that Check1 counts or leaves
        // out.
        lines[1].freeC = 1;
        addDeclaration(transno, QStringLiteral("D%1").arg(n), QString::fromLatin1(c.currency), 35, lines);
        compose(transno, c.check1, c.fobVf);
        EXPECT_EQ(vp.pageCount(), 1);
        EXPECT_EQ(cell(1, 3, 16.3), QString::fromLatin1(c.exportedFob));
        // With the FOB switch the cell holds two texts, the baht amount 0.15 below the usual
        // position and the foreign one 0.15 above it, so the lookup moves by the same distance.
        EXPECT_EQ(cell(1, 7, 16.3 + (c.fobVf ? 0.15 : 0)), QString::fromLatin1(c.notExportedFob));
        EXPECT_EQ(cell(1, 3, 16.8), QString::fromLatin1(c.foreignTotal));
        // Row pitch: 0.5, 0.7 with the FOB switch, 1.0 in a foreign currency.
        EXPECT_EQ(cell(1, 3, 11.0 + c.pitch), QStringLiteral("1,000.00"));
        // Each line's foreign shortfall is 33 - 30 = 3, and three lines give 9. The texts carry
        // USD although this case's declaration is in baht.
        if (c.fobVf) {
            EXPECT_EQ(cell(1, 7, 11.0 - 0.15), QStringLiteral("USD  3.00"));
            EXPECT_EQ(cell(1, 7, 16.3 - 0.15), QStringLiteral("USD  9.00"));
        }
    }
}

// The rows format figures differently from the totals: a whole weight loses its decimals here
// (1,500), while the totals row prints 990.000. The declaration has a Null currency and a rate of
// 0, and the rows still stand 0.5 apart.
TEST_F(FormTest, NumberTextsOfTheRows)
{
    QVector<LineSpec> lines = Lines(3);
    lines[0].weight = 1500;
    lines[0].declWeight = 1500;
    // More exported than declared: 1400 - 1500.25 prints as a negative figure, -100.250, and is
    // not cut off at zero. A fraction brings all three decimals.
    lines[1].weight = 1500.25;
    lines[1].declWeight = 1400;
    // Packages are printed as whole numbers, rounded rather than truncated: 12.6 becomes 13.
    lines[2].pack = 12.6;
    lines[2].declPack = 12.6;
    // Without the export declaration's line there is nothing to subtract from, so the not-exported
    // cell stays empty even though the line's own exported figures are printed.
    lines[2].hasItem = false;
    addDeclaration(QStringLiteral("N1"), QStringLiteral("DN"), QString(), 0, lines);
    compose(QStringLiteral("N1"));
    EXPECT_EQ(cell(1, 0, 11.0), QStringLiteral("1,500 KGM"));
    EXPECT_EQ(cell(1, 4, 11.0), QStringLiteral("0 KGM"));
    EXPECT_EQ(cell(1, 0, 11.5), QStringLiteral("1,500.250 KGM"));
    EXPECT_EQ(cell(1, 4, 11.5), QStringLiteral("-100.250 KGM"));
    EXPECT_EQ(cell(1, 2, 12.0), QStringLiteral("13 CT"));
    EXPECT_EQ(cell(1, 4, 12.0), QStringLiteral("<none>"));  // no export declaration line
}

TEST_F(FormTest, FrameTextsRateLineAddressAndDeclarant)
{
    struct Case {
        const char* curr;
        double exch;
        const char* line;
    };
    // The rate is quoted for 100 JPY or 1000 IDR and for 1 USD: 0.312345 x 100 = 31.2345 and
    // 0.00234567 x 1000 = 2.34567. At least four decimals are shown, more where the rate has them,
    // and a rate of 0 prints as 1.0000. The code appears as it was stored, in its own case.
    const Case cases[] = {
        {"USD", 35.1234, "(1 USD=35.1234 THB)"},
        {"USD", 0, "(1 USD=1.0000 THB)"},
        {"JPY", 0.312345, "(100 JPY=31.2345 THB)"},
        {"IDR", 0.00234567, "(1000 IDR=2.34567 THB)"},
        // The currency is compared ignoring case.
        {"jpy", 0.3, "(100 jpy=30.0000 THB)"},
        {"Idr", 0.0025, "(1000 Idr=2.5000 THB)"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.curr);
        const QString t = QStringLiteral("F%1").arg(++n);
        addDeclaration(t, QStringLiteral("DF%1").arg(n), QString::fromLatin1(c.curr), c.exch, Lines(1));
        compose(t);
        // Under the amount's row at 22 (a little right of the end of its rule), over the table.
        const auto rate = FindPageText(vp.document(), QString::fromLatin1(c.line), 1);
        // Fatal, because the position checks below dereference the result.
        ASSERT_TRUE(rate);
        EXPECT_NEAR(rate->x, 22.8, 0.1);
        EXPECT_GT(rate->y, 8.4);
        EXPECT_LT(rate->y, 9.4);
        EXPECT_TRUE(FindPageText(vp.document(), QStringLiteral(u"บาท  โดยมีรายการดังต่อไปนี้"), 1));
    }
    // From here on the page is that of the last case in the loop; the company, address and title
    // do not depend on the currency.
    const auto& doc = vp.document();
    // Empty address parts keep their separating blank, which is why two blanks stand between A and
    // B (empty addrl2) and again before the zip code (empty city).
    EXPECT_TRUE(FindPageText(doc, QStringLiteral(u"A  B  12345 โทร. 02"), 1));
    EXPECT_TRUE(FindPageText(doc, QStringLiteral(u"บริษัท ตัวอย่าง จำกัด"), 1));
    EXPECT_TRUE(FindPageText(doc, QStringLiteral("0105555000001"), 1));  // comptax wins over tax_id
    const auto title = FindPageText(doc, QStringLiteral(u"แบบแสดงรายการสินค้าที่ส่งออกไม่ครบตามจำนวนที่แสดงไว้ในใบขนสินค้า"), 1);
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->bold);
    EXPECT_EQ(title->size, 18);
    EXPECT_EQ(title->alignment, 1);
    EXPECT_TRUE(FindPageText(doc, QStringLiteral("INV1"), 1));
    EXPECT_TRUE(FindPageText(doc, QStringLiteral("01/12/26"), 1));
}

// "(1 " opens the rate line of a currency quoted per unit, and " (" opens a foreign amount.
// Searching by prefix catches either one whatever figure follows it.
TEST_F(FormTest, ThaiBahtShowsNoForeignAmountAndNoRateLine)
{
    addDeclaration(QStringLiteral("B1"), QStringLiteral("DB"), QStringLiteral("THB"), 1, Lines(1));
    compose(QStringLiteral("B1"));
    EXPECT_TRUE(testing_support::PageTextsStarting(vp.document(), QStringLiteral("(1 ")).isEmpty());
    EXPECT_TRUE(testing_support::PageTextsStarting(vp.document(), QStringLiteral(" (")).isEmpty());
}

TEST_F(FormTest, NoCurrencyCodeGivesNoRateLine)
{
    // An empty or blank code (not Null) with a rate is no foreign currency.
    int n = 0;
    // The rate of 35.5 is a plausible foreign one, so only the code can be the reason that no rate
    // line appears. The baht wording is expected to remain on the page.
    for (const char* code : {"", " "}) {
        const QString t = QStringLiteral("NC%1").arg(++n);
        addDeclaration(t, QStringLiteral("DNC%1").arg(n), QString::fromLatin1(code), 35.5, Lines(1));
        compose(t);
        EXPECT_TRUE(testing_support::PageTextsStarting(vp.document(), QStringLiteral("(1 ")).isEmpty()) << n;
        EXPECT_TRUE(testing_support::PageTextsStarting(vp.document(), QStringLiteral(" (")).isEmpty()) << n;
        EXPECT_TRUE(FindPageText(vp.document(), QStringLiteral(u"บาท  โดยมีรายการดังต่อไปนี้"), 1)) << n;
    }
}

TEST_F(FormTest, TransportRefreshStoresNullColumnsAsEmptyText)
{
    // The goods-control row has no flight, vehicle or province: they are copied as empty text.
    goods().Execute(QStringLiteral("insert into cont_hdr (goodsno, conttype, contno, TRANTYPE, vessel, voy, load_port) "
                                   "values ('GF', 1, 'CONTF', '1', 'SHIP', 'V1', '2801')"));
    addDeclaration(QStringLiteral("GF1"), QStringLiteral("DGF1"), QStringLiteral("THB"), 1, Lines(1),
                   QStringLiteral("N"));
    // The stored flight number starts as OLD, so an empty result proves that the refresh overwrote
    // it and did not merely leave an empty column alone.
    own().Execute(QStringLiteral("update short_hdr set goodsno='GF', flightno='OLD' where transno='GF1'"));
    compose(QStringLiteral("GF1"));
    // Read back from the database after composing: loading and composing a declaration with status
    // N also writes to its header.
    const platform::Recordset r = own().Query(QStringLiteral(
        "select flightno, carlicense, carprovince, cartype, contcode, carflag from short_hdr where transno='GF1'"));
    ASSERT_FALSE(r.IsEOF());
    for (const char* c : {"flightno", "carlicense", "carprovince", "cartype", "contcode"}) {
        SCOPED_TRACE(c);
        const QVariant v = r.Field(QLatin1String(c));
        // Null and empty text both convert to an empty string, so the Null test is needed beside
        // the comparison to tell them apart.
        EXPECT_FALSE(platform::IsNull(v));
        EXPECT_EQ(v.toString(), QString());
    }
    EXPECT_TRUE(platform::IsNull(r.Field(QStringLiteral("carflag"))));  // copied unchanged
}

TEST_F(FormTest, TransportRefreshIsWrittenOnceAndOnlyBeforeSending)
{
    goods().Execute(QStringLiteral("insert into cont_hdr (goodsno, conttype, contno, TRANTYPE, vessel, voy, load_port) "
                                   "values ('G1', 1, 'CONT1', '1', 'SHIP', 'V1', '2801')"));
    ref().Execute(QStringLiteral("insert into rfars (ar_code, ar_name) values ('2801', 'ท่าเรือ')"));
    // The two statuses share one goods-control row and differ in whether the header is updated: N
    // is written back, A keeps its stored values.
    for (const char* status : {"N", "A"}) {
        SCOPED_TRACE(status);
        const QString t = QStringLiteral("G") + QLatin1String(status);
        addDeclaration(t, QStringLiteral("DG") + QLatin1String(status), QStringLiteral("THB"), 1, Lines(1),
                       QLatin1String(status));
        // Links the declaration to the container row inserted above. The header's own container
        // number is left unset, so anything printed for it must come from goods control.
        own().Execute(QStringLiteral("update short_hdr set goodsno='G1' where transno=?"), {t});
        compose(t);
        // Printed either way.
        EXPECT_TRUE(FindPageText(vp.document(), QStringLiteral("CONT1"), 1));
        EXPECT_TRUE(FindPageText(vp.document(), QStringLiteral("FCL"), 1));
        EXPECT_TRUE(FindPageText(vp.document(), QStringLiteral(u"ท่าเรือ (2801)"), 1));
        EXPECT_TRUE(FindPageText(vp.document(), QStringLiteral("SHIP"), 1));
        const platform::Recordset r =
            own().Query(QStringLiteral("select contno, load_port from short_hdr where transno=?"), {t});
        // For status A the container number was printed from goods control but not stored, so the
        // column still reads as empty.
        EXPECT_EQ(MyFunc::dfStr(r.Field(QStringLiteral("contno"))),
                  QLatin1String(status) == QLatin1String("N") ? QStringLiteral("CONT1") : QString());
    }
}

TEST_F(FormTest, SendRecordFollowsStatus)
{
    // Three statuses with a send date in each header: W prints the send record, N and the small o
    // print none. The date is turned round from 2026-12-10 to 10/12/2026, and with no receipt
    // stored the line ends after its caption.
    addDeclaration(QStringLiteral("W1"), QStringLiteral("DW"), QStringLiteral("THB"), 1, Lines(1), QStringLiteral("W"));
    own().Execute(
        QStringLiteral("update short_hdr set senddate='2026-12-10 00:00:00', sendtime='10:11:12' where transno='W1'"));
    compose(QStringLiteral("W1"));
    EXPECT_TRUE(FindPageText(vp.document(), QStringLiteral("Send Time 10/12/2026 10:11:12 Receive Time  "), 1));
    addDeclaration(QStringLiteral("N2"), QStringLiteral("DN2"), QStringLiteral("THB"), 1, Lines(1),
                   QStringLiteral("N"));
    own().Execute(QStringLiteral("update short_hdr set senddate='2026-12-10 00:00:00' where transno='N2'"));
    compose(QStringLiteral("N2"));
    EXPECT_TRUE(testing_support::PageTextsStarting(vp.document(), QStringLiteral("Send Time")).isEmpty());
    // The frame compares without case: a small "o" is the Outbox letter and prints no record.
    addDeclaration(QStringLiteral("O3"), QStringLiteral("DO3"), QStringLiteral("THB"), 1, Lines(1),
                   QStringLiteral("o"));
    own().Execute(
        QStringLiteral("update short_hdr set senddate='2026-12-10 00:00:00', sendtime='09:00:00' where transno='O3'"));
    compose(QStringLiteral("O3"));
    EXPECT_TRUE(testing_support::PageTextsStarting(vp.document(), QStringLiteral("Send Time")).isEmpty());
}

TEST_F(FormTest, DeclarationWithoutLinesIsNotFound)
{
    // A header alone is not enough: E1 exists in short_hdr without rows in short_det and fails to
    // load just as the unknown number does.
    own().Execute(QStringLiteral("insert into short_hdr (transno, status) values ('E1', 'A')"));
    form.mTransno = QStringLiteral("E1");
    EXPECT_FALSE(form.LoadDeclaration());
    form.mTransno = QStringLiteral("NOPE");
    EXPECT_FALSE(form.LoadDeclaration());
}

// Guards the reset of the totals at the start of a pass. If DoDocument kept adding to what the
// pass before had left, the 4 x 1,000 = 4,000 of the first composition would grow with each call.
TEST_F(FormTest, ComposingAgainGivesTheSameTotals)
{
    addDeclaration(QStringLiteral("R1"), QStringLiteral("DR"), QStringLiteral("THB"), 1, Lines(4));
    compose(QStringLiteral("R1"));
    const QString first = cell(1, 3, 16.3);
    form.DoDocument();
    form.DoDocument();
    EXPECT_EQ(cell(1, 3, 16.3), first);
    EXPECT_EQ(first, QStringLiteral("4,000.00"));
}

// Every operation of a document as text: what it draws, where, with which font, pen and fill.
QStringList Described(const platform::PageDocument& doc)
{
    // Seventeen significant digits are enough to tell any two doubles apart, so equal strings mean
    // equal coordinates and not merely close ones.
    const auto n = [](double v) { return QString::number(v, 'g', 17); };
    const auto font = [&](const platform::PageFontSpec& f) {
        return f.face + QLatin1Char('/') + n(f.points) + (f.bold ? QStringLiteral("/b") : QString())
               + (f.strike ? QStringLiteral("/s") : QString());
    };
    const auto pen = [&](const platform::PagePen& p) { return n(p.widthCm) + QLatin1Char('/') + n(p.style); };
    QStringList out;
    for (int i = 0; i < doc.pages.size(); ++i) {
        const platform::Page& page = doc.pages[i];
        out << QStringLiteral("page %1 %2x%3 paper %4")
                   .arg(i + 1)
                   .arg(n(page.widthCm), n(page.heightCm))
                   .arg(page.paperCode);
        // The operations are described in drawing order, so a changed order shows up as a
        // difference too. A picture is noted by its presence alone, without position or content.
        for (const platform::PageOp& op : platform::OpsOf(page)) {
            if (const auto* t = std::get_if<platform::TextOp>(&op))
                out << QStringList{QStringLiteral("text"), t->text,       n(t->xCm),       n(t->yCm),  n(t->drawXCm),
                                   n(t->advanceTwips),     font(t->font), n(t->alignment), n(t->angle)}
                           .join(u' ');
            else if (const auto* b = std::get_if<platform::TextBoxOp>(&op))
                out << QStringList{QStringLiteral("box"),
                                   b->text(),
                                   n(b->leftCm),
                                   n(b->topCm),
                                   n(b->widthCm),
                                   n(b->heightCm),
                                   n(b->wrap),
                                   font(b->font),
                                   n(b->alignment),
                                   n(b->angle),
                                   n(b->layout->spacingPercent()),
                                   n(b->layout->spacingTwips()),
                                   b->layout->lines().join(u'|')}
                           .join(u' ');
            else if (const auto* l = std::get_if<platform::LineOp>(&op))
                out << QStringList{QStringLiteral("line"), n(l->x1Cm), n(l->y1Cm), n(l->x2Cm), n(l->y2Cm), pen(l->pen)}
                           .join(u' ');
            else if (const auto* r = std::get_if<platform::RectOp>(&op))
                out << QStringList{QStringLiteral("rect"),
                                   n(r->x1Cm),
                                   n(r->y1Cm),
                                   n(r->x2Cm),
                                   n(r->y2Cm),
                                   pen(r->pen),
                                   n(r->fill.colorBgr),
                                   n(r->fill.style)}
                           .join(u' ');
            else
                out << QStringLiteral("picture");
        }
    }
    return out;
}

// The counting pass of ComposeBothPasses draws nothing; the visible pass must compose exactly as
// after a counting pass that draws every page (the way the window composed before): the same
// operations on the same pages, the same page count, totals and warnings.
TEST_F(FormTest, BothPassesComposeAsAfterACountingPassThatDraws)
{
    struct Case {
        const char* name;
        const char* currency;
        double rate;
        bool check1, fobVf;
        bool manyInvoices;  // an invoice per line: the invoice lists take their four lines, cut
    };
    const Case cases[] = {
        {"baht", "THB", 1, true, false, false},
        {"foreign, not-exported foreign amounts", "USD", 35.5, false, true, false},
        {"foreign, many invoices", "JPY", 0.25, true, false, true},
    };
    // Numbers the transactions P1 to P3, one for each case, within the same databases.
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString transno = QStringLiteral("P%1").arg(++k);
        QVector<LineSpec> lines;
        // 47 lines with different remainders, so that special cases meet in varying combinations:
        // every 9th weight is oversized, every 7th line is free, every 11th lacks its export line,
        // every 3rd is in LTR and every 5th has quantity 0. At ten rows a page in baht and five in
        // a foreign currency this gives well over three pages.
        for (int i = 1; i <= 47; ++i) {
            LineSpec l;
            l.decline = i;
            l.weight = i % 9 == 0 ? 98765432109.125 : 10 + i;  // some too wide for their cell
            l.declWeight = l.weight + i % 4;
            l.qty = i % 5;
            l.declQty = 7;
            l.fobB = 100 * i;
            l.declFobB = 100 * i + (i % 3) * 1000000000.5;
            l.fobF = i;
            l.declFobF = 2 * i;
            l.freeC = i % 7 == 0 ? 1 : 0;
            l.hasItem = i % 11 != 0;
            l.weightu = i % 3 == 0 ? QStringLiteral("LTR") : QStringLiteral("KGM");
            lines << l;
        }
        addDeclaration(transno, QStringLiteral("D") + transno, QString::fromLatin1(c.currency), c.rate, lines);
        if (c.manyInvoices)
            own().Execute(QStringLiteral("update short_det set invno = 'INVOICE-2612/' || decline where transno=?"),
                          {transno});

        // Composes the same declaration in one of two ways. With drawnCount the passes are run by
        // hand, the first with keepCountingPass set so that its pages are really drawn; otherwise
        // ComposeBothPasses does the whole job.
        const auto composed = [&](bool drawnCount, platform::PageCanvas& canvas, reports::ShortShipmentForm& f) {
            canvas.setFontName(QStringLiteral("Cordia New"));
            f.mTransno = transno;
            f.Check1 = c.check1;
            f.chkfob_vf = c.fobVf;
            EXPECT_TRUE(f.LoadDeclaration());
            if (!drawnCount) {
                f.ComposeBothPasses();
                return;
            }
            f.keepCountingPass = true;
            f.TPage = 1;
            f.mCountedPages = 0;
            // The canvas is hidden during the counting pass and shown again only after its page
            // count has been read, so the second DoDocument composes the pages that are compared.
            canvas.setVisible(false);
            canvas.setDocumentName(reports::ShortShipmentForm::title());
            f.DoDocument();
            // The narrowing to qint16 is explicit because the page count is wider than what the
            // assignment to these fields takes.
            f.TPage = f.mCountedPages = qint16(canvas.pageCount());
            canvas.setVisible(true);
            f.DoDocument();
        };
        // Two separate canvases and forms, so nothing left over from one way of composing can
        // influence the other. Both read the same declaration.
        platform::PageCanvas oldCanvas, newCanvas;
        reports::ShortShipmentForm oldForm(oldCanvas), newForm(newCanvas);
        composed(true, oldCanvas, oldForm);
        composed(false, newCanvas, newForm);
        EXPECT_GT(oldCanvas.pageCount(), 3);
        EXPECT_EQ(newForm.TPage, oldForm.TPage);
        EXPECT_EQ(newForm.mCountedPages, oldForm.mCountedPages);
        EXPECT_EQ(newCanvas.document().name, oldCanvas.document().name);
        const QStringList was = Described(oldCanvas.document()), is = Described(newCanvas.document());
        EXPECT_EQ(is.size(), was.size());
        // Bounded by the shorter list, as the size check above does not stop the test. The first
        // differing operation ends it, which keeps one early shift from reporting every operation
        // after it.
        for (int i = 0; i < std::min(is.size(), was.size()); ++i)
            ASSERT_EQ(is[i].toStdString(), was[i].toStdString()) << "operation " << i;
        EXPECT_EQ(newForm.warnings, oldForm.warnings);
        if (c.manyInvoices) {
            EXPECT_FALSE(oldForm.warnings.isEmpty());  // the invoice lists, cut
        }
        // Rows grown by figures broken over lines.
        EXPECT_TRUE(std::any_of(was.begin(), was.end(), [](const QString& op) {
            return op.startsWith(QStringLiteral("box 98,")) && op.contains(u'|');
        }));
        // Weight, quantity and package totals are compared unit by unit and in order. The size is
        // checked fatally first, because the loop indexes both lists by the length of the old one.
        for (int u = 0; u < 3; ++u) {
            const QVector<reports::UnitTotal>* a[] = {&oldForm.mWeightUnits, &oldForm.mQtyUnits, &oldForm.mPackUnits};
            const QVector<reports::UnitTotal>* b[] = {&newForm.mWeightUnits, &newForm.mQtyUnits, &newForm.mPackUnits};
            ASSERT_EQ(b[u]->size(), a[u]->size());
            for (int j = 0; j < a[u]->size(); ++j) {
                EXPECT_EQ((*b[u])[j].unit, (*a[u])[j].unit);
                EXPECT_EQ((*b[u])[j].exported, (*a[u])[j].exported);
                EXPECT_EQ((*b[u])[j].notExported, (*a[u])[j].notExported);
            }
        }
        // Compared exactly, like the unit totals, with no tolerance for rounding.
        EXPECT_EQ(newForm.mFobExp, oldForm.mFobExp);
        EXPECT_EQ(newForm.mFobNotExpF, oldForm.mFobNotExpF);
    }
}

TEST_F(FormTest, SmokePageRendersThai)
{
    addDeclaration(QStringLiteral("S1"), QStringLiteral("DS"), QStringLiteral("USD"), 35.5, Lines(3));
    // Uses the default measurer and a named font instead of the fixture's fixed one, so this page
    // is laid out with real text metrics before it is rendered to a picture.
    platform::PageCanvas real;
    real.setFontName(QStringLiteral("Cordia New"));
    reports::ShortShipmentForm f(real);
    f.mTransno = QStringLiteral("S1");
    ASSERT_TRUE(f.LoadDeclaration());
    f.ComposeBothPasses();
    ASSERT_EQ(real.pageCount(), 1);
    EXPECT_TRUE(testing_support::SmokePng(real.document(), 1, QStringLiteral("short-shipment-form")));
}

// ---- the window

class FormWindowTest : public FormTest {};

TEST_F(FormWindowTest, OpensComposedWithTheStoredOptionAndNavigates)
{
    addDeclaration(QStringLiteral("W11"), QStringLiteral("DW11"), QStringLiteral("USD"), 30, Lines(11));
    // Stored before Form_Load, which reads it: the check box must come up unticked because of this
    // value.
    platform::SaveSetting(QStringLiteral("WEXIL_VORNA"), QStringLiteral("FORM1"), QStringLiteral("TOTALFOC"),
                          QStringLiteral("0"));
    frmPrnDoc3 w;
    w.Form_Load();
    EXPECT_FALSE(w.Check1->isChecked());
    EXPECT_FALSE(w.chkfob_vf->isVisible() && !core::state().bPrintFobF);
    w.mTransno = QStringLiteral("W11");
    ASSERT_TRUE(w.Form_Activate());
    // Eleven lines at five a page make 5 + 5 + 1.
    EXPECT_EQ(w.TPage, 3);  // five rows a page in a foreign currency
    EXPECT_EQ(w.CurPage, 1);
    EXPECT_EQ(w.cmbPercent->currentText(), QStringLiteral("100%"));
    EXPECT_TRUE(FindPageText(w.vp.document(), QStringLiteral("3 / 3"), 3));
    EXPECT_EQ(w.lblPage->text(), QStringLiteral("1 of 3"));
    // Moving past either end does nothing: Previous stays on page 1, and the third Next below
    // stays on page 3.
    w.cmdPrevious_Click();
    EXPECT_EQ(w.view->pageShown(), 1);
    w.cmdNext_Click();
    w.cmdNext_Click();
    w.cmdNext_Click();
    EXPECT_EQ(w.view->pageShown(), 3);
    EXPECT_EQ(w.lblPage->text(), QStringLiteral("3 of 3"));
    w.cmdFirst_Click();
    EXPECT_EQ(w.lblPage->text(), QStringLiteral("1 of 3"));
    // With two pages side by side the percentage no longer applies and its box is disabled. The
    // label then names a range, except at the last page, which stands alone as "3 of 3".
    w.cmbZoomMode->setCurrentIndex(2);  // TwoPages
    EXPECT_FALSE(w.cmbPercent->isEnabled());
    w.scrlPage->setValue(2);
    EXPECT_EQ(w.lblPage->text(), QStringLiteral("2 - 3 of 3"));
    w.scrlPage->setValue(3);
    EXPECT_EQ(w.lblPage->text(), QStringLiteral("3 of 3"));
    w.cmbZoomMode->setCurrentIndex(0);
    EXPECT_TRUE(w.cmbPercent->isEnabled());
    // Activating again composes nothing.
    const auto* before = &w.vp.document().pages[0];
    w.Form_Activate();
    EXPECT_EQ(before, &w.vp.document().pages[0]);
    // The option is stored and recomposes.
    w.Check1->setChecked(true);
    w.Check1_Click();
    EXPECT_EQ(platform::GetSetting(QStringLiteral("WEXIL_VORNA"), QStringLiteral("FORM1"), QStringLiteral("TOTALFOC")),
              QStringLiteral("1"));
    // GoToPage below 1 goes to the first page without composing.
    w.GoToPage(0);
    EXPECT_EQ(w.view->pageShown(), 1);
}

TEST_F(FormWindowTest, PrintsTheComposedPagesWithItsCaption)
{
    addDeclaration(QStringLiteral("P1"), QStringLiteral("DP1"), QStringLiteral("THB"), 1, Lines(2));
    frmPrnDoc3 w;
    w.Form_Load();
    w.mTransno = QStringLiteral("P1");
    ASSERT_TRUE(w.Form_Activate());
    // Sending the window's printer to a PDF file lets the normal print path run without a device.
    w.printer().setOutputFormat(QPrinter::PdfFormat);
    w.printer().setOutputFileName(path(QStringLiteral("printed.pdf")));
    w.cmdPrint_Click();
    EXPECT_EQ(w.PrintingCaption, QStringLiteral(u"กำลังพิมพ์หน้าที่ 1"));
    // The printing flag must be down again once the handler returns.
    EXPECT_FALSE(w.mPrinter);
    EXPECT_GT(QFileInfo(path(QStringLiteral("printed.pdf"))).size(), 1000);
}

// With no printer installed the print button saves the pages as a PDF file the user chooses; its
// picture is a printer, not the disk of a save button.
TEST_F(FormWindowTest, WithoutAPrinterPrintingSavesAPdfOfTheUsersChoice)
{
    addDeclaration(QStringLiteral("P1"), QStringLiteral("DP1"), QStringLiteral("THB"), 1, Lines(2));
    // The check for an installed printer is a replaceable function shared by the whole process.
    // The present one is kept here and put back after the last print of this test.
    const auto installed = PrintOutput::PrinterInstalled;
    PrintOutput::PrinterInstalled = [] { return false; };
    frmPrnDoc3 w;
    w.Form_Load();
    w.mTransno = QStringLiteral("P1");
    ASSERT_TRUE(w.Form_Activate());
    // Prompts and answers accumulate in the prompter, so it is cleared first: the counts below
    // then cover this print alone.
    prompter->clear();
    // The answer has no extension; the file written, and named in the message, is form.pdf.
    prompter->answerPath(path(QStringLiteral("form")));
    // A real click, which also covers the connection from the button to its handler. The cancelled
    // print further down calls the handler directly.
    w.cmdPrint->click();
    // The first choice offers the program's folder; afterwards the window says where the PDF is.
    ASSERT_EQ(prompter->prompts.size(), 2) << prompter->texts().join(u" | ").toStdString();
    EXPECT_EQ(prompter->prompts[0].kind, testing_support::Prompt::SaveFile);
    EXPECT_EQ(QFileInfo(prompter->prompts[0].text).absolutePath(), folder());
    EXPECT_EQ(prompter->prompts[1].kind, testing_support::Prompt::Message);
    EXPECT_EQ(prompter->prompts[1].text, PrintOutput::PdfWrittenText(path(QStringLiteral("form.pdf"))));
    EXPECT_TRUE(prompter->prompts[1].text.contains(QDir::toNativeSeparators(path(QStringLiteral("form.pdf")))));
    EXPECT_EQ(prompter->prompts[1].icon(), platform::mb::Information);
    EXPECT_GT(QFileInfo(path(QStringLiteral("form.pdf"))).size(), 1000);
    QProcess text;
    // Needs the pdftotext program on the path. The "-" sends the text to standard output, where
    // the declaration number must be readable.
    text.start(QStringLiteral("pdftotext"), {path(QStringLiteral("form.pdf")), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(20000));
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("DP1")));
    // Cancelled: nothing printed, no error; the next choice offers the folder chosen last.
    prompter->clear();
    w.cmdPrint_Click();
    // With no answer queued, the file prompt counts as cancelled: one prompt, and no message after
    // it.
    ASSERT_EQ(prompter->prompts.size(), 1) << prompter->texts().join(u" | ").toStdString();
    EXPECT_TRUE(prompter->prompts[0].text.startsWith(folder())) << prompter->prompts[0].text.toStdString();
    PrintOutput::PrinterInstalled = installed;

    // QIcon has no comparison of its own, so the icons are rendered at 16 pixels and compared as
    // images.
    const QImage printer = ui::PrinterIcon().pixmap(16).toImage();
    EXPECT_EQ(w.cmdPrint->icon().pixmap(16).toImage(), printer);
    EXPECT_NE(w.cmdPrint->icon().pixmap(16).toImage(),
              w.style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(16).toImage());
    EXPECT_FALSE(w.cmdPrint->toolTip().isEmpty());
}

// At 100 % the whole page can be brought into view at 1280x800 and 1024x768, and the page number
// shows whole, over no other control.
TEST_F(FormWindowTest, AtFullSizeThePageScrollsIntoViewAndItsNumberShows)
{
    addDeclaration(QStringLiteral("P1"), QStringLiteral("DP1"), QStringLiteral("THB"), 1, Lines(11));
    for (const QSize& screen : {QSize(1280, 800), QSize(1024, 768)}) {
        SCOPED_TRACE(screen.width());
        frmPrnDoc3 w;
        w.Form_Load();
        w.mTransno = QStringLiteral("P1");
        ASSERT_TRUE(w.Form_Activate());
        // Sized before being shown, so the layout settles at the size under test.
        w.resize(screen.width(), screen.height() - 70);
        w.show();
        w.cmbZoomMode->setCurrentIndex(0);
        w.cmbPercent->setCurrentText(QStringLiteral("100%"));
        // Showing and resizing take effect through posted events, and handling these may post
        // more. Several rounds are run so that geometry and scroll ranges are final before they
        // are measured.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_TRUE(w.rect().contains(w.view->geometry())) << "the preview inside its window";
        QScrollBar* h = w.view->horizontalScrollBar();
        // The width of an A4 page, 21 cm, in pixels at the view's resolution: at 96 dpi, 21 / 2.54
        // x 96 is about 793.
        const double pageWidthPx = 21.0 / 2.54 * w.view->logicalDpiX();
        // The scroll range plus the visible width is the furthest point that can be reached, which
        // must be at least the page's right edge.
        EXPECT_GE(h->maximum() + w.view->viewport()->width(), int(pageWidthPx)) << "the right side can be scrolled to";
        if (h->maximum() > 0) {
            EXPECT_TRUE(h->isVisible());
        }
        EXPECT_TRUE(w.lblPage->isVisible());
        EXPECT_TRUE(w.rect().contains(w.lblPage->geometry()));
        EXPECT_GE(w.lblPage->width(), w.lblPage->fontMetrics().horizontalAdvance(w.lblPage->text()));
        // Direct children only: geometry() is relative to the parent, so rectangles can be
        // compared just among widgets that share one.
        for (QWidget* other : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other != w.lblPage && other->isVisible()) {
                EXPECT_FALSE(other->geometry().intersects(w.lblPage->geometry())) << other->objectName().toStdString();
            }
        }
    }
}

// Activation reports failure through its return value and also tells the user, with the critical
// icon.
TEST_F(FormWindowTest, MissingDeclarationShowsTheMessage)
{
    frmPrnDoc3 w;
    w.Form_Load();
    w.mTransno = QStringLiteral("NONE");
    EXPECT_FALSE(w.Form_Activate());
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ไม่พบข้อมูล แบบแสดงรายการสินค้าที่ส่งออกไม่ครบตามจำนวนที่สำแดง"));
    EXPECT_EQ(prompter->prompts.last().icon(), platform::mb::Critical);
}

TEST_F(FormWindowTest, ErrorCodeSevenIsSilent)
{
    frmPrnDoc3 w;
    // Code 7 is swallowed without a prompt. The second call shows that other codes still reach the
    // user, with the number in the text.
    w.vp_Error(7);
    EXPECT_TRUE(prompter->prompts.isEmpty());
    w.vp_Error(12);
    EXPECT_EQ(prompter->lastText(), QStringLiteral("The VSPrinter control raised the Error event with the 12 code."));
}

}  // namespace

namespace {

// The demo program folder's declaration printed to PDF: Thai text comes out of the file.
TEST(DemoForm, PrintsToPdfWithThaiText)
{
    // Declared first and therefore destroyed last; the folder with the demo databases and the PDF
    // is removed when the test ends.
    QTemporaryDir dir;
    DemoData::CreateDemoFolder(dir.path());
    testing_support::OpenTestDatabases(dir.path());
    platform::PageCanvas vp;
    vp.setFontName(QStringLiteral("Cordia New"));
    reports::ShortShipmentForm form(vp);
    form.mTransno = QStringLiteral("DEMO000000001");
    ASSERT_TRUE(form.LoadDeclaration());
    form.ComposeBothPasses();
    const QString pdf = dir.filePath(QStringLiteral("form.pdf"));
    platform::PdfOutput::write(vp.document(), pdf);
    // The document is already written, and nothing below reads the databases. They are closed
    // before the temporary folder holding them is deleted.
    testing_support::CloseTestDatabases();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // The start of the extracted text is shown on failure, which tells an empty extraction from a
    // wrongly encoded one.
    EXPECT_TRUE(text.contains(QStringLiteral("Ref. no. : DEMO000000001"))) << qPrintable(text.left(800));
    EXPECT_TRUE(text.contains(QStringLiteral(u"หมายเลข"))) << qPrintable(text.left(800));
}

}  // namespace

// A value cut to fit its place is named in Thai as on every other printed document: the page it
// is printed on, the caption of its field, and what was printed of it.
TEST_F(FormTest, ValuesCutToFitAreNamedInThaiByPageAndField)
{
    // A name and an address without a blank to break at, too long even at 6 points; a weight
    // unit too long for its cell on the second page (eleven lines give two).
    exportDb().Execute(QStringLiteral("update company set thaidescr=?, addrl1=?"),
                       {QString(300, QLatin1Char('N')), QString(400, QLatin1Char('A'))});
    QVector<LineSpec> lines = Lines(11);
    // Index 10 is the eleventh line, the first row of page 2, so its warning has to name that
    // page.
    lines[10].weightu = QString(80, QLatin1Char('U'));
    addDeclaration(QStringLiteral("W1"), QStringLiteral("DW1"), QStringLiteral("THB"), 1, lines);
    compose(QStringLiteral("W1"));
    ASSERT_EQ(vp.pageCount(), 2);
    const QStringList& warnings = form.warnings;
    const struct {
        int page;
        QString caption, start;  // of the field, and of what was printed
    } named[] = {
        {1, QStringLiteral(u"ข้าพเจ้า"), QStringLiteral(u"บริษัท NNN")},
        {1, QStringLiteral(u"ที่อยู่"), QStringLiteral("AAA")},
        {2, QStringLiteral(u"ลำดับที่ 11 รายการสินค้าส่งออกจริง น้ำหนัก"), QStringLiteral("90 UUU")},
    };
    for (const auto& n : named) {
        // The head stops right after the opening quote and the first printed characters, as the
        // exact point of the cut is not fixed here. Caption and start are filled in by one arg
        // call, so a percent sign in the caption could not be taken for a place marker.
        const QString head =
            QStringLiteral(u"หน้า %1 ช่อง \"%2\" ข้อความยาวเกินช่อง พิมพ์ได้เพียง \"%3").arg(n.page).arg(n.caption, n.start);
        // filter() finds the head anywhere in a warning; the startsWith check after it pins it to
        // the beginning. Exactly one match also means that a value is not reported again by the
        // counting pass.
        const QStringList found = warnings.filter(head);
        ASSERT_EQ(found.size(), 1) << head.toStdString() << "\n" << warnings.join(u'\n').toStdString();
        ASSERT_TRUE(found[0].startsWith(head));
        // What it names is what the page shows, cut with an ellipsis.
        const QString shown = found[0].mid(found[0].indexOf(QStringLiteral(u"พิมพ์ได้เพียง \"")) + 15).chopped(1);
        EXPECT_TRUE(shown.endsWith(u'\u2026')) << shown.toStdString();
        bool drawn = false;
        // Blanks are simplified on the page's side, so differences in spacing or line breaks do
        // not hide a match.
        for (const auto& t : PageTexts(vp.document(), n.page))
            drawn = drawn || t.text.simplified() == shown;
        EXPECT_TRUE(drawn) << shown.toStdString();
    }
    for (const QString& w : warnings)
        EXPECT_TRUE(w.startsWith(QStringLiteral(u"หน้า "))) << w.toStdString();
}
