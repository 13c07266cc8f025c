#pragma once
// A database another workstation is writing in is told to the user as a moment, never as an error
// report: which workstation writes and what to do. A statement waits for the other writer a
// bounded time first (platform/BusyWait.h); the report of a failed step (modAutoErrHandler) tells a
// busy failure this way.
#include "platform/Db.h"

#include <QString>

namespace core {

// The workstation that is writing, as the user is told: "เครื่องอื่น", naming none. The database
// does not tell which workstation holds its write, and the send lock's holder is not necessarily
// the one (a save elsewhere while it sends): a name given would often be false.
QString WritingStation(platform::Connection& own);
// What the user is told when a statement gave up waiting (station as WritingStation gives it).
QString BusyText(const QString& station);
// Tells the user that the database is busy, naming the writer of the program's own database.
void TellBusy();
// How many times the program has told so far: a long piece of work made of steps (a Send/Receive)
// stops once one of its steps was told, instead of waiting again at each step after it.
int BusyTold();

}  // namespace core
