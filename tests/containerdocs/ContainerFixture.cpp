/*
 * Seeds the databases with reference rows and declarations, composes a container document from
 * them, and lets a test look up what was drawn at given positions. A header builder and Lines
 * supply the data, addDeclaration stores it under a transno, and compose loads that transno and
 * draws it. The lookups then read pages of doc(), so they come after compose. The codes in the
 * headers and the rows inserted by SetUp depend on each other: change them together.
 */
#include "containerdocs/ContainerFixture.h"

#include <cmath>

namespace cont_test {

using testing_support::PageTexts;

// Items run from 1 to n, so Lines(3) gives 1, 2, 3 and n below 1 gives no lines. The other fields
// keep their defaults for the test to fill in.
QVector<Line> Lines(int n)
{
    QVector<Line> out;
    for (int i = 1; i <= n; ++i) {
        Line l;
        l.item = i;
        out << l;
    }
    return out;
}

// Leave out TRANSNO and STATUS, which addDeclaration puts in itself. The ports 2801 and USLAX both
// have names among the rows of SetUp.
Columns ContainerHeader()
{
    return {{QStringLiteral("compname"), QStringLiteral(u"บริษัท ผู้ยื่น จำกัด")},
            {QStringLiteral("cont_by"), QStringLiteral(u"บริษัท ผู้บรรจุ จำกัด")},
            {QStringLiteral("comptax"), QStringLiteral("0105555000001")},
            {QStringLiteral("cont_tel"), QStringLiteral("02-111-2222")},
            {QStringLiteral("addrl1"), QStringLiteral("1 ROAD")},
            {QStringLiteral("city"), QStringLiteral("BANGKOK")},
            {QStringLiteral("goodsno"), QStringLiteral("LCB0001")},
            {QStringLiteral("conttype"), 1},
            {QStringLiteral("contno"), QStringLiteral("SITU1234567")},
            {QStringLiteral("TRANTYPE"), QStringLiteral("1")},
            {QStringLiteral("vessel"), QStringLiteral("SIAM STAR")},
            {QStringLiteral("voy"), QStringLiteral("2612E")},
            {QStringLiteral("flightno"), QStringLiteral("XX1")},
            {QStringLiteral("load_port"), QStringLiteral("2801")},
            {QStringLiteral("DISCHARGEPORT"), QStringLiteral("USLAX")}};
}

// Province 20 finds its name in rfprovince, but SetUp inserts no rfars row for load port 3200.
Columns CarHeader()
{
    return {{QStringLiteral("compname"), QStringLiteral("CAR APPLICANT")},
            {QStringLiteral("cont_by"), QStringLiteral("CAR PACKER")},
            {QStringLiteral("comptax"), QStringLiteral("0105555000002")},
            {QStringLiteral("goodsno"), QStringLiteral("LCB0002")},
            {QStringLiteral("conttype"), 0},
            {QStringLiteral("carlicense"), QStringLiteral("70-1234")},
            {QStringLiteral("carprovince"), QStringLiteral("20")},
            {QStringLiteral("cartype"), QStringLiteral("TRUCK")},
            {QStringLiteral("TRANTYPE"), QStringLiteral("3")},
            {QStringLiteral("load_port"), QStringLiteral("3200")}};
}

// Carries no conttype, goodsno or vessel, so those columns are absent from the insert.
Columns AirHeader()
{
    return {{QStringLiteral("compname"), QStringLiteral("AIR APPLICANT")},
            {QStringLiteral("cont_by"), QStringLiteral("AIR PACKER")},
            {QStringLiteral("TRANTYPE"), QStringLiteral("4")},
            {QStringLiteral("flightno"), QStringLiteral("TG920")},
            {QStringLiteral("load_port"), QStringLiteral("2701")},
            {QStringLiteral("DISCHARGEPORT"), QStringLiteral("JPTYO")}};
}

void ContEnv::SetUp()
{
    DbEnv::SetUp();
    // The telephone keeps a space on either side, and the address lines after the first are null
    // strings.
    exportDb().Execute(
        QStringLiteral("insert into company (cmcode, prefix_th, thaidescr, engdescr, addrl1, addrl2, addrl3, "
                       "city, zipcode, TEL) values (?,?,?,?,?,?,?,?,?,?)"),
        {QStringLiteral("C001"), QStringLiteral(u"บริษัท"), QStringLiteral(u"ตัวอย่าง จำกัด"),
         QStringLiteral("SAMPLE CO., LTD."), QStringLiteral("A"), QString(), QString(), QString(), QString(),
         QStringLiteral(" 02 ")});
    for (const auto& p : {std::pair{"2801", u"ท่าเรือแหลมฉบัง"}, std::pair{"0100", u"ท่าเรือกรุงเทพ"},
                          std::pair{"2701", u"ท่าอากาศยานสุวรรณภูมิ"}})
        ref().Execute(QStringLiteral("insert into rfars (ar_code, ar_name) values (?,?)"),
                      {QLatin1String(p.first), QString::fromUtf16(p.second)});
    ref().Execute(QStringLiteral("insert into rfprovince (province, descr) values ('20', 'CHONBURI')"));
    // The headers hold country and port in one code: USLAX is matched here by US and LAX, JPTYO by
    // JP and TYO.
    ref().Execute(
        QStringLiteral("insert into rfipc (coun_code, iso_port, port_name) values ('US', 'LAX', 'LOS ANGELES')"));
    ref().Execute(QStringLiteral("insert into rfipc (coun_code, iso_port, port_name) values ('JP', 'TYO', 'TOKYO')"));
}

void ContEnv::addDeclaration(const QString& transno, const Columns& header, const QVector<Line>& lines)
{
    // Names and values grow in step, so the two lists stay paired: AirHeader's 6 columns make 8
    // with these two.
    QStringList cols{QStringLiteral("TRANSNO"), QStringLiteral("STATUS")};
    QVariantList values{transno, QStringLiteral("A")};
    for (const auto& c : header) {
        cols << c.first;
        values << c.second;
    }
    testing_support::InsertRow(own(), QStringLiteral("short_hdr"), cols, values);
    // The line's item goes into both DECLINE and item.
    for (const Line& l : lines)
        own().Execute(
            QStringLiteral("insert into short_det (TRANSNO, DECLINE, item, decno, cmcode, NUM_PACK, UNIT_PACK, "
                           "WEIGHT, WEIGHT_U) values (?,?,?,?,?,?,?,?,?)"),
            {transno, l.item, l.item, l.decno, l.cmcode, l.packs, l.unitPack, l.weight, l.weightU});
}

// Writes only to cont_chg and leaves the declaration's own header row as it was. The QVariant
// parameters let a test pass a null for a single column.
void ContEnv::addChange(const QString& transno, const QVariant& vessel, const QVariant& voy, const QVariant& loadPort)
{
    own().Execute(QStringLiteral("insert into cont_chg (transno, vessel, voy, load_port) values (?,?,?,?)"),
                  {transno, vessel, voy, loadPort});
}

// The transno must be set before Load reads it. A failed ASSERT_EQ returns from this method only:
// nothing is drawn, yet the calling test runs on unless it checks for the fatal failure.
void ContEnv::compose(containerdocs::ContainerDocument& d, const QString& transno)
{
    d.mTransno = transno;
    ASSERT_EQ(d.Load(), containerdocs::ContainerDocument::LoadResult::Loaded);
    d.DoDocument();
}

// Callers give x without the 0.8 cm by which drawn positions are shifted; y is not shifted. Asking
// for (2, 5) finds texts at (2.8, 5), within 1e-6 to absorb floating-point error.
QStringList ContEnv::textsAt(int page, double x, double y) const
{
    QStringList out;
    for (const auto& t : PageTexts(doc(), page))
        if (std::abs(t.x - (x + 0.8)) < 1e-6 && std::abs(t.y - y) < 1e-6)
            out << t.text;
    return out;
}

// Two texts at one point come back as "A | B", so an overprint fails a plain comparison. An empty
// result can mean no text or an empty one; textsAt tells them apart.
QString ContEnv::textAt(int page, double x, double y) const
{
    const QStringList t = textsAt(page, x, y);
    return t.isEmpty() ? QString() : t.join(QStringLiteral(" | "));
}

// Takes the same 0.8 shift on both x values. The ends must match in the order drawn, so a line
// drawn from the other end is not found.
bool ContEnv::hasLine(int page, double x1, double y1, double x2, double y2) const
{
    for (const platform::LineOp& l : testing_support::PageLines(doc(), page))
        if (std::abs(l.x1Cm - (x1 + 0.8)) < 1e-6 && std::abs(l.y1Cm - y1) < 1e-6 && std::abs(l.x2Cm - (x2 + 0.8)) < 1e-6
            && std::abs(l.y2Cm - y2) < 1e-6)
            return true;
    return false;
}

}  // namespace cont_test
