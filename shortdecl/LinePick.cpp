/*
 * Refills the current grid row after a line number was picked and capitalises its unit codes.
 * RefillAfterPick reads the number from the row itself and leaves the lookup to
 * CellChecks::LineRefill; it only ever raises the changed flag, so one set earlier survives.
 */
#include "shortdecl/LinePick.h"

#include "core/MyFuncSql.h"
#include "platform/Db.h"
#include "shortdecl/CellChecks.h"
#include "shortdecl/FormShortSupport.h"

namespace shortdecl::LinePick {

QString ProcText() { return FormShortSupport::Proc("TDBGrid1_ButtonClick"); }

bool OpensLineWindow(const QString& exportRef, int column) { return !exportRef.isEmpty() && column == kDecline; }

Outcome RefillAfterPick(ShortLine* row, const QString& exportRef, bool& changed)
{
    if (!row)
        return Outcome::NoLineNumber;
    const QVariant cell = row->value(kDecline);
    const double lineNo = CellChecks::LeadingNumber(cell);
    // The negated test also turns NaN away, which a plain lineNo <= 0 would let through.
    if (!(lineNo > 0))
        return Outcome::NoLineNumber;
    if (exportRef.isEmpty()) {
        changed = true;
        return Outcome::NoExport;
    }
    const bool found = CellChecks::LineRefill(*row, lineNo, MyFunc::dfStr(cell), exportRef, false, ProcText());
    changed = true;
    return found ? Outcome::Refilled : Outcome::NotFound;
}

bool UpperCasedColumn(int column) { return column == kQtyU || column == kDeclQtyU || column == kUnitPack; }

void UpperCaseUnits(ShortLine& row)
{
    for (int column : {int(kQtyU), int(kDeclQtyU), int(kUnitPack)}) {
        // Null cells stay Null instead of becoming empty text, and a short row is not extended.
        if (column < row.size() && !platform::IsNull(row.at(column)))
            row[column] = MyFunc::dfStr(row.at(column)).toUpper();
    }
}

}  // namespace shortdecl::LinePick
