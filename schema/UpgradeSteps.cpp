/*
 * Supplies what an upgrade run needs to know about a database kind: its SQL words, its ordered
 * steps, ready-made statements and the errors to pass over. The functions keep no state between
 * calls and return text or values for others to execute. KindOf turns a format name into a known
 * kind, and that kind then selects the dialect, the step list and the extra tolerated messages.
 */
#include "schema/UpgradeSteps.h"

#include "platform/Error.h"
#include "schema/EmbeddedSchema.h"
#include "schema/UpgradeStepBuilder.h"

#include <QRegularExpression>
#include <cmath>

namespace UpgradeSteps {

std::optional<Kind> KindOf(const QString& dbFormat)
{
    const Kind kind = platform::KindOfFormat(dbFormat);
    if (kind == Kind::Unknown)
        return std::nullopt;
    return kind;
}

Dialect DialectOf(Kind kind)
{
    switch (kind) {
    case Kind::MsSql:
        // The collation brings its own spaces on both sides, so it can be pasted between two words
        // of a statement, and the empty text of the other kinds adds nothing.
        return {"nvarchar", " COLLATE Thai_CI_AS ", "NUMERIC(18,3)", "NUMERIC(18,5)", "NUMERIC(1,0)", "alter column"};
    case Kind::Access: return {"varchar", "", "DOUBLE", "DOUBLE", "int", "alter column"};
    case Kind::Oracle: return {"varchar2", "", "NUMBER(18,3)", "NUMBER(18,5)", "NUMBER(1,0)", "modify"};
    // Both kinds fall out of the switch to a Dialect whose fields are all empty.
    case Kind::Sqlite: break;
    case Kind::Unknown: break;
    }
    return {};
}

bool Step::TouchesExport() const
{
    for (const Action& a : actions)
        if (a.db == Db::Export)
            return true;
    return false;
}

// Steps3 must stay in front, because the joined list has to ascend by version.
QVector<Step> Steps(Kind kind) { return Steps3(kind) + Steps4(kind); }

QString EmbeddedCreateTableSql(bool exportDatabase, const QString& table)
{
    const auto which = exportDatabase ? EmbeddedSchema::Which::Export : EmbeddedSchema::Which::Own;
    // The opening parenthesis is part of the pattern so that a name cannot match a longer one:
    // LOG1 finds "create table log1 (" but not "CREATE TABLE LOG10 (". Escaping keeps special
    // characters in the name literal.
    const QRegularExpression head(QStringLiteral("^CREATE TABLE\\s+%1\\s*\\(").arg(QRegularExpression::escape(table)),
                                  QRegularExpression::CaseInsensitiveOption);
    // The first match wins. simplified() folds every run of white space, also inside quoted text.
    for (const QString& statement : EmbeddedSchema::SplitStatements(EmbeddedSchema::Script(which)))
        if (head.match(statement).hasMatch())
            return statement.simplified();
    throw platform::Error(platform::err::SubscriptOutOfRange,
                          QStringLiteral("The embedded schema has no table %1").arg(table));
}

// A decimal such as 4.045 has no exact binary form, so the product may fall just below 4045, and a
// plain cast would then give 4044.
int VersionMilli(double version) { return int(std::llround(version * 1000.0)); }

// The number is inserted unquoted, so it must be a valid SQL numeral with a decimal point.
QString VersionUpdateSql(const QString& number) { return QStringLiteral("update consedi set version=") + number; }

// ORACLE refuses to lower the precision or scale of a column that holds values, so the values wait
// in a copy column meanwhile.
QStringList UpdOra2(const QString& table, const QString& column, const QString& type)
{
    const QString col = column.toUpper();
    QStringList out;
    out << "alter table " + table + " add (" + col + "NEW " + type + ")";
    const qsizetype comma = type.indexOf(QLatin1Char(','));
    // The tail of the type closes the call: for column qty and NUMBER(18,3) it is ",3)", which
    // gives QTYNEW=round(QTY,3).
    if (comma >= 0)
        out << "update " + table + " set " + col + "NEW=round(" + col + type.mid(comma);
    // The column must be emptied after the copy and before the modify; the copy column is dropped
    // only once the values are back.
    out << "update " + table + " set " + col + "=null";
    out << "alter table " + table + " modify (" + col + " " + type + ")";
    out << "UPDATE " + table + " set " + col + "=" + col + "NEW";
    out << "alter table " + table + " drop column " + col + "NEW";
    return out;
}

bool IsToleratedError(const QString& description, Kind kind)
{
    // These are tested for every kind, as case-sensitive parts of the description. ORA-01440 is
    // the refusal to narrow a column that still holds values.
    static const char* const texts[] = {"Column names in each table must be unique",
                                        "There is already an object named",
                                        "already has a primary key",
                                        "already exists on table",
                                        "name is already used",
                                        "is not a constraint",
                                        "ORA-00955",
                                        "ORA-01440",
                                        "ORA-01430",
                                        "ORA-01408",
                                        "ORA-02260",
                                        "ORA-02261",
                                        "ORA-02264",
                                        "ORA-02441"};
    for (const char* t : texts)
        if (description.contains(QLatin1String(t)))
            return true;
    // The embedded engine's words for a column or table that is already there.
    if (kind == Kind::Sqlite)
        return description.contains(QLatin1String("duplicate column name"))
               || description.contains(QLatin1String("already exists"));
    // MS ACCESS's, for a table, a field or an index that is already there ("Table 'X' already
    // exists.", "Field 'C' already exists in table 'X'.", "Table 'X' already has an index named 'I'."):
    // a step stopped inside runs again over what its statements left, each of which stood at once.
    if (kind == Kind::Access)
        return description.contains(QLatin1String("already exists"))
               || description.contains(QLatin1String("already has an index named"));
    return false;
}

}  // namespace UpgradeSteps
