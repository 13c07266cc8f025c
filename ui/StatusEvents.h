#pragma once
// The program's notice that short declarations may have changed status underneath the windows
// that show them: the send window raises it after a send run and after reading responses; a
// window that shows a declaration listens and reloads what changed.
#include <QObject>

namespace ui {

class StatusEvents : public QObject {
    Q_OBJECT
public:
    static StatusEvents& instance();
    // Tells every listener that stored statuses may have changed.
    static void Notify();

signals:
    void statusesChanged();
};

}  // namespace ui
