#pragma once
// A push button of the declaration print dialogs: its caption, a standard icon and a tooltip
// naming the command; Enter does not press it.
#include <QStyle>

class QPushButton;
class QString;
class QWidget;

namespace decprint {

QPushButton* DialogButton(QWidget* owner, const char* name, const QString& caption, QStyle::StandardPixmap icon,
                          const QString& tip);

}  // namespace decprint
