/*
 * Answers questions about loaded windows by searching the application's live widgets, so nothing
 * has to be registered beforehand.
 */
#include "ui/MyFuncWindows.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QWidget>

namespace MyFunc {
namespace {

bool isProgramWindow(const QWidget* w)
{
    // For MDI windows it is the widget inside the frame that counts, not the frame.
    return w->isWindow() || qobject_cast<const QMdiSubWindow*>(w->parentWidget()) != nullptr;
}

}  // namespace

bool isLoaded(const QWidget* window)
{
    if (!window)
        return false;
    const QWidgetList all = QApplication::allWidgets();
    // Only addresses are compared, so a stale pointer is never dereferenced.
    for (const QWidget* w : all)
        if (w == window)
            return isProgramWindow(w);
    return false;
}

QWidget* LoadedWindow(const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    const QWidgetList all = QApplication::allWidgets();
    for (QWidget* w : all) {
        if (!isProgramWindow(w))
            continue;
        if (QLatin1String(w->metaObject()->className()) == name || w->objectName() == name)
            return w;
    }
    return nullptr;
}

}  // namespace MyFunc
