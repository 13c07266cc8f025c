#include "support/ContainerLongValues.h"

#include "core/ProgramState.h"
#include "platform/Db.h"

#include <QStringList>
#include <QVariantList>
#include <utility>

namespace testing_support {

// Value of transno that picks the declaration in short_hdr, short_det and cont_chg. The header's
// extern declaration gives this const external linkage; without it the name would be local to this
// file.
const QString kContainerRef = QStringLiteral("DEMO000000001");

namespace {

// Values of the lengths real declarations carry.
const QString kApplicant = QStringLiteral(
    u"บริษัท ไทยโลจิสติกส์ เซอร์วิส แอนด์ คอนเทนเนอร์ เทอร์มินอล อินเตอร์เนชั่นแนล จำกัด (มหาชน) สำนักงานใหญ่ สาขาแหลมฉบัง");
// The three address lines go into both short_hdr and company, so applicant and exporter share
// them.
const QString kAddr1 =
    QStringLiteral(u"เลขที่ 99/999 หมู่ที่ 12 อาคารศูนย์กระจายสินค้าส่งออกเพื่อการค้าระหว่างประเทศ ชั้น 5 ห้อง 501-505");
const QString kAddr2 = QStringLiteral(u"ถนนสุขุมวิทสายเก่า ซอยนิคมอุตสาหกรรมแหลมฉบัง 3 ตำบลทุ่งสุขลา อำเภอศรีราชา");
const QString kAddr3 = QStringLiteral(u"ใกล้ประตูทางเข้าท่าเรือแหลมฉบังด้านทิศเหนือ ตรงข้ามสถานีบริการน้ำมัน");
const QString kExporterThai =
    QStringLiteral(u"ล้านนาฟู้ดส์ อินเตอร์เนชั่นแนล เทรดดิ้ง แอนด์ โลจิสติกส์ ส่งออกและนำเข้าผลิตภัณฑ์อาหารแปรรูป จำกัด (มหาชน) สำนักงานใหญ่");
const QString kExporterEnglish = QStringLiteral(
    "LANNA FOODS INTERNATIONAL TRADING AND LOGISTICS EXPORT AND IMPORT OF PROCESSED FOOD PRODUCTS PUBLIC COMPANY "
    "LIMITED HEAD OFFICE");
// Written to short_hdr and cont_chg alike, so both tables name the same vessel.
const QString kVessel = QStringLiteral("CHAO PHRAYA EXPRESS OF THE ANDAMAN AND GULF OF SIAM CONTAINER LINES VOYAGE "
                                       "SERVICE");
const QString kPort = QStringLiteral(u"ท่าเรือกรุงเทพ สำนักงานศุลกากรท่าเรือกรุงเทพ ส่วนบริการศุลกากรสินค้าขาออก ท่าเทียบเรือคลองเตย");
const QString kLoadPort =
    QStringLiteral(u"ท่าเรือแหลมฉบัง สำนักงานศุลกากรท่าเรือแหลมฉบัง ส่วนบริการศุลกากรสินค้าขาออก ท่าเทียบเรือ B5");
const QString kDischarge =
    QStringLiteral("LOS ANGELES LONG BEACH SAN PEDRO BAY INTERNATIONAL CONTAINER TERMINAL PIER 400 CALIFORNIA");

// Copies line `from` of the demo's short declaration as line `to` (number, item and invoice
// given); every column copied as it is.
void CopyLine(platform::Connection& own, int from, int to, const QString& invno, const QString& invdate)
{
    // The column list comes from the table itself, so a column added to short_det is copied
    // without a change here.
    QStringList columns = own.Columns(QStringLiteral("short_det"));
    QStringList values;
    // Names are compared in lower case because the table may spell them otherwise. A replaced
    // column selects a placeholder, any other selects itself.
    for (const QString& c : columns) {
        const QString l = c.toLower();
        values << (l == QLatin1String("decline") || l == QLatin1String("item") ? QStringLiteral("?")
                   : l == QLatin1String("invno")                               ? QStringLiteral("?")
                   : l == QLatin1String("invdate")                             ? QStringLiteral("?")
                                                                               : c);
    }
    // Placeholders bind by position, so this walks the same list in the same order as the loop
    // above and tests the same four names. A name added to one loop must be added to the other.
    QVariantList bound;
    for (const QString& c : columns) {
        const QString l = c.toLower();
        if (l == QLatin1String("decline") || l == QLatin1String("item"))
            bound << to;
        else if (l == QLatin1String("invno"))
            bound << invno;
        else if (l == QLatin1String("invdate"))
            bound << invdate;
    }
    // These two come last because the where clause follows the select list. If line `from` does
    // not exist, the select finds nothing and no row is inserted.
    bound << kContainerRef << from;
    own.Execute(QStringLiteral("insert into short_det (%1) select %2 from short_det where transno=? and decline=?")
                    .arg(columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))),
                bound);
}

}  // namespace

// The demo's declaration with values of real length and its amounts a thousand times as large.
void LengthenContainerDocuments()
{
    auto& own = *core::state().mConnOwn;
    auto& exp = *core::state().mConnExport;
    auto& ref = *core::state().mConnRef;
    platform::Transaction a(own), b(exp), c(ref);
    own.Execute(QStringLiteral("update short_hdr set compname=?, cont_by=?, addrl1=?, addrl2=?, addrl3=?, city=?, "
                               "cont_tel=?, cartype=?, vessel=? where transno=?"),
                {kApplicant, kApplicant, kAddr1, kAddr2, kAddr3, QStringLiteral(u"จังหวัดชลบุรี"),
                 QStringLiteral(u"038-490-123 ต่อ 101, 102, 103 โทรสาร 038-490-124"),
                 QStringLiteral(u"รถบรรทุกพ่วง 22 ล้อ ห้องเย็นควบคุมอุณหภูมิพิเศษ ความยาว 12 เมตร"), kVessel, kContainerRef});
    // cont_chg holds its own copy of the vessel, so it is updated as well.
    own.Execute(QStringLiteral("update cont_chg set vessel=? where transno=?"), {kVessel, kContainerRef});
    // No where clause: every company row takes these values.
    exp.Execute(QStringLiteral("update company set thaidescr=?, engdescr=?, addrl1=?, addrl2=?, addrl3=?, city=?"),
                {kExporterThai, kExporterEnglish, kAddr1, kAddr2, kAddr3, QStringLiteral(u"จังหวัดเชียงใหม่")});
    ref.Execute(QStringLiteral("update rfars set ar_name=? where ar_code='0100'"), {kPort});
    ref.Execute(QStringLiteral("update rfars set ar_name=? where ar_code<>'0100'"), {kLoadPort});
    ref.Execute(QStringLiteral("update rfipc set port_name=? where coun_code='US' and iso_port='LAX'"), {kDischarge});
    // Multiplies what is stored, in every row of the table, so a second call on the same database
    // would scale by a million. arg() fills both %1 markers with the one column name.
    for (const char* column : {"num_pack", "weight", "decl_qty", "qty", "fob_vb", "fob_vf", "grossd_wgt", "qty1",
                               "fob1_vb", "fob1_vf", "weight1"})
        own.Execute(QStringLiteral("update short_det set %1=%1*1000").arg(QLatin1String(column)));
    for (const char* column :
         {"num_pack", "weight", "qty", "fob_vb", "fob_vf", "num_pack1", "weight1", "qty1", "fob_vb1", "fob_vf1"})
        exp.Execute(QStringLiteral("update ddec set %1=%1*1000").arg(QLatin1String(column)));
    exp.Execute(QStringLiteral("update hdec set fob_vb=fob_vb*1000, fob_vf=fob_vf*1000"));
    a.Commit();
    b.Commit();
    c.Commit();
}

// `lines` lines in the demo's declaration (its three repeated, with their export declaration's
// lines), over `invoices` invoices of their own dates.
void SetShortShipmentLines(int lines, int invoices)
{
    auto& own = *core::state().mConnOwn;
    auto& exp = *core::state().mConnExport;
    platform::Transaction a(own), b(exp);
    // The export lines are reached in two steps: short_hdr gives decno, hdec turns that into
    // refno, and ddec is keyed by refno.
    const QString decno =
        own.Query(QStringLiteral("select decno from short_hdr where transno=?"), {kContainerRef}).Field(0).toString();
    const QString refno =
        exp.Query(QStringLiteral("select refno from hdec where dec_no=?"), {decno}).Field(0).toString();
    own.Execute(QStringLiteral("delete from short_det where transno=? and decline>3"), {kContainerRef});
    exp.Execute(QStringLiteral("delete from ddec where refno=? and item>3"), {refno});
    const auto invoice = [&](int line) {
        const int k = (line - 1) * invoices / lines;
        return std::pair{QStringLiteral("LNF-EXP/2026-12/%1-A").arg(k + 1, 6, 10, QLatin1Char('0')),
                         QStringLiteral("2026-%1-%2").arg(11 + k / 28 % 2).arg(k % 28 + 1, 2, 10, QLatin1Char('0'))};
    };
    // The base lines already exist, so only their invoice number and date change.
    for (int i = 1; i <= 3; ++i) {
        const auto [no, day] = invoice(i);
        own.Execute(QStringLiteral("update short_det set invno=?, invdate=? where transno=? and decline=?"),
                    {no, day, kContainerRef, i});
    }
    // Sources cycle through the base lines: 4 copies 1, 5 copies 2, 6 copies 3, 7 copies 1 again.
    for (int i = 4; i <= lines; ++i) {
        const auto [no, day] = invoice(i);
        CopyLine(own, (i - 1) % 3 + 1, i, no, day);
    }
    // The export declaration's lines for the short-shipment form's not-exported figures.
    QStringList columns = exp.Columns(QStringLiteral("ddec"));
    // Only item is replaced; refno is copied, which keeps the new rows under the same export
    // declaration.
    QStringList values = columns;
    for (QString& v : values)
        if (v.compare(QLatin1String("item"), Qt::CaseInsensitive) == 0)
            v = QStringLiteral("?");
    // Uses the same source cycle as short_det, so line i and item i descend from the same base
    // number. The new item binds first, ahead of the where clause's two values.
    for (int i = 4; i <= lines; ++i)
        exp.Execute(QStringLiteral("insert into ddec (%1) select %2 from ddec where refno=? and item=?")
                        .arg(columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))),
                    {i, refno, (i - 1) % 3 + 1});
    a.Commit();
    b.Commit();
}

}  // namespace testing_support
