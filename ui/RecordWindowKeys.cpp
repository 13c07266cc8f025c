/*
 * Offers Enter to the window's handler first and swallows Escape; an Enter the handler declines
 * goes back to the dialog.
 */
#include "ui/RecordWindowKeys.h"

#include <QKeyEvent>

namespace ui {

bool HandleRecordWindowKey(QKeyEvent* event, const std::function<bool(int)>& enterKey)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && enterKey && enterKey(13))
        return true;
    if (key == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return false;
}

}  // namespace ui
