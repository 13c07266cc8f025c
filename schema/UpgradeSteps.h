#pragma once
// The versioned structure changes of the own database (and of the export database's customer
// table) from version 3.03 up to kStructureVersion, as the statements and actions each database
// kind needs. The upgrade run (UpgradeRun.h) carries them out in order; nothing here touches a
// database.
#include "platform/Dialect.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace UpgradeSteps {

// The database kinds; a step list is made for a known kind only.
using Kind = platform::DbKind;

// The kind a database format names: "MS SQL", "ORACLE", "MS ACCESS", "SQLITE"; nothing otherwise.
std::optional<Kind> KindOf(const QString& dbFormat);

// The words that differ per kind in the statements written once for all kinds. The embedded
// kind has statements of its own and uses none of these.
struct Dialect {
    QString textType;    // "nvarchar" / "varchar" / "varchar2"
    QString collation;   // " COLLATE Thai_CI_AS " on MS SQL, empty elsewhere
    QString qtyType;     // quantities
    QString weightType;  // weights
    QString flagType;    // one-digit flags
    QString retype;      // "alter column" / "modify"
};
Dialect DialectOf(Kind kind);

enum class Db { Own, Export };

struct Action {
    enum Type {
        Sql,              // through the runner of `db`; errors follow the run's policy
        SqlQuiet,         // through the runner of `db`; every error is ignored
        SqlRetype,        // ORACLE column retype (UpdOra2): each error reported, then the next
        CatalogTable,     // MS ACCESS: the table `sql` names is created through the schema catalog
        ReconnectOwn,     // MS ACCESS: the own connection is closed and opened again
        FillVanCode,      // reads consedi's row; sets VANCODE where it is Null
        FillVanProfile,   // vorna row 1 gets PROFILE from consedi.sub_name and USEVAN 1
        VersionUpdate,    // "update consedi set version=<step>"
        SqlUnlessColumn,  // the file kinds: `sql`, which adds `column` to `table`, runs only when the
                          // table of `db` lacks that column (read from the database as the step runs)
        SqlUnlessTable,   // MS ACCESS: `sql`, which creates `table`, runs only when the database of
                          // `db` lacks it (the other kinds pass over the error of an existing table)
    };
    Type type = Sql;
    Db db = Db::Own;
    QString sql;            // the statement; for CatalogTable the table's name
    QString table, column;  // SqlUnlessColumn: the column the statement adds; SqlUnlessTable: the table
};

struct Step {
    QString number;  // as the version update writes it: "3.03", "3.059", "4"
    int milli = 0;   // the number in thousandths: 3030, 3059, 4000
    QVector<Action> actions;
    bool TouchesExport() const;
};

// Every step in ascending order, with the actions of the given kind.
QVector<Step> Steps(Kind kind);

// The structure version this program expects.
constexpr double kStructureVersion = 4.056;
constexpr int kStructureVersionMilli = 4056;

// A version in thousandths, rounded (4.045 gives 4045).
int VersionMilli(double version);

// "update consedi set version=" and the step's number.
QString VersionUpdateSql(const QString& number);

// The six statements of the ORACLE retype of one column through a copy column.
QStringList UpdOra2(const QString& table, const QString& column, const QString& type);

// The embedded schema's CREATE TABLE statement of a table, on one line; throws platform::Error
// when the schema has no such table.
QString EmbeddedCreateTableSql(bool exportDatabase, const QString& table);

// True when a database error's description is one the run passes over (an object or column
// that is already there, a constraint that is not).
bool IsToleratedError(const QString& description, Kind kind);

}  // namespace UpgradeSteps
