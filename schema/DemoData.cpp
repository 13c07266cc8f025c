/*
 * Builds a demo installation in a folder: four SQLite databases with matching sample rows, the
 * exchange folders and the mirkav.ini settings file. CreateDemoFolder drives it: it creates the
 * databases, has fill run one filler per database inside a transaction, and writes the settings
 * last. The functions companies and declarations feed both the export and the own database, which
 * keeps customers, amounts and dates in agreement, while the goods rows repeat the same numbers as
 * literals. An error while filling makes CreateDemoFolder delete the databases and pass the error
 * on.
 */
#include "schema/DemoData.h"

#include "platform/Clock.h"
#include "platform/Codec874.h"
#include "platform/Db.h"
#include "platform/Error.h"
#include "schema/DemoRefSite.h"
#include "schema/EmbeddedSchema.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QVector>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace DemoData {
namespace {

constexpr long kFileAlreadyExists = 58;
constexpr long kBadFileName = 52;

// An invalid QVariant stands for a column without a value, such as the voyage of EX26120003 or the
// broker tax number of the short declaration.
const QVariant Null;

// The demo's dates lie around the day it is created: its declarations left a few days ago, so the
// export-declaration picker lists them by default whenever the demo is made.
QDate daysFromToday(int days) { return platform::Clock::today().addDays(days); }

// Rounds to two decimals, halves away from zero. Line amounts are rounded before they are added,
// so totals agree with the stored lines.
double money(double v) { return std::round(v * 100.0) / 100.0; }
// Rounds to three decimals. This also removes the binary remainder of a share such as 6000/7200,
// so that 7200 times it is stored as 6000.
double weight(double v) { return std::round(v * 1000.0) / 1000.0; }

// insert into <table> (<columns>) values (?, ...), the columns given as one blank-separated text.
void insert(platform::Connection& c, const QString& table, const QString& columns, const QVariantList& values)
{
    // Table and column names become part of the SQL text and must come from code; only the values
    // are bound. Skipping empty parts makes a doubled blank between names harmless.
    const QStringList cols = columns.split(u' ', Qt::SkipEmptyParts);
    // Long column texts are joined from several literals, and a blank forgotten at a seam would
    // fuse two names into one. The count check reports that with the table's name before any SQL
    // runs.
    if (cols.size() != values.size()) {
        const QString text = u"Demo row of %1: %2 columns, %3 values"_s.arg(table).arg(cols.size()).arg(values.size());
        throw platform::Error(platform::err::InvalidProcedureCall, text);
    }
    QStringList marks;
    for (qsizetype i = 0; i < cols.size(); ++i)
        marks.append(u"?"_s);
    c.Execute(u"insert into "_s + table + u" ("_s + cols.join(u", "_s) + u") values ("_s + marks.join(u", "_s) + u")"_s,
              values);
}

// Rows are filled by position, so a new or moved field means changing each entry in companies as
// well.
struct Company {
    QString code, thai, eng, tax;
    int branch;
    QString addr1, addr2, city, zip, tel, fax, level;
};

// One goods line. Quantity, weights, packages and FOB value are totals for the line, not per
// package; fobF is in the declaration's currency, and the converted amount is calculated when the
// rows are written.
struct Item {
    QString tarcl, thdes, gdes, qtyUnit;
    double qty, net;
    int packs;
    double gross, fobF;
    QString brand;
};

// One declaration with its goods lines. The cmcode must equal the code of a Company, and the
// position in items decides the line number, starting at 1.
struct Decl {
    QString refno, decno, cmcode, tranMode, vessel, voy, port, country, curr;
    double exch;
    QString invno;
    QDate decDate, depDate;
    QString pkg, fbl, mawb, m3pl, job;
    QVector<Item> items;
};

// The codes here are repeated as text in the declarations and in the M3PL links of fillExport, so
// renaming a customer means changing all three places.
QVector<Company> companies()
{
    return {
        {u"SIAMRICE"_s, u"สยามข้าวไทย จำกัด"_s, u"SIAM THAI RICE CO., LTD."_s, u"0105548012345"_s, 0,
         u"99/1 ถนนพระราม 3"_s, u"แขวงบางโพงพาง เขตยานนาวา"_s, u"กรุงเทพมหานคร"_s, u"10120"_s, u"02-294-1234"_s,
         u"02-294-1235"_s, u"N"_s},
        {u"LANNAFOOD"_s, u"ล้านนาฟู้ดส์ จำกัด"_s, u"LANNA FOODS CO., LTD."_s, u"0505551004321"_s, 0,
         u"88 หมู่ 4 ถนนเชียงใหม่-ลำปาง"_s, u"ตำบลท่าศาลา อำเภอเมืองเชียงใหม่"_s, u"เชียงใหม่"_s, u"50000"_s, u"053-240-555"_s,
         u"053-240-556"_s, u"N"_s},
        {u"ANDAMANRUBBER"_s, u"อันดามันยางพารา จำกัด (มหาชน)"_s, u"ANDAMAN RUBBER PUBLIC CO., LTD."_s, u"0107557000789"_s,
         1, u"12 ถนนกาญจนวนิช"_s, u"ตำบลคอหงส์ อำเภอหาดใหญ่"_s, u"สงขลา"_s, u"90110"_s, u"074-212-300"_s, u"074-212-301"_s,
         u"G"_s},
    };
}

// The list is built anew at each call, with dates counted from the day of that call. Order
// matters: fillOwn takes the second entry for its short declaration and expects three goods lines
// in it. Reference and declaration numbers of the first two also appear as literals in fillGoods.
QVector<Decl> declarations()
{
    return {
        {u"EX26120001"_s,
         u"A2801691200011"_s,
         u"SIAMRICE"_s,
         u"1"_s,
         u"SIAM STAR"_s,
         u"2612E"_s,
         u"2801"_s,
         u"JP"_s,
         u"USD"_s,
         33.825,
         u"SR-2612/001"_s,
         daysFromToday(-9),
         daysFromToday(-4),
         u"BG"_s,
         u"LCBTYO2612001"_s,
         QString(),
         u"TLOG01"_s,
         u"J2612-001"_s,
         {{u"10063099"_s, u"ข้าวหอมมะลิไทย 100% ชั้นดี"_s, u"THAI HOM MALI RICE 100% PREMIUM GRADE"_s, u"KGM"_s, 20000,
           20000, 400, 20160, 19000, u"GOLDEN SIAM"_s},
          {u"10064090"_s, u"ปลายข้าวหอมมะลิ เอวันเลิศ"_s, u"THAI HOM MALI BROKEN RICE A1 SUPER"_s, u"KGM"_s, 10000, 10000,
           200, 10080, 6200, u"GOLDEN SIAM"_s}}},
        {u"EX26120002"_s,
         u"A2801691200012"_s,
         u"LANNAFOOD"_s,
         u"1"_s,
         u"ANDAMAN PEARL"_s,
         u"0412W"_s,
         u"2801"_s,
         u"US"_s,
         u"USD"_s,
         33.825,
         u"LF-2612/015"_s,
         daysFromToday(-8),
         daysFromToday(-3),
         u"CT"_s,
         u"LCBLAX2612007"_s,
         QString(),
         u"TLOG01"_s,
         u"J2612-002"_s,
         {{u"20082010"_s, u"สับปะรดในน้ำเชื่อมบรรจุกระป๋อง"_s, u"CANNED PINEAPPLE SLICES IN SYRUP 20 OZ"_s, u"KGM"_s, 14400,
           14400, 1200, 15600, 16800, u"LANNA GOLD"_s},
          {u"20089990"_s, u"ลำไยในน้ำเชื่อมบรรจุกระป๋อง"_s, u"CANNED LONGAN IN SYRUP 20 OZ"_s, u"KGM"_s, 7200, 7200, 600,
           7800, 10200, u"LANNA GOLD"_s},
          {u"08134090"_s, u"มะม่วงอบแห้ง"_s, u"DRIED MANGO 200 G"_s, u"KGM"_s, 1500, 1500, 300, 1800, 9750,
           u"LANNA GOLD"_s}}},
        {u"EX26120003"_s,
         u"A2701691200005"_s,
         u"ANDAMANRUBBER"_s,
         u"4"_s,
         u"TG920"_s,
         QString(),
         u"2701"_s,
         u"DE"_s,
         u"EUR"_s,
         36.912,
         u"AR-2612/088"_s,
         daysFromToday(-5),
         daysFromToday(-2),
         u"CT"_s,
         u"HAWB2612-0031"_s,
         u"217-12345675"_s,
         u"SKYFREIGHT"_s,
         u"J2612-003"_s,
         {{u"40151900"_s, u"ถุงมือยางธรรมชาติสำหรับการตรวจโรค"_s, u"NATURAL RUBBER EXAMINATION GLOVES SIZE M"_s, u"PCE"_s,
           200000, 1000, 200, 1150, 14000, u"ANDAMAN CARE"_s}}},
    };
}

// Gives paths stored in the databases and in the van client's settings the separators of the
// platform, backslashes on Windows.
QString native(const QString& folder, const QString& sub) { return QDir::toNativeSeparators(folder + u'/' + sub); }

// Fills the code tables that the demo declarations draw on: units, packages, ports, currencies and
// countries. A code used in a declaration, such as KGM, BG, 2801 or JP, should have its row here.
void fillReference(platform::Connection& c)
{
    const QDate from(1999, 1, 1), to(2099, 12, 31);
    // Each text is code, singular and plural, parted by single blanks and read by position. A name
    // that itself contains a blank would shift the parts.
    const QStringList units{u"PCE PIECE PIECES"_s, u"KGM KILOGRAM KILOGRAMS"_s, u"TNE TONNE TONNES"_s,
                            u"GRM GRAM GRAMS"_s,   u"CTM CARAT CARATS"_s,       u"LTR LITRE LITRES"_s,
                            u"SET SET SETS"_s,     u"DZN DOZEN DOZENS"_s};
    for (const QString& u : units) {
        const QStringList p = u.split(u' ');
        insert(c, u"rfunt"_s, u"G_UNITC G_UNITN G_UNITN_S STR_DATE FIN_DATE"_s, {p[0], p[1], p[2], from, to});
    }
    const QStringList packages{u"BG BAG BAGS"_s,       u"CT CARTON CARTONS"_s, u"PK PACKAGE PACKAGES"_s,
                               u"PL PALLET PALLETS"_s, u"BX BOX BOXES"_s,      u"DR DRUM DRUMS"_s,
                               u"CS CASE CASES"_s};
    for (const QString& u : packages) {
        const QStringList p = u.split(u' ');
        insert(c, u"rfpkg"_s, u"G_UNITC G_UNITN G_UNITN_S STR_DATE FIN_DATE"_s, {p[0], p[1], p[2], from, to});
    }
    const QList<QPair<QString, QString>> ports{{u"0100"_s, u"ท่าเรือกรุงเทพ"_s},
                                               {u"2801"_s, u"ท่าเรือแหลมฉบัง"_s},
                                               {u"2701"_s, u"ท่าอากาศยานสุวรรณภูมิ"_s},
                                               {u"0300"_s, u"ท่าอากาศยานดอนเมือง"_s},
                                               {u"3200"_s, u"ด่านศุลกากรสะเดา"_s}};
    for (const auto& p : ports)
        insert(c, u"rfars"_s, u"ar_code ar_name"_s, {p.first, p.second});
    const QList<QPair<QString, QString>> provinces{{u"10"_s, u"กรุงเทพมหานคร"_s}, {u"11"_s, u"สมุทรปราการ"_s},
                                                   {u"20"_s, u"ชลบุรี"_s},         {u"21"_s, u"ระยอง"_s},
                                                   {u"50"_s, u"เชียงใหม่"_s},      {u"90"_s, u"สงขลา"_s}};
    for (const auto& p : provinces)
        insert(c, u"rfprovince"_s, u"province descr"_s, {p.first, p.second});
    const QList<QPair<QString, QString>> vessels{{u"SIAM STAR"_s, u"HSB5012"_s},
                                                 {u"ANDAMAN PEARL"_s, u"HSB7031"_s},
                                                 {u"CHAO PHRAYA EXPRESS"_s, u"9V2188"_s},
                                                 {u"GULF HORIZON"_s, u"3FQK7"_s}};
    for (const auto& p : vessels)
        insert(c, u"rfvsl"_s, u"VES_NAME VES_REG"_s, {p.first, p.second});
    const QList<QPair<QString, int>> factors{{u"USD"_s, 1}, {u"EUR"_s, 1}, {u"JPY"_s, 100}, {u"IDR"_s, 1000}};
    for (const auto& f : factors)
        insert(c, u"rfecu"_s, u"curr_code str_date fin_date factor"_s,
               {f.first, daysFromToday(-345), daysFromToday(384), f.second});
    // The USD and EUR rates equal those written into the declarations, 33.825 and 36.912. They are
    // separate literals, so a change has to be made in both places.
    const QList<QPair<QString, double>> rates{
        {u"USD"_s, 33.825}, {u"EUR"_s, 36.912}, {u"JPY"_s, 22.451}, {u"GBP"_s, 43.1025}, {u"CNY"_s, 4.6875}};
    // The rates run from 11 days ago to 19 days ahead, which covers the declaration dates 9, 8 and
    // 5 days back.
    for (const auto& r : rates)
        insert(c, u"rficu"_s, u"curr_code str_date fin_date exch_r"_s,
               {r.first, daysFromToday(-11), daysFromToday(19), r.second});
    const QList<QPair<QString, QString>> countries{{u"JP"_s, u"JAPAN"_s},     {u"US"_s, u"UNITED STATES"_s},
                                                   {u"DE"_s, u"GERMANY"_s},   {u"CN"_s, u"CHINA"_s},
                                                   {u"SG"_s, u"SINGAPORE"_s}, {u"TH"_s, u"THAILAND"_s}};
    for (const auto& p : countries)
        insert(c, u"rficc"_s, u"iso_code coun_name"_s, {p.first, p.second});
    const QStringList foreignPorts{u"JP TYO TOKYO"_s,   u"JP OSA OSAKA"_s,    u"US LAX LOS ANGELES"_s,
                                   u"DE HAM HAMBURG"_s, u"CN SHA SHANGHAI"_s, u"SG SIN SINGAPORE"_s};
    // Cut by position, not at blanks, because port names may contain one: "US LAX LOS ANGELES"
    // gives US, LAX and LOS ANGELES. Country codes must have two letters and port codes three.
    for (const QString& p : foreignPorts)
        insert(c, u"rfipc"_s, u"coun_code iso_port port_name"_s, {p.left(2), p.mid(3, 3), p.mid(7)});
    insert(c, u"rfdct"_s, u"dec_type descrip"_s, {u"0"_s, u"ใบขนสินค้าขาออกทั่วไป"_s});
    insert(c, u"rfdct"_s, u"dec_type descrip"_s, {u"1"_s, u"ใบขนสินค้าขาออกชั่วคราว"_s});
}

// Writes the customers and their logistics partners first, then for each declaration a customs
// header, an invoice header, an invoice and the goods lines. The reference number ties these rows
// together.
void fillExport(platform::Connection& c, const QString& folder)
{
    const QVector<Company> cos = companies();
    for (const Company& k : cos)
        insert(c, u"company"_s,
               u"CMCODE PREFIX_TH THAIDESCR ENGDESCR TAX_ID BRANCH_NO ADDRL1 ADDRL2 CITY ZIPCODE TEL FAX SEQ "
               "CPNY_TYPE CPNY_STAT CPNY_LEVEL CPNY_19BIS EXTRA_NO SENDDECL SENDPDF BACKUPPATH print_product_idx"_s,
               {k.code,  u"บริษัท"_s, k.thai, k.eng, k.tax, k.branch, k.addr1,
                k.addr2, k.city,    k.zip,  k.tel, k.fax, 0,        u"E"_s,
                u"CO"_s, k.level,   0,      0,     0,     0,        native(folder, u"backup"_s),
                0});
    // Every demo customer takes the PDF of its accepted declarations, saved into the demo's "pdf".
    c.Execute(u"update company set SENDPDF=1, PATHPDF=?"_s, {native(folder, u"pdf"_s)});
    const QDate upd = daysFromToday(-11);
    insert(c, u"M3PL"_s, u"M3PL_CODE M3PL_NAME M3PL_TAXID M3PL_BRANCH USERNAME UPDDATE"_s,
           {u"TLOG01"_s, u"บริษัท ไทยโลจิสติกส์ เซอร์วิส จำกัด"_s, u"0105551098765"_s, 0, u"ADMIN"_s, upd});
    insert(c, u"M3PL"_s, u"M3PL_CODE M3PL_NAME M3PL_TAXID M3PL_BRANCH USERNAME UPDDATE"_s,
           {u"SKYFREIGHT"_s, u"บริษัท สกายเฟรท เอ็กซ์เพรส จำกัด"_s, u"0105560054321"_s, 1, u"ADMIN"_s, upd});
    // Customer code and partner code, split at the blank. LANNAFOOD is linked to both partners, so
    // the demo has a customer with more than one.
    const QStringList links{u"SIAMRICE TLOG01"_s, u"LANNAFOOD TLOG01"_s, u"LANNAFOOD SKYFREIGHT"_s,
                            u"ANDAMANRUBBER SKYFREIGHT"_s};
    for (const QString& l : links)
        insert(c, u"M3PL_RELATION"_s, u"cmcode M3PL_CODE UserName upddate"_s,
               {l.section(u' ', 0, 0), l.section(u' ', 1, 1), u"ADMIN"_s, upd});
    // An UPDATE changes only rows that exist, so this relies on consedi having its row before the
    // filler runs.
    c.Execute(u"update consedi set SENDCONTROL=1"_s);
    insert(c, u"username"_s, u"uname p12"_s, {u"ADMIN"_s, 1});
    insert(c, u"dectype"_s, u"dectypecode descr"_s, {u"B"_s, u"COMMERCIAL INVOICE"_s});
    insert(c, u"dectype"_s, u"dectypecode descr"_s, {u"D"_s, u"FACTORY DOCUMENT"_s});

    for (const Decl& d : declarations()) {
        // Points into cos, which stays unchanged for the whole loop, so the pointer remains valid
        // while the rows of this declaration are written.
        const Company* k = nullptr;
        for (const Company& co : cos)
            if (co.code == d.cmcode)
                k = &co;
        // Guards the reads through k below. The exception leaves the transaction uncommitted and
        // makes CreateDemoFolder remove the databases.
        if (!k)
            throw platform::Error(platform::err::SubscriptOutOfRange, u"Demo customer missing: "_s + d.cmcode);
        // Header totals come from the goods lines, so they cannot drift apart. For EX26120001 they
        // are 600 packages, 30000 net, 30240 gross and 25200 USD.
        double gross = 0, net = 0, fobF = 0, fobB = 0;
        int packs = 0;
        for (const Item& it : d.items) {
            gross += it.gross;
            net += it.net;
            packs += it.packs;
            fobF += it.fobF;
            // Adds the converted amounts already rounded per line, as ddec stores them: 19000 and
            // 6200 USD at 33.825 give 642675 and 209715, together 852390.
            fobB += money(it.fobF * d.exch);
        }
        // The status is dated the day after the declaration, the same day as status_date in the
        // row below; a declaration of 9 days ago gets its status 8 days ago.
        const QString statusTime = d.decDate.addDays(1).toString(u"yyyy-MM-dd"_s) + u" 09:12:30"_s;
        // Values follow the column text by position. The count check in insert catches a missing
        // value but not two swapped ones, so add a column and its value at the same place in both
        // lists.
        insert(
            c, u"hdec"_s,
            u"refno dec_no cmcode prefix_th thaidescr engdescr addrl1 addrl2 city zipcode TEL fax cpny_level "
            "comp_tax comp_branc broker_tax broker_brh Cancel decl tran_mode ves_name voy depar_date rele_port load_port pur_co des_co "
            "status_code status_date status_time dec_date eximdate GROSSWGT fob_vf fob_vb CURR_CODE EXCH_R "
            "total_tax deposit duty_amt useshort printshipping ccardid cscardid"_s,
            {d.refno,
             d.decno,
             d.cmcode,
             u"บริษัท"_s,
             k->thai,
             k->eng,
             k->addr1,
             k->addr2,
             k->city,
             k->zip,
             k->tel,
             k->fax,
             k->level,
             k->tax,
             k->branch,
             QString(),
             0,
             0,
             u"0"_s,
             d.tranMode,
             d.vessel,
             d.voy.isEmpty() ? Null : QVariant(d.voy),
             d.depDate,
             d.port,
             d.port,
             d.country,
             d.country,
             u"0409"_s,
             d.decDate.addDays(1),
             statusTime,
             d.decDate,
             d.decDate,
             gross,
             money(fobF),
             money(fobB),
             d.curr,
             d.exch,
             0,
             0,
             0,
             0,
             0,
             u"N/A"_s,
             u"N/A"_s});
        // Carries the same totals as the customs header. Freight, insurance and the charges use
        // the invoice currency, and an empty master air waybill number is stored as Null, as for
        // the first two declarations.
        insert(c, u"inv_hdr"_s,
               u"refno cmcode doctype totpack packu GROWU TOTNETW NETWU rele_port vesname1 M3PL_CODE usesignnet "
               "usebroker usebroker2 gendec deliterm mawb fbl_n jobcode username invexch fricurr friexch inscurr "
               "insexch forinchgcurr packchgcurr landingchgcurr othchgcurr invnoopt AEO_REFNO_OPTION eximdate"_s,
               {d.refno,
                d.cmcode,
                u"B"_s,
                packs,
                d.pkg,
                u"KGM"_s,
                net,
                u"KGM"_s,
                d.port,
                d.vessel,
                d.m3pl,
                0,
                0,
                0,
                u"N"_s,
                u"FOB"_s,
                d.mawb.isEmpty() ? Null : QVariant(d.mawb),
                d.fbl,
                d.job,
                u"ADMIN"_s,
                d.exch,
                d.curr,
                d.exch,
                d.curr,
                d.exch,
                d.curr,
                d.curr,
                d.curr,
                d.curr,
                0,
                0,
                d.decDate});
        // Each declaration has exactly one invoice, and its number is repeated in each inv_det row
        // below.
        insert(c, u"invoice"_s,
               u"refno invno invcurr invexch fricurr friexch inscurr insexch forinchgcurr packchgcurr "
               "landingchgcurr othchgcurr"_s,
               {d.refno, d.invno, d.curr, d.exch, d.curr, d.exch, d.curr, d.exch, d.curr, d.curr, d.curr, d.curr});
        for (int i = 0; i < d.items.size(); ++i) {
            const Item& it = d.items[i];
            // Lines count from 1, while the list counts from 0. The same number goes into ddec and
            // into both decl and item of inv_det, which pairs each declaration line with its
            // invoice line.
            const int item = i + 1;
            // Invoice quantity and declared quantity are the same value here, and Weight takes the
            // net weight; the gross weight of the line goes into inv_det.
            insert(c, u"ddec"_s,
                   u"refno item tar_cl tar_st invqty invqty_u qty qty_u Weight weight_u num_pack unit_pack fob_vf "
                   "fob_vb exch_r curr_code free_c duty_rp duty_amtp mark1 mark2 brand gdes1 thdes1"_s,
                   {d.refno,    item,    it.tarcl, u"000"_s, it.qty, it.qtyUnit, it.qty,
                    it.qtyUnit, it.net,  u"KGM"_s, it.packs, d.pkg,  it.fobF,    money(it.fobF * d.exch),
                    d.exch,     d.curr,  0,        0,        0,      d.cmcode,   u"MADE IN THAILAND"_s,
                    it.brand,   it.gdes, it.thdes});
            // The invoice is dated one day before the declaration. fillOwn uses the same rule for
            // INVDATE, so the short declaration refers to the same invoice date.
            insert(c, u"inv_det"_s, u"refno decl item invno invdate gross_wgt invcurr invexch amtf des1 thdes1 brand"_s,
                   {d.refno, item, item, d.invno, d.decDate.addDays(-1), it.gross, d.curr, d.exch, it.fobF, it.gdes,
                    it.thdes, it.brand});
        }
    }
}

// Writes one container each for the first two declarations; the third has none. Vessel, voyage,
// port and departure day repeat those of the declarations, 4 and 3 days back, and must be changed
// along with them.
void fillGoods(platform::Connection& c)
{
    const QString hdrCols = u"transno goodsno conttype contno contcode TRANTYPE carlicense carprovince CARFLAG "
                            "cartype vessel voy load_port status DEPARDATE"_s;
    insert(c, u"cont_hdr"_s, hdrCols,
           {u"GCL6912000001"_s, u"LCB26120000451"_s, 1, u"SITU1234567"_s, u"22G1"_s, u"1"_s, u"70-1234"_s, u"20"_s,
            u"1"_s, u"รถหัวลากพ่วง"_s, u"SIAM STAR"_s, u"2612E"_s, u"2801"_s, u"A"_s, daysFromToday(-4)});
    insert(c, u"cont_hdr"_s, hdrCols,
           {u"GCL6912000002"_s, u"LCB26120000452"_s, 2, u"TGHU7654321"_s, u"45G1"_s, u"1"_s, u"71-5678"_s, u"11"_s,
            u"1"_s, u"รถบรรทุก 10 ล้อ"_s, u"ANDAMAN PEARL"_s, u"0412W"_s, u"2801"_s, u"A"_s, daysFromToday(-3)});
    // Each row links a container, by its transno, to a declaration, by declaration and reference
    // number. The numbers must match those in declarations, because nothing here looks them up.
    const QString detCols = u"transno decno REFNO EDISTATUS WEIGHT_U"_s;
    insert(c, u"cont_det"_s, detCols, {u"GCL6912000001"_s, u"A2801691200011"_s, u"EX26120001"_s, u"A"_s, u"KGM"_s});
    insert(c, u"cont_det"_s, detCols, {u"GCL6912000002"_s, u"A2801691200012"_s, u"EX26120002"_s, u"A"_s, u"KGM"_s});
}

// Sets up the program's own database: company identity, van profile, the ADMIN user, and one short
// declaration with its lines. The first part consists of updates, which have an effect only where
// the rows already exist.
void fillOwn(platform::Connection& c, const QString& folder)
{
    c.Execute(u"update consedi set TAX_NO=?, BRANCH=0, SUB_NAME=?"_s, {u"0105548012345"_s, u"DEMO"_s});
    // The paths are bound in the order out, in, log, control and name the folders that
    // CreateDemoFolder makes. Of the three profiles, only row 1 has USEVAN set to 1.
    c.Execute(u"update vorna set PROFILE=?, EDI_USERID=?, OUT_PATH=?, IN_PATH=?, LOG_PATH=?, CONTROLPATH=?, "
              "FILE_RES=?, START_DATE=?, END_DATE=?, USEVAN=1, RUNNO=1 where REC_NO=1"_s,
              {u"DEMO"_s, u"DEMOUSER"_s, native(folder, u"van/out"_s), native(folder, u"van/in"_s),
               native(folder, u"van/log"_s), native(folder, u"van/control"_s), u"*.xml"_s, daysFromToday(-345),
               daysFromToday(384)});
    c.Execute(u"update vorna set PROFILE='DMTS', USEVAN=0 where REC_NO=2"_s);
    c.Execute(u"update vorna set PROFILE='DMNB', USEVAN=0 where REC_NO=3"_s);
    c.Execute(u"update username set ulevel='ADMIN', p12=1 where uname='ADMIN'"_s);

    // One short declaration not yet sent: the second export declaration, item 2 shipped short.
    const Decl d = declarations().at(1);
    // Keeps the tax number of the matching customer; without a match it would stay empty, as no
    // error is raised here.
    QString compTax;
    for (const Company& k : companies())
        if (k.code == d.cmcode)
            compTax = k.tax;
    const QString transno = u"DEMO000000001"_s;
    const double shippedShare[] = {1.0, 6000.0 / 7200.0, 1.0};
    double gross = 0, net = 0;
    int packs = 0;
    for (int i = 0; i < d.items.size(); ++i) {
        const Item& it = d.items[i];
        const double s = shippedShare[i];
        const double fobF = money(it.fobF * s);
        insert(c, u"short_det"_s,
               u"TRANSNO DECLINE TARCL TARST QTY QTY_U DECL_QTY DECL_QTYU NUM_PACK UNIT_PACK WEIGHT WEIGHTU FOB_VF "
               "FOB_VB GROSSD_WGT INVNO INVDATE QTY1 FOB1_VF FOB1_VB EXCH WEIGHT1"_s,
               {transno,
                i + 1,
                it.tarcl,
                u"000"_s,
                weight(it.qty * s),
                it.qtyUnit,
                weight(it.qty * s),
                it.qtyUnit,
                std::round(it.packs * s),
                d.pkg,
                weight(it.net * s),
                u"KGM"_s,
                fobF,
                money(fobF * d.exch),
                weight(it.gross * s),
                d.invno,
                d.decDate.addDays(-1),
                it.qty,
                it.fobF,
                money(it.fobF * d.exch),
                d.exch,
                it.net});
        // Adds the rounded line values, so the header matches the stored lines: gross 15600 + 6500
        // + 1800 = 23900, net 14400 + 6000 + 1500 = 21900, and 1200 + 500 + 300 = 2000 packages.
        gross += weight(it.gross * s);
        net += weight(it.net * s);
        packs += int(std::round(it.packs * s));
    }
    // Written after the lines because its totals are known only then. The shared transno joins
    // header and lines.
    insert(c, u"short_hdr"_s,
           u"TRANSNO DECNO CMCODE COMPTAX COMPBRCH BROKERTAX BROKERBRCH CONTTYPE VESSEL VOY CARFLAG TRANTYPE "
           "LOAD_PORT TOTNUMPACK TOTUNITPACK GROSSWGT GROWU TOTNETW TOTNETWUNIT M3PL_CODE STATUS USEMANUAL "
           "USERNAME EDI_USERID DOCTYPE"_s,
           {transno,  d.decno, d.cmcode,   compTax, 0,          Null,          0,     0,        d.vessel,
            d.voy,    u"0"_s,  d.tranMode, d.port,  packs,      d.pkg,         gross, u"KGM"_s, net,
            u"KGM"_s, d.m3pl,  u"N"_s,     0,       u"ADMIN"_s, u"DEMOUSER"_s, u"B"_s});
}

// Takes a plain function pointer, so a lambda passed as filler must not capture anything; the
// folder is handed through as an argument for that reason.
void fill(const QString& file, EmbeddedSchema::Which which, void (*filler)(platform::Connection&, const QString&),
          const QString& folder)
{
    platform::Connection c;
    c.Open(u"Provider=SQLite;Data Source="_s + file);
    // One transaction spans the filler and the demo script, so the commit is reached only when
    // each statement has succeeded.
    platform::Transaction tx(c);
    filler(c, folder);
    // Runs after the filler, so the script's statements find the rows already in place.
    for (const QString& sql : EmbeddedSchema::SplitStatements(EmbeddedSchema::DemoScript(which)))
        c.Execute(sql);
    tx.Commit();
}

}  // namespace

namespace {

// Writes mirkav.ini with the database section, followed by any further lines given in more. These
// come after DATABASECONTAINER, so they need their own section header to leave the [DATABASE]
// section.
void writeSettings(const QString& folder, const QStringList& more)
{
    const QString server = QDir::toNativeSeparators(QDir::cleanPath(QDir(folder).absolutePath()));
    // The file is written in the ANSI encoding, which cannot hold every character. Converting the
    // folder there and back shows whether it survives; if not, it is refused, since the stored
    // path would name a different folder.
    const QByteArray serverAnsi = platform::ToAnsi(server);
    if (platform::FromAnsi(serverAnsi) != server)
        throw platform::Error(kBadFileName, u"Bad file name or number: %1"_s.arg(server));
    const QStringList lines{QString(),
                            u"[DATABASE]"_s,
                            u"SERVERNAME="_s + server,
                            u"FORMAT=SQLITE"_s,
                            u"DATABASEWEXIL="_s + kOwnName,
                            u"DATABASEEXPORT="_s + kExportName,
                            u"DATABASECONTAINER="_s + kGoodsName};
    const QStringList all = lines + more;
    QByteArray bytes;
    for (const QString& l : all)
        bytes += platform::ToAnsi(l) + "\r\n";
    const QString file = folder + u"/mirkav.ini"_s;
    // QSaveFile writes to a temporary file and replaces the real one at commit, so a failed write
    // leaves no half-written settings and keeps a file that was there before.
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw platform::Error(platform::err::PermissionDenied, u"Cannot write %1: %2"_s.arg(file, f.errorString()));
}

}  // namespace

void WriteSettingsFile(const QString& folder) { writeSettings(folder, {}); }

// Copies the given program into van/client, writes its settings beside it and returns the copy's
// path with native separators. CreateDemoFolder stores that path in the van profile.
QString InstallVanClient(const QString& folderIn, const QString& program)
{
    const QString folder = QDir::cleanPath(QDir(folderIn).absolutePath());
    const QString clientFolder = folder + u"/van/client"_s;
    if (!QDir().mkpath(clientFolder))
        throw platform::Error(platform::err::PathNotFound, u"Path not found: %1"_s.arg(clientFolder));
    const QString target = clientFolder + u'/' + QFileInfo(program).fileName();
    // QFile::copy does not overwrite, so an earlier copy has to go first. The result is ignored
    // because usually there is none.
    QFile::remove(target);
    if (!QFile::copy(program, target))
        throw platform::Error(platform::err::FileNotFound, u"Cannot copy %1 to %2"_s.arg(program, target));
    // Adds the owner's execute right to the rights the copy already has, so it can be started even
    // if the source file lacked it.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    // All four paths are given to a single arg call, which replaces the markers in one pass; a
    // path containing something like %2 is therefore left alone. Unlike mirkav.ini, this file is
    // written as UTF-8.
    const QString ini =
        u"OUT_PATH=%1\r\nLOG_PATH=%2\r\nIN_PATH=%3\r\nSENT_PATH=%4\r\nMODE=success\r\nRESPONSE=SDCA\r\n"_s.arg(
            native(folder, u"van/out"_s), native(folder, u"van/log"_s), native(folder, u"van/in"_s),
            native(folder, u"van/sent"_s));
    QSaveFile f(clientFolder + u"/van-client.ini"_s);
    if (!f.open(QIODevice::WriteOnly) || f.write(ini.toUtf8()) < 0 || !f.commit())
        throw platform::Error(platform::err::PermissionDenied, u"Cannot write %1"_s.arg(f.fileName()));
    return QDir::toNativeSeparators(target);
}

// Creates the databases, fills them, makes the folders, installs the client if one is given and
// writes the settings last. An empty vanClientProgram skips the client and leaves SEND_RCV
// untouched.
void CreateDemoFolder(const QString& folderIn, const QString& vanClientProgram)
{
    // Made absolute at once, because the path is stored in databases and settings that are read
    // later, possibly with another working directory.
    const QString folder = QDir::cleanPath(QDir(folderIn).absolutePath());
    const QString ini = folder + u"/mirkav.ini"_s;
    // An existing settings file means the folder is already in use. The check comes before
    // anything is created and outside the try block, so a refusal deletes nothing.
    if (QFileInfo::exists(ini))
        throw platform::Error(kFileAlreadyExists, u"File already exists: %1"_s.arg(ini));
    EmbeddedSchema::CreateAll(folder, kOwnName, kExportName, kGoodsName);
    // The positions matter below: 0 own, 1 export, 2 customs reference, 3 goods. The same list
    // serves the removal after an error.
    const QStringList files{EmbeddedSchema::DatabaseFile(folder, kOwnName),
                            EmbeddedSchema::DatabaseFile(folder, kExportName),
                            EmbeddedSchema::DatabaseFile(folder, EmbeddedSchema::kCustRefName),
                            EmbeddedSchema::DatabaseFile(folder, kGoodsName)};
    try {
        fill(files[0], EmbeddedSchema::Which::Own, fillOwn, folder);
        fill(files[1], EmbeddedSchema::Which::Export, fillExport, folder);
        // The lambda only adapts the signature: fillReference needs no folder, but fill passes one
        // to each filler.
        fill(
            files[2], EmbeddedSchema::Which::CustRef, [](platform::Connection& c, const QString&) { fillReference(c); },
            folder);
        fill(
            files[3], EmbeddedSchema::Which::Goods, [](platform::Connection& c, const QString&) { fillGoods(c); },
            folder);
        // These are the folders whose paths the fillers stored in vorna and company. mkpath also
        // creates the parent van and succeeds for a folder that exists.
        for (const QString& sub : {u"van/out"_s, u"van/in"_s, u"van/log"_s, u"van/control"_s, u"backup"_s, u"pdf"_s}) {
            if (!QDir(folder).mkpath(sub))
                throw platform::Error(platform::err::PathNotFound, u"Path not found: %1"_s.arg(native(folder, sub)));
        }
        DemoRefSite::WriteDemoSite(folder);
        // Comes after the own database is filled, since the update needs row 1 of vorna. It opens
        // a connection of its own, as the one inside fill ended with that call.
        if (!vanClientProgram.isEmpty()) {
            const QString client = InstallVanClient(folder, vanClientProgram);
            platform::Connection c;
            c.Open(u"Provider=SQLite;Data Source=%1"_s.arg(files[0]));
            c.Execute(u"update vorna set SEND_RCV=? where REC_NO=1"_s, {client});
        }
        // The accepted declarations go back to the customers with their PDF (the customer file's
        // tab of these settings shows).
        writeSettings(folder, {QString(), u"[WEXIL]"_s, u"SENDDCLA=Y"_s});
    } catch (...) {
        // The connections opened in the try block are destroyed before this handler runs, so they
        // no longer hold the files. Folders made so far stay behind.
        for (const QString& f : files)
            QFile::remove(f);
        // Passes on the original exception unchanged, so the caller learns the cause and not
        // merely that the demo failed.
        throw;
    }
}

}  // namespace DemoData
