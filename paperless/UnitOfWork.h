#pragma once
// The one way a send run writes: every write of the run, of the response reading it starts and of
// the XML error viewer that reading opens goes through a unit of work of the run's hold on the send
// lock. The unit begins the write transaction on the own database, proves the lock in it first
// (SendHandOver::Holds, which keeps the lock's row the run's until the transaction ends, so that a
// take-over waits for the unit's end) and is the only way to the connection for the writes. A run
// whose lock was taken over gets a unit that is not held: it writes, renames and removes nothing.
// A transaction opened inside a unit is a savepoint of it; on a database kind without savepoints
// it joins the unit instead (platform::Transaction), and one that ends without its commit takes the
// whole unit back: the unit's commit then fails (in Thai), as any failed unit's, and nothing of it
// is stored.
//
// While a run holds its lock in this program, the own connection refuses a write outside a unit
// (platform::WriteGuard), except while the run hands control to the user or the event loop
// (HandOverToUser): an editor saving meanwhile is not refused. What the event loop runs while a
// unit is open (a statement's wait for another workstation, the progress drawn, the VAN program's
// wait: platform::EventTurn) is never part of the unit: its writes and transactions on the own
// connection are refused, in Thai.
#include "platform/Db.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Heartbeat;
}

namespace SendHandOver {

// A run's hold on the send lock, as everything that writes for the run sees it.
class RunHold : public std::enable_shared_from_this<RunHold> {
public:
    RunHold(platform::Connection& own, const QString& runId) : mOwn(&own), mRunId(runId) {}
    platform::Connection& own() const { return *mOwn; }
    const QString& runId() const { return mRunId; }
    // True once a unit found the lock taken over, or the heartbeat found the lock's row gone.
    bool lost() const;
    // The workstation that took the lock over, as known when the loss was found ("" when not known).
    const QString& taker() const { return mTaker; }
    // The run has ended and released the lock (not lost): what it opened for the user meanwhile (the
    // XML error viewer of a reading) writes as a window then does.
    bool released() const { return mReleased; }

    void setLost(const QString& taker = QString());

private:
    friend class Lock;
    friend class UnitOfWork;
    platform::Connection* mOwn;
    QString mRunId;
    bool mLost = false;
    bool mReleased = false;
    QString mTaker;
    const platform::Heartbeat* mBeat = nullptr;  // while the run holds the lock
};

class UnitOfWork {
public:
    // A unit of the run: begins the write transaction on the run's connection and proves the lock in
    // it. When the lock is gone (or was found gone before) the hold counts as lost and the unit is
    // not held. A hold released (the run ended, not lost) gives a plain transaction.
    explicit UnitOfWork(RunHold& hold);
    // A unit of work that is no run's (a response reading without a send run): only a transaction,
    // always held; while a run of this program holds its lock it may not write (WriteGuard).
    struct NoRun {};
    UnitOfWork(platform::Connection& own, NoRun);
    ~UnitOfWork();
    UnitOfWork(const UnitOfWork&) = delete;
    UnitOfWork& operator=(const UnitOfWork&) = delete;

    // Whether the writes of the unit hold (the run still holds the lock).
    bool held() const { return mHeld; }
    // The connection for the unit's writes; throws platform::Error when the unit is not held.
    platform::Connection& conn();
    // The run's id ("" for a unit of no run).
    QString runId() const;
    // Commits the unit's writes; nothing is written when it is not called.
    void commit();
    // Takes back the unit's writes now (the end of the unit does it too, when it was not committed).
    void rollback() { mTrans.reset(); }
    // Whether the unit's transaction is still open (held, neither committed nor taken back).
    bool open() const { return mHeld && mTrans.has_value(); }

private:
    platform::Connection& mOwn;
    RunHold* mHold = nullptr;
    std::optional<platform::WritesAllowed> mAllowed;  // outlives the transaction
    std::optional<platform::Transaction> mTrans;
    bool mHeld = false;
};

// While it lives, a run that holds its lock hands control to the user or the event loop (a progress
// callback, the VAN program's wait, a message box): writes of the program on the own connection are
// not refused meanwhile.
class HandOverToUser {
public:
    explicit HandOverToUser(platform::Connection& own) : mAllowed(own) {}

private:
    platform::WritesAllowed mAllowed;
};

// The workstation that took the run `runId`'s lock over, read in the caller's transaction: the one
// the take-over recorded for that run, or else the one that holds the lock now under another run
// ("" when none is known). A take-over keeps one such record, replaced by the next take-over.
QString TakerOf(platform::Connection& own, const QString& runId);

// Tests: a function the run calls between its steps with its own connection (a planted write there
// must be refused).
void SetBetweenStepsHook(std::function<void(platform::Connection&)> hook);
void BetweenSteps(platform::Connection& own);

}  // namespace SendHandOver
