#pragma once
// The custom three-button message box. MBox returns the index of the button clicked (0 to 2), or
// -1 when the box was closed without a click.
#include <QString>
#include <array>
#include <functional>

class MFormDeluxe;
class QWidget;

namespace Module1 {

// Prepares box on frm and shows it modally; returns the button clicked (0 to 2) when it has
// closed, -1 when none was. Captions 1 and 2 may be empty (the button is then hidden); icon is a
// 1-based index into frm.ImageList1; red, green and blue give the colour scheme; left and top
// place the box on the screen, in twips.
int MBox(MFormDeluxe& frm, const QString& message, const QString& caption0, const QString& caption1,
         const QString& caption2, int icon, const QString& title, int red, int green, int blue,
         const QString& titleFont, const QString& messageFont, int left, int top);

// Left and top (twips) that centre the box, at its design size, over a caller's window.
std::array<int, 2> CentreOver(const QWidget& caller);

}  // namespace Module1
