// The export declaration's documents as rows of the document table: the declaration (page 1,
// continuation, memo and back pages) in its three paper layouts, the attachment sheet, and the
// air-transport slip, request and e-payment form (one layout of their own).
#include "core/ProgramState.h"
#include "decprint/DeclarationPdf.h"
#include "decprint/DeclarationPrint.h"
#include "decprint/ValueFit.h"
#include "decprint/air/AirRequest.h"
#include "decprint/air/AirSelection.h"
#include "decprint/air/AirSlip.h"
#include "decprint/back/BackPageState.h"
#include "decprint/epayment/EBillForm.h"
#include "decprint/windows/frmPrintDecEX2.h"
#include "layout/DocumentTable.h"
#include "platform/Db.h"
#include "platform/PageCanvas.h"
#include "platform/UserSettings.h"
#include "support/PageOps.h"
#include "support/PaperLayouts.h"

#include <QLineEdit>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cstring>

namespace testing_support {

namespace {
// Words of the long values: Thai for the Thai columns, Latin for the others.
const char16_t* const kThaiWords[] = {u"บริษัท",    u"ล้านนาฟู้ดส์",     u"อินเตอร์เนชั่นแนล", u"ส่งออก",      u"สินค้าเกษตร",
                                      u"แปรรูป",   u"จำกัด",         u"เลขที่",          u"ถนนเจริญกรุง", u"แขวงบางรัก",
                                      u"เขตสาทร", u"กรุงเทพมหานคร", u"อาคารสำนักงาน",  u"ชั้นที่",        u"ผู้รับมอบอำนาจ"};
// Thai with marks stacked over and under the letters (tone marks over upper vowels, lower
// vowels), and names the dictionary does not hold.
const char16_t* const kStackedWords[] = {u"บุญญฤทธิ์", u"ปั้นกุ้ง",    u"ญี่ปุ่น",    u"ฎีกาฐิติ", u"น้ำผึ้ง", u"ปู่ย่า",  u"ฤๅษี",
                                         u"ศักดิ์สิทธิ์", u"เครื่องดื่ม", u"ผลิตภัณฑ์", u"จุ๊บจิ๊บ",  u"สั่งซื้อ", u"กิ๊ฟช็อป"};
const char* const kLatinWords[] = {"LANNA",     "FOODS",    "INTERNATIONAL", "EXPORT", "TRADING", "COMPANY",
                                   "LIMITED",   "DRIED",    "MANGO",         "SLICES", "GRADE",   "PREMIUM",
                                   "CHIANGMAI", "THAILAND", "CARTONS",       "NO.",    "MADE",    "IN"};
}  // namespace

QString LongText(int length, bool thai, int seed)
{
    return LongText(length, thai ? Script::Thai : Script::Latin, seed);
}

QString LongText(int length, Script script, int seed)
{
    QString s;
    for (int i = seed; s.size() < length; ++i) {
        if (!s.isEmpty())
            s += QLatin1Char(' ');
        const QString thai = QString::fromUtf16(kThaiWords[i % std::size(kThaiWords)]);
        const QString stacked = QString::fromUtf16(kStackedWords[i % std::size(kStackedWords)]);
        const QString latin = QString::fromLatin1(kLatinWords[i % std::size(kLatinWords)]);
        switch (script) {
        case Script::Latin: s += latin; break;
        case Script::Thai: s += thai; break;
        case Script::Stacked: s += stacked; break;
        case Script::Mixed: s += i % 2 ? stacked : latin; break;
        }
    }
    // not ending in a lone mark's letter cut from it
    qsizetype n = std::min<qsizetype>(length, s.size());
    while (n > 0 && n < s.size() && s.at(n).category() == QChar::Mark_NonSpacing)
        --n;
    return s.left(n).trimmed();
}

void LengthenDeclarations() { LengthenDeclarations(Script::Latin); }

void LengthenDeclarations(Script script)
{
    struct Column {
        const char* table;
        const char* column;
        int length;
        bool thai;
    };
    // Names, addresses, permits, ports, vessel and voyage, marks, brands, goods descriptions,
    // remarks and references: each as long as its place on the forms may have to hold, the
    // descriptive texts whose places fit them as long as the database holds (255; the air
    // slip's port of discharge is not there yet); the
    // references the demo leaves empty (product id, formula, certificate, order number) too.
    const Column texts[] = {
        {"hdec", "thaidescr", 255, true},      {"hdec", "engdescr", 255, false},
        {"hdec", "addrl1", 255, true},         {"hdec", "addrl2", 255, true},
        {"hdec", "addrl3", 255, false},        {"hdec", "city", 255, true},
        {"hdec", "broker_name", 255, true},    {"hdec", "ccardname", 255, true},
        {"hdec", "permit1_c", 255, true},      {"hdec", "permit2_c", 255, true},
        {"hdec", "ves_name", 35, false},       {"hdec", "cscardname", 255, true},
        {"hdec", "cscardposition", 255, true}, {"hdec", "DISCHARGEPORT", 80, false},
        {"ddec", "mark1", 255, false},         {"ddec", "mark2", 255, false},
        {"ddec", "mark3", 255, false},         {"ddec", "mark4", 255, false},
        {"ddec", "mark5", 255, false},         {"ddec", "mark6", 255, false},
        {"ddec", "brand", 255, false},         {"inv_hdr", "deli_port", 255, false},
        {"permit", "permitno", 35, false},     {"permit", "permitissue", 255, true},
        {"hdec", "prefix_th", 30, true},       {"hdec", "voy", 12, false},
        {"ddec", "gdes1", 255, false},         {"ddec", "gdes2", 255, false},
        {"ddec", "gdes3", 255, false},         {"ddec", "gdes4", 255, false},
        {"ddec", "thdes1", 255, true},         {"ddec", "thdes2", 255, true},
        {"ddec", "thdes3", 255, true},         {"ddec", "thdes4", 255, true},
        {"inv_det", "remark", 255, false},     {"inv_det", "product_id", 35, false},
        {"inv_det", "formula_boi", 35, false}, {"inv_det", "pono_det", 35, false},
        {"inv_det", "cert_expno", 35, false},  {"inv_hdr", "vesname1", 35, false},
        {"inv_det", "des1", 255, false},       {"inv_det", "des2", 255, false},
        {"inv_det", "des3", 255, false},       {"inv_det", "thdes1", 255, true},
        {"inv_det", "thdes2", 255, true},      {"inv_det", "thdes3", 255, true},
        {"inv_hdr", "mawb", 35, false},        {"inv_hdr", "mawb1", 35, false},
        {"inv_hdr", "fbl_n", 35, false},       {"hdec", "ves_name1", 35, false},
    };
    // The lines the pages print under or beside the demo's values, filled in every declaration
    // although the demo leaves them empty: the third address line, the shipping marks, the
    // goods descriptions' further lines, the permits, the port of discharge and the references.
    const QStringList everyRow{
        QStringLiteral("addrl3"),    QStringLiteral("mark1"),      QStringLiteral("mark4"),
        QStringLiteral("mark5"),     QStringLiteral("mark6"),      QStringLiteral("gdes3"),
        QStringLiteral("gdes4"),     QStringLiteral("thdes2"),     QStringLiteral("thdes3"),
        QStringLiteral("thdes4"),    QStringLiteral("product_id"), QStringLiteral("formula_boi"),
        QStringLiteral("pono_det"),  QStringLiteral("cert_expno"), QStringLiteral("DISCHARGEPORT"),
        QStringLiteral("permit1_c"), QStringLiteral("permit2_c"),  QStringLiteral("des1"),
        QStringLiteral("des2"),      QStringLiteral("des3"),       QStringLiteral("thdes1"),
    };
    // Air waybill numbers are letters and digits in every script (what a barcode carries).
    const QStringList latinOnly{QStringLiteral("mawb"), QStringLiteral("mawb1"), QStringLiteral("fbl_n")};
    auto scriptOf = [&](bool thai, const char* column = "") {
        if (script == Script::Latin || latinOnly.contains(QString::fromLatin1(column)))
            return thai ? Script::Thai : Script::Latin;
        return script;
    };
    // A reference the rows join on keeps what tells it from the others: as long as its column
    // gives room, in every table that holds it.
    {
        platform::Connection& db = *core::state().mConnExport;
        const QString pad = QStringLiteral("~/LONG-INVOICE-REFERENCE-0123456789-ABCDEFGHIJ");
        for (const char* table : {"inv_det", "invoice", "permit"})
            db.Execute(QStringLiteral("update %1 set invno=substr(invno || ?, 1, 35) where coalesce(invno,'')<>''")
                           .arg(QString::fromLatin1(table)),
                       {pad});
    }
    // The reference names the forms print: ports, package units and countries (the longest
    // country names reach 52 characters).
    const Column refTexts[] = {
        {"rfars", "ar_name", 100, true},   {"rfipc", "port_name", 80, false}, {"rfpkg", "G_UNITN", 40, false},
        {"rfpkg", "G_UNITN_S", 40, false}, {"rficc", "coun_name", 63, false},
    };
    // The vessels of the goods database's transport documents (the back page's rows).
    const Column goodsTexts[] = {
        {"cont_hdr", "vessel", 80, false},
        {"cont_hdr", "voy", 10, false},
    };
    // Amounts, weights, quantities and packages.
    const std::pair<const char*, const char*> amounts[] = {
        {"hdec", "GROSSWGT"},    {"hdec", "grosswgt1"},  {"hdec", "fob_vf"},       {"hdec", "fob_vb"},
        {"hdec", "total_tax"},   {"hdec", "deposit"},    {"hdec", "PayFee1Amnt"},  {"ddec", "invqty"},
        {"ddec", "INVQTY1"},     {"ddec", "qty"},        {"ddec", "QTY1"},         {"ddec", "Weight"},
        {"ddec", "Weight1"},     {"ddec", "num_pack"},   {"ddec", "num_pack1"},    {"ddec", "fob_vf"},
        {"ddec", "fob_vb"},      {"ddec", "fob_vf1"},    {"ddec", "fob_vb1"},      {"ddec", "fob_assess_b"},
        {"ddec", "duty_amtp"},   {"inv_hdr", "totpack"}, {"inv_hdr", "TOTPACK1"},  {"inv_hdr", "TOTNETW"},
        {"inv_hdr", "totnetw1"}, {"inv_hdr", "frich"},   {"inv_hdr", "forch"},     {"inv_hdr", "insch"},
        {"inv_det", "amtf"},     {"inv_det", "amtf1"},   {"inv_det", "gross_wgt"}, {"inv_det", "frif"},
        {"inv_det", "frib"},     {"inv_det", "insf"},    {"inv_det", "insb"},      {"inv_det", "forf"},
        {"inv_det", "forb"},
    };
    platform::Connection& db = *core::state().mConnExport;
    platform::Connection& ref = *core::state().mConnRef;
    int seed = 0;
    for (const Column& c : texts)
        db.Execute(QStringLiteral("update %1 set %2=?").arg(QString::fromLatin1(c.table), QString::fromLatin1(c.column))
                       + (everyRow.contains(QString::fromLatin1(c.column))
                              ? QString()
                              : QStringLiteral(" where coalesce(%1,'')<>''").arg(QString::fromLatin1(c.column))),
                   {LongText(c.length, scriptOf(c.thai, c.column), seed++)});
    for (const Column& c : refTexts)
        ref.Execute(QStringLiteral("update %1 set %2=? where coalesce(%2,'')<>''")
                        .arg(QString::fromLatin1(c.table), QString::fromLatin1(c.column)),
                    {LongText(c.length, scriptOf(c.thai), seed++)});
    if (core::state().mConnGoods)
        for (const Column& c : goodsTexts)
            core::state().mConnGoods->Execute(QStringLiteral("update %1 set %2=? where coalesce(%2,'')<>''")
                                                  .arg(QString::fromLatin1(c.table), QString::fromLatin1(c.column)),
                                              {LongText(c.length, scriptOf(c.thai), seed++)});
    for (const auto& [table, column] : amounts)
        db.Execute(QStringLiteral("update %1 set %2=%2*1000 where %2 is not null")
                       .arg(QString::fromLatin1(table), QString::fromLatin1(column)));
}

namespace {

// The items of the long declaration, and of the longest a declaration holds.
constexpr int kLongItems = 150;
constexpr int kMostItems = 999;

// The road's long declaration: more invoices than page 1 lists (the memo page after the
// continuation pages), an invoice memo of 30 lines (the back page's memo sheet) and `items`
// items: its twelve again and again (item numbers of three digits, thirty continuation pages
// for 150).
void LongDeclaration(int items)
{
    QStringList memo;
    for (int i = 1; i <= 30; ++i)
        memo << QStringLiteral(u"โอนสิทธิ BOI ตามบัตรส่งเสริมการลงทุนเลขที่ 1234(2)/2566 รายการที่ %1").arg(i);
    // lines wider than the memo's frame: words, and a reference without a blank in it
    memo << LongText(255, Script::Mixed, 3) << LongText(255, false, 5)
         << QStringLiteral("BOI-") + QString(120, QLatin1Char('7'));
    LengthenDeclaration(*core::state().mConnExport, QStringLiteral("EX26120012"), 120, memo);
    platform::Connection& db = *core::state().mConnExport;
    platform::Transaction tx(db);
    for (const char* table : {"ddec", "inv_det"}) {
        const QString key = QString::fromLatin1(std::strcmp(table, "ddec") == 0 ? "item" : "decl");
        db.Execute(QStringLiteral("create temp table copied as select * from %1 where refno='EX26120012' and %2<=12")
                       .arg(QString::fromLatin1(table), key));
        for (int copy = 1; copy * 12 < items; ++copy) {
            db.Execute(QStringLiteral("update copied set %1=%1+12").arg(key));
            db.Execute(
                QStringLiteral("insert into %1 select * from copied where %2<=?").arg(QString::fromLatin1(table), key),
                {items});
        }
        db.Execute(QStringLiteral("drop table copied"));
    }
    tx.Commit();
}

QVector<ComposedDocument> DeclarationsOf(DocumentTableEnv& env, std::initializer_list<const char*> refnos)
{
    QVector<ComposedDocument> out;
    for (const char* refno : refnos) {
        platform::PageDocument doc;
        const decprint::DeclarationPdfResult r =
            decprint::SaveDeclarationPdf(QString::fromLatin1(refno), env.file(QStringLiteral("pdf")), QString(), &doc);
        EXPECT_TRUE(r.ok) << refno << ": " << r.messages.join(u'\n').toStdString();
        out.push_back({QStringLiteral("declaration-%1").arg(QString::fromLatin1(refno)), doc, r.warnings});
    }
    return out;
}

QVector<ComposedDocument> Declarations(DocumentTableEnv& env)
{
    return DeclarationsOf(env, {"EX26120001", "EX26120002", "EX26120003", "EX26120012"});
}

// The declaration of 999 items alone.
QVector<ComposedDocument> MostItems(DocumentTableEnv& env) { return DeclarationsOf(env, {"EX26120012"}); }

// The demo's first declaration with its permits listed under the row's caption (print option
// 2): six ordinary permits.
void SixPermits()
{
    platform::SaveSetting(QStringLiteral("VIZADAROD"), QStringLiteral("DECL"), QStringLiteral("PRINTPERMITCONTROL"),
                          QStringLiteral("2"));
    platform::Connection& db = *core::state().mConnExport;
    db.Execute(QStringLiteral("delete from permit where refno='EX26120001'"));
    for (int i = 1; i <= 6; ++i)
        db.Execute(QStringLiteral("insert into permit (refno, invno, item, permitno, permitissue, permitdate) "
                                  "select refno, invno, item, ?, ?, '2026-12-04' from inv_det where refno='EX26120001' "
                                  "and item=1"),
                   {QStringLiteral("LF-2612/%1").arg(100 + i), QStringLiteral(u"กรมการค้าต่างประเทศ")});
}

QVector<ComposedDocument> PermitDeclarations(DocumentTableEnv& env)
{
    platform::PageDocument doc;
    const decprint::DeclarationPdfResult r =
        decprint::SaveDeclarationPdf(QStringLiteral("EX26120001"), env.file(QStringLiteral("pdf")), QString(), &doc);
    EXPECT_TRUE(r.ok) << r.messages.join(u'\n').toStdString();
    return {{QStringLiteral("declaration-permits-EX26120001"), doc, r.warnings}};
}

// The demo's declarations with the print option "พิมพ์ Bar Code": the declaration number's
// barcode at the top right of page 1, the number under it.
void BarcodeOption()
{
    platform::SaveSetting(QStringLiteral("VIZADAROD"), QStringLiteral("DECL"), QStringLiteral("PRINTBARCODE"),
                          QStringLiteral("1"));
}

QVector<ComposedDocument> BarcodeDeclarations(DocumentTableEnv& env)
{
    QVector<ComposedDocument> out = DeclarationsOf(env, {"EX26120001", "EX26120002", "EX26120003"});
    for (ComposedDocument& d : out) {
        d.name.replace(QStringLiteral("declaration-"), QStringLiteral("declaration-barcode-"));
        int codes = 0;
        for (const platform::PageOp& op : platform::OpsOf(d.doc.pages.value(0)))
            if (const auto* p = std::get_if<platform::PictureOp>(&op))
                codes += p->picture.codeKind() == QStringLiteral("Code128") ? 1 : 0;
        EXPECT_EQ(codes, 1) << d.name.toStdString() << ": the barcode on page 1";
    }
    return out;
}

// The demo's declaration of twelve items (page 1 and two continuation pages) with `rates`
// exchange rates, one currency at two rates among them (its invoice lines take them in turn), and
// a foreign FOB of eleven digits on every item ("USD 16,800,000,000.00", usual in the currencies
// of small units).
struct Rate {
    const char* currency;
    double rate;
};
const Rate kRates[] = {{"USD", 33.8125},  {"USD", 34.1575},  {"JPY", 0.23451}, {"KRW", 0.02612},
                       {"IDR", 0.002171}, {"VND", 0.001389}, {"EUR", 36.9125}, {"GBP", 43.2275},
                       {"CNY", 4.7125},   {"SGD", 25.6375},  {"MYR", 7.5825},  {"HKD", 4.3475}};

void RatesAndLargeFob(int rates)
{
    platform::Connection& db = *core::state().mConnExport;
    const QString ref = QStringLiteral("EX26120012");
    for (int i = 0; i < rates; ++i)
        db.Execute(QStringLiteral("update inv_det set invcurr=?, invexch=? where refno=? and (decl-1)%?=?"),
                   {QString::fromLatin1(kRates[i].currency), kRates[i].rate, ref, rates, i});
    // the charges and the invoices in the first currency: no further rates
    db.Execute(QStringLiteral("update inv_hdr set fricurr='USD', inscurr='USD' where refno=?"), {ref});
    db.Execute(QStringLiteral("update invoice set invcurr='USD', fricurr='USD', inscurr='USD' where refno=?"), {ref});
    db.Execute(QStringLiteral("update ddec set curr_code='USD', fob_vf=16800000000, fob_vb=16800000000*33.8125, "
                              "fob_vf1=null, fob_vb1=null where refno=?"),
               {ref});
}

// The least number of rates printed whole on page 1 and on a continuation page, by their number
// and the layout: all of them where they fit the room at the least size, else as many as do.
struct WholeRates {
    int rates;
    TableLayout layout;
    int first;
    int continuation;
};
// The continuation pages' boxes hold four of the longer lines ("1 USD=33.8125 THB") at the least
// size (the customs sheet's shorter "1 USD 33.8125" eight); the pre-printed page 1 eight.
const WholeRates kWholeRates[] = {
    {3, TableLayout::A4, 3, 3},   {3, TableLayout::PrePrinted, 3, 3},  {3, TableLayout::Customs, 3, 3},
    {4, TableLayout::A4, 4, 4},   {4, TableLayout::PrePrinted, 4, 4},  {4, TableLayout::Customs, 4, 4},
    {5, TableLayout::A4, 5, 4},   {5, TableLayout::PrePrinted, 5, 4},  {5, TableLayout::Customs, 5, 5},
    {6, TableLayout::A4, 6, 4},   {6, TableLayout::PrePrinted, 6, 4},  {6, TableLayout::Customs, 6, 6},
    {8, TableLayout::A4, 8, 4},   {8, TableLayout::PrePrinted, 8, 4},  {8, TableLayout::Customs, 8, 8},
    {12, TableLayout::A4, 12, 4}, {12, TableLayout::PrePrinted, 8, 4}, {12, TableLayout::Customs, 12, 8},
};

QVector<ComposedDocument> RateDeclarations(DocumentTableEnv& env, int rates, TableLayout layout)
{
    QVector<ComposedDocument> out = DeclarationsOf(env, {"EX26120012"});
    const WholeRates* least = std::find_if(std::begin(kWholeRates), std::end(kWholeRates),
                                           [&](const WholeRates& r) { return r.rates == rates && r.layout == layout; });
    EXPECT_NE(least, std::end(kWholeRates));
    static const QRegularExpression rateLine(QStringLiteral("^\\d+ ([A-Z]{3})[ =]"));
    for (ComposedDocument& d : out) {
        d.name += QStringLiteral("-%1-rates").arg(rates);
        // On every page that lists them: the rates at one size, cut only at the least size; as
        // many whole as the room holds at that size; each not printed whole named in the
        // warnings by its page and its own line (its currency and rate).
        for (int page = 1; page <= 3 && page <= d.doc.pageCount(); ++page) {
            SCOPED_TRACE(testing::Message() << "page " << page << ", " << rates << " rates");
            int whole = 0;
            QSet<double> sizes;
            QMap<QString, int> wholeOf;
            for (const PageText& t : PageTexts(d.doc, page)) {
                const QRegularExpressionMatch m = rateLine.match(t.text);
                if (!m.hasMatch())
                    continue;
                sizes << t.size;
                if (!t.text.contains(QChar(0x2026))) {
                    ++whole;
                    ++wholeOf[m.captured(1)];
                }
            }
            EXPECT_EQ(sizes.size(), 1) << "the sizes of the rate lines: " << sizes.size();
            if (whole < rates && !sizes.isEmpty()) {
                EXPECT_EQ(*sizes.begin(), decprint::kFitFloorPt) << "cut above the least size";
            }
            if (least != std::end(kWholeRates)) {
                EXPECT_GE(whole, page == 1 ? least->first : least->continuation)
                    << d.warnings.join(u'\n').toStdString();
            }
            const QString named = decprint::PageName(page) + QStringLiteral(u" ช่อง \"อัตราแลกเปลี่ยน ");
            QMap<QString, int> ratesOf;
            for (int i = 0; i < rates; ++i)
                ++ratesOf[QString::fromLatin1(kRates[i].currency)];
            for (auto r = ratesOf.cbegin(); r != ratesOf.cend(); ++r) {
                const QString& currency = r.key();
                const qsizetype warned = std::count_if(d.warnings.begin(), d.warnings.end(), [&](const QString& w) {
                    return w.contains(named)
                           && (w.contains(QLatin1Char(' ') + currency + QLatin1Char('='))
                               || w.contains(QLatin1Char(' ') + currency + QLatin1Char(' ')));
                });
                EXPECT_GE(wholeOf.value(currency) + warned, r.value())
                    << currency.toStdString() << ": " << wholeOf.value(currency) << " whole, " << warned << " named\n"
                    << d.warnings.join(u'\n').toStdString();
            }
        }
        // The eleven digits of the FOB are printed whole or named as cut.
        bool fob = false;
        for (const PageText& t : PageTexts(d.doc, 1))
            fob =
                fob || (t.text.startsWith(QStringLiteral("USD ")) && t.text.contains(QStringLiteral("16,800,000,000")));
        const bool fobNamed = std::any_of(d.warnings.begin(), d.warnings.end(),
                                          [](const QString& w) { return w.contains(QStringLiteral(u"ราคาของ FOB")); });
        EXPECT_TRUE(fob || fobNamed) << d.warnings.join(u'\n').toStdString();
    }
    return out;
}

// The back pages of the demo's declarations with a vessel and voyage of every width from its
// column's to 13 cm (a character more each time, the width grown by 2 mm at least): in the
// export declaration and in the goods database's transport documents (their container rows).
QVector<ComposedDocument> BackPageVessels(DocumentTableEnv&)
{
    const QString voyage = QStringLiteral("0412W");
    platform::PageCanvas probe;
    probe.setFontName(QStringLiteral("Cordia New"));
    probe.setFontSize(12);
    QVector<ComposedDocument> out;
    double last = 0;
    for (int length = 10; length <= 120; ++length) {
        const QString vessel = LongText(length, false, 3);
        const platform::PageCanvas::Extent e = probe.measureText(vessel + QStringLiteral(" / ") + voyage);
        const double cm = platform::TwipsToCm(e.right - e.left);
        if (cm < 4 || cm > 13.2 || cm - last < 0.2)
            continue;
        last = cm;
        core::state().mConnExport->Execute(QStringLiteral("update hdec set ves_name=?, voy=?"), {vessel, voyage});
        core::state().mConnGoods->Execute(QStringLiteral("update cont_hdr set vessel=?, voy=?"), {vessel, voyage});
        for (const char* refno : {"EX26120001", "EX26120002", "EX26120003"}) {
            decprint::BackPagePrint b;
            b.conn = core::state().mConnExport.get();
            b.opt = decprint::ReadBackPageOptions();
            EXPECT_TRUE(decprint::LoadBackPageDeclaration(b.data, *b.conn, QString::fromLatin1(refno), b.log));
            decprint::LoadBackPageTexts(b.data, *b.conn, b.log);
            decprint::LoadBackPageStatus(b.data, *b.conn);
            platform::PageCanvas canvas;
            canvas.setFontName(QStringLiteral("Cordia New"));
            canvas.setFontSize(12);
            decprint::ComposeBackPages(b, canvas, false);
            EXPECT_TRUE(b.log.issues.isEmpty()) << refno;
            out.push_back({QStringLiteral("back-vessel-%1-%2cm").arg(QString::fromLatin1(refno)).arg(cm, 0, 'f', 1),
                           canvas.document(), b.log.warnings.list()});
        }
    }
    EXPECT_GE(out.size(), 3 * 30);
    return out;
}

// The attachment sheet is printed over the picture of its sheet in every layout.
QVector<ComposedDocument> AttachmentSheet(DocumentTableEnv&)
{
    UsePaperLayout(1);
    QVector<ComposedDocument> out;
    for (const char* refno : {"EX26120001", "EX26120002"}) {
        frmPrintDecEX2 w;
        decprint::DeclarationPrint printWindow;
        printWindow.page.TPage = 1;
        w.Form_Load(&printWindow);
        w.txtRefNo->setText(QString::fromLatin1(refno));
        EXPECT_TRUE(w.Form_Activate()) << refno;
        const int pages = std::max<int>(1, w.sheet.TPage);
        for (int p = 1; p <= pages; ++p) {
            w.GoToPage(p);
            QStringList issues;
            for (const decprint::ComposeIssue& i : w.sheet.issues)
                issues << i.section + QStringLiteral(": ") + i.message;
            EXPECT_TRUE(issues.isEmpty()) << issues.join(u'\n').toStdString();
            out.push_back({QStringLiteral("attachment-sheet-%1-p%2").arg(QString::fromLatin1(refno)).arg(p),
                           w.vp.document(), w.CompositionWarnings()});
        }
        w.close();
    }
    return out;
}

QVector<ComposedDocument> AirSlips(DocumentTableEnv&)
{
    platform::PageCanvas canvas;
    decprint::AirSlipDocument slip(canvas);
    slip.mQuery = decprint::AirSelection{u"EX26120003"_qs, {}, {}, {}, {}, {}}.Filter();
    EXPECT_TRUE(slip.DoDocument());
    return {{QStringLiteral("air-slip"), canvas.document(), slip.place.cuts}};
}

QVector<ComposedDocument> AirRequests(DocumentTableEnv&)
{
    platform::PageCanvas canvas;
    decprint::AirRequestDocument request(canvas);
    request.mQuery = decprint::AirFilter::ForRefNo(QStringLiteral("EX26120003"));
    EXPECT_TRUE(request.DoDocument());
    return {{QStringLiteral("air-request"), canvas.document(), request.place.cuts}};
}

QVector<ComposedDocument> EPayment(DocumentTableEnv&)
{
    QVector<ComposedDocument> out;
    for (const char* refno : {"EX26120001", "EX26120003"}) {
        platform::PageCanvas payment;
        decprint::EBillForm form(payment);
        form.mRefno = QString::fromLatin1(refno);
        if (!form.Load())
            continue;
        form.DoDocument();
        out.push_back({QStringLiteral("e-payment-%1").arg(QString::fromLatin1(refno)), payment.document(), form.cuts});
    }
    EXPECT_FALSE(out.isEmpty());
    return out;
}

const QVector<TableLayout> kDeclarationLayouts{TableLayout::A4, TableLayout::PrePrinted, TableLayout::Customs};

// The declaration with `rates` exchange rates in one layout, its long values in `script`.
DocumentRow RateRow(const char* name, int rates, TableLayout layout, Script script = Script::Latin)
{
    return {name,
            {layout},
            [rates] { RatesAndLargeFob(rates); },
            [script] { LengthenDeclarations(script); },
            false,
            [rates, layout](DocumentTableEnv& env) { return RateDeclarations(env, rates, layout); }};
}

const DocumentRows kRows{
    {"declaration", kDeclarationLayouts, [] { LongDeclaration(kLongItems); }, [] { LengthenDeclarations(); }, false,
     Declarations},
    {"declaration-thai", kDeclarationLayouts, [] { LongDeclaration(kLongItems); },
     [] { LengthenDeclarations(Script::Stacked); }, false, Declarations},
    {"declaration-mixed", kDeclarationLayouts, [] { LongDeclaration(kLongItems); },
     [] { LengthenDeclarations(Script::Mixed); }, false, Declarations},
    {"declaration-999-items",
     kDeclarationLayouts,
     [] { LongDeclaration(kMostItems); },
     [] { LengthenDeclarations(); },
     false,
     MostItems,
     {},
     2},
    {"declaration-permits", kDeclarationLayouts, SixPermits, [] { LengthenDeclarations(); }, false, PermitDeclarations},
    {"declaration-barcode", kDeclarationLayouts, BarcodeOption, [] { LengthenDeclarations(); }, false,
     BarcodeDeclarations},
    RateRow("declaration-3-rates", 3, TableLayout::A4),
    RateRow("declaration-3-rates", 3, TableLayout::PrePrinted),
    RateRow("declaration-3-rates", 3, TableLayout::Customs),
    RateRow("declaration-4-rates", 4, TableLayout::A4),
    RateRow("declaration-4-rates", 4, TableLayout::PrePrinted),
    RateRow("declaration-4-rates", 4, TableLayout::Customs),
    RateRow("declaration-5-rates", 5, TableLayout::A4, Script::Stacked),
    RateRow("declaration-5-rates", 5, TableLayout::PrePrinted, Script::Stacked),
    RateRow("declaration-5-rates", 5, TableLayout::Customs, Script::Stacked),
    RateRow("declaration-6-rates", 6, TableLayout::A4),
    RateRow("declaration-6-rates", 6, TableLayout::PrePrinted),
    RateRow("declaration-6-rates", 6, TableLayout::Customs),
    RateRow("declaration-8-rates", 8, TableLayout::A4, Script::Mixed),
    RateRow("declaration-8-rates", 8, TableLayout::PrePrinted, Script::Mixed),
    RateRow("declaration-8-rates", 8, TableLayout::Customs, Script::Mixed),
    RateRow("declaration-12-rates", 12, TableLayout::A4),
    RateRow("declaration-12-rates", 12, TableLayout::PrePrinted),
    RateRow("declaration-12-rates", 12, TableLayout::Customs),
    {"back-page-vessel", {TableLayout::Own}, nullptr, [] { LengthenDeclarations(); }, false, BackPageVessels},
    {"attachment-sheet", {TableLayout::Own}, nullptr, [] { LengthenDeclarations(); }, true, AttachmentSheet},
    {"attachment-sheet-thai",
     {TableLayout::Own},
     nullptr,
     [] { LengthenDeclarations(Script::Stacked); },
     true,
     AttachmentSheet},
    {"air-slip", {TableLayout::Own}, nullptr, [] { LengthenDeclarations(); }, false, AirSlips},
    {"air-request", {TableLayout::Own}, nullptr, [] { LengthenDeclarations(); }, false, AirRequests},
    {"e-payment", {TableLayout::Own}, nullptr, [] { LengthenDeclarations(); }, false, EPayment},
    {"e-payment-thai", {TableLayout::Own}, nullptr, [] { LengthenDeclarations(Script::Stacked); }, false, EPayment},
};

}  // namespace
}  // namespace testing_support
