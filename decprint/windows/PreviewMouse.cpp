/*
 * Turns viewport mouse events into handler calls and page positions. A point passes through
 * PagePointOf, which drops it when it is off the paper, and the result goes to TrackPointer, which
 * updates the caller's position and flag.
 */
#include "decprint/windows/PreviewMouse.h"

#include "decprint/PrintWindowActions.h"
#include "platform/PageCanvas.h"
#include "ui/PageView.h"

#include <QMouseEvent>

namespace decprint {

bool DispatchPreviewMouse(QEvent* event, const PreviewMouseHandlers& h)
{
    switch (event->type()) {
    case QEvent::MouseMove: h.move(static_cast<QMouseEvent*>(event)->position().toPoint()); return false;
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        h.down(e->button(), e->position().toPoint());
        return false;
    }
    case QEvent::MouseButtonRelease: h.up(); return false;
    case QEvent::MouseButtonDblClick: h.dblClick(); return true;
    default: return false;
    }
}

bool OffPaper(const platform::PageCanvas& canvas, double x, double y)
{
    // Centimetres become twips through inches (2.54 cm, 1440 twips): a 21 cm width gives about
    // 11906. A point exactly on the edge still counts as on the paper.
    const double width = canvas.pageWidthCm() / 2.54 * 1440, height = canvas.pageHeightCm() / 2.54 * 1440;
    return x < 0 || y < 0 || x > width || y > height;
}

std::optional<QPointF> PagePointOf(const PageView& view, const platform::PageCanvas& canvas, QPoint X)
{
    const PageView::Hit hit = view.pageAt(X);
    if (hit.page == 0 || OffPaper(canvas, hit.twips.x(), hit.twips.y()))
        return std::nullopt;
    return hit.twips;
}

void TrackPointer(PageView& view, const std::optional<QPointF>& p, bool dragging, double& mMouseX, double& mMouseY,
                  bool& bOffPage)
{
    // Off the paper the last coordinates are kept; only the tooltip and the flag change.
    if (!p) {
        view.viewport()->setToolTip(QStringLiteral("Not on the Page."));
        bOffPage = true;
        return;
    }
    if (!dragging)
        view.viewport()->setToolTip(PositionTipOf(p->x(), p->y()));
    mMouseX = p->x();
    mMouseY = p->y();
    bOffPage = false;
}

}  // namespace decprint
