#pragma once
// The checks every folder's windows pass: each fits the smaller screens the program meets, and
// each button showing only a picture names its command in a tooltip.
#include <QList>
#include <functional>

class QWidget;

namespace testing_support {

using WindowMaker = std::function<QWidget*()>;

// Each window, made anew, needs no more than a 1024x768 or a 1280x800 screen (less the task bar,
// and with its title bar and borders) and is placed inside it, its frame too.
void ExpectEachFitsTheSmallerScreens(const QList<WindowMaker>& makers);
// Each button of each window that shows a picture and no caption carries a tooltip; at least one
// such button is there.
void ExpectPictureButtonsCarryATooltip(const QList<WindowMaker>& makers);

}  // namespace testing_support
