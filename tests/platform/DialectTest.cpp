#include "platform/Db.h"
#include "platform/Dialect.h"
#include "platform/StatementBound.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::DbKind;
using platform::Dialect;

namespace {

struct KindCase {
    const char* format;
    DbKind kind;
    const char* text;
    const char* date;
    const char* firstRow;
    const char* anyRow;
    const char* dateOf;
    const char* equals;
    const char* concat;
    const char* serverNow;   // the server's date and time, where the workstations take it from the server
    const char* serverTime;  // the clock the send lock's times compare by
};

const KindCase kCases[] = {
    {"MS SQL", DbKind::MsSql, "N'a''b'", "CONVERT(DATETIME,'2024/03/05',111)",
     "select top 1 transno from short_hdr order by transno", "select top 1 useshort from hdec", "str_date",
     "cmcode = 'x'", "a + b", "select getdate() as sysdate", "select getdate() as servernow"},
    {"ORACLE", DbKind::Oracle, "'a''b'", "TO_DATE('2024/03/05','YYYY/MM/DD')",
     "select transno from (select transno from short_hdr order by transno) where rownum < 2",
     "select useshort from hdec where rownum = 1", "str_date", "upper(cmcode) = upper('x')", "a || b", "",
     "select sysdate as servernow from dual"},
    {"MS ACCESS", DbKind::Access, "'a''b'", "#2024/03/05#", "select top 1 transno from short_hdr order by transno",
     "select top 1 useshort from hdec", "str_date", "cmcode = 'x'", "a & b", "", ""},
    {"SQLITE", DbKind::Sqlite, "'a''b'", "'2024-03-05'", "select transno from short_hdr order by transno limit 1",
     "select useshort from hdec limit 1", "date(str_date)", "upper(cmcode) = upper('x')", "a || b", "", ""},
};

TEST(DialectTest, EachKindWritesItsOwnPieces)
{
    for (const KindCase& c : kCases) {
        SCOPED_TRACE(c.format);
        const Dialect d{QString::fromLatin1(c.format)};
        EXPECT_EQ(d.kind(), c.kind);
        EXPECT_EQ(platform::FormatOfKind(c.kind), QLatin1String(c.format));
        EXPECT_EQ(d.TextLiteral(QStringLiteral("a''b")), QLatin1String(c.text));
        EXPECT_EQ(d.DateLiteral(QDate(2024, 3, 5)), QLatin1String(c.date));
        EXPECT_EQ(d.FirstRow(QStringLiteral("transno"), QStringLiteral(" from short_hdr order by transno")),
                  QLatin1String(c.firstRow));
        EXPECT_EQ(d.AnyRow(QStringLiteral("useshort"), QStringLiteral("hdec")), QLatin1String(c.anyRow));
        EXPECT_EQ(d.DateOf(QStringLiteral("str_date")), QLatin1String(c.dateOf));
        EXPECT_EQ(d.EqualsIgnoringCase(QStringLiteral("cmcode"), QStringLiteral("'x'")), QLatin1String(c.equals));
        EXPECT_EQ(d.Concat(QStringLiteral("a"), QStringLiteral("b")), QLatin1String(c.concat));
        EXPECT_EQ(d.ServerClock(), c.kind == DbKind::MsSql);
        EXPECT_EQ(d.ServerNowSql(), QLatin1String(c.serverNow));
        // The clock a send run's start is shown in and the documents it sent are stamped by: the
        // server's on both server kinds. No lock's life is judged by it (only by its sign changing).
        EXPECT_EQ(d.ServerTimeSql(), QLatin1String(c.serverTime));
    }
}

TEST(DialectTest, UnknownKindsGiveNoLiteralAndTheTopForm)
{
    for (const char* format : {"", "sqlite", "DB2", "MS  SQL"}) {
        SCOPED_TRACE(format);
        const Dialect d{QString::fromLatin1(format)};
        EXPECT_EQ(d.kind(), DbKind::Unknown);
        EXPECT_EQ(d.DateLiteral(QDate(2024, 3, 5)), QString());
        EXPECT_EQ(d.TextLiteral(QStringLiteral("x")), QStringLiteral("'x'"));
    }
    EXPECT_EQ(platform::FormatOfKind(DbKind::Unknown), QString());
}

TEST(DialectTest, OracleKeepsTheSpellingOfTheRowNumberColumn)
{
    EXPECT_EQ(
        Dialect(DbKind::Oracle).FirstRow(QStringLiteral("*"), QStringLiteral(" from rfecu"), QStringLiteral("ROWNUM")),
        QStringLiteral("select * from (select * from rfecu) where ROWNUM < 2"));
}

TEST(DialectTest, AConnectionAnswersWithItsOwnKind)
{
    QTemporaryDir dir;
    platform::Connection conn;
    EXPECT_EQ(conn.dialect().kind(), DbKind::Unknown);
    const QString file = dir.path() + QStringLiteral("/x.db");
    QFile(file).open(QIODevice::WriteOnly);  // an empty file is an empty database
    conn.Open(QStringLiteral("Provider=SQLite;Data Source=") + file);
    EXPECT_EQ(conn.dialect().kind(), DbKind::Sqlite);
    EXPECT_EQ(platform::KindOfConnectionString(QStringLiteral("Provider=SQLOLEDB;Data Source=s;Initial Catalog=d")),
              DbKind::MsSql);
}

// Waiting for another writer: what each kind sends when it opens, which provider errors are a lock
// not granted in time, how the send lock is read past a writer and how its row is locked before a
// take-over removes it.
TEST(DialectTest, EachKindWaitsForAnotherWriterItsOwnWay)
{
    struct BusyCase {
        DbKind kind;
        QStringList open;
        const char* unlockedRead;
        const char* rowLock;
    };
    const BusyCase cases[] = {
        {DbKind::MsSql,
         {QStringLiteral("SET LOCK_TIMEOUT 100")},
         "SEND_LOCK WITH (NOLOCK)",
         "select RUNID from SEND_LOCK with (updlock, rowlock) where LOCKNAME=? and RUNID=?"},
        {DbKind::Oracle, {}, "SEND_LOCK", "select RUNID from SEND_LOCK where LOCKNAME=? and RUNID=? for update wait 5"},
        {DbKind::Access, {}, "SEND_LOCK", ""},
        {DbKind::Sqlite,
         {QStringLiteral("PRAGMA foreign_keys=OFF"), QStringLiteral("PRAGMA busy_timeout=100")},
         "SEND_LOCK",
         ""},
    };
    for (const BusyCase& c : cases) {
        const Dialect d(c.kind);
        SCOPED_TRACE(platform::FormatOfKind(c.kind).toStdString());
        EXPECT_EQ(d.OpenStatements(std::chrono::milliseconds(100)), c.open);
        EXPECT_EQ(d.UnlockedRead(QStringLiteral("SEND_LOCK")), QLatin1String(c.unlockedRead));
        EXPECT_EQ(d.RowLock(QStringLiteral("RUNID"), QStringLiteral("SEND_LOCK"),
                            QStringLiteral("LOCKNAME=? and RUNID=?"), std::chrono::milliseconds(5000)),
                  QLatin1String(c.rowLock));
    }
    // Oracle waits whole seconds, at least one.
    EXPECT_EQ(
        Dialect(DbKind::Oracle)
            .RowLock(QStringLiteral("*"), QStringLiteral("T"), QStringLiteral("K=?"), std::chrono::milliseconds(1)),
        QStringLiteral("select * from T where K=? for update wait 1"));

    struct ErrorCase {
        DbKind kind;
        const char* nativeCode;
        const char* text;
        bool busy;
    };
    const ErrorCase errors[] = {
        {DbKind::Sqlite, "5", "database is locked", true},
        {DbKind::Sqlite, "517", "database is locked", true},  // SQLITE_BUSY_SNAPSHOT
        {DbKind::Sqlite, "6", "database table is locked", true},
        {DbKind::Sqlite, "19", "UNIQUE constraint failed", false},
        {DbKind::MsSql, "1222", "[FreeTDS][SQL Server]Lock request time out period exceeded.", true},
        {DbKind::MsSql, "2627;3621", "Violation of PRIMARY KEY constraint", false},
        {DbKind::MsSql, "3621;1222", "Lock request time out period exceeded.", true},
        {DbKind::Oracle, "54", "ORA-00054: resource busy and acquire with NOWAIT specified", true},
        {DbKind::Oracle, "30006", "ORA-30006: resource busy; acquire with WAIT timeout expired", true},
        {DbKind::Oracle, "", "[Oracle][ODBC][Ora]ORA-30006: resource busy; acquire with WAIT timeout expired", true},
        {DbKind::Oracle, "1", "ORA-00001: unique constraint violated", false},
        // A write the client's bound cancelled.
        {DbKind::Oracle, "1013", "ORA-01013: user requested cancel of current operation", true},
        {DbKind::Oracle, "", "[Oracle][ODBC][Ora]ORA-01013: user requested cancel of current operation", true},
        {DbKind::Oracle, "HYT00", "[Oracle][ODBC]Timeout expired.", true},
        {DbKind::Oracle, "HYT000", "", false},
        {DbKind::MsSql, "1013", "ORA-01013", false},
        {DbKind::Access, "5", "database is locked", false},
    };
    for (const ErrorCase& e : errors) {
        SCOPED_TRACE(std::string(e.nativeCode) + " " + e.text);
        EXPECT_EQ(Dialect(e.kind).IsBusy(QString::fromLatin1(e.nativeCode), QString::fromLatin1(e.text)), e.busy);
    }
}

// ORACLE has no lock timeout of a session: the client bounds each statement of it that may wait
// for another transaction's row lock (its writes, and a lock of rows without a wait of its own),
// in whole seconds; its reads, and every statement of the kinds whose engine bounds the wait, get
// no bound from the client.
TEST(DialectTest, OracleBoundsEveryWriteThatMayWaitForARowLock)
{
    using std::chrono::milliseconds;
    struct Case {
        DbKind kind;
        const char* sql;
        int seconds;  // with a limit of 5 s
    };
    const Case cases[] = {
        {DbKind::Oracle, "update short_hdr set STATUS=? where TRANSNO=?", 5},
        {DbKind::Oracle, "  INSERT into SEND_LOCK (LOCKNAME) values (?)", 5},
        {DbKind::Oracle, "delete from SEND_PENDING where TRANSNO=?", 5},
        {DbKind::Oracle, "merge into t using s on (t.k=s.k) when matched then update set t.n=s.n", 5},
        {DbKind::Oracle, "select RUNID from SEND_LOCK where LOCKNAME=? for update", 5},
        {DbKind::Oracle, "select RUNID from SEND_LOCK\nwhere LOCKNAME=?\nFOR UPDATE OF RUNID", 5},
        {DbKind::Oracle, "select RUNID from SEND_LOCK where LOCKNAME=? for update wait 5", 0},
        {DbKind::Oracle, "select RUNID from SEND_LOCK where LOCKNAME=? for update nowait", 0},
        {DbKind::Oracle, "select * from short_hdr where TRANSNO=?", 0},
        {DbKind::Oracle, "select updated_by from deletes", 0},
        {DbKind::MsSql, "update short_hdr set STATUS=?", 0},
        {DbKind::Sqlite, "update short_hdr set STATUS=?", 0},
        {DbKind::Access, "update short_hdr set STATUS=?", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(platform::WriteTimeout(c.kind, QString::fromLatin1(c.sql), milliseconds(5000)), c.seconds);
    }
    // Whole seconds, the limit rounded up, at least one.
    const QString update = QStringLiteral("update t set n=1");
    EXPECT_EQ(platform::WriteTimeout(DbKind::Oracle, update, milliseconds(1)), 1);
    EXPECT_EQ(platform::WriteTimeout(DbKind::Oracle, update, milliseconds(5001)), 6);
    EXPECT_EQ(platform::WriteTimeout(DbKind::Oracle, update, milliseconds(100)), 1);
}

}  // namespace
