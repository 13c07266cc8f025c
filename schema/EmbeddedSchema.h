#pragma once
// The four embedded (SQLite) databases at the current structure version: their DDL and seed rows
// live in schema/*.sql, compiled into the resources as ":/schema/<file>". A database is the file
// <folder>/<database name>.db.
#include <QString>
#include <QStringList>

namespace platform {
class Connection;
}

namespace EmbeddedSchema {

enum class Which { Own, Export, CustRef, Goods };

// Structure version of the own tables that the DDL creates.
inline constexpr double kStructureVersion = 4.056;
// Fixed name of the customs reference database.
inline const QString kCustRefName = QStringLiteral("CUST_REF");

// The resource that holds the DDL of a database, e.g. ":/schema/own.sql".
QString ResourcePath(Which which);
// The DDL and seed rows of a database (UTF-8 text): "<db>.sql" followed by the files that extend it,
// ":/schema/<db>-*.sql" in name order. Throws platform::Error when a resource is missing.
QString Script(Which which);
// The demo rows kept as SQL for a database: ":/schema/demo-<db>-*.sql" in name order (empty when
// there are none); run after the demo's own rows.
QString DemoScript(Which which);
// Splits a script into its statements: ";" ends a statement outside quotes; "--" comments are dropped.
QStringList SplitStatements(const QString& script);
// The CREATE INDEX and CREATE UNIQUE INDEX statements of a database's DDL (each "IF NOT EXISTS").
QStringList IndexStatements(Which which);
// Adds the indexes of the DDL that an existing SQLite database lacks, in one transaction;
// indexes already there are left as they are, and an index of a table or column the database
// does not have (yet) is passed over. (The one unique index, of the print settings, repeats their
// table's primary key: no rows of a file can stand in its way.) Throws platform::Error.
void AddIndexes(platform::Connection& conn, Which which);

// <folder>/<name>.db
QString DatabaseFile(const QString& folder, const QString& name);

// Creates the database file from its DDL, in one transaction. Refuses (platform::Error) when the
// file already exists; a failed creation leaves no file behind.
void CreateDatabase(Which which, const QString& file);
// The same from a script of the same form as the DDL (the tests make databases of earlier structures).
void CreateDatabaseFromScript(const QString& script, const QString& file);
// Creates the folder when needed and in it the own, export, reference ("CUST_REF") and
// goods-control-list databases; no goods-control-list database when goodsName is empty.
void CreateAll(const QString& folder, const QString& ownName, const QString& exportName, const QString& goodsName);

}  // namespace EmbeddedSchema
