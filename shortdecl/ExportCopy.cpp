#include "shortdecl/ExportCopy.h"

#include "core/MyFuncFormat.h"
#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "platform/Db.h"
#include "platform/Error.h"
#include "platform/Prompter.h"
#include "shortdecl/HeaderFields.h"

#include <cmath>
#include <limits>

namespace ExportCopy {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A number of the database as SQL text.
QString numberText(const QVariant& v) { return MyFunc::dfStr(MyFunc::dfNumber(v)); }

// A value with three decimals, as a number; Null stays Null.
QVariant threeDecimals(const QVariant& v)
{
    const QVariant text = MyFunc::SDouble(v, 3);
    if (platform::IsNull(text))
        return QVariant();
    return text.toString().toDouble();
}

// The header row read by HeaderSql, kept by value.
struct ExportHeader {
    QVariant dec_no, cmcode, totpack, packu, rele_port, tran_mode, vesname1, voy, grosswgt, growu, totnetw,
        netwu, comp_tax, comp_branc, broker_tax, broker_brh, m3pl_code;
};

std::optional<ExportHeader> readHeader(platform::Connection& exportDb, const QString& refno, bool sendControl)
{
    const platform::Recordset rs = exportDb.Query(HeaderSql(refno, sendControl));
    if (rs.IsEOF())
        return std::nullopt;
    auto f = [&](const char* name) { return rs.Field(QLatin1String(name)); };
    ExportHeader h;
    h.dec_no = f("dec_no");
    h.cmcode = f("cmcode");
    h.totpack = f("totpack");
    h.packu = f("packu");
    h.rele_port = f("rele_port");
    h.tran_mode = f("tran_mode");
    h.vesname1 = f("vesname1");
    h.voy = f("voy");
    h.grosswgt = f("GROSSWGT");
    h.growu = f("GROWU");
    h.totnetw = f("TOTNETW");
    h.netwu = f("NETWU");
    h.comp_tax = f("COMP_TAX");
    h.comp_branc = f("COMP_BRANC");
    h.broker_tax = f("BROKER_TAX");
    h.broker_brh = f("BROKER_BRH");
    if (sendControl)
        h.m3pl_code = f("M3PL_CODE");
    return h;
}

}  // namespace

// ------------------------------------------------------------------------------ statements

QString HeaderSql(const QString& refno, bool sendControl)
{
    QString sql = QStringLiteral("select h.dec_no,i.cmcode,i.totpack,i.packu,i.rele_port,h.tran_mode,i.vesname1,"
                                 "h.voy,h.GROSSWGT,i.GROWU,TOTNETW,NETWU")
                  + QStringLiteral(",h.COMP_TAX, h.COMP_BRANC, h.BROKER_TAX, h.BROKER_BRH");
    if (sendControl)
        sql += QStringLiteral(",i.M3PL_CODE");
    return sql + QStringLiteral(" from inv_hdr i, hdec h where h.refno=i.refno and h.refno=") + MyFunc::MakeStr(refno)
           + QStringLiteral(" and (h.cancel=0 or h.cancel is null)");
}

QString CoveredSql(const QString& transno, const QString& decno)
{
    return QStringLiteral("select transno,status from short_hdr where transno<>") + MyFunc::MakeStr(transno)
           + QStringLiteral(" and DECNO=") + MyFunc::MakeStr(decno) + QStringLiteral(" and status<>'D'");
}

QString LinesSql(const QString& refno)
{
    return QStringLiteral("select d.* from ddec d where d.refno=") + MyFunc::MakeStr(refno)
           + QStringLiteral(" order by item");
}

QString GrossWeightSql(const QString& refno, const QVariant& item)
{
    return QStringLiteral("select GROSS_WGT from inv_det where refno=") + MyFunc::MakeStr(refno)
           + QStringLiteral(" and decl=") + numberText(item) + QStringLiteral(" order by invno,item");
}

QString InvoiceSql(const QString& refno, const QVariant& decline)
{
    return QStringLiteral("select invno,invdate from inv_det where refno=") + MyFunc::MakeStr(refno)
           + QStringLiteral(" and decl=") + numberText(decline) + QStringLiteral(" order by invno,invdate");
}

QString GoodsNoSql(const QString& decno)
{
    return QStringLiteral("select h.goodsno from cont_hdr h, cont_det d where h.transno=d.transno and d.decno=")
           + MyFunc::MakeStr(decno)
           + QStringLiteral(" and h.goodsno is not null and h.goodsno<>'' order by h.transno desc");
}

// ------------------------------------------------------------------------------ messages

QString ClearLinesQuestion()
{
    return QStringLiteral(u"จะทำการล้างข้อมูล ส่งออกจริง (ถ้ามี) ของรายการนี้ออกไปก่อนที่จะรับข้อมูลใบขนขาออกใหม่") + kCrLf
           + QStringLiteral(u"ต้องการทำต่อหรือไม่");
}

QString CoveredText(const QString& transno)
{
    return QStringLiteral(u"รายการนี้ได้ทำรายการ Short ไปแล้วที่ ref.no. ") + transno + QStringLiteral(u" จะทำซ้ำไม่ได้");
}

QString HeaderNotSavedText()
{
    return QStringLiteral(u"บันทึกข้อมูลส่วน Header ยังไม่สำเร็จ") + kCrLf + QStringLiteral(u"รับข้อมูลรายการในใบขนยังไม่ได้");
}

// ------------------------------------------------------------------------------ the header

qint16 WholeNumber16(const QVariant& value)
{
    const QString text = MyFunc::dfStr(value).trimmed();
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok || !std::isfinite(d) || d != std::floor(d))
        throw platform::Error(platform::err::TypeMismatch, QStringLiteral("Type mismatch"));
    if (d < std::numeric_limits<qint16>::min() || d > std::numeric_limits<qint16>::max())
        throw platform::Error(platform::err::Overflow, QStringLiteral("Overflow"));
    return qint16(d);
}

std::optional<QString> CoveredBy(platform::Connection& own, const QString& transno, const QString& decno)
{
    const platform::Recordset rs = own.Query(CoveredSql(transno, decno));
    if (rs.IsEOF())
        return std::nullopt;
    return MyFunc::dfStr(rs.Field(QStringLiteral("transno")));
}

ExpData FillFromExport(shortdecl::ShortRecord& rec, const QString& refno, const QString& proc)
{
    if (refno.isEmpty())
        return ExpData::NoRefno;
    const core::ProgramState& st = core::state();
    std::optional<ExportHeader> found;
    if (!Step(proc, 10000, [&] { found = readHeader(core::ExportConn(), refno, st.bSendControl); }) || !found)
        return ExpData::NoHeader;
    const ExportHeader& h = *found;

    // Checked with the number as the record will hold it (without surrounding blanks).
    const QString decno = MyFunc::dfStr(h.dec_no).trimmed();
    std::optional<QString> coveredBy;
    Step(proc, 10005, [&] { coveredBy = CoveredBy(core::OwnConn(), rec.mTransno, decno); });
    if (coveredBy) {
        platform::MsgBox(CoveredText(*coveredBy), platform::mb::OKOnly | platform::mb::Critical);
        return ExpData::Refused;
    }

    rec.arShortDet.clear();
    rec.DECNO = decno;
    rec.mLastDecno = rec.DECNO;
    rec.mExpRefno = refno;
    rec.CMCODE = MyFunc::dfStr(h.cmcode);
    rec.TOTNUMPACK = MyFunc::dfNumber(h.totpack);
    rec.TOTUNITPACK = MyFunc::dfStr(h.packu);
    rec.TRANTYPE = MyFunc::dfStr(h.tran_mode);
    rec.VESSEL = MyFunc::dfStr(h.vesname1);
    rec.VOY = MyFunc::dfStr(h.voy);
    rec.LOAD_PORT = MyFunc::dfStr(h.rele_port);
    rec.GROSSWGT = threeDecimals(h.grosswgt);
    rec.GROWU = MyFunc::dfStr(h.growu);
    rec.mCompTax = MyFunc::dfStr(h.comp_tax);
    rec.mCompBrch = MyFunc::dfStr(h.comp_branc);
    rec.mBrokerTax = MyFunc::dfStr(h.broker_tax);
    Step(proc, 10010, [&] { rec.mBrokerBrch = WholeNumber16(h.broker_brh); });

    bool unitKnown = true;
    if (Step(proc, 10015,
             [&] { unitKnown = HeaderFields::PackageUnitExists(core::RefConn(), rec.TOTUNITPACK); })
        && !unitKnown)
        rec.TOTUNITPACK.clear();

    rec.TOTNETW = threeDecimals(h.totnetw);
    rec.mTotNetW = MyFunc::SDouble(h.totnetw, 3);
    rec.TOTNETWUNIT = MyFunc::dfStr(h.netwu);
    if (rec.TRANTYPE == QLatin1String("4")) {
        rec.GOODSNO = MyFunc::dfStr(h.dec_no);
        rec.FLIGHTNO = MyFunc::dfStr(h.vesname1).left(10);
    }
    if (st.bSendControl)
        rec.M3PL_CODE = MyFunc::dfStr(h.m3pl_code);
    return ExpData::Filled;
}

std::optional<QString> GoodsNumber(const QString& decno, const QString& proc)
{
    const core::ProgramState& st = core::state();
    if (st.mDatabaseContainer.isEmpty())
        return std::nullopt;
    std::optional<QString> goodsno;
    Step(proc, 10020, [&] {
        const platform::Recordset rs = core::GoodsConn().Query(GoodsNoSql(decno));
        if (!rs.IsEOF())
            goodsno = MyFunc::dfStr(rs.Field(QStringLiteral("goodsno")));
    });
    return goodsno;
}

// ------------------------------------------------------------------------------ the lines

int CopyLines(platform::Connection& exportDb, platform::Connection& own, const QString& refno, const QString& transno)
{
    platform::Transaction trans(own);
    int copied = 0;
    for (platform::Recordset d = exportDb.Query(LinesSql(refno)); !d.IsEOF(); d.MoveNext()) {
        auto f = [&](const char* name) { return d.Field(QLatin1String(name)); };
        const QVariant item = f("item");
        const QVariant fobVf = MyFunc::dfNumber(f("fob_vf"));
        const QVariant fobVb = MyFunc::dfNumber(f("fob_vb"));
        const QVariant invQty = MyFunc::dfNumber(f("invqty"));
        const QVariant weight = MyFunc::dfNumber(f("Weight"));
        QStringList cols = {QStringLiteral("TARCL"), QStringLiteral("TARST"), QStringLiteral("FOB1_VF"),
                            QStringLiteral("FOB_VF"), QStringLiteral("FOB1_VB"), QStringLiteral("FOB_VB"),
                            QStringLiteral("QTY1"), QStringLiteral("QTY"), QStringLiteral("QTY_U"),
                            QStringLiteral("DECL_QTY"), QStringLiteral("DECL_QTYU"), QStringLiteral("EXCH"),
                            QStringLiteral("WEIGHT1"), QStringLiteral("WEIGHT"), QStringLiteral("WEIGHTU"),
                            QStringLiteral("GROSSD_WGT"), QStringLiteral("NUM_PACK"), QStringLiteral("UNIT_PACK")};
        QVariantList values = {MyFunc::dfStr(f("tar_cl")), MyFunc::dfStr(f("tar_st")), fobVf, fobVf, fobVb, fobVb,
                               invQty, invQty, MyFunc::dfStr(f("invqty_u")), MyFunc::dfNumber(f("qty")),
                               MyFunc::dfStr(f("qty_u")), MyFunc::dfNumber(f("exch_r")), weight, weight,
                               f("weight_u")};

        const platform::Recordset gross = exportDb.Query(GrossWeightSql(refno, item));
        values << (gross.IsEOF() ? QVariant(0) : gross.Field(QStringLiteral("GROSS_WGT")));
        values << f("num_pack") << f("unit_pack");

        const platform::Recordset invoice = exportDb.Query(InvoiceSql(refno, item));
        if (!invoice.IsEOF()) {
            cols << QStringLiteral("INVNO") << QStringLiteral("INVDATE");
            values << invoice.Field(QStringLiteral("invno")) << invoice.Field(QStringLiteral("invdate"));
        }

        const platform::Recordset existing = own.Query(
            QStringLiteral("select DECLINE from short_det where TRANSNO=? and DECLINE=?"), {transno, item});
        if (existing.IsEOF()) {
            QStringList marks;
            for (qsizetype i = 0; i < cols.size() + 2; ++i)
                marks << QStringLiteral("?");
            own.Execute(QStringLiteral("insert into short_det (TRANSNO,DECLINE,") + cols.join(QLatin1Char(','))
                            + QStringLiteral(") values (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                        QVariantList{transno, item} + values);
        } else {
            own.Execute(QStringLiteral("update short_det set ") + cols.join(QStringLiteral("=?,"))
                            + QStringLiteral("=? where TRANSNO=? and DECLINE=?"),
                        values + QVariantList{transno, item});
        }
        ++copied;
    }
    trans.Commit();
    return copied;
}

}  // namespace ExportCopy
