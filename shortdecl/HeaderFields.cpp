/*
 * Decides what a typed transport mode allows and answers the header's questions from the database.
 * CheckMode finds a code's name through TranTypeName, which scans the TranTypes list, and adds the
 * fields from FieldsOfMode once the code is known. The list source functions only build SQL text;
 * ReadList runs such a text on the connection its caller picks. The look-ups query by key on the
 * connection passed in, test IsEOF and copy the columns out, so their results do not depend on an
 * open recordset. Nothing here writes to the database or shows a message: callers act on the
 * results.
 */
#include "shortdecl/HeaderFields.h"

#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "decl/ShortStatus.h"
#include "platform/Db.h"

using MyFunc::dfStr;
using MyFunc::MakeStr;

namespace HeaderFields {

// ------------------------------------------------------------------ transport modes

const QList<TranType>& TranTypes()
{
    // Built once on first use, so the returned reference stays valid for later callers. Each code
    // is one character long, which the length check in CheckMode relies on.
    static const QList<TranType> list = {
        {QStringLiteral("1"), QStringLiteral(u"เรือ")},
        {QStringLiteral("2"), QStringLiteral(u"รถไฟ")},
        {QStringLiteral("3"), QStringLiteral(u"รถยนต์, คนเดินทางบก")},
        {QStringLiteral("4"), QStringLiteral(u"เครื่องบิน")},
        {QStringLiteral("5"), QStringLiteral(u"ไปรษณีย์")},
        {QStringLiteral("7"), QStringLiteral(u"ท่อขนส่งทางบก, สายส่งไฟฟ้า")},
        {QStringLiteral("8"), QStringLiteral(u"เรือที่เข้าออกด่านศุลกากรทางบก,  เรือเล็กทางทะเล")},
        {QStringLiteral("9"), QStringLiteral(u"ผู้โดยสารนำพาขึ้นอากาศยาน")},
    };
    return list;
}

std::optional<QString> TranTypeName(const QString& code)
{
    // The text is compared as it stands: "01" or "1 " is not found, since nothing is trimmed or
    // converted.
    for (const TranType& t : TranTypes()) {
        if (t.code == code)
            return t.name;
    }
    return std::nullopt;
}

QStringList FieldsOfMode(const QString& code)
{
    if (code == QLatin1String("1"))
        return {QStringLiteral("TDBCombo7"), QStringLiteral("Text4")};
    if (code == QLatin1String("3"))
        return {QStringLiteral("Text3"), QStringLiteral("TDBCombo6"), QStringLiteral("Text12")};
    // These modes are known but enable nothing. An empty list therefore does not mean an unknown
    // code; TranTypeName tells the two apart.
    if (code == QLatin1String("2") || code == QLatin1String("4") || code == QLatin1String("5"))
        return {};
    // Must stay ahead of the last return: without it an unlisted code such as "6" would enable all
    // six fields.
    if (!TranTypeName(code))
        return {};
    // Reached by "7", "8" and "9", the only modes that enable Text11.
    return {QStringLiteral("TDBCombo7"), QStringLiteral("Text4"),     QStringLiteral("Text11"),
            QStringLiteral("Text3"),     QStringLiteral("TDBCombo6"), QStringLiteral("Text12")};
}

ModeCheck CheckMode(const QString& text)
{
    ModeCheck r;
    // There is no return here, so the look-up still runs: "12" ends with tooLong, unknown and
    // cancel all set, and a caller must expect both flags together.
    if (text.size() > 1) {
        r.tooLong = true;
        r.cancel = true;
    }
    // Returns before the look-up, so an empty text is not reported as unknown as well.
    if (text.isEmpty()) {
        r.empty = true;
        r.cancel = true;
        return r;
    }
    std::optional<QString> name = TranTypeName(text);
    if (!name) {
        r.unknown = true;
        r.cancel = true;
        return r;
    }
    // Only a listed code gets here, and those have one character, so cancel is still false
    // whenever name and enable are filled.
    r.name = *name;
    r.enable = FieldsOfMode(text);
    return r;
}

QString BadModeText() { return QStringLiteral(u"ประเภทการขนส่งไม่ถูกต้อง กรุณาใส่รหัสที่ถูกต้องด้วย"); }
QString ModeTooLongText() { return QStringLiteral(u"ประเภทการขนส่ง ห้ามเกิน 1 ตัวอักษร"); }
QString ProvinceTooLongText() { return QStringLiteral(u"รหัสจังหวัดของทะเบียนรถยนต์ ห้ามเกิน 2 ตัวอักษร"); }
QString BadProvinceText() { return QStringLiteral(u"รหัสจังหวัดไม่ถูกต้อง"); }
QString PortNotFoundText() { return QStringLiteral(u"ไม่พบรหัสสถานที่บรรทุก/ส่งออก"); }
QString PackageUnitText() { return QStringLiteral(u"ต้องใส่จำนวนหีบห่อรวมด้วย"); }
QString ExporterNotFoundText() { return QStringLiteral(u"ไม่พบรหัสบริษัทส่งออกในแฟ้มผู้ส่งออก"); }

QString AcceptedElsewhereText(const QString& transno)
{
    return QStringLiteral(u"รายการนี้ได้ทำรายการ Short ไปแล้วที่ ref.no. ") + transno
           + QStringLiteral(u" และได้รับผล Accept แล้วจะทำซ้ำไม่ได้");
}

// ------------------------------------------------------------------ list sources

QString GoodsUnitListSql() { return QStringLiteral("select G_UNITC,G_UNITN from RFUNT order by G_UNITC"); }
QString PackageUnitListSql() { return QStringLiteral("SELECT G_UNITC,G_UNITN FROM RFPKG ORDER BY G_UNITC"); }

QString VesselListSql()
{
    // Both forms give the columns VES_NAME and VES_REG, so the reader needs no case of its own.
    // The second also drops repeated pairs of name and registration.
    if (core::dialect().is(platform::DbKind::Access))
        return QStringLiteral("select VES_NAME,VES_REG from rfvsl order by ves_name");
    return QStringLiteral("select distinct  ves_name as VES_NAME,ves_reg as VES_REG from rfvsl order by ves_name");
}

QString ProvinceListSql() { return QStringLiteral("select * from rfprovince order by province"); }
QString PortListSql() { return QStringLiteral("select * from rfars order by ar_code"); }

QString ExporterListSql()
{
    // The aliases give exporter's columns the names CMCODE, ENGDESCR and BRANCH_NO, so one set of
    // column names can be asked for whatever the setting.
    if (core::state().mUseExportRU2000 == QLatin1String("Y"))
        return QStringLiteral(
            "select code as CMCODE,ename as ENGDESCR, branch as BRANCH_NO from exporter order by code");
    return QStringLiteral("select * from company order by cmcode");
}

QList<QStringList> ReadList(platform::Connection& conn, const QString& sql, const QStringList& columns)
{
    QList<QStringList> rows;
    platform::Recordset rs = conn.Query(sql);
    for (; !rs.IsEOF(); rs.MoveNext()) {
        QStringList row;
        // A column the result does not have gives an empty text instead of being left out, so the
        // cell at index i belongs to columns[i] in every row.
        for (const QString& c : columns)
            row << (rs.HasField(c) ? dfStr(rs.Field(c)) : QString());
        rows << row;
    }
    return rows;
}

// ------------------------------------------------------------------ look-ups

bool PackageUnitExists(platform::Connection& ref, const QString& code)
{
    platform::Recordset rs =
        ref.Query(QStringLiteral("select G_UNITC,G_UNITN ,G_UNITN_S from RFPKG where g_unitc=") + MakeStr(code));
    return !rs.IsEOF();
}

// The optional keeps two cases apart: nothing for a code that is not there, an empty text for a
// port whose name is Null.
std::optional<QString> PortName(platform::Connection& ref, const QString& code)
{
    platform::Recordset rs = ref.Query(QStringLiteral("select * from rfars where ar_code=") + MakeStr(code));
    if (rs.IsEOF())
        return std::nullopt;
    return dfStr(rs.Field(QStringLiteral("ar_name")));
}

std::optional<QString> ProvinceName(platform::Connection& ref, const QString& code)
{
    platform::Recordset rs = ref.Query(QStringLiteral("select * from rfprovince where province=") + MakeStr(code));
    if (rs.IsEOF())
        return std::nullopt;
    return dfStr(rs.Field(QStringLiteral("descr")));
}

std::optional<Exporter> FindExporter(platform::Connection& exportDb, const QString& cmcode)
{
    // Reads company whatever list ExporterListSql chose. The first record found is used.
    platform::Recordset rs = exportDb.Query(QStringLiteral("select * from company where cmcode=") + MakeStr(cmcode));
    if (rs.IsEOF())
        return std::nullopt;
    Exporter e;
    e.thaiName = dfStr(rs.Field(QStringLiteral("thaidescr")));
    e.taxId = dfStr(rs.Field(QStringLiteral("tax_id")));
    e.branch = dfStr(rs.Field(QStringLiteral("branch_no")));
    e.division = dfStr(rs.Field(QStringLiteral("division")));
    return e;
}

QList<ThreePL> ThreePLList(platform::Connection& exportDb, const QString& cmcode)
{
    QList<ThreePL> list;
    // The order by fixes the order of the result, as the loop appends providers as they come.
    platform::Recordset rel = exportDb.Query(QStringLiteral("select * from M3PL_RELATION where cmcode=")
                                             + MakeStr(cmcode) + QStringLiteral(" order by M3PL_CODE"));
    for (; !rel.IsEOF(); rel.MoveNext()) {
        ThreePL p;
        p.code = dfStr(rel.Field(QStringLiteral("M3PL_CODE")));
        // One more query for each linked provider, on the same connection while rel is still being
        // read.
        platform::Recordset name =
            exportDb.Query(QStringLiteral("select * from M3PL where M3PL_CODE=") + MakeStr(p.code));
        // A provider without a M3PL record stays in the list with its code and an empty name, so
        // the link is not lost.
        if (!name.IsEOF())
            p.name = dfStr(name.Field(QStringLiteral("M3PL_NAME")));
        list << p;
    }
    return list;
}

namespace {

// A whole number read from a column; Null, empty or non-numeric text give 0.
int wholeNumber(const QVariant& v)
{
    // Null is tested first, so it gives 0 without going through text.
    if (platform::IsNull(v))
        return 0;
    bool ok = false;
    // Read as a double so that text with decimals is accepted too; the cast then drops the
    // fraction: " 2.7 " gives 2, while "2x" fails and gives 0.
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? int(d) : 0;
}

}  // namespace

std::optional<GoodsDoc> FindGoodsDoc(platform::Connection& goods, const QString& goodsno)
{
    platform::Recordset rs = goods.Query(QStringLiteral("select * from cont_hdr where goodsno=") + MakeStr(goodsno));
    if (rs.IsEOF())
        return std::nullopt;
    // Holds rs by reference and reads its current record, so it may only be used after the IsEOF
    // test and while rs exists.
    auto text = [&](const char* column) { return dfStr(rs.Field(QLatin1String(column))); };
    GoodsDoc d;
    d.conttype = wholeNumber(rs.Field(QStringLiteral("conttype")));
    d.contno = text("contno");
    d.contcode = text("contcode");
    d.trantype = text("TRANTYPE");
    d.flightno = text("flightno");
    d.carlicense = text("carlicense");
    d.carprovince = text("carprovince");
    d.carflag = wholeNumber(rs.Field(QStringLiteral("CARFLAG")));
    d.cartype = text("cartype");
    d.vessel = text("vessel");
    d.voy = text("voy");
    d.loadPort = text("load_port");
    return d;
}

std::optional<QString> AcceptedElsewhere(platform::Connection& own, const QString& transno, const QString& decno)
{
    // The record's own transno is left out, so a declaration already finished does not block
    // itself. If several others match, the first one returned is named.
    platform::Recordset rs =
        own.Query(QStringLiteral("select transno,status from short_hdr where transno<>") + MakeStr(transno)
                  + QStringLiteral(" and DECNO=") + MakeStr(decno) + QStringLiteral(" and status=")
                  + shortdecl::SqlLetter(shortdecl::Status::Finished));
    if (rs.IsEOF())
        return std::nullopt;
    return dfStr(rs.Field(QStringLiteral("transno")));
}

}  // namespace HeaderFields
