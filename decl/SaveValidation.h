#pragma once
// The checks a short declaration passes before it is stored: the header (declaration number,
// exporter, package unit, transport mode, loading port, weight units against the export
// declaration) and every line (line number, tariff and statistics codes, quantities, units
// against the reference code lists). Faults are collected into two lists, errors and warnings;
// the record is stored only when both are empty.
//
// Reads company, hdec and inv_hdr on core::state().mConnExport and RFUNT and RFPKG on
// core::state().mConnRef. A failing read is reported (ProjectErrorHandler, under the procedure
// text of SaveRecord) and its check counts as passed.
#include "decl/ShortRecord.h"

#include <QString>

namespace shortdecl::SaveValidation {

struct ValidationResult {
    QString mMsgCritical;      // errors, one per line (CR LF between)
    QString mMsgExclaim;       // warnings, one per line
    bool exportFound = false;  // the export declaration of DECNO was found
    QString docType;           // its inv_hdr.doctype; "" when not found
    bool ok() const { return mMsgCritical.isEmpty() && mMsgExclaim.isEmpty(); }
};

// The caption of a line column in the line grid, as the line messages name it: 1
// "พิกัดศุลกากร", 2 "รหัสสถิติ", 3 "ปริมาณตาม Invoice", 4 and 6 "หน่วยปริมาณ", 8 "หน่วยหีบห่อ",
// 9 "น.น.สุทธิ", 10 "หน่วยน้ำหนัก"; "" for the others.
QString LineCaption(int column);

// "ลำดับที่ใบขน <line> ต้องใส่<caption>ด้วย" and "ลำดับที่ใบขน <line>  ไม่พบ<caption>".
QString RowMessage(const QVariant& lineNo, int column);
QString NotFoundMessage(const QVariant& lineNo, int column);

// Runs every header and line check in order and returns both lists. A failed lookup is
// reported under the caller's procedure text proc and the check passes.
ValidationResult CheckRecord(const ShortRecord& rec, const QString& proc);

// Shows the lists: the errors in one box with the critical icon; only when there are none, the
// warnings in one box with the exclamation icon (OK button, the program's title). Returns true
// when both lists are empty and nothing was shown.
bool ShowValidationLists(const ValidationResult& result);

}  // namespace shortdecl::SaveValidation
