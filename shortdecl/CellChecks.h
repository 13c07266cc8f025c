#pragma once
// The checks of the editor's line grid TDBGrid1, run when the user leaves an edited cell and
// before its new value is stored (TDBGrid1_BeforeColUpdate), and the line refill that fills a
// row from the export declaration line of its number.
//
// The checks work on the current row of the line array (arShortDet): the edited cell still holds
// its old value, the new one is passed beside it; cells of other columns that a check fills or
// recomputes are written into the row at once. A refused edit leaves the edited cell as it was.
//
// Reads ddec and inv_det on core::state().mConnExport and RFUNT and RFPKG on
// core::state().mConnRef, values bound as parameters. A failing read is reported under
// "(Form) frmShort::Sub TDBGrid1_BeforeColUpdate" (or the caller's procedure text for the refill)
// and the check goes on with its next step.
#include "decl/ShortRecord.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace shortdecl::CellChecks {

// The number at the start of a value's text, read up to the first character that cannot continue
// a number (blanks before it skipped); 0 when the text does not start with a number. A number
// value is itself; Null is 0.
double LeadingNumber(const QVariant& value);

// Whether a grid column holds numbers (0, 3, 5, 7, 9, 11, 12, 13, 16 to 19).
bool IsNumberColumn(int column);

// What may be typed into a grid column, as a regular expression for the cell editor: column 0 at
// most 4 digits; the other number columns digits with grouping commas, one decimal point and a
// leading minus; the invoice date (15) digits and "/", at most 10; "" (anything) for the text
// columns.
QString InputPattern(int column);

// The typed text of a number column as the number it stands for (grouping commas allowed, blanks
// around it ignored); Null for an empty text; nothing (an invalid optional) for a text that is no
// number. The typed text of the invoice date (15) as its date when written "dd/mm/yyyy"; Null for
// an empty text; nothing for any other text, a two-digit year included (its century is not
// guessed). Values that are already numbers or dates come back unchanged (a date time as its
// date); text columns keep the text.
std::optional<QVariant> TypedValue(int column, const QVariant& typed);

// The editor state the checks read and change.
struct GridState {
    QString exportRef;        // mExpRefno: refno of the export declaration behind the record
    bool* changed = nullptr;  // the editor's changed flag; never cleared here
};

// The check of an edited cell. `value` is the new content (as typed, or a number); on acceptance
// it holds the value to store (number columns: the number; column 0 the line number). Returns
// false to refuse the edit. Messages go through the prompter:
//   column 0 not above 0        "ต้องใส่ลำดับรายการในใบขนด้วย" (OK, no icon)
//   column 0 not in ddec        "ไม่พบลำดับที่ <n> ในใบขน" (critical)
//   column 3 below 0            "ปริมาณเป็นลบไม่ได้" (critical)
//   column 4 or 6 not in RFUNT  "ไม่พบรหัสหน่วยปริมาณ" (critical)
//   column 8 not in RFPKG       "ไม่พบรหัสหน่วยหีบห่อ" (critical)
//   column 9 below 0            "น้ำหนักสุทธิเป็นลบไม่ได้" (critical)
//   column 10 not exactly KGM, TNE, GRM or CTM  "รหัสหน่วยน้ำหนักไม่ถูกต้อง" (critical)
// A text typed into a number column that is no number, or into the invoice date that is no date
// with a four-digit year, is refused without a message (the cell editor's input pattern keeps
// most such text out).
bool BeforeColUpdate(ShortLine& row, int column, QVariant& value, const GridState& state);

// The FOB proration of a new shipped quantity (column 3) on a row: columns 11 and 12 from the
// declared quantity (16), declared foreign FOB (17) and exchange rate (19).
void ProrateFob(ShortLine& row, const QVariant& shippedQty);
// Column 12 from a new foreign FOB value (column 11) and the rate, unrounded.
void FobBahtFromForeign(ShortLine& row, const QVariant& fobForeign);

// The line refill: fills columns 1 to 12 and 16 to 19 of the row from the ddec line `lineNo` of
// the export declaration `exportRef`, then (with the package-unit step) empties column 8 when its
// code is not in RFPKG, then, when the line was found, columns 13 to 15 from the first inv_det
// line of that item (the invoice date as its date value). A line not found shows
// "ไม่พบลำดับที่ " + lineText + " ในใบขน" (critical) and leaves the row's other cells as they
// are. Returns true when the ddec line was found.
bool LineRefill(ShortLine& row, double lineNo, const QString& lineText, const QString& exportRef, bool packageUnitStep,
                const QString& procText);

// The weight units column 10 accepts.
const QStringList& WeightUnits();

// The procedure text the grid checks report under.
QString ProcText();

}  // namespace shortdecl::CellChecks
