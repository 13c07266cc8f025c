/*
 * RunStep walks a step's actions in list order and hands each to the code for its type, which
 * sends SQL to the own or the export runner according to the action's db. Where transactions
 * apply, they are opened before the first action and committed after the last, so an error that
 * leaves the loop skips both commits. The sub name read by one action is kept in a local variable
 * for a later one, which makes the order of the list matter. The version reached goes back to the
 * caller through the context.
 */
#include "schema/UpgradeStepRunner.h"

#include "core/MyFunc.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "platform/Db.h"
#include "schema/AccessTables.h"
#include "schema/UpgradeScript.h"

#include <optional>

namespace UpgradeRun {
namespace {

using UpgradeSteps::Action;
using UpgradeSteps::Db;
using UpgradeSteps::Kind;

const QString kProcUpdOra2 = QStringLiteral("(Form) MDIForm1::Sub UpdOra2");
constexpr int kLineUpdOra2 = 10100;

// The reference points at the object held by the program state, so it must not be kept beyond the
// current action. A missing connection becomes error 91 here instead of a null dereference.
platform::Connection& connection(Db db)
{
    const platform::ConnectionPtr& c = db == Db::Own ? core::state().mConnOwn : core::state().mConnExport;
    if (!c)
        throw platform::Error(91, QStringLiteral("Object variable or With block variable not set"));
    return *c;
}

void send(const Action& a)
{
    if (a.db == Db::Own)
        UpdExecSQL(a.sql);
    else
        UpdExecSQLExport(a.sql);
}

// Only platform::Error is examined, and by its description text, not its number. An error that is
// not tolerated is rethrown unchanged and ends the step.
void sendTolerant(const QString& sql, Db db, Kind kind)
{
    try {
        if (db == Db::Own)
            UpdExecSQL(sql);
        else
            UpdExecSQLExport(sql);
    } catch (const platform::Error& e) {
        if (!UpgradeSteps::IsToleratedError(e.description(), kind))
            throw;
    }
}

// The whole table of an Access file: written as its statements in script mode, else through the
// catalog on the file, which shows its own failures.
void catalogTable(const Action& a, const StepContext& ctx)
{
    const bool exportFile = a.db == Db::Export;
    // The db alone picks the table; the action's sql is not read here.
    const AccessTables::TableDef& table =
        exportFile ? AccessTables::ActivityResponseTable() : AccessTables::Log1Table();
    if (ctx.script) {
        // These go through send, without the tolerance test, so the first error ends the step.
        for (const QString& s : AccessTables::CatalogStatements(table))
            send({Action::Sql, a.db, s});
        return;
    }
    if (exportFile)
        CreateDB_3062::CreateDB_tblActivityResponse(MyFunc::GetServerName());
    else
        Createdb4012::CreateMDB4012(MyFunc::GetServerName());
}

// Sub name of the settings row; the VAN code is set where it is still Null.
QString fillVanCode(StepContext& ctx)
{
    // The check is needed because calling an empty std::function throws.
    if (ctx.closeGeneralRecordset)
        ctx.closeGeneralRecordset();
    const platform::Recordset rs = connection(Db::Own).Query(QStringLiteral("select * from consedi"));
    const QVariant subName = rs.Field(QStringLiteral("sub_name"));
    // This test comes before the update, so a Null sub name ends the step with VANCODE untouched.
    if (platform::IsNull(subName))
        throw platform::Error(94, QStringLiteral("Invalid use of Null"));
    // The where clause keeps a code that is already set and lets the step run twice without harm.
    sendTolerant(QStringLiteral("update consedi set VANCODE=") + MyFunc::MakeStr(QStringLiteral("CQFDZ/PDR"))
                     + QStringLiteral(" where VANCODE is null"),
                 Db::Own, ctx.kind);
    return MyFunc::dfStr(subName).trimmed();
}

}  // namespace

bool TransactionalDdl(Kind kind) { return kind == Kind::MsSql || kind == Kind::Sqlite; }

void RunStep(const UpgradeSteps::Step& step, StepContext& ctx)
{
    std::optional<platform::Transaction> ownTx, exportTx;
    // Script mode opens no transaction, whatever the setting. Otherwise an explicit value wins
    // over the kind's default: ORACLE with the setting unset gets none, with true it gets one.
    if (!ctx.script && ctx.transactional.value_or(TransactionalDdl(ctx.kind))) {
        ownTx.emplace(connection(Db::Own));
        // Without an export connection the export statements fail under the run's policy.
        if (step.TouchesExport() && core::state().mConnExport)
            exportTx.emplace(*core::state().mConnExport);
    }
    // Filled by FillVanCode and read by FillVanProfile, so a step must list them in that order.
    QString subName;
    for (const Action& a : step.actions) {
        switch (a.type) {
        case Action::Sql: sendTolerant(a.sql, a.db, ctx.kind); break;
        case Action::SqlQuiet: try { send(a);
            } catch (const platform::Error&) {
                // An existing table or a missing default constraint: nothing to do.
            }
            break;
        // Retype statements go to the own database whatever the action's db says.
        case Action::SqlRetype: Step(kProcUpdOra2, kLineUpdOra2, [&] { UpdExecSQL(a.sql); }); break;
        case Action::CatalogTable: catalogTable(a, ctx); break;
        case Action::ReconnectOwn:
            if (!ctx.script) {
                platform::Connection& own = connection(Db::Own);
                own.Close();
                // Open is called only if the connection reports itself closed.
                if (!own.IsOpen())
                    own.Open(MyFunc::GetConnStr());
            }
            break;
        case Action::FillVanCode: subName = fillVanCode(ctx); break;
        case Action::FillVanProfile:
            sendTolerant(QStringLiteral("update vorna set Profile=") + MyFunc::MakeStr(subName)
                             + QStringLiteral(",usevan=1 where rec_no=1"),
                         Db::Own, ctx.kind);
            break;
        case Action::SqlUnlessColumn:
            // Unlike the table case below, a missing connection throws error 91 here.
            if (!connection(a.db).HasColumn(a.table, a.column))
                sendTolerant(a.sql, a.db, ctx.kind);
            break;
        case Action::SqlUnlessTable: {
            // Without the connection (a script written for a database not open) the statement is
            // sent, under the run's policy.
            const platform::ConnectionPtr& c = a.db == Db::Own ? core::state().mConnOwn : core::state().mConnExport;
            // The null test must stay first, since it guards the call to Tables().
            if (!c || !c->Tables().contains(a.table, Qt::CaseInsensitive))
                sendTolerant(a.sql, a.db, ctx.kind);
            break;
        }
        case Action::VersionUpdate:
            // Set before the statement is sent, so the context already holds this number, such as
            // 3059 for 3.059, if the update throws.
            ctx.versionMilli = step.milli;
            sendTolerant(a.sql, Db::Own, ctx.kind);
            break;
        }
    }
    // The own database holds the version and commits last. If the export commit throws, the
    // version update is not committed either.
    if (exportTx)
        exportTx->Commit();
    if (ownTx)
        ownTx->Commit();
}

}  // namespace UpgradeRun
