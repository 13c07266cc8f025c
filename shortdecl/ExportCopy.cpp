/*
 * Fills a short declaration from an export declaration in two stages. FillFromExport reads the
 * joined header row, asks MayFill whether another short declaration already has the number, and
 * only then changes the record in memory. CopyLines writes short_det directly: LinesOf gathers the
 * declaration lines with their first invoice data, and each becomes an insert or an update in one
 * transaction. Header steps run through Step, which reports a failure under proc and lets the code
 * go on, whereas the line functions throw to their caller.
 */
#include "shortdecl/ExportCopy.h"

#include "core/MyFuncFormat.h"
#include "core/MyFuncSql.h"
#include "core/NewerStructure.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "decl/ShortStatus.h"
#include "platform/Db.h"
#include "platform/Error.h"
#include "platform/Prompter.h"
#include "shortdecl/HeaderFields.h"

#include <QHash>
#include <QSet>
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
    // The fields stay raw QVariants; FillFromExport converts them one by one, so a bad broker_brh
    // fails in its own step without losing the rest of the header.
    QVariant dec_no, cmcode, totpack, packu, rele_port, tran_mode, vesname1, voy, grosswgt, growu, totnetw, netwu,
        comp_tax, comp_branc, broker_tax, broker_brh, m3pl_code;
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
    // M3PL_CODE is in the select list only under the same flag; reading it otherwise would ask for
    // a column the row does not have.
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
    // The Null test on cancel is needed because cancel=0 is not true for Null, and such a
    // declaration counts as not cancelled.
    return sql + QStringLiteral(" from inv_hdr i, hdec h where h.refno=i.refno and h.refno=") + MyFunc::MakeStr(refno)
           + QStringLiteral(" and (h.cancel=0 or h.cancel is null)");
}

// The condition on transno leaves out the declaration being filled, so filling it again from the
// same export declaration is not refused because of its own row.
QString CoveredSql(const QString& transno, const QString& decno)
{
    return QStringLiteral("select transno,status from short_hdr where transno<>") + MyFunc::MakeStr(transno)
           + QStringLiteral(" and DECNO=") + MyFunc::MakeStr(decno) + QStringLiteral(" and status<>")
           + shortdecl::SqlLetter(shortdecl::Status::Deleted);
}

QString LinesSql(const QString& refno)
{
    return QStringLiteral("select d.* from ddec d where d.refno=") + MyFunc::MakeStr(refno)
           + QStringLiteral(" order by item");
}

// Lists the invoice lines of one declaration line by invoice number and item, so its first row is
// the one whose weight LinesOf keeps for that line.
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

// Documents with a Null or empty goodsno are skipped, so the first row belongs to the highest
// transno that has one; GoodsNumber reads just that row.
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
    // The text "12.0" gives 12, "12.5" and an empty text are type mismatches, and "40000"
    // overflows.
    const QString text = MyFunc::dfStr(value).trimmed();
    bool ok = false;
    const double d = text.toDouble(&ok);
    // Infinity equals its own floor, so isfinite is what turns it into a mismatch here.
    if (!ok || !std::isfinite(d) || d != std::floor(d))
        throw platform::Error(platform::err::TypeMismatch, QStringLiteral("Type mismatch"));
    // The range is tested while the value is still a double, because casting a double outside the
    // target range is undefined behaviour in C++.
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

bool MayFill(const QString& transno, const QString& decno, const QString& proc)
{
    std::optional<QString> coveredBy;
    // A failed check leaves coveredBy empty, the same as no covering row, and so the answer is
    // true. The number is trimmed because FillFromExport stores DECNO trimmed and the statement
    // compares for equality.
    Step(proc, 10005, [&] { coveredBy = CoveredBy(core::OwnConn(), transno, decno.trimmed()); });
    if (!coveredBy)
        return true;
    platform::MsgBox(CoveredText(*coveredBy), platform::mb::OKOnly | platform::mb::Critical);
    return false;
}

ExpData FillFromExport(shortdecl::ShortRecord& rec, const QString& refno, const QString& proc)
{
    if (refno.isEmpty())
        return ExpData::NoRefno;
    const core::ProgramState& st = core::state();
    std::optional<ExportHeader> found;
    // Both a failed read and a read without a row end here, with the record still untouched.
    if (!Step(proc, 10000, [&] { found = readHeader(core::ExportConn(), refno, st.bSendControl); }) || !found)
        return ExpData::NoHeader;
    const ExportHeader& h = *found;

    // Checked with the number as the record will hold it (without surrounding blanks).
    const QString decno = MyFunc::dfStr(h.dec_no).trimmed();
    // Must stay ahead of the assignments below: a refusal returns with the record and its lines as
    // they were, and nothing here could restore them afterwards.
    if (!MayFill(rec.mTransno, decno, proc))
        return ExpData::Refused;

    // From here on nothing returns early; a failing step is reported and the remaining fields are
    // still filled, so Filled does not mean that every step succeeded.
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
    // WholeNumber16 throws before the assignment takes place, which is how the old mBrokerBrch
    // survives a bad value.
    Step(proc, 10010, [&] { rec.mBrokerBrch = WholeNumber16(h.broker_brh); });

    // unitKnown starts true and the result of Step is tested as well, so the unit is cleared only
    // when the lookup ran and answered no; a failed lookup keeps it.
    bool unitKnown = true;
    if (Step(proc, 10015, [&] { unitKnown = HeaderFields::PackageUnitExists(core::RefConn(), rec.TOTUNITPACK); })
        && !unitKnown)
        rec.TOTUNITPACK.clear();

    // The net weight is kept twice, as a number in TOTNETW and in SDouble's own form in mTotNetW;
    // both come from the same field with three decimals and have to be set together.
    rec.TOTNETW = threeDecimals(h.totnetw);
    rec.mTotNetW = MyFunc::SDouble(h.totnetw, 3);
    rec.TOTNETWUNIT = MyFunc::dfStr(h.netwu);
    // In the other modes GOODSNO and FLIGHTNO are not written and keep what the record held.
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
    // Without mDatabaseContainer there is no goods-control list to ask, and GoodsConn is not
    // called.
    if (st.mDatabaseContainer.isEmpty())
        return std::nullopt;
    // Set only inside the step, so a failed query and a query without a row both return nothing.
    std::optional<QString> goodsno;
    Step(proc, 10020, [&] {
        const platform::Recordset rs = core::GoodsConn().Query(GoodsNoSql(decno));
        if (!rs.IsEOF())
            goodsno = MyFunc::dfStr(rs.Field(QStringLiteral("goodsno")));
    });
    return goodsno;
}

// ------------------------------------------------------------------------------ the lines

QVector<CopiedLine> LinesOf(platform::Connection& exportDb, const QString& refno)
{
    using namespace shortdecl;
    // The first invoice line of each line number: its gross weight by invoice number and item,
    // its invoice by number and date. Read once for the declaration.
    QHash<qint64, QVariant> grossOf;
    // Rows arrive by decl, then invno and item, and the contains test lets just the first of each
    // decl in. If decl 3 has item 1 with weight 10 and item 2 with weight 5 on the same invoice,
    // 10 is kept; the weights are not added up.
    for (platform::Recordset g = exportDb.Query(
             QStringLiteral("select decl,GROSS_WGT from inv_det where refno=? order by decl,invno,item"), {refno});
         !g.IsEOF(); g.MoveNext()) {
        const qint64 decl = g.Field(0).toLongLong();
        if (!grossOf.contains(decl))
            grossOf.insert(decl, g.Field(1));
    }
    // Sorted by date where the weights are sorted by item, so a line's invoice date and its gross
    // weight can come from different inv_det rows of the same invoice number.
    QHash<qint64, std::pair<QVariant, QVariant>> invoiceOf;
    for (platform::Recordset i = exportDb.Query(
             QStringLiteral("select decl,invno,invdate from inv_det where refno=? order by decl,invno,invdate"),
             {refno});
         !i.IsEOF(); i.MoveNext()) {
        const qint64 decl = i.Field(0).toLongLong();
        if (!invoiceOf.contains(decl))
            invoiceOf.insert(decl, {i.Field(1), i.Field(2)});
    }
    QVector<CopiedLine> lines;
    for (platform::Recordset d =
             exportDb.Query(QStringLiteral("select d.* from ddec d where d.refno=? order by item"), {refno});
         !d.IsEOF(); d.MoveNext()) {
        auto f = [&](const char* name) { return d.Field(QLatin1String(name)); };
        CopiedLine c;
        // Cells that are not assigned below stay as EmptyLine made them.
        c.line = EmptyLine();
        ShortLine& l = c.line;
        const QVariant item = f("item");
        l[kDecline] = item;
        l[kTarcl] = MyFunc::dfStr(f("tar_cl"));
        l[kTarst] = MyFunc::dfStr(f("tar_st"));
        // The chained assignments start the shipped columns off equal to the declared ones: an
        // fob_vf of 500 lands in both kFob1Vf and kFobVf.
        l[kFob1Vf] = l[kFobVf] = MyFunc::dfNumber(f("fob_vf"));
        l[kFob1Vb] = l[kFobVb] = MyFunc::dfNumber(f("fob_vb"));
        l[kQty1] = l[kQty] = MyFunc::dfNumber(f("invqty"));
        l[kQtyU] = MyFunc::dfStr(f("invqty_u"));
        l[kDeclQty] = MyFunc::dfNumber(f("qty"));
        l[kDeclQtyU] = MyFunc::dfStr(f("qty_u"));
        l[kExch] = MyFunc::dfNumber(f("exch_r"));
        l[kWeight1] = l[kWeight] = MyFunc::dfNumber(f("Weight"));
        l[kWeightU] = f("weight_u");
        // The key is the item as qint64, the same conversion the maps used for decl, so differing
        // column types still meet on equal numbers.
        const auto gross = grossOf.constFind(item.toLongLong());
        l[kGrossdWgt] = gross == grossOf.constEnd() ? QVariant(0) : *gross;
        l[kNumPack] = f("num_pack");
        l[kUnitPack] = f("unit_pack");
        const auto invoice = invoiceOf.constFind(item.toLongLong());
        c.hasInvoice = invoice != invoiceOf.constEnd();
        // hasInvoice lets CopyLines tell a missing invoice from one whose number or date is Null.
        if (c.hasInvoice) {
            l[kInvno] = invoice->first;
            l[kInvdate] = invoice->second;
        }
        lines << c;
    }
    return lines;
}

int CopyLines(platform::Connection& exportDb, platform::Connection& own, const QString& refno, const QString& transno)
{
    using namespace shortdecl;
    // Comes first so that a refusal throws before either database is read.
    core::ThrowIfNewerStructure();
    const QVector<CopiedLine> lines = LinesOf(exportDb, refno);
    // The line numbers already stored, read once so the loop needs no query per line to choose
    // between insert and update.
    QSet<qint64> stored;
    for (platform::Recordset rs = own.Query(QStringLiteral("select DECLINE from short_det where TRANSNO=?"), {transno});
         !rs.IsEOF(); rs.MoveNext())
        stored.insert(rs.Field(0).toLongLong());
    // The columns the copy writes, by line column; the invoice's only when the line has one.
    static const int columns[] = {kTarcl,   kTarst,     kFob1Vf,  kFobVf,    kFob1Vb, kFobVb,   kQty1,
                                  kQty,     kQtyU,      kDeclQty, kDeclQtyU, kExch,   kWeight1, kWeight,
                                  kWeightU, kGrossdWgt, kNumPack, kUnitPack, kInvno,  kInvdate};
    // Opened after the reads, so it spans only the writes; an exception in the loop skips Commit,
    // and then none of the lines stay.
    platform::Transaction trans(own);
    for (const CopiedLine& c : lines) {
        QStringList cols;
        QVariantList values;
        for (int col : columns) {
            // Leaving both columns out, instead of writing Null, means an updated row keeps the
            // invoice number and date it had.
            if ((col == kInvno || col == kInvdate) && !c.hasInvoice)
                continue;
            // Name and value are appended together, so each placeholder built from cols meets its
            // own value.
            cols << LineColumnNames().at(col);
            values << c.line.at(col);
        }
        const QVariant item = c.line.at(kDecline);
        if (!stored.contains(item.toLongLong())) {
            // The placeholders are the copied columns plus the two keys: 20 + 2 = 22 with an
            // invoice, 18 + 2 = 20 without. The keys are bound first, as in the column list.
            own.Execute(QStringLiteral("insert into short_det (TRANSNO,DECLINE,") + cols.join(QLatin1Char(','))
                            + QStringLiteral(") values (")
                            + QStringList(cols.size() + 2, QStringLiteral("?")).join(QLatin1Char(','))
                            + QLatin1Char(')'),
                        QVariantList{transno, item} + values);
        } else {
            // The join puts the marker between names and the next text supplies the last one: A
            // and B give A=?,B=? before the where. The keys stand at the end here, so they are
            // bound last.
            own.Execute(QStringLiteral("update short_det set ") + cols.join(QStringLiteral("=?,"))
                            + QStringLiteral("=? where TRANSNO=? and DECLINE=?"),
                        values + QVariantList{transno, item});
        }
    }
    trans.Commit();
    return int(lines.size());
}

}  // namespace ExportCopy
