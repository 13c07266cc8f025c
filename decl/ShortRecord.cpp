/*
 * Turns short declarations between stored rows and the values the editor holds, and reads loosely
 * typed cells as numbers or dates. On loading, FillHeaderFromRow and LineFromRow take the current
 * row of a Recordset; on saving, HeaderFieldRow and LineRow build the field lists that ShortStore
 * binds into its SQL. Both line directions share the column names and isNumberColumn, so a column
 * keeps its name and kind. The cell readers differ in strictness: CellNumber throws on text that
 * is no number, CellValue takes it as 0, and CellDate gives Null for what it cannot read.
 */
#include "decl/ShortRecord.h"

#include "core/MyFuncFormat.h"
#include "core/MyFuncSql.h"
#include "platform/Db.h"
#include "platform/Error.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace shortdecl {
namespace {

using MyFunc::RecordField;
using MyFunc::RecordRow;
namespace ad = MyFunc::adType;

[[noreturn]] void typeMismatch()
{
    throw platform::Error(platform::err::TypeMismatch, QStringLiteral("Type mismatch"));
}

bool isBlank(const QVariant& v)
{
    if (platform::IsNull(v))
        return true;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool: return false;  // the text of a number or a truth value is never blank
    default: return MyFunc::dfStr(v).trimmed().isEmpty();
    }
}

// The number of a value, when it is one (numbers, or text that reads wholly as a number).
bool readNumber(const QVariant& v, double* out)
{
    if (platform::IsNull(v))
        return false;
    bool ok = false;
    double d = 0;
    switch (v.typeId()) {
    case QMetaType::Double:
        d = *static_cast<const double*>(v.constData());
        ok = true;
        break;
    case QMetaType::LongLong:
        d = double(*static_cast<const qlonglong*>(v.constData()));
        ok = true;
        break;
    case QMetaType::Int:
        d = *static_cast<const int*>(v.constData());
        ok = true;
        break;
    case QMetaType::QString: d = v.toString().trimmed().toDouble(&ok); break;
    case QMetaType::Bool:
        d = v.toBool() ? -1 : 0;
        ok = true;
        break;
    // Dates and times leave ok false, so they are refused here rather than handed to the general
    // conversion below.
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime: break;
    default: d = v.toDouble(&ok); break;
    }
    if (!ok || !std::isfinite(d))
        return false;
    *out = d;
    return true;
}

// Number columns of short_det by line column.
bool isNumberColumn(int col)
{
    // LineRow and LineFromRow both ask here, so a column is saved and loaded as the same kind. A
    // new number column must be added, or both treat it as text.
    switch (col) {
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
    case kExch:
    case kWeight1: return true;
    default: return false;
    }
}

}  // namespace

ShortLine EmptyLine() { return ShortLine(kLineColumnCount); }

int LineTextWidth(int column)
{
    switch (column) {
    case kTarcl: return 12;
    case kTarst: return 3;
    case kQtyU:
    case kDeclQtyU:
    case kUnitPack:
    case kWeightU: return 3;
    case kInvno: return 35;
    default: return 0;
    }
}

const QStringList& LineColumnNames()
{
    // The position is the link: LineRow and LineFromRow pair names.at(col) with cell col, so the
    // order must follow LineColumn, and a missing entry would shift the names after it.
    static const QStringList names = {
        QStringLiteral("DECLINE"),   QStringLiteral("TARCL"),      QStringLiteral("TARST"),
        QStringLiteral("QTY"),       QStringLiteral("QTY_U"),      QStringLiteral("DECL_QTY"),
        QStringLiteral("DECL_QTYU"), QStringLiteral("NUM_PACK"),   QStringLiteral("UNIT_PACK"),
        QStringLiteral("WEIGHT"),    QStringLiteral("WEIGHTU"),    QStringLiteral("FOB_VF"),
        QStringLiteral("FOB_VB"),    QStringLiteral("GROSSD_WGT"), QStringLiteral("INVNO"),
        QStringLiteral("INVDATE"),   QStringLiteral("QTY1"),       QStringLiteral("FOB1_VF"),
        QStringLiteral("FOB1_VB"),   QStringLiteral("EXCH"),       QStringLiteral("WEIGHT1"),
    };
    return names;
}

QString StatusCaption(const QString& s)
{
    const std::optional<Status> status = FromLetter(s);
    if (!status)
        return QString();
    switch (*status) {
    case Status::NotSent: return QStringLiteral(u"ยังไม่ส่ง");
    case Status::Outbox: return QStringLiteral("Outbox");
    case Status::Waiting: return QStringLiteral(u"รอรับผล");
    case Status::Error: return QStringLiteral(u"มีข้อผิดพลาด");
    case Status::Finished: return QStringLiteral("FINISHED");
    case Status::SubGate: return QStringLiteral("SUB GATE");
    case Status::Cancelled: return QStringLiteral("CANCEL");
    case Status::Deleted: return QStringLiteral(u"ลบข้อมูล");
    }
    return QString();
}

QString EffectiveStatus(const QString& s)
{
    const QString t = s.trimmed();
    return t.isEmpty() ? ToLetter(Status::NotSent) : t;
}

bool IsLockingStatus(const QString& s)
{
    const std::optional<Status> status = FromLetter(s);
    return status && *status != Status::NotSent && *status != Status::Error;
}

QString MakeTransno(const QString& profile, qint64 counter)
{
    // Nine is the least width, not a limit: 1234567890 keeps its ten digits and the Ref. No. grows
    // longer. The profile is added outside arg, so a percent sign in it is not taken as a
    // placeholder.
    return profile + QStringLiteral("%1").arg(counter, 9, 10, QLatin1Char('0'));
}

QVariant CellNumber(const QVariant& cell)
{
    // Blank text has to be caught first: readNumber refuses it just as it refuses "abc", and it
    // would then end as a type mismatch instead of Null.
    if (isBlank(cell))
        return QVariant();
    double d = 0;
    if (!readNumber(cell, &d))
        typeMismatch();
    return d;
}

bool ReadCellNumber(const QVariant& cell, double* out) { return readNumber(cell, out); }

double CellValue(const QVariant& cell)
{
    double d = 0;
    return readNumber(cell, &d) ? d : 0.0;
}

QVariant CellDate(const QVariant& cell)
{
    if (platform::IsNull(cell))
        return QVariant();
    if (cell.typeId() == QMetaType::QDate)
        return cell.toDate().isValid() ? cell : QVariant();
    if (cell.typeId() == QMetaType::QDateTime) {
        const QDate d = cell.toDateTime().date();
        return d.isValid() ? QVariant(d) : QVariant();
    }
    if (cell.typeId() != QMetaType::QString)
        return QVariant();
    const QString text = cell.toString().trimmed();
    // Day comes first: "5/3/2024" is 5 March 2024. The pattern is closed at the end, so trailing
    // text makes it fail.
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    // This one is open at the end, so a time after the date is ignored: "2024-03-05 10:30" gives 5
    // March 2024.
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})"));
    QDate date;
    if (const auto m = dayFirst.match(text); m.hasMatch())
        date = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    else if (const auto m2 = iso.match(text); m2.hasMatch())
        date = QDate(m2.captured(1).toInt(), m2.captured(2).toInt(), m2.captured(3).toInt());
    // The patterns check digits only; a day the calendar lacks, such as "31/02/2024", makes an
    // invalid QDate and ends as Null here.
    return date.isValid() ? QVariant(date) : QVariant();
}

RecordRow HeaderFieldRow(const ShortRecord& rec)
{
    auto text = [](const char* name, const QString& value) {
        return RecordField{QLatin1String(name), ad::VarWChar, value};
    };
    auto number = [](const char* name, const QVariant& value) {
        return RecordField{QLatin1String(name), ad::Numeric, value};
    };
    auto date = [](const char* name, const QVariant& value) {
        return RecordField{QLatin1String(name), ad::DBTimeStamp, platform::IsNull(value) ? QVariant() : value};
    };
    // The TOTNETW put here is provisional: after the lines are written, writeRecord overwrites it
    // with the total from settleTotals.
    RecordRow row = {
        text("DECNO", rec.DECNO),
        text("CMCODE", rec.CMCODE),
        text("GOODSNO", rec.GOODSNO),
        text("CONTNO", rec.CONTNO),
        text("CONTCODE", rec.CONTCODE),
        text("VESSEL", rec.VESSEL),
        text("VOY", rec.VOY),
        text("CARLICENSE", rec.CARLICENSE),
        text("CARPROVINCE", rec.CARPROVINCE),
        text("CARTYPE", rec.CARTYPE),
        text("CARFLAG", rec.CARFLAG ? QStringLiteral("1") : QStringLiteral("0")),
        text("FLIGHTNO", rec.FLIGHTNO),
        text("TRANTYPE", rec.TRANTYPE),
        text("LOAD_PORT", rec.LOAD_PORT),
        number("TOTNUMPACK", rec.TOTNUMPACK),
        text("TOTUNITPACK", rec.TOTUNITPACK),
        number("GROSSWGT", rec.GROSSWGT),
        text("GROWU", rec.GROWU),
        number("TOTNETW", rec.TOTNETW),
        text("TOTNETWUNIT", rec.TOTNETWUNIT),
        text("M3PL_CODE", rec.M3PL_CODE),
        date("SENDDATE", rec.SENDDATE),
        date("RCVDATE", rec.RCVDATE),
        text("RCVTIME", rec.RCVTIME),
    };
    if (!platform::IsNull(rec.CONTTYPE))
        row.append(RecordField{QStringLiteral("CONTTYPE"), ad::Integer, rec.CONTTYPE});
    return row;
}

RecordRow LineRow(const QString& transno, const ShortLine& line)
{
    const QStringList& names = LineColumnNames();
    RecordRow row;
    // TRANSNO comes first, which shifts each column by one: writeLines reads the packages at 1 +
    // kNumPack. It also reuses the insert text of the first line for later ones, so the fields and
    // their order must be the same for each line.
    row.append(RecordField{QStringLiteral("TRANSNO"), ad::VarWChar, transno});
    for (int col = 0; col < kLineColumnCount; ++col) {
        const QVariant cell = line.value(col);
        RecordField field{names.at(col), ad::VarWChar, QVariant()};
        if (col == kDecline) {
            field.type = ad::Numeric;
            field.value = CellNumber(cell);
            // CellNumber lets a blank cell pass as Null, but writeLines finds and updates rows by
            // DECLINE, so a line without a number is refused.
            if (platform::IsNull(field.value))
                typeMismatch();
        } else if (col == kDeclQty) {
            field.type = ad::Numeric;
            field.value = CellNumber(cell);
            if (platform::IsNull(field.value))
                field.value = 0.0;
        } else if (col == kInvdate) {
            field.type = ad::DBTimeStamp;
            // Unlike in the number columns, a text that cannot be read does not stop the save; it
            // is stored as Null.
            field.value = CellDate(cell);
        } else if (isNumberColumn(col)) {
            field.type = ad::Numeric;
            field.value = CellNumber(cell);
        } else {
            field.value = MyFunc::dfStr(cell);
        }
        row.append(field);
    }
    return row;
}

void FillHeaderFromRow(ShortRecord& rec, const platform::Recordset& row)
{
    auto text = [&](const char* name) { return MyFunc::dfStr(row.Field(QLatin1String(name))); };
    auto number = [&](const char* name) { return MyFunc::dfNumber(row.Field(QLatin1String(name))); };
    auto date = [&](const char* name) {
        const QVariant v = row.Field(QLatin1String(name));
        return platform::IsNull(v) ? QVariant() : v;
    };
    rec.DECNO = text("DECNO");
    rec.CMCODE = text("CMCODE");
    rec.GOODSNO = text("GOODSNO");
    rec.CONTNO = text("CONTNO");
    rec.CONTCODE = text("CONTCODE");
    rec.VESSEL = text("VESSEL");
    rec.VOY = text("VOY");
    rec.CARLICENSE = text("CARLICENSE");
    rec.CARPROVINCE = text("CARPROVINCE");
    rec.CARTYPE = text("CARTYPE");
    rec.FLIGHTNO = text("FLIGHTNO");
    rec.TRANTYPE = text("TRANTYPE");
    rec.LOAD_PORT = text("LOAD_PORT");
    rec.TOTUNITPACK = text("TOTUNITPACK");
    rec.GROWU = text("GROWU");
    rec.TOTNETWUNIT = text("TOTNETWUNIT");
    rec.M3PL_CODE = text("M3PL_CODE");
    rec.RCVTIME = text("RCVTIME");
    const int conttype = int(CellValue(number("CONTTYPE")));
    rec.CONTTYPE = conttype == 0 ? QVariant() : QVariant(conttype);
    rec.CARFLAG = CellValue(number("CARFLAG")) != 0;
    rec.TOTNUMPACK = number("TOTNUMPACK");
    rec.GROSSWGT = number("GROSSWGT");
    rec.TOTNETW = number("TOTNETW");
    rec.SENDDATE = date("SENDDATE");
    rec.RCVDATE = date("RCVDATE");
    // Tested against 0 and not 1 because a save writes -1 for a set flag.
    rec.USEMANUAL = CellValue(number("USEMANUAL")) != 0;
    rec.mCompTax = text("COMPTAX");
    rec.mCompBrch = number("COMPBRCH");
    rec.mBrokerTax = text("BROKERTAX");
    rec.mBrokerBrch = qint16(CellValue(number("BROKERBRCH")));
    rec.mDivision = text("DIVISION");
    // The baseline for settleTotals: if TOTNETW still equals it to 3 decimals, the total is
    // recomputed; if the user changed it, say from 12.5 to 13, the 13 is kept.
    rec.mTotNetW = MyFunc::SDouble(rec.TOTNETW, 3);
    // Kept as loaded: writeRecord compares it, through EffectiveStatus, with the status stored at
    // that moment and writes nothing when they differ.
    rec.mStatus = text("STATUS");
}

ShortLine LineFromRow(const platform::Recordset& row)
{
    const QStringList& names = LineColumnNames();
    ShortLine line = EmptyLine();
    for (int col = 0; col < kLineColumnCount; ++col) {
        const QVariant v = row.Field(names.at(col));
        // INVDATE is written as a timestamp type; CellDate brings a value with a time back to a
        // plain QDate.
        if (col == kInvdate)
            line[col] = CellDate(v);
        else if (isNumberColumn(col))
            line[col] = platform::IsNull(v) ? QVariant() : MyFunc::dfNumber(v);  // an empty figure stays empty
        else
            line[col] = MyFunc::dfStr(v);
    }
    return line;
}

}  // namespace shortdecl
