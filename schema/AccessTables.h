#pragma once
// Whole tables that the structure upgrade adds to MS ACCESS database files: the response
// activity table of the export file (version 3.062) and the edit-reason table LOG1 of the own
// file (version 4.012). A small catalog stand-in turns the table, column and key definitions
// into Jet DDL text and runs it on a connection to the file. (The embedded kind creates the same
// tables with the DDL of its schema.)
#include "platform/Db.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace AccessTables {

// Column types, numbered as the catalog numbers them.
enum class ColumnType { Integer = 3, Double = 5, Date = 7, VarWChar = 202 };

struct ColumnDef {
    QString name;
    ColumnType type = ColumnType::VarWChar;
    int definedSize = 0;
    bool autoIncrement = false;
    bool nullable = false;         // without it a new column refuses Null
    bool allowZeroLength = false;  // a text column accepts ""
};

struct IndexDef {
    QString name;
    QStringList columns;
    bool primaryKey = false;
    bool unique = false;
    bool clustered = false;
    bool disallowNulls = false;
};

struct TableDef {
    QString name;
    QVector<ColumnDef> columns;
    IndexDef key;
};

const TableDef& ActivityResponseTable();  // export file
const TableDef& Log1Table();              // own file

// The file the catalog opens: the folder without one trailing "\", "\", the name, ".mdb".
QString DatabaseFile(const QString& folder, const QString& databaseName);
// The connection string of that file for the Jet provider.
QString JetConnectionString(const QString& folder, const QString& databaseName);

// Stand-in for the schema catalog of an Access file.
class AccessCatalog {
public:
    using Executor = std::function<void(const QString& sql)>;
    // Runs the DDL through the given executor (which throws platform::Error on failure).
    explicit AccessCatalog(Executor exec) : mExec(std::move(exec)) {}
    // Runs the DDL on an open connection.
    explicit AccessCatalog(platform::Connection& conn);

    static QString CreateTableSql(const TableDef& table);
    static QString CreateIndexSql(const QString& table, const IndexDef& index);

    // Adds the whole table with its columns at once; throws platform::Error when it cannot.
    void AppendTable(const TableDef& table) { mExec(CreateTableSql(table)); }
    // Adds the key to the stored table; throws platform::Error when it clashes.
    void AppendIndex(const QString& table, const IndexDef& index) { mExec(CreateIndexSql(table, index)); }

private:
    Executor mExec;
};

// The table, then its key, each step showing its own failure ("Error In CreateTables",
// "Error In CreateIndexes") and the key still tried after a failed table.
void CreateTableAndKey(AccessCatalog& catalog, const TableDef& table);

// What the catalog would run, as statements (the table, then its key): for script files.
QStringList CatalogStatements(const TableDef& table);

}  // namespace AccessTables

namespace CreateDB_3062 {
// Creates tblActivityResponse in the export database file (mDatabaseExport) of the folder.
// Every failure is shown here; the caller learns nothing.
void CreateDB_tblActivityResponse(QString folder);
}  // namespace CreateDB_3062

namespace Createdb4012 {
// Creates LOG1 in the own database file (mDatabaseOwn) of the folder.
void CreateMDB4012(QString folder);
}  // namespace Createdb4012
