/*
 * Copies one recordset row into a single-row Recordset, so later cursor moves don't affect it.
 */
#include "platform/DbRow.h"

namespace platform {

DbRow::DbRow(QStringList names, QVariantList values) : mRow(std::move(names), {std::move(values)}) {}

DbRow DbRow::Current(const Recordset& r)
{
    QStringList names;
    for (int i = 0; i < r.FieldCount(); ++i)
        names << r.FieldName(i);
    DbRow row;
    // Names are kept without a row, so known fields still resolve.
    if (r.IsEOF() || r.IsBOF()) {
        row.mRow = Recordset(names, {});
        return row;
    }
    QVariantList values;
    for (int i = 0; i < r.FieldCount(); ++i)
        values << r.Field(i);
    return DbRow(names, values);
}

DbRow DbRow::First(Recordset r)
{
    // Moves the by-value copy; the caller's position stays.
    r.MoveFirst();
    return Current(r);
}

}  // namespace platform
