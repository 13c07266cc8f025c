/*
 * Keeps one process-wide list of guarded window pointers, fed by an application-wide event filter
 * that reacts to show events and by direct calls to AddLoadedWindow. Adding and listing first drop
 * entries whose window has been destroyed, so LoadedWindows hands out no null pointers.
 */
#include "ui/LoadedWindows.h"

#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace ui {
namespace {

QList<QPointer<QWidget>>& list()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

void prune()
{
    list().removeIf([](const QPointer<QWidget>& w) { return w.isNull(); });
}

class ShowWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (qobject_cast<QMdiSubWindow*>(w)
                || (w->isWindow() && !(w->windowFlags() & Qt::Popup) && w->windowType() != Qt::ToolTip))
                AddLoadedWindow(w);
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void WatchLoadedWindows()
{
    static ShowWatcher* watcher = nullptr;
    // Without an application the static stays null, so a later call can still install the filter;
    // once it is set, further calls do nothing.
    if (watcher || !qApp)
        return;
    watcher = new ShowWatcher(qApp);
    qApp->installEventFilter(watcher);
}

void AddLoadedWindow(QWidget* window)
{
    if (!window)
        return;
    prune();
    for (const auto& w : list())
        if (w == window)
            return;
    list().append(window);
}

QList<QWidget*> LoadedWindows()
{
    prune();
    QList<QWidget*> out;
    for (const auto& w : list())
        out.append(w.data());
    return out;
}

QString WindowName(const QWidget* window)
{
    if (!window)
        return QString();
    if (auto* frame = qobject_cast<const QMdiSubWindow*>(window); frame && frame->widget())
        return frame->widget()->objectName();
    return window->objectName();
}

bool UnloadWindow(QWidget* window)
{
    if (!window)
        return true;
    // A window that refuses to close stays in the list.
    if (!window->close())
        return false;
    // A closed window may still exist, and prune would keep it, so it is taken out by hand.
    list().removeIf([window](const QPointer<QWidget>& w) { return w == window; });
    return true;
}

}  // namespace ui
