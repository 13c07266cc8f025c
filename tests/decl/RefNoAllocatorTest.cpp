// The one Ref. No. allocator: numbers from the VAN row's counter, passing over numbers held,
// and never one number twice when two workstations number at the same moment.
#include "core/ProgramState.h"
#include "decl/RefNoAllocator.h"
#include "platform/Db.h"
#include "support/TestDatabases.h"

#include <QSet>
#include <atomic>
#include <thread>

namespace {

using namespace shortdecl;
using testing_support::DbEnv;

// Exercises RefNoAllocator::Allocate, which takes the record number of a vorna row and works
// inside a transaction the caller opens. The fixture gives row 1 the profile ABCD and counter 41,
// so the first candidate is ABCD000000042. Tests commit or roll back themselves and then read the
// counter with runNo. The last test has two threads number at once, each on its own connection.
class RefNoAllocatorTest : public DbEnv {
protected:
    void SetUp() override
    {
        DbEnv::SetUp();
        own().Execute(QStringLiteral("update vorna set PROFILE='ABCD', RUNNO=41 where rec_no=1"));
    }
    qint64 runNo()
    {
        return own().Query(QStringLiteral("select RUNNO from vorna where rec_no=1")).Field(0).toLongLong();
    }
};

// From 41 the allocator meets 42 and 43, both held, and settles on 44. The stored counter must be
// 44 as well, not 42, or the next call would walk over the held numbers again.
TEST_F(RefNoAllocatorTest, TakesTheNextFreeNumberAndStoresItsCounter)
{
    own().Execute(QStringLiteral("insert into short_hdr (TRANSNO, STATUS) values ('ABCD000000042', 'N')"));
    own().Execute(QStringLiteral("insert into short_hdr (TRANSNO, STATUS) values ('ABCD000000043', 'N')"));
    platform::Transaction tx(own());
    const RefNoAllocator::Allocation a = RefNoAllocator::Allocate(own(), 1);
    tx.Commit();
    EXPECT_FALSE(a.missingProfile);
    EXPECT_EQ(a.transno, QStringLiteral("ABCD000000044"));
    EXPECT_EQ(a.counter, 44);
    EXPECT_EQ(runNo(), 44);
}

TEST_F(RefNoAllocatorTest, ABlankProfileTakesNothing)
{
    // Null, empty and spaces only all count as no profile.
    for (const QVariant& profile : {QVariant(), QVariant(QString()), QVariant(QStringLiteral("  "))}) {
        own().Execute(QStringLiteral("update vorna set PROFILE=? where rec_no=1"), {profile});
        platform::Transaction tx(own());
        EXPECT_TRUE(RefNoAllocator::Allocate(own(), 1).missingProfile);
        // Committed on purpose: the counter still at 41 then shows that the call wrote nothing,
        // not that a rollback undid it.
        tx.Commit();
        EXPECT_EQ(runNo(), 41);
    }
    platform::Transaction tx(own());
    EXPECT_TRUE(RefNoAllocator::Allocate(own(), 9).missingProfile);  // no such row
}

TEST_F(RefNoAllocatorTest, TwoConnectionsNumberingAtOnceNeverTakeOneNumber)
{
    const QString connStr = own().ConnectionString();
    constexpr int kEach = 25;
    std::atomic<int> ready{0};
    // Each thread writes only to its own slot, and the slots are read after both joins, so no lock
    // is needed.
    QStringList taken[2];
    int failures[2] = {0, 0};
    auto workstation = [&](int which) {
        platform::Connection conn;
        conn.Open(connStr);
        // Both threads wait here until the other has its connection open, so that their loops
        // overlap.
        ++ready;
        while (ready.load() < 2)
            std::this_thread::yield();
        // The index moves on only after a commit, so a failed attempt is repeated and each thread
        // still ends with 25 numbers.
        for (int i = 0; i < kEach;) {
            try {
                platform::Transaction tx(conn);
                const RefNoAllocator::Allocation a = RefNoAllocator::Allocate(conn, 1);
                // The header goes in within the same transaction as the counter, so a number and
                // its holder are committed or undone together.
                conn.Execute(QStringLiteral("insert into short_hdr (TRANSNO, STATUS) values (?, 'N')"), {a.transno});
                tx.Commit();
                // Recorded after the commit; a number from a rolled-back attempt may rightly be
                // given out again.
                taken[which] << a.transno;
                ++i;
            } catch (const platform::Error&) {
                if (++failures[which] > 1000)  // the database stayed locked: give up
                    return;
            }
        }
    };
    std::thread first(workstation, 0);
    std::thread second(workstation, 1);
    first.join();
    second.join();

    // Stops here if a thread gave up, as the totals below assume 25 numbers from each.
    ASSERT_EQ(taken[0].size(), kEach);
    ASSERT_EQ(taken[1].size(), kEach);
    QSet<QString> all;
    for (const QStringList& list : taken)
        for (const QString& t : list)
            all.insert(t);
    // A number taken twice would collapse in the set and leave fewer than 50.
    EXPECT_EQ(all.size(), 2 * kEach);
    // 41 + 50 = 91: undone attempts must not have used up numbers.
    EXPECT_EQ(runNo(), 41 + 2 * kEach);
    EXPECT_EQ(own().Query(QStringLiteral("select count(*) from short_hdr where transno like 'ABCD%'")).Field(0).toInt(),
              2 * kEach);
}

}  // namespace
