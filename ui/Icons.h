#pragma once
// Pictures of the program's own for buttons the style has no standard picture for.
#include <QIcon>

namespace ui {

// A printer: the picture of the print buttons of the previews.
QIcon PrinterIcon();

}  // namespace ui
