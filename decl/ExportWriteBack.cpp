// The write-back of a short declaration's shipped figures into the export declaration.
#include "decl/ExportWriteBack.h"

#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "decl/SentDocuments.h"
#include "platform/Db.h"

namespace ExportWriteBack {
namespace {

constexpr int kLineReadShort = 10000;
constexpr int kLineBegin = 10005;
constexpr int kLineHdec = 10010;
constexpr int kLineInvHdr = 10015;
constexpr int kLineDdec = 10020;
constexpr int kLineInvDet = 10025;
constexpr int kLineSums = 10030;
constexpr int kLineCurrencies = 10035;
constexpr int kLineTotals = 10040;
constexpr int kLineCommit = 10045;

platform::Connection& Open(const platform::ConnectionPtr& conn)
{
    if (!conn || !conn->IsOpen())
        throw platform::Error(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    return *conn;
}

// hdec: the declared gross weight kept, the shipped one written. Returns the row's refno, or ""
// when hdec holds no such declaration number.
QString WriteHeader(platform::Connection& exp, const platform::Recordset& shortRow)
{
    // Bound (the text MakeStr would quote), so that one prepared statement serves every declaration.
    const platform::Recordset hdec =
        exp.Query(QStringLiteral("select refno,grosswgt1,GROSSWGT from hdec where dec_no=?"),
                  {MyFunc::dfStr(shortRow.Field(QStringLiteral("HDR_DECNO"))).remove(QChar(u'\0'))});
    if (hdec.IsEOF())
        return QString();
    const QString refno = MyFunc::dfStr(hdec.Field(QStringLiteral("refno")));
    exp.Execute(QStringLiteral("update hdec set grosswgt1=?,GROSSWGT=? where refno=?"),
                {Kept(hdec.Field(QStringLiteral("grosswgt1")), hdec.Field(QStringLiteral("GROSSWGT"))),
                 shortRow.Field(QStringLiteral("GROSSWGT")), refno});
    return refno;
}

// inv_hdr: net weight always; packages only while TOTPACK1 is Null and the shipped total is not 0.
void WriteInvoiceHeader(platform::Connection& exp, const QString& refno, const platform::Recordset& shortRow)
{
    const platform::Recordset inv =
        exp.Query(QStringLiteral("select totnetw,totnetw1,totpack,totpack1 from inv_hdr where refno = ?"), {refno});
    if (inv.IsEOF())
        return;
    const QVariant totNetw1 = Kept(inv.Field(QStringLiteral("totnetw1")), inv.Field(QStringLiteral("totnetw")));
    const QVariant shippedPack = shortRow.Field(QStringLiteral("TOTNUMPACK"));
    if (platform::IsNull(inv.Field(QStringLiteral("TOTPACK1"))) && MyFunc::dfNumber(shippedPack).toDouble() != 0) {
        exp.Execute(QStringLiteral("update inv_hdr set totnetw1=?,totnetw=?,TOTPACK1=?,TOTPACK=? where refno=?"),
                    {totNetw1, shortRow.Field(QStringLiteral("TOTNETW")), inv.Field(QStringLiteral("totpack")),
                     shippedPack, refno});
    } else {
        exp.Execute(QStringLiteral("update inv_hdr set totnetw1=?,totnetw=? where refno=?"),
                    {totNetw1, shortRow.Field(QStringLiteral("TOTNETW")), refno});
    }
}

// The update of one ddec item: the ten column pairs, qty and qty_u only when the line carries them.
QString UpdateItemSql(bool qty, bool qtyUnit)
{
    QStringList sets{QStringLiteral("fob_vb1"),    QStringLiteral("fob_vb"),    QStringLiteral("fob_vf1"),
                     QStringLiteral("fob_vf"),     QStringLiteral("num_pack1"), QStringLiteral("num_pack"),
                     QStringLiteral("unit_pack1"), QStringLiteral("unit_pack"), QStringLiteral("Weight1"),
                     QStringLiteral("Weight"),     QStringLiteral("WEIGHT_U1"), QStringLiteral("weight_u"),
                     QStringLiteral("INVQTY1"),    QStringLiteral("invqty"),    QStringLiteral("invqty_u1"),
                     QStringLiteral("invqty_u"),   QStringLiteral("QTY1")};
    if (qty)
        sets << QStringLiteral("qty");
    sets << QStringLiteral("qty_u1");
    if (qtyUnit)
        sets << QStringLiteral("qty_u");
    return QStringLiteral("update ddec set ") + sets.join(QStringLiteral("=?,"))
           + QStringLiteral("=? where refno=? and item=?");
}

// The columns of a short declaration line, in the order ReadLines selects them.
enum LineColumn {
    kDecline,
    kFobVb,
    kFobVf,
    kNumPack,
    kUnitPack,
    kWeight,
    kWeightU,
    kQty,
    kQtyU,
    kDeclQty,
    kDeclQtyU,
    kGrossdWgt,
};

// ddec: the ten column pairs of one item; qty and qty_u only when the line carries them.
void WriteItem(platform::Connection& exp, const QString& refno, const platform::Recordset& line)
{
    const QVariant item = line.Field(kDecline);
    const platform::Recordset d = exp.Query(
        QStringLiteral("select fob_vb1,fob_vb,fob_vf1,fob_vf,num_pack1,num_pack,unit_pack1,unit_pack,Weight1,Weight,"
                       "WEIGHT_U1,weight_u,INVQTY1,invqty,invqty_u1,invqty_u,QTY1,qty,qty_u1,qty_u from ddec "
                       "where refno=? and item=?"),
        {refno, item});
    if (d.IsEOF())
        return;
    // The declared column of pair k is column 2k of the select, the current one 2k + 1.
    auto kept = [&](int k) { return Kept(d.Field(2 * k), d.Field(2 * k + 1)); };
    auto s = [&](LineColumn c) { return line.Field(c); };
    const bool qty = !platform::IsNull(s(kDeclQty));
    const bool qtyUnit = !platform::IsNull(s(kDeclQtyU));
    // The statement of each of the four shapes, made once.
    static const QString kStatements[2][2] = {{UpdateItemSql(false, false), UpdateItemSql(false, true)},
                                              {UpdateItemSql(true, false), UpdateItemSql(true, true)}};
    // The kept value and the line's value of each column pair side by side: fob_vb, fob_vf,
    // num_pack, unit_pack, Weight, weight_u, invqty, invqty_u, then qty and qty_u.
    // clang-format off
    QVariantList values{kept(0), LineFob(s(kFobVb)),
                        kept(1), LineFob(s(kFobVf)),
                        kept(2), s(kNumPack),
                        kept(3), s(kUnitPack),
                        kept(4), s(kWeight),
                        kept(5), s(kWeightU),
                        kept(6), s(kQty),
                        kept(7), s(kQtyU),
                        kept(8)};
    // clang-format on
    if (qty)
        values << s(kDeclQty);
    values << kept(9);
    if (qtyUnit)
        values << s(kDeclQtyU);
    values << refno << item;
    exp.Execute(kStatements[qty][qtyUnit], values);
}

// inv_det: the line's gross weight, the declared one kept first (per row: the table has no key).
// The embedded kind does both in one statement (the kept value is taken from the row as it was).
void WriteInvoiceItem(platform::Connection& exp, const QString& refno, const platform::Recordset& line)
{
    const QVariant item = line.Field(kDecline);
    if (exp.Kind() == platform::DbKind::Sqlite) {
        exp.Execute(QStringLiteral("update inv_det set gross_wgt1=coalesce(gross_wgt1,gross_wgt),gross_wgt=? "
                                   "where refno=? and item=?"),
                    {line.Field(kGrossdWgt), refno, item});
        return;
    }
    exp.Execute(
        QStringLiteral("update inv_det set gross_wgt1=gross_wgt where refno=? and item=? and gross_wgt1 is null"),
        {refno, item});
    exp.Execute(QStringLiteral("update inv_det set gross_wgt=? where refno=? and item=?"),
                {line.Field(QStringLiteral("GROSSD_WGT")), refno, item});
}

// The lines of a declaration with its header's figures; the columns in the order of LineColumn.
platform::Recordset ReadLines(platform::Connection& own, const QString& mRefno)
{
    return SentDocuments::CurrentLines(own, mRefno);
}

// Every write of one declaration's lines; `line` follows the step being run. The refno of the
// export declaration written ("" when hdec holds none).
QString WriteAll(platform::Connection& exp, platform::Recordset& lines, bool bFlag, int& line)
{
    line = kLineHdec;
    lines.MoveFirst();
    const QString refno = WriteHeader(exp, lines);
    if (refno.isEmpty())
        return refno;
    line = kLineInvHdr;
    WriteInvoiceHeader(exp, refno, lines);

    for (lines.MoveFirst(); !lines.IsEOF(); lines.MoveNext()) {
        line = kLineDdec;
        WriteItem(exp, refno, lines);
        line = kLineInvDet;
        WriteInvoiceItem(exp, refno, lines);
    }

    line = kLineSums;
    WriteTotals(exp, refno, bFlag, line);
    return refno;
}

}  // namespace

// The header's FOB totals recomputed from all its items (hdec.useshort set to 1 unless bFlag).
void WriteTotals(platform::Connection& exp, const QString& refno, bool bFlag, int& line)
{
    QVariant sumVb, sumVf;
    int currencies = 0;
    if (exp.Kind() == platform::DbKind::Sqlite) {
        // The sums and the count of the currency groups in one statement.
        const platform::Recordset sums =
            exp.Query(QStringLiteral("select sum(fob_vb),sum(fob_vf),(select count(*) from (select curr_code from ddec "
                                     "where refno=? group by curr_code)) from ddec where refno=?"),
                      {refno, refno});
        if (!sums.IsEOF()) {
            sumVb = sums.Field(0);
            sumVf = sums.Field(1);
            currencies = sums.Field(2).toInt();
        }
    } else {
        const platform::Recordset sums = exp.Query(
            QStringLiteral("select sum(fob_vb) as sumvb,sum(fob_vf) as sumvf from ddec where refno=?"), {refno});
        sumVb = sums.IsEOF() ? QVariant() : sums.Field(QStringLiteral("sumvb"));
        sumVf = sums.IsEOF() ? QVariant() : sums.Field(QStringLiteral("sumvf"));
        line = kLineCurrencies;
        currencies = exp.Query(QStringLiteral("select curr_code from ddec where refno=? group by curr_code"), {refno})
                         .RecordCount();
    }
    QVariant exchR;
    if (currencies > 1) {
        const platform::Recordset h = exp.Query(QStringLiteral("select EXCH_R from hdec where refno=?"), {refno});
        if (!h.IsEOF())
            exchR = h.Field(QStringLiteral("EXCH_R"));
    }
    const FobTotals totals = HeaderFobTotals(sumVb, sumVf, currencies, exchR);

    line = kLineTotals;
    exp.Execute(bFlag ? QStringLiteral("update hdec set fob_vf=?,fob_vb=? where refno=?")
                      : QStringLiteral("update hdec set fob_vf=?,fob_vb=? ,useshort=1 where refno=?"),
                {totals.fobVf, totals.fobVb, refno});
}

bool UpdExportDec(const QString& mRefno, bool bFlag, const QString& proc)
{
    core::ProgramState& s = core::state();
    platform::Recordset lines;
    if (!Step(proc, kLineReadShort, [&] { lines = ReadLines(Open(s.mConnOwn), mRefno); }))
        return false;
    if (lines.IsEOF())
        return true;

    int line = kLineBegin;
    try {
        platform::Connection& exp = Open(s.mConnExport);
        platform::Transaction trans(exp);
        WriteAll(exp, lines, bFlag, line);
        line = kLineCommit;
        trans.Commit();
        return true;
    } catch (const platform::Error& e) {
        modAutoErrHandler::ProjectErrorHandler(proc, e, line);
        return false;
    }
}

WrittenBack WriteBackInTransaction(platform::Connection& own, platform::Connection& exp, const QString& mRefno,
                                   bool bFlag)
{
    platform::Recordset lines = ReadLines(own, mRefno);
    return WriteBackLines(exp, lines, bFlag);
}

WrittenBack WriteBackLines(platform::Connection& exp, platform::Recordset& lines, bool bFlag)
{
    WrittenBack done;
    done.lines = lines.RecordCount();
    if (lines.IsEOF())
        return done;
    int line = kLineBegin;
    done.refno = WriteAll(exp, lines, bFlag, line);
    return done;
}

QString RestoreDeclared(platform::Connection& exp, const QString& decNo)
{
    const platform::Recordset hdec =
        exp.Query(QStringLiteral("select refno from hdec where dec_no=?"), {QString(decNo).remove(QChar(u'\0'))});
    if (hdec.IsEOF())
        return QString();
    const QString refno = MyFunc::dfStr(hdec.Field(0));
    // Each figure the write-back changed takes its declared value again where one was kept.
    const auto restore = [&](const char* table, const char* column, const char* declared) {
        exp.Execute(QStringLiteral("update %1 set %2=%3 where refno=? and %3 is not null")
                        .arg(QLatin1String(table), QLatin1String(column), QLatin1String(declared)),
                    {refno});
    };
    restore("hdec", "GROSSWGT", "grosswgt1");
    restore("inv_hdr", "totnetw", "totnetw1");
    restore("inv_hdr", "TOTPACK", "TOTPACK1");
    static const char* const kItemPairs[][2] = {
        {"fob_vb", "fob_vb1"}, {"fob_vf", "fob_vf1"},     {"num_pack", "num_pack1"}, {"unit_pack", "unit_pack1"},
        {"Weight", "Weight1"}, {"weight_u", "WEIGHT_U1"}, {"invqty", "INVQTY1"},     {"invqty_u", "invqty_u1"},
        {"qty", "QTY1"},       {"qty_u", "qty_u1"}};
    for (const auto& pair : kItemPairs)
        restore("ddec", pair[0], pair[1]);
    restore("inv_det", "gross_wgt", "gross_wgt1");
    int line = kLineSums;
    WriteTotals(exp, refno, true, line);
    return refno;
}

}  // namespace ExportWriteBack
