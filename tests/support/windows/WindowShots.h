#pragma once
// Pictures of a window for a person to look at: when WEXIL_WINDOW_SHOTS names a folder, the window
// as drawn, in the middle of screens of 1024x768 and 1280x800 (or the ones given) (no larger than the screen), into
// "<folder>/<name>-<width>.png".
#include <QList>
#include <QSize>

class QString;
class QWidget;

namespace testing_support {

void SaveWindowShots(QWidget& window, const QString& name,
                     const QList<QSize>& screens = {QSize(1024, 768), QSize(1280, 800)});

}  // namespace testing_support
