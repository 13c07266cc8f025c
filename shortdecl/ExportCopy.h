#pragma once
// Filling a short declaration from an export declaration of the export database: the header
// from hdec and its invoice header inv_hdr, the refusal of a declaration that another short
// declaration already covers, the goods-transport document of the goods-control list, and the
// copy of every declaration line (ddec) into short_det with the declared figures in both the
// declared and the shipped columns. The editor frmShort runs these from ReadExport1 and
// GetExpData; values reach SQL only through MakeStr or bound parameters.
#include "decl/ShortRecord.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

namespace platform {
class Connection;
}

namespace ExportCopy {

// ---------------------------------------------------------------- statements
// The header of a declaration that is not cancelled, with the 3PL code when sendControl is on.
QString HeaderSql(const QString& refno, bool sendControl);
// Short declarations other than transno of a declaration number, in any status but D.
QString CoveredSql(const QString& transno, const QString& decno);
QString LinesSql(const QString& refno);
QString GrossWeightSql(const QString& refno, const QVariant& item);
QString InvoiceSql(const QString& refno, const QVariant& decline);
// The newest goods-transport document naming a declaration number.
QString GoodsNoSql(const QString& decno);

// ---------------------------------------------------------------- messages
// "จะทำการล้างข้อมูล ส่งออกจริง (ถ้ามี) ของรายการนี้ออกไปก่อนที่จะรับข้อมูลใบขนขาออกใหม่" CRLF
// "ต้องการทำต่อหรือไม่"
QString ClearLinesQuestion();
// "รายการนี้ได้ทำรายการ Short ไปแล้วที่ ref.no. " + transno + " จะทำซ้ำไม่ได้"
QString CoveredText(const QString& transno);
// "บันทึกข้อมูลส่วน Header ยังไม่สำเร็จ" CRLF "รับข้อมูลรายการในใบขนยังไม่ได้"
QString HeaderNotSavedText();

// ---------------------------------------------------------------- the header
// A whole number from -32768 to 32767 of a value's text; anything else (an empty text too)
// throws platform::Error: type mismatch, or overflow for a whole number out of range.
qint16 WholeNumber16(const QVariant& value);

// The Ref. No. of another short declaration (not transno) that covers the declaration number,
// in any status but D; nothing when there is none. Throws platform::Error.
std::optional<QString> CoveredBy(platform::Connection& own, const QString& transno, const QString& decno);

// Whether the export declaration numbered decno may fill the short declaration transno: not when
// another short declaration covers it (the user is told CoveredText, critical, OK). A covering
// check that could not run (reported under proc) refuses nothing.
bool MayFill(const QString& transno, const QString& decno, const QString& proc);

// What GetExpData did with the record.
enum class ExpData {
    NoRefno,   // refno empty: nothing happened
    NoHeader,  // no header row (no inv_hdr row, or hdec cancelled, or unreadable): nothing filled
    Refused,   // another short declaration covers it: message shown, record untouched
    Filled,    // the lines were emptied and the header fields filled
};

// The header part of GetExpData on a record (rec.mTransno is the open record's Ref. No.):
//  - the header is read on core::state().mConnExport;
//  - the covering check runs before anything is changed; a refusal shows CoveredText (critical,
//    OK) and leaves the record as it was;
//  - otherwise the lines are emptied, DECNO (trimmed), mLastDecno, mExpRefno, CMCODE, TOTNUMPACK,
//    TOTUNITPACK (emptied when RFPKG lacks it), TRANTYPE, VESSEL, VOY, LOAD_PORT, GROSSWGT and
//    TOTNETW (3 decimals), GROWU, TOTNETWUNIT, mCompTax, mCompBrch, mBrokerTax, mBrokerBrch,
//    mTotNetW are set; for transport mode "4" GOODSNO (the declaration number) and FLIGHTNO (the
//    first 10 characters of the vessel); with core::state().bSendControl M3PL_CODE.
// Failures are reported under the caller's procedure text proc; a broker branch that is no
// 16-bit whole number is reported and mBrokerBrch keeps its value; a covering check that could
// not run refuses nothing.
ExpData FillFromExport(shortdecl::ShortRecord& rec, const QString& refno, const QString& proc);

// The goods-transport document number of a declaration number from the goods-control list
// (core::state().mConnGoods), when one is configured (mDatabaseContainer) and names one. A failure
// is reported under the caller's procedure text proc and gives nothing.
std::optional<QString> GoodsNumber(const QString& decno, const QString& proc);

// ---------------------------------------------------------------- the lines
// Copies every line of the export declaration refno into short_det of transno, in item order:
// a row per line (added, or updated when one with that line number exists) with tariff codes,
// units, the declared quantity, FOB values and weight in both their declared and shipped columns,
// the line's first invoice (number and date, the date as a date) and gross weight from inv_det
// (gross weight 0 when the line has no invoice line). One transaction on own: every line or
// none. Returns the number of lines copied. Throws platform::Error.
// The lines CopyLines writes, as line-array rows (the invoice's columns Null and hasInvoice false
// when the line has no invoice line). The export declaration is read by three statements,
// whatever its number of lines. Throws platform::Error.
struct CopiedLine {
    shortdecl::ShortLine line;
    bool hasInvoice = false;
};
QVector<CopiedLine> LinesOf(platform::Connection& exportDb, const QString& refno);

int CopyLines(platform::Connection& exportDb, platform::Connection& own, const QString& refno, const QString& transno);

}  // namespace ExportCopy
