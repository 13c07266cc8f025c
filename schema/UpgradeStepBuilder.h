#pragma once
// Building blocks of the version step lists (UpgradeStepList3.cpp, UpgradeStepList4.cpp).
#include "schema/UpgradeSteps.h"

namespace UpgradeSteps {

// Builds the action list of one step for one kind.
class StepBuilder {
public:
    StepBuilder(Kind kind, QString number, int milli) : mKind(kind)
    {
        mStep.number = std::move(number);
        mStep.milli = milli;
    }
    Kind kind() const { return mKind; }
    bool is(Kind k) const { return mKind == k; }

    StepBuilder& sql(const QString& s, Db db = Db::Own) { return add(Action::Sql, s, db); }
    StepBuilder& quiet(const QString& s, Db db = Db::Own) { return add(Action::SqlQuiet, s, db); }
    StepBuilder& retype(const QString& s) { return add(Action::SqlRetype, s, Db::Own); }
    StepBuilder& catalog(const QString& table, Db db) { return add(Action::CatalogTable, table, db); }
    StepBuilder& action(Action::Type t) { return add(t, QString(), Db::Own); }
    StepBuilder& version() { return add(Action::VersionUpdate, VersionUpdateSql(mStep.number), Db::Own); }
    // Embedded kind: a column added to a table.
    StepBuilder& addColumn(const QString& table, const QString& column, const QString& type, Db db = Db::Own)
    {
        return sql(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, type), db);
    }
    // The file kinds: `statement` adds `column` to `table`, and runs only when the table lacks it.
    StepBuilder& addMissingColumn(const QString& table, const QString& column, const QString& statement)
    {
        add(Action::SqlUnlessColumn, statement, Db::Own);
        mStep.actions.last().table = table;
        mStep.actions.last().column = column;
        return *this;
    }
    // MS ACCESS: `statement` creates `table` in `db`, and runs only when the database lacks it.
    StepBuilder& createMissingTable(const QString& table, const QString& statement, Db db = Db::Own)
    {
        add(Action::SqlUnlessTable, statement, db);
        mStep.actions.last().table = table;
        return *this;
    }
    Step take() { return std::move(mStep); }

private:
    StepBuilder& add(Action::Type t, const QString& s, Db db)
    {
        Action a;
        a.type = t;
        a.db = db;
        a.sql = s;
        mStep.actions.append(a);
        return *this;
    }
    Kind mKind;
    Step mStep;
};

// Column types of the embedded schema: texts compare without case, as on the other kinds.
inline const QString kText = QStringLiteral("TEXT COLLATE NOCASE");
inline const QString kNum = QStringLiteral("NUMERIC");
inline const QString kInt = QStringLiteral("INTEGER");
inline const QString kDate = QStringLiteral("DATE");

// The steps 3.03 to 3.076 and from 4.0 on, in their order.
QVector<Step> Steps3(Kind kind);
QVector<Step> Steps4(Kind kind);

}  // namespace UpgradeSteps
