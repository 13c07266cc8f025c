#pragma once
// One row of a query as values: no cursor, no connection. Fields are read by name without case,
// as from a Recordset, with the same errors: an unknown name throws 3265, and reading a field of
// the empty row (no row was found) throws 3021. Null is an invalid QVariant.
#include "platform/Db.h"

#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace platform {

class DbRow {
public:
    DbRow() = default;
    // The row with these column names and values (as many values as names).
    DbRow(QStringList names, QVariantList values);
    // The current row of a recordset; the empty row when it has none.
    static DbRow Current(const Recordset& r);
    // The first row a query returned; the empty row when it returned none.
    static DbRow First(Recordset r);

    bool IsEmpty() const { return mRow.IsEOF(); }
    int FieldCount() const { return mRow.FieldCount(); }
    QString FieldName(int i) const { return mRow.FieldName(i); }
    bool HasField(const QString& name) const { return mRow.HasField(name); }
    QVariant Field(const QString& name) const { return mRow.Field(name); }
    QVariant Field(int index) const { return mRow.Field(index); }

private:
    Recordset mRow;  // none or one row, positioned on it
};

}  // namespace platform
