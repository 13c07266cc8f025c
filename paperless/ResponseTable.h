#pragma once
// The own database's table response: customs messages about short declarations, key REFNO +
// ITEM. The response reader and the schema-error recording add rows; the status browser lists
// them. Values from response files reach SQL only as bound parameters.
#include "platform/Db.h"
#include "platform/Dialect.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace ResponseTable {

// Longest MESSAGE kept.
constexpr int kMessageLength = 255;

// The statement that reads the highest ITEM of one REFNO (bound as its only parameter).
QString HighestItemSql(const platform::Dialect& dialect);

// One more than the highest ITEM of refno so far; 1 for the first. Run it inside the transaction
// that adds the row, after that transaction has written (and so locked) something, so that two
// workstations cannot take the same number. Throws platform::Error.
int NextItem(platform::Connection& conn, const QString& refno);

// The message as stored: its first 255 characters.
QString CutMessage(const QString& message);

// Stores the row refno + item with the given columns: adds it, or overwrites those columns of a
// row that exists already under that key. Throws platform::Error.
using Columns = QList<QPair<QString, QVariant>>;
void Store(platform::Connection& conn, const QString& refno, int item, const Columns& columns);
// Adds the row refno + item, known not to exist (item from NextItem in the same transaction).
void Add(platform::Connection& conn, const QString& refno, int item, const Columns& columns);

// A declaration's rows, newest first (the Ref. No. is the bound parameter).
QString ListSql();
// The same, each with customs' stamp as the answer gave it (ANSWERSTAMP; Null for a row no answer
// of the declaration's documents names), for a database whose structure keeps the stamps.
QString ListWithStampsSql();

}  // namespace ResponseTable
