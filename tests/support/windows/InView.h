#pragma once
// Whether a control shows whole in a window whose upper part scrolls and whose command buttons
// stay below it.
class QScrollArea;
class QWidget;

namespace testing_support {

// True when the whole of `w` lies inside `window`, inside the viewport of `scroll` when it is a
// control of the scrolled part, and under none of the window's other push buttons.
bool WholeInView(QWidget& window, QScrollArea& scroll, QWidget* w);

}  // namespace testing_support
