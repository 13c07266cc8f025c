#pragma once
// The line pick of the editor's line grid and the rules of its key and click events: the button
// of the line-number column opens the export declaration's line window, and when that window has
// closed the current row is filled again from the export declaration line of its number. Typed
// goods and package unit codes turn to capitals; the weight unit is left as typed.
#include "decl/ShortRecord.h"

#include <QString>

namespace shortdecl::LinePick {

// Whether the button of a grid column opens the line window: only the button of column 0, and
// only while the editor knows the export declaration behind the record.
bool OpensLineWindow(const QString& exportRef, int column);

enum class Outcome {
    NoLineNumber,  // no current row, or its line number is not above 0: nothing done
    NoExport,      // the editor knows no export declaration now: only marked changed
    Refilled,      // the row was filled from the export declaration line
    NotFound,      // the line is not in the export declaration: message shown, row kept
};

// After the line window has closed and the declaration number was checked again: refills the
// current row (nullptr when the grid has none) from the ddec line of its number and that line's
// invoice line, without the package-unit step, and marks the record changed (except for
// NoLineNumber). Failures are reported under "(Form) frmShort::Sub TDBGrid1_ButtonClick".
Outcome RefillAfterPick(ShortLine* row, const QString& exportRef, bool& changed);

// Whether typing into a grid column is turned to capitals (columns 4, 6 and 8).
bool UpperCasedColumn(int column);
// Columns 4, 6 and 8 of the row in capitals (the key-release rule); column 10 stays as typed.
void UpperCaseUnits(ShortLine& row);

// The procedure text of the line pick.
QString ProcText();

}  // namespace shortdecl::LinePick
