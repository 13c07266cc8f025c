/*
 * Checks and converts what is typed into a grid cell before it is accepted. BeforeColUpdate is the
 * entry: a line number goes through LeadingNumber and LineRefill, which fills the row from the
 * export database; other cells pass TypedValue and then the rule of their column, which may refuse
 * the value or recompute the FOB cells. A false result means the new value is not accepted.
 * Database reads run inside Step, and GridState carries the export reference and an optional
 * pointer to the changed flag.
 */
#include "shortdecl/CellChecks.h"

#include "core/MyFuncFormat.h"
#include "core/MyFuncSql.h"
#include "core/modAutoErrHandler.h"
#include "platform/Db.h"
#include "platform/Prompter.h"
#include "shortdecl/FormShortSupport.h"

#include <cmath>

namespace shortdecl::CellChecks {
namespace {

using FormShortSupport::ExportConn;
using FormShortSupport::RefConn;
namespace mb = platform::mb;

// A number as a bound value: whole numbers as integers, so that they compare with integer keys.
QVariant keyValue(double n)
{
    // 12.0 is bound as the integer 12, while 2.5 stays a double.
    if (n == double(qint64(n)))
        return QVariant::fromValue<qint64>(qint64(n));
    return n;
}

bool nonzero(const QVariant& v) { return LeadingNumber(v) != 0; }

bool isNumberType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::ULong: return true;
    default: return false;
    }
}

void refuse(const QString& text, int style = mb::OKOnly | mb::Critical) { platform::MsgBox(text, style); }

// The unit checks of columns 4, 6 and 8: an empty code passes, any other must be in the table.
bool unitCheck(const QString& table, const QVariant& value, const QString& notFound, const GridState& st, int line)
{
    const QString code = MyFunc::dfStr(value);
    if (!code.isEmpty()) {
        bool found = false;
        // read tells whether the query ran, found whether the code exists. The table name is
        // joined into the text because a name cannot be bound; the callers pass fixed names, and
        // the code itself is bound.
        const bool read = Step(ProcText(), line, [&] {
            found = !RefConn()
                         .Query(QStringLiteral("select G_UNITC,G_UNITN ,G_UNITN_S from ") + table
                                    + QStringLiteral(" where g_unitc=?"),
                                {code})
                         .IsEOF();
        });
        if (!read)
            return false;  // the code could not be checked: the cell keeps its value
        if (!found) {
            refuse(notFound);
            return false;
        }
    }
    if (st.changed)
        *st.changed = true;
    return true;
}

}  // namespace

QString ProcText() { return FormShortSupport::Proc("TDBGrid1_BeforeColUpdate"); }

const QStringList& WeightUnits()
{
    static const QStringList units = {QStringLiteral("KGM"), QStringLiteral("TNE"), QStringLiteral("GRM"),
                                      QStringLiteral("CTM")};
    return units;
}

double LeadingNumber(const QVariant& value)
{
    if (platform::IsNull(value))
        return 0;
    if (isNumberType(value))
        return value.toDouble();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    const QString text = value.toString();
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    // QChar::isDigit accepts digits of other scripts too; the limit of 128 leaves only 0 to 9.
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    qsizetype end = i;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        const qsizetype expStart = j;
        while (j < text.size() && text[j].isDigit() && text[j].unicode() < 128)
            ++j;
        // An e counts as an exponent only with digits after it: 1e reads as 1.
        if (j > expStart)
            end = j;
    }
    bool ok = false;
    const double d = text.mid(start, end - start).toDouble(&ok);
    // A number too large for a double, such as 1e999, ends as 0.
    return ok && std::isfinite(d) ? d : 0;
}

bool IsNumberColumn(int column)
{
    switch (column) {
    case kDecline:
    case kQty:
    case kDeclQty:
    case kNumPack:
    case kWeight:
    case kFobVf:
    case kFobVb:
    case kGrossdWgt:
    case kQty1:
    case kFob1Vf:
    case kFob1Vb:
    case kExch: return true;
    default: return false;
    }
}

// The patterns have to accept half-typed input, so they let through texts such as a lone minus
// sign that TypedValue refuses later. An empty result means the column has no pattern.
QString InputPattern(int column)
{
    if (column == kDecline)
        return QStringLiteral("^[0-9]{0,4}$");
    if (IsNumberColumn(column))
        return QStringLiteral("^-?[0-9,]*\\.?[0-9]*$");
    if (column == kInvdate)
        return QStringLiteral("^[0-9/]{0,10}$");
    return QString();
}

// There are three outcomes: nullopt when the text cannot be taken, a null QVariant when the cell
// was emptied, otherwise the converted value. In a number column " 1,250.50 " becomes 1250.5, as
// outer blanks and all commas are dropped first. Text in columns that are neither numbers nor
// kInvdate passes unchanged.
std::optional<QVariant> TypedValue(int column, const QVariant& typed)
{
    if (column == kInvdate && !platform::IsNull(typed)) {
        if (typed.typeId() == QMetaType::QString && typed.toString().trimmed().isEmpty())
            return QVariant();
        const QVariant date = CellDate(typed);
        if (platform::IsNull(date))
            return std::nullopt;
        return date;
    }
    if (!IsNumberColumn(column) || platform::IsNull(typed) || typed.typeId() != QMetaType::QString)
        return typed;
    QString text = typed.toString().trimmed();
    if (text.isEmpty())
        return QVariant();
    text.remove(u',');
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    if (column == kDecline)
        return keyValue(d);
    return d;
}

// Computes kFob1Vf / kQty1 * shippedQty, then the baht from that rounded amount. With 100 for 3
// pieces, 1 shipped and a rate of 35, kFobVf is 33.33 and kFobVb 1166.55. shippedQty is passed in
// because the row still holds the old quantity while the cell is being edited.
void ProrateFob(ShortLine& row, const QVariant& shippedQty)
{
    if (row.size() < kLineColumnCount)
        row.resize(kLineColumnCount);
    if (CellValue(row.value(kQty1)) > 0) {
        if (nonzero(row.value(kFob1Vf)) && nonzero(row.value(kQty1)) && nonzero(shippedQty)) {
            const double fob = CellValue(row.value(kFob1Vf)) / CellValue(row.value(kQty1)) * CellValue(shippedQty);
            row[kFobVf] = MyFunc::SRound(fob, 2);
        } else {
            row[kFobVf] = 0.0;
        }
        if (nonzero(row.value(kExch)))
            row[kFobVb] = MyFunc::SRound(CellValue(row.value(kFobVf)) * CellValue(row.value(kExch)), 2);
        else
            row[kFobVb] = 0.0;
    } else {
        row[kFobVf] = 0.0;
        row[kFobVb] = 0.0;
    }
}

// fobForeign is the value being typed, which is not in the row yet. The product is stored without
// rounding, and a zero rate or amount gives 0.
void FobBahtFromForeign(ShortLine& row, const QVariant& fobForeign)
{
    if (row.size() < kLineColumnCount)
        row.resize(kLineColumnCount);
    if (nonzero(row.value(kExch)) && nonzero(fobForeign))
        row[kFobVb] = CellValue(fobForeign) * CellValue(row.value(kExch));
    else
        row[kFobVb] = 0.0;
}

// Works in separate Steps, so that a failure in a later one leaves the results of the earlier ones
// in the row. The return value tells only whether the declaration line was found, not whether the
// later steps worked.
bool LineRefill(ShortLine& row, double lineNo, const QString& lineText, const QString& exportRef, bool packageUnitStep,
                const QString& procText)
{
    if (row.size() < kLineColumnCount)
        row.resize(kLineColumnCount);
    bool found = false;
    const bool read = Step(procText, 10000, [&] {
        const platform::Recordset rs = ExportConn().Query(
            QStringLiteral("select d.* from ddec d where d.refno=? and d.item=?"), {exportRef, keyValue(lineNo)});
        if (rs.IsEOF())
            return;
        // Filled as a copy and assigned at the end, so an error while reading a field leaves the
        // row untouched.
        ShortLine filled = row;
        auto text = [&](const char* name) { return QVariant(MyFunc::dfStr(rs.Field(QLatin1String(name)))); };
        auto number = [&](const char* name) { return MyFunc::dfNumber(rs.Field(QLatin1String(name))); };
        filled[kTarcl] = text("tar_cl");
        filled[kTarst] = text("tar_st");
        filled[kQty] = number("invqty");
        filled[kQtyU] = text("invqty_u");
        filled[kDeclQty] = number("qty");
        filled[kDeclQtyU] = text("qty_u");
        filled[kNumPack] = number("num_pack");
        filled[kUnitPack] = text("unit_pack");
        filled[kWeight] = number("Weight");
        filled[kWeightU] = text("weight_u");
        filled[kFobVf] = number("fob_vf");
        filled[kFobVb] = number("fob_vb");
        // These cells keep the declaration's own amounts as the base for ProrateFob. A line of 400
        // pieces fills both kQty and kQty1; changing kQty to 100 later gives a quarter of kFob1Vf.
        filled[kQty1] = number("invqty");
        filled[kFob1Vf] = number("fob_vf");
        filled[kFob1Vb] = number("fob_vb");
        filled[kExch] = number("exch_r");
        row = filled;
        found = true;
    });
    if (read && !found)
        platform::MsgBox(QStringLiteral(u"ไม่พบลำดับที่ ") + lineText + QStringLiteral(u" ในใบขน"),
                         mb::OKOnly | mb::Critical);
    // This runs even when the line was not found, then on the unit the row already had; a code
    // missing from RFPKG is emptied.
    if (packageUnitStep) {
        Step(procText, 10005, [&] {
            if (RefConn()
                    .Query(QStringLiteral("SELECT * FROM RFPKG WHERE G_UNITC = ?"),
                           {MyFunc::dfStr(row.value(kUnitPack))})
                    .IsEOF())
                row[kUnitPack] = QString();
        });
    }
    if (found) {
        Step(procText, 10010, [&] {
            // The invoice line the copy from the export declaration takes: the gross weight of
            // the first by invoice number and item, the invoice of the first by number and date.
            const platform::Recordset rs = ExportConn().Query(
                QStringLiteral(
                    "select i.gross_wgt from inv_det i where i.refno=? and i.decl=? order by i.invno,i.item"),
                {exportRef, keyValue(lineNo)});
            if (rs.IsEOF())
                return;
            const platform::Recordset inv = ExportConn().Query(
                QStringLiteral(
                    "select i.invno,i.invdate from inv_det i where i.refno=? and i.decl=? order by i.invno,i.invdate"),
                {exportRef, keyValue(lineNo)});
            // All three values are read before the first is written, so an error on the way leaves
            // the row's old invoice cells together.
            const QVariant gross = MyFunc::dfNumber(rs.Field(QStringLiteral("gross_wgt")));
            const QVariant invno = MyFunc::dfStr(inv.Field(QStringLiteral("invno")));
            const QVariant invdate = CellDate(inv.Field(QStringLiteral("invdate")));
            row[kGrossdWgt] = gross;
            row[kInvno] = invno;
            row[kInvdate] = invdate;
        });
    }
    return found;
}

bool BeforeColUpdate(ShortLine& row, int column, QVariant& value, const GridState& st)
{
    if (row.size() < kLineColumnCount)
        row.resize(kLineColumnCount);
    auto markChanged = [&] {
        if (st.changed)
            *st.changed = true;
    };

    if (column == kDecline) {
        const double lineNo = LeadingNumber(value);
        if (!(lineNo > 0)) {
            refuse(QStringLiteral(u"ต้องใส่ลำดับรายการในใบขนด้วย"), mb::OKOnly);
            return false;
        }
        const QString typed = MyFunc::dfStr(value);
        value = keyValue(lineNo);
        // With no export declaration to look in, the number is accepted as it stands.
        if (st.exportRef.isEmpty()) {
            markChanged();
            return true;
        }
        const bool found = LineRefill(row, lineNo, typed, st.exportRef, true, ProcText());
        // Marked even when the line was not found, since LineRefill may already have emptied
        // kUnitPack.
        markChanged();
        return found;
    }

    const std::optional<QVariant> typed = TypedValue(column, value);
    if (!typed)
        return false;
    value = *typed;

    switch (column) {
    case kQty:
        if (CellValue(value) < 0) {
            refuse(QStringLiteral(u"ปริมาณเป็นลบไม่ได้"));
            return false;
        }
        ProrateFob(row, value);
        markChanged();
        return true;
    case kFobVf: FobBahtFromForeign(row, value); return true;
    case kQtyU:
    case kDeclQtyU: return unitCheck(QStringLiteral("RFUNT"), value, QStringLiteral(u"ไม่พบรหัสหน่วยปริมาณ"), st, 10015);
    case kUnitPack: return unitCheck(QStringLiteral("RFPKG"), value, QStringLiteral(u"ไม่พบรหัสหน่วยหีบห่อ"), st, 10020);
    case kWeight:
        if (CellValue(value) < 0) {
            refuse(QStringLiteral(u"น้ำหนักสุทธิเป็นลบไม่ได้"));
            return false;
        }
        markChanged();
        return true;
    case kWeightU:
        // The match is case-sensitive, and unlike in the other unit cells an empty text is refused
        // too.
        if (!WeightUnits().contains(MyFunc::dfStr(value))) {
            refuse(QStringLiteral(u"รหัสหน่วยน้ำหนักไม่ถูกต้อง"));
            return false;
        }
        markChanged();
        return true;
    default: return true;
    }
}

}  // namespace shortdecl::CellChecks
