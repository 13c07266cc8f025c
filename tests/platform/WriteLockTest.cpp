// Two writers on one embedded database: a transaction that reads before it writes waits for the
// other writer's commit instead of failing with "database is locked"; a heartbeat refreshes its row
// from a thread of its own while the main thread is busy, and tells when the row was taken from it.
#include "platform/Db.h"
#include "platform/ExitHook.h"
#include "platform/Heartbeat.h"
#include "support/OneTableDb.h"

#include <QFile>
#include <QSqlDriver>
#include <QThread>
#include <atomic>
#include <thread>

#include <sqlite3.h>

using platform::Connection;

namespace {

class WriteLockTest : public testing_support::OneTableDb {};

TEST_F(WriteLockTest, ATransactionThatReadsFirstWaitsForAnotherWriter)
{
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        std::atomic<bool> holding{false}, release{false};
        std::thread other([&] {
            Connection c;
            c.Open(connectionString());
            platform::Transaction t(c);
            c.Execute("update t set n=n+1 where k=1");
            holding = true;
            while (!release)
                QThread::msleep(5);
            QThread::msleep(150);  // still writing when the first one comes to write
            t.Commit();
        });
        while (!holding)
            QThread::msleep(5);
        release = true;
        // Reads, then writes: without its write lock from the start it would be refused at once.
        EXPECT_NO_THROW({
            platform::Transaction t(conn);
            const int n = conn.Query("select n from t where k=1").Field(0).toInt();
            conn.Execute("update t set n=? where k=1", {n + 10});
            t.Commit();
        });
        other.join();
    }
    EXPECT_EQ(conn.Query("select n from t where k=1").Field(0).toInt(), 55);
}

TEST_F(WriteLockTest, AHeartbeatBeatsWhileTheMainThreadIsBusyAndTellsWhenItsRowIsGone)
{
    conn.Execute("create table beat (id text primary key, n integer)");
    conn.Execute("insert into beat (id, n) values ('me', 0)");
    {
        platform::Heartbeat beat(connectionString(), std::chrono::milliseconds(20),
                                 [](Connection& c) { return c.Execute("update beat set n=n+1 where id='me'") > 0; });
        // Busy: no event loop runs while it waits for the beats (however slowly a loaded machine
        // gives them their turn).
        for (int i = 0; i < 3000 && conn.Query("select n from beat").Field(0).toInt() < 3; ++i)
            QThread::msleep(10);
        EXPECT_GE(conn.Query("select n from beat").Field(0).toInt(), 3);
        EXPECT_FALSE(beat.lost());
        conn.Execute("delete from beat");
        for (int i = 0; i < 3000 && !beat.lost(); ++i)
            QThread::msleep(10);
        EXPECT_TRUE(beat.lost());
    }
    // Destroyed: it beats no more.
    conn.Execute("insert into beat (id, n) values ('me', 0)");
    QThread::msleep(100);
    EXPECT_EQ(conn.Query("select n from beat").Field(0).toInt(), 0);
}

// A beat that hangs (an unreachable database) does not hold the end of the work: the stop waits a
// bounded time. The program's end stops every heartbeat before anything else.
TEST_F(WriteLockTest, AHangingBeatDoesNotHoldTheStopAndTheProgramsEndStopsTheBeatsFirst)
{
    auto released = std::make_shared<std::atomic<bool>>(false);
    auto hanging = std::make_shared<std::atomic<bool>>(false);
    {
        platform::Heartbeat beat(connectionString(), std::chrono::milliseconds(5), [released, hanging](Connection&) {
            hanging->store(true);
            while (!released->load())  // released only once the stop has returned
                QThread::msleep(5);
            return true;
        });
        while (!hanging->load())
            QThread::msleep(5);
        beat.stop();
    }
    released->store(true);

    conn.Execute("create table beat (id text primary key, n integer)");
    conn.Execute("insert into beat (id, n) values ('me', 0)");
    std::atomic<bool> beatenAfterTheEnd{false};
    std::atomic<bool> ended{false};
    platform::Heartbeat beat(connectionString(), std::chrono::milliseconds(5), [&](Connection& c) {
        if (ended.load())
            beatenAfterTheEnd = true;
        return c.Execute("update beat set n=n+1 where id='me'") > 0;
    });
    while (conn.Query("select n from beat").Field(0).toInt() == 0)
        QThread::msleep(5);
    const platform::ExitHook previous = platform::SetExitHook([&](int code) {
        ended = true;
        throw platform::ProgramExit(code);
    });
    EXPECT_THROW(platform::EndProgram(), platform::ProgramExit);
    platform::SetExitHook(previous);
    const int beats = conn.Query("select n from beat").Field(0).toInt();
    QThread::msleep(50);
    EXPECT_EQ(conn.Query("select n from beat").Field(0).toInt(), beats) << "a beat after the program's end";
    EXPECT_FALSE(beatenAfterTheEnd.load());
}

// A beat still hanging after the stop's wait at the program's end does not keep its connection: it
// is cut off, so that the row the beat refreshes is not refreshed once the program has ended (and
// the program's end does not wait for the thread).
namespace {

// The hanging beat's statement: how far it went, watched from SQLite's progress handler of its
// connection (called every thousand steps of the statement while it runs).
struct Running {
    std::atomic<bool> started{false};      // the statement is running
    std::atomic<bool> released{false};     // the program's end is over
    std::atomic<int> stepsAfter{0};        // progress calls since
    std::atomic<bool> stoppedHere{false};  // the handler had to stop it: nothing else did
};

int watchProgress(void* p)
{
    auto* r = static_cast<Running*>(p);
    r->started.store(true);
    if (r->released.load() && ++r->stepsAfter > 1000) {
        r->stoppedHere.store(true);
        return 1;  // ends the statement (it would run forever)
    }
    return 0;
}

}  // namespace

// The program ends while a beat's statement is running (a statement that never comes back by
// itself): the program's end cuts that statement off, and the beat refreshes nothing after it.
TEST_F(WriteLockTest, ABeatStillHangingAtTheProgramsEndRefreshesNothingAfterIt)
{
    conn.Execute("create table beat (id text primary key, n integer)");
    conn.Execute("insert into beat (id, n) values ('me', 0)");
    auto running = std::make_shared<Running>();
    auto refreshed = std::make_shared<std::atomic<int>>(0);
    auto refused = std::make_shared<std::atomic<bool>>(false);
    auto cutOff = std::make_shared<std::atomic<bool>>(false);
    platform::Heartbeat beat(
        connectionString(), std::chrono::milliseconds(5), [running, refreshed, refused, cutOff](Connection& c) {
            sqlite3* handle = *static_cast<sqlite3* const*>(c.Database().driver()->handle().data());
            sqlite3_progress_handler(handle, 1000, watchProgress, running.get());
            try {
                // Counts without end: only an interrupt ends it.
                c.Query("with recursive r(i) as (select 1 union all select i+1 from r) "
                        "select count(*) from r");
            } catch (const platform::Error&) {
                cutOff->store(!running->stoppedHere.load());
            }
            sqlite3_progress_handler(handle, 0, nullptr, nullptr);
            try {
                if (c.Execute("update beat set n=n+1 where id='me'") > 0)
                    ++*refreshed;
            } catch (const platform::Error&) {
                refused->store(true);
                throw;
            }
            return true;
        });
    while (!running->started.load())
        QThread::msleep(5);
    const platform::ExitHook previous = platform::SetExitHook([](int code) { throw platform::ProgramExit(code); });
    EXPECT_THROW(platform::EndProgram(), platform::ProgramExit);
    platform::SetExitHook(previous);
    running->released.store(true);
    while (!refused->load() && refreshed->load() == 0)
        QThread::msleep(5);
    EXPECT_TRUE(cutOff->load()) << "the running statement went on after the program's end";
    EXPECT_TRUE(refused->load()) << "the hanging beat's connection was still usable after the program's end";
    EXPECT_EQ(refreshed->load(), 0);
    EXPECT_EQ(conn.Query("select n from beat").Field(0).toInt(), 0) << "the row was refreshed after the end";
}

}  // namespace
