#pragma once
// Carries out one version step of UpgradeSteps against the program-wide connections, through the
// statement runners (UpgradeScript.h), with the run's error policy:
// - a statement error whose text UpgradeSteps::IsToleratedError passes over is ignored;
// - a quiet statement's error is always ignored;
// - an ORACLE retype statement's error is reported under "(Form) MDIForm1::Sub UpdOra2" and the
//   next statement runs;
// - any other error leaves the step as platform::Error.
// In execution mode on engines whose DDL is transactional (MS SQL, SQLITE) the step and its
// version update run in one transaction per database touched, so a failed step leaves nothing.
// On the others (ORACLE, MS ACCESS) each statement stands once it ran: a run stopped inside a step
// leaves part of it, and the step is written so that it runs again over what it left (a table it
// makes is skipped where it exists, rows it carries only where they are not yet).
#include "schema/UpgradeSteps.h"

#include <functional>
#include <optional>

namespace UpgradeRun {

struct StepContext {
    UpgradeSteps::Kind kind = UpgradeSteps::Kind::Sqlite;
    bool script = false;                          // core::state().bUpdScript
    std::function<void()> closeGeneralRecordset;  // the main window's recordset, may be empty
    int versionMilli = 0;                         // the version reached; set by the version update
    // Whether the step runs in one transaction per database; unset: as the kind's engine allows
    // (TransactionalDdl). A step must leave a database it can run on again when it is not.
    std::optional<bool> transactional;
};

// True when the engine of the kind rolls back structure changes with a transaction.
bool TransactionalDdl(UpgradeSteps::Kind kind);

// Runs every action of the step. Throws platform::Error on a failure that ends the run.
void RunStep(const UpgradeSteps::Step& step, StepContext& context);

}  // namespace UpgradeRun
