#pragma once
// The mouse on the page preview of the declaration windows: the events of the preview's viewport
// handed to a window's handlers, the page position under a point, and the pointer's tracking
// (tooltip with the position in centimetres, "Not on the Page." off the paper).
#include <QPoint>
#include <QPointF>
#include <functional>
#include <optional>

class PageView;
class QEvent;

namespace platform {
class PageCanvas;
}

namespace decprint {

struct PreviewMouseHandlers {
    std::function<void(QPoint)> move;
    std::function<void(Qt::MouseButton, QPoint)> down;
    std::function<void()> up;
    std::function<void()> dblClick;
};
// Hands a mouse event of the viewport to its handler; true when the event is used up (a double
// click, which the preview itself must not see).
bool DispatchPreviewMouse(QEvent* event, const PreviewMouseHandlers& handlers);

// The page position (twips) under a viewport point, or nothing when the point is over no page or
// off the paper of `canvas`.
std::optional<QPointF> PagePointOf(const PageView& view, const platform::PageCanvas& canvas, QPoint X);

// The pointer moved to `p` (nothing: off the paper): the tooltip, unless a text is being dragged,
// and the last position over the paper.
void TrackPointer(PageView& view, const std::optional<QPointF>& p, bool dragging, double& mMouseX, double& mMouseY,
                  bool& bOffPage);

// Whether a text dragged to (x, y) twips would leave the paper of `canvas`.
bool OffPaper(const platform::PageCanvas& canvas, double x, double y);

}  // namespace decprint
