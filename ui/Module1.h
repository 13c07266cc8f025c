#pragma once
// The custom three-button message box. Callers read the answer from core::state().bMBoxButton:
// after MBox returns, the element that is true names the button clicked (none when the box was
// closed without a click).
#include <QString>
#include <array>
#include <functional>

class MFormDeluxe;
class QWidget;

namespace Module1 {

// Prepares box on frm and shows it modally; returns when it has closed. Captions 1 and 2 may be
// empty (the button is then hidden); icon is a 1-based index into frm.ImageList1; red, green and
// blue give the colour scheme; left and top place the box on the screen, in twips.
void MBox(MFormDeluxe& frm, const QString& message, const QString& caption0, const QString& caption1,
          const QString& caption2, int icon, const QString& title, int red, int green, int blue,
          const QString& titleFont, const QString& messageFont, int left, int top);

// Left and top (twips) that centre the box, at its design size, over a caller's window.
std::array<int, 2> CentreOver(const QWidget& caller);

}  // namespace Module1
