#pragma once
// The program's list of loaded windows, in the order they were loaded. A window joins the list
// when it is shown for the first time (or earlier, when it adds itself) and leaves it when it is
// destroyed or unloaded through UnloadWindow.
#include <QList>
#include <QString>

class QWidget;

namespace ui {

// Starts watching the application's windows: every window shown from now on joins the list.
void WatchLoadedWindows();
// Adds a window to the list unless it is there already (a window that loads without showing).
void AddLoadedWindow(QWidget* window);
// The loaded windows, first loaded first.
QList<QWidget*> LoadedWindows();
// The name a window goes by: its objectName, or that of the window inside an MDI child frame.
QString WindowName(const QWidget* window);
// Closes a window, which runs its closing steps; false when the window refused to close.
bool UnloadWindow(QWidget* window);

}  // namespace ui
