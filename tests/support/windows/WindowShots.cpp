/*
 * Paints each screen as a plain coloured image with the grabbed window centred on it, and does
 * nothing at all when the folder variable is empty.
 */
#include "support/windows/WindowShots.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace testing_support {

void SaveWindowShots(QWidget& window, const QString& name, const QList<QSize>& screens)
{
    const QString shots = qEnvironmentVariable("WEXIL_WINDOW_SHOTS");
    if (shots.isEmpty())
        return;
    for (const QSize& screen : screens) {
        QImage image(screen, QImage::Format_RGB32);
        image.fill(QColor(0x3a, 0x6e, 0xa5));
        // Only ever shrinks, and the smaller size carries over to the next screen in the list.
        window.resize(window.size().boundedTo(screen));
        const QPixmap shot = window.grab();
        QPainter p(&image);
        p.drawPixmap((screen.width() - shot.width()) / 2, (screen.height() - shot.height()) / 2, shot);
        p.setPen(Qt::black);
        // The outline lies one pixel outside the picture: a shot 800 wide on 1024 covers 112 to
        // 911, the outline 111 to 912.
        p.drawRect((screen.width() - shot.width()) / 2 - 1, (screen.height() - shot.height()) / 2 - 1, shot.width() + 1,
                   shot.height() + 1);
        p.end();
        image.save(QStringLiteral("%1/%2-%3.png").arg(shots, name).arg(screen.width()));
    }
}

}  // namespace testing_support
