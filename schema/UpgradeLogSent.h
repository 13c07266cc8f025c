#pragma once
// The statements that create the send-log table tblLogSent, per database kind. The structure
// upgrade runs them at version 3.069 and ignores their errors, so an existing table stays.
#include "schema/UpgradeSteps.h"

#include <QStringList>

namespace UpgradeLogSent {

// MS SQL and MS ACCESS: the table, then its key; ORACLE and SQLITE: one statement with the key.
QStringList CreateStatements(UpgradeSteps::Kind kind);

}  // namespace UpgradeLogSent
