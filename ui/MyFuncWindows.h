#pragma once
// The loaded windows as the module MyFunc asks for them.
#include <QString>

class QWidget;

namespace MyFunc {

// True when that very window object (compared by identity) is among the program's loaded
// windows: the top-level windows and the windows inside an MDI area. A null pointer (a window
// never created, or a QPointer to one that was destroyed) gives false. Asking never creates a
// window.
bool isLoaded(const QWidget* window);
// The loaded window whose class name or object name is `name` ("frmShort"), or nullptr.
QWidget* LoadedWindow(const QString& name);

}  // namespace MyFunc
