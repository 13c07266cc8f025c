#include "paperless/UnitOfWork.h"

#include "paperless/SendHandOver.h"
#include "platform/Heartbeat.h"

namespace SendHandOver {
namespace {

std::function<void(platform::Connection&)>& betweenStepsHook()
{
    static std::function<void(platform::Connection&)> hook;
    return hook;
}

}  // namespace

bool RunHold::lost() const { return mLost || (mBeat && mBeat->lost()); }

void RunHold::setLost(const QString& taker)
{
    mLost = true;
    if (!taker.isEmpty())
        mTaker = taker;
}

UnitOfWork::UnitOfWork(RunHold& hold) : mOwn(hold.own()), mHold(&hold)
{
    if (hold.lost())
        return;
    if (hold.released()) {
        mTrans.emplace(mOwn);
        mHeld = true;
        return;
    }
    // Units follow one another closely (a batch's documents, one waiting document each): the run's
    // own heartbeat writes between two of them, so that no number of units makes a live run look
    // stopped to another workstation. Not inside a transaction of the own connection: the beat
    // would wait for it.
    if (hold.mBeat && !mOwn.InTransaction())
        hold.mBeat->giveWay();
    mAllowed.emplace(mOwn);
    mTrans.emplace(mOwn);
    if (Holds(mOwn, hold.runId())) {
        mHeld = true;
        return;
    }
    // Taken over: who took it is read in the same transaction, before anything else changes.
    hold.setLost(TakerOf(mOwn, hold.runId()));
    mTrans.reset();
}

UnitOfWork::UnitOfWork(platform::Connection& own, NoRun) : mOwn(own), mHeld(true) { mTrans.emplace(mOwn); }

UnitOfWork::~UnitOfWork() = default;

platform::Connection& UnitOfWork::conn()
{
    if (!mHeld || !mTrans)
        throw platform::Error(platform::err::UnguardedWrite,
                              QStringLiteral("A write of a run in a unit that does not hold its lock"));
    return mOwn;
}

QString UnitOfWork::runId() const { return mHold ? mHold->runId() : QString(); }

void UnitOfWork::commit()
{
    conn();
    mTrans->Commit();
    mTrans.reset();
}

void SetBetweenStepsHook(std::function<void(platform::Connection&)> hook) { betweenStepsHook() = std::move(hook); }

void BetweenSteps(platform::Connection& own)
{
    if (betweenStepsHook())
        betweenStepsHook()(own);
}

}  // namespace SendHandOver
