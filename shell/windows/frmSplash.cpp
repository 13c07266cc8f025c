/*
 * Paints the start-up picture, shows it without a frame and hands over to the login window. The
 * constructor starts a one-second timer; its tick and a key that yields text both end in callform,
 * which stops the timer, runs the showLogin callback and closes the splash. mHandedOver is the
 * shared flag that lets only the first of them through.
 */
#include "shell/windows/frmSplash.h"

#include "core/modAutoErrHandler.h"
#include "platform/ProgramFolder.h"
#include "shell/windows/frmLogin.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kProc = QStringLiteral("(Form) frmSplash::Sub callform");
}

QPixmap SplashPicture()
{
    // The drawing keeps 4 pixels clear at each edge: the shape spans 4 to 563 of 567 across and 4
    // to 294 of 298 down, so the 3 pixel outline, half of it outside the path, is not cut off.
    QPixmap pixmap(567, 298);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(4, 4, 559, 290), 28, 28);
    QLinearGradient fill(0, 0, 0, 298);
    fill.setColorAt(0, QColor(0, 70, 140));
    fill.setColorAt(1, QColor(0, 120, 200));
    p.fillPath(shape, fill);
    p.setPen(QPen(QColor(255, 255, 255, 180), 3));
    p.drawPath(shape);
    p.setPen(Qt::white);
    QFont big = p.font();
    big.setPointSize(40);
    big.setBold(true);
    p.setFont(big);
    p.drawText(QRect(0, 50, 567, 80), Qt::AlignCenter, platform::ProgramTitle());
    QFont mid = p.font();
    mid.setPointSize(18);
    mid.setBold(false);
    p.setFont(mid);
    p.drawText(QRect(0, 135, 567, 40), Qt::AlignCenter, QStringLiteral("SHORT DECLARATION"));
    QFont small = p.font();
    small.setPointSize(11);
    p.setFont(small);
    p.drawText(QRect(0, 230, 567, 30), Qt::AlignCenter,
               QStringLiteral("version %1.%2.%3")
                   .arg(platform::kVersionMajor)
                   .arg(platform::kVersionMinor)
                   .arg(platform::kVersionRevision));
    return pixmap;
}

frmSplash::frmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    // The picture's surroundings stay transparent: only the picture shows.
    setAttribute(Qt::WA_TranslucentBackground);
    // A plain QWidget takes no keyboard focus by default, and keyPressEvent needs it.
    setFocusPolicy(Qt::StrongFocus);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(SplashPicture());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image1);
    tms_splash = new QTimer(this);
    tms_splash->setObjectName(QStringLiteral("tms_splash"));
    tms_splash->setInterval(1000);
    connect(tms_splash, &QTimer::timeout, this, &frmSplash::tms_splash_Timer);
    tms_splash->start();
    showLogin = [] { ShowLoginWindow(); };
}

void frmSplash::tms_splash_Timer() { callform(); }

void frmSplash::Form_KeyPress(const QString& text)
{
    // Keys such as Shift or Ctrl alone carry no text and leave the splash up.
    if (!text.isEmpty())
        callform();
}

void frmSplash::keyPressEvent(QKeyEvent* event)
{
    Form_KeyPress(event->text());
    QWidget::keyPressEvent(event);
}

void frmSplash::callform()
{
    // The login's start-up may show message boxes and the settings dialog, which let the timer
    // tick and keys arrive: the hand-over happens once.
    if (mHandedOver)
        return;
    // Must be set before Step, not after it: a tick during showLogin would otherwise pass the test
    // above.
    mHandedOver = true;
    tms_splash->stop();
    Step(kProc, 10000, [&] {
        if (showLogin)
            showLogin();
    });
    close();
}
