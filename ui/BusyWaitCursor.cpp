/*
 * Turns the platform's waiting signal into Qt's stacked override cursor, so each true needs one
 * matching false.
 */
#include "ui/BusyWaitCursor.h"

#include "platform/BusyWaitSign.h"

#include <QApplication>
#include <QCursor>

namespace ui {

void InstallBusyWaitCursor()
{
    platform::SetBusyWaitSign([](bool waiting) {
        if (waiting)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
}

}  // namespace ui
