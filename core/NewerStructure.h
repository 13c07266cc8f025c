#pragma once
// A database whose structure a later program updated: this program does not know what that
// program stores, so it only reads and prints. Once the work databases are open (WatchStructure),
// every write of the program, on any of its connections, is checked first: the first write of each
// transaction reads the structure the own database stores (inside that transaction when it writes
// the own database) and is refused when it is newer than this program's, whatever the database was
// when the program opened it (another workstation may update it while this one runs). Besides, a
// road that writes asks ThrowIfNewerStructure() in its unit before it changes anything, and a
// window asks RefuseNewerStructure() before it starts such a road, and tells the user in Thai
// instead. The versions are the ones core::state() keeps (mStructureProgram set where the work
// databases are opened; mStructureDatabase as last read, also by a refused write).
#include "core/InnermostText.h"

#include <QString>
#include <functional>

namespace core {

// A structure version as the program shows it ("#.000"): 4.053 -> "4.053", 0 -> ".000".
QString StructureVersionText(double version);
// The versions and why they differ: "โครงสร้างฐานข้อมูลเป็นรุ่น <stored> ซึ่งใหม่กว่ารุ่น <program> ที่
// โปรแกรมในเครื่องนี้ใช้ (ฐานข้อมูลถูก Update โดยโปรแกรมรุ่นที่ใหม่กว่าจากเครื่องอื่นแล้ว)".
QString NewerStructureWhy(double stored, double program);
// What to do: update this workstation's program.
QString NewerStructureUpdate();
// What this workstation still does meanwhile: read and print only.
QString NewerStructureReadOnly();

// Checks every write of the program from now on (platform::SetWriteCheck) against the structure
// the own database stores: refused with err::NewerStructure and NewerStructureRefusal() when it is
// newer than this program's. Where the work databases are opened.
void WatchStructure();

// True when the database structure is newer than this program's, as last read: where the work
// databases were opened, or by a write the check refused since.
bool NewerStructure();
// What a refused road tells the user: what (the work was not done, nothing changed), why and what
// to do.
QString NewerStructureRefusal();
// What a road refused part way tells, where it changed something before the refused write (which
// NewerStructureRefusal() says it did not): `what` was not done and how it stays, why and what to do.
QString NewerStructureNotDone(const QString& what);
// Throws platform::Error(err::NewerStructure, NewerStructureRefusal()) when NewerStructure().
void ThrowIfNewerStructure();
// As NewerStructure() and ThrowIfNewerStructure(), the structure read from the own database now (a
// busy database is thrown): for a road whose first write is a file, which no check of the
// database's writes sees, just before it writes that file.
bool NewerStructureNow();
void ThrowIfNewerStructureNow();
// A window's check before a road that writes: tells the refusal (platform::MsgBox) and returns
// true when NewerStructure(); false without a word otherwise.
bool RefuseNewerStructure();
// While one lives (on this thread), a refused write is told with what the work it stopped had done
// before (RefusedText): its text is given at the moment the user is told, "" when the work had
// changed nothing yet. The innermost one counts.
struct RefusalStopsKind;
using RefusalStops = InnermostText<RefusalStopsKind>;
// What the user is told of a write refused with `refusal` (err::NewerStructure): that text, or, where
// the work it stopped (RefusalStops) had already changed something, that it stopped there, what it
// had done, why and what to do, never that nothing changed.
QString RefusedText(const QString& refusal);

}  // namespace core
