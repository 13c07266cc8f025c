#pragma once
// Whether the program shows that it works while a statement of the main thread waits for another
// workstation's write (ui/BusyWaitCursor.h): the wait cursor at every turn of the event loop while
// it waits, and none over a message box.
#include "platform/BusyWait.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QCursor>
#include <QTimer>

namespace testing_support {

// Whether the wait cursor shows now.
inline bool WaitCursorShows()
{
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

// Looks at every turn of the event loop while it lives.
class WaitCursorWatch {
public:
    WaitCursorWatch()
    {
        mTimer.setInterval(0);
        QObject::connect(&mTimer, &QTimer::timeout, [this] {
            if (!platform::BusyWait::Waiting())
                return;
            ++waited;
            shown += WaitCursorShows() ? 1 : 0;
        });
        mTimer.start();
    }
    int waited = 0;  // the turns while a statement waited
    int shown = 0;   // ... of those, the turns the wait cursor showed
private:
    QTimer mTimer;
};

// A prompter that notes, at each message box, whether the wait cursor shows over it.
class CursorAtBoxesPrompter : public ScriptedPrompter {
public:
    QList<bool> waitCursorAtBoxes;
    int msgBox(const QString& text, int style, const QString& title) override
    {
        waitCursorAtBoxes << WaitCursorShows();
        return ScriptedPrompter::msgBox(text, style, title);
    }
};

}  // namespace testing_support
