/*
 * Bounds how long a thread keeps retrying against a busy database, and runs the event loop
 * meanwhile. A connection's retry loop calls again() after a busy attempt; it gives up once the
 * limit has passed, otherwise turns the loop on the main thread, sleeps briefly and asks for
 * another try. The event-loop turns here go through turnMarked, which raises a per-thread depth
 * that Connection compares with the depth its transaction began at. The limit and the hooks are
 * shared by all threads; the counters are per thread.
 */
#include "platform/BusyWait.h"
#include "platform/BusyWaitSign.h"

#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <utility>

namespace platform {
namespace {

std::atomic<long long> limitMs{5000};
thread_local int giveUps = 0;
// A count, not a flag: an event handled during one wait can start another wait on the same thread.
thread_local int waiting = 0;
thread_local int eventTurns = 0;
thread_local int markedDepth = 0;  // the depth of TurnEvents' innermost turn; 0 outside

struct Hooks {
    std::function<void(Connection&, const QString&)> before;
    std::function<void()> gaveUp;
};
Hooks& hooks()
{
    static Hooks h;
    return h;
}
std::atomic<bool> hooked{false};

// The sign of a wait on the main thread (set on the main thread).
std::function<void(bool)>& waitSign()
{
    static std::function<void(bool)> sign;
    return sign;
}

// False as well when no application object exists, so such a wait neither turns events nor shows
// the sign.
bool onMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
}

}  // namespace

std::chrono::milliseconds BusyWaitLimit() { return std::chrono::milliseconds(limitMs.load()); }

// Clamped to at least 1 ms, so a limit of 0 becomes 1 and the slice derived from it is not zero.
void SetBusyWaitLimit(std::chrono::milliseconds limit) { limitMs = std::max<long long>(1, limit.count()); }

std::chrono::milliseconds BusyWaitSlice() { return std::min(BusyWaitLimit(), std::chrono::milliseconds(100)); }

BusyWait::BusyWait(std::chrono::milliseconds limit) : mStart(std::chrono::steady_clock::now()), mLimit(limit) {}

BusyWait::~BusyWait()
{
    // A wait whose again() was never called raised no count and showed no sign, so there is
    // nothing to undo.
    if (!mCounted)
        return;
    --waiting;
    if (onMainThread() && waitSign())
        waitSign()(false);
}

bool BusyWait::again()
{
    if (!mCounted) {
        mCounted = true;
        ++waiting;
        // The user sees that the program works while it waits.
        if (onMainThread() && waitSign())
            waitSign()(true);
    }
    // Measured from construction, so time spent inside the engine's attempts counts too: with a
    // 5000 ms limit and 4995 ms gone, 5 ms are left and the sleep below is 5, not 10. A limit of
    // zero gives up on the first call.
    const auto left =
        mLimit - std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - mStart);
    if (left <= std::chrono::milliseconds(0)) {
        ++giveUps;
        if (hooked && hooks().gaveUp)
            hooks().gaveUp();
        return false;
    }
    if (onMainThread())
        TurnEvents();
    // An engine that answers busy at once (without waiting its slice) is not asked again at once.
    QThread::msleep(static_cast<unsigned long>(std::min<long long>(10, left.count())));
    return true;
}

bool BusyWait::Waiting() { return waiting > 0; }

EventTurn::EventTurn() { ++eventTurns; }

EventTurn::~EventTurn() { --eventTurns; }

int EventTurn::Depth() { return eventTurns; }

// An EventTurn opened directly inside a marked turn raises the depth to 2 while the mark stays 1,
// so the answer is false until it closes.
bool EventTurn::Marked() { return eventTurns > 0 && markedDepth == eventTurns; }

namespace {

// The turn every piece of work makes: inside an EventTurn, marked as TurnEvents' own.
void turnMarked(QEventLoop::ProcessEventsFlags flags)
{
    // Must come before the mark, which copies the depth already raised. From outside, depth and
    // mark both become 1; a nested turn makes both 2, and its end restores the mark to 1 before
    // the depth drops.
    const EventTurn turn;
    struct Mark {
        int outer = std::exchange(markedDepth, eventTurns);
        ~Mark() { markedDepth = outer; }
    } mark;
    QCoreApplication::processEvents(flags);
}

}  // namespace

void TurnEvents(bool userInput) { turnMarked(userInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents); }

bool IsUserInput(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::NativeGesture: return true;
    default: return false;
    }
}

namespace {

// Drops the user's input that the running work does not take.
class InputGate : public QObject {
public:
    explicit InputGate(const std::function<bool(QObject*)>& takes) : mTakes(takes) {}
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        // A shortcut is the program's dispatch of a key the user pressed, sent to the action.
        const bool users = event->spontaneous() || event->type() == QEvent::Shortcut;
        // The type alone is not enough, since the program can send itself a mouse or key event;
        // those pass. An empty function accepts no receiver, so all user input is dropped.
        if (!users || !IsUserInput(event) || (mTakes && mTakes(receiver)))
            return false;
        if (event->type() == QEvent::ShortcutOverride)
            event->accept();  // no shortcut of another window fires for the key
        return true;
    }

private:
    // A reference, so the function must outlive the gate; the caller's argument does, as the gate
    // is local to the call.
    const std::function<bool(QObject*)>& mTakes;
};

}  // namespace

void TurnEventsInputTo(const std::function<bool(QObject* receiver)>& takesInput)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        turnMarked(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    InputGate gate(takesInput);
    app->installEventFilter(&gate);
    // AllEvents fetches the input so that the gate can drop it; excluding it would leave it queued
    // for a later turn.
    turnMarked(QEventLoop::AllEvents);
    app->removeEventFilter(&gate);
}

void TurnEventsUntil(const std::function<bool()>& done)
{
    // Checked before the first turn, so a condition already met returns at once. Each turn blocks
    // until an event arrives, so a change in `done` that brings no event is noticed only after the
    // next one.
    while (!done())
        turnMarked(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

int BusyWait::GiveUps() { return giveUps; }

void SetBusyWaitSign(std::function<void(bool waiting)> sign) { waitSign() = std::move(sign); }

void SetStatementHooks(std::function<void(Connection& conn, const QString& sql)> before, std::function<void()> gaveUp)
{
    hooks() = {std::move(before), std::move(gaveUp)};
    // Set after the functions are stored; while it is false, statements skip the hooks without
    // looking at them.
    hooked = hooks().before || hooks().gaveUp;
}

void RunBeforeStatementHook(Connection& conn, const QString& sql)
{
    if (hooked && hooks().before)
        hooks().before(conn, sql);
}

}  // namespace platform
