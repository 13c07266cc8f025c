/*
 * Describes two Access tables as data and creates them in .mdb files through Jet DDL. The
 * definitions are built once on first use; AccessCatalog turns them into a CREATE TABLE and a
 * CREATE INDEX statement and passes these to its executor. The two entry points at the end choose
 * folder, database name and table, and createInFile opens the file and runs both steps. Platform
 * errors are shown in message boxes on the way and do not reach the caller.
 */
#include "schema/AccessTables.h"

#include "core/ProgramState.h"
#include "platform/Prompter.h"

#include <QFileInfo>

namespace AccessTables {
namespace {

// Two flags of the same type follow the size: first whether Null is allowed, then whether empty
// text is. Swapping them still compiles but changes which columns become NOT NULL.
ColumnDef col(const char* name, ColumnType type, int size, bool nullable, bool zeroLength, bool autoInc = false)
{
    ColumnDef c;
    c.name = QLatin1String(name);
    c.type = type;
    c.definedSize = size;
    c.nullable = nullable;
    c.allowZeroLength = zeroLength;
    c.autoIncrement = autoInc;
    return c;
}

// Builds a unique key that refuses Null over the given columns, in their order. Both tables name
// it PrimaryKey.
IndexDef primaryKey(QStringList columns)
{
    IndexDef k;
    k.name = QStringLiteral("PrimaryKey");
    k.columns = std::move(columns);
    k.primaryKey = true;
    k.unique = true;
    k.clustered = false;
    k.disallowNulls = true;
    return k;
}

TableDef makeActivityResponse()
{
    using T = ColumnType;
    TableDef t;
    t.name = QStringLiteral("tblActivityResponse");
    // The size reaches the DDL for text columns only; the sizes given for the number and date
    // columns have no effect on the SQL.
    t.columns = {
        col("Id", T::Integer, 4, false, false, true),
        col("ReferenceNo", T::VarWChar, 50, false, true),
        col("Status", T::VarWChar, 50, false, true),
        col("EntryNo", T::VarWChar, 18, false, true),
        col("Qty", T::Double, 9, true, true),
        col("QtyUnit", T::VarWChar, 3, false, true),
        col("Weight", T::Double, 9, true, true),
        col("WeightUnit", T::VarWChar, 3, true, true),
        col("Pack", T::Double, 9, true, true),
        col("PackUnit", T::VarWChar, 3, true, true),
        col("InvoiceNo", T::VarWChar, 35, true, true),
        col("CanceledDate", T::VarWChar, 50, true, true),
        col("ContainerNo", T::VarWChar, 17, true, true),
        col("HBL", T::VarWChar, 35, true, true),
        col("GoodControlList", T::VarWChar, 12, true, true),
        col("EntryDate", T::VarWChar, 10, true, true),
        col("ReleaseDate", T::VarWChar, 10, true, true),
        col("ReleaseTime", T::VarWChar, 8, true, true),
        col("LoadedDate", T::VarWChar, 10, true, true),
        col("LoadedTime", T::VarWChar, 8, true, true),
        col("DepartureDate", T::VarWChar, 10, true, true),
        col("DepartureTime", T::VarWChar, 8, true, true),
        col("StatDatetime", T::Date, 0, true, true),
        col("CSVDatetime", T::Date, 0, true, true),
    };
    t.key = primaryKey({QStringLiteral("Id")});
    return t;
}

TableDef makeLog1()
{
    using T = ColumnType;
    TableDef t;
    t.name = QStringLiteral("LOG1");
    t.columns = {
        col("TRANSNO", T::VarWChar, 13, false, true), col("ITEM", T::Integer, 0, false, false),
        col("DESCR", T::VarWChar, 255, true, true),   col("USERNAME", T::VarWChar, 10, true, true),
        col("UPDDATE", T::Date, 0, true, false),      col("UPDTIME", T::VarWChar, 10, true, true),
    };
    // The key covers both columns, so one TRANSNO can have many rows as long as their ITEM numbers
    // differ.
    t.key = primaryKey({QStringLiteral("TRANSNO"), QStringLiteral("ITEM")});
    return t;
}

QString bracketed(const QString& name) { return QLatin1Char('[') + name + QLatin1Char(']'); }

// Gives the Jet type name: a VarWChar of size 13 becomes TEXT(13), and an Integer becomes COUNTER,
// Jet's self-numbering type, when it is marked autoIncrement. A value outside the enum yields an
// empty string.
QString jetType(const ColumnDef& c)
{
    switch (c.type) {
    case ColumnType::Integer: return c.autoIncrement ? QStringLiteral("COUNTER") : QStringLiteral("INTEGER");
    case ColumnType::Double: return QStringLiteral("DOUBLE");
    case ColumnType::Date: return QStringLiteral("DATETIME");
    case ColumnType::VarWChar: return QStringLiteral("TEXT(%1)").arg(c.definedSize);
    }
    return QString();
}

void showFailure(const platform::Error& e, const QString& title)
{
    platform::MsgBox(QString::number(e.number()) + QStringLiteral(" / ") + e.description(), platform::mb::OKOnly,
                     title);
}

// Opens the file and runs the table's two catalog steps; failures are shown here.
void createInFile(const QString& folder, const QString& databaseName, const TableDef& table)
{
    platform::Connection conn;
    try {
        const QString file = DatabaseFile(folder, databaseName);
        // The error thrown for a missing file is caught just below, so it is shown in the same way
        // as a failed Open, and no DDL runs.
        if (!QFileInfo::exists(file))  // the file is opened, never created
            throw platform::Error(platform::err::DbGenericError, QStringLiteral("Could not find file '%1'.").arg(file));
        conn.Open(JetConnectionString(folder, databaseName));
    } catch (const platform::Error& e) {
        showFailure(e, QString());
        return;
    }
    AccessCatalog catalog(conn);
    CreateTableAndKey(catalog, table);
}

}  // namespace

// The definition is built at the first call and then shared, so the returned reference stays valid
// until the program ends.
const TableDef& ActivityResponseTable()
{
    static const TableDef t = makeActivityResponse();
    return t;
}

const TableDef& Log1Table()
{
    static const TableDef t = makeLog1();
    return t;
}

// Both "C:\DATA" and "C:\DATA\" give "C:\DATA\name.mdb". Just one trailing backslash is dropped,
// and a trailing forward slash is kept.
QString DatabaseFile(const QString& folder, const QString& databaseName)
{
    QString f = folder;
    if (f.endsWith(QLatin1Char('\\')))
        f.chop(1);
    return f + QLatin1Char('\\') + databaseName + QStringLiteral(".mdb");
}

QString JetConnectionString(const QString& folder, const QString& databaseName)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;") + QStringLiteral("Data Source=")
           + DatabaseFile(folder, databaseName) + QStringLiteral(";") + QStringLiteral("Jet OLEDB:Database Password=;")
           + QStringLiteral("Jet OLEDB:Engine Type=5;");
}

// The executor holds the connection by reference, so the connection must outlive the catalog. In
// createInFile it does, being declared first and therefore destroyed last.
AccessCatalog::AccessCatalog(platform::Connection& conn) : mExec([&conn](const QString& sql) { conn.Execute(sql); }) {}

// For LOG1 the text begins CREATE TABLE [LOG1] ([TRANSNO] TEXT(13) NOT NULL, [ITEM] INTEGER NOT
// NULL, [DESCR] TEXT(255). The brackets let a name that is also a reserved word pass as a column
// name.
QString AccessCatalog::CreateTableSql(const TableDef& table)
{
    QStringList cols;
    for (const ColumnDef& c : table.columns)
        cols << bracketed(c.name) + QLatin1Char(' ') + jetType(c)
                    + (c.nullable ? QString() : QStringLiteral(" NOT NULL"));
    return QStringLiteral("CREATE TABLE ") + bracketed(table.name) + QStringLiteral(" (")
           + cols.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// For LOG1 this gives CREATE UNIQUE INDEX [PrimaryKey] ON [LOG1] ([TRANSNO], [ITEM]) WITH PRIMARY.
// The DISALLOW NULL ending applies only to an index that is not the primary key.
QString AccessCatalog::CreateIndexSql(const QString& table, const IndexDef& index)
{
    QStringList cols;
    for (const QString& c : index.columns)
        cols << bracketed(c);
    QString sql = QStringLiteral("CREATE ") + (index.unique ? QStringLiteral("UNIQUE ") : QString())
                  + QStringLiteral("INDEX ") + bracketed(index.name) + QStringLiteral(" ON ") + bracketed(table)
                  + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + QLatin1Char(')');
    // A primary key refuses Null by itself; Jet has no clustered indexes.
    if (index.primaryKey)
        sql += QStringLiteral(" WITH PRIMARY");
    else if (index.disallowNulls)
        sql += QStringLiteral(" WITH DISALLOW NULL");
    return sql;
}

// Two separate try blocks keep the steps independent. Only platform::Error is handled here; any
// other exception passes through to the caller.
void CreateTableAndKey(AccessCatalog& catalog, const TableDef& table)
{
    try {
        catalog.AppendTable(table);
    } catch (const platform::Error& e) {
        showFailure(e, QStringLiteral("Error In CreateTables"));
    }
    try {
        catalog.AppendIndex(table.name, table.key);
    } catch (const platform::Error& e) {
        showFailure(e, QStringLiteral("Error In CreateIndexes"));
    }
}

// The order matters to a script: the index statement needs the table to exist.
QStringList CatalogStatements(const TableDef& table)
{
    return {AccessCatalog::CreateTableSql(table), AccessCatalog::CreateIndexSql(table.name, table.key)};
}

}  // namespace AccessTables

namespace CreateDB_3062 {
void CreateDB_tblActivityResponse(QString folder)
{
    // createInFile sits in the unnamed namespace inside AccessTables, so it can be called only
    // from this source file. The database name is read from the program state at the time of the
    // call.
    AccessTables::createInFile(folder, core::state().mDatabaseExport, AccessTables::ActivityResponseTable());
}
}  // namespace CreateDB_3062

namespace Createdb4012 {
void CreateMDB4012(QString folder)
{
    AccessTables::createInFile(folder, core::state().mDatabaseOwn, AccessTables::Log1Table());
}
}  // namespace Createdb4012
