// The header sections of the front page: exporter block, broker heading, invoice references,
// declaration number and messages.
#include "FrontFixture.h"

#include "core/ProgramState.h"
#include "decprint/DeclarationCompose.h"
#include "decprint/front/FrontSections.h"

using namespace decprint;
using namespace testing_support;

namespace {
class FrontHeaderTest : public FrontFixture {};
const QString kCompany = QStringLiteral("company");
}  // namespace

// The customer row matches by CMCODE "CUST1", the default cmcode of addDeclaration. Both roads
// print the names found there, but the hdec table gets them only on the road that is not
// unattended.
TEST_F(FrontHeaderTest, ExporterNamesComeFromTheCustomerFileAndAreWrittenOnceOutsideTheUnattendedRoad)
{
    insert(exportDb(), kCompany,
           {{QStringLiteral("CMCODE"), QStringLiteral("CUST1")},
            {QStringLiteral("PREFIX_TH"), QStringLiteral(u"บริษัท")},
            {QStringLiteral("THAIDESCR"), QStringLiteral(u"ไทยส่งออก จำกัด")},
            {QStringLiteral("ENGDESCR"), QStringLiteral("THAI EXPORT LTD.")},
            {QStringLiteral("ADDRL1"), QStringLiteral("1 RAMA IV")},
            {QStringLiteral("CITY"), QStringLiteral("BANGKOK")},
            {QStringLiteral("ZIPCODE"), QStringLiteral("10110")},
            {QStringLiteral("TEL"), QStringLiteral("02-1234567")},
            {QStringLiteral("print_product_idx"), 0}});
    // Reads the table and not w.data.hdec, because the loaded row is completed on both roads and
    // would not show whether the names were saved. A null column reads as an empty string.
    const auto engInDb = [&] {
        return exportDb().Query(QStringLiteral("select engdescr from hdec where refno='EX1'")).Field(0).toString();
    };
    // The order matters to the end of the test: the last pass is the window road, which leaves the
    // names saved in hdec, so the load after the loop has nothing left to complete.
    for (const bool unattended : {true, false}) {
        SCOPED_TRACE(unattended ? "unattended" : "window");
        exportDb().Execute(QStringLiteral("delete from hdec"));
        exportDb().Execute(QStringLiteral("delete from inv_hdr"));
        // Nulls replace the default names, which gives the completion something to do.
        addDeclaration({{QStringLiteral("engdescr"), QVariant()}, {QStringLiteral("thaidescr"), QVariant()}});
        w.road.bUnattended = unattended;
        load();
        // Set against the customer row's print_product_idx of 0, so that the false seen after the
        // composition must have been put there by it.
        w.front.bPrintProductIdx = true;
        compose(FrontExporter);
        EXPECT_FALSE(w.front.bPrintProductIdx);
        EXPECT_TRUE(at(QStringLiteral("THAI EXPORT LTD."), 1.5, 2.44));
        EXPECT_TRUE(at(QStringLiteral(u"บริษัท ไทยส่งออก จำกัด"), 1.5, 2.84));
        EXPECT_TRUE(at(QStringLiteral(u"BANGKOK 10110 โทร. 02-1234567"), 1.5, 3.65));
        EXPECT_EQ(engInDb(), unattended ? QString() : QStringLiteral("THAI EXPORT LTD."));
    }
    // a second composition finds nothing to complete and writes nothing
    load();
    // Counted after load, so that the difference holds just the statements run by the composition
    // itself.
    const long long runs = exportDb().RunCount();
    compose(FrontExporter);
    EXPECT_EQ(exportDb().RunCount() - runs, 1) << "only the product-id lookup";
}

// Drives the real loader instead of the fixture's load, and with no document open, so the names
// and package figures checked here cannot come from composing a page.
TEST_F(FrontHeaderTest, TheLoaderCompletesTheExporterAndReadsThePackagesBeforeAnyPageIsComposed)
{
    insert(exportDb(), kCompany,
           {{QStringLiteral("CMCODE"), QStringLiteral("CUST1")},
            {QStringLiteral("THAIDESCR"), QStringLiteral(u"ไทยส่งออก จำกัด")},
            {QStringLiteral("ENGDESCR"), QStringLiteral("THAI EXPORT LTD.")}});
    // The unit "CT" of the default inv_hdr row finds its names here; both counts below are above
    // one, so the plural "CARTONS" is printed.
    insert(ref(), QStringLiteral("rfpkg"),
           {{QStringLiteral("G_UNITC"), QStringLiteral("CT")},
            {QStringLiteral("G_UNITN"), QStringLiteral("CARTON")},
            {QStringLiteral("G_UNITN_S"), QStringLiteral("CARTONS")}});
    addDeclaration({{QStringLiteral("engdescr"), QVariant()}, {QStringLiteral("thaidescr"), QVariant()}});
    // addDeclaration writes totpack 10 and leaves totpack1 out, so the second figure is added
    // afterwards, before the loader reads the row.
    exportDb().Execute(QStringLiteral("update inv_hdr set totpack1=12 where refno='EX1'"));
    insert(exportDb(), QStringLiteral("ddec"),
           {{QStringLiteral("refno"), QStringLiteral("EX1")}, {QStringLiteral("item"), 1}});
    DeclarationLoadHooks hooks;
    hooks.unattended = true;
    w.road.bUnattended = true;
    ASSERT_EQ(LoadDeclarationPrint(w, QStringLiteral("EX1"), hooks).status, DeclarationLoadResult::Loaded);
    EXPECT_EQ(vp.pageCount(), 0) << "nothing composed";
    EXPECT_EQ(w.data.hdec.Field(QStringLiteral("engdescr")).toString(), QStringLiteral("THAI EXPORT LTD."));
    EXPECT_EQ(w.data.hdec.Field(QStringLiteral("thaidescr")).toString(), QStringLiteral(u"ไทยส่งออก จำกัด"));
    EXPECT_EQ(w.data.mTotPack, 10);
    EXPECT_EQ(w.data.mTotPack1.toInt(), 12);
    EXPECT_EQ(w.data.mPackU, QStringLiteral("CT"));
    EXPECT_EQ(w.data.mGrowU, QStringLiteral("KGM"));
    // the packages line follows the short-shipment switch of the moment, from the loaded figures
    struct Case {
        int check2;
        const char* line;
    };
    // One load serves both cases: Check2 at 0 takes totpack, 10, and at 1 takes totpack1, 12. The
    // switch is therefore read while composing, and the words in brackets follow the chosen
    // figure.
    const Case cases[] = {{0, "10 CARTONS   (TEN CARTONS ONLY)"}, {1, "12 CARTONS   (TWELVE CARTONS ONLY)"}};
    for (const Case& c : cases) {
        w.opt.Check2 = c.check2;
        compose(FrontPorts);
        EXPECT_EQ(w.front.mPackageText, QString::fromLatin1(c.line));
    }
}

// Prints the exporter block with its optional codes turned on, then once more with the customs
// layout on A4, where the codes disappear and the branch joins the tax number.
TEST_F(FrontHeaderTest, ExporterCodesStampAndBranch)
{
    struct Case {
        QVariant branch;
        const char* text;
    };
    // The branch is padded to six digits, so 12 gives "000012"; a null branch prints as zero,
    // "000000". The null case stands last because the check after the loop still uses its row.
    const Case branches[] = {{12, "000012"}, {QVariant(), "000000"}};
    for (const Case& c : branches) {
        exportDb().Execute(QStringLiteral("delete from hdec"));
        exportDb().Execute(QStringLiteral("delete from inv_hdr"));
        // usecompen and Use19 go with the codes "CC9" and "I19" in the expected lines. The blanks
        // around BANGRAK are there to be trimmed: the last address line joins it to city, postcode
        // and fax with single blanks.
        addDeclaration({{QStringLiteral("comp_branc"), c.branch},
                        {QStringLiteral("Cancel"), -1},
                        {QStringLiteral("rec_stat"), QStringLiteral("a")},
                        {QStringLiteral("usecompen"), 1},
                        {QStringLiteral("cc_code"), QStringLiteral("CC9")},
                        {QStringLiteral("Use19"), 1},
                        {QStringLiteral("imp_code"), QStringLiteral("I19")},
                        {QStringLiteral("addrl2"), QStringLiteral("SILOM")},
                        {QStringLiteral("addrl3"), QStringLiteral(" BANGRAK ")},
                        {QStringLiteral("city"), QStringLiteral("BKK")},
                        {QStringLiteral("zipcode"), QStringLiteral("10500")},
                        {QStringLiteral("fax"), QStringLiteral("02-9")}});
        load();
        compose(FrontExporter);
        EXPECT_TRUE(at(QString::fromLatin1(c.text), 10.4, 1.97));
        EXPECT_TRUE(at(QStringLiteral("0105551234567"), 7, 1.87));
        EXPECT_TRUE(at(QStringLiteral("CANCEL"), 15.7, 0.8));
        EXPECT_TRUE(at(QStringLiteral(u"รหัสผู้ขอชดเชย CC9"), 12, 2.9));
        EXPECT_TRUE(at(QStringLiteral(u"รหัสมาตรา 29 I19"), 17.2, 2.9));
        EXPECT_TRUE(at(QStringLiteral("SILOM"), 1.5, 3.65));
        EXPECT_TRUE(at(QStringLiteral(u"BANGRAK BKK 10500 โทรสาร : 02-9"), 1.5, 4.05));
    }
    // The three options change together, so the checks below hold for the combination and do not
    // tell which of them removes the codes.
    w.opt.Check7 = 0;
    w.opt.bCustomsLayout = true;
    w.opt.bPaperA4 = true;
    compose(FrontExporter);
    EXPECT_TRUE(starting(QStringLiteral(u"รหัส")).isEmpty());
    // Tax number and branch are now a single text at 6.4 cm instead of two texts at 7 and 10.4 cm;
    // the zeros come from the loop's last row, whose branch is null.
    EXPECT_TRUE(at(QStringLiteral(u"0105551234567 สาขา 000000"), 6.4, 1.87));
}

// Follows the broker line through its forms in one test, each built on the options left by the one
// before, so a step moved or removed changes what the later ones see.
TEST_F(FrontHeaderTest, BrokerLineWithCounterServiceAndAeo)
{
    // An update, so it needs a consedi row to be there already; on an empty table it would change
    // nothing and the texts with "CS" and "SHIPCO" would not appear.
    exportDb().Execute(QStringLiteral("update consedi set COUNTERSERVICE_NAME='CS', COUNTERSERVICE_AUTH_NO='77', "
                                      "TAX_NO='0999', Name='SHIPCO', TEL='02'"));
    addDeclaration({{QStringLiteral("broker_tax"), QStringLiteral("0105")},
                    {QStringLiteral("broker_name"), QStringLiteral("BROKER CO")},
                    {QStringLiteral("broker_tel"), QStringLiteral("021")},
                    {QStringLiteral("broker_seq"), 5},
                    {QStringLiteral("seq"), 9}});
    load();
    compose(FrontBroker);
    auto line = find(QStringLiteral(u"BROKER CO (0105) Tel. 021 ตัวแทนออกของลำดับที่ 5/ ลูกค้าลำดับที่ 9"));
    ASSERT_TRUE(line);
    EXPECT_DOUBLE_EQ(line->x, 1.3);
    // on the pre-printed sheet inside what a printer prints at the sheet's top
    EXPECT_DOUBLE_EQ(line->y, 0.5);
    EXPECT_DOUBLE_EQ(line->width, 19);
    EXPECT_EQ(line->alignment, 1);
    // on plain paper the drawn sheet stands lower
    w.opt.bPaperA4 = true;
    compose(FrontBroker);
    line = find(QStringLiteral(u"BROKER CO (0105) Tel. 021 ตัวแทนออกของลำดับที่ 5/ ลูกค้าลำดับที่ 9"));
    ASSERT_TRUE(line);
    EXPECT_DOUBLE_EQ(line->y, 0.2);
    // Back to the pre-printed sheet, because the heights checked below, 0.5 and 1.0, are those of
    // that sheet.
    w.opt.bPaperA4 = false;

    // The counter service takes the broker's place at 0.5 cm, and the broker line moves down to
    // 1.0 cm.
    core::state().bCounterService = true;
    exportDb().Execute(QStringLiteral("update hdec set aeo_refno='AEO1'"));
    // The AEO number was changed in the table, and the sections read the loaded row, so it has to
    // be loaded again.
    load();
    w.data.mAeoRefnoOption = 2;
    compose(FrontBroker);
    EXPECT_TRUE(at(QStringLiteral(u"ชื่อเคาน์เตอร์บริการ CS ใบอนุญาตเลขที่ 77 เลขประจำตัวผู้เสียภาษีอากร 0999"), 1.3, 0.5));
    // The text is matched whole: with the AEO number printed, the sequence numbers 5 and 9 are
    // gone from the line although the row still has them.
    line = find(QStringLiteral(u"BROKER CO (0105) Tel. 021 ตัวแทนออกของ ระดับมาตรฐานเออีโอ เลขที่ AEO1"));
    ASSERT_TRUE(line);
    EXPECT_DOUBLE_EQ(line->y, 1.0);

    // the shipping company replaces the broker, also on the customs layout
    w.opt.Check3 = 1;
    w.opt.mPrintAEORefno = false;
    // With the counter service and the AEO number off, the line is just name, tax number and
    // telephone, each taken from the consedi row updated at the start.
    core::state().bCounterService = false;
    compose(FrontBroker);
    EXPECT_TRUE(find(QStringLiteral("SHIPCO (0999) Tel. 02")));
}

TEST_F(FrontHeaderTest, BrokerLineClearsTheBarcode)
{
    addDeclaration({{QStringLiteral("broker_name"), QString(80, QLatin1Char('B'))}});
    load();
    w.opt.optBarCode = true;
    w.opt.mFontSize = 12;
    // The canvas and the main size option both start at 12 points, so the 10 found below is the
    // result of fitting.
    vp.setFontSize(12);
    compose(FrontBroker);
    const auto line = starting(QStringLiteral("BBBB")).value(0);
    // Without a barcode the line is centred (1) over 19 cm; beside one it is right-aligned (2).
    EXPECT_EQ(line.alignment, 2);
    // The line starts at 1.3 cm and the bars at 17 cm, which leaves 15.7 cm.
    EXPECT_DOUBLE_EQ(line.width, 17 - 1.3);
    EXPECT_EQ(line.size, 10);  // 89 characters end at 17.6 cm at 11 points
}

// Checks the column from the reference number down to the invoice list, whose box takes the height
// the lines above leave. The quote in the reference number goes through the inserts, the load and
// the section's own queries.
TEST_F(FrontHeaderTest, InvoiceReferencesColumn)
{
    insert(exportDb(), QStringLiteral("ddec"),
           {{QStringLiteral("refno"), QStringLiteral("EX'1")},
            {QStringLiteral("item"), 1},
            {QStringLiteral("boif"), QStringLiteral("Y")}});
    // Found through decl "7". The blanks around the description are trimmed before it is joined to
    // the code as "7 : ...".
    insert(ref(), QStringLiteral("rfdct"),
           {{QStringLiteral("dec_type"), QStringLiteral("7")}, {QStringLiteral("descrip"), QStringLiteral(u" ทั่วไป ")}});
    // Matches the doctype "B" that addDeclaration gives the invoice header, and supplies the
    // "INVOICE" line.
    insert(
        exportDb(), QStringLiteral("dectype"),
        {{QStringLiteral("dectypecode"), QStringLiteral("B")}, {QStringLiteral("descr"), QStringLiteral("INVOICE")}});
    addDeclaration(
        {{QStringLiteral("EXP_TAX_INCEN_ID"), QStringLiteral("ID9 ")}, {QStringLiteral("decl"), QStringLiteral("7")}},
        QStringLiteral("EX'1"));
    load(QStringLiteral("EX'1"));
    w.data.mFblN = QStringLiteral("BL77");
    // "n/a" stands for no number: the line checked below holds the B/L number alone.
    w.data.mMawb = QStringLiteral("n/a");
    w.memo.mInvList = QStringLiteral("INV-1");
    InvoiceRefs refs;
    // compose takes a function without a result, so the section's return value is carried out
    // through the captured variable.
    compose([&](DeclarationPrint& s) { refs = FrontInvoiceRefs(s); });
    EXPECT_TRUE(at(QStringLiteral("EX'1"), 13.42, 1.6)) << "a quote in the Ref. No. is a bound value";
    EXPECT_TRUE(at(QStringLiteral(u"ใช้สิทธิประโยชน์"), 12, 2.1));
    EXPECT_TRUE(at(QStringLiteral("INVOICE"), 12, 2.5));
    const auto type = find(QStringLiteral(u"7 : ทั่วไป"));
    ASSERT_TRUE(type);
    EXPECT_DOUBLE_EQ(type->y, 2.9);
    const auto bl = find(QStringLiteral("B/L NO.BL77"));
    ASSERT_TRUE(bl);
    EXPECT_DOUBLE_EQ(bl->y, 2.9 + 0.37);
    // the column's lines 0.37 cm apart (one line of the B/L box, then the pitch)
    EXPECT_TRUE(at(QStringLiteral("Export Tax Incentives ID : ID9 "), 12, 2.9 + 2 * 0.37));
    const auto inv = find(QStringLiteral("INV-1"));
    ASSERT_TRUE(inv);
    // Three lines of 0.37 cm under 2.9 put the list at 4.01 cm. Its box ends at 4.7 cm, so 0.69 cm
    // remain for its height.
    EXPECT_DOUBLE_EQ(w.front.mInvListTop, 2.9 + 3 * 0.37);
    EXPECT_NEAR(inv->height, 4.7 - (2.9 + 3 * 0.37), 1e-9);
    EXPECT_EQ(refs.deliTerm, QStringLiteral("FOB"));
    EXPECT_TRUE(w.log.warnings.isEmpty());
}

// The code "ZZ" has no row in rfdct, and a very long air waybill number wraps over so many lines
// that the invoice list starts below the 4.7 cm where its box should end.
TEST_F(FrontHeaderTest, InvoiceBoxHeightIsClampedAndAMissingTypeIsOneWarning)
{
    addDeclaration({{QStringLiteral("decl"), QStringLiteral("ZZ")}});
    load();
    w.data.mMawb = QStringLiteral("AWB1 ") + QString(200, QLatin1Char('X'));
    compose(FrontInvoiceRefs);
    // Composed twice on purpose: the second run meets the same missing code, and the log must
    // still hold one warning.
    compose(FrontInvoiceRefs);
    EXPECT_EQ(w.log.warnings.size(), 1);
    EXPECT_EQ(w.log.warnings.value(0), QStringLiteral(u"ไม่พบรหัสประเภทใบขน กรุณาใส่รหัสที่ถูกต้องด้วย"));
    EXPECT_GT(w.front.mInvListTop, 4.7);
    // The small tolerance lets a height of zero pass despite rounding; a negative one fails.
    for (const auto& t : PageTexts(vp.document(), 1))
        EXPECT_GT(t.height, -1e-9) << t.text.toStdString();
    const auto inv = PageTexts(vp.document(), 1).last();
    // With the top below 4.7 cm the remaining height would be negative, so the box gets the
    // smallest height, 0.4 cm. It is the last text the section writes.
    EXPECT_DOUBLE_EQ(inv.height, 0.4);
}

// Covers the message box, the large declaration number and the barcode with the number under it,
// then two numbers for which no barcode is drawn.
TEST_F(FrontHeaderTest, MessagesDeclarationNumberAndBarcode)
{
    const auto msg = [&](const char* type, const QVariant& mess, const QVariant& date, const char* time,
                         const QVariant& audit) {
        insert(exportDb(), QStringLiteral("response"),
               {{QStringLiteral("refno"), QStringLiteral("EX1")},
                {QStringLiteral("doctype"), QString::fromLatin1(type)},
                {QStringLiteral("mess1"), mess},
                {QStringLiteral("date_tran"), date},
                {QStringLiteral("time_tran"), QString::fromLatin1(time)},
                {QStringLiteral("audittime"), audit},
                {QStringLiteral("dec_no"), QStringLiteral("A1")}});
    };
    // The next row repeats this message in capitals a minute later; the box shows the first alone,
    // so letter case does not make a message different.
    msg("XDCA", QStringLiteral("Accepted"), QDate(2026, 1, 2), "08:00", QVariant());
    msg("XDCA", QStringLiteral("ACCEPTED"), QDate(2026, 1, 2), "08:01", QVariant());
    // The audit time is printed in place of the transfer date and time. 2020 becomes the Buddhist
    // year 2563 by adding 543, the fraction of a second is dropped and the text is trimmed.
    msg("PMTA", QStringLiteral(" Paid "), QDate(2026, 1, 3), "09:00", QStringLiteral("2020-03-15 10:25:33.123"));
    // Month 13 and day 45 make no date, so the parts are merely turned round to 45-13-2020 and the
    // year is left without the 543.
    msg("GCLD", QStringLiteral("Loaded"), QDate(2026, 1, 4), "10:00", QStringLiteral("2020-13-45 10:25:33"));
    // A message type that does not appear in the expected box.
    msg("ZZZZ", QStringLiteral("Other"), QDate(2026, 1, 5), "10:00", QVariant());
    addDeclaration();
    load();
    w.opt.optBarCode = true;
    DeclNumber number;
    const auto composeDeclNo = [&] { compose([&](DeclarationPrint& s) { number = FrontDeclNo(s); }); };
    composeDeclNo();
    const auto box = find(QStringLiteral("02-01-2569 08:00 Accepted\r\n15-03-2563 10:25:33 Paid\r\n"
                                         "45-13-2020 10:25:33 Loaded"));
    ASSERT_TRUE(box);
    EXPECT_DOUBLE_EQ(box->x, 12);
    EXPECT_DOUBLE_EQ(box->y, 5.2);
    const auto no = find(QStringLiteral("A0011690100123"));
    ASSERT_TRUE(no);
    EXPECT_TRUE(no->bold);
    EXPECT_EQ(no->size, 18);
    EXPECT_EQ(w.front.mDeclNo, QStringLiteral("A0011690100123"));
    // The number is written at 18 points, and the canvas must be back at the main size for the
    // sections that follow.
    EXPECT_EQ(vp.fontSize(), w.opt.mFontSize);
    // the barcode: vector bars of the encoder's picture at (17, 0.2), 75 % of its natural size
    EXPECT_TRUE(number.barcodeDrawn);
    const platform::PictureOp* bars = nullptr;
    // Keeps the last picture on the page; the pointer reaches into the canvas's document and must
    // not be used after the next composition.
    for (const auto& op : vp.document().pages.at(0).ops)
        if (const auto* p = std::get_if<platform::PictureOp>(&op))
            bars = p;
    ASSERT_TRUE(bars);
    // the number centred under the bars, at 12 points, clear of the form's number under it
    const auto under = find(QStringLiteral("A001 1690100123"));
    ASSERT_TRUE(under);
    EXPECT_TRUE(under->box);
    EXPECT_EQ(under->alignment, 1);
    EXPECT_EQ(under->size, 12);
    EXPECT_DOUBLE_EQ(under->x, 17);
    EXPECT_DOUBLE_EQ(under->y, 0.73);
    EXPECT_NEAR(under->width, bars->widthCm, 1e-9);
    EXPECT_EQ(bars->picture.codeKind(), QStringLiteral("Code128"));
    EXPECT_EQ(bars->picture.encodedText(), QStringLiteral("A0011690100123"));
    EXPECT_DOUBLE_EQ(bars->leftCm, 17);
    EXPECT_DOUBLE_EQ(bars->topCm, 0.2);
    // 32 pixels at 75 % are 24, at 15 twips each 360 twips, which is a quarter inch or 0.635 cm.
    EXPECT_NEAR(bars->heightCm, 32 * 0.75 * 15 / 1440.0 * 2.54, 1e-9);
    EXPECT_TRUE(w.log.warnings.isEmpty());

    // a number Code 128 cannot carry: the number, no barcode, one warning
    exportDb().Execute(QStringLiteral(u"update hdec set dec_no='ก123'"));
    load();
    composeDeclNo();
    EXPECT_TRUE(find(QStringLiteral(u"ก123")));
    EXPECT_FALSE(number.barcodeDrawn);
    EXPECT_EQ(w.log.warnings.size(), 1);
    for (const auto& op : vp.document().pages.at(0).ops)
        EXPECT_FALSE(std::holds_alternative<platform::PictureOp>(op));

    // A number of "0" counts as none: the stored number stays empty and no "0" is printed.
    exportDb().Execute(QStringLiteral("update hdec set dec_no='0'"));
    load();
    composeDeclNo();
    EXPECT_TRUE(w.front.mDeclNo.isEmpty());
    EXPECT_FALSE(find(QStringLiteral("0")));
}
