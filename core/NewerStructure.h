#pragma once
// A database whose structure a later program updated: this program does not know what that
// program stores, so it only reads and prints. Every road that writes to the databases asks
// ThrowIfNewerStructure() in its unit before it changes anything; a window asks
// RefuseNewerStructure() before it starts such a road, and tells the user in Thai instead.
// The versions compared are the ones core::state() remembers where the work databases are opened
// (mStructureDatabase, mStructureProgram).
#include <QString>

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

// True when the remembered database structure is newer than this program's.
bool NewerStructure();
// What a refused road tells the user: what (the work was not done, nothing changed), why and what
// to do.
QString NewerStructureRefusal();
// Throws platform::Error(err::NewerStructure, NewerStructureRefusal()) when NewerStructure().
void ThrowIfNewerStructure();
// A window's check before a road that writes: tells the refusal (platform::MsgBox) and returns
// true when NewerStructure(); false without a word otherwise.
bool RefuseNewerStructure();

}  // namespace core
