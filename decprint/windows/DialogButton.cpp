/*
 * Builds a push button owned by the given widget, with the icon taken from that widget's style and
 * auto-default switched off.
 */
#include "decprint/windows/DialogButton.h"

#include <QPushButton>

namespace decprint {

QPushButton* DialogButton(QWidget* owner, const char* name, const QString& caption, QStyle::StandardPixmap icon,
                          const QString& tip)
{
    auto* b = new QPushButton(owner->style()->standardIcon(icon), caption, owner);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

}  // namespace decprint
