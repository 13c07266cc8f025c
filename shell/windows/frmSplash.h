#pragma once
// The start-up window: the program's picture without a frame; after one second, or at a key
// press, it shows the login window and closes.
#include <QWidget>
#include <functional>

class QLabel;
class QTimer;

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QTimer* tms_splash = nullptr;

    // Shows the login window (which runs its whole start-up sequence) and then closes the splash.
    // Runs once: later ticks and keys do nothing.
    void callform();
    void tms_splash_Timer();
    void Form_KeyPress(const QString& text);
    bool HandedOver() const { return mHandedOver; }

    // What callform shows; the login window unless a test puts something else here.
    std::function<void()> showLogin;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool mHandedOver = false;
};

// The splash's picture (567 by 298 pixels, transparent around the drawing).
QPixmap SplashPicture();
