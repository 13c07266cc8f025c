#pragma once
// The program's sign that it works while a statement of its main thread waits for another
// workstation's write (platform/BusyWait.h): the wait cursor, from the moment the statement starts
// to wait until it goes through or gives up, before the user is told.
namespace ui {

void InstallBusyWaitCursor();

}  // namespace ui
