#pragma once
// One short declaration as the editor frmShort holds it: the header values of its controls, the
// values it keeps without a control, its record state and the line array arShortDet. The window
// copies its controls into a ShortRecord before a save and back after a load; the storing code
// (ShortStore) and the checks (SaveValidation) work on this struct alone.
//
// Stored as one short_hdr row and one short_det row per line, both keyed by TRANSNO.
#include "core/MyFuncFiles.h"
#include "decl/ShortStatus.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace platform {
class Recordset;
}

namespace shortdecl {

// The 21 columns of a line of arShortDet, in the order of the short_det columns they hold.
enum LineColumn : int {
    kDecline = 0,  // DECLINE    line number of the export declaration item
    kTarcl,        // TARCL      tariff class
    kTarst,        // TARST      statistics code
    kQty,          // QTY        shipped quantity (invoice unit)
    kQtyU,         // QTY_U      its unit
    kDeclQty,      // DECL_QTY   shipped quantity (customs unit)
    kDeclQtyU,     // DECL_QTYU  its unit
    kNumPack,      // NUM_PACK   number of packages
    kUnitPack,     // UNIT_PACK  package unit
    kWeight,       // WEIGHT     shipped net weight
    kWeightU,      // WEIGHTU    weight unit
    kFobVf,        // FOB_VF     shipped FOB, foreign currency
    kFobVb,        // FOB_VB     shipped FOB, baht
    kGrossdWgt,    // GROSSD_WGT gross weight of the line
    kInvno,        // INVNO      invoice number
    kInvdate,      // INVDATE    invoice date, held as a date value (QDate); Null when none
    kQty1,         // QTY1       declared quantity
    kFob1Vf,       // FOB1_VF    declared FOB, foreign currency
    kFob1Vb,       // FOB1_VB    declared FOB, baht
    kExch,         // EXCH       exchange rate
    kWeight1,      // WEIGHT1    declared net weight (no grid column)
};
constexpr int kLineColumnCount = 21;

// One row of arShortDet: kLineColumnCount cells.
using ShortLine = QVector<QVariant>;
// A line with every cell Null.
ShortLine EmptyLine();
// The short_det column of each line column, in line column order ("DECLINE" .. "WEIGHT1").
const QStringList& LineColumnNames();

// The width in characters of a text line column (TARCL 12, TARST 3, the units 3, INVNO 35); 0
// for a number or date column.
int LineTextWidth(int column);

// The caption shown beside the Ref. No. for a stored status ("ยังไม่ส่ง", "Outbox", ...); empty
// for any other text.
QString StatusCaption(const QString& status);
// The status a STATUS text stands for: trimmed, and "N" when empty (a record never sent).
QString EffectiveStatus(const QString& status);
// True for the letters that make the record read-only on screen: W, O, U, X, A, D.
bool IsLockingStatus(const QString& status);

// The Ref. No. of a VAN profile and a counter: the profile followed by the counter in nine
// digits ("ABCD" and 1234 give "ABCD000001234").
QString MakeTransno(const QString& profile, qint64 counter);

struct ShortRecord {
    // Ref. No. of the record; "New" until its first save numbers it.
    QString mTransno = QStringLiteral("New");

    // Header fields, named after the short_hdr column each one holds (the control in brackets).
    QString DECNO;        // (Text1) export declaration number
    QString CMCODE;       // (txtCmcode) exporter code
    QString GOODSNO;      // (Text3a) goods transport document number
    QString CONTNO;       // (Text5) container number
    QString CONTCODE;     // (Text7) container code
    QString VESSEL;       // (TDBCombo7)
    QString VOY;          // (Text4)
    QString CARLICENSE;   // (Text3)
    QString CARPROVINCE;  // (TDBCombo6)
    QString CARTYPE;      // (Text12)
    QString FLIGHTNO;     // (Text11)
    QString TRANTYPE;     // (TDBCombo9) transport mode code
    QString LOAD_PORT;    // (TDBCombo24) port of loading
    QString TOTUNITPACK;  // (TDBCombo37) package unit of the total
    QString GROWU;        // (TDBComboGWUnit) gross weight unit
    QString TOTNETWUNIT;  // (TDBComboNetWUnit) net weight unit
    QString M3PL_CODE;    // (txt3PL)
    QString RCVTIME;      // (Text6)
    // (Option0..Option3) the digit of the chosen container option, 0 "None" to 3 "MTY"; Null
    // when no option is chosen, and then the stored CONTTYPE is left as it is.
    QVariant CONTTYPE;
    bool CARFLAG = false;    // (Check1) stored as "1" / "0"
    QVariant TOTNUMPACK;     // (TDBNumber36) total packages
    QVariant GROSSWGT;       // (TDBNumber2) total gross weight
    QVariant TOTNETW;        // (TDBNumber5) total net weight
    QVariant SENDDATE;       // (TDBDate2) Null when empty
    QVariant RCVDATE;        // (TDBDate1) Null when empty
    bool USEMANUAL = false;  // PMOption2 (Manual) chosen; PMOption1 (Paperless) otherwise

    // Values kept without a control.
    QVariant mCompTax;       // exporter tax id (text)
    QVariant mCompBrch;      // exporter branch (number)
    QString mBrokerTax;      // customs agent tax id
    qint16 mBrokerBrch = 0;  // customs agent branch
    QString mDivision;       // exporter division
    QVariant mTotNetW;       // total net weight as loaded or last stored, 3 decimals

    // Record state.
    QString mStatus;         // STATUS of the loaded row
    bool mChanged = false;   // unsaved edits
    bool mLocked = false;    // read-only on screen: a save stores nothing
    bool mEditSent = false;  // a sent record unlocked by Edit after a recorded reason
    QString mExpRefno;       // refno of the export declaration DECNO names
    QString mLastDecno;      // declaration number last checked

    QVector<ShortLine> arShortDet;  // the lines, rows from 0
};

// The short_hdr columns the header fields hold, with their values as the save writes them:
// texts as they stand, CARFLAG as "1"/"0", number and date fields by value. CONTTYPE is left out
// when no container option is chosen. Type codes are those ChkSpecialCode tells apart.
MyFunc::RecordRow HeaderFieldRow(const ShortRecord& rec);

// The short_det row of one line: TRANSNO, then the 21 columns. Number columns take the cell's
// number (Null when the cell is empty; DECL_QTY 0 when empty); DECL_QTYU "" when empty; INVDATE
// the cell's date, Null when the cell is empty or holds no date. DECLINE must be a number.
// A number cell holding text that is no number throws platform::Error (type mismatch).
MyFunc::RecordRow LineRow(const QString& transno, const ShortLine& line);

// A cell's number: Null for Null or blank text, the number of a number or numeric text; other
// text throws platform::Error (type mismatch).
QVariant CellNumber(const QVariant& cell);
// The number of a cell holding a number or a text that reads wholly as one.
bool ReadCellNumber(const QVariant& cell, double* out);
// The cell as a number for sums and comparisons: Null, blank or no number gives 0.
double CellValue(const QVariant& cell);
// The date of an invoice date cell: a date value (a QDateTime gives its date), or a text with a
// four-digit year written "dd/mm/yyyy" (day and month of one or two digits) or "yyyy-mm-dd";
// Null for anything else. A text with a two-digit year gives Null: its century is not guessed.
QVariant CellDate(const QVariant& cell);

// Loading: the record's values from its short_hdr row (texts "" for Null, numbers 0 for Null,
// dates Null as Null, CONTTYPE Null when 0 or Null, USEMANUAL from any non-zero value, mTotNetW
// the net weight with 3 decimals, mStatus). mTransno, the state flags and the lines are not
// touched.
void FillHeaderFromRow(ShortRecord& rec, const platform::Recordset& row);
// A line of arShortDet from the current short_det row: numbers as stored (Null stays Null: an empty
// figure is shown and saved again empty), texts "" for Null,
// the invoice date as its date value (QDate; Null stays Null).
ShortLine LineFromRow(const platform::Recordset& row);

}  // namespace shortdecl
