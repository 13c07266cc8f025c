#pragma once
// A database another connection is writing in is a moment, not a failure: a statement that meets
// it waits for the other writer, a bounded time, and then fails with a busy Error (Error::busy()),
// which the program tells the user in Thai (core/BusyDatabase.h). The database engine waits a
// slice at a time (SQLite's busy timeout, MS SQL's lock timeout); between slices the statement is
// tried again, and on the program's main thread the windows draw and timers fire meanwhile (user
// input waits), so a wait never freezes the program.
#include <chrono>
#include <functional>

class QEvent;
class QObject;
class QString;

namespace platform {
class Connection;
}

namespace platform {

namespace err {
// A write, or a transaction, from what the event loop runs while a statement of the connection's
// open transaction waits (EventTurn): refused, never part of that transaction.
constexpr long WriteDuringAnotherWork = 31002;
}  // namespace err

// The longest a statement waits for another writer before it fails as busy (5 s unless set).
std::chrono::milliseconds BusyWaitLimit();
// Sets the limit for every connection of the program (tests; at least one millisecond).
void SetBusyWaitLimit(std::chrono::milliseconds limit);
// What the database engine waits at once before the statement is tried again: a tenth of a second,
// or the limit when it is shorter.
std::chrono::milliseconds BusyWaitSlice();

// One statement's wait: started at the statement's first attempt.
class BusyWait {
public:
    explicit BusyWait(std::chrono::milliseconds limit = BusyWaitLimit());
    ~BusyWait();
    BusyWait(const BusyWait&) = delete;
    BusyWait& operator=(const BusyWait&) = delete;
    // After an attempt that met a busy database: lets the windows draw (on the main thread) and
    // returns true while time is left; false once the limit has passed (the statement gives up).
    bool again();
    // True while a statement of this thread waits for another writer (tests).
    static bool Waiting();
    // The statements of this thread that gave up on a busy database so far.
    static int GiveUps();

private:
    std::chrono::steady_clock::time_point mStart;
    std::chrono::milliseconds mLimit;
    bool mCounted = false;
};

// While it lives, this thread runs the event loop inside a piece of work (a busy wait, a progress
// drawn, another program's run waited for): what runs meanwhile (a timer, a window) is not that
// work. A connection whose transaction was begun outside the turn refuses every statement the turn
// sends it that writes (as the database engine tells it of the statement, not by its first word),
// and every opening or end of a transaction or savepoint (Transaction, which would otherwise be a
// savepoint of the open one, a commit, a rollback), with err::WriteDuringAnotherWork and a Thai
// text: they would silently join the waiting work's transaction, and be stored or taken back with
// it. Reads go through. Every place that turns the event loop inside a piece of work does it
// inside one (TurnEvents).
class EventTurn {
public:
    EventTurn();
    ~EventTurn();
    EventTurn(const EventTurn&) = delete;
    EventTurn& operator=(const EventTurn&) = delete;
    // How many turns this thread is inside now.
    static int Depth();
    // Whether the innermost turn this thread is inside is one of TurnEvents (the one way the
    // program turns the event loop inside a piece of work).
    static bool Marked();
};

// One turn of the event loop a piece of work lets run while it waits or shows its progress (the
// windows draw, timers fire; user input waits unless `userInput`), inside an EventTurn: what the turn
// writes is never part of the work's open transaction.
void TurnEvents(bool userInput = false);
// Such a turn where the user's input (mouse, keys, wheel, touch, shortcuts, context menus) reaches
// only the objects `takesInput` accepts (a running work's cancel command): input meant for anything
// else is dropped, so that no other window's command (a picker, a save, a box) runs inside the work.
// Events the program sends itself go through.
void TurnEventsInputTo(const std::function<bool(QObject* receiver)>& takesInput);
// Whether an event is the user's input in the sense of the turn above.
bool IsUserInput(const QEvent* event);
// Such turns, user input included, each waiting for something to happen, until `done` (a wait for
// another program).
void TurnEventsUntil(const std::function<bool()>& done);

// Tests: `before` runs before each statement a connection of this program sends (the connection
// and the statement's text, transaction control included); `gaveUp` runs when a statement gives up on a busy database.
// Empty functions remove them.
void SetStatementHooks(std::function<void(Connection& conn, const QString& sql)> before, std::function<void()> gaveUp);
void RunBeforeStatementHook(Connection& conn, const QString& sql);

}  // namespace platform
