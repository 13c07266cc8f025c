/*
 * Collects everything that stops a record from being stored. CheckRecord runs checkHeader once and
 * checkLine for each line, and both append to the same ValidationResult; ShowValidationLists then
 * presents it. Database reads go through query, which turns a failure into a report and an empty
 * optional, so callers must tell "no answer" from "no row". Unit lookups share one cache for the
 * length of a check.
 */
#include "decl/SaveValidation.h"

#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "platform/Db.h"
#include "platform/Prompter.h"

#include <QHash>
#include <optional>

namespace shortdecl::SaveValidation {
namespace {

// These numbers are passed to ProjectErrorHandler as the line of the failure and tell which lookup
// failed. Both unit tables share the last one.
constexpr int kLineExporter = 10000;
constexpr int kLineExportDecl = 10005;
constexpr int kLineUnitLookup = 10010;

const QString kCrLf = QStringLiteral("\r\n");

void append(QString& list, const QString& message)
{
    if (!list.isEmpty())
        list += kCrLf;
    list += message;
}

bool isBlank(const QVariant& v) { return MyFunc::dfStr(v).trimmed().isEmpty(); }

// Runs a query; a failure is reported and gives nothing.
std::optional<platform::Recordset> query(const platform::ConnectionPtr& conn, const QString& sql, int line,
                                         const QString& proc)
{
    try {
        // A missing connection is raised as an error here so that it takes the same reporting path
        // as a failed query instead of being dereferenced.
        if (!conn)
            throw platform::Error(platform::err::ObjectRequired, QStringLiteral("Object required"));
        return conn->Query(sql);
    } catch (const platform::Error& e) {
        modAutoErrHandler::ProjectErrorHandler(proc, e, line);
        return std::nullopt;
    }
}

// Whether a unit code is in a code list: true or false, nothing when the lookup failed. A code is
// looked up once per check of a record (`known`, by table and code).
std::optional<bool> unitExists(const QString& table, const QString& code, QHash<QString, bool>& known,
                               const QString& proc)
{
    // The table is part of the key because the same code may exist in one list and not in the
    // other; the newline keeps the two parts apart.
    const QString key = table + QLatin1Char('\n') + code;
    if (const auto it = known.constFind(key); it != known.constEnd())
        return *it;
    const auto rs = query(core::state().mConnRef,
                          QStringLiteral("select G_UNITC,G_UNITN ,G_UNITN_S from ") + table
                              + QStringLiteral(" where g_unitc=") + MyFunc::MakeStr(code),
                          kLineUnitLookup, proc);
    // A failure is not remembered, so a later line with the same code tries the lookup again and
    // may report again.
    if (!rs)
        return std::nullopt;
    known.insert(key, !rs->IsEOF());
    return !rs->IsEOF();
}

void checkHeader(const ShortRecord& rec, ValidationResult& r, const QString& proc)
{
    if (rec.DECNO.trimmed().isEmpty())
        append(r.mMsgExclaim, QStringLiteral(u"ต้องใส่เลขที่ใบขนสินค้าขาออกด้วย"));
    // The company is looked up only when a code was entered. A failed lookup adds no message,
    // whereas a successful one without a row says the company was not found.
    if (rec.CMCODE.trimmed().isEmpty()) {
        append(r.mMsgExclaim, QStringLiteral(u"ต้องใส่รหัสบริษัทด้วย"));
    } else if (const auto rs =
                   query(core::state().mConnExport,
                         QStringLiteral("select * from company where cmcode=") + MyFunc::MakeStr(rec.CMCODE),
                         kLineExporter, proc)) {
        if (!rs->IsEOF()) {
            if (isBlank(rs->Field(QStringLiteral("tax_id"))))
                append(r.mMsgCritical, QStringLiteral(u" ต้องใส่เลขประจำตัวผู้เสียภาษีของบริษัทผู้ส่งออกด้วย"));
            // Only a negative branch number is refused; 0 is accepted.
            if (CellValue(rs->Field(QStringLiteral("branch_no"))) < 0)
                append(r.mMsgCritical, QStringLiteral(u" ต้องใส่ลำดับสาขาของบริษัทผู้ส่งออกด้วย"));
        } else {
            append(r.mMsgExclaim, QStringLiteral(u" ไม่พบรหัสบริษัทผู้ส่งออกในแฟ้มบริษัทผู้ส่งออก"));
        }
    }
    if (rec.TOTUNITPACK.trimmed().isEmpty())
        append(r.mMsgCritical, QStringLiteral(u"ต้องใส่หน่วยหีบห่อรวมด้วย"));
    if (rec.TRANTYPE.trimmed().isEmpty())
        append(r.mMsgCritical, QStringLiteral(u"ต้องใส่ประเภทการขนส่ง ด้วย"));
    if (rec.LOAD_PORT.trimmed().isEmpty())
        append(r.mMsgCritical, QStringLiteral(u"ต้องใส่บรรทุกท่า/ส่งออกที่ ด้วย"));

    const auto rs =
        query(core::state().mConnExport,
              QStringLiteral("select h.grosswgt,inv.growu,inv.totnetw,inv.netwu,inv.doctype from inv_hdr inv,hdec h "
                             "where h.refno = inv.refno and h.dec_no = ")
                  + MyFunc::MakeStr(rec.DECNO),
              kLineExportDecl, proc);
    // Just the first joined row is used. When there is none, no message is added and exportFound
    // stays false, which leaves the caller to decide what a missing export declaration means.
    if (rs && !rs->IsEOF()) {
        r.exportFound = true;
        r.docType = MyFunc::dfStr(rs->Field(QStringLiteral("doctype")));
        // The units are compared exactly as stored, without trimming, so a difference in case or
        // blanks counts as a mismatch.
        if (rec.GROWU != MyFunc::dfStr(rs->Field(QStringLiteral("growu"))))
            append(r.mMsgCritical, QStringLiteral(u"หน่วยของ Gross Weight ไม่ตรงกับใบขนสินค้าขาออก"));
        if (rec.TOTNETWUNIT != MyFunc::dfStr(rs->Field(QStringLiteral("netwu"))))
            append(r.mMsgCritical, QStringLiteral(u"หน่วยของ Net Weight ไม่ตรงกับใบขนสินค้าขาออก"));
    }
}

// A unit cell: the row message when empty, the not-found message when the list lacks it.
void checkUnit(const ShortLine& line, int col, const QString& table, ValidationResult& r, QHash<QString, bool>& known,
               const QString& proc)
{
    const QVariant lineNo = line.value(kDecline);
    const QVariant cell = line.value(col);
    if (isBlank(cell)) {
        append(r.mMsgCritical, RowMessage(lineNo, col));
        return;
    }
    // The code is trimmed first, so "KGM" and "KGM " share one cache entry and one query.
    const std::optional<bool> found = unitExists(table, MyFunc::dfStr(cell).trimmed(), known, proc);
    // Only a definite "not in the list" is a fault; an empty result means the lookup failed and
    // was already reported.
    if (found && !*found)
        append(r.mMsgCritical, NotFoundMessage(lineNo, col));
}

// Checks one line in column order. A missing line number ends the checks at once, since the other
// messages identify the line by it.
void checkLine(const ShortLine& line, ValidationResult& r, QHash<QString, bool>& known, const QString& proc)
{
    const QVariant lineNo = line.value(kDecline);
    double number = 0;
    // A text that is no number is neither empty nor 0 (storing it fails later).
    if (isBlank(lineNo) || (ReadCellNumber(lineNo, &number) && number == 0)) {
        append(r.mMsgExclaim, QStringLiteral(u"ต้องใส่ลำดับที่ในใบขนด้วย"));
        return;
    }
    if (isBlank(line.value(kTarcl)))
        append(r.mMsgExclaim, RowMessage(lineNo, kTarcl));
    if (isBlank(line.value(kTarst)))
        append(r.mMsgExclaim, RowMessage(lineNo, kTarst));
    // Negative values alone are refused, so a quantity of 0 passes; the net weight below follows
    // the same rule.
    if (CellValue(line.value(kQty)) < 0)
        append(r.mMsgExclaim, RowMessage(lineNo, kQty));
    // Unit faults go to the critical list, while the other faults of a line are exclamations.
    // Quantity units are sought in RFUNT and package units in RFPKG.
    checkUnit(line, kQtyU, QStringLiteral("RFUNT"), r, known, proc);
    checkUnit(line, kDeclQtyU, QStringLiteral("RFUNT"), r, known, proc);
    checkUnit(line, kUnitPack, QStringLiteral("RFPKG"), r, known, proc);
    if (CellValue(line.value(kWeight)) < 0)
        append(r.mMsgExclaim, RowMessage(lineNo, kWeight));
    // The weight unit only has to be filled in; no code list is consulted for it.
    if (isBlank(line.value(kWeightU)))
        append(r.mMsgExclaim, RowMessage(lineNo, kWeightU));
}

}  // namespace

QString LineCaption(int column)
{
    switch (column) {
    case kTarcl: return QStringLiteral(u"พิกัดศุลกากร");
    case kTarst: return QStringLiteral(u"รหัสสถิติ");
    case kQty: return QStringLiteral(u"ปริมาณตาม Invoice");
    // Both quantity units share a caption, so a message about one reads the same as a message
    // about the other.
    case kQtyU:
    case kDeclQtyU: return QStringLiteral(u"หน่วยปริมาณ");
    case kUnitPack: return QStringLiteral(u"หน่วยหีบห่อ");
    case kWeight: return QStringLiteral(u"น.น.สุทธิ");
    case kWeightU: return QStringLiteral(u"หน่วยน้ำหนัก");
    default: return QString();
    }
}

QString RowMessage(const QVariant& lineNo, int column)
{
    return QStringLiteral(u"ลำดับที่ใบขน ") + MyFunc::dfStr(lineNo) + QStringLiteral(u" ต้องใส่") + LineCaption(column)
           + QStringLiteral(u"ด้วย");
}

QString NotFoundMessage(const QVariant& lineNo, int column)
{
    return QStringLiteral(u"ลำดับที่ใบขน ") + MyFunc::dfStr(lineNo) + QStringLiteral(u"  ไม่พบ") + LineCaption(column);
}

ValidationResult CheckRecord(const ShortRecord& rec, const QString& proc)
{
    ValidationResult r;
    checkHeader(rec, r, proc);
    // The cache lives for one record check: many lines with the same unit cost one query, yet a
    // code added to the list later is seen by the next check.
    QHash<QString, bool> known;
    for (const ShortLine& line : rec.arShortDet)
        checkLine(line, r, known, proc);
    return r;
}

bool ShowValidationLists(const ValidationResult& result)
{
    // Errors hide the warnings: with both lists filled, the user sees only the errors now and
    // meets any remaining warnings at the next check. Either box makes the result false.
    if (!result.mMsgCritical.isEmpty()) {
        platform::MsgBox(result.mMsgCritical, platform::mb::OKOnly | platform::mb::Critical);
        return false;
    }
    if (!result.mMsgExclaim.isEmpty()) {
        platform::MsgBox(result.mMsgExclaim, platform::mb::OKOnly | platform::mb::Exclamation);
        return false;
    }
    return true;
}

}  // namespace shortdecl::SaveValidation
