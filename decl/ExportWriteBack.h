#pragma once
// Writing the shipped figures of an accepted (or hand-filed) short declaration back into the
// export declaration it amends: hdec, inv_hdr, ddec and inv_det of the export database. Every
// declared value is kept once in the column of the same name ending in "1" (filled only while it
// is Null); the header's FOB totals are recomputed from all its items.
#include "platform/Db.h"

#include <QString>
#include <QVariant>

namespace ExportWriteBack {

// The write-back behind frmSend's UpdExportDec. Reads the short declaration mRefno and its lines
// on mConnOwn and writes into mConnExport in one transaction: either every row is amended or,
// after a failure (reported under the caller's procedure text proc), none is. A Ref. No. that
// short_hdr does not hold, a declaration without lines, or a DECNO that hdec does not hold writes
// nothing. bFlag false also sets hdec.useshort to 1; true leaves it alone. Run again it writes the
// same values (the declared ones stay as first kept). False after a reported failure, true when
// the rows were amended or there was nothing to write.
bool UpdExportDec(const QString& mRefno, bool bFlag, const QString& proc);

// The same writes inside transactions the caller holds on own and exp (the response reader
// records a whole response file in one): nothing is reported or committed here, a failure
// throws platform::Error.
// Returns what it read on the way: the count of the declaration's lines and the refno of the
// export declaration its DECNO names ("" when hdec holds none, or without lines: nothing looked up).
struct WrittenBack {
    int lines = 0;
    QString refno;
};
WrittenBack WriteBackInTransaction(platform::Connection& own, platform::Connection& exp, const QString& mRefno,
                                   bool bFlag);
// The same writes of figures read already: the lines and header figures in the columns of
// SentDocuments::Lines (the figures a document carried, kept when it was handed over).
WrittenBack WriteBackLines(platform::Connection& exp, platform::Recordset& lines, bool bFlag);

// The export declaration of a declaration number (hdec.dec_no) as it was before any write-back, inside
// the caller's export transaction: every figure the write-back changes takes again the declared value
// kept in its column ending in "1" (where one was kept), and the header's FOB totals are recomputed
// from its items. The refno of the export declaration ("" when hdec holds none). Throws
// platform::Error.
QString RestoreDeclared(platform::Connection& exp, const QString& decNo);
// The header's FOB totals recomputed from all its items and written into hdec (hdec.useshort set to
// 1 unless bFlag); `line` follows the step being run.
void WriteTotals(platform::Connection& exp, const QString& refno, bool bFlag, int& line);

// ---- the arithmetic ------------------------------------------------------------------------

// The value rounded to `decimals` places, an exact half (taken at 15 significant digits) to the
// even digit: 0.125 -> 0.12, 0.375 -> 0.38, 2.625 -> 2.62.
double RoundHalfEven(double value, int decimals);

// A line's FOB amount as written into ddec: Null stays Null, any other value RoundHalfEven to 2.
QVariant LineFob(const QVariant& shipped);

// The value a declared ("1") column takes: its own value once filled, else the current value.
QVariant Kept(const QVariant& declared, const QVariant& current);

// The header totals written into hdec.fob_vb and hdec.fob_vf. sumVb and sumVf are the sums of the
// items' fob_vb and fob_vf (Null counts 0). With items in more than one currency and a non-zero
// exchange rate, fob_vf is SRound(sumVb / exchR, 2); otherwise it is sumVf. Both are taken at 15
// significant digits, as a decimal text of them would carry.
struct FobTotals {
    double fobVb = 0;
    double fobVf = 0;
};
FobTotals HeaderFobTotals(const QVariant& sumVb, const QVariant& sumVf, int currencyCount, const QVariant& exchR);

}  // namespace ExportWriteBack
