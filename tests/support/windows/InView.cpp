/*
 * Judges by rectangles alone, mapped to the window's coordinates (or the viewport's for a scrolled
 * control), and gives up at the first test that fails.
 */
#include "support/windows/InView.h"

#include <QPushButton>
#include <QScrollArea>

namespace testing_support {

bool WholeInView(QWidget& window, QScrollArea& scroll, QWidget* w)
{
    if (!w->isVisibleTo(&window))
        return false;
    const QRect inWindow(w->mapTo(&window, QPoint(0, 0)), w->size());
    if (!window.rect().contains(inWindow))
        return false;
    QWidget* viewport = scroll.viewport();
    if (viewport->isAncestorOf(w) && !viewport->rect().contains(QRect(w->mapTo(viewport, QPoint(0, 0)), w->size())))
        return false;
    for (QPushButton* b : window.findChildren<QPushButton*>()) {
        // A button that contains `w` would intersect it wherever it stood, so it does not count as
        // covering it.
        if (b != w && b->isVisibleTo(&window) && !b->isAncestorOf(w)
            && QRect(b->mapTo(&window, QPoint(0, 0)), b->size()).intersects(inWindow))
            return false;
    }
    return true;
}

}  // namespace testing_support
