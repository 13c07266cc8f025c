// A database another connection is writing in is a moment: a statement waits for the writer a
// bounded time, the main thread's timers firing meanwhile, and then fails as busy (an error the
// program tells apart); a writer that lets go during the wait lets the statement through. A
// heartbeat's beat that met a busy database is tried again soon, and is no loss.
#include "platform/BusyWait.h"
#include "platform/Db.h"
#include "platform/Heartbeat.h"
#include "platform/Process.h"
#include "support/OneTableDb.h"
#include "support/TurnStatements.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

using platform::Connection;
using namespace std::chrono_literals;

namespace {

class BusyWaitTest : public testing_support::OneTableDb {
protected:
    void SetUp() override
    {
        OneTableDb::SetUp();
        writer.Open(connectionString());
    }
    void TearDown() override
    {
        platform::SetBusyWaitLimit(5000ms);
        if (writer.IsOpen())
            writer.Close();
        conn.Close();
        OneTableDb::TearDown();
    }
    Connection writer;  // another workstation's connection
};

TEST_F(BusyWaitTest, AStatementWaitsForAWriterWithTimersFiringAndThenFailsAsBusy)
{
    platform::SetBusyWaitLimit(200ms);
    struct Case {
        const char* held;  // how the other connection holds the database
        const char* what;
        std::function<void(Connection&)> statement;
    };
    const Case cases[] = {
        {"BEGIN EXCLUSIVE", "a read", [](Connection& c) { c.Query("select n from t"); }},
        {"BEGIN EXCLUSIVE", "a write outside a transaction", [](Connection& c) { c.Execute("update t set n=1"); }},
        {"BEGIN IMMEDIATE", "a write transaction's start",
         [](Connection& c) {
             platform::Transaction t(c);
             c.Execute("update t set n=2");
             t.Commit();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.held) + ", " + c.what);
        writer.Execute(QString::fromLatin1(c.held));
        bool firedWhileWaiting = false;
        QTimer::singleShot(0, [&] { firedWhileWaiting = platform::BusyWait::Waiting(); });
        const int gaveUp = platform::BusyWait::GiveUps();
        try {
            c.statement(conn);
            ADD_FAILURE() << "the statement went through a database held by another writer";
        } catch (const platform::Error& e) {
            EXPECT_TRUE(e.busy()) << e.description().toStdString();
        }
        EXPECT_TRUE(firedWhileWaiting) << "no timer fired while the statement waited";
        EXPECT_EQ(platform::BusyWait::GiveUps(), gaveUp + 1);
        EXPECT_FALSE(conn.InTransaction());
        writer.Execute("ROLLBACK");
    }
    // Other failures are not busy ones.
    try {
        conn.Execute("insert into t (k, n) values (1, 0)");
        ADD_FAILURE() << "a duplicate key went through";
    } catch (const platform::Error& e) {
        EXPECT_FALSE(e.busy());
    }
}

// A save the event loop runs (a timer, as a window saves) while the commit of a transaction of the
// same connection waits for a reader of another workstation: it is refused in Thai, never becomes
// part of that transaction (which is then taken back), and is stored when made again after it. Cases:
// a save in a transaction of its own (never a silent savepoint of the waiting one), a plain write.
TEST_F(BusyWaitTest, ASaveFromTheEventLoopDuringACommitsWaitIsNeitherLostNorJoined)
{
    platform::SetBusyWaitLimit(300ms);
    const struct {
        const char* what;
        std::function<void(Connection&)> save;
    } cases[] = {
        {"a save in a transaction of its own",
         [](Connection& c) {
             platform::Transaction t(c);
             c.Execute("insert into t (k, n) values (2, 7)");
             t.Commit();
         }},
        {"a plain write", [](Connection& c) { c.Execute("insert into t (k, n) values (2, 7)"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        conn.Execute("delete from t where k=2");
        // Another workstation reads: the commit, which replaces what it reads, waits for it.
        writer.Execute("BEGIN");
        writer.Query("select n from t");
        bool toldDone = false;
        std::optional<platform::Error> refused;
        QTimer::singleShot(0, [&] {
            try {
                c.save(conn);
                toldDone = true;
            } catch (const platform::Error& e) {
                refused = e;
            }
        });
        {
            platform::Transaction batch(conn);
            conn.Execute("update t set n=n+1 where k=1");
            EXPECT_THROW(batch.Commit(), platform::Error);
        }
        writer.Execute("ROLLBACK");
        const bool stored = !conn.Query("select k from t where k=2").IsEOF();
        EXPECT_EQ(stored, toldDone) << (toldDone ? "a save told done was lost with the transaction it joined"
                                                 : "a refused save was stored");
        ASSERT_TRUE(refused.has_value()) << "the save was not refused";
        EXPECT_EQ(refused->number(), platform::err::WriteDuringAnotherWork);
        EXPECT_TRUE(refused->description().contains(QStringLiteral(u"ยังบันทึกข้อมูลนี้ไม่ได้")))
            << refused->description().toStdString();
        EXPECT_EQ(conn.Query("select n from t where k=1").Field(0).toInt(), 0);
        EXPECT_FALSE(conn.InTransaction());
        // Made again once nothing waits: stored.
        c.save(conn);
        EXPECT_FALSE(conn.Query("select k from t where k=2").IsEOF());
    }
}

// What the event loop runs inside an open transaction of the connection (a turn of a busy wait, of
// another program's run, each made as the program makes it) may read, but neither write nor open or
// end a transaction: what a statement does decides, not its first word. The transaction's own
// statements after the turn go on, and are stored by its commit. None of these turns is one the
// guard does not see. (The turns of a progress are made by the work that shows it: their test
// drives that work, tests/shortdecl/windows/TurnsInsideWorkTest.)
TEST_F(BusyWaitTest, ATurnInsideATransactionMayOnlyRead)
{
    const struct {
        const char* what;
        std::function<void()> turn;
    } roads[] = {
        {"a busy wait",
         [] {
             platform::BusyWait wait;
             wait.again();
         }},
        {"a wait for another program",
         [] { ASSERT_TRUE(platform::RunAndWait("sh", "-c \"sleep 0.05\"", QDir::tempPath())); }},
    };
    const std::vector<testing_support::TurnStatement> cases = testing_support::TurnStatements();
    int unmarked = 0;
    platform::SetUnmarkedTurnHook([&] { ++unmarked; });
    for (const auto& road : roads)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(road.what) + ": " + c.what);
            conn.Execute("delete from t where k<>1");
            conn.Execute("update t set n=0");
            std::optional<platform::Error> refused;
            bool ran = false;
            conn.BeginTrans();
            conn.Execute("update t set n=n+1 where k=1");
            QTimer::singleShot(0, [&] {
                try {
                    c.statement(conn);
                    ran = true;
                } catch (const platform::Error& e) {
                    refused = e;
                }
            });
            road.turn();
            ASSERT_TRUE(ran || refused) << "the timer did not fire in the turn";
            EXPECT_TRUE(conn.InTransaction()) << "the turn ended the transaction";
            if (conn.InTransaction()) {
                conn.Execute("update t set n=n+10 where k=1");  // its own statements go on
                conn.CommitTrans();
            }
            EXPECT_EQ(conn.Query("select n from t where k=1").Field(0).toInt(), 11);
            if (!testing_support::ExpectTurnVerdict(c, ran, refused))
                continue;
            EXPECT_TRUE(refused->description().contains(QStringLiteral(u"ยังบันทึกข้อมูลนี้ไม่ได้")));
            EXPECT_TRUE(conn.Query("select k from t where k=2").IsEOF());
        }
    platform::SetUnmarkedTurnHook({});
    EXPECT_EQ(unmarked, 0) << "a turn inside the transaction that the guard does not see";
}

TEST_F(BusyWaitTest, AWriterThatLetsGoDuringTheWaitLetsTheStatementThrough)
{
    for (const char* held : {"BEGIN EXCLUSIVE", "BEGIN IMMEDIATE"}) {
        SCOPED_TRACE(held);
        writer.Execute(QString::fromLatin1(held));
        writer.Execute("update t set n=n+1");
        // The other writer commits while this statement waits (from a timer of the main thread).
        QTimer::singleShot(0, [&] { writer.Execute("COMMIT"); });
        const int gaveUp = platform::BusyWait::GiveUps();
        EXPECT_NO_THROW({
            platform::Transaction t(conn);
            conn.Execute("update t set n=n+10");
            t.Commit();
        });
        EXPECT_EQ(platform::BusyWait::GiveUps(), gaveUp);
    }
    EXPECT_EQ(conn.Query("select n from t").Field(0).toInt(), 22);

    // A connection's first statement reads the schema as it is prepared: it waits the same way.
    writer.Execute("BEGIN EXCLUSIVE");
    QTimer::singleShot(0, [&] { writer.Execute("ROLLBACK"); });
    Connection fresh;
    fresh.Open(connectionString());
    EXPECT_NO_THROW(EXPECT_EQ(fresh.Query("select n from t").Field(0).toInt(), 22));
}

// A beat meets a database another connection holds: its statement waits its bounded time and
// fails as busy; the beat is tried again soon (not after a whole interval), counted as a failure and
// no loss, and once the other lets go the next beat writes.
TEST_F(BusyWaitTest, AHeartbeatTriesABusyBeatAgainSoonAndCountsItNoLoss)
{
    platform::SetBusyWaitLimit(100ms);
    std::mutex m;
    std::vector<std::chrono::milliseconds> waits;
    platform::Heartbeat::SetWaitHook([&](std::chrono::milliseconds wait) {
        std::lock_guard<std::mutex> lock(m);
        waits.push_back(wait);
    });
    const std::chrono::milliseconds interval = 300ms;
    std::atomic<int> busyMet{0};
    writer.Execute("BEGIN EXCLUSIVE");
    int beats = 0;
    {
        platform::Heartbeat beat(connectionString(), interval, [&](Connection& c) -> bool {
            try {
                return c.Execute("update t set n=n+1") > 0;
            } catch (const platform::Error& e) {
                if (e.busy())
                    ++busyMet;
                throw;
            }
        });
        for (int i = 0; i < 3000 && beat.failures() == 0; ++i)
            QThread::msleep(10);
        writer.Execute("ROLLBACK");
        for (int i = 0; i < 3000 && beat.beats() == 0; ++i)
            QThread::msleep(10);
        beat.stop();
        beats = beat.beats();
        EXPECT_GE(beats, 1);
        EXPECT_GE(beat.failures(), 1);
        EXPECT_EQ(busyMet.load(), beat.failures()) << "a beat failed for another reason than the busy database";
        EXPECT_FALSE(beat.lost()) << "a beat that met a busy database counted as a lost lock";
    }
    platform::Heartbeat::SetWaitHook({});
    ASSERT_GE(waits.size(), 2u);
    EXPECT_EQ(waits.at(0), interval);
    EXPECT_EQ(waits.at(1), platform::Heartbeat::RetryWait(interval)) << "the busy beat waited a whole interval";
    EXPECT_LT(platform::Heartbeat::RetryWait(interval), interval);
    EXPECT_EQ(conn.Query("select n from t").Field(0).toInt(), beats) << "a beat counted that did not write";
}

}  // namespace

namespace {

// The server kinds' rule of what writes (the guard of an event-loop turn and the write guard use
// it, where the embedded kind asks its engine): every form that can write is taken as a write, also
// when it does not begin with a writing word; reads pass, whatever words their quoted parts hold.
TEST(WritesByWordsTest, EveryFormThatCanWriteIsAWrite)
{
    const struct {
        const char* sql;
        bool writes;
    } cases[] = {
        {"insert into t values (1)", true},
        {"  /* a note */ update t set n=1", true},
        {"-- a note\n  delete from t", true},
        {"merge t using s on t.k=s.k when matched then update set n=1;", true},
        {"truncate table t", true},
        {"replace t values (1)", true},
        {"REPLACE INTO t VALUES (1)", true},
        {"with v as (select 1 k) insert into t select k from v", true},
        {"with v as (select 1 k) update t set n=1", true},
        {"exec sp_write 1", true},
        {"EXECUTE dbo.sp_write @n = 1", true},
        {"call write_rows(1)", true},
        {"{call write_rows(?)}", true},
        {"sp_write 1", true},
        {"select * into t2 from t", true},
        {"select n into @n from t", true},
        {"select n from t into outfile '/tmp/x'", true},
        {"select n from t; insert into t values (1)", true},
        {"select n from t; select n from t", true},
        {"select n from t insert into t values (1)", true},
        {"begin insert into t values (1) end", true},
        {"begin update t set n=1; end;", true},
        {"BEGIN select n from t END", true},
        {"begin try delete from t end try begin catch end catch", true},
        {"declare @n int; set @n = 1", true},
        {"if exists (select 1 from t) delete from t", true},
        {"create table x (k int)", true},
        {"drop table x", true},
        {"alter table t add c int", true},
        {"grant select on t to u", true},
        {"select n from t", false},
        {"select n from t where s = 'insert into; exec' and u = 'it''s'", false},
        {"select [insert], \"delete\", `exec` from t", false},
        {"/* exec */ select n from t -- delete\n", false},
        {"with v(k) as (select 1) select n from t join v on v.k=t.k", false},
        {"select n from t where k=1 for update wait 5", false},
        {"select n from t with (updlock, rowlock) where k=1", false},
        {"select n from t;", false},
        {"select replace(s, 'a', 'b') from t", false},
        {"SET LOCK_TIMEOUT 100", false},
        {"begin tran", false},
        {"BEGIN TRANSACTION", false},
        {"begin", false},
        {"commit", false},
        {"rollback", false},
        {"save transaction sp1", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::WritesByWords(QString::fromUtf8(c.sql)), c.writes) << c.sql;
}

}  // namespace
