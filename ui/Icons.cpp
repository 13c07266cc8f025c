#include "ui/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ui {
namespace {

// The printer drawn on a 32 x 32 grid, scaled to the size asked for.
QPixmap printer(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    const QColor ink(0x3c, 0x3c, 0x46);
    p.setPen(QPen(ink, 1.5));
    // The sheet waiting at the top.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 3, 14, 9));
    // The body.
    QPainterPath body;
    body.addRoundedRect(QRectF(3, 11, 26, 12), 3, 3);
    p.setBrush(QColor(0x8c, 0x96, 0xa5));
    p.drawPath(body);
    // The printed sheet coming out, with its lines.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 18, 16, 11));
    p.setPen(QPen(ink, 1.2));
    p.drawLine(QPointF(11, 22), QPointF(21, 22));
    p.drawLine(QPointF(11, 25.5), QPointF(19, 25.5));
    // The power light.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2e, 0xa0, 0x43));
    p.drawEllipse(QPointF(25.5, 14.5), 1.6, 1.6);
    return pm;
}

}  // namespace

QIcon PrinterIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48})
        icon.addPixmap(printer(size));
    return icon;
}

}  // namespace ui
