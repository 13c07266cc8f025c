#pragma once
// A database another workstation is writing in is told to the user as a moment, never as an error
// report: which workstation writes and what to do. A statement waits for the other writer a
// bounded time first (platform/BusyWait.h); the report of a failed step (modAutoErrHandler) tells a
// busy failure this way.
#include "core/InnermostText.h"
#include "platform/Db.h"

#include <QString>
#include <functional>

namespace core {

// The workstation that is writing, as the user is told: "เครื่องอื่น", naming none. The database
// does not tell which workstation holds its write, and the send lock's holder is not necessarily
// the one (a save elsewhere while it sends): a name given would often be false.
QString WritingStation(platform::Connection& own);
// What the user is told when a statement gave up waiting (station as WritingStation gives it);
// `left`, when given, says what the stopped work left as it is, before what to do.
QString BusyText(const QString& station, const QString& left = QString());
// While one lives (on this thread), the text TellBusy shows also says what the work it stops left
// as it is: its text is given at the moment the user is told ("" for nothing to say). The
// innermost one counts.
struct BusyLeavesKind;
using BusyLeaves = InnermostText<BusyLeavesKind>;
// Tells the user that the database is busy, naming the writer of the program's own database.
void TellBusy();
// How many times the program has told so far: a long piece of work made of steps (a Send/Receive)
// stops once one of its steps was told, instead of waiting again at each step after it.
int BusyTold();

}  // namespace core
