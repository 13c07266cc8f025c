#include "decl/ShortStore.h"
#include "decl/RefNoAllocator.h"

#include "core/MyFuncFiles.h"
#include "core/MyFuncFormat.h"
#include "core/MyFuncSql.h"
#include "core/NewerStructure.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "decl/ExportWriteBack.h"
#include "decl/HandOver.h"
#include "decl/Module4.h"
#include "decl/VanSettings.h"
#include "platform/Db.h"
#include "platform/Prompter.h"

#include <QLocale>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <utility>

namespace shortdecl::ShortStore {
namespace {

using MyFunc::RecordField;
using MyFunc::RecordRow;
using platform::Connection;
namespace ad = MyFunc::adType;

constexpr int kLineConsedi = 10000;
constexpr int kLineNumbering = 10005;
constexpr int kLineHeader = 10010;
constexpr int kLineLines = 10015;
constexpr int kLineTotals = 10020;
constexpr int kLineNetTotal = 10025;
constexpr int kLineCommit = 10030;
constexpr int kLinePending = 10035;
constexpr int kLineCompletion = 10040;

// How many Ref. Nos. a save tries when the key of short_hdr refuses the one it formed.
constexpr int kNumberAttempts = 5;

const QString kNew = QStringLiteral("New");
const QString kCrLf = QStringLiteral("\r\n");

// The totals warnings the saves hold meanwhile, or none.
thread_local HeldTotalsWarnings* sHeld = nullptr;

bool differs(double a, double b) { return std::llround((a - b) * 1e5) != 0; }

// The insert of a row with the columns of `row`, its values bound.
QString insertSql(const QString& table, const RecordRow& row)
{
    QStringList cols, marks;
    for (const RecordField& f : row) {
        cols << f.name;
        marks << QStringLiteral("?");
    }
    return QStringLiteral("insert into ") + table + QStringLiteral(" (") + cols.join(QLatin1Char(','))
           + QStringLiteral(") values (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

QVariantList valuesOf(const RecordRow& row)
{
    QVariantList values;
    values.reserve(row.size());
    for (const RecordField& f : row)
        values << f.value;
    return values;
}

void insertRow(Connection& conn, const QString& table, const RecordRow& row)
{
    conn.Execute(insertSql(table, row), valuesOf(row));
}

void updateRow(Connection& conn, const QString& table, const RecordRow& row, const QString& where,
               const QVariantList& whereValues)
{
    QStringList sets;
    QVariantList values;
    for (const RecordField& f : row) {
        sets << f.name + QStringLiteral("=?");
        values << f.value;
    }
    conn.Execute(QStringLiteral("update ") + table + QStringLiteral(" set ") + sets.join(QLatin1Char(','))
                     + QStringLiteral(" where ") + where,
                 values + whereValues);
}

// The settings row of the own database: the VAN in use and broker mode.
struct Settings {
    QString vanName = VanSettings::kVanCat;
    bool broker = false;
};

Settings readSettings(Connection& own)
{
    Settings s;
    const platform::Recordset rs = own.Query(QStringLiteral("select * from consedi"));
    s.vanName = VanSettings::CurrentVanOf(rs);
    if (!rs.IsEOF()) {
        const QVariant broker = rs.Field(QStringLiteral("useBroker"));
        s.broker = !platform::IsNull(broker) && CellValue(broker) != 0;
    }
    return s;
}

// The VAN settings row of a VAN name: 2 and 3 for their names, 1 for any other.
int vanRow(const QString& vanName)
{
    const int n = VanSettings::VanRecNo(vanName);
    return n == 0 ? 1 : n;
}

using Numbering = RefNoAllocator::Allocation;

// The header row as the save writes it, cleaned.
RecordRow headerRow(const ShortRecord& rec, const QString& status, const QString& ediUserId, bool broker,
                    const QString& docType)
{
    RecordRow row = HeaderFieldRow(rec);
    auto text = [](const char* name, const QString& value) {
        return RecordField{QLatin1String(name), ad::VarWChar, value};
    };
    row << text("STATUS", status) << RecordField{QStringLiteral("USEMANUAL"), ad::Numeric, rec.USEMANUAL ? -1 : 0}
        << text("USERNAME", core::state().mUserName) << text("COMPTAX", MyFunc::dfStr(rec.mCompTax))
        << RecordField{QStringLiteral("COMPBRCH"), ad::Integer, MyFunc::dfNumber(rec.mCompBrch)}
        << text("DIVISION", rec.mDivision) << text("BROKERTAX", broker ? rec.mBrokerTax : QString())
        << RecordField{QStringLiteral("BROKERBRCH"), ad::Integer, broker ? rec.mBrokerBrch : qint16(0)}
        << text("EDI_USERID", ediUserId) << text("DOCTYPE", docType);
    MyFunc::ChkSpecialCode(row);
    return row;
}

// The EDI user id of the VAN row of `vanName`, when that row has one.
QString vanEdiUserId(Connection& own, const QString& vanName, const QString& fallback)
{
    const platform::Recordset rs =
        own.Query(QStringLiteral("select EDI_USERID from vorna where rec_no=") + QString::number(vanRow(vanName)));
    if (!rs.IsEOF() && !platform::IsNull(rs.Field(0)))
        return MyFunc::dfStr(rs.Field(0));
    return fallback;
}

struct Sums {
    double packages = 0;
    double net = 0;
    double gross = 0;
    QStringList declines;
};

// Deletes the stored lines and writes the line array; two lines with one number end as one row
// holding the later line.
Sums writeLines(Connection& own, const ShortRecord& rec, const QString& transno)
{
    Sums sums;
    own.Execute(QStringLiteral("delete from short_det where TRANSNO=?"), {transno});
    // The stored lines are gone: a line number is stored already only when an earlier line of
    // the array had it.
    QSet<double> written;
    // Every line row has the same columns: the insert is formed once.
    QString insert;
    for (const ShortLine& line : rec.arShortDet) {
        RecordRow row = LineRow(transno, line);
        MyFunc::ChkSpecialCode(row);
        const QVariant decline = row.at(1 + kDecline).value;
        if (!written.contains(CellValue(decline))) {
            written.insert(CellValue(decline));
            if (insert.isEmpty())
                insert = insertSql(QStringLiteral("short_det"), row);
            own.Execute(insert, valuesOf(row));
        } else {
            updateRow(own, QStringLiteral("short_det"), row.mid(1 + kTarcl), QStringLiteral("TRANSNO=? and DECLINE=?"),
                      {transno, decline});
        }
        sums.declines << MyFunc::dfStr(decline);
        sums.packages += CellValue(row.at(1 + kNumPack).value);
        sums.net += CellValue(line.value(kWeight));
        sums.gross += CellValue(row.at(1 + kGrossdWgt).value);
    }
    return sums;
}

// The export declaration's refno behind a declaration number ("" when there is none).
QString exportRefnoOf(Connection& exp, const QString& decno)
{
    const platform::Recordset ref =
        exp.Query(QStringLiteral("select refno from hdec where dec_no=") + MyFunc::MakeStr(decno));
    return ref.IsEOF() ? QString() : MyFunc::dfStr(ref.Field(0));
}

// The export declaration's lines that are not among the record's lines (`list`, its line numbers):
// their net weight and packages.
struct RestOfExport {
    double weight = 0;
    double packages = 0;
};

RestOfExport restOfExport(Connection& exp, const QString& refno, const QString& list)
{
    QString sql = QStringLiteral("select sum(d.weight) as SumWeight ,sum(d.NUM_PACK) as sumpkg from hdec h,ddec d "
                                 "where h.refno=d.refno and h.refno=")
                  + MyFunc::MakeStr(refno);
    if (!list.isEmpty())
        sql += QStringLiteral(" and d.item not in (") + list + QLatin1Char(')');
    const platform::Recordset rs = exp.Query(sql);
    RestOfExport r;
    if (!rs.IsEOF()) {
        r.weight = CellValue(rs.Field(QStringLiteral("SumWeight")));
        r.packages = CellValue(rs.Field(QStringLiteral("sumpkg")));
    }
    return r;
}

// The gross weight of the export declaration's invoice lines that are not among the record's lines.
double restGross(Connection& exp, const QString& refno, const QString& list)
{
    QString sql =
        QStringLiteral("select sum(gross_wgt) as sumgrosswgt from inv_det where refno=") + MyFunc::MakeStr(refno);
    if (!list.isEmpty())
        sql += QStringLiteral(" and decl not in (") + list + QLatin1Char(')');
    const platform::Recordset rs = exp.Query(sql);
    return rs.IsEOF() ? 0 : CellValue(rs.Field(0));
}

// The header's totals against the sums from the lines. The gross weight is compared only when the
// header's is 0.
struct Comparison {
    double grossField = 0;
    double gross = 0;
    double packField = 0;
    double packages = 0;
};

QStringList warningLines(const Comparison& c)
{
    QStringList lines;
    if (c.grossField == 0 && differs(c.gross, c.grossField))
        lines << QStringLiteral(u"Gross Weight รวม ") + FormatWeight(c.grossField)
                     + QStringLiteral(u" ไม่เท่ากับยอดรวมจากรายการ ") + FormatWeight(c.gross);
    if (differs(c.packages, c.packField))
        lines << QStringLiteral(u"จำนวนหีบห่อรวม ") + FormatCount(c.packField)
                     + QStringLiteral(u" ไม่เท่ากับยอดรวมจากรายการ ") + FormatCount(c.packages);
    return lines;
}

struct Totals {
    double netTotal = 0;
    bool restAdded = false;  // recomputed: the packages of the export declaration's other lines count
    double gross = 0;        // the gross sum, when the header's gross weight is 0
};

// The total net weight (the user's, or the remaining export lines plus the lines) and the gross
// weight sum; adds the export declaration's remaining packages to the sums when the total is
// recomputed.
Totals settleTotals(const ShortRecord& rec, Sums& sums)
{
    Connection& exp = core::ExportConn();
    Totals t;
    const QString refno = exportRefnoOf(exp, rec.DECNO);
    const QString list = sums.declines.join(QLatin1Char(','));

    const double field = CellValue(rec.TOTNETW);
    if (differs(MyFunc::SRound(field, 3), MyFunc::SRound(CellValue(rec.mTotNetW), 3))) {
        t.netTotal = field;
    } else {
        const RestOfExport rest = restOfExport(exp, refno, list);
        t.netTotal = MyFunc::SRound(rest.weight + sums.net, 5);
        t.restAdded = true;
        sums.packages += rest.packages;
    }
    if (CellValue(rec.GROSSWGT) == 0)
        t.gross = sums.gross + restGross(exp, refno, list);
    return t;
}

// Manual mode, after the save's transaction stored the record (status A) without its send-log
// row: the shipped figures go into the export declaration (one transaction there; run again it
// writes the same), and only once they are in, the send-log row. A filed record without a send-log
// row is thus one whose write-back may be missing, and PendingFilingsSql finds it for the next
// start. False when the write-back failed (reported by it).
bool fileByHand(const QString& transno, const QString& writeBackProc)
{
    core::state().bFieldsComplete = !Module4::CheckFieldMiss();
    if (!ExportWriteBack::UpdExportDec(transno, core::state().bFieldsComplete, writeBackProc))
        return false;
    Module4::CheckLogSent2(transno);
    return true;
}

// What the transaction wrote.
struct Written {
    bool missingProfile = false;
    bool statusChanged = false;              // the stored status is no longer the one the record was loaded with
    std::optional<HandOver::Sender> heldBy;  // a send run holds the declaration
    QString refused;                         // its waiting document could not be withdrawn: why
    QString transno;
    QString status;
    Sums sums;
    Totals totals;
};

// Header row of a newly numbered record: inserted only, never over another record's row; a Ref.
// No. that the key refuses is passed over for the next free one.
void insertNumbered(Connection& own, Numbering& n, const RecordRow& values, int& line)
{
    for (int attempt = 1;; ++attempt) {
        try {
            RecordRow row = values;
            row.prepend(RecordField{QStringLiteral("TRANSNO"), ad::VarWChar, n.transno});
            insertRow(own, QStringLiteral("short_hdr"), row);
            return;
        } catch (const platform::Error&) {
            if (attempt >= kNumberAttempts)
                throw;
        }
        line = kLineNumbering;
        RefNoAllocator::Next(own, n);
        line = kLineHeader;
    }
}

// Numbering, header, lines and net total in one transaction. `line` follows the step under way.
Written writeRecord(const ShortRecord& rec, const QString& docType, int& line)
{
    core::ThrowIfNewerStructure();
    Written w;
    w.transno = rec.mTransno;
    Connection& own = core::OwnConn();
    line = kLineConsedi;
    const Settings settings = readSettings(own);
    if (w.transno != kNew) {
        // A document waiting in the out folder goes back first: the VAN never takes the old figures.
        w.refused = HandOver::WithdrawalText(w.transno, HandOver::Withdraw(own, w.transno));
        if (!w.refused.isEmpty())
            return w;
    }
    platform::Transaction tx(own);
    if (w.transno == kNew) {
        line = kLineNumbering;
        Numbering n = RefNoAllocator::Reserve(own, vanRow(settings.vanName));
        if (n.missingProfile) {
            w.missingProfile = true;
            return w;  // rolls back: nothing was written
        }
        line = kLineHeader;
        w.status = ToLetter(rec.USEMANUAL ? Status::Finished : Status::NotSent);
        const RecordRow values =
            headerRow(rec, w.status, vanEdiUserId(own, settings.vanName, n.ediUserId), settings.broker, docType);
        insertNumbered(own, n, values, line);
        RefNoAllocator::Take(own, n);
        w.transno = n.transno;
    } else {
        line = kLineHeader;
        own.Execute(QStringLiteral("update short_hdr set STATUS=STATUS where TRANSNO=?"), {w.transno});
        const platform::Recordset rs =
            own.Query(QStringLiteral("select STATUS from short_hdr where TRANSNO=?"), {w.transno});
        const bool exists = !rs.IsEOF();
        w.status = exists ? MyFunc::dfStr(rs.Field(0)) : QString();
        // The row's write lock is held from the statement above: no run takes it meanwhile.
        if (exists && (w.heldBy = HandOver::HeldBy(own, w.transno)))
            return w;  // rolls back: nothing was written
        if (exists && EffectiveStatus(w.status) != EffectiveStatus(rec.mStatus)) {
            // Sent, answered or queued since it was loaded: never written over.
            w.statusChanged = true;
            w.status = EffectiveStatus(w.status);
            return w;  // rolls back: nothing was written
        }
        if (w.status.trimmed().isEmpty())
            w.status = ToLetter(Status::NotSent);
        if (rec.USEMANUAL)
            w.status = ToLetter(Status::Finished);
        RecordRow row =
            headerRow(rec, w.status, vanEdiUserId(own, settings.vanName, QString()), settings.broker, docType);
        if (exists) {
            updateRow(own, QStringLiteral("short_hdr"), row, QStringLiteral("TRANSNO=?"), {w.transno});
        } else {
            row.prepend(RecordField{QStringLiteral("TRANSNO"), ad::VarWChar, w.transno});
            insertRow(own, QStringLiteral("short_hdr"), row);
        }
    }
    line = kLineLines;
    w.sums = writeLines(own, rec, w.transno);
    line = kLineTotals;
    w.totals = settleTotals(rec, w.sums);
    line = kLineNetTotal;
    own.Execute(QStringLiteral("update short_hdr set TOTNETW=? where TRANSNO=?"), {w.totals.netTotal, w.transno});
    if (rec.USEMANUAL) {
        // Filed again: its Manual send-log row comes back only after the new figures are written
        // into the export declaration (unless the record has rows of paperless sends as well).
        line = kLinePending;
        own.Execute(QStringLiteral("delete from tblLogSent where TRANSNO=? and REMARK='Manual' and not exists "
                                   "(select * from tblLogSent l where l.TRANSNO=? and (l.REMARK is null or "
                                   "l.REMARK<>'Manual'))"),
                    {w.transno, w.transno});
    }
    line = kLineCommit;
    tx.Commit();
    return w;
}

QString formatNumber(double value, int decimals)
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(MyFunc::SRound(value, decimals), 'f', decimals);
}

}  // namespace

QString PendingFilingsSql()
{
    return QStringLiteral("select h.TRANSNO from short_hdr h where h.STATUS=") + SqlLetter(Status::Finished)
           + QStringLiteral(" and h.USEMANUAL<>0 and not exists "
                            "(select * from tblLogSent l where l.TRANSNO=h.TRANSNO) order by h.TRANSNO");
}

int CompletePendingFilings(const ReportNames& names)
{
    // Left for a program that knows the structure a later program updated the database to.
    if (core::NewerStructure())
        return 0;
    QStringList pending;
    if (!Step(names.save, kLineCompletion, [&] {
            for (platform::Recordset rs = core::OwnConn().Query(PendingFilingsSql()); !rs.IsEOF(); rs.MoveNext())
                pending << MyFunc::dfStr(rs.Field(0));
        }))
        return 0;
    int completed = 0;
    for (const QString& transno : pending)
        completed += fileByHand(transno, names.writeBack) ? 1 : 0;
    return completed;
}

HeldTotalsWarnings::HeldTotalsWarnings() : mOuter(std::exchange(sHeld, this)) {}

HeldTotalsWarnings::~HeldTotalsWarnings() { sHeld = mOuter; }

void HeldTotalsWarnings::hold(const QString& transno, bool restAdded)
{
    if (std::none_of(mHeld.cbegin(), mHeld.cend(), [&](const Held& h) { return h.transno == transno; }))
        mHeld.append({transno, restAdded});
}

QVector<HeldTotalsWarnings::Warning> HeldTotalsWarnings::Compare() const
{
    QVector<Warning> out;
    Connection& own = core::OwnConn();
    Connection& exp = core::ExportConn();
    for (const Held& h : mHeld) {
        const platform::Recordset hdr =
            own.Query(QStringLiteral("select DECNO,TOTNUMPACK,GROSSWGT from short_hdr where TRANSNO=?"), {h.transno});
        if (hdr.IsEOF())
            continue;  // not stored: nothing to compare
        Comparison c;
        c.packField = CellValue(hdr.Field(QStringLiteral("TOTNUMPACK")));
        c.grossField = CellValue(hdr.Field(QStringLiteral("GROSSWGT")));
        QStringList declines;
        for (platform::Recordset rs = own.Query(
                 QStringLiteral("select DECLINE,NUM_PACK,GROSSD_WGT from short_det where TRANSNO=?"), {h.transno});
             !rs.IsEOF(); rs.MoveNext()) {
            declines << MyFunc::dfStr(rs.Field(0));
            c.packages += CellValue(rs.Field(1));
            c.gross += CellValue(rs.Field(2));
        }
        const QString decno = MyFunc::dfStr(hdr.Field(QStringLiteral("DECNO")));
        if (h.restAdded || c.grossField == 0) {
            const QString refno = exportRefnoOf(exp, decno);
            const QString list = declines.join(QLatin1Char(','));
            if (h.restAdded)
                c.packages += restOfExport(exp, refno, list).packages;
            if (c.grossField == 0)
                c.gross += restGross(exp, refno, list);
        }
        if (const QStringList lines = warningLines(c); !lines.isEmpty())
            out.append({h.transno, decno, lines});
    }
    return out;
}

QString FormatWeight(double value) { return formatNumber(value, 3); }
QString FormatCount(double value) { return formatNumber(value, 0); }

SaveResult Save(ShortRecord& rec, const ReportNames& names, const SaveContext& ctx)
{
    SaveResult result;
    result.transno = rec.mTransno;
    if (rec.mLocked)
        return result;
    // Nothing is checked or stored on a database a later program updated: the user is told so.
    if (core::RefuseNewerStructure()) {
        result.messages << core::NewerStructureRefusal();
        return result;
    }
    const SaveValidation::ValidationResult checks = SaveValidation::CheckRecord(rec, names.save);
    if (!checks.ok()) {
        result.messages << (checks.mMsgCritical.isEmpty() ? checks.mMsgExclaim : checks.mMsgCritical);
        SaveValidation::ShowValidationLists(checks);
        return result;
    }
    if (ctx.unchangedLinesWarning)
        ctx.unchangedLinesWarning();
    if (!ctx.takenLines.isEmpty())
        rec.arShortDet = ctx.takenLines;
    return Store(rec, checks.docType, names);
}

SaveResult Store(ShortRecord& rec, const QString& docType, const ReportNames& names)
{
    SaveResult result;
    result.transno = rec.mTransno;
    int line = kLineConsedi;
    Written w;
    try {
        w = writeRecord(rec, docType, line);
    } catch (const platform::Error& e) {
        modAutoErrHandler::ProjectErrorHandler(names.save, e, line);
        return result;
    }
    if (w.heldBy || !w.refused.isEmpty()) {
        const QString text = w.heldBy ? HandOver::HeldText(w.transno, *w.heldBy) : w.refused;
        result.messages << text;
        result.held = true;
        platform::MsgBox(text, platform::mb::OKOnly | platform::mb::Exclamation);
        return result;
    }
    if (w.statusChanged) {
        const QString caption = StatusCaption(w.status);
        const QString text = QStringLiteral(u"Ref. No. ") + rec.mTransno + QStringLiteral(u" เปลี่ยนสถานะเป็น ")
                             + (caption.isEmpty() ? w.status : caption)
                             + QStringLiteral(u" แล้ว ไม่ได้บันทึกการแก้ไข ข้อมูลจะแสดงใหม่ตามที่บันทึกไว้");
        result.messages << text;
        result.statusChanged = true;
        result.status = w.status;
        platform::MsgBox(text, platform::mb::OKOnly | platform::mb::Exclamation);
        return result;
    }
    if (w.missingProfile) {
        const QString text = QStringLiteral(u"ต้องใส่รหัสนำหน้า Ref. no. ใน PAPERLESS SETUP ก่อน");
        result.messages << text;
        platform::MsgBox(text, platform::mb::OKOnly | platform::mb::Exclamation);
        return result;
    }
    rec.mTransno = w.transno;
    rec.mStatus = w.status;
    rec.TOTNETW = w.totals.netTotal;
    rec.mTotNetW = MyFunc::SDouble(w.totals.netTotal, 3);
    if (rec.USEMANUAL)
        fileByHand(w.transno, names.writeBack);

    const QStringList warning =
        warningLines({CellValue(rec.GROSSWGT), w.totals.gross, CellValue(rec.TOTNUMPACK), w.sums.packages});
    if (sHeld) {
        // Compared once the work that saves has stored the record's lines.
        sHeld->hold(w.transno, w.totals.restAdded);
    } else if (!warning.isEmpty()) {
        const QString text = QStringLiteral(u"คำเตือน") + kCrLf + warning.join(kCrLf);
        result.messages << text;
        platform::MsgBox(text, platform::mb::OKOnly);
    }
    rec.mChanged = false;
    result.ok = true;
    result.transno = w.transno;
    result.status = w.status;
    result.totNetW = w.totals.netTotal;
    return result;
}

}  // namespace shortdecl::ShortStore
