#pragma once
// A bound on a statement's wait for another transaction's row lock, where the database engine has
// no lock timeout of the session (ORACLE): the client sets the statement's query timeout, and the
// driver cancels a statement that is still running when it has passed. MS SQL and SQLite bound
// the wait in the engine instead (Dialect::OpenStatements).
#include "platform/Dialect.h"

#include <QString>
#include <chrono>

class QSqlQuery;

namespace platform {

// The bound for one statement of a database kind, in whole seconds (the limit rounded up, at
// least 1): ORACLE's writes (insert, update, delete, merge, and a select that locks its rows with
// "for update" without a wait of its own, which Dialect::RowLock names). 0 for every other
// statement and kind: ORACLE's readers never wait for a writer, and the other kinds bound the wait
// in the engine. ORACLE answers a statement its bound cancelled with ORA-01013 (the ODBC driver:
// SQLSTATE HYT00), which WriteTimedOut tells.
int WriteTimeout(DbKind kind, const QString& sql, std::chrono::milliseconds limit);

// Whether a provider's error is a statement that its bound (WriteTimeout) cancelled: a busy
// database, as Dialect::IsBusy tells the others.
bool WriteTimedOut(DbKind kind, const QString& nativeCode, const QString& text);

// Puts a bound of `seconds` on a prepared statement of an ODBC connection: the statement's query
// timeout. False where it could not be put (another driver, or no ODBC library in the process);
// true and nothing done for 0.
bool SetStatementTimeout(QSqlQuery& query, int seconds);

}  // namespace platform
