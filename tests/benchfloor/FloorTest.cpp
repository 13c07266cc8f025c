// The benchmarks' floor: statements captured from a connection are replayed with the same
// values, transactions of their own dropped, and the files an operation wrote are counted.
#include "bench/floor/Floor.h"

#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>

namespace {

using benchfloor::Recording;
using benchfloor::Statement;
using benchfloor::ValuesFromExpanded;

TEST(FloorTest, ValuesAreReadBackFromTheExpandedText)
{
    struct Case {
        const char* sql;
        const char* expanded;
        QVariantList values;
    };
    const Case cases[] = {
        {"select 1", "select 1", {}},
        {"update t set a=? where b=?", "update t set a=12 where b='x''y'", {qint64(12), QStringLiteral("x'y")}},
        {"insert into t values (?,?,?)",
         "insert into t values (NULL,-2.5,x'0aff')",
         {QVariant(), -2.5, QByteArray("\x0a\xff", 2)}},
        {"select '?' , ? from t", "select '?' , 'a?b' from t", {QStringLiteral("a?b")}},
        {"select [a?], ?1 from t", "select [a?], 1e+20 from t", {1e20}},
        {"select ? from t", "select 'ไทย' from t", {QStringLiteral(u"ไทย")}},
        {"insert into t (k, a, d) values (?, ?, ?)",
         "insert into t (k, a, d) values (1, 'v1', '2026-12-01 09:30:00')",
         {qint64(1), QStringLiteral("v1"), QStringLiteral("2026-12-01 09:30:00")}},
    };
    for (const Case& c : cases) {
        QVariantList values;
        ASSERT_TRUE(ValuesFromExpanded(c.sql, c.expanded, &values)) << c.sql;
        ASSERT_EQ(values.size(), c.values.size()) << c.sql;
        for (int i = 0; i < values.size(); ++i) {
            EXPECT_EQ(values[i].isNull(), c.values[i].isNull()) << c.sql << " value " << i;
            EXPECT_EQ(values[i], c.values[i]) << c.sql << " value " << i;
        }
    }
    QVariantList values;
    EXPECT_FALSE(ValuesFromExpanded("select ? from t", "select  from t", &values));
    // Qt names its placeholders; a name used twice is one value.
    ASSERT_TRUE(ValuesFromExpanded("select :0, :a, :0 from t", "select 1, 'x', 1 from t", &values));
    EXPECT_EQ(values, QVariantList({qint64(1), QStringLiteral("x")}));
}

class FloorDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mFile = mDir.filePath(QStringLiteral("t.db"));
        sqlite3* db = nullptr;
        sqlite3_open(mFile.toUtf8().constData(), &db);
        sqlite3_exec(db, "create table t (k integer primary key, a text, d datetime)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        mConn.Open(QStringLiteral("Provider=SQLite;Data Source=") + mFile);
    }
    int count(const QString& where = QString())
    {
        return mConn.Query(QStringLiteral("select count(*) from t") + where).Field(0).toInt();
    }
    QTemporaryDir mDir;
    QString mFile;
    platform::Connection mConn;
};

TEST_F(FloorDbTest, ReplaysTheCapturedStatementsWithTheirValues)
{
    Recording rec({&mConn});
    rec.capture([&] {
        platform::Transaction tx(mConn);
        for (int i = 1; i <= 5; ++i)
            mConn.Execute(QStringLiteral("insert into t (k, a, d) values (?, ?, ?)"),
                          {i, QStringLiteral("v%1").arg(i), QDateTime(QDate(2026, 12, i), QTime(9, 30))});
        mConn.Query(QStringLiteral("select * from t where k>?"), {2});
        tx.Commit();
    });
    // The inserts and the select; BEGIN and COMMIT are the replay's own.
    EXPECT_EQ(rec.statements().size(), 6);
    EXPECT_EQ(rec.distinctTexts(), 2);
    mConn.Execute(QStringLiteral("delete from t"));
    EXPECT_GE(rec.replayMs(), 0.0);
    EXPECT_EQ(rec.replayFailures(), 0);
    EXPECT_EQ(count(), 5);
    EXPECT_EQ(count(QStringLiteral(" where a='v3' and d='2026-12-03 09:30:00'")), 1);
    // Run again over the rows it wrote, the inserts fail and are counted, and the benchmark that
    // replayed them fails.
    EXPECT_EQ(benchfloor::ExitCode(), 0);
    rec.replayMs();
    EXPECT_EQ(rec.replayFailures(), 5);
    EXPECT_EQ(benchfloor::ExitCode(), 1);
}

// The warm floor keeps its statements prepared from one replay to the next (as the project's
// warm runs keep theirs) and still replays every statement with its own values.
TEST_F(FloorDbTest, AWarmReplayRunsEveryStatementAgain)
{
    Recording rec({&mConn});
    rec.capture([&] {
        for (int i = 1; i <= 3; ++i)
            mConn.Execute(QStringLiteral("insert into t (k, a) values (?, ?)"), {i, QStringLiteral("w%1").arg(i)});
    });
    for (int round = 0; round < 3; ++round) {
        mConn.Execute(QStringLiteral("delete from t"));
        rec.warmReplayMs();
        EXPECT_EQ(rec.replayFailures(), 0) << round;
        EXPECT_EQ(count(QStringLiteral(" where a in ('w1','w2','w3')")), 3) << round;
    }
    rec.endWarm();
    const double median = benchfloor::MedianReplayMs(rec, 3, [&] { mConn.Execute(QStringLiteral("delete from t")); });
    EXPECT_GE(median, 0.0);
    EXPECT_EQ(rec.replayFailures(), 0);
    EXPECT_EQ(count(), 3);
}

// A transaction the operation took back whole is none of the floor's; on a road whose guarantee
// works its answer out by doing the work and taking it back, the floor runs in its place the least
// such a unit needs (given by the road), not what the operation ran there, taken back as the road
// took it back: the same key written in two such units fails no replay, and nothing of them stays.
TEST_F(FloorDbTest, ReplaysInPlaceOfEachTransactionTakenBackOnlyTheUnitTheRoadNeeds)
{
    const auto operation = [&] {
        for (int round = 0; round < 2; ++round) {
            platform::Transaction tx(mConn);
            mConn.Execute(QStringLiteral("insert into t (k, a) values (7, 'tried')"));
            for (int read = 0; read < 3; ++read)
                mConn.Query(QStringLiteral("select count(*) from t where k=?"), {read});
        }
        platform::Transaction tx(mConn);
        mConn.Execute(QStringLiteral("insert into t (k, a) values (1, 'kept')"));
        tx.Commit();
    };
    QList<int> asked;
    const auto unit = [&asked](int index) {
        asked << index;
        Statement write, read;
        write.sql = "insert into t (k, a) values (?, 'tried')";
        write.values = {qint64(7)};
        read.sql = "select count(*) from t";
        return QList<Statement>{write, read};
    };
    for (const bool replayed : {false, true}) {
        SCOPED_TRACE(replayed ? "replayed" : "left out");
        mConn.Execute(QStringLiteral("delete from t"));
        asked.clear();
        Recording rec({&mConn});
        if (replayed)
            rec.setTakenBackAs(unit);
        rec.capture(operation);
        EXPECT_EQ(rec.ran(), 9);
        EXPECT_EQ(rec.takenBack(), 2);
        EXPECT_EQ(asked, replayed ? QList<int>({0, 1}) : QList<int>());
        ASSERT_EQ(rec.statements().size(), replayed ? 5 : 1);
        EXPECT_EQ(rec.statements().last().sql, QByteArray("insert into t (k, a) values (1, 'kept')"));
        if (replayed)
            EXPECT_TRUE(rec.statements().at(1).takenBackAfter && rec.statements().at(3).takenBackAfter);
        EXPECT_EQ(rec.commits(), 1);
        mConn.Execute(QStringLiteral("delete from t"));
        rec.replayMs();
        EXPECT_EQ(rec.replayFailures(), 0);
        EXPECT_EQ(count(), 1);
        EXPECT_EQ(count(QStringLiteral(" where a='kept'")), 1);
    }
}

TEST_F(FloorDbTest, CountsTheCommitsThatWrote)
{
    struct Case {
        const char* what;
        std::function<void()> operation;
        int commits;
    };
    const Case cases[] = {
        {"two statements on their own",
         [&] {
             mConn.Execute(QStringLiteral("insert into t (k) values (1)"));
             mConn.Execute(QStringLiteral("insert into t (k) values (2)"));
         },
         2},
        {"one transaction",
         [&] {
             platform::Transaction tx(mConn);
             mConn.Execute(QStringLiteral("insert into t (k) values (1)"));
             mConn.Execute(QStringLiteral("insert into t (k) values (2)"));
             tx.Commit();
         },
         1},
        {"reading only", [&] { mConn.Query(QStringLiteral("select * from t")); }, 0},
    };
    for (const Case& c : cases) {
        mConn.Execute(QStringLiteral("delete from t"));
        Recording rec({&mConn});
        rec.capture(c.operation);
        EXPECT_EQ(rec.commits(), c.commits) << c.what;
    }
}

TEST_F(FloorDbTest, CountsTheFilesWrittenAndRemoved)
{
    const QString folder = mDir.filePath(QStringLiteral("out"));
    QDir().mkpath(folder);
    QFile old(folder + QStringLiteral("/old.txt"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    Recording rec({&mConn});
    rec.watchFolder(folder);
    rec.capture([&] {
        QFile f(folder + QStringLiteral("/new.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("twelve bytes");
        f.close();
        QFile::remove(folder + QStringLiteral("/old.txt"));
    });
    ASSERT_EQ(rec.files().written.size(), 1);
    EXPECT_EQ(rec.files().bytes(), 12);
    EXPECT_EQ(rec.files().removed, 1);
    EXPECT_EQ(rec.files().removedSizes, QList<qint64>{3});  // the floor removes a file as large
    EXPECT_GT(rec.replayMs(), 0.0);
}

int countCommit(void* count)
{
    ++*static_cast<int*>(count);
    return 0;
}

// The floor commits where the operation committed, replays what a connection the operation
// opened in a thread of its own ran, and flushes and renames as many files as the operation did
// in the watched folders (those elsewhere, and the database's own flushes, are not counted).
// A transaction that wrote rows only as they were (a unit proving a lock by setting a value to
// itself) could have ended with a rollback: the floor makes no durable commit for it.
TEST_F(FloorDbTest, MakesNoCommitWhereTheOperationWroteRowsOnlyAsTheyWere)
{
    mConn.Execute(QStringLiteral("insert into t (k, a) values (1, 'x')"));
    Recording rec({&mConn});
    rec.capture([&] {
        mConn.Execute(QStringLiteral("update t set a='x' where k=1"));  // commits itself
        {
            platform::Transaction tx(mConn);
            mConn.Execute(QStringLiteral("update t set a=a where k=1"));
            tx.Commit();
        }
        {
            platform::Transaction tx(mConn);
            mConn.Execute(QStringLiteral("update t set a=a where k=1"));
            mConn.Execute(QStringLiteral("update t set a='y' where k=1"));
            tx.Commit();
        }
    });
    EXPECT_EQ(rec.commits(), 3);
    EXPECT_EQ(rec.idleCommits(), 2);

    mConn.Execute(QStringLiteral("update t set a='x' where k=1"));
    sqlite3* db = *static_cast<sqlite3* const*>(mConn.Database().driver()->handle().data());
    int commits = 0;
    sqlite3_commit_hook(db, countCommit, &commits);
    EXPECT_GT(rec.replayMs(), 0.0);
    sqlite3_commit_hook(db, nullptr, nullptr);
    EXPECT_EQ(rec.replayFailures(), 0);
    EXPECT_EQ(commits, 1) << "the floor committed where the operation wrote nothing";
    EXPECT_EQ(count(QStringLiteral(" where a='y'")), 1);
}

TEST_F(FloorDbTest, ReplaysTheCommitsFlushesAndRenamesOfTheOperation)
{
    const QString folder = mDir.filePath(QStringLiteral("out"));
    const QString elsewhere = mDir.filePath(QStringLiteral("other"));
    QDir().mkpath(folder);
    QDir().mkpath(elsewhere);
    const auto writeFlushRename = [](const QString& path) {
        const QByteArray part = QFile::encodeName(path + QStringLiteral(".part"));
        const int fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "document", 8), 8);
        ::fdatasync(fd);
        ::close(fd);
        ASSERT_TRUE(QFile::rename(QString::fromLocal8Bit(part), path));
    };
    Recording rec({&mConn});
    rec.watchFolder(folder);
    rec.capture([&] {
        mConn.Execute(QStringLiteral("insert into t (k) values (1)"));
        mConn.Execute(QStringLiteral("insert into t (k) values (2)"));
        {
            platform::Transaction tx(mConn);
            mConn.Execute(QStringLiteral("insert into t (k) values (3)"));
            mConn.Execute(QStringLiteral("insert into t (k) values (4)"));
            tx.Commit();
        }
        std::thread([&] {
            platform::Connection beat;
            beat.Open(QStringLiteral("Provider=SQLite;Data Source=") + mFile);
            beat.Execute(QStringLiteral("insert into t (k, a) values (5, 'beat')"));
        }).join();
        writeFlushRename(folder + QStringLiteral("/doc.xml"));
        writeFlushRename(elsewhere + QStringLiteral("/doc.xml"));
        const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
        ::syncfs(dir);
        ::close(dir);
    });
    EXPECT_EQ(rec.commits(), 4);
    EXPECT_EQ(rec.files().written.size(), 1);
    EXPECT_EQ(rec.files().renamed, 1);
    EXPECT_EQ(rec.files().fileSyncs, 1);
    EXPECT_EQ(rec.files().folderSyncs, 1);

    mConn.Execute(QStringLiteral("delete from t"));
    sqlite3* db = *static_cast<sqlite3* const*>(mConn.Database().driver()->handle().data());
    int commits = 0;
    sqlite3_commit_hook(db, countCommit, &commits);
    EXPECT_GT(rec.replayMs(), 0.0);
    sqlite3_commit_hook(db, nullptr, nullptr);
    EXPECT_EQ(rec.replayFailures(), 0);
    // Three on the watched connection; the fourth on the one the floor opened as the thread did.
    EXPECT_EQ(commits, 3);
    EXPECT_EQ(count(), 5);
    EXPECT_EQ(count(QStringLiteral(" where a='beat'")), 1);
}

// The floor flushes the whole file system as often as the operation did: never for one that wrote
// its files without such a flush (the roads that write a PDF), twice for one that flushed twice.
TEST_F(FloorDbTest, FlushesTheFileSystemOnlyAsOftenAsTheOperation)
{
    // The replays' scratch folders go into a folder of this test, watched while they run.
    const QString scratch = mDir.filePath(QStringLiteral("scratch"));
    QDir().mkpath(scratch);
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(scratch));
    for (const int flushes : {0, 1, 2}) {
        SCOPED_TRACE(flushes);
        const QString folder = mDir.filePath(QStringLiteral("out%1").arg(flushes));
        QDir().mkpath(folder);
        Recording rec({&mConn});
        rec.watchFolder(folder);
        rec.capture([&] {
            QFile f(folder + QStringLiteral("/doc.pdf"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("document");
            f.close();
            for (int i = 0; i < flushes; ++i) {
                const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
                ::syncfs(dir);
                ::close(dir);
            }
        });
        ASSERT_EQ(rec.files().written.size(), 1);
        ASSERT_EQ(rec.files().folderSyncs, flushes);
        Recording replayed({});
        replayed.watchFolder(scratch);
        replayed.capture([&] { rec.replayMs(); });
        EXPECT_EQ(replayed.files().folderSyncs, flushes);
    }
    if (tmpdir.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmpdir);
}

// Many removed files: the floor removes as many (from several threads, as the response run does)
// and leaves none of its own behind.
TEST_F(FloorDbTest, RemovesAsManyFilesAsTheOperation)
{
    const QString folder = mDir.filePath(QStringLiteral("in"));
    QDir().mkpath(folder);
    for (int i = 0; i < 200; ++i) {
        QFile f(folder + QStringLiteral("/r%1.xml").arg(i));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(100 + i, 'r'));
    }
    Recording rec({&mConn});
    rec.watchFolder(folder);
    rec.capture([&] { QDir(folder).removeRecursively(); });
    EXPECT_EQ(rec.files().removed, 200);
    EXPECT_GT(rec.replayMs(), 0.0);
    EXPECT_EQ(rec.replayFailures(), 0);
}

}  // namespace
